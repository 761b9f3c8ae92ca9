#include "messagebox.h"

#include "resources.h"
#include "winapp.h"

#include <utility>

namespace {
AfxMessageBoxPresenter& Presenter() {
    static AfxMessageBoxPresenter presenter;
    return presenter;
}
} // namespace

AfxMessageBoxPresenter AfxSetMessageBoxPresenter(AfxMessageBoxPresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}

int AfxMessageBox(std::string_view text, UINT nType, UINT /*nIDHelp*/) {
    if ((nType & MB_ICONMASK) == 0 && (nType & MB_TYPEMASK) == MB_OK)
        nType |= MB_ICONEXCLAMATION;
    const CWinApp* pApp = AfxGetApp();
    const std::string_view caption = pApp ? std::string_view(pApp->m_pszAppName) : "";
    if (!Presenter())
        return IDOK;
    return Presenter()(caption, text, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    return AfxMessageBox(AfxLoadString(nIDPrompt), nType, nIDHelp);
}
