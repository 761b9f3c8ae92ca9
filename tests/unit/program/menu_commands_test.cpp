// Every item of the menu bar in the program's resources reaches a handler,
// and that handler's command is enabled, along the real route: the view,
// its document, the main frame, then the application. Every toolbar button
// and accelerator reaches a handler too (the editing commands' state
// follows the page, so only their handlers are asked for).
//
// The objects are made without their windows: no window system is
// installed, so nothing here needs a display, although the view and the
// frame link the GTK layer.
#include "app/trelvane.h"
#include "app/trelvanedoc.h"
#include "frame/mainfrm.h"
#include "res/resource.h"
#include "res/trelvane_rc.h"
#include "view/trelvaneview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MenuCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AfxGetApp(), nullptr) << "the program's application object";
        m_doc.AddView(&m_view);
        m_view.m_pParentWnd = &m_frame;
        m_frame.SetActiveView(&m_view);
    }

    // Whether some target on the frame's route has a handler for the command.
    bool HasHandler(UINT nID) {
        AFX_CMDHANDLERINFO info;
        return m_frame.OnCmdMsg(nID, CN_COMMAND, &info) && info.pTarget;
    }

    CTrelvaneDoc m_doc;
    CMainFrame m_frame;
    CTrelvaneView m_view;
};

TEST_F(MenuCommands, EveryMenuItemHasAHandlerThatEnablesIt) {
    const CMenuResource* pMenu = TrelvaneResources().FindMenu(IDR_MAIN);
    ASSERT_NE(pMenu, nullptr);
    int nItems = 0;
    for (const CMenuPopupResource& popup : pMenu->popups) {
        for (const CMenuItemResource& item : popup.items) {
            SCOPED_TRACE(std::string(popup.caption) + " → " + std::string(item.caption) + " (" +
                         std::to_string(item.nID) + ")");
            EXPECT_TRUE(HasHandler(item.nID)) << "no handler";
            EXPECT_TRUE(m_frame.IsCommandEnabled(item.nID)) << "disabled";
            ++nItems;
        }
    }
    EXPECT_GT(nItems, 0);
}

TEST_F(MenuCommands, EveryToolbarButtonAndAcceleratorHasAHandler) {
    const CToolBarResource* pToolBar = TrelvaneResources().FindToolBar(IDR_MAIN);
    ASSERT_NE(pToolBar, nullptr);
    for (UINT nID : pToolBar->buttons) {
        if (nID != ID_TOOLBAR_SEPARATOR) {
            EXPECT_TRUE(HasHandler(nID)) << "toolbar button " << nID;
        }
    }
    const CAccelResource* pAccel = TrelvaneResources().FindAccelerators(IDR_MAIN);
    ASSERT_NE(pAccel, nullptr);
    for (const CAccelEntry& entry : pAccel->entries)
        EXPECT_TRUE(HasHandler(entry.cmd)) << "accelerator for " << entry.cmd;
}

} // namespace
