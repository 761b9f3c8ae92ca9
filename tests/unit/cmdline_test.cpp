// The command line: nothing, or one document path as the user typed it.
#include "framework/core/cmdline.h"
#include "unit_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

CCommandLineInfo Parse(std::vector<const char*> args) {
    CCommandLineInfo info;
    info.ParseCommandLine(static_cast<int>(args.size()), args.data());
    return info;
}

TEST(CommandLine, WithoutPathAsksForANewDocument) {
    // An empty argument, bare or in quotes, names no document either.
    for (const auto& args :
         {std::vector<const char*>{"trelvane"}, std::vector<const char*>{},
          std::vector<const char*>{"trelvane", ""}, std::vector<const char*>{"trelvane", "\"\""}}) {
        const CCommandLineInfo info = Parse(args);
        EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::fileNew);
        EXPECT_EQ(info.m_strFileName, "");
    }
}

class CommandLinePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir / "docs");
        fs::create_directories(m_dir / "links");
        unit::PutFile(m_dir / "docs/page.htm", "");
        unit::PutFile(m_dir / "docs/x y.txt", "");
        m_cwd.emplace(m_dir / "docs");
    }

    unit::ScratchDir m_dir;
    std::optional<unit::CurrentDir> m_cwd;
};

TEST_F(CommandLinePathTest, OnePathOpensThatFileByItsFullPath) {
    // A link given by a path relative to its own directory.
    fs::create_symlink("../docs/page.htm", m_dir / "links/to-page");
    fs::create_symlink(m_dir / "links/to-page", m_dir / "links/to-link");
    const struct {
        const char* name;
        std::string arg;
        fs::path full;
    } cases[] = {
        {"absolute path", (m_dir / "docs/page.htm").string(), m_dir / "docs/page.htm"},
        {"relative path", "page.htm", m_dir / "docs/page.htm"},
        {"relative path upwards", "../docs/./page.htm", m_dir / "docs/page.htm"},
        {"in double quotes", "\"x y.txt\"", m_dir / "docs/x y.txt"},
        {"quoted absolute path", "\"" + (m_dir / "docs/x y.txt").string() + "\"",
         m_dir / "docs/x y.txt"},
        {"link stands for its target", "../links/to-page", m_dir / "docs/page.htm"},
        {"link to a link", (m_dir / "links/to-link").string(), m_dir / "docs/page.htm"},
        {"file that does not exist", "missing.txt", m_dir / "docs/missing.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CCommandLineInfo info = Parse({"trelvane", c.arg.c_str()});
        EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::fileOpen);
        EXPECT_EQ(info.m_strFileName, c.full.string());
        EXPECT_EQ(AfxResolveDocumentPath(c.arg), c.full.string());
    }
}

TEST_F(CommandLinePathTest, LaterArgumentsAreIgnored) {
    const CCommandLineInfo info = Parse({"trelvane", "page.htm", "other.htm"});
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::fileOpen);
    EXPECT_EQ(info.m_strFileName, (m_dir / "docs/page.htm").string());
}

TEST_F(CommandLinePathTest, LinkToNothingIsKeptAsGiven) {
    // Opening it then reports the missing file under the name the user gave.
    fs::create_symlink("nowhere.htm", m_dir / "docs/dangling");
    EXPECT_EQ(AfxResolveDocumentPath("dangling"), (m_dir / "docs/dangling").string());
}

} // namespace
