// A device that reports a hardware I/O error (EIO) while the home page
// record or a document is being saved: the user sees the file error text
// naming the full path, the file on disk stays byte for byte as it was, no
// temporary file is left behind, and the next save, once the device works
// again, goes through.
//
// A replacement goes write, fsync, close, rename; each can fail with EIO on
// a real system (a failing disk fails the write; a write-back error surfaces
// at fsync, or at close on network file systems; rename fails on a disk
// that fails its metadata update). The write goes through the CFile seam;
// for the other three this test program puts its own fsync, close and
// rename in front of the C library's, failing one call when a test asks
// and passing every other call straight through.
#include "app/trelvanedoc.h"
#include "framework/core/afxres.h"
#include "framework/core/doctemplate.h"
#include "framework/core/document.h"
#include "framework/core/file.h"
#include "framework/core/fileexception.h"
#include "framework/core/framewnd.h"
#include "framework/core/view.h"
#include "framework/core/winapp.h"
#include "home/homerecord.h"
#include "res/resource.h"
#include "res/trelvane_rc.h"
#include "unit_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The step of a replacement that the device fails.
enum class Step { none, write, fsync, close, rename };

std::atomic<Step> g_failStep{Step::none};
std::atomic<int> g_lastSyncedFd{-1};
std::atomic<int> g_nFailed{0};

template <class Fn> Fn Next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// Takes the armed fault for STEP, once.
bool TakeFault(Step step) {
    Step expected = step;
    if (!g_failStep.compare_exchange_strong(expected, Step::none))
        return false;
    ++g_nFailed;
    return true;
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    g_lastSyncedFd = fd;
    if (TakeFault(Step::fsync)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

// Only the descriptor of the file just synced fails, and it is closed all
// the same, as Linux does when close reports an error.
extern "C" int close(int fd) {
    static const auto real = Next<int (*)(int)>("close");
    if (fd >= 0 && fd == g_lastSyncedFd && g_failStep == Step::close && TakeFault(Step::close)) {
        real(fd);
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* oldpath, const char* newpath) noexcept {
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    if (TakeFault(Step::rename)) {
        errno = EIO;
        return -1;
    }
    return real(oldpath, newpath);
}

namespace {

namespace fs = std::filesystem;
using unit::FailingWrites;
using unit::FileBytes;
using unit::PutFile;
using namespace std::string_literals;

std::string HardIoText(const fs::path& full) {
    return "在存取 " + full.string() + " 时一个硬件输入/输出错误被报告。";
}

// Arms one fault for the life of the object.
class DeviceFault {
public:
    explicit DeviceFault(Step step) {
        g_nFailed = 0;
        g_lastSyncedFd = -1;
        if (step == Step::write)
            m_writes = std::make_unique<FailingWrites>(7, -1, EIO, 1);
        else
            g_failStep = step;
    }
    DeviceFault(const DeviceFault&) = delete;
    DeviceFault& operator=(const DeviceFault&) = delete;
    ~DeviceFault() { g_failStep = Step::none; }

    // How many calls the fault has failed.
    int Count() const { return m_writes ? FailingWrites::FailedCalls() : g_nFailed.load(); }

private:
    std::unique_ptr<FailingWrites> m_writes;
};

const struct FaultCase {
    const char* name;
    Step step;
} kFaults[] = {
    {"write fails part-way", Step::write},
    {"fsync reports a write-back error", Step::fsync},
    {"close reports a write-back error", Step::close},
    {"rename fails", Step::rename},
};

TEST(WriteFaults, HomeRecordSurvivesAHardwareError) {
    unit::ScratchDir dir;
    unit::CurrentDir cwd(dir.Path());
    const std::string old = "http://old.example/\xD6\xD0"s + std::string(29, '\0');
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        PutFile(dir / "address.txt", old);
        {
            DeviceFault fault(c.step);
            try {
                WriteHomeRecord("http://new.example/页面");
                ADD_FAILURE() << "the failure was not reported";
            } catch (const CFileException& e) {
                EXPECT_EQ(e.m_cause, CFileException::hardIO);
                EXPECT_EQ(e.m_lOsError, EIO);
                EXPECT_EQ(e.GetErrorMessage(), HardIoText(dir / "address.txt"));
            }
            EXPECT_EQ(fault.Count(), 1);
        }
        EXPECT_EQ(FileBytes(dir / "address.txt"), old);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"address.txt"})
            << "a temporary file stayed";
        EXPECT_EQ(ReadHomeRecord(), "http://old.example/中");

        // The device works again.
        WriteHomeRecord("http://new.example/页面");
        EXPECT_EQ(ReadHomeRecord(), "http://new.example/页面");
    }
}

// A frame and a view without windows on screen.
class FaultFrame : public CFrameWnd {
    DECLARE_DYNCREATE(FaultFrame)
protected:
    BOOL CreateFrameWidget(const CREATESTRUCT&, UINT) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(FaultFrame, CFrameWnd)

class FaultView : public CView {
    DECLARE_DYNCREATE(FaultView)
public:
    void OnDraw(CDC*) override {}

protected:
    BOOL CreateWidget() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(FaultView, CView)

// The application, its file dialog answered with one fixed path.
class FaultApp : public CWinApp {
public:
    FaultApp() : CWinApp(TrelvaneResources()) {}
    std::string m_answer;

    BOOL DoPromptFileName(std::string& fileName, UINT, bool, CDocTemplate*) override {
        fileName = m_answer;
        return TRUE;
    }
};

TEST(WriteFaults, DocumentSaveSurvivesAHardwareError) {
    unit::ScratchDir dir;
    unit::CurrentDir cwd(dir.Path());
    unit::MessageBoxLog boxes;
    FaultApp app;
    app.SetRegistryKey("unit-WriteFaults");
    app.LoadStdProfileSettings(4);
    auto* pTemplate = new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(CTrelvaneDoc),
                                             RUNTIME_CLASS(FaultFrame), RUNTIME_CLASS(FaultView));
    app.AddDocTemplate(pTemplate);

    const fs::path doc = dir / "订单.txt";
    const std::string old = "saved by another program\n\0\xFF"s;
    PutFile(doc, old);
    ASSERT_NE(app.OpenDocumentFile(doc.c_str()), nullptr);
    ASSERT_NE(app.m_pMainWnd, nullptr);
    CFrameWnd* pFrame = app.m_pMainWnd;

    // Save writes the document's own file; Save As, a file the user picks
    // that exists already.
    const fs::path other = dir / "other.txt";
    const struct {
        const char* name;
        UINT nID;
        fs::path target;
    } commands[] = {{"save", ID_FILE_SAVE, doc}, {"save as", ID_FILE_SAVE_AS, other}};
    for (const auto& command : commands) {
        for (const FaultCase& c : kFaults) {
            // The document is empty: writing it moves no bytes, so the
            // write seam is never reached.
            if (c.step == Step::write)
                continue;
            SCOPED_TRACE(std::string(command.name) + ", " + c.name);
            PutFile(doc, old);
            PutFile(other, old);
            boxes.Clear();
            app.m_answer = command.target.string();
            {
                DeviceFault fault(c.step);
                EXPECT_TRUE(pFrame->ExecuteCommand(command.nID));
                EXPECT_EQ(fault.Count(), 1);
            }
            EXPECT_EQ(boxes.Texts(), std::vector{HardIoText(command.target)});
            EXPECT_EQ(FileBytes(command.target), old);
            EXPECT_EQ(dir.Names(), (std::vector<std::string>{"other.txt", "订单.txt"}))
                << "a temporary file stayed";
            EXPECT_EQ(pTemplate->GetDocument()->GetPathName(), doc.string());
            EXPECT_EQ(pFrame->GetWindowText(), "订单.txt - Trelvane");

            // The device works again.
            boxes.Clear();
            EXPECT_TRUE(pFrame->ExecuteCommand(command.nID));
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(FileBytes(command.target), "");
            // Save As moved the document to the other file; back to its own.
            if (command.nID == ID_FILE_SAVE_AS) {
                PutFile(doc, old);
                ASSERT_NE(app.OpenDocumentFile(doc.c_str()), nullptr);
            }
        }
    }
    app.m_pMainWnd->DestroyWindow();
}

} // namespace
