#include "browser/rules/downloadallowance.h"

namespace browser {

CDownloadAllowance::Verdict CDownloadAllowance::Admit(bool bUserGesture) {
    if (bUserGesture)
        return Verdict::go;
    switch (m_state) {
    case State::none:
        m_state = State::oneGone;
        return Verdict::go;
    case State::oneGone:
        m_state = State::asking;
        return Verdict::ask;
    case State::asking:
        return Verdict::hold;
    case State::allowed:
        return Verdict::go;
    case State::refused:
        return Verdict::refuse;
    }
    return Verdict::refuse;
}

void CDownloadAllowance::Answer(bool bAllow) {
    m_state = bAllow ? State::allowed : State::refused;
}

} // namespace browser
