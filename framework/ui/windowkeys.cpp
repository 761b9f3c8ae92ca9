#include "windowkeys.h"

#include <algorithm>
#include <memory>

namespace {

constexpr char kTableKey[] = "afx-key-table";

GtkWindow* WindowOf(GtkWidget* widget) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    return GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

} // namespace

GdkModifierType AfxKeyModifiers(const GdkEventKey* event) {
    return GdkModifierType(event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK));
}

bool CKeyChord::Matches(guint nTyped, guint nBase, GdkModifierType modsHeld) const {
    const guint nWanted = gdk_keyval_to_lower(nKeyval);
    if (gdk_keyval_to_lower(nTyped) != nWanted && gdk_keyval_to_lower(nBase) != nWanted)
        return false;
    const guint nMask = ~guint(ignored);
    return (guint(modsHeld) & nMask) == (guint(mods) & nMask);
}

CKeyTable& CKeyTable::Of(GtkWindow* window) {
    auto* pTable = static_cast<CKeyTable*>(g_object_get_data(G_OBJECT(window), kTableKey));
    if (!pTable) {
        pTable = new CKeyTable;
        g_object_set_data_full(G_OBJECT(window), kTableKey, pTable,
                               [](gpointer p) { delete static_cast<CKeyTable*>(p); });
        g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), pTable);
    }
    return *pTable;
}

void CKeyTable::Add(const void* pOwner, CKeyPrecedence precedence,
                    std::vector<CKeyBinding> bindings) {
    // After the last entry of the same precedence or a lower one.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [precedence](const CEntry& e) { return e.precedence > precedence; });
    std::vector<CEntry> entries;
    entries.reserve(bindings.size());
    for (CKeyBinding& binding : bindings)
        entries.push_back({pOwner, precedence, std::move(binding)});
    m_entries.insert(it, std::make_move_iterator(entries.begin()),
                     std::make_move_iterator(entries.end()));
}

void CKeyTable::Remove(const void* pOwner) {
    std::erase_if(m_entries, [pOwner](const CEntry& e) { return e.pOwner == pOwner; });
}

bool CKeyTable::Dispatch(const GdkEventKey* event, guint nKeyval, guint nBaseKeyval,
                         GdkModifierType mods) const {
    // An action may change the table (a window it closes, a view it makes):
    // the entries are looked at as they were when the key came.
    const std::vector<CEntry> entries = m_entries;
    for (const CEntry& entry : entries) {
        const auto& chords = entry.binding.chords;
        const bool bMatches =
            chords.empty() || std::any_of(chords.begin(), chords.end(), [&](const CKeyChord& c) {
                return c.Matches(nKeyval, nBaseKeyval, mods);
            });
        if (bMatches && entry.binding.action(event))
            return true;
    }
    return false;
}

gboolean CKeyTable::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    // Keys with other modifiers held (Super, Hyper) are the desktop's.
    const guint nHeld = event->state & gtk_accelerator_get_default_mod_mask();
    if (nHeld & ~guint(GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK))
        return FALSE;
    // The key without Shift's effect, so Shift+Insert is Insert with Shift.
    guint nBase = event->keyval;
    if (event->window)
        gdk_keymap_translate_keyboard_state(
            gdk_keymap_get_for_display(gdk_window_get_display(event->window)),
            event->hardware_keycode, GdkModifierType(0), event->group, &nBase, nullptr, nullptr,
            nullptr);
    return static_cast<CKeyTable*>(self)->Dispatch(event, event->keyval, nBase,
                                                   AfxKeyModifiers(event));
}

CWindowKeys::CWindowKeys(GtkWidget* widget, CKeyPrecedence precedence,
                         std::vector<CKeyBinding> bindings)
    : m_pWidget(widget), m_precedence(precedence), m_bindings(std::move(bindings)) {
    g_object_add_weak_pointer(G_OBJECT(m_pWidget), reinterpret_cast<gpointer*>(&m_pWidget));
    g_signal_connect(m_pWidget, "hierarchy-changed", G_CALLBACK(OnHierarchyChanged), this);
    OnHierarchyChanged(m_pWidget, nullptr, this);
}

CWindowKeys::~CWindowKeys() {
    MoveTo(nullptr);
    if (m_pWidget) {
        g_signal_handlers_disconnect_by_data(m_pWidget, this);
        g_object_remove_weak_pointer(G_OBJECT(m_pWidget), reinterpret_cast<gpointer*>(&m_pWidget));
    }
}

void CWindowKeys::MoveTo(GtkWidget* window) {
    if (window == m_pWindow)
        return;
    if (m_pWindow) {
        CKeyTable::Of(GTK_WINDOW(m_pWindow)).Remove(this);
        g_object_remove_weak_pointer(G_OBJECT(m_pWindow), reinterpret_cast<gpointer*>(&m_pWindow));
    }
    m_pWindow = window;
    if (m_pWindow) {
        g_object_add_weak_pointer(G_OBJECT(m_pWindow), reinterpret_cast<gpointer*>(&m_pWindow));
        CKeyTable::Of(GTK_WINDOW(m_pWindow)).Add(this, m_precedence, m_bindings);
    }
}

// The widget has been put into a window, or taken out of one.
void CWindowKeys::OnHierarchyChanged(GtkWidget* widget, GtkWidget*, gpointer self) {
    GtkWindow* window = WindowOf(widget);
    static_cast<CWindowKeys*>(self)->MoveTo(window ? GTK_WIDGET(window) : nullptr);
}
