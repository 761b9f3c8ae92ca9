#include "browser/pointerlock.h"

#include <gdk/gdkkeysyms.h>

namespace browser {

namespace {
constexpr char kLockedText[] = "网页已锁定鼠标指针，按 Esc 键退出";
constexpr char kRefusedText[] = "已阻止网页锁定鼠标指针";
} // namespace

bool CPointerLockNotice::OnPermissionRequest(WebKitPermissionRequest* pRequest) {
    if (!WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(pRequest))
        return false;
    if (!m_state.Gestures().Has()) {
        webkit_permission_request_deny(pRequest);
        m_state.Report(kRefusedText);
        return true;
    }
    webkit_permission_request_allow(pRequest);
    m_state.Report(kLockedText);
    m_bShown = true;
    return true;
}

// Escape gives the pointer back: the engine ends the lock after this.
void CPointerLockNotice::OnPageKey(const GdkEventKey* event) {
    if (event->type == GDK_KEY_PRESS && event->keyval == GDK_KEY_Escape)
        Clear();
}

// A new page holds no lock of the old one's.
void CPointerLockNotice::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent == WEBKIT_LOAD_COMMITTED)
        Clear();
}

void CPointerLockNotice::Clear() {
    if (m_bShown)
        m_state.Report("");
    m_bShown = false;
}

} // namespace browser
