#include "browser/rules/downloadtexts.h"

#include "browser/rules/percent.h"

#include <cerrno>
#include <cstdio>

namespace browser {

namespace {

// "1.2 MB", "340 KB", "12 字节".
std::string SizeText(uint64_t n) {
    char buf[32];
    if (n >= uint64_t{1024} * 1024)
        std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(n) / (1024.0 * 1024.0));
    else if (n >= 1024)
        std::snprintf(buf, sizeof buf, "%llu KB", static_cast<unsigned long long>(n / 1024));
    else
        std::snprintf(buf, sizeof buf, "%llu 字节", static_cast<unsigned long long>(n));
    return buf;
}

std::string FolderCause(int nErrno, std::string_view dir) {
    const std::string folder = "下载文件夹“" + std::string(dir) + "”";
    switch (nErrno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return folder + "所在的磁盘空间不足";
    case EACCES:
    case EPERM:
    case EROFS:
        return "没有写入" + folder + "的权限";
    case ENOENT:
        return folder + "不存在";
    case ENOTDIR:
    case EEXIST:
        // Something other than a folder stands where the folder should be.
        return folder + "不是文件夹，而是一个文件";
    case EIO:
        return "写入" + folder + "时磁盘发生读写错误";
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return folder + "所在的设备已不可用";
    case ENAMETOOLONG:
    case ELOOP:
        return folder + "的路径无法使用";
    default:
        return "无法写入" + folder;
    }
}

} // namespace

std::string DownloadProgressText(std::string_view name, uint64_t nReceived, uint64_t nTotal) {
    return "正在下载 " + std::string(name) + "（" + DownloadRowProgressText(nReceived, nTotal) +
           "）";
}

std::string DownloadDoneText(std::string_view path) {
    return "已下载：" + std::string(path);
}

std::string DownloadFailureText(std::string_view name, CDownloadFailure failure, int nErrno,
                                std::string_view dir) {
    std::string cause;
    switch (failure) {
    case CDownloadFailure::network:
        cause = "网络连接中断";
        break;
    case CDownloadFailure::destination:
        cause = FolderCause(nErrno, dir);
        break;
    case CDownloadFailure::other:
        cause = "发生了意外的错误";
        break;
    }
    return "无法下载“" + std::string(name) + "”：" + cause + "。";
}

std::string DownloadRowProgressText(uint64_t nReceived, uint64_t nTotal) {
    if (nTotal == 0)
        return SizeText(nReceived);
    return std::to_string(Percent(static_cast<double>(nReceived) / static_cast<double>(nTotal))) +
           "%";
}

std::string MoreDownloadRowsText(unsigned nMore) {
    return nMore ? "另有 " + std::to_string(nMore) + " 个较早的下载" : "";
}

std::string OpenFailureText(std::string_view name, COpenFailure failure) {
    const std::string file = "“" + std::string(name) + "”";
    switch (failure) {
    case COpenFailure::program:
        return "为了安全，不直接打开可能含有程序的文件" + file + "。请在所在文件夹中查看。";
    case COpenFailure::missing:
        return "无法打开" + file + "：文件已被移动或删除。";
    case COpenFailure::noHandler:
        return "无法打开" + file + "：没有可以打开此类文件的程序。";
    case COpenFailure::launch:
        return "无法打开" + file + "：打开它的程序无法启动。";
    }
    return "无法打开" + file + "。";
}

std::string ShowFolderFailureText(std::string_view dir) {
    return "无法打开文件夹“" + std::string(dir) + "”：没有可以显示文件夹的程序。";
}

std::string MoreDownloadFailuresText(unsigned nMore) {
    return nMore ? "另有 " + std::to_string(nMore) + " 个下载失败" : "";
}

} // namespace browser
