// The texts of downloads: the message pane's progress and done notes, the
// message for a download that failed, and the question about a page's
// many downloads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace browser {

// "正在下载 发票.pdf（45%）"; with the size unknown, the amount so far
// instead of the percentage.
std::string DownloadProgressText(std::string_view name, uint64_t nReceived, uint64_t nTotal);

// "已下载：<full path>".
std::string DownloadDoneText(std::string_view path);

// Why a download failed.
enum class CDownloadFailure {
    network,     // the connection was lost or refused
    destination, // the download folder could not be written (nErrno says why)
    other,
};

// The message box text for a failed download, naming the file and the cause.
std::string DownloadFailureText(std::string_view name, CDownloadFailure failure, int nErrno,
                                std::string_view dir);

// The state of a download in a row of the downloads bar: "45%", or the
// amount so far ("1.2 MB") while the size is unknown.
std::string DownloadRowProgressText(uint64_t nReceived, uint64_t nTotal);

// The states of a row that are not progress; a failed download's row says
// DownloadFailureText.
inline constexpr std::string_view kDownloadRowStarting = "正在开始";
inline constexpr std::string_view kDownloadRowDone = "已完成";
inline constexpr std::string_view kDownloadRowCancelled = "已取消";

// The row's buttons.
inline constexpr std::string_view kDownloadCancelButton = "取消";
inline constexpr std::string_view kDownloadOpenButton = "打开";
inline constexpr std::string_view kDownloadShowButton = "打开所在文件夹";

// The bar when this run has downloaded nothing yet.
inline constexpr std::string_view kDownloadsBarEmpty = "本次还没有下载任何文件";

// The bar's last line when it shows only the newest rows: "另有 3 个较早的下载".
std::string MoreDownloadRowsText(unsigned nMore);

// Why "打开" did not open a downloaded file.
enum class COpenFailure {
    program,   // its type can run code: it is not handed over
    missing,   // moved or removed since
    noHandler, // no program on the desktop takes its type
    launch,    // the program could not be started
};
std::string OpenFailureText(std::string_view name, COpenFailure failure);

// "打开所在文件夹" found neither the file manager nor a program for folders.
std::string ShowFolderFailureText(std::string_view dir);

// The line under the failure box's message that counts the failures that
// came while it was up: "另有 3 个下载失败"; "" for none.
std::string MoreDownloadFailuresText(unsigned nMore);

// The question a page that starts more than one download without a click
// is asked about, once per page load.
inline constexpr std::string_view kMultipleDownloadsQuestion = "此网站要下载多个文件。允许？";

} // namespace browser
