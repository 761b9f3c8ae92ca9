// The downloads bar's rows: their texts, and which downloaded files "打开"
// hands to the desktop.
#include "browser/rules/downloadopen.h"
#include "browser/rules/downloadtexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DownloadsBarTexts, ProgressIsAPercentageOrTheAmountSoFar) {
    EXPECT_EQ(browser::DownloadRowProgressText(45, 100), "45%");
    EXPECT_EQ(browser::DownloadRowProgressText(999, 1000), "99%");
    EXPECT_EQ(browser::DownloadRowProgressText(2000, 1000), "100%") << "never above 100";
    EXPECT_EQ(browser::DownloadRowProgressText(12, 0), "12 字节");
    EXPECT_EQ(browser::DownloadRowProgressText(uint64_t{340} * 1024, 0), "340 KB");
    EXPECT_EQ(browser::DownloadRowProgressText(1258291, 0), "1.2 MB");
    // The message pane's note says the same amount.
    EXPECT_EQ(browser::DownloadProgressText("发票.pdf", 45, 100), "正在下载 发票.pdf（45%）");
}

TEST(DownloadsBarTexts, RowsLeftOutAreCounted) {
    EXPECT_EQ(browser::MoreDownloadRowsText(0), "");
    EXPECT_EQ(browser::MoreDownloadRowsText(3), "另有 3 个较早的下载");
}

TEST(DownloadsBarTexts, EachOpenFailureNamesTheFileAndWhy) {
    using browser::COpenFailure;
    EXPECT_EQ(browser::OpenFailureText("安装.sh", COpenFailure::program),
              "为了安全，不直接打开可能含有程序的文件“安装.sh”。请在所在文件夹中查看。");
    EXPECT_EQ(browser::OpenFailureText("发票.pdf", COpenFailure::missing),
              "无法打开“发票.pdf”：文件已被移动或删除。");
    EXPECT_EQ(browser::OpenFailureText("发票.pdf", COpenFailure::noHandler),
              "无法打开“发票.pdf”：没有可以打开此类文件的程序。");
    EXPECT_EQ(browser::OpenFailureText("发票.pdf", COpenFailure::launch),
              "无法打开“发票.pdf”：打开它的程序无法启动。");
    EXPECT_EQ(browser::ShowFolderFailureText("/home/u/下载"),
              "无法打开文件夹“/home/u/下载”：没有可以显示文件夹的程序。");
}

struct TypeCase {
    const char* type;
    bool bCanBeExecutable;
    bool bMayOpen;
};

TEST(DownloadOpen, OnlyTypesThatRunNoCodeAreHandedOver) {
    const TypeCase cases[] = {
        {"application/pdf", false, true},
        {"image/png", false, true},
        {"application/zip", false, true},
        {"text/plain", true, true}, // opens in an editor
        {"text/html", true, false}, // a page with its scripts
        {"text/x-python", true, false},
        {"application/x-shellscript", true, false},
        {"application/x-executable", true, false},
        {"application/x-desktop", true, false},
        {"application/x-ms-dos-executable", false, false}, // run by a Windows layer
        {"application/x-java-archive", false, false},
        {"application/vnd.appimage", false, false},
        {"application/x-deb", false, false},
        {"application/x-trelvane-unknown", true, false},
    };
    for (const TypeCase& c : cases)
        EXPECT_EQ(browser::MayOpenType({c.type, c.bCanBeExecutable}), c.bMayOpen) << c.type;
}

TEST(DownloadOpen, LaunchersAndProgramsAreKnownByTheirNames) {
    for (const char* name : {"start.desktop", "安装.SH", "setup.exe", "a.AppImage", "x.jar",
                             "run.bat", "tool.run", "a.pdf.desktop"})
        EXPECT_TRUE(browser::IsProgramName(name)) << name;
    for (const char* name : {"发票.pdf", "desktop", "a.sh.pdf", "readme.txt", "shop.html", ""})
        EXPECT_FALSE(browser::IsProgramName(name)) << name;
}

} // namespace
