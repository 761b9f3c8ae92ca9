#include "browser/rules/gesturebudget.h"

namespace browser {

void CGestureBudget::OnGesture(int64_t nNowUs) {
    m_bHasGesture = true;
    m_nGestureUs = nNowUs;
    m_bWindowSpent = false;
    m_bProgramSpent = false;
}

bool CGestureBudget::HasGesture(int64_t nNowUs) const {
    return m_bHasGesture && nNowUs >= m_nGestureUs && nNowUs - m_nGestureUs <= kLifetimeUs;
}

bool CGestureBudget::Spend(CGestureUse use, int64_t nNowUs) {
    if (!HasGesture(nNowUs))
        return false;
    bool& bSpent = use == CGestureUse::window ? m_bWindowSpent : m_bProgramSpent;
    if (bSpent)
        return false;
    bSpent = true;
    return true;
}

} // namespace browser
