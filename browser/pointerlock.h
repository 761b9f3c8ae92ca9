// A page that locks the mouse pointer (a game, a product turned around in
// 3D) hides it and keeps it inside the page. Only the user's own click or
// key press on the page may lock it, and while it is locked the status bar
// says so and how to get it back: Escape.
#pragma once

#include "browser/pagestate.h"

#include <webkit2/webkit2.h>

namespace browser {

class CPointerLockNotice {
public:
    explicit CPointerLockNotice(const CPageState& state) : m_state(state) {}
    CPointerLockNotice(const CPointerLockNotice&) = delete;
    CPointerLockNotice& operator=(const CPointerLockNotice&) = delete;

    // The view's "permission-request": true when it is the pointer's.
    bool OnPermissionRequest(WebKitPermissionRequest* pRequest);
    // A key pressed on the page, before the page sees it.
    void OnPageKey(const GdkEventKey* event);
    void OnLoadChanged(WebKitLoadEvent loadEvent);

private:
    void Clear();

    const CPageState& m_state;
    bool m_bShown = false; // the notice of a lock is in the status bar
};

} // namespace browser
