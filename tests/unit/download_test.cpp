// Downloaded files: safe names, numbered names, the move to a free name
// that never replaces a file, leftovers tidied, and the per-load allowance.
#include "browser/rules/downloadallowance.h"
#include "browser/rules/downloadfile.h"
#include "browser/rules/downloadname.h"
#include "framework/core/afxtypes.h"
#include "unit_support.h"

#include <glib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct NameCase {
    const char* what;
    std::string suggested;
    std::string safe;
};

TEST(DownloadName, SuggestedNamesAreMadeSafe) {
    const std::vector<NameCase> cases = {
        {"plain", "发票.pdf", "发票.pdf"},
        {"path separators", "../../etc/passwd", "_.._etc_passwd"},
        {"backslashes", "..\\..\\boot.ini", "_.._boot.ini"},
        {"hidden file", ".bashrc", "bashrc"},
        {"dots only", "..", std::string(browser::kDefaultDownloadName)},
        {"empty", "", std::string(browser::kDefaultDownloadName)},
        {"spaces and dots", " . . ", std::string(browser::kDefaultDownloadName)},
        {"control characters", std::string("a\nb\tc\x7f\0d.txt", 12), "abcd.txt"},
        {"C1 control",
         "a\xc2\x85"
         "b.txt",
         "ab.txt"},
        {"text direction",
         "invoice\xe2\x80\xae"
         "fdp.exe",
         "invoicefdp.exe"},
        {"not UTF-8",
         "\xff\xfe"
         "a.txt",
         "\xef\xbf\xbd\xef\xbf\xbd"
         "a.txt"},
        {"surrounding spaces", "  订单 列表.csv  ", "订单 列表.csv"},
        {"full-width space",
         "\xe3\x80\x80"
         "订单.csv",
         "订单.csv"},
        // Named like a download still being written, it would be removed at
        // the next start as what a stopped run left.
        {"a temporary file's name", "发票.a1b2c3.part", "发票_a1b2c3.part"},
        {"the engine's file beside one", "x.Zz9900.part.wkdownload", "x_Zz9900.part.wkdownload"},
        {"a part file of another kind", "film.7z.part", "film.7z.part"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(browser::SafeDownloadName(c.suggested), c.safe) << c.what;
}

TEST(DownloadName, LongNamesAreCutAtACharacterKeepingTheExtension) {
    // 100 three-byte characters: 300 bytes.
    std::string stem;
    for (int i = 0; i < 100; ++i)
        stem += "发";
    for (const std::string ext : {".pdf", ".tar.gz", ""}) {
        SCOPED_TRACE(ext);
        const std::string safe = browser::SafeDownloadName(stem + ext, 200);
        EXPECT_LE(safe.size(), 200u);
        EXPECT_GT(safe.size(), 190u);
        EXPECT_TRUE(g_utf8_validate(safe.c_str(), -1, nullptr));
        EXPECT_EQ(safe.substr(safe.size() - ext.size()), ext);
    }
    // An extension too long to be one is cut like the rest.
    const std::string longExt = "a." + std::string(300, 'x');
    EXPECT_EQ(browser::SafeDownloadName(longExt, 200), longExt.substr(0, 200));
}

TEST(DownloadName, NumberedNamesGoBeforeTheExtension) {
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"发票.pdf", 0, "发票.pdf"},
        {"发票.pdf", 1, "发票 (1).pdf"},
        {"发票.pdf", 12, "发票 (12).pdf"},
        {"archive.tar.gz", 2, "archive (2).tar.gz"},
        {"ARCHIVE.TAR.XZ", 1, "ARCHIVE (1).TAR.XZ"},
        {"README", 1, "README (1)"},
        {"Mr. Smith report", 1, "Mr. Smith report (1)"},
        {"a.verylongextension", 1, "a.verylongextension (1)"},
        {"下载", 3, "下载 (3)"},
    };
    for (const auto& [name, n, numbered] : cases)
        EXPECT_EQ(browser::NumberedDownloadName(name, n), numbered) << name << " " << n;
}

class DownloadFileTest : public ::testing::Test {
protected:
    // A finished download: its temporary file in the folder, with bytes.
    std::string Finished(const std::string& name, const std::string& bytes) {
        const browser::CDownloadFileResult temp =
            browser::CreateTemporaryDownload(m_dir.Path().string(), name);
        EXPECT_EQ(temp.nErrno, 0);
        unit::PutFile(temp.strPath, bytes);
        return temp.strPath;
    }

    unit::ScratchDir m_dir;
};

TEST_F(DownloadFileTest, TemporaryFilesNeverWearTheName) {
    const std::string a = Finished("发票.pdf", "a");
    const std::string b = Finished("发票.pdf", "b");
    EXPECT_NE(a, b);
    for (const std::string& path : {a, b}) {
        const std::string file = fs::path(path).filename().string();
        EXPECT_EQ(file.rfind("发票.pdf.", 0), 0u) << file;
        EXPECT_TRUE(file.ends_with(".part")) << file;
    }
}

TEST_F(DownloadFileTest, EachMoveTakesTheFirstFreeNameAndReplacesNothing) {
    for (browser::CNoReplaceMove method :
         {browser::CNoReplaceMove::rename, browser::CNoReplaceMove::link,
          browser::CNoReplaceMove::claim}) {
        SCOPED_TRACE(static_cast<int>(method));
        unit::ScratchDir dir;
        unit::PutFile(dir / "发票.pdf", "already here");
        unit::PutFile(dir / "发票 (2).pdf", "and this");
        std::vector<std::string> got;
        for (const std::string bytes : {"first", "second", "third"}) {
            const auto temp = browser::CreateTemporaryDownload(dir.Path().string(), "发票.pdf");
            unit::PutFile(temp.strPath, bytes);
            const auto moved =
                browser::MoveToFreeName(temp.strPath, dir.Path().string(), "发票.pdf", method);
            EXPECT_EQ(moved.nErrno, 0);
            EXPECT_EQ(unit::FileBytes(moved.strPath), bytes);
            got.push_back(fs::path(moved.strPath).filename().string());
        }
        EXPECT_EQ(got, (std::vector<std::string>{"发票 (1).pdf", "发票 (3).pdf", "发票 (4).pdf"}));
        EXPECT_EQ(unit::FileBytes(dir / "发票.pdf"), "already here");
        EXPECT_EQ(unit::FileBytes(dir / "发票 (2).pdf"), "and this");
        EXPECT_EQ(dir.Names(),
                  (std::vector<std::string>{"发票 (1).pdf", "发票 (2).pdf", "发票 (3).pdf",
                                            "发票 (4).pdf", "发票.pdf"}));
    }
}

TEST_F(DownloadFileTest, WithEveryNameTakenTheFileStaysWhereItIs) {
    unit::PutFile(m_dir / "a.txt", "0");
    unit::PutFile(m_dir / "a (1).txt", "1");
    const std::string temp = Finished("a.txt", "new");
    const auto moved = browser::MoveToFreeName(temp, m_dir.Path().string(), "a.txt",
                                               browser::CNoReplaceMove::rename, 2);
    EXPECT_EQ(moved.nErrno, EEXIST);
    EXPECT_TRUE(moved.strPath.empty());
    EXPECT_EQ(unit::FileBytes(temp), "new");
    EXPECT_EQ(unit::FileBytes(m_dir / "a.txt"), "0");
    EXPECT_EQ(unit::FileBytes(m_dir / "a (1).txt"), "1");
}

TEST_F(DownloadFileTest, AFolderThatCannotBeWrittenSaysWhy) {
    const std::string missing = (m_dir / "no such folder").string();
    EXPECT_EQ(browser::CreateTemporaryDownload(missing, "a.txt").nErrno, ENOENT);
    EXPECT_EQ(browser::ProbeWritable(missing), ENOENT);
    EXPECT_EQ(browser::ProbeWritable(m_dir.Path().string()), 0);
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{}) << "the probe leaves nothing";
}

TEST_F(DownloadFileTest, AFullDiskIsFoundByTheRoomADownloadNeeds) {
    // More than any disk here has free.
    EXPECT_EQ(browser::ProbeWritable(m_dir.Path().string(), uint64_t(1) << 60), ENOSPC);
    EXPECT_EQ(browser::ProbeWritable(m_dir.Path().string(), 4096), 0);
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{}) << "the probe leaves nothing";
}

TEST(DownloadName, TemporaryNamesAreKnownByTheirShape) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"发票.pdf.a1B2c3.part", true},
        {"发票.pdf.a1B2c3.part.wkdownload", true},
        {"x.Zz0099.part", true},
        {"发票.pdf.part", false},            // someone else's
        {"发票.pdf.a1B2c.part", false},      // five, not six
        {"发票.pdf.a1B2c-.part", false},     // not of g_mkstemp's letters
        {".a1B2c3.part", false},             // no name before it
        {"发票.pdf.a1B2c3.part.bak", false}, // something else
        {"发票.pdf.wkdownload", false},      // the engine's own, not beside ours
        {"发票.pdf", false},
    };
    for (const auto& [name, bOurs] : cases)
        EXPECT_EQ(browser::IsTemporaryDownloadName(name), bOurs) << name;
}

TEST_F(DownloadFileTest, LeftoversOfOursGoAndNothingElse) {
    const std::string dir = m_dir.Path().string();
    // A download running now: its file is held.
    browser::CDownloadFileResult running = browser::CreateTemporaryDownload(dir, "running.pdf");
    unit::PutFile(running.strPath + ".wkdownload", "half");
    // Left by a run that ended.
    const std::string left = browser::CreateTemporaryDownload(dir, "left.pdf").strPath;
    unit::PutFile(left + ".wkdownload", "half");
    unit::PutFile(m_dir / "orphan.pdf.Qq1234.part.wkdownload", "half");
    // Not ours, though they look close.
    for (const char* name : {"foreign.part", "foreign.pdf.part", "发票.pdf", "a.b.c.part.old"})
        unit::PutFile(m_dir / name, "keep");
    unit::fs::create_directory(m_dir / "dir.pdf.Ab12Cd.part"); // not a file

    auto removed = browser::RemoveDownloadLeftovers(dir);
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected = {left, left + ".wkdownload",
                                         (m_dir / "orphan.pdf.Qq1234.part.wkdownload").string()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    auto names = m_dir.Names();
    EXPECT_EQ(names.size(), 7u);
    for (const std::string& keep : {fs::path(running.strPath).filename().string(),
                                    fs::path(running.strPath).filename().string() + ".wkdownload"})
        EXPECT_NE(std::find(names.begin(), names.end(), keep), names.end()) << keep;

    // Once it ends (its file no longer held), it is a leftover too.
    running.held.Reset();
    EXPECT_EQ(browser::RemoveDownloadLeftovers(dir).size(), 2u);
    EXPECT_EQ(browser::RemoveDownloadLeftovers((m_dir / "no such folder").string()).size(), 0u);
}

TEST(DownloadAllowance, OneUnrequestedDownloadPerPageLoadThenOneQuestion) {
    using V = browser::CDownloadAllowance::CVerdict;
    for (const bool bAllow : {true, false}) {
        SCOPED_TRACE(bAllow);
        browser::CDownloadAllowance load;
        EXPECT_EQ(load.Admit(true), V::go) << "a click never counts";
        EXPECT_EQ(load.Admit(false), V::go);
        EXPECT_EQ(load.Admit(true), V::go);
        EXPECT_EQ(load.Admit(false), V::ask);
        EXPECT_TRUE(load.IsAsking());
        EXPECT_EQ(load.Admit(false), V::hold);
        EXPECT_EQ(load.Admit(true), V::go);
        load.Answer(bAllow);
        EXPECT_FALSE(load.IsAsking());
        EXPECT_EQ(load.Admit(false), bAllow ? V::go : V::refuse);
        EXPECT_EQ(load.Admit(false), bAllow ? V::go : V::refuse);
        EXPECT_EQ(load.Admit(true), V::go);
    }
}

} // namespace
