#include "afxstrings.h"

#include "afxres.h"

namespace {

constexpr CStringResource kStandardStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "就绪"},
    {AFX_IDS_UNTITLED, "无标题"},
    {AFX_IDS_SAVEFILE, "保存为"},
    {AFX_IDS_OPENFILE, "打开"},
    {AFX_IDS_ALLFILTER, "所有文件 (*.*)"},
    {AFX_IDS_UNNAMED_FILE, "一未命名文件"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "打开文档失败。"},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "保存文档失败。"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "建立空文档失败。"},
    {AFX_IDP_FILE_NONE, "没有错误发生。"},
    {AFX_IDP_FILE_GENERIC, "在对 %1 进行访问时发生了一个不明错误。"},
    {AFX_IDP_FILE_NOT_FOUND, "没有找到 %1。"},
    {AFX_IDP_FILE_BAD_PATH, "%1 中包含无效的路径。"},
    {AFX_IDP_FILE_TOO_MANY_OPEN, "无法打开 %1 因为太多文件已被打开。"},
    {AFX_IDP_FILE_ACCESS_DENIED, "对 %1 的存取被拒绝。"},
    {AFX_IDP_FILE_INVALID_FILE, "一个无效的文件柄与 %1 相关联。"},
    {AFX_IDP_FILE_REMOVE_CURRENT, "无法删除 %1 因为它是当前目录。"},
    {AFX_IDP_FILE_DIR_FULL, "该目录已满，无法创建 %1。"},
    {AFX_IDP_FILE_BAD_SEEK, "对 %1 进行查找失败。"},
    {AFX_IDP_FILE_HARD_IO, "在存取 %1 时一个硬件输入/输出错误被报告。"},
    {AFX_IDP_FILE_SHARING, "在存取 %1 时发生共享违例。"},
    {AFX_IDP_FILE_LOCKING, "在存取 %1 时发生锁违例。"},
    {AFX_IDP_FILE_DISKFULL, "在存取 %1 时磁盘已满。"},
    {AFX_IDP_FILE_EOF, "试图越过其尾端对 %1 进行读写。"},
    {AFX_IDP_FILE_NOT_REGULAR, "%1 不是普通文件（是管道或套接字），无法作为文件读写。"},
    {AFX_IDP_FILE_DEVICE, "%1 是设备，不是普通文件，无法作为文件读写。"},
};

} // namespace

std::span<const CStringResource> AfxStandardStrings() {
    return kStandardStrings;
}
