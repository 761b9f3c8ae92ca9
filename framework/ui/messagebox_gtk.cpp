// Message boxes as GTK message dialogs.
#include "messagebox_gtk.h"

#include "../core/framewnd.h"
#include "../core/messagebox.h"
#include "../core/utf8cut.h"
#include "../core/winapp.h"
#include "widget.h"

#include <gtk/gtk.h>
#include <string>

namespace {

// However long the text, a message box fits on the screen: about this many
// characters to a line, this many lines at most. What does not fit is left
// out of the middle ("…"): the start says what went wrong, the end often why.
constexpr int kMaxLineChars = 60;
constexpr int kMaxLines = 20;
constexpr size_t kMaxTextBytes =
    size_t{4} * kMaxLineChars * kMaxLines; // UTF-8 of that many characters

// The text cut to what the box can show, never inside a character.
std::string ShownText(std::string_view text) {
    if (text.size() <= kMaxTextBytes)
        return std::string(text);
    const size_t nHead = AfxUtf8Boundary(text, kMaxTextBytes * 2 / 3);
    const size_t nTail = AfxUtf8Boundary(text, text.size() - (kMaxTextBytes - nHead));
    return std::string(text.substr(0, nHead)) + "…" + std::string(text.substr(nTail));
}

int ShowMessageDialog(std::string_view caption, std::string_view text, UINT nType) {
    GtkMessageType type = GTK_MESSAGE_OTHER;
    switch (nType & MB_ICONMASK) {
    case MB_ICONSTOP:
        type = GTK_MESSAGE_ERROR;
        break;
    case MB_ICONQUESTION:
        type = GTK_MESSAGE_QUESTION;
        break;
    case MB_ICONEXCLAMATION:
        type = GTK_MESSAGE_WARNING;
        break;
    case MB_ICONINFORMATION:
        type = GTK_MESSAGE_INFO;
        break;
    default:
        break;
    }
    const std::string message = ShownText(text);
    GtkWidget* dialog = gtk_message_dialog_new(AfxGetMessageBoxParent(), GTK_DIALOG_MODAL, type,
                                               GTK_BUTTONS_NONE, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), std::string(caption).c_str());
    AfxKeepBoxLabelsOnScreen(dialog);
    AfxAddMessageBoxIcon(dialog, nType);
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), "确定", IDOK, "取消", IDCANCEL, nullptr);
        break;
    case MB_YESNO:
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), "是(_Y)", IDYES, "否(_N)", IDNO, nullptr);
        break;
    default:
        gtk_dialog_add_button(GTK_DIALOG(dialog), "确定", IDOK);
        break;
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                    (nType & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK);
    int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    if (response == GTK_RESPONSE_DELETE_EVENT)
        response = (nType & MB_TYPEMASK) == MB_YESNO
                       ? IDNO
                       : ((nType & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL);
    return response;
}

} // namespace

// GTK 3's message dialog draws no icon for its type, so the box gets the
// icon theme's own, at the size dialogs use, with a name screen readers say.
GtkWindow* AfxGetMessageBoxParent() {
    GtkWidget* main = AfxGetMainWindowWidget();
    return main && gtk_widget_get_visible(main) ? GTK_WINDOW(main) : nullptr;
}

void AfxAddMessageBoxIcon(GtkWidget* dialog, UINT nType) {
    const char* iconName = nullptr;
    const char* description = nullptr;
    switch (nType & MB_ICONMASK) {
    case MB_ICONSTOP:
        iconName = "dialog-error";
        description = "错误";
        break;
    case MB_ICONQUESTION:
        iconName = "dialog-question";
        description = "询问";
        break;
    case MB_ICONEXCLAMATION:
        iconName = "dialog-warning";
        description = "警告";
        break;
    case MB_ICONINFORMATION:
        iconName = "dialog-information";
        description = "信息";
        break;
    default:
        return;
    }
    // The message area sits in a row that has room for an image before it.
    GtkWidget* row =
        gtk_widget_get_parent(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog)));
    if (!GTK_IS_BOX(row))
        return;
    GtkWidget* image = gtk_image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    atk_object_set_name(gtk_widget_get_accessible(image), description);
    gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(row), image, 0);
    gtk_widget_show(image);
}

// Long lines wrap between words, or anywhere when a word (a path, an
// address) is longer than a line; beyond the last line the text is cut.
void AfxKeepBoxLabelsOnScreen(GtkWidget* dialog) {
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    g_autoptr(GList) labels = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* l = labels; l; l = l->next) {
        if (!GTK_IS_LABEL(l->data))
            continue;
        GtkLabel* label = GTK_LABEL(l->data);
        gtk_label_set_line_wrap(label, TRUE);
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
        gtk_label_set_max_width_chars(label, kMaxLineChars);
        gtk_label_set_ellipsize(label, PANGO_ELLIPSIZE_MIDDLE);
        gtk_label_set_lines(label, kMaxLines);
    }
}

void AfxInstallGtkMessageBoxes() {
    AfxSetMessageBoxPresenter(&ShowMessageDialog);
}

void AfxMessageBoxWhenIdle(std::string text, UINT nType) {
    struct CLater {
        std::string text;
        UINT nType;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            const auto* pLater = static_cast<const CLater*>(data);
            AfxMessageBox(pLater->text, pLater->nType);
            return G_SOURCE_REMOVE;
        },
        new CLater{std::move(text), nType},
        [](gpointer data) { delete static_cast<CLater*>(data); });
}
