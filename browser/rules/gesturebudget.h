// What one gesture of the user (a click or a key press on a page) may lead
// to: at most one new window and one other program started, however many
// times the page asks while handling it, and nothing once the gesture has
// gone stale.
#pragma once

#include <cstdint>

namespace browser {

// What a page may spend a gesture on.
enum class CGestureUse {
    window,          // a new window
    externalProgram, // another program (the mail program)
};

class CGestureBudget {
public:
    // How long after the press a page may still act on it, in microseconds:
    // the web's transient activation, which also outlasts a wait for the
    // page's server (the engine's own flag does not).
    static constexpr int64_t kLifetimeUs = int64_t{5} * 1000 * 1000;

    // The user pressed a button or a key at nNowUs (monotonic time): a new
    // gesture, with everything unspent.
    void OnGesture(int64_t nNowUs);

    // Whether a gesture of the user's is recent enough to act on.
    bool HasGesture(int64_t nNowUs) const;

    // Takes USE from the current gesture: true the first time for each use,
    // false when there is no current gesture or it has been spent on that.
    bool Spend(CGestureUse use, int64_t nNowUs);

private:
    bool m_bHasGesture = false;
    int64_t m_nGestureUs = 0;
    bool m_bWindowSpent = false;
    bool m_bProgramSpent = false;
};

} // namespace browser
