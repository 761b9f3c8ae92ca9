#include "cmdtarget.h"

#include "fileexception.h"
#include "messagebox.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

bool CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    return DispatchCmdMsg(nID, nCode, pExtra);
}

bool CCmdTarget::DispatchCmdMsg(UINT nID, int nCode, void* pExtra) {
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->pfn; ++p) {
            if (p->nCode != nCode || !p->Takes(nID))
                continue;
            if (nCode == CN_COMMAND && pExtra) {
                // Only asked whether a handler exists.
                static_cast<AFX_CMDHANDLERINFO*>(pExtra)->pTarget = this;
                return true;
            }
            if (p->pfn(this, nID, pExtra))
                return true;
        }
    }
    return false;
}

bool CCmdUI::DoUpdate(CCmdTarget* pTarget, bool bDisableIfNoHandler) {
    m_bEnableChanged = false;
    bool bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    if (bDisableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, &info));
    }
    return bResult;
}

bool AfxExecuteCommand(CCmdTarget* pTarget, UINT nID) {
    try {
        return pTarget->OnCmdMsg(nID, CN_COMMAND, nullptr);
    } catch (const CFileException& e) {
        AfxMessageBox(e.GetErrorMessage(), MB_ICONSTOP);
        return true;
    }
}
