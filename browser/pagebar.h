// The bars shown on demand right below a view's page (find, address,
// history): a row of the bar's own widgets, one of them the entry where the
// typing goes. Find is a GtkSearchBar; the address and history bars, whose
// content takes the whole width of the window, are plain bars, since a
// GtkSearchBar centres its content at its natural width. Opening a bar puts the focus in the
// entry; closing it (Escape, its close button, the bar's own action) hides
// it and gives the focus back to the page.
#pragma once

#include "framework/ui/gobjectptr.h"

#include <functional>
#include <gtk/gtk.h>

namespace browser {

class CPageBar {
public:
    enum class CKind {
        search,    // a GtkSearchBar: its content centred
        fullWidth, // a separator over a row as wide as the window
    };
    explicit CPageBar(CKind kind) : m_kind(kind) {}
    ~CPageBar();
    CPageBar(const CPageBar&) = delete;
    CPageBar& operator=(const CPageBar&) = delete;

    // Makes the bar right below pView, above whatever the box holding the
    // view holds after it, with an empty row for the caller to fill around
    // pEntry (GetRow); false when the view is in no box, and then pEntry, a
    // new widget no container holds yet, is dropped. onClosed is told
    // each time the bar closes, before the page has the focus back.
    bool Make(GtkWidget* pView, GtkWidget* pEntry, std::function<void()> onClosed);
    bool IsMade() const { return m_pBar != nullptr; }
    GtkWidget* GetRow() const { return m_pRow; }
    // Puts pWidget beneath the row, in a plain bar (what the bar lists).
    void AddBelowRow(GtkWidget* pWidget);

    // Shows the bar, the focus in its entry.
    void Open();
    void Close();
    bool IsOpen() const;
    // The focus is in the bar.
    bool HasFocus() const;

private:
    static void OnSearchModeChanged(GObject*, GParamSpec*, gpointer self);

    void Closed();

    CKind m_kind;
    CGObjectPtr<GtkWidget> m_pBar; // held: the window may take its widgets down first
    GtkWidget* m_pView = nullptr;
    GtkWidget* m_pRow = nullptr;
    GtkWidget* m_pEntry = nullptr;
    std::function<void()> m_onClosed;
};

// Puts BAR right below the view, above whatever the box holding the view
// holds after it; false when the view is in no box.
bool PlaceBelowPage(GtkWidget* pView, GtkWidget* pBar);

// A bar's close button, named for the screen reader and its tooltip.
GtkWidget* NewBarCloseButton(const char* pszName);

} // namespace browser
