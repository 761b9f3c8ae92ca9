// A line that says where a view's page comes from: a sign of how far the
// connection can be trusted ("安全连接" with a lock, "不安全", "证书错误")
// and the address the page committed to, its site always in view
// (addresslabel.h).
// It cannot be edited and shows what the view's owner says the view has
// committed to (pagestate.h), after every load, redirect and step in
// history. Beside a field that holds the address already, it shows the
// sign alone. A window packs GetWidget() where it likes.
#pragma once

#include "browser/addresslabel.h"
#include "browser/pagestate.h"
#include "framework/ui/gobjectptr.h"

#include <gtk/gtk.h>
#include <memory>
#include <string>

namespace browser {

class CSecurityLine {
public:
    enum CContent {
        signAndAddress,
        signOnly,
    };
    explicit CSecurityLine(CContent content = signAndAddress);
    ~CSecurityLine();
    CSecurityLine(const CSecurityLine&) = delete;
    CSecurityLine& operator=(const CSecurityLine&) = delete;

    GtkWidget* GetWidget() const { return m_pBox.get(); }

    // Shows the page the view has committed to now.
    void Show(const CPageState& state);

    // While the view shows a data: address, which names no site, the line
    // names it strShown: by the site whose page it came from.
    void NameDataDocuments(std::string strShown);

    // Whether a line with its address shows it (beside a field that holds
    // the address, it need not).
    void SetAddressVisible(bool bVisible);

private:
    void Show(const char* uri, CPageSecurity security);

    CGObjectPtr<GtkWidget> m_pBox; // held: the window may take its widgets down first
    GtkWidget* m_pIcon = nullptr;
    GtkWidget* m_pState = nullptr;
    std::unique_ptr<CAddressLabel> m_pAddress; // none for signOnly
    std::string m_strDataShown;                // what a data: address is named
};

} // namespace browser
