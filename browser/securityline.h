// A line that says where a view's page comes from: a sign of how far the
// connection can be trusted ("安全连接" with a lock, "不安全", "证书错误")
// and the full address the page committed to, the host always in view.
// It cannot be edited and follows every load, redirect and step in history
// of the view, showing an address only once the view has committed to it.
// Beside a field that holds the address already, it shows the sign alone.
// A window packs GetWidget() where it likes.
#pragma once

#include "browser/rules/pagesecurity.h"
#include "framework/ui/gobjectptr.h"
#include "framework/ui/weakwebview.h"

#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CSecurityLine {
public:
    enum Content {
        signAndAddress,
        signOnly,
    };
    explicit CSecurityLine(Content content = signAndAddress);
    ~CSecurityLine();
    CSecurityLine(const CSecurityLine&) = delete;
    CSecurityLine& operator=(const CSecurityLine&) = delete;

    GtkWidget* GetWidget() const { return m_pBox.get(); }

    // Follows the view's page from now on.
    void Attach(WebKitWebView* pWebView);

private:
    void ShowCommitted();
    void Show(const char* uri, CPageSecurity security);

    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent loadEvent, gpointer self);
    static void OnUriChanged(WebKitWebView*, GParamSpec*, gpointer self);

    CGObjectPtr<GtkWidget> m_pBox; // held: the window may take its widgets down first
    GtkWidget* m_pIcon = nullptr;
    GtkWidget* m_pState = nullptr;
    GtkWidget* m_pPrefix = nullptr; // the address's labels: none for signOnly
    GtkWidget* m_pHost = nullptr;
    GtkWidget* m_pRest = nullptr;
    CWeakWebView m_webView;
    bool m_bProvisional = false;       // a load has started and not yet committed
    bool m_bUntrustedDocument = false; // the page shown stands in for a refused certificate
};

} // namespace browser
