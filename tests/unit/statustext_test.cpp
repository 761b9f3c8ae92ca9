// The message pane's texts and who shows what in it, and the zoom steps.
#include "framework/core/afxtypes.h"
#include "framework/core/messagepane.h"
#include "framework/core/statustext.h"
#include "framework/core/zoomladder.h"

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
        EXPECT_EQ(AfxLoadProgressText(url, fraction), text) << url;
}

TEST(StatusText, DownloadTexts) {
    EXPECT_EQ(AfxDownloadProgressText("发票.pdf", 45, 100), "正在下载 发票.pdf（45%）");
    EXPECT_EQ(AfxDownloadProgressText("发票.pdf", 0, 100), "正在下载 发票.pdf（0%）");
    EXPECT_EQ(AfxDownloadProgressText("发票.pdf", 999, 1000), "正在下载 发票.pdf（99%）");
    EXPECT_EQ(AfxDownloadProgressText("a", 12, 0), "正在下载 a（12 字节）");
    EXPECT_EQ(AfxDownloadProgressText("a", 340 * 1024 + 5, 0), "正在下载 a（340 KB）");
    EXPECT_EQ(AfxDownloadProgressText("a", 1258291, 0), "正在下载 a（1.2 MB）");
    EXPECT_EQ(AfxDownloadDoneText("/home/用户/下载/发票 (1).pdf"),
              "已下载：/home/用户/下载/发票 (1).pdf");
}

TEST(StatusText, FailedDownloadsNameTheFileAndTheCause) {
    const std::string dir = "/home/用户/下载";
    const std::vector<std::tuple<CDownloadFailure, int, std::string>> cases = {
        {CDownloadFailure::network, 0, "无法下载“发票.pdf”：网络连接中断。"},
        {CDownloadFailure::destination, EROFS,
         "无法下载“发票.pdf”：没有写入下载文件夹“/home/用户/下载”的权限。"},
        {CDownloadFailure::destination, EACCES,
         "无法下载“发票.pdf”：没有写入下载文件夹“/home/用户/下载”的权限。"},
        {CDownloadFailure::destination, ENOSPC,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”所在的磁盘空间不足。"},
        {CDownloadFailure::destination, EDQUOT,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”所在的磁盘空间不足。"},
        {CDownloadFailure::destination, ENOENT,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”不存在。"},
        {CDownloadFailure::destination, ENOTDIR,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”不是文件夹，而是一个文件。"},
        {CDownloadFailure::destination, EIO,
         "无法下载“发票.pdf”：写入下载文件夹“/home/用户/下载”时磁盘发生读写错误。"},
        {CDownloadFailure::destination, ENODEV,
         "无法下载“发票.pdf”：下载文件夹“/home/用户/下载”所在的设备已不可用。"},
        {CDownloadFailure::destination, EMFILE,
         "无法下载“发票.pdf”：无法写入下载文件夹“/home/用户/下载”。"},
        {CDownloadFailure::other, 0, "无法下载“发票.pdf”：发生了意外的错误。"},
    };
    for (const auto& [failure, err, text] : cases)
        EXPECT_EQ(AfxDownloadFailureText("发票.pdf", failure, err, dir), text);
}

TEST(StatusText, LaterFailuresAreCounted) {
    EXPECT_EQ(AfxMoreDownloadFailuresText(0), "");
    EXPECT_EQ(AfxMoreDownloadFailuresText(1), "另有 1 个下载失败");
    EXPECT_EQ(AfxMoreDownloadFailuresText(19), "另有 19 个下载失败");
}

TEST(StatusText, FindResults) {
    EXPECT_EQ(AfxFindResultText(2, 5), "第 2 项，共 5 项");
    EXPECT_EQ(AfxFindResultText(1, 1), "第 1 项，共 1 项");
    EXPECT_EQ(AfxFindResultText(0, 0), "找不到");
    EXPECT_EQ(AfxFindResultText(7, AFX_FIND_MAX_MATCHES), "第 7 项，共 1000 项");
    EXPECT_EQ(AfxFindResultText(7, AFX_FIND_MAX_MATCHES + 1), "第 7 项，共 1000 多项");
}

TEST(MessagePane, SourcesShowInOrderOfPrecedence) {
    CMessagePane pane;
    EXPECT_EQ(pane.Text("就绪"), "就绪");
    pane.Set(CMessagePane::download, "正在下载 a（5%）");
    EXPECT_EQ(pane.Text("就绪"), "正在下载 a（5%）");
    pane.Set(CMessagePane::progress, "正在打开 x……（10%）");
    EXPECT_EQ(pane.Text("就绪"), "正在打开 x……（10%）");
    // A menu item's prompt, even an empty one, and a link's address.
    pane.Set(CMessagePane::message, "");
    EXPECT_EQ(pane.Text("就绪"), "");
    pane.Set(CMessagePane::message, "http://x/");
    pane.Set(CMessagePane::progress, "正在打开 x……（80%）");
    EXPECT_EQ(pane.Text("就绪"), "http://x/");
    pane.Clear(CMessagePane::message);
    EXPECT_EQ(pane.Text("就绪"), "正在打开 x……（80%）");
    pane.Clear(CMessagePane::progress);
    EXPECT_EQ(pane.Text("就绪"), "正在下载 a（5%）");
    pane.Clear(CMessagePane::download);
    EXPECT_EQ(pane.Text("就绪"), "就绪");
}

TEST(MessagePane, ADoneNoteStaysUntilSomethingElseShows) {
    CMessagePane pane;
    pane.Set(CMessagePane::download, "已下载：/d/a", true);
    EXPECT_EQ(pane.Text("就绪"), "已下载：/d/a");
    pane.Clear(CMessagePane::progress); // nothing new shown
    EXPECT_EQ(pane.Text("就绪"), "已下载：/d/a");
    pane.Set(CMessagePane::message, "http://x/");
    pane.Clear(CMessagePane::message);
    EXPECT_EQ(pane.Text("就绪"), "就绪");

    pane.Set(CMessagePane::download, "已下载：/d/b", true);
    pane.Set(CMessagePane::download, "正在下载 c（1%）"); // another download goes on
    pane.Set(CMessagePane::progress, "正在打开 x……（10%）");
    pane.Clear(CMessagePane::progress);
    EXPECT_EQ(pane.Text("就绪"), "正在下载 c（1%）");
}

TEST(ZoomLadder, StepsUpAndDownFromAnyLevel) {
    const std::vector<std::tuple<int, int, int>> cases = {
        // level, one step in, one step out
        {100, 110, 90},  {30, 50, 30}, {300, 300, 250}, {67, 80, 50},
        {133, 150, 125}, {10, 30, 30}, {999, 300, 300},
    };
    for (const auto& [level, in, out] : cases) {
        EXPECT_EQ(AfxZoomIn(level), in) << level;
        EXPECT_EQ(AfxZoomOut(level), out) << level;
    }
    // Every step is reached going up from the bottom and down from the top.
    const std::vector<int> ladder(AfxZoomLadder().begin(), AfxZoomLadder().end());
    std::vector<int> up{30}, down{300};
    while (up.back() != 300)
        up.push_back(AfxZoomIn(up.back()));
    while (down.front() != 30)
        down.insert(down.begin(), AfxZoomOut(down.front()));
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
        EXPECT_EQ(AfxValidZoom(stored), level) << stored;
}

} // namespace
