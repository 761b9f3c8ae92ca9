#include "trelvaneview.h"

#include "app/trelvanedoc.h"
#include "browser/rules/address.h"
#include "destinations.h"
#include "framework/core/messagebox.h"
#include "home/homerecord.h"
#include "res/resource.h"
#include "trelvane_settings.h"

#include <utility>

IMPLEMENT_DYNCREATE(CTrelvaneView, CHtmlView)

namespace {
// The editing commands that keys and toolbar buttons run in the page.
bool IsPageEditCommand(UINT nID) {
    return nID == ID_EDIT_UNDO || nID == ID_EDIT_CUT || nID == ID_EDIT_COPY || nID == ID_EDIT_PASTE;
}

// Given once, loaded once.
std::string g_strStartAddress;
} // namespace

BEGIN_MESSAGE_MAP(CTrelvaneView, CHtmlView)
ON_COMMAND(ID_NAV_BACK, OnNavBack)
ON_COMMAND(ID_NAV_FORWARD, OnNavForward)
ON_COMMAND(ID_NAV_GO_HOME, OnNavGoHome)
ON_COMMAND(ID_NAV_REFRESH, OnNavRefresh)
// Every row of the destination table (destinations.cpp).
ON_COMMAND_SET(IsDestinationCommand, OnDestination)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND_SET(IsPageEditCommand, OnEditCommand)
ON_UPDATE_COMMAND_UI_SET(IsPageEditCommand, OnUpdateEditCommand)
END_MESSAGE_MAP()

CTrelvaneView::CTrelvaneView() : m_strHomeAddress(TRELVANE_HOME_PAGE) {}

CTrelvaneView::~CTrelvaneView() = default;

CTrelvaneDoc* CTrelvaneView::GetDocument() const {
    return dynamic_cast<CTrelvaneDoc*>(CHtmlView::GetDocument());
}

BOOL CTrelvaneView::PreCreateWindow(CREATESTRUCT& cs) {
    return CHtmlView::PreCreateWindow(cs);
}

void CTrelvaneView::SetStartAddress(std::string_view address) {
    g_strStartAddress = address;
}

void CTrelvaneView::OnInitialUpdate() {
    CHtmlView::OnInitialUpdate();
    if (!g_strStartAddress.empty()) {
        Navigate2(std::exchange(g_strStartAddress, std::string()), 0);
        return;
    }
    Navigate2(browser::CompleteAddress(m_strHomeAddress), 0);
}

void CTrelvaneView::OnDraw(CDC* pDC) {
    (void)pDC;
}

void CTrelvaneView::OnDocumentComplete(std::string_view url) {
    if (CTrelvaneDoc* pDoc = GetDocument())
        pDoc->SetTitle(GetLocationName());
    CHtmlView::OnDocumentComplete(url);
}

void CTrelvaneView::OnNavBack() {
    GoBack();
}

void CTrelvaneView::OnNavForward() {
    GoForward();
}

void CTrelvaneView::OnNavGoHome() {
    // A missing or unreadable record raises a file error before anything
    // changes.
    std::string address = ReadHomeRecord();
    // A record written by someone else may hold script or a local file:
    // refused, and the page on screen stays.
    if (!browser::IsNavigableHomeAddress(address)) {
        AfxMessageBox(HOME_ADDRESS_REFUSED_TEXT, MB_ICONSTOP);
        return;
    }
    m_strHomeAddress = std::move(address);
    // Typed as people type it ("www.example.com"): loaded over http, while
    // the record keeps what was typed.
    Navigate2(browser::CompleteAddress(m_strHomeAddress), 0);
}

void CTrelvaneView::OnNavRefresh() {
    // A new navigation to the address on display, not a reload.
    const std::string url = GetLocationURL();
    Navigate2(url, 0);
}

void CTrelvaneView::OnDestination(UINT nID) {
    if (const CDestination* pDestination = FindDestination(nID))
        Navigate2(pDestination->address.View(), 0);
}

void CTrelvaneView::AssertValid() const {
    CHtmlView::AssertValid();
}

void CTrelvaneView::Dump(CDumpContext& dc) const {
    CHtmlView::Dump(dc);
}
