// The message pane's texts and who shows what in it, and the zoom steps.
#include "browser/rules/downloadtexts.h"
#include "browser/rules/findtext.h"
#include "browser/rules/loadprogresstext.h"
#include "browser/rules/zoomladder.h"
#include "framework/core/afxtypes.h"
#include "framework/core/messagepane.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

TEST(StatusText, LoadProgressNamesTheHost) {
    const std::vector<std::tuple<std::string, double, std::string>> cases = {
        {"http://shop.example.com/a/b?c=d", 0.45, "正在打开 shop.example.com……（45%）"},
        {"https://user:pw@example.com:8443/", 0.1, "正在打开 example.com……（10%）"},
        {"http://xn--fiqs8s.example/", 0.999, "正在打开 中国.example……（99%）"},
        {"http://[::1]:8080/", 1.0, "正在打开 ::1……（100%）"},
        {"file:///home/用户/页.html", 0.5, "正在打开 file:///home/用户/页.html……（50%）"},
        {"", -0.2, "正在打开 ……（0%）"},
        {"not a url", 1.7, "正在打开 not a url……（100%）"},
    };
    for (const auto& [url, fraction, text] : cases)
        EXPECT_EQ(browser::LoadProgressText(url, fraction), text) << url;
}

TEST(StatusText, DownloadTexts) {
    EXPECT_EQ(browser::DownloadProgressText("发票.pdf", 45, 100), "正在下载 发票.pdf（45%）");
    EXPECT_EQ(browser::DownloadProgressText("发票.pdf", 0, 100), "正在下载 发票.pdf（0%）");
    EXPECT_EQ(browser::DownloadProgressText("发票.pdf", 999, 1000), "正在下载 发票.pdf（99%）");
    EXPECT_EQ(browser::DownloadProgressText("a", 12, 0), "正在下载 a（12 字节）");
    EXPECT_EQ(browser::DownloadProgressText("a", 340 * 1024 + 5, 0), "正在下载 a（340 KB）");
    EXPECT_EQ(browser::DownloadProgressText("a", 1258291, 0), "正在下载 a（1.2 MB）");
    EXPECT_EQ(browser::DownloadDoneText("/home/用户/下载/发票 (1).pdf"),
              "已下载：/home/用户/下载/发票 (1).pdf");
}

TEST(StatusText, FailedDownloadsNameTheFileAndTheCause) {
    const std::string dir = "/home/用户/下载";
    const std::vector<std::tuple<browser::CDownloadFailure, int, std::string>> cases = {
        {browser::CDownloadFailure::network, 0, "无法下载“发票.pdf”：网络连接中断。"},
        {browser::CDownloadFailure::destination, EROFS,
         "无法下载“发票.pdf”：没有写入下载文件夹“/home/用户/下载”的权限。"},
        {browser::CDownloadFailure::destination, EACCES,
         "无法下载“发票.pdf”：没有写入下载文件夹“/home/用户/下载”的权限。"},
        {browser::CDownloadFailure::destination, ENOSPC,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”所在的磁盘空间不足。"},
        {browser::CDownloadFailure::destination, EDQUOT,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”所在的磁盘空间不足。"},
        {browser::CDownloadFailure::destination, ENOENT,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”不存在。"},
        {browser::CDownloadFailure::destination, ENOTDIR,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”不是文件夹，而是一个文件。"},
        {browser::CDownloadFailure::destination, EIO,
         "无法下载“发票.pdf”：写入下载文件夹“/home/用户/下载”时磁盘发生读写错误。"},
        {browser::CDownloadFailure::destination, ENODEV,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”所在的设备已不可用。"},
        {browser::CDownloadFailure::destination, EMFILE,
         "无法下载“发票.pdf”：无法写入下载文件夹“/home/用户/下载”。"},
        {browser::CDownloadFailure::other, 0, "无法下载“发票.pdf”：发生了意外的错误。"},
    };
    for (const auto& [failure, err, text] : cases)
        EXPECT_EQ(browser::DownloadFailureText("发票.pdf", failure, err, dir), text);
}

TEST(StatusText, LaterFailuresAreCounted) {
    EXPECT_EQ(browser::MoreDownloadFailuresText(0), "");
    EXPECT_EQ(browser::MoreDownloadFailuresText(1), "另有 1 个下载失败");
    EXPECT_EQ(browser::MoreDownloadFailuresText(19), "另有 19 个下载失败");
}

TEST(StatusText, FindResults) {
    EXPECT_EQ(browser::FindResultText(2, 5), "第 2 项，共 5 项");
    EXPECT_EQ(browser::FindResultText(1, 1), "第 1 项，共 1 项");
    EXPECT_EQ(browser::FindResultText(0, 0), "找不到");
    EXPECT_EQ(browser::FindResultText(7, browser::kFindMaxMatches), "第 7 项，共 1000 项");
    EXPECT_EQ(browser::FindResultText(7, browser::kFindMaxMatches + 1), "第 7 项，共 1000 多项");
}

// Two sources of a program's own, after the frame's message.
constexpr CMessagePane::Source progress{100};
constexpr CMessagePane::Source download{200};

TEST(MessagePane, SourcesShowInOrderOfPrecedence) {
    CMessagePane pane;
    EXPECT_EQ(pane.Text("就绪"), "就绪");
    pane.Set(download, "正在下载 a（5%）");
    EXPECT_EQ(pane.Text("就绪"), "正在下载 a（5%）");
    pane.Set(progress, "正在打开 x……（10%）");
    EXPECT_EQ(pane.Text("就绪"), "正在打开 x……（10%）");
    // A menu item's prompt, even an empty one, and a link's address.
    pane.Set(CMessagePane::message, "");
    EXPECT_EQ(pane.Text("就绪"), "");
    pane.Set(CMessagePane::message, "http://x/");
    pane.Set(progress, "正在打开 x……（80%）");
    EXPECT_EQ(pane.Text("就绪"), "http://x/");
    pane.Clear(CMessagePane::message);
    EXPECT_EQ(pane.Text("就绪"), "正在打开 x……（80%）");
    pane.Clear(progress);
    EXPECT_EQ(pane.Text("就绪"), "正在下载 a（5%）");
    pane.Clear(download);
    EXPECT_EQ(pane.Text("就绪"), "就绪");
}

TEST(MessagePane, ADoneNoteStaysUntilSomethingElseShows) {
    CMessagePane pane;
    pane.Set(download, "已下载：/d/a", true);
    EXPECT_EQ(pane.Text("就绪"), "已下载：/d/a");
    pane.Clear(progress); // nothing new shown
    EXPECT_EQ(pane.Text("就绪"), "已下载：/d/a");
    pane.Set(CMessagePane::message, "http://x/");
    pane.Clear(CMessagePane::message);
    EXPECT_EQ(pane.Text("就绪"), "就绪");

    pane.Set(download, "已下载：/d/b", true);
    pane.Set(download, "正在下载 c（1%）"); // another download goes on
    pane.Set(progress, "正在打开 x……（10%）");
    pane.Clear(progress);
    EXPECT_EQ(pane.Text("就绪"), "正在下载 c（1%）");
}

TEST(ZoomLadder, StepsUpAndDownFromAnyLevel) {
    const std::vector<std::tuple<int, int, int>> cases = {
        // level, one step in, one step out
        {100, 110, 90},  {30, 50, 30}, {300, 300, 250}, {67, 80, 50},
        {133, 150, 125}, {10, 30, 30}, {999, 300, 300},
    };
    for (const auto& [level, in, out] : cases) {
        EXPECT_EQ(browser::ZoomIn(level), in) << level;
        EXPECT_EQ(browser::ZoomOut(level), out) << level;
    }
    // Every step is reached going up from the bottom and down from the top.
    const std::vector<int> ladder(browser::ZoomLadder().begin(), browser::ZoomLadder().end());
    std::vector<int> up{30}, down{300};
    while (up.back() != 300)
        up.push_back(browser::ZoomIn(up.back()));
    while (down.front() != 30)
        down.insert(down.begin(), browser::ZoomOut(down.front()));
    EXPECT_EQ(up, ladder);
    EXPECT_EQ(down, ladder);
}

TEST(ZoomLadder, StoredLevelsOutOfRangeGiveTheDefault) {
    for (const auto& [stored, level] : std::vector<std::pair<int, int>>{{125, 125},
                                                                        {133, 133},
                                                                        {30, 30},
                                                                        {300, 300},
                                                                        {29, 100},
                                                                        {301, 100},
                                                                        {0, 100},
                                                                        {-50, 100}})
        EXPECT_EQ(browser::ValidZoom(stored), level) << stored;
}

} // namespace
