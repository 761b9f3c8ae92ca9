#include "pagefeatures.h"

#include "downloads.h"
#include "findbar.h"
#include "gobjectptr.h"
#include "zoom.h"

void AfxEnablePageFeatures(WebKitWebView* pWebView) {
    AfxApplyZoomLevel(pWebView);
    AfxEnableZoomKeys(pWebView);
    AfxEnableFindBar(pWebView);
    AfxDownloadUnshowableResponses(pWebView);
}

void AfxPrintPage(WebKitWebView* pWebView) {
    if (!webkit_web_view_get_uri(pWebView))
        return;
    auto operation = AfxAdopt(webkit_print_operation_new(pWebView));
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(pWebView));
    webkit_print_operation_run_dialog(operation.get(),
                                      GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
}
