// The list under the address bar's field while the user types: up to 8
// visited pages whose address or title holds the words, best first, each
// as its title and its address with the host in bold. Text that is no
// address gets a first row of its own, "在淘宝搜索“<words>”". Up and Down
// move through the list, Enter opens the row chosen, Escape closes the
// list. It is read from the history in memory: typing sends nothing
// anywhere.
#pragma once

#include "framework/ui/gobjectptr.h"

#include <functional>
#include <gtk/gtk.h>
#include <string>

namespace browser {

class CAddressCompletion {
public:
    // ONOPEN opens a visited page's address; ONSEARCH the words as Enter
    // on them in the field would.
    CAddressCompletion(GtkEntry* pEntry, std::function<void(const std::string&)> onOpen,
                       std::function<void(const std::string&)> onSearch);
    ~CAddressCompletion();
    CAddressCompletion(const CAddressCompletion&) = delete;
    CAddressCompletion& operator=(const CAddressCompletion&) = delete;

    // Puts TEXT in the field without offering anything for it.
    void SetText(const std::string& text);
    // Escape: closes the list while it is shown (true), and leaves the bar.
    bool CloseList();

private:
    enum CColumn { titleColumn, addressColumn, targetColumn, isSearchColumn, columnCount };

    void OnChanged();
    bool OnMatchSelected(GtkTreeIter* pIter);

    CGObjectPtr<GtkEntry> m_pEntry; // held: the bar may be taken down before this goes
    std::function<void(const std::string&)> m_onOpen;
    std::function<void(const std::string&)> m_onSearch;
    CGObjectPtr<GtkListStore> m_pModel;
    CGObjectPtr<GtkEntryCompletion> m_pCompletion;
    GtkWidget* m_pList = nullptr; // the completion's window, while it lives
    bool m_bQuiet = false;        // the field is being set, not typed in
};

} // namespace browser
