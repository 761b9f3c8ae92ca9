#include "browser/rules/pagelimits.h"

namespace browser {

void CPageDialogLimit::OnNewPage() {
    m_nAsked = 0;
    m_bSilenced = false;
}

CPageDialogLimit::CDecision CPageDialogLimit::OnDialog() {
    if (m_bSilenced)
        return CDecision::refuse;
    return ++m_nAsked == 1 ? CDecision::show : CDecision::showWithOptOut;
}

void CPagePrintLimit::OnNewPage() {
    // A dialog still open belongs to the window, not to the page: it stays
    // counted until it closes.
    m_bOpenedByPage = false;
    m_bRefused = false;
}

void CPagePrintLimit::OnDialogOpened(bool bByPage) {
    m_bOpen = true;
    m_bOpenedByPage = bByPage;
}

void CPagePrintLimit::OnDialogClosed(bool bCancelled) {
    if (bCancelled && m_bOpenedByPage)
        m_bRefused = true;
    m_bOpen = false;
    m_bOpenedByPage = false;
}

} // namespace browser
