// The keys of each top-level window, in one table. Every key pressed in a
// window is looked up in its table once, before the focused widget sees
// it: first the keys of the views in the window (their features' keys),
// then the window's own (its accelerators), each in the order they were
// bound. A key no entry takes goes on to the focused widget, and so to
// the page.
#pragma once

#include <functional>
#include <gtk/gtk.h>
#include <initializer_list>
#include <vector>

// The modifiers that matter for a key binding (Ctrl, Shift, Alt), from an
// event's state.
GdkModifierType AfxKeyModifiers(const GdkEventKey* event);

// A key and the modifiers held with it (Ctrl, Shift, Alt). A letter is
// given in lower case.
struct CKeyChord {
    guint nKeyval;
    GdkModifierType mods = GdkModifierType(0);
    // Modifiers that may be held or not: Shift for Ctrl+plus, which needs it
    // on many layouts.
    GdkModifierType ignored = GdkModifierType(0);

    // nKeyval is the key as typed, nBaseKeyval the same key without Shift's
    // effect (Shift+Insert is Insert with Shift); mods as AfxKeyModifiers.
    bool Matches(guint nKeyval, guint nBaseKeyval, GdkModifierType mods) const;
};

inline constexpr GdkModifierType kAnyModifiers =
    GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK);

// What a binding does with a key it matches: true takes it; false leaves
// it to the entries after it, and then to the focused widget.
using CKeyAction = std::function<bool(const GdkEventKey* event)>;

struct CKeyBinding {
    std::vector<CKeyChord> chords;
    CKeyAction action;
};

enum class CKeyPrecedence {
    view,   // a view's features: they come first
    window, // the window's own accelerators
};

class CKeyTable {
public:
    // The table of the window, made the first time it is asked for; it goes
    // with the window.
    static CKeyTable& Of(GtkWindow* window);

    // Binds keys for pOwner, after those of its precedence bound before.
    void Add(const void* pOwner, CKeyPrecedence precedence, std::vector<CKeyBinding> bindings);
    void Remove(const void* pOwner);

    // Looks a key up: true when an entry took it.
    bool Dispatch(const GdkEventKey* event, guint nKeyval, guint nBaseKeyval,
                  GdkModifierType mods) const;

private:
    struct CEntry {
        const void* pOwner;
        CKeyPrecedence precedence;
        CKeyBinding binding;
    };
    std::vector<CEntry> m_entries; // in the order they are looked at

    static gboolean OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer self);
};

// Binds keys in the table of the window the widget is in, or is put in
// later, for as long as both this and the widget live.
class CWindowKeys {
public:
    CWindowKeys(GtkWidget* widget, CKeyPrecedence precedence, std::vector<CKeyBinding> bindings);
    ~CWindowKeys();
    CWindowKeys(const CWindowKeys&) = delete;
    CWindowKeys& operator=(const CWindowKeys&) = delete;

private:
    void MoveTo(GtkWidget* window);
    static void OnHierarchyChanged(GtkWidget* widget, GtkWidget*, gpointer self);

    GtkWidget* m_pWidget; // null once it has gone
    GtkWidget* m_pWindow = nullptr;
    CKeyPrecedence m_precedence;
    std::vector<CKeyBinding> m_bindings;
};
