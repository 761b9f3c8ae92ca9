// Downloads a page starts by itself, without the user's click, in one page
// load: the first goes; the next is held and the user is asked once whether
// the site may download several files; the answer decides the held ones and
// every later one of that load. Downloads the user started by a click always
// go, and are not counted.
#pragma once

namespace browser {

class CDownloadAllowance {
public:
    enum class CVerdict {
        go,     // start it
        ask,    // hold it, and ask the user now
        hold,   // hold it: the question is up
        refuse, // the user said no for this page load
    };

    CVerdict Admit(bool bUserGesture);
    // The user's answer to the question.
    void Answer(bool bAllow);
    bool IsAsking() const { return m_state == CState::asking; }

private:
    enum class CState { none, oneGone, asking, allowed, refused };
    CState m_state = CState::none;
};

} // namespace browser
