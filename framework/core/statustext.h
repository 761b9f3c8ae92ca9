// The texts the status bar's message pane shows while pages load and files
// download, the message for a download that failed, and the find bar's
// count of matches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whole percent of a fraction from 0 to 1, never above 100.
int AfxPercent(double fraction);

// "正在打开 <host>……（45%）": the host of the address (the address itself
// when it has none, as for a local file).
std::string AfxLoadProgressText(std::string_view url, double fraction);

// "正在下载 发票.pdf（45%）"; with the size unknown, the amount so far
// instead of the percentage.
std::string AfxDownloadProgressText(std::string_view name, uint64_t nReceived, uint64_t nTotal);

// "已下载：<full path>".
std::string AfxDownloadDoneText(std::string_view path);

// Why a download failed.
enum class CDownloadFailure {
    network,     // the connection was lost or refused
    destination, // the download folder could not be written (nErrno says why)
    other,
};

// The message box text for a failed download, naming the file and the cause.
std::string AfxDownloadFailureText(std::string_view name, CDownloadFailure failure, int nErrno,
                                   std::string_view dir);

// The line under the failure box's message that counts the failures that
// came while it was up: "另有 3 个下载失败"; "" for none.
std::string AfxMoreDownloadFailuresText(unsigned nMore);

// The question a page that starts more than one download without a click
// is asked about, once per page load.
inline constexpr std::string_view AFX_MULTIPLE_DOWNLOADS_QUESTION = "此网站要下载多个文件。允许？";

// Matches the find bar counts at most; more are shown as more.
inline constexpr unsigned AFX_FIND_MAX_MATCHES = 1000;

// "第 2 项，共 5 项" for match nIndex (from 1) of nCount, "找不到" for none;
// a count above AFX_FIND_MAX_MATCHES reads "共 1000 多项".
std::string AfxFindResultText(unsigned nIndex, unsigned nCount);
