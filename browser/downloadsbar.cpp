#include "browser/downloadsbar.h"

#include "browser/openfile.h"
#include "browser/pagebar.h"
#include "browser/rules/downloadtexts.h"
#include "framework/core/framewnd.h"
#include "framework/core/winapp.h"
#include "framework/ui/widget.h"
#include "framework/ui/windowkeys.h"

#include <deque>
#include <gdk/gdkkeysyms.h>
#include <memory>

namespace browser {

namespace {

// The rows shown at most: the newest, the older ones counted below them.
constexpr size_t kMaxRows = 5;

enum class CRowState { running, done, failed, cancelled };

struct CRow {
    CDownloadRowId nId = 0;
    std::string strName;
    CRowState state = CRowState::running;
    std::string strText; // what the row says of it
    std::string strPath; // where it was saved, once done
    std::function<void()> cancel;
    // Its widgets, while the bar is made.
    GtkWidget* pBox = nullptr;
    GtkWidget* pName = nullptr;
    GtkWidget* pState = nullptr;
    GtkWidget* pCancel = nullptr;
    GtkWidget* pOpen = nullptr;
    GtkWidget* pShow = nullptr;
};

struct CGListDeleter {
    void operator()(GList* p) const { g_list_free(p); }
};

// The page's view in a window.
GtkWidget* FindWebView(GtkWidget* widget) {
    if (WEBKIT_IS_WEB_VIEW(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    std::unique_ptr<GList, CGListDeleter> children(
        gtk_container_get_children(GTK_CONTAINER(widget)));
    for (GList* p = children.get(); p; p = p->next)
        if (GtkWidget* found = FindWebView(GTK_WIDGET(p->data)))
            return found;
    return nullptr;
}

GtkWidget* NewLabel(const std::string& text) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    return label;
}

class CDownloadsBar {
public:
    CDownloadRowId Add(const std::string& name, std::function<void()> cancel) {
        CRow& row = m_rows.emplace_back();
        row.nId = ++m_nLastId;
        row.strName = name;
        row.strText = kDownloadRowStarting;
        row.cancel = std::move(cancel);
        while (m_rows.size() > kMaxRows) {
            if (m_rows.front().pBox)
                gtk_widget_destroy(m_rows.front().pBox);
            m_rows.pop_front();
            ++m_nHidden;
        }
        if (m_pBar)
            MakeRow(m_rows.back());
        Show();
        return m_rows.back().nId;
    }

    CRow* Find(CDownloadRowId nId) {
        for (CRow& row : m_rows)
            if (row.nId == nId)
                return &row;
        return nullptr;
    }

    void Set(CDownloadRowId nId, CRowState state, std::string text) {
        if (CRow* pRow = Find(nId)) {
            pRow->state = state;
            pRow->strText = std::move(text);
            Refresh(*pRow);
        }
    }

    void SetDone(CDownloadRowId nId, const std::string& path) {
        CRow* pRow = Find(nId);
        if (!pRow)
            return;
        pRow->strPath = path;
        // The name it was saved under: "发票 (1).pdf" beside an older one.
        const CGCharPtr name(g_path_get_basename(path.c_str()));
        pRow->strName = name.get();
        pRow->cancel = nullptr;
        Set(nId, CRowState::done, std::string(kDownloadRowDone));
    }

    void Show() {
        if (!m_pBar && !Make())
            return;
        UpdateMore();
        gtk_widget_show(m_pBar);
    }

private:
    std::deque<CRow> m_rows; // the newest last
    CDownloadRowId m_nLastId = 0;
    unsigned m_nHidden = 0;      // older rows no longer shown
    GtkWidget* m_pBar = nullptr; // made when first shown, in the main window
    GtkWidget* m_pRows = nullptr;
    GtkWidget* m_pMore = nullptr;

    bool Make() {
        GtkWidget* window = AfxGetMainWindowWidget();
        GtkWidget* view = window ? FindWebView(window) : nullptr;
        GtkWidget* body = nullptr;
        m_pBar = view ? NewPageBar(view, body) : nullptr;
        if (!m_pBar)
            return false;
        atk_object_set_name(gtk_widget_get_accessible(m_pBar), "下载栏");

        GtkWidget* title = NewLabel("下载：");
        gtk_widget_set_valign(title, GTK_ALIGN_START);
        gtk_widget_set_margin_top(title, 6);
        GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
        m_pRows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
        m_pMore = NewLabel("");
        gtk_style_context_add_class(gtk_widget_get_style_context(m_pMore), "dim-label");
        gtk_box_pack_start(GTK_BOX(column), m_pRows, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(column), m_pMore, FALSE, FALSE, 0);
        GtkWidget* close = NewBarCloseButton("关闭下载栏");
        gtk_widget_set_valign(close, GTK_ALIGN_START);
        gtk_box_pack_start(GTK_BOX(body), title, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(body), column, TRUE, TRUE, 0);
        gtk_box_pack_end(GTK_BOX(body), close, FALSE, FALSE, 0);
        g_signal_connect_swapped(close, "clicked", G_CALLBACK(+[](CDownloadsBar* p) { p->Hide(); }),
                                 this);
        g_signal_connect_swapped(m_pBar, "destroy",
                                 G_CALLBACK(+[](CDownloadsBar* p) { p->Forget(); }), this);

        gtk_widget_show_all(m_pBar);
        for (CRow& row : m_rows)
            MakeRow(row);
        return true;
    }

    // The window went, and the bar with it; the rows stay for the next one.
    void Forget() {
        m_pBar = m_pRows = m_pMore = nullptr;
        for (CRow& row : m_rows)
            row.pBox = row.pName = row.pState = row.pCancel = row.pOpen = row.pShow = nullptr;
    }

    void Hide() {
        if (!m_pBar)
            return;
        GtkWidget* window = gtk_widget_get_toplevel(m_pBar);
        GtkWidget* focus =
            GTK_IS_WINDOW(window) ? gtk_window_get_focus(GTK_WINDOW(window)) : nullptr;
        const bool bHadFocus = focus && gtk_widget_is_ancestor(focus, m_pBar);
        gtk_widget_hide(m_pBar);
        if (bHadFocus)
            if (GtkWidget* view = FindWebView(window))
                gtk_widget_grab_focus(view);
    }

    void UpdateMore() {
        if (!m_pMore)
            return;
        const std::string text = m_rows.empty() && m_nHidden == 0 ? std::string(kDownloadsBarEmpty)
                                                                  : MoreDownloadRowsText(m_nHidden);
        gtk_label_set_text(GTK_LABEL(m_pMore), text.c_str());
        gtk_widget_set_visible(m_pMore, !text.empty());
    }

    GtkWidget* RowButton(std::string_view text, CRow& row, void (*handler)(CRow&)) {
        GtkWidget* button = gtk_button_new_with_label(std::string(text).c_str());
        g_signal_connect(button, "clicked", G_CALLBACK(OnRowButton),
                         reinterpret_cast<gpointer>(handler));
        g_object_set_data(G_OBJECT(button), "trelvane-download-row", GUINT_TO_POINTER(row.nId));
        gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
        return button;
    }

    void MakeRow(CRow& row) {
        row.pBox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        row.pName = NewLabel(row.strName);
        gtk_label_set_ellipsize(GTK_LABEL(row.pName), PANGO_ELLIPSIZE_MIDDLE);
        gtk_label_set_width_chars(GTK_LABEL(row.pName), 24);
        gtk_label_set_max_width_chars(GTK_LABEL(row.pName), 24);
        row.pState = NewLabel("");
        gtk_label_set_line_wrap(GTK_LABEL(row.pState), TRUE);
        gtk_label_set_line_wrap_mode(GTK_LABEL(row.pState), PANGO_WRAP_WORD_CHAR);
        gtk_widget_set_hexpand(row.pState, TRUE);
        row.pCancel = RowButton(kDownloadCancelButton, row, CancelRow);
        row.pOpen = RowButton(kDownloadOpenButton, row, OpenRow);
        row.pShow = RowButton(kDownloadShowButton, row, ShowRow);
        gtk_box_pack_start(GTK_BOX(row.pBox), row.pName, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(row.pBox), row.pState, TRUE, TRUE, 0);
        for (GtkWidget* button : {row.pCancel, row.pOpen, row.pShow})
            gtk_box_pack_start(GTK_BOX(row.pBox), button, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(m_pRows), row.pBox, FALSE, FALSE, 0);
        gtk_widget_show_all(row.pBox);
        Refresh(row);
    }

    void Refresh(CRow& row) {
        if (!row.pBox)
            return;
        gtk_label_set_text(GTK_LABEL(row.pName), row.strName.c_str());
        gtk_widget_set_tooltip_text(row.pName, row.strPath.empty() ? row.strName.c_str()
                                                                   : row.strPath.c_str());
        atk_object_set_name(gtk_widget_get_accessible(row.pBox), row.strName.c_str());
        gtk_label_set_text(GTK_LABEL(row.pState), row.strText.c_str());
        GtkStyleContext* style = gtk_widget_get_style_context(row.pState);
        if (row.state == CRowState::failed)
            gtk_style_context_add_class(style, GTK_STYLE_CLASS_ERROR);
        else
            gtk_style_context_remove_class(style, GTK_STYLE_CLASS_ERROR);
        gtk_widget_set_visible(row.pCancel, row.state == CRowState::running);
        gtk_widget_set_visible(row.pOpen, row.state == CRowState::done);
        gtk_widget_set_visible(row.pShow, row.state == CRowState::done);
    }

    static void OnRowButton(GtkWidget* button, gpointer handler) {
        const auto nId =
            GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(button), "trelvane-download-row"));
        if (CRow* pRow = Bar().Find(nId))
            reinterpret_cast<void (*)(CRow&)>(handler)(*pRow);
    }

    static void CancelRow(CRow& row) {
        if (row.state != CRowState::running || !row.cancel)
            return;
        // Called last: what it does may reach this row again.
        const std::function<void()> cancel = std::move(row.cancel);
        row.cancel = nullptr;
        cancel();
    }

    static void OpenRow(CRow& row) {
        const std::optional<COpenFailure> failure = OpenDownloadedFile(row.strPath);
        row.strText =
            failure ? OpenFailureText(row.strName, *failure) : std::string(kDownloadRowDone);
        Bar().Refresh(row);
        // The safe way to a file that is not handed over: its folder.
        if (failure == COpenFailure::program && row.pShow)
            gtk_widget_grab_focus(row.pShow);
    }

    static void ShowRow(CRow& row) {
        ShowInFolder(row.strPath, [nId = row.nId](const std::string& text) {
            if (CRow* pRow = Bar().Find(nId)) {
                pRow->strText = text;
                Bar().Refresh(*pRow);
            }
        });
    }

public:
    static CDownloadsBar& Bar() {
        static CDownloadsBar s_bar;
        return s_bar;
    }
};

} // namespace

CDownloadRowId AddDownloadRow(const std::string& name, std::function<void()> cancel) {
    return CDownloadsBar::Bar().Add(name, std::move(cancel));
}

void ShowDownloadRowProgress(CDownloadRowId nRow, uint64_t nReceived, uint64_t nTotal) {
    CDownloadsBar::Bar().Set(nRow, CRowState::running, DownloadRowProgressText(nReceived, nTotal));
}

void ShowDownloadRowDone(CDownloadRowId nRow, const std::string& path) {
    CDownloadsBar::Bar().SetDone(nRow, path);
}

void ShowDownloadRowFailed(CDownloadRowId nRow, const std::string& text) {
    CDownloadsBar::Bar().Set(nRow, CRowState::failed, text);
}

void ShowDownloadRowCancelled(CDownloadRowId nRow) {
    CDownloadsBar::Bar().Set(nRow, CRowState::cancelled, std::string(kDownloadRowCancelled));
}

void EnableDownloadsBarKey(WebKitWebView* pWebView) {
    GtkWidget* view = GTK_WIDGET(pWebView);
    AfxWatchWindowKeys(view, [view](GdkEventKey* event) {
        if (AfxKeyModifiers(event) != (GDK_CONTROL_MASK | GDK_SHIFT_MASK) ||
            gdk_keyval_to_lower(event->keyval) != GDK_KEY_y ||
            gtk_widget_get_toplevel(view) != AfxGetMainWindowWidget())
            return false;
        CDownloadsBar::Bar().Show();
        return true;
    });
}

} // namespace browser
