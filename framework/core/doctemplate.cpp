/*
 * Builds a document, its frame and its view from runtime classes, and drives making or opening a
 * document in them. OpenDocumentFile reuses the one document and its frame where they exist and
 * otherwise creates them, then fills the document and last runs the frame's initial update.
 * m_pOnlyDoc owns the document, and OnFrameDestroyed releases it once no views are left. Because
 * that can happen in the middle of an open, the open path compares the pointer again before it
 * returns the document.
 */
#include "doctemplate.h"

#include "afxres.h"
#include "document.h"
#include "framewnd.h"
#include "messagebox.h"
#include "resources.h"
#include "trace.h"
#include "view.h"
#include "winapp.h"

#include <filesystem>
#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass), m_strDocStrings(AfxLoadString(nIDResource)) {}

// Skips index newlines, then takes the text up to the next one. With "A\nB\n\nC", index 1 gives
// "B", index 2 gives an empty string and false, and index 4 runs out of newlines, which also
// clears rString and returns false.
bool CDocTemplate::GetDocString(std::string& rString, DocStringIndex index) const {
    std::string_view rest = m_strDocStrings;
    for (int i = 0; i < index; ++i) {
        const auto nl = rest.find('\n');
        if (nl == std::string_view::npos) {
            rString.clear();
            return false;
        }
        rest.remove_prefix(nl + 1);
    }
    rString = std::string(rest.substr(0, rest.find('\n')));
    return !rString.empty();
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass)
        return nullptr;
    auto* pDoc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
    if (pDoc)
        AttachDocument(pDoc);
    return pDoc;
}

void CDocTemplate::AttachDocument(CDocument* pDoc) {
    pDoc->m_pDocTemplate = this;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    (void)pOther;
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    auto* pFrame =
        m_pFrameClass ? dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject()) : nullptr;
    if (!pFrame) {
        TRACE0("Warning: Dynamic create of frame failed.\n");
        return nullptr;
    }
    // A frame that fails to load has already destroyed (and deleted) itself.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    std::string title;
    // A missing docName field and an empty one both return false, so either leads to the untitled
    // string.
    if (!GetDocString(title, docName))
        title = AfxLoadString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(title);
}

CSingleDocTemplate::~CSingleDocTemplate() = default;

// A document that has no path yet matches no file.
CDocument* CSingleDocTemplate::FindDocumentForFile(const char* lpszPathName) const {
    if (m_pOnlyDoc && !m_pOnlyDoc->GetPathName().empty() &&
        AfxIsSameFile(m_pOnlyDoc->GetPathName().c_str(), lpszPathName))
        return m_pOnlyDoc.get();
    return nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, bool bMakeVisible) {
    CDocument* pDocument = m_pOnlyDoc.get();
    CFrameWnd* pFrame = nullptr;
    bool bCreated = false;

    if (pDocument) {
        // The first view's frame stands for the document; a document without views gets a new
        // frame below.
        if (!pDocument->GetViews().empty())
            pFrame = pDocument->GetViews().front()->GetParentFrame();
    } else {
        pDocument = CreateNewDocument();
        if (!pDocument) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        m_pOnlyDoc.reset(pDocument);
        bCreated = true;
    }

    bool bFrameCreated = false;
    if (!pFrame) {
        pFrame = CreateNewFrame(pDocument, nullptr);
        if (!pFrame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            // Only a document made by this call is dropped; one that was there before stays.
            if (bCreated)
                m_pOnlyDoc.reset();
            return nullptr;
        }
        bFrameCreated = true;
    }

    // The frame is made before the document is filled, so a title set from here on can reach its
    // caption through the document's views.
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            if (bFrameCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            // The new frame goes again; an existing document stays as it was.
            if (bFrameCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
        // The path changes only after a successful load, so a failed open leaves the old path and
        // title in place.
        pDocument->SetPathName(lpszPathName);
    }

    // Set before the initial update, so code that runs during it already finds a main window. An
    // existing main window is not replaced.
    CWinApp* pApp = AfxGetApp();
    if (bFrameCreated && pApp && !pApp->m_pMainWnd)
        pApp->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    // A new frame may still fail while it is completed (its control bars,
    // say); it has gone then, and the document with it.
    if (bFrameCreated && m_pOnlyDoc.get() != pDocument) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    return pDocument;
}

// Relies on the frame's views having left the document's list already; while one remains, the
// document is kept.
void CSingleDocTemplate::OnFrameDestroyed(CFrameWnd* pFrame) {
    (void)pFrame;
    // The one document lives as long as the frame that shows it.
    if (m_pOnlyDoc && m_pOnlyDoc->GetViews().empty())
        m_pOnlyDoc.reset();
}

// Device and inode also match links and different spellings of one existing file. If either stat
// fails, the canonical paths decide; these can be formed for a file that does not exist, so
// "/tmp/./new" equals "/tmp/new". An error in forming either path counts as different files.
bool AfxIsSameFile(const char* lpszPath1, const char* lpszPath2) {
    struct stat st1 {
    }, st2{};
    if (::stat(lpszPath1, &st1) == 0 && ::stat(lpszPath2, &st2) == 0)
        return st1.st_dev == st2.st_dev && st1.st_ino == st2.st_ino;
    std::error_code ec1, ec2;
    const auto p1 = std::filesystem::weakly_canonical(lpszPath1, ec1);
    const auto p2 = std::filesystem::weakly_canonical(lpszPath2, ec2);
    return !ec1 && !ec2 && p1 == p2;
}
