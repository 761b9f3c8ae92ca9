// The profile and the recent-file list kept in it.
// The framework's BOOL constants first: GLib, which the profile builds on,
// defines TRUE and FALSE as macros.
#include "framework/core/afxtypes.h"
#include "framework/core/profile.h"
#include "unit_support.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSection = "Recent File List";

class ProfileTest : public ::testing::Test {
protected:
    // A list saved to the profile file and read back by a new profile, as
    // at the next start of the program.
    std::vector<std::string> RoundTrip(const std::vector<std::string>& added) {
        CProfile profile;
        profile.Load(m_path.string());
        CRecentFileList list(kSection, "File%d", 4);
        list.ReadList(profile);
        for (const std::string& path : added)
            list.Add(path);
        list.WriteList(profile);
        EXPECT_TRUE(profile.Save());

        CProfile next;
        next.Load(m_path.string());
        CRecentFileList reread(kSection, "File%d", 4);
        reread.ReadList(next);
        return reread.GetNames();
    }

    unit::ScratchDir m_dir;
    const fs::path m_path = m_dir / "not yet" / "Trelvane.ini"; // its directory is made on saving
};

TEST_F(ProfileTest, RecentFilesSurviveARestartNewestFirst) {
    const std::vector<std::string> paths = {
        "/home/用户/页面 1.htm", "/srv/a;b#c.txt", "/tmp/quote\"d", "/d/e\\f", "/tmp/five",
    };
    EXPECT_EQ(RoundTrip(paths), (std::vector<std::string>{paths[4], paths[3], paths[2], paths[1]}));

    CProfile profile;
    profile.Load(m_path.string());
    EXPECT_EQ(profile.GetString(kSection, "File1"), paths[4]);
    EXPECT_EQ(profile.GetString(kSection, "File4"), paths[1]);
    EXPECT_EQ(profile.GetString(kSection, "File5", "none"), "none");

    // Opened again: moves to the top, and the list is written whole again.
    EXPECT_EQ(RoundTrip({paths[2]}),
              (std::vector<std::string>{paths[2], paths[4], paths[3], paths[1]}));
}

TEST_F(ProfileTest, ShorterListLeavesNoStaleEntries) {
    RoundTrip({"/a", "/b", "/c", "/d"});
    CProfile profile;
    profile.Load(m_path.string());
    CRecentFileList list(kSection, "File%d", 2);
    list.ReadList(profile);
    EXPECT_EQ(list.GetNames(), (std::vector<std::string>{"/d", "/c"}));
    list.WriteList(profile);
    ASSERT_TRUE(profile.Save());

    profile.Load(m_path.string());
    EXPECT_EQ(profile.GetString(kSection, "File1"), "/d");
    EXPECT_EQ(profile.GetString(kSection, "File2"), "/c");
    EXPECT_EQ(profile.GetString(kSection, "File3"), "");
}

TEST_F(ProfileTest, OtherSectionsAreKept) {
    unit::PutFile(m_dir / "Trelvane.ini", "[Settings]\nPreviewPages=2\n");
    CProfile profile;
    profile.Load((m_dir / "Trelvane.ini").string());
    CRecentFileList list(kSection, "File%d", 4);
    list.Add("/x");
    list.WriteList(profile);
    ASSERT_TRUE(profile.Save());

    CProfile next;
    next.Load((m_dir / "Trelvane.ini").string());
    EXPECT_EQ(next.GetInt("Settings", "PreviewPages", 0), 2);
    EXPECT_EQ(next.GetString(kSection, "File1"), "/x");
}

TEST(Profile, MissingOrBrokenFileGivesAnEmptyProfile) {
    unit::ScratchDir dir;
    unit::PutFile(dir / "broken.ini", "this is [not a key file\n\xFF\xFE");
    for (const fs::path& path : {dir / "missing.ini", dir / "broken.ini"}) {
        SCOPED_TRACE(path);
        CProfile profile;
        profile.Load(path.string());
        CRecentFileList list(kSection, "File%d", 4);
        list.ReadList(profile);
        EXPECT_TRUE(list.GetNames().empty());
        EXPECT_EQ(profile.GetInt("Settings", "PreviewPages", 0), 0);
    }
}

// A pipe is read without waiting for a writer (the load returns at once),
// and neither it nor a device is replaced by a file on saving.
TEST(Profile, PipeOrDeviceGivesAnEmptyProfileAndStays) {
    unit::ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    for (const fs::path& path : {dir / "pipe.ini", fs::path("/dev/null")}) {
        SCOPED_TRACE(path);
        CProfile profile;
        profile.Load(path.string());
        EXPECT_EQ(profile.GetInt("Settings", "PreviewPages", 7), 7);
        profile.WriteInt("Settings", "PreviewPages", 2);
        EXPECT_FALSE(profile.Save());
    }
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "pipe.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"pipe.ini"});
}

TEST(Profile, SavedThroughALinkToItsFile) {
    unit::ScratchDir dir;
    fs::create_directory(dir / "dotfiles");
    unit::PutFile(dir / "dotfiles/Trelvane.ini", "[Settings]\nPreviewPages=2\n");
    fs::create_symlink("dotfiles/Trelvane.ini", dir / "Trelvane.ini");
    CProfile profile;
    profile.Load((dir / "Trelvane.ini").string());
    EXPECT_EQ(profile.GetInt("Settings", "PreviewPages", 0), 2);
    profile.WriteInt("Settings", "PreviewPages", 3);
    ASSERT_TRUE(profile.Save());
    EXPECT_TRUE(fs::is_symlink(dir / "Trelvane.ini"));
    EXPECT_EQ(unit::FileBytes(dir / "dotfiles/Trelvane.ini"), "[Settings]\nPreviewPages=3\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Trelvane.ini", "dotfiles"}));
}

TEST(Profile, LivesUnderTheUsersConfigurationDirectory) {
    EXPECT_EQ(CProfile::DefaultPath("Local AppWizard-Generated Applications", "Trelvane"),
              (unit::ConfigHomeEnvironment::Path() / "Local AppWizard-Generated Applications" /
               "Trelvane.ini")
                  .string());
}

} // namespace
