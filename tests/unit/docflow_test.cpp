// The single-document flow on real files: New, Open, Save, their failures,
// the caption that follows the document, the recent-file list, and start-up
// from the command line.
#include "app/trelvanedoc.h"
#include "framework/core/afxres.h"
#include "framework/core/doctemplate.h"
#include "framework/core/document.h"
#include "framework/core/framewnd.h"
#include "framework/core/messagebox.h"
#include "framework/core/view.h"
#include "framework/core/winapp.h"
#include "res/resource.h"
#include "res/trelvane_rc.h"
#include "unit_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using unit::FileBytes;
using unit::PutFile;

// A main frame without a window on screen, counted so a test sees every
// frame go away again.
class FlowFrame : public CFrameWnd {
    DECLARE_DYNCREATE(FlowFrame)
public:
    FlowFrame() { ++s_nAlive; }
    ~FlowFrame() override { --s_nAlive; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        return s_bFailCreate ? -1 : 0;
    }
    void InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible) override {
        if (!s_bFailCompletion)
            return CFrameWnd::InitialUpdateFrame(pDoc, bMakeVisible);
        CFrameWnd::InitialUpdateFrame(pDoc, false);
        DestroyWindow(); // as when the bars built after the first page cannot be made
    }
    void ActivateFrame(int nCmdShow = -1) override {
        ++s_nActivations;
        CFrameWnd::ActivateFrame(nCmdShow);
    }

    static inline int s_nAlive = 0;
    static inline int s_nActivations = 0;
    static inline bool s_bFailWindow = false; // as when the top-level window cannot be made
    static inline bool s_bFailCreate = false; // as when a control bar cannot be made
    static inline bool s_bFailCompletion = false;

protected:
    BOOL CreateFrameWidget(const CREATESTRUCT&, UINT) override {
        return s_bFailWindow ? FALSE : TRUE;
    }
};

IMPLEMENT_DYNCREATE(FlowFrame, CFrameWnd)

class FlowView : public CView {
    DECLARE_DYNCREATE(FlowView)
public:
    FlowView() { ++s_nAlive; }
    ~FlowView() override { --s_nAlive; }

    void OnInitialUpdate() override { ++s_nInitialUpdates; }
    void OnDraw(CDC*) override {}

    static inline int s_nAlive = 0;
    static inline int s_nInitialUpdates = 0;
    static inline bool s_bFailWidget = false; // as when the browser cannot be made

protected:
    BOOL CreateWidget() override { return s_bFailWidget ? FALSE : TRUE; }
};

IMPLEMENT_DYNCREATE(FlowView, CView)

// The application as the program sets it up, with the file dialogs
// answered by the test.
class FlowApp : public CWinApp {
public:
    FlowApp() : CWinApp(TrelvaneResources()) {}

    struct Prompt {
        std::string proposed;
        UINT nIDSTitle;
        bool bOpen;
    };
    std::vector<Prompt> m_prompts;
    std::deque<std::optional<std::string>> m_answers; // nothing: the user cancels

    BOOL DoPromptFileName(std::string& fileName, UINT nIDSTitle, bool bOpenFileDialog,
                          CDocTemplate*) override {
        m_prompts.push_back({fileName, nIDSTitle, bOpenFileDialog});
        if (m_answers.empty())
            return FALSE;
        const std::optional<std::string> answer = m_answers.front();
        m_answers.pop_front();
        if (!answer)
            return FALSE;
        fileName = *answer;
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FlowApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

std::string NotFound(const fs::path& p) {
    return "没有找到 " + p.string() + "。";
}
std::string AccessDenied(const fs::path& p) {
    return "对 " + p.string() + " 的存取被拒绝。";
}
std::string BadPath(const fs::path& p) {
    return p.string() + " 中包含无效的路径。";
}

class DocFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        FlowFrame::s_nActivations = 0;
        FlowFrame::s_bFailWindow = false;
        FlowFrame::s_bFailCreate = false;
        FlowView::s_nInitialUpdates = 0;
        FlowView::s_bFailWidget = false;
        // A profile of this test's own.
        m_app.SetRegistryKey(std::string("unit-") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_app.LoadStdProfileSettings(4);
        m_pTemplate = new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(CTrelvaneDoc),
                                             RUNTIME_CLASS(FlowFrame), RUNTIME_CLASS(FlowView));
        m_app.AddDocTemplate(m_pTemplate);
    }
    void TearDown() override {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
        EXPECT_EQ(FlowFrame::s_nAlive, 0);
        EXPECT_EQ(FlowView::s_nAlive, 0);
    }

    // Start-up without a file: an untitled document in the main frame.
    void StartUntitled() {
        m_app.OnFileNew();
        ASSERT_NE(m_app.m_pMainWnd, nullptr);
    }
    CFrameWnd* Frame() const { return m_app.m_pMainWnd; }
    CDocument* Doc() const { return m_pTemplate->GetDocument(); }
    std::string Caption() const { return Frame()->GetWindowText(); }
    std::vector<std::string> Recent() const { return m_app.GetRecentFileList()->GetNames(); }

    // The Open command, with the user choosing path in its dialog.
    void Open(const fs::path& path) {
        m_app.m_answers.push_back(path.string());
        EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_OPEN));
    }
    // Save or Save As, the dialog (if it comes) answered with answer.
    void Save(UINT nID, std::optional<fs::path> answer = std::nullopt) {
        m_app.m_answers.clear();
        m_app.m_answers.push_back(answer ? std::optional(answer->string()) : std::nullopt);
        EXPECT_TRUE(Frame()->ExecuteCommand(nID));
        m_app.m_answers.clear();
    }

    unit::ScratchDir m_dir;
    unit::CurrentDir m_cwd{m_dir.Path()};
    unit::MessageBoxLog m_boxes;
    FlowApp m_app;
    CSingleDocTemplate* m_pTemplate = nullptr; // owned by m_app
};

TEST_F(DocFlowTest, NewDocumentIsUntitledAndGetsItsInitialUpdate) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    EXPECT_EQ(Doc()->GetTitle(), "无标题");
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Caption(), "无标题 - Trelvane");
    EXPECT_EQ(FlowView::s_nInitialUpdates, 1);

    // The page's name replaces the title in the caption.
    Doc()->SetTitle("百度一下，你就知道");
    EXPECT_EQ(Caption(), "百度一下，你就知道 - Trelvane");

    // New again re-uses the document and the frame.
    CDocument* pDoc = Doc();
    PutFile(m_dir / "page.txt", "x");
    Open(m_dir / "page.txt");
    ASSERT_TRUE(Frame()->ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(Doc(), pDoc);
    EXPECT_EQ(FlowFrame::s_nAlive, 1);
    EXPECT_EQ(Doc()->GetTitle(), "无标题");
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Caption(), "无标题 - Trelvane");
    EXPECT_EQ(FlowView::s_nInitialUpdates, 3);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DocFlowTest, OpenTakesAnyExistingFileWithoutTouchingIt) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    fs::create_directory(m_dir / "sub");
    std::string binary(70000, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 31);
    const struct {
        const char* name;
        fs::path given; // as the user names it
        fs::path full;
        std::string bytes;
    } cases[] = {
        {"empty file by full path", m_dir / "empty.txt", m_dir / "empty.txt", ""},
        {"binary file by relative path", "sub/data.bin", m_dir / "sub/data.bin", binary},
        {"name with blanks and Chinese", "sub/我的 文档.htm", m_dir / "sub/我的 文档.htm",
         "<html>"},
        {"path through ..", "sub/../back.txt", m_dir / "back.txt", "text\n"},
    };
    int nUpdates = FlowView::s_nInitialUpdates;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(c.full, c.bytes);
        Open(c.given);
        EXPECT_EQ(FlowView::s_nInitialUpdates, ++nUpdates);
        EXPECT_EQ(Doc()->GetPathName(), c.full.string());
        EXPECT_EQ(Doc()->GetTitle(), c.full.filename().string());
        EXPECT_EQ(Caption(), c.full.filename().string() + " - Trelvane");
        EXPECT_EQ(FileBytes(c.full), c.bytes);
    }
    EXPECT_EQ(FlowFrame::s_nAlive, 1);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    ASSERT_EQ(m_app.m_prompts.size(), std::size(cases));
    EXPECT_TRUE(m_app.m_prompts.front().bOpen);
    EXPECT_EQ(m_app.m_prompts.front().nIDSTitle, AFX_IDS_OPENFILE);
}

TEST_F(DocFlowTest, OpenOfTheDocumentsOwnFileDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    fs::create_directory(m_dir / "sub");
    PutFile(m_dir / "page.txt", "content");
    fs::create_symlink("page.txt", m_dir / "link.txt");
    fs::create_hard_link(m_dir / "page.txt", m_dir / "hard.txt");
    Open(m_dir / "page.txt");
    CDocument* pDoc = Doc();
    const int nUpdates = FlowView::s_nInitialUpdates;
    const auto recent = Recent();

    for (const fs::path& alias :
         {m_dir / "page.txt", fs::path("page.txt"), fs::path("./page.txt"),
          fs::path("sub/../page.txt"), fs::path(m_dir.Path().string() + "//page.txt"),
          fs::path("link.txt"), fs::path("hard.txt")}) {
        SCOPED_TRACE(alias);
        const int nActivations = FlowFrame::s_nActivations;
        Open(alias);
        EXPECT_EQ(Doc(), pDoc);
        EXPECT_EQ(FlowView::s_nInitialUpdates, nUpdates) << "opened again";
        EXPECT_EQ(Doc()->GetPathName(), (m_dir / "page.txt").string());
        EXPECT_EQ(Caption(), "page.txt - Trelvane");
        EXPECT_EQ(FlowFrame::s_nActivations, nActivations + 1) << "window not brought forward";
    }
    EXPECT_EQ(Recent(), recent);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DocFlowTest, NamesDifferingInCaseAreDifferentFiles) {
    PutFile(m_dir / "A.txt", "upper");
    PutFile(m_dir / "a.txt", "lower");
    if (FileBytes(m_dir / "A.txt") != "upper")
        GTEST_SKIP() << "the scratch directory's file system ignores case";
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    Open("A.txt");
    Open("a.txt");
    EXPECT_EQ(FlowView::s_nInitialUpdates, 3);
    EXPECT_EQ(Doc()->GetPathName(), (m_dir / "a.txt").string());
    EXPECT_EQ(Caption(), "a.txt - Trelvane");
}

// Opening fails: one message box with the file error text naming the full
// path, and the document, its title and the caption stay as they were.
TEST_F(DocFlowTest, FailedOpenShowsTheFileErrorAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    PutFile(m_dir / "current.txt", "");
    PutFile(m_dir / "plain.txt", "");
    fs::create_directory(m_dir / "folder");
    Open("current.txt");
    CDocument* pDoc = Doc();
    const auto recent = Recent();
    const int nUpdates = FlowView::s_nInitialUpdates;

    const struct {
        const char* name;
        fs::path given;
        std::string text;
    } cases[] = {
        {"missing file, full path", m_dir / "missing.txt", NotFound(m_dir / "missing.txt")},
        {"missing file, relative path", "gone.htm", NotFound(m_dir / "gone.htm")},
        {"a directory", "folder", AccessDenied(m_dir / "folder")},
        {"below a plain file", "plain.txt/x", BadPath(m_dir / "plain.txt/x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.Clear();
        Open(c.given);
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].text, c.text);
        EXPECT_EQ(m_boxes.Boxes()[0].caption, "Trelvane");
        EXPECT_EQ(m_boxes.Boxes()[0].nType & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(Doc(), pDoc);
        EXPECT_EQ(Doc()->GetPathName(), (m_dir / "current.txt").string());
        EXPECT_EQ(Caption(), "current.txt - Trelvane");
        EXPECT_EQ(FlowView::s_nInitialUpdates, nUpdates);
        EXPECT_EQ(Recent(), recent);
        EXPECT_EQ(FlowFrame::s_nAlive, 1);
    }
}

TEST_F(DocFlowTest, UnreadableFileIsAccessDenied) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    unit::AsOrdinaryUser user(m_dir.Path());
    PutFile(m_dir / "secret.txt", "x");
    fs::permissions(m_dir / "secret.txt", fs::perms::none);
    Open("secret.txt");
    EXPECT_EQ(m_boxes.Texts(), std::vector{AccessDenied(m_dir / "secret.txt")});
    EXPECT_EQ(Caption(), "无标题 - Trelvane");
    EXPECT_EQ(FlowView::s_nInitialUpdates, 1);
}

TEST_F(DocFlowTest, SaveAsksForANameOnceAndWritesAnEmptyFile) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    Doc()->SetTitle("淘宝网 - 淘！我喜欢");
    // The user picks a file that exists and confirms replacing it.
    const fs::path saved = m_dir / "saved.txt";
    PutFile(saved, "old content");
    Save(ID_FILE_SAVE, saved);
    ASSERT_EQ(m_app.m_prompts.size(), 1u);
    EXPECT_EQ(m_app.m_prompts[0].proposed, "淘宝网");
    EXPECT_EQ(m_app.m_prompts[0].nIDSTitle, AFX_IDS_SAVEFILE);
    EXPECT_FALSE(m_app.m_prompts[0].bOpen);
    EXPECT_EQ(FileBytes(saved), "");
    EXPECT_EQ(Doc()->GetPathName(), saved.string());
    EXPECT_EQ(Caption(), "saved.txt - Trelvane");
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"saved.txt"});

    // From now on Save writes the file again without asking.
    PutFile(saved, "written by someone else");
    Save(ID_FILE_SAVE);
    EXPECT_EQ(m_app.m_prompts.size(), 1u);
    EXPECT_EQ(FileBytes(saved), "");

    // Unless the file has gone: then it asks again.
    fs::remove(saved);
    Save(ID_FILE_SAVE, m_dir / "again.txt");
    EXPECT_EQ(m_app.m_prompts.size(), 2u);
    EXPECT_TRUE(fs::exists(m_dir / "again.txt"));
    EXPECT_EQ(Doc()->GetPathName(), (m_dir / "again.txt").string());
    EXPECT_EQ(Recent().front(), (m_dir / "again.txt").string());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DocFlowTest, SaveProposesTheTitleCutBeforeTheFirstUnfitCharacter) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    const struct {
        std::string title;
        std::string proposed;
    } cases[] = {
        {"无标题", "无标题"},
        {"百度一下，你就知道", "百度一下，你就知道"},
        {"Example Domain", "Example"},
        {"C#_guide", "C"},
        {"100%off", "100"},
        {"a;b", "a"},
        {"http://host/page", "http:"},
        {"dir\\file", "dir"},
        {"x%y#z w", "x"},
        {" leading blank", ""},
        {"report.txt", "report.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        m_app.m_prompts.clear();
        Doc()->SetTitle(c.title);
        Save(ID_FILE_SAVE); // the user cancels
        ASSERT_EQ(m_app.m_prompts.size(), 1u);
        EXPECT_EQ(m_app.m_prompts[0].proposed, c.proposed);
        EXPECT_EQ(Doc()->GetTitle(), c.title);
        EXPECT_EQ(Doc()->GetPathName(), "");
    }
    EXPECT_TRUE(m_dir.Names().empty()) << "a cancelled save wrote a file";
}

TEST_F(DocFlowTest, SaveOfAReadOnlyFileAsksAgain) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    unit::AsOrdinaryUser user(m_dir.Path());
    PutFile(m_dir / "locked.txt", "keep");
    fs::permissions(m_dir / "locked.txt", fs::perms::owner_read);
    Open("locked.txt");
    Save(ID_FILE_SAVE);                    // the user cancels
    ASSERT_EQ(m_app.m_prompts.size(), 2u); // the open dialog, then the save dialog
    EXPECT_FALSE(m_app.m_prompts[1].bOpen);
    EXPECT_EQ(FileBytes(m_dir / "locked.txt"), "keep");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DocFlowTest, FailedSaveKeepsTheFormerFile) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    const fs::path target = m_dir / "missing" / "doc.txt";

    // A new document stays new.
    Save(ID_FILE_SAVE, target);
    EXPECT_EQ(m_boxes.Texts(), std::vector{BadPath(target)});
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Caption(), "无标题 - Trelvane");

    // An opened document keeps its file, which stays as it was.
    PutFile(m_dir / "current.txt", "keep me");
    Open("current.txt");
    m_boxes.Clear();
    Save(ID_FILE_SAVE_AS, target);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, BadPath(target));
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Trelvane");
    EXPECT_EQ(m_boxes.Boxes()[0].nType & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(Doc()->GetPathName(), (m_dir / "current.txt").string());
    EXPECT_EQ(Caption(), "current.txt - Trelvane");
    EXPECT_EQ(FileBytes(m_dir / "current.txt"), "keep me");
    EXPECT_EQ(Recent().front(), (m_dir / "current.txt").string());
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"current.txt"});
}

TEST_F(DocFlowTest, RecentFileListHoldsTheLastFourFullPathsNewestFirst) {
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        PutFile(m_dir / name, "");
    auto full = [&](const char* name) { return (m_dir / name).string(); };

    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        Open(name);
    EXPECT_EQ(Recent(), (std::vector{full("e.txt"), full("d.txt"), full("c.txt"), full("b.txt")}));

    Open("b.txt"); // in the list: moves to the top
    EXPECT_EQ(Recent(), (std::vector{full("b.txt"), full("e.txt"), full("d.txt"), full("c.txt")}));
    Open("a.txt"); // dropped earlier: back at the top
    EXPECT_EQ(Recent(), (std::vector{full("a.txt"), full("b.txt"), full("e.txt"), full("d.txt")}));
    Open("missing.txt"); // fails: the list stays
    EXPECT_EQ(Recent(), (std::vector{full("a.txt"), full("b.txt"), full("e.txt"), full("d.txt")}));
    Save(ID_FILE_SAVE_AS, m_dir / "f.txt"); // saving counts too
    EXPECT_EQ(Recent(), (std::vector{full("f.txt"), full("a.txt"), full("b.txt"), full("e.txt")}));

    // The list is in the profile when the program ends, and comes back at
    // the next start.
    m_app.ExitInstance();
    CProfile profile;
    profile.Load(CProfile::DefaultPath(m_app.m_pszRegistryKey, "Trelvane"));
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), full("f.txt"));
    EXPECT_EQ(profile.GetString("Recent File List", "File4"), full("e.txt"));
    CRecentFileList reread("Recent File List", "File%d", 4);
    reread.ReadList(profile);
    EXPECT_EQ(reread.GetNames(), Recent());
}

// Start-up from the command line, as InitInstance runs it.
class StartUpTest : public DocFlowTest {
protected:
    BOOL Start(std::vector<std::string> args) {
        m_args = std::move(args);
        m_argv.clear();
        for (std::string& arg : m_args)
            m_argv.push_back(arg.data());
        m_argv.push_back(nullptr);
        m_app.m_argc = static_cast<int>(m_args.size());
        m_app.m_argv = m_argv.data();
        CCommandLineInfo info;
        m_app.ParseCommandLine(info);
        return m_app.ProcessShellCommand(info);
    }
    void ExpectNothingLeft() {
        EXPECT_EQ(m_app.m_pMainWnd, nullptr);
        EXPECT_EQ(Doc(), nullptr);
        EXPECT_EQ(FlowFrame::s_nAlive, 0);
        EXPECT_EQ(FlowView::s_nAlive, 0);
        EXPECT_EQ(FlowView::s_nInitialUpdates, 0);
    }

    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

TEST_F(StartUpTest, WithoutArgumentStartsUntitled) {
    ASSERT_TRUE(Start({"trelvane"}));
    ASSERT_NE(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(Caption(), "无标题 - Trelvane");
    EXPECT_EQ(FlowView::s_nInitialUpdates, 1);
}

TEST_F(StartUpTest, WithAFileOpensIt) {
    PutFile(m_dir / "start page.htm", "<p>");
    ASSERT_TRUE(Start({"trelvane", "\"start page.htm\""}));
    ASSERT_NE(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(Doc()->GetPathName(), (m_dir / "start page.htm").string());
    EXPECT_EQ(Caption(), "start page.htm - Trelvane");
    EXPECT_EQ(FlowView::s_nInitialUpdates, 1);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(StartUpTest, WithAMissingFileEndsWithOneMessageAndNoWindow) {
    EXPECT_FALSE(Start({"trelvane", "missing.txt"}));
    EXPECT_EQ(m_boxes.Texts(), std::vector{NotFound(m_dir / "missing.txt")});
    ExpectNothingLeft();
}

TEST_F(StartUpTest, FrameThatCannotBeCreatedEndsStartUp) {
    PutFile(m_dir / "page.txt", "");
    const struct {
        const char* name;
        bool bFailWindow;
        bool bFailCreate;
        bool bFailView;
        std::vector<std::string> args;
    } cases[] = {
        {"window cannot be made", true, false, false, {"trelvane"}},
        {"frame's creation fails", false, true, false, {"trelvane"}},
        {"view cannot be made", false, false, true, {"trelvane"}},
        {"frame's creation fails, with a file", false, true, false, {"trelvane", "page.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.Clear();
        FlowFrame::s_bFailWindow = c.bFailWindow;
        FlowFrame::s_bFailCreate = c.bFailCreate;
        FlowView::s_bFailWidget = c.bFailView;
        EXPECT_FALSE(Start(c.args));
        EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"建立空文档失败。"});
        ExpectNothingLeft();
    }
}

TEST_F(StartUpTest, FrameThatFailsOnceItsViewIsUpdatedEndsStartUp) {
    FlowFrame::s_bFailCompletion = true;
    EXPECT_FALSE(Start({"trelvane"}));
    FlowFrame::s_bFailCompletion = false;
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"建立空文档失败。"});
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(Doc(), nullptr);
    EXPECT_EQ(FlowFrame::s_nAlive, 0);
    EXPECT_EQ(FlowView::s_nAlive, 0);
}

} // namespace
