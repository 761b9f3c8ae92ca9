#include "browser/historyguard.h"

#include "browser/pagetexts.h"

#include <memory>
#include <string>

namespace browser {

namespace {

// A user script is a boxed type of the engine's, with references of its own.
struct CUserScriptDeleter {
    void operator()(WebKitUserScript* p) const { webkit_user_script_unref(p); }
};
using CUserScriptPtr = std::unique_ptr<WebKitUserScript, CUserScriptDeleter>;

} // namespace

void GuardHistory(WebKitWebView* pWebView) {
    static const std::string s_strScript(g_strHistoryGuardScript);
    const CUserScriptPtr script(
        webkit_user_script_new(s_strScript.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(pWebView),
                                           script.get());
}

} // namespace browser
