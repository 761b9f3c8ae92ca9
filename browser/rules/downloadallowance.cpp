#include "browser/rules/downloadallowance.h"

namespace browser {

CDownloadAllowance::CVerdict CDownloadAllowance::Admit(bool bUserGesture) {
    if (bUserGesture)
        return CVerdict::go;
    switch (m_state) {
    case CState::none:
        m_state = CState::oneGone;
        return CVerdict::go;
    case CState::oneGone:
        m_state = CState::asking;
        return CVerdict::ask;
    case CState::asking:
        return CVerdict::hold;
    case CState::allowed:
        return CVerdict::go;
    case CState::refused:
        return CVerdict::refuse;
    }
    return CVerdict::refuse;
}

void CDownloadAllowance::Answer(bool bAllow) {
    m_state = bAllow ? CState::allowed : CState::refused;
}

} // namespace browser
