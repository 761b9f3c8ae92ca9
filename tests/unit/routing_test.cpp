// Command routing and command state: a command goes to the active view, its
// document, the frame, then the application, and the first handler found
// takes it; a command that nobody handles, or whose state handler disables
// it, is disabled and not carried out.
#include "framework/core/afxres.h"
#include "framework/core/doctemplate.h"
#include "framework/core/document.h"
#include "framework/core/framewnd.h"
#include "framework/core/view.h"
#include "framework/core/winapp.h"
#include "res/resource.h"
#include "res/trelvane_rc.h"
#include "unit_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Which target handles what; each id is one case of the route.
constexpr UINT ID_ALL = 40001;           // view, document, frame and application
constexpr UINT ID_DOC_UP = 40002;        // document, frame and application
constexpr UINT ID_FRAME_UP = 40003;      // frame and application
constexpr UINT ID_APP_ONLY = 40004;      // application
constexpr UINT ID_NOBODY = 40005;        // no target
constexpr UINT ID_VIEW_DISABLES = 40006; // frame handles it, the view's state handler disables it
constexpr UINT ID_FIRST_STATE = 40007;   // view enables, frame disables; the application handles it
constexpr UINT ID_STATE_ONLY = 40008;    // only a state handler, which enables it
constexpr UINT ID_BASE_VIEW = 40009;     // only the view's base class
constexpr UINT ID_OVERRIDDEN = 40010;    // view class and its base; the class's own entry wins
// The view takes the even ids of this range and lets the odd ones go on to
// the frame, which handles the whole range.
constexpr UINT ID_RANGE_FIRST = 40100;
constexpr UINT ID_RANGE_LAST = 40109;
// The view takes these ids through one entry for a table of commands, and
// none of the ids between them.
constexpr UINT kTableIds[] = {40205, 40201, 40213};
bool IsTableId(UINT nID) {
    return std::ranges::find(kTableIds, nID) != std::end(kTableIds);
}

// What the handlers did, in order: "<target>:<id>".
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
void Record(const char* who, UINT nID) {
    Log().push_back(std::string(who) + ":" + std::to_string(nID));
}

class RoutingApp : public CWinApp {
public:
    RoutingApp() : CWinApp(TrelvaneResources()) {}

protected:
    void OnCommand(UINT nID) { Record("app", nID); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RoutingApp, CWinApp)
ON_COMMAND_RANGE(ID_ALL, ID_ALL, OnCommand)
ON_COMMAND_RANGE(ID_DOC_UP, ID_DOC_UP, OnCommand)
ON_COMMAND_RANGE(ID_FRAME_UP, ID_FRAME_UP, OnCommand)
ON_COMMAND_RANGE(ID_APP_ONLY, ID_APP_ONLY, OnCommand)
ON_COMMAND_RANGE(ID_FIRST_STATE, ID_FIRST_STATE, OnCommand)
END_MESSAGE_MAP()

class RoutingDoc : public CDocument {
    DECLARE_DYNCREATE(RoutingDoc)

protected:
    void OnCommand(UINT nID) { Record("doc", nID); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(RoutingDoc, CDocument)
BEGIN_MESSAGE_MAP(RoutingDoc, CDocument)
ON_COMMAND_RANGE(ID_ALL, ID_ALL, OnCommand)
ON_COMMAND_RANGE(ID_DOC_UP, ID_DOC_UP, OnCommand)
END_MESSAGE_MAP()

// A frame without a window on screen.
class RoutingFrame : public CFrameWnd {
    DECLARE_DYNCREATE(RoutingFrame)

protected:
    BOOL CreateFrameWidget(const CREATESTRUCT&, UINT) override { return TRUE; }
    void OnCommand(UINT nID) { Record("frame", nID); }
    void OnUpdateDisable(CCmdUI* pCmdUI) { pCmdUI->Enable(false); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(RoutingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(RoutingFrame, CFrameWnd)
ON_COMMAND_RANGE(ID_ALL, ID_ALL, OnCommand)
ON_COMMAND_RANGE(ID_DOC_UP, ID_DOC_UP, OnCommand)
ON_COMMAND_RANGE(ID_FRAME_UP, ID_FRAME_UP, OnCommand)
ON_COMMAND_RANGE(ID_VIEW_DISABLES, ID_VIEW_DISABLES, OnCommand)
ON_UPDATE_COMMAND_UI(ID_FIRST_STATE, OnUpdateDisable)
ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnCommand)
END_MESSAGE_MAP()

class RoutingBaseView : public CView {
    DECLARE_DYNAMIC(RoutingBaseView)
public:
    void OnDraw(CDC*) override {}

protected:
    BOOL CreateWidget() override { return TRUE; }
    void OnBaseCommand(UINT nID) { Record("baseview", nID); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(RoutingBaseView, CView)
BEGIN_MESSAGE_MAP(RoutingBaseView, CView)
ON_COMMAND_RANGE(ID_BASE_VIEW, ID_BASE_VIEW, OnBaseCommand)
ON_COMMAND_RANGE(ID_OVERRIDDEN, ID_OVERRIDDEN, OnBaseCommand)
END_MESSAGE_MAP()

class RoutingView : public RoutingBaseView {
    DECLARE_DYNCREATE(RoutingView)

protected:
    void OnCommand(UINT nID) { Record("view", nID); }
    bool OnEvenOnly(UINT nID) {
        if (nID % 2 != 0)
            return false;
        Record("view", nID);
        return true;
    }
    void OnUpdateEnable(CCmdUI* pCmdUI) { pCmdUI->Enable(true); }
    void OnUpdateDisable(CCmdUI* pCmdUI) { pCmdUI->Enable(false); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(RoutingView, RoutingBaseView)
BEGIN_MESSAGE_MAP(RoutingView, RoutingBaseView)
ON_COMMAND_RANGE(ID_ALL, ID_ALL, OnCommand)
ON_COMMAND_RANGE(ID_OVERRIDDEN, ID_OVERRIDDEN, OnCommand)
ON_UPDATE_COMMAND_UI(ID_VIEW_DISABLES, OnUpdateDisable)
ON_UPDATE_COMMAND_UI(ID_FIRST_STATE, OnUpdateEnable)
ON_UPDATE_COMMAND_UI(ID_STATE_ONLY, OnUpdateEnable)
ON_COMMAND_EX_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnEvenOnly)
ON_COMMAND_SET(IsTableId, OnCommand)
END_MESSAGE_MAP()

// Records every Enable call that a state update makes.
class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(bool bOn) override {
        m_calls.push_back(bOn);
        CCmdUI::Enable(bOn);
    }
    std::vector<bool> m_calls;
};

// The application with one document shown in its main frame, created the
// way the program creates them: through the document template.
class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        m_app.AddDocTemplate(new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(RoutingDoc),
                                                    RUNTIME_CLASS(RoutingFrame),
                                                    RUNTIME_CLASS(RoutingView)));
        m_app.OnFileNew();
        ASSERT_NE(m_app.m_pMainWnd, nullptr);
        m_pFrame = m_app.m_pMainWnd;
        ASSERT_NE(dynamic_cast<RoutingView*>(m_pFrame->GetActiveView()), nullptr);
    }
    void TearDown() override {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
        EXPECT_TRUE(m_boxes.Boxes().empty());
    }

    unit::MessageBoxLog m_boxes;
    RoutingApp m_app;
    CFrameWnd* m_pFrame = nullptr;
};

std::string Entry(const char* who, UINT nID) {
    return std::string(who) + ":" + std::to_string(nID);
}

TEST_F(RoutingTest, FirstHandlerOnTheRouteTakesTheCommand) {
    const struct {
        const char* name;
        UINT nID;
        const char* handler; // the one that carries it out; null: it is disabled
    } cases[] = {
        {"view before everyone", ID_ALL, "view"},
        {"document before frame", ID_DOC_UP, "doc"},
        {"frame before application", ID_FRAME_UP, "frame"},
        {"application last", ID_APP_ONLY, "app"},
        {"nobody", ID_NOBODY, nullptr},
        {"disabled by a state handler", ID_VIEW_DISABLES, nullptr},
        {"first state handler decides", ID_FIRST_STATE, "app"},
        {"base class's map", ID_BASE_VIEW, "baseview"},
        {"class's own map before its base's", ID_OVERRIDDEN, "view"},
        {"range handler takes it", ID_RANGE_FIRST + 4, "view"},
        {"range handler lets it go on", ID_RANGE_FIRST + 5, "frame"},
        {"table entry takes each of its ids", 40201, "view"},
        {"table entry takes ids in any order", 40213, "view"},
        {"table entry leaves the ids between its rows", 40204, nullptr},
        {"next pane without a split window", ID_NEXT_PANE, nullptr},
        {"previous pane without a split window", ID_PREV_PANE, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        EXPECT_EQ(m_pFrame->IsCommandEnabled(c.nID), c.handler != nullptr);
        EXPECT_TRUE(Log().empty()) << "asking for the state ran a handler";
        EXPECT_EQ(m_pFrame->ExecuteCommand(c.nID), c.handler != nullptr);
        EXPECT_EQ(Log(),
                  c.handler ? std::vector{Entry(c.handler, c.nID)} : std::vector<std::string>{});
    }
}

TEST_F(RoutingTest, StateUpdateDisablesWhatNobodyHandles) {
    const struct {
        const char* name;
        UINT nID;
        bool bDisableIfNoHandler;
        std::vector<bool> calls; // the Enable calls the update makes
    } cases[] = {
        {"handled by the view", ID_ALL, true, {true}},
        {"handled by the application only", ID_APP_ONLY, true, {true}},
        {"handled by nobody", ID_NOBODY, true, {false}},
        {"handled by nobody, left alone", ID_NOBODY, false, {}},
        {"state handler enables, no handler", ID_STATE_ONLY, true, {true}},
        {"state handler disables a handled command", ID_VIEW_DISABLES, true, {false}},
        {"framework's view base disables", ID_NEXT_PANE, true, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCmdUI ui(c.nID);
        ui.DoUpdate(m_pFrame, c.bDisableIfNoHandler);
        EXPECT_EQ(ui.m_calls, c.calls);
    }
    EXPECT_TRUE(Log().empty()) << "a state update ran a handler";
}

TEST_F(RoutingTest, CommandOfTheDocumentBaseReachesItThroughTheView) {
    // Save belongs to the framework's document base; the view passes it on.
    AFX_CMDHANDLERINFO info;
    ASSERT_TRUE(m_pFrame->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, &info));
    EXPECT_EQ(info.pTarget, m_pFrame->GetActiveDocument());
    info = {};
    ASSERT_TRUE(m_pFrame->OnCmdMsg(ID_APP_ONLY, CN_COMMAND, &info));
    EXPECT_EQ(info.pTarget, &m_app);
}

} // namespace
