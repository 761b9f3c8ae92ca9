#include "browser/usergesture.h"

namespace browser {

void CUserGestures::OnButtonPress(const GdkEventButton* event) {
    if (event->type == GDK_BUTTON_PRESS)
        m_budget.OnGesture(g_get_monotonic_time());
}

// A key held down repeats its press: only the first is a gesture. Escape
// is the user's way out of a page, never leave for the page to act: it
// gives no gesture, as on the web.
void CUserGestures::OnKey(const GdkEventKey* event) {
    if (event->is_modifier || event->keyval == GDK_KEY_Escape)
        return;
    if (event->type == GDK_KEY_RELEASE) {
        if (m_nHeldKey == event->hardware_keycode)
            m_nHeldKey = 0;
    } else if (m_nHeldKey != event->hardware_keycode) {
        m_nHeldKey = event->hardware_keycode;
        m_budget.OnGesture(g_get_monotonic_time());
    }
}

bool CUserGestures::Has() const {
    return m_budget.HasGesture(g_get_monotonic_time());
}

bool CUserGestures::Spend(CGestureUse use) {
    return m_budget.Spend(use, g_get_monotonic_time());
}

} // namespace browser
