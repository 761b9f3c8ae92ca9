// A window's table of keys: which entry a key reaches, in which order, and
// what a declining entry leaves to the next. The table is looked at without
// a window, so nothing here needs a display.
#include "framework/ui/windowkeys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr auto kNone = GdkModifierType(0);
constexpr auto kCtrl = GDK_CONTROL_MASK;
constexpr auto kShift = GDK_SHIFT_MASK;
constexpr auto kAlt = GDK_MOD1_MASK;

// A table as a window with a view holds it: the view's keys bound after
// the window's own, as the view comes after its frame.
class KeyTable : public ::testing::Test {
protected:
    void SetUp() override {
        const int kWindowOwner = 0;
        m_table.Add(&kWindowOwner, CKeyPrecedence::window,
                    {Binding("next pane", {{GDK_KEY_F6}}),
                     Binding("copy", {{GDK_KEY_c, kCtrl}}, &m_bCopyTakes),
                     Binding("paste", {{GDK_KEY_Insert, kShift}, {GDK_KEY_KP_Insert, kShift}})});
        m_table.Add(
            &m_view, CKeyPrecedence::view,
            {Binding("address", {{GDK_KEY_l, kCtrl}, {GDK_KEY_F6}}),
             Binding("zoom in", {{GDK_KEY_plus, kCtrl, kShift}, {GDK_KEY_equal, kCtrl, kShift}}),
             Binding("declines copy", {{GDK_KEY_c, kCtrl}}, &m_bViewTakesCopy),
             Binding("escape", {{GDK_KEY_Escape, kNone, kAnyModifiers}})});
    }

    // Which entry took the key ("" for none), typed as nKeyval, nBase
    // without Shift's effect.
    std::string Press(guint nKeyval, GdkModifierType mods, guint nBase = 0) {
        m_strTaken.clear();
        m_table.Dispatch(nullptr, nKeyval, nBase ? nBase : nKeyval, mods);
        return m_strTaken;
    }

    CKeyBinding Binding(std::string name, std::vector<CKeyChord> chords,
                        const bool* pbTakes = nullptr) {
        return {std::move(chords), [this, name = std::move(name), pbTakes](const GdkEventKey*) {
                    if (pbTakes && !*pbTakes)
                        return false;
                    m_strTaken = name;
                    return true;
                }};
    }

    CKeyTable m_table;
    int m_view = 0; // the view's entries are bound for it
    bool m_bCopyTakes = true;
    bool m_bViewTakesCopy = false;
    std::string m_strTaken;
};

TEST_F(KeyTable, EachKeyReachesItsEntry) {
    struct {
        guint nKeyval;
        guint mods;
        guint nBase;
        const char* pszTaken;
    } const cases[] = {
        {GDK_KEY_F6, kNone, 0, "address"},  // the view's come first
        {GDK_KEY_l, kCtrl, 0, "address"},   //
        {GDK_KEY_L, kCtrl, 0, "address"},   // Caps Lock on
        {GDK_KEY_L, kCtrl | kShift, 0, ""}, // Ctrl+Shift+L is no Ctrl+L
        {GDK_KEY_plus, kCtrl | kShift, GDK_KEY_equal, "zoom in"},
        {GDK_KEY_equal, kCtrl, 0, "zoom in"}, // Shift may be held or not
        {GDK_KEY_plus, kCtrl | kAlt | kShift, GDK_KEY_equal, ""},
        {GDK_KEY_c, kCtrl, 0, "copy"}, // the view declines, the window takes it
        {GDK_KEY_KP_0, kShift, GDK_KEY_KP_Insert, "paste"}, // the key, not what Shift made of it
        {GDK_KEY_Escape, kCtrl | kAlt, 0, "escape"},
        {GDK_KEY_F6, kShift, 0, ""},
        {GDK_KEY_a, kCtrl, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(gdk_keyval_name(c.nKeyval) + std::string(" mods ") + std::to_string(c.mods));
        EXPECT_EQ(Press(c.nKeyval, GdkModifierType(c.mods), c.nBase), c.pszTaken);
    }
}

TEST_F(KeyTable, AKeyNoEntryTakesGoesOnToTheWidget) {
    m_bCopyTakes = false;
    EXPECT_FALSE(m_table.Dispatch(nullptr, GDK_KEY_c, GDK_KEY_c, kCtrl));
    m_bViewTakesCopy = true;
    EXPECT_EQ(Press(GDK_KEY_c, kCtrl), "declines copy");
}

TEST_F(KeyTable, AViewThatGoesTakesItsKeysAlong) {
    m_table.Remove(&m_view);
    EXPECT_EQ(Press(GDK_KEY_F6, kNone), "next pane");
    EXPECT_EQ(Press(GDK_KEY_l, kCtrl), "");
    // Bound again (the view put into another window and back): first again.
    m_table.Add(&m_view, CKeyPrecedence::view, {Binding("address", {{GDK_KEY_F6}})});
    EXPECT_EQ(Press(GDK_KEY_F6, kNone), "address");
}

} // namespace
