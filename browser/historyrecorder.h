// A view's part in the browsing history: each http or https page that
// finishes loading at top level goes in, with its title once it names
// itself. A load that failed, a page of ours in place of one (load faults),
// about:blank and other schemes do not.
#pragma once

#include "browser/pagestate.h"

#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CHistoryRecorder {
public:
    // The state says which loads are pages of ours. Starts reading the
    // history, when no view has yet.
    explicit CHistoryRecorder(const CPageState& state);
    CHistoryRecorder(const CHistoryRecorder&) = delete;
    CHistoryRecorder& operator=(const CHistoryRecorder&) = delete;

    // The view's load events and title changes.
    void OnLoadChanged(WebKitLoadEvent loadEvent);
    void OnTitleChanged();

private:
    const CPageState& m_state;
    bool m_bCommitted = false; // the load under way has shown its page
    std::string m_strRecorded; // the address of the last visit recorded
};

} // namespace browser
