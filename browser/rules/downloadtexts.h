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

// The line under the failure box's message that counts the failures that
// came while it was up: "另有 3 个下载失败"; "" for none.
std::string MoreDownloadFailuresText(unsigned nMore);

// The question a page that starts more than one download without a click
// is asked about, once per page load.
inline constexpr std::string_view kMultipleDownloadsQuestion = "此网站要下载多个文件。允许？";

} // namespace browser
