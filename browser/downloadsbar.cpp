#include "browser/downloadsbar.h"

#include "browser/openfile.h"
#include "browser/pagebar.h"
#include "browser/rules/downloadtexts.h"
#include "framework/ui/windowkeys.h"

#include <gdk/gdkkeysyms.h>
#include <memory>
#include <utility>

namespace browser {

namespace {

// The rows shown at most: the newest, the older ones counted below them.
constexpr size_t kMaxRows = 5;

GtkWidget* NewLabel(const std::string& text) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    return label;
}

} // namespace

CDownloadsBar::CDownloadsBar(CDownloadList& list, std::function<bool(GtkWidget*)> place,
                             std::function<void()> focusPage)
    : m_list(list), m_fnPlace(std::move(place)), m_fnFocusPage(std::move(focusPage)) {
    m_list.AddListener(this);
}

CDownloadsBar::~CDownloadsBar() {
    m_list.RemoveListener(this);
    if (m_pBar)
        gtk_widget_destroy(m_pBar);
}

void CDownloadsBar::OnDownloadAdded(const CDownloadItem& item) {
    CRow& row = m_rows.emplace_back();
    row.nId = item.nId;
    row.strName = item.strName;
    row.strText = kDownloadRowStarting;
    while (m_rows.size() > kMaxRows) {
        if (m_rows.front().pBox)
            gtk_widget_destroy(m_rows.front().pBox);
        m_rows.pop_front();
        ++m_nHidden;
    }
    if (m_pBar)
        MakeRow(m_rows.back());
    Show();
}

void CDownloadsBar::OnDownloadChanged(const CDownloadItem& item) {
    Set(item, item.state == CDownloadState::running
                  ? DownloadRowProgressText(item.nReceived, item.nTotal)
                  : std::string(kDownloadRowCancelled));
}

void CDownloadsBar::OnDownloadFinished(const CDownloadItem& item) {
    Set(item, std::string(kDownloadRowDone));
}

void CDownloadsBar::OnDownloadFailed(const CDownloadItem& item) {
    Set(item, item.strFailure);
}

CDownloadsBar::CRow* CDownloadsBar::Find(CDownloadId nId) {
    for (CRow& row : m_rows)
        if (row.nId == nId)
            return &row;
    return nullptr;
}

void CDownloadsBar::Set(const CDownloadItem& item, std::string text) {
    CRow* pRow = Find(item.nId);
    if (!pRow)
        return;
    pRow->strName = item.strName;
    pRow->strPath = item.strPath;
    pRow->state = item.state;
    pRow->strText = std::move(text);
    Refresh(*pRow);
}

void CDownloadsBar::Show() {
    if (!m_pBar && !Make())
        return;
    UpdateMore();
    gtk_widget_show(m_pBar);
}

void CDownloadsBar::Hide() {
    if (!m_pBar)
        return;
    GtkWidget* window = gtk_widget_get_toplevel(m_pBar);
    GtkWidget* focus = GTK_IS_WINDOW(window) ? gtk_window_get_focus(GTK_WINDOW(window)) : nullptr;
    const bool bHadFocus = focus && gtk_widget_is_ancestor(focus, m_pBar);
    gtk_widget_hide(m_pBar);
    if (bHadFocus && m_fnFocusPage)
        m_fnFocusPage();
}

bool CDownloadsBar::Make() {
    // The box the screen reader knows as the bar, with the line over it
    // that the other bars below the page have.
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    g_object_ref_sink(bar);
    atk_object_set_name(gtk_widget_get_accessible(bar), "下载栏");
    gtk_box_pack_start(GTK_BOX(bar), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget* info = gtk_info_bar_new();
    gtk_info_bar_set_message_type(GTK_INFO_BAR(info), GTK_MESSAGE_OTHER);
    gtk_box_pack_start(GTK_BOX(bar), info, FALSE, FALSE, 0);

    GtkWidget* body = gtk_info_bar_get_content_area(GTK_INFO_BAR(info));
    GtkWidget* title = NewLabel("下载：");
    gtk_widget_set_valign(title, GTK_ALIGN_START);
    gtk_widget_set_margin_top(title, 6);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    GtkWidget* more = NewLabel("");
    gtk_style_context_add_class(gtk_widget_get_style_context(more), "dim-label");
    gtk_box_pack_start(GTK_BOX(column), rows, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), more, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(body), title, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(body), column, TRUE, TRUE, 0);
    GtkWidget* close = NewBarCloseButton("关闭下载栏");
    gtk_widget_set_valign(close, GTK_ALIGN_START);
    gtk_info_bar_add_action_widget(GTK_INFO_BAR(info), close, GTK_RESPONSE_CLOSE);
    gtk_widget_set_valign(gtk_info_bar_get_action_area(GTK_INFO_BAR(info)), GTK_ALIGN_START);

    const bool bPlaced = m_fnPlace && m_fnPlace(bar);
    g_object_unref(bar); // the place holds it now
    if (!bPlaced)
        return false;
    m_pBar = bar;
    m_pRows = rows;
    m_pMore = more;
    g_signal_connect(info, "response",
                     G_CALLBACK(+[](GtkInfoBar*, int nResponse, CDownloadsBar* p) {
                         if (nResponse == GTK_RESPONSE_CLOSE)
                             p->Hide();
                     }),
                     this);
    g_signal_connect_swapped(bar, "destroy", G_CALLBACK(+[](CDownloadsBar* p) { p->Forget(); }),
                             this);
    gtk_widget_show_all(bar);
    for (CRow& row : m_rows)
        MakeRow(row);
    return true;
}

// The window went, and the bar with it; the rows stay for the next one.
void CDownloadsBar::Forget() {
    m_pBar = m_pRows = m_pMore = nullptr;
    for (CRow& row : m_rows)
        row.pBox = row.pName = row.pState = row.pCancel = row.pOpen = row.pShow = nullptr;
}

void CDownloadsBar::UpdateMore() {
    if (!m_pMore)
        return;
    const std::string text = m_rows.empty() && m_nHidden == 0 ? std::string(kDownloadsBarEmpty)
                                                              : MoreDownloadRowsText(m_nHidden);
    gtk_label_set_text(GTK_LABEL(m_pMore), text.c_str());
    gtk_widget_set_visible(m_pMore, !text.empty());
}

GtkWidget* CDownloadsBar::RowButton(std::string_view text, const CRow& row, CRowAction action) {
    // What a click finds: the row by its download, while the bar has it.
    struct CClick {
        CDownloadsBar* pBar;
        CDownloadId nId;
        CRowAction action;
    };
    GtkWidget* button = gtk_button_new_with_label(std::string(text).c_str());
    g_signal_connect_data(
        button, "clicked", G_CALLBACK(+[](GtkWidget*, CClick* p) {
            if (CRow* pRow = p->pBar->Find(p->nId))
                (p->pBar->*p->action)(*pRow);
        }),
        new CClick{this, row.nId, action},
        [](gpointer data, GClosure*) { delete static_cast<CClick*>(data); }, GConnectFlags(0));
    gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    return button;
}

void CDownloadsBar::MakeRow(CRow& row) {
    row.pBox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    row.pName = NewLabel(row.strName);
    gtk_label_set_ellipsize(GTK_LABEL(row.pName), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_width_chars(GTK_LABEL(row.pName), 24);
    gtk_label_set_max_width_chars(GTK_LABEL(row.pName), 24);
    row.pState = NewLabel("");
    gtk_label_set_line_wrap(GTK_LABEL(row.pState), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(row.pState), PANGO_WRAP_WORD_CHAR);
    gtk_widget_set_hexpand(row.pState, TRUE);
    row.pCancel = RowButton(kDownloadCancelButton, row, &CDownloadsBar::CancelRow);
    row.pOpen = RowButton(kDownloadOpenButton, row, &CDownloadsBar::OpenRow);
    row.pShow = RowButton(kDownloadShowButton, row, &CDownloadsBar::ShowRow);
    gtk_box_pack_start(GTK_BOX(row.pBox), row.pName, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row.pBox), row.pState, TRUE, TRUE, 0);
    for (GtkWidget* button : {row.pCancel, row.pOpen, row.pShow})
        gtk_box_pack_start(GTK_BOX(row.pBox), button, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(m_pRows), row.pBox, FALSE, FALSE, 0);
    gtk_widget_show_all(row.pBox);
    Refresh(row);
}

void CDownloadsBar::Refresh(CRow& row) {
    if (!row.pBox)
        return;
    gtk_label_set_text(GTK_LABEL(row.pName), row.strName.c_str());
    gtk_widget_set_tooltip_text(row.pName,
                                row.strPath.empty() ? row.strName.c_str() : row.strPath.c_str());
    atk_object_set_name(gtk_widget_get_accessible(row.pBox), row.strName.c_str());
    gtk_label_set_text(GTK_LABEL(row.pState), row.strText.c_str());
    GtkStyleContext* style = gtk_widget_get_style_context(row.pState);
    if (row.state == CDownloadState::failed)
        gtk_style_context_add_class(style, GTK_STYLE_CLASS_ERROR);
    else
        gtk_style_context_remove_class(style, GTK_STYLE_CLASS_ERROR);
    gtk_widget_set_visible(row.pCancel, row.state == CDownloadState::running);
    gtk_widget_set_visible(row.pOpen, row.state == CDownloadState::done);
    gtk_widget_set_visible(row.pShow, row.state == CDownloadState::done);
}

void CDownloadsBar::CancelRow(CRow& row) {
    if (row.state == CDownloadState::running)
        m_list.Cancel(row.nId); // may reach this row again
}

void CDownloadsBar::OpenRow(CRow& row) {
    const std::optional<COpenFailure> failure = OpenDownloadedFile(row.strPath);
    row.strText = failure ? OpenFailureText(row.strName, *failure) : std::string(kDownloadRowDone);
    Refresh(row);
    // The safe way to a file that is not handed over: its folder.
    if (failure == COpenFailure::program && row.pShow)
        gtk_widget_grab_focus(row.pShow);
}

void CDownloadsBar::ShowRow(CRow& row) {
    // The answer may come once the bar is gone.
    ShowInFolder(row.strPath, [pAlive = std::weak_ptr<CDownloadsBar*>(m_pAlive),
                               nId = row.nId](const std::string& text) {
        const std::shared_ptr<CDownloadsBar*> alive = pAlive.lock();
        CDownloadsBar* pBar = alive ? *alive : nullptr;
        if (CRow* pRow = pBar ? pBar->Find(nId) : nullptr) {
            pRow->strText = text;
            pBar->Refresh(*pRow);
        }
    });
}

bool CDownloadsBar::OnWindowKey(const GdkEventKey* event) {
    if (AfxKeyModifiers(event) != (GDK_CONTROL_MASK | GDK_SHIFT_MASK) ||
        gdk_keyval_to_lower(event->keyval) != GDK_KEY_y)
        return false;
    Show();
    return true;
}

} // namespace browser
