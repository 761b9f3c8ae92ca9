#include "browser/rules/fullscreenallowance.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Plays STEPS on a fresh page: 'd' button down, 'u' button up, 'k' a key,
// 'e' Escape, 'L' the user leaves full screen, 'N' a new page, and '?' the
// page asking, whose answers ('y' or 'n') are returned in order.
std::string Play(const std::string& steps) {
    browser::CFullscreenAllowance allowance;
    std::string answers;
    for (char step : steps) {
        switch (step) {
        case 'd':
            allowance.OnButtonPress();
            break;
        case 'u':
            allowance.OnButtonRelease();
            break;
        case 'k':
            allowance.OnKeyPress(false);
            break;
        case 'e':
            allowance.OnKeyPress(true);
            break;
        case 'L':
            allowance.OnUserLeft();
            break;
        case 'N':
            allowance.OnNewPage();
            break;
        case '?':
            answers += allowance.Allow() ? 'y' : 'n';
            break;
        }
    }
    return answers;
}

TEST(FullscreenAllowance, AfterTheUserLeftOnlyANewGestureLetsThePageBackIn) {
    struct Case {
        const char* steps;
        const char* answers;
    };
    const Case cases[] = {
        // A gallery on clicks: in, Escape, a click later, in again.
        {"du?L", "y"},
        {"du?Ldu?Ldu?", "yyy"},
        {"du?L?", "yn"},        // straight back, with nothing of the user's
        {"du?Ld?u", "yn"},      // back while the button is still down
        {"du?Ld?udu?", "ynn"},  // and refused for the rest of the page
        {"du?Ld?uNdu?", "yny"}, // until the next page
        {"du?Lk?", "yy"},       // a key pressed after the user left
        {"du?Le?", "yn"},       // Escape pressed again is no way back in
        {"du?dLu?", "yn"},      // a button held from before the user left
        {"?L?", "yn"},
        // A page may leave and come back by itself: it is the user's leaving
        // that counts.
        {"du??", "yy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Play(c.steps), c.answers) << c.steps;
}

} // namespace
