#include "browser/rules/fullscreenallowance.h"

namespace browser {

void CFullscreenAllowance::OnButtonPress() {
    m_bButtonDown = true;
    if (m_bUserLeft)
        m_bPressedSince = true;
}

void CFullscreenAllowance::OnButtonRelease() {
    m_bButtonDown = false;
    if (m_bPressedSince)
        m_bGestureSince = true;
}

// Escape is how the user leaves: pressed again, it never asks back in.
void CFullscreenAllowance::OnKeyPress(bool bEscape) {
    if (m_bUserLeft && !bEscape)
        m_bGestureSince = true;
}

void CFullscreenAllowance::OnUserLeft() {
    m_bUserLeft = true;
    m_bPressedSince = false;
    m_bGestureSince = false;
}

void CFullscreenAllowance::OnNewPage() {
    m_bUserLeft = false;
    m_bPressedSince = false;
    m_bGestureSince = false;
    m_bRefused = false;
}

bool CFullscreenAllowance::Allow() {
    if (m_bRefused)
        return false;
    if (!m_bUserLeft)
        return true;
    // A button still held down is no click yet.
    if (m_bGestureSince && !m_bButtonDown) {
        m_bUserLeft = false;
        return true;
    }
    m_bRefused = true;
    return false;
}

} // namespace browser
