/*
 * Builds a modal dialog for clearing browsing data and carries out the choice made in it.
 * ShowClearDataDialog puts the widgets and both callbacks in one heap-allocated CClearDialog,
 * which the toggle and response handlers share and which is deleted when the dialog is destroyed.
 * OnChoiceChanged keeps the accept button and the cookie note in step with the choices. On
 * acceptance, Clear removes history through the callback at once, then hands site data and cache
 * to the engine, which works asynchronously. OnCleared ends each engine request, so what it needs
 * travels in a separate CClearing that does not depend on the dialog.
 */
#include "browser/cleardata.h"

#include "browser/historystore.h"
#include "browser/rules/clearrange.h"
#include "browser/webcontext.h"
#include "framework/core/gptr.h"
#include "framework/core/messagebox.h"
#include "framework/ui/messagebox_gtk.h"
#include "framework/ui/weakwebview.h"

#include <array>
#include <memory>

namespace browser {

namespace {

// What sites keep for themselves: log-ins and carts in cookies, and the
// storage of their scripts.
constexpr auto kSiteData = static_cast<WebKitWebsiteDataTypes>(
    WEBKIT_WEBSITE_DATA_COOKIES | WEBKIT_WEBSITE_DATA_LOCAL_STORAGE |
    WEBKIT_WEBSITE_DATA_SESSION_STORAGE | WEBKIT_WEBSITE_DATA_INDEXEDDB_DATABASES |
    WEBKIT_WEBSITE_DATA_WEBSQL_DATABASES | WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE |
    WEBKIT_WEBSITE_DATA_SERVICE_WORKER_REGISTRATIONS | WEBKIT_WEBSITE_DATA_DOM_CACHE |
    WEBKIT_WEBSITE_DATA_DEVICE_ID_HASH_SALT | WEBKIT_WEBSITE_DATA_ITP);
// One mask per check box: these two types go with the cache box, while the DOM cache, which
// scripts fill, is counted as site data above.
constexpr auto kCache = static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE |
                                                            WEBKIT_WEBSITE_DATA_DISK_CACHE);

// The order here is the order of the radio buttons, and CClearDialog::ranges uses the same
// indexes. A new row gets its button and its lookup without further changes.
constexpr struct {
    CClearRange range;
    const char* pszLabel;
} kRanges[] = {
    {CClearRange::lastHour, "最近一小时"},
    {CClearRange::today, "今天"},
    {CClearRange::all, "全部"},
};

// The dialog on display, with what it was given; it goes with the dialog.
struct CClearDialog {
    GtkWidget* pDialog = nullptr;
    std::array<GtkWidget*, std::size(kRanges)> ranges{};
    // Stays null when no history remover was given; OnChoiceChanged and Clear test it before they
    // read the box.
    GtkWidget* pHistory = nullptr;
    GtkWidget* pSiteData = nullptr;
    GtkWidget* pCache = nullptr;
    GtkWidget* pCookieNote = nullptr;
    CHistoryRemover removeHistory;
    CStatusReport report;
    CWeakWebView webView;
};

// Waits for the engine while the data goes; it may outlive the dialog.
struct CClearing {
    // Empty for the separate cookie request, which therefore finishes without a success message.
    CStatusReport report;
    CWeakWebView webView;
};

bool IsChecked(GtkWidget* button) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button));
}

CClearRange ChosenRange(const CClearDialog& dialog) {
    for (std::size_t n = 0; n < dialog.ranges.size(); ++n)
        if (IsChecked(dialog.ranges[n]))
            return kRanges[n].range;
    // Reached only if no radio button is active; it gives the range of the first button.
    return CClearRange::lastHour;
}

// The engine keeps no time for a cookie: of a part of the day it cannot
// tell which are new, so the dialog says that they all go.
void OnChoiceChanged(GtkWidget*, gpointer data) {
    auto* pDialog = static_cast<CClearDialog*>(data);
    const bool bAny = (pDialog->pHistory && IsChecked(pDialog->pHistory)) ||
                      IsChecked(pDialog->pSiteData) || IsChecked(pDialog->pCache);
    // With nothing ticked the accept button is greyed out, so an empty choice cannot be confirmed.
    gtk_dialog_set_response_sensitive(GTK_DIALOG(pDialog->pDialog), GTK_RESPONSE_ACCEPT, bAny);
    gtk_widget_set_visible(pDialog->pCookieNote, IsChecked(pDialog->pSiteData) &&
                                                     ChosenRange(*pDialog) != CClearRange::all);
}

void OnCleared(GObject* manager, GAsyncResult* result, gpointer data) {
    // Takes ownership back from the engine call, so the record is freed on the error path as well
    // as on success.
    std::unique_ptr<CClearing> clearing(static_cast<CClearing*>(data));
    CGErrorPtr error;
    if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result,
                                                  CGErrorOut(error))) {
        AfxMessageBoxWhenIdle(std::string("无法清除网站数据（") + error->message + "）。",
                              MB_ICONEXCLAMATION);
        return;
    }
    // The view may have gone while the engine was working; then the success message is dropped.
    if (clearing->webView.Get() && clearing->report)
        clearing->report("已清除浏览数据");
}

// Runs while the dialog still exists. Whatever must last until the engine has finished is copied
// into a CClearing, never referenced from the dialog.
void Clear(const CClearDialog& dialog) {
    // The time is read once, so the history's start and the engine's time span are worked out from
    // the same moment.
    CGDateTimePtr now(g_date_time_new_now_local());
    const CClearSpan span = SpanOf(ChosenRange(dialog), now.get());
    if (dialog.pHistory && IsChecked(dialog.pHistory))
        dialog.removeHistory(span.nSinceRealTimeUsec);
    auto types = static_cast<WebKitWebsiteDataTypes>(0);
    if (IsChecked(dialog.pSiteData))
        types = static_cast<WebKitWebsiteDataTypes>(types | kSiteData);
    if (IsChecked(dialog.pCache))
        types = static_cast<WebKitWebsiteDataTypes>(types | kCache);
    WebKitWebsiteDataManager* manager =
        webkit_web_context_get_website_data_manager(GetWebContext());
    // Only history was chosen: there is no engine request to wait for, so success is reported
    // here.
    if (types == 0) {
        if (dialog.report)
            dialog.report("已清除浏览数据");
        return;
    }
    // The engine clears cookies by age only all at once: for a part of the
    // day they go in a call of their own, all of them, as the dialog said.
    if ((types & WEBKIT_WEBSITE_DATA_COOKIES) && span.nTimeSpan != 0) {
        // For example, "today" with site data and cache ticked makes two requests: cookies alone
        // with span 0, which means all of them, then the other types with today's span. With "all"
        // the span is already 0, and one request covers everything.
        types = static_cast<WebKitWebsiteDataTypes>(types & ~WEBKIT_WEBSITE_DATA_COOKIES);
        auto* pClearing = new CClearing{{}, {}};
        webkit_website_data_manager_clear(manager, WEBKIT_WEBSITE_DATA_COOKIES, 0, nullptr,
                                          OnCleared, pClearing);
    }
    // This request carries the report, so success is announced once even when cookies went
    // separately. The types left are never empty here, since site data holds more than cookies.
    auto* pClearing = new CClearing{dialog.report, {}};
    if (WebKitWebView* pWebView = dialog.webView.Get())
        pClearing->webView.Attach(pWebView, pClearing);
    webkit_website_data_manager_clear(manager, types, span.nTimeSpan, nullptr, OnCleared,
                                      pClearing);
}

void OnResponse(GtkDialog* dialog, gint nResponse, gpointer data) {
    if (nResponse == GTK_RESPONSE_ACCEPT)
        Clear(*static_cast<CClearDialog*>(data));
    // Must come after Clear: destroying the dialog deletes the CClearDialog that data points to.
    // Cancelling or closing the dialog comes straight here and clears nothing.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

GtkWidget* Heading(const char* pszText) {
    GtkWidget* label = gtk_label_new(pszText);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    return label;
}

} // namespace

void ShowClearDataDialog(WebKitWebView* pWebView, CHistoryRemover removeHistory,
                         CStatusReport report) {
    // For a view that is in no window this returns the topmost widget, not a window, hence the
    // check before it is used as the parent.
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(pWebView));
    GtkWidget* widget = gtk_dialog_new_with_buttons(
        "清除浏览数据", GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr,
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), "取消",
        GTK_RESPONSE_CANCEL, "清除", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
    gtk_window_set_resizable(GTK_WINDOW(widget), FALSE);
    auto* pDialog = new CClearDialog;
    // Ties the record's life to the widget, so it is also freed when the parent window closes and
    // takes the dialog along without a response.
    g_signal_connect_swapped(widget, "destroy",
                             G_CALLBACK(+[](gpointer p) { delete static_cast<CClearDialog*>(p); }),
                             pDialog);
    pDialog->pDialog = widget;
    pDialog->removeHistory = std::move(removeHistory);
    pDialog->report = std::move(report);
    pDialog->webView.Attach(pWebView, pDialog);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    g_object_set(box, "margin", 12, nullptr);
    gtk_box_pack_start(GTK_BOX(box), Heading("时间范围："), FALSE, FALSE, 0);
    GSList* group = nullptr;
    for (std::size_t n = 0; n < std::size(kRanges); ++n) {
        GtkWidget* radio = gtk_radio_button_new_with_label(group, kRanges[n].pszLabel);
        // GTK puts each new button at the head of the group's list, so the head has to be fetched
        // again for the next one. The first button starts active, which makes the last hour the
        // default range.
        group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(radio));
        g_object_set(radio, "margin-start", 12, nullptr);
        gtk_box_pack_start(GTK_BOX(box), radio, FALSE, FALSE, 0);
        pDialog->ranges[n] = radio;
    }
    gtk_box_pack_start(GTK_BOX(box), Heading("清除以下内容："), FALSE, FALSE, 6);
    auto check = [&](const char* pszLabel) {
        GtkWidget* button = gtk_check_button_new_with_label(pszLabel);
        // Ticked before the handler is connected, so this change does not call OnChoiceChanged.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
        g_object_set(button, "margin-start", 12, nullptr);
        gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
        g_signal_connect(button, "toggled", G_CALLBACK(OnChoiceChanged), pDialog);
        return button;
    };
    GtkWidget* history = check("浏览历史");
    if (pDialog->removeHistory) {
        pDialog->pHistory = history;
    } else {
        // No history is kept that could be cleared.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(history), FALSE);
        gtk_widget_set_sensitive(history, FALSE);
    }
    pDialog->pSiteData = check("Cookie 和网站数据");
    // Packed between two check boxes so that it appears right below the site data box it explains.
    pDialog->pCookieNote = gtk_label_new("Cookie 无法按时间区分，将全部清除，各网站需要重新登录。");
    gtk_label_set_xalign(GTK_LABEL(pDialog->pCookieNote), 0);
    gtk_label_set_line_wrap(GTK_LABEL(pDialog->pCookieNote), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(pDialog->pCookieNote), 30);
    g_object_set(pDialog->pCookieNote, "margin-start", 36, nullptr);
    gtk_style_context_add_class(gtk_widget_get_style_context(pDialog->pCookieNote), "dim-label");
    gtk_box_pack_start(GTK_BOX(box), pDialog->pCookieNote, FALSE, FALSE, 0);
    pDialog->pCache = check("缓存");
    // Connected only now, when the note and the check boxes that OnChoiceChanged reads have all
    // been stored.
    for (GtkWidget* radio : pDialog->ranges)
        g_signal_connect(radio, "toggled", G_CALLBACK(OnChoiceChanged), pDialog);

    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(widget))), box);
    g_signal_connect(widget, "response", G_CALLBACK(OnResponse), pDialog);
    gtk_widget_show_all(widget);
    // From here on OnChoiceChanged alone decides whether the note is visible; a later show_all
    // will not bring it back.
    gtk_widget_set_no_show_all(pDialog->pCookieNote, TRUE);
    // Applies the starting state by hand, as no toggle has happened yet: with site data ticked and
    // the last hour chosen, the note shows.
    OnChoiceChanged(nullptr, pDialog);
}

void ShowClearDataDialog(WebKitWebView* pWebView, CStatusReport report) {
    // Passing a remover is what makes the history box available.
    ShowClearDataDialog(pWebView, RemoveHistorySince, std::move(report));
}

} // namespace browser
