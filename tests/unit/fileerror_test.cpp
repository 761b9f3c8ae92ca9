// File errors: which system error gives which cause, the text shown for
// each cause, which file a failure names, and that replacing a file never
// leaves a half-written one behind.
#include "framework/core/file.h"
#include "framework/core/fileexception.h"
#include "unit_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using unit::FailingWrites;
using unit::FileBytes;
using unit::PutFile;
using namespace std::string_literals;

TEST(FileErrorText, EveryCauseHasItsTextNamingTheFile) {
    const struct {
        int cause;
        const char* text; // with "%1" for the file
    } cases[] = {
        {CFileException::genericException, "在对 %1 进行访问时发生了一个不明错误。"},
        {CFileException::fileNotFound, "没有找到 %1。"},
        {CFileException::badPath, "%1 中包含无效的路径。"},
        {CFileException::tooManyOpenFiles, "无法打开 %1 因为太多文件已被打开。"},
        {CFileException::accessDenied, "对 %1 的存取被拒绝。"},
        {CFileException::invalidFile, "一个无效的文件柄与 %1 相关联。"},
        {CFileException::directoryFull, "该目录已满，无法创建 %1。"},
        {CFileException::badSeek, "对 %1 进行查找失败。"},
        {CFileException::hardIO, "在存取 %1 时一个硬件输入/输出错误被报告。"},
        {CFileException::sharingViolation, "在存取 %1 时发生共享违例。"},
        {CFileException::lockViolation, "在存取 %1 时发生锁违例。"},
        {CFileException::diskFull, "在存取 %1 时磁盘已满。"},
        {CFileException::endOfFile, "试图越过其尾端对 %1 进行读写。"},
        {CFileException::notRegularFile, "%1 不是普通文件（是管道或套接字），无法作为文件读写。"},
        {CFileException::deviceFile, "%1 是设备，不是普通文件，无法作为文件读写。"},
    };
    auto expected = [](std::string text, const std::string& name) {
        return text.replace(text.find("%1"), 2, name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const std::string name : {"/home/用户/我的 文档.txt", "address.txt", "50%1off.txt"})
            EXPECT_EQ(CFileException(c.cause, 0, name).GetErrorMessage(), expected(c.text, name));
        // A failure that names no file says so.
        EXPECT_EQ(CFileException(c.cause).GetErrorMessage(), expected(c.text, "一未命名文件"));
    }
}

TEST(FileErrorText, AHugeNameShowsItsBeginningAndEnd) {
    const std::string head = "/tmp/" + std::string(155, 'a'); // 160 characters
    const std::string middle(100000, 'b');
    const std::string tail = std::string(77, 'c') + "文档。"; // 80 characters
    const std::string text =
        CFileException(CFileException::badPath, 0, head + middle + tail).GetErrorMessage();
    EXPECT_EQ(text, head + "…" + tail + " 中包含无效的路径。");
    // A long real path is shown whole.
    const std::string path = "/home/用户/" + std::string(230, 'x');
    EXPECT_EQ(CFileException(CFileException::fileNotFound, 0, path).GetErrorMessage(),
              "没有找到 " + path + "。");
}

TEST(FileErrorText, SystemErrorsMapToTheirCause) {
    const struct {
        int nErrno;
        int cause;
    } cases[] = {
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {ELOOP, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EISDIR, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},
        {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},
        {ETXTBSY, CFileException::sharingViolation},
        {ENOLCK, CFileException::lockViolation},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EFBIG, CFileException::diskFull},
        {EXDEV, CFileException::genericException},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nErrno);
        try {
            CFileException::ThrowOsError(c.nErrno, "/tmp/f");
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_lOsError, c.nErrno);
            EXPECT_EQ(e.m_strFileName, "/tmp/f");
        }
    }
}

class FileTest : public ::testing::Test {
protected:
    unit::ScratchDir m_dir;
    unit::CurrentDir m_cwd{m_dir.Path()};
};

TEST_F(FileTest, OpeningADirectoryIsAccessDenied) {
    fs::create_directory(m_dir / "folder");
    for (UINT nFlags : {UINT(CFile::modeRead | CFile::shareDenyWrite), UINT(CFile::modeWrite),
                        UINT(CFile::modeReadWrite | CFile::modeCreate)}) {
        SCOPED_TRACE(nFlags);
        CFile file;
        CFileException e;
        EXPECT_FALSE(file.Open("folder", nFlags, &e));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(e.GetErrorMessage(), "对 folder 的存取被拒绝。");
    }
    EXPECT_TRUE(fs::is_directory(m_dir / "folder"));
}

// A pipe, a socket and a device are opened without waiting for a writer or
// the device, and refused by what they are; open flags make no difference.
TEST_F(FileTest, OpeningWhatIsNoRegularFileSaysWhatItIs) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    CUniqueFd ownedSock(sock);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = (m_dir / "socket").string();
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    sockPath.copy(addr.sun_path, sockPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"pipe", "pipe 不是普通文件（是管道或套接字），无法作为文件读写。"},
        {"socket", "socket 不是普通文件（是管道或套接字），无法作为文件读写。"},
        {"/dev/null", "/dev/null 是设备，不是普通文件，无法作为文件读写。"},
        {"/dev/zero", "/dev/zero 是设备，不是普通文件，无法作为文件读写。"},
        {"/dev/tty", "/dev/tty 是设备，不是普通文件，无法作为文件读写。"},
    };
    for (const auto& c : cases) {
        for (UINT nFlags : {UINT(CFile::modeRead | CFile::shareDenyWrite), UINT(CFile::modeWrite),
                            UINT(CFile::modeReadWrite | CFile::modeCreate)}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(nFlags));
            CFile file;
            CFileException e;
            EXPECT_FALSE(file.Open(c.name, nFlags, &e));
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(e.GetErrorMessage(), c.text);
        }
    }
    struct stat st {};
    ASSERT_EQ(::lstat("pipe", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe stays";
}

TEST_F(FileTest, OpenFailureNamesTheFileAsGiven) {
    try {
        CFile file("nope.txt", CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.GetErrorMessage(), "没有找到 nope.txt。");
    }
}

TEST_F(FileTest, WriteLoopsOverShortWritesAndInterruptions) {
    // Two bytes a call, and one interrupted call after the first four.
    FailingWrites writes(4, -1, EINTR, 1, 2);
    CFile file("out.bin", CFile::modeCreate | CFile::modeWrite);
    file.Write("0123456789", 10);
    file.Close();
    EXPECT_EQ(FileBytes(m_dir / "out.bin"), "0123456789");
    EXPECT_EQ(FailingWrites::FailedCalls(), 1);
}

TEST_F(FileTest, WriteFailureNamesTheFullPath) {
    const struct {
        const char* name;
        ssize_t nResult;
        int nErrno;
        int cause;
    } cases[] = {
        {"no space", -1, ENOSPC, CFileException::diskFull},
        {"nothing written", 0, 0, CFileException::diskFull},
        {"device error", -1, EIO, CFileException::hardIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FailingWrites writes(3, c.nResult, c.nErrno);
        CFile file("out.bin", CFile::modeCreate | CFile::modeWrite);
        try {
            file.Write("abcdef", 6);
            FAIL() << "write failure not reported";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, (m_dir / "out.bin").string());
        }
        file.Close();
        EXPECT_EQ(FileBytes(m_dir / "out.bin"), "abc");
    }
}

TEST_F(FileTest, ReadFailureNamesNoFile) {
    CFile file("out.bin", CFile::modeCreate | CFile::modeWrite);
    char buf[4];
    try {
        file.Read(buf, sizeof buf);
        FAIL() << "read from a file opened for writing";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "一个无效的文件柄与 一未命名文件 相关联。");
    }
}

class ReplaceFileTest : public FileTest {
protected:
    // The old file, written the ordinary way.
    void SetUp() override {
        PutFile(m_old, kOld);
        fs::permissions(m_old,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }

    const fs::path m_old = m_dir / "doc.txt";
    const std::string kOld = "old content, byte for byte\n\0\x01\xFF"s;
};

TEST_F(ReplaceFileTest, ReplacesTheBytesAndKeepsThePermissions) {
    const std::string bytes(100000, 'n');
    FailingWrites writes(10, -1, EINTR, 2, 4096); // interrupted once, short writes
    AfxReplaceFile("doc.txt", bytes);
    EXPECT_EQ(FileBytes(m_old), bytes);
    EXPECT_EQ(fs::status(m_old).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"doc.txt"});
}

TEST_F(ReplaceFileTest, NewFileGetsTheUsualPermissions) {
    const mode_t oldMask = ::umask(027);
    AfxReplaceFile("new.txt", "");
    ::umask(oldMask);
    EXPECT_EQ(FileBytes(m_dir / "new.txt"), "");
    EXPECT_EQ(fs::status(m_dir / "new.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"doc.txt", "new.txt"}));
}

TEST_F(ReplaceFileTest, FailurePartWayLeavesTheOldFileWhole) {
    const struct {
        const char* name;
        ssize_t nResult;
        int nErrno;
        int cause;
    } cases[] = {
        {"disk full", -1, ENOSPC, CFileException::diskFull},
        {"quota exceeded", -1, EDQUOT, CFileException::diskFull},
        {"nothing written", 0, 0, CFileException::diskFull},
        {"device error", -1, EIO, CFileException::hardIO},
    };
    const std::string old = FileBytes(m_old);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FailingWrites writes(5, c.nResult, c.nErrno);
        try {
            AfxReplaceFile("doc.txt", "new content that is longer than five bytes");
            FAIL() << "failure not reported";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, m_old.string());
        }
        EXPECT_EQ(FailingWrites::BytesWritten(), 5u) << "the failure came too early";
        EXPECT_EQ(FileBytes(m_old), old);
        EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"doc.txt"}) << "a temporary file stayed";
    }
}

TEST_F(ReplaceFileTest, DirectoryIsNotReplaced) {
    fs::create_directory(m_dir / "folder");
    PutFile(m_dir / "folder/inside.txt", "x");
    try {
        AfxReplaceFile("folder", "bytes");
        FAIL() << "replaced a directory";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    EXPECT_EQ(FileBytes(m_dir / "folder/inside.txt"), "x");
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"doc.txt", "folder"}));
}

TEST_F(ReplaceFileTest, ThroughALinkTheTargetIsReplacedAndTheLinkStays) {
    fs::create_directory(m_dir / "real");
    PutFile(m_dir / "real/doc.txt", "old");
    fs::permissions(m_dir / "real/doc.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/doc.txt", m_dir / "relative.lnk");
    fs::create_symlink(m_dir / "relative.lnk", m_dir / "chain.lnk"); // a link to a link
    const struct {
        const char* link;
        const char* bytes;
    } cases[] = {{"relative.lnk", "first"}, {"chain.lnk", "second"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        AfxReplaceFile(c.link, c.bytes);
        EXPECT_TRUE(fs::is_symlink(m_dir / c.link));
        EXPECT_EQ(FileBytes(m_dir / "real/doc.txt"), c.bytes);
        EXPECT_EQ(fs::status(m_dir / "real/doc.txt").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(m_dir.Names(),
                  (std::vector<std::string>{"chain.lnk", "doc.txt", "real", "relative.lnk"}));
    }
    EXPECT_EQ(FileBytes(m_old), kOld);
}

TEST_F(ReplaceFileTest, ALinkToNothingGetsItsFile) {
    fs::create_symlink("made.txt", m_dir / "dangling.lnk");
    AfxReplaceFile("dangling.lnk", "made");
    EXPECT_TRUE(fs::is_symlink(m_dir / "dangling.lnk"));
    EXPECT_EQ(FileBytes(m_dir / "made.txt"), "made");

    // A loop of links is a bad path, and nothing is written.
    fs::create_symlink("loop2", m_dir / "loop1");
    fs::create_symlink("loop1", m_dir / "loop2");
    try {
        AfxReplaceFile("loop1", "x");
        FAIL() << "wrote through a loop";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "loop1 中包含无效的路径。");
    }
    EXPECT_TRUE(fs::is_symlink(m_dir / "loop1"));
}

TEST_F(ReplaceFileTest, APipeOrDeviceIsNotReplaced) {
    ASSERT_EQ(::mkfifo((m_dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", m_dir / "pipe.lnk");
    const struct {
        std::string path;
        std::string text;
    } cases[] = {
        {"pipe", "pipe 不是普通文件（是管道或套接字），无法作为文件读写。"},
        {"pipe.lnk", "pipe.lnk 不是普通文件（是管道或套接字），无法作为文件读写。"},
        {"/dev/null", "/dev/null 是设备，不是普通文件，无法作为文件读写。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            AfxReplaceFile(c.path, "bytes");
            FAIL() << "replaced " << c.path;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.GetErrorMessage(), c.text);
        }
    }
    struct stat st {};
    ASSERT_EQ(::lstat((m_dir / "pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"doc.txt", "pipe", "pipe.lnk"}));
}

TEST_F(ReplaceFileTest, ReadOnlyFileIsAccessDenied) {
    unit::AsOrdinaryUser user(m_dir.Path());
    fs::permissions(m_old, fs::perms::owner_read);
    const std::string old = FileBytes(m_old);
    try {
        AfxReplaceFile(m_old.string(), "new");
        FAIL() << "replaced a read-only file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "对 " + m_old.string() + " 的存取被拒绝。");
    }
    EXPECT_EQ(FileBytes(m_old), old);
}

} // namespace
