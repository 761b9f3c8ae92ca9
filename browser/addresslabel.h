// A label that shows an address in the room its window gives it, the host
// in bold: a host too long for the room gives way from its left, then the
// path, and the site (the registrable domain and the port) stays whole
// (rules/shownaddress.h). It asks for no more width than the site needs,
// and never for more than three quarters of the screen's work area, so an
// address cannot make its window wider than the screen.
#pragma once

#include "browser/rules/shownaddress.h"
#include "framework/ui/gobjectptr.h"

#include <gtk/gtk.h>
#include <string>
#include <string_view>

namespace browser {

class CAddressLabel {
public:
    CAddressLabel();
    ~CAddressLabel();
    CAddressLabel(const CAddressLabel&) = delete;
    CAddressLabel& operator=(const CAddressLabel&) = delete;

    GtkWidget* GetWidget() const { return m_pLabel.get(); }

    // Shows URI from now on, as much of it as fits.
    void SetAddress(std::string_view uri);

private:
    void Fit(int nWidth);
    static void OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self);

    CGObjectPtr<GtkWidget> m_pLabel; // held: the window may take its widgets down first
    CShownAddress m_address;
    std::string m_strMarkup; // what the label shows
    int m_nWidth = -1;       // the width fitted to; -1 before the label had one
};

// URI split for showing, its site as the public-suffix list knows it.
CShownAddress SplitShownAddress(std::string_view uri);

// The markup of an address as shown: the host in bold.
std::string ShownAddressMarkup(const CShownAddress& address);

} // namespace browser
