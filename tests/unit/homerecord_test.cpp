// The home page record "address.txt": what is written, what is read back,
// and that a failed save never breaks the stored record.
#include "framework/core/file.h"
#include "framework/core/fileexception.h"
#include "home/homerecord.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Runs each test in a fresh current directory.
class HomeRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = fs::current_path();
        char tmpl[] = "/tmp/homerecord-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        fs::current_path(m_dir);
    }
    void TearDown() override {
        CFile::s_pfnWrite = &::write;
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }

    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    size_t FilesInDir() const {
        return std::distance(fs::directory_iterator(m_dir), fs::directory_iterator());
    }

    fs::path m_old, m_dir;
};

std::string Nul(size_t n) {
    return std::string(n, '\0');
}

} // namespace

TEST_F(HomeRecordTest, WritesFiftyBytes) {
    const std::string a50(50, 'a');
    const struct {
        const char* name;
        std::string address; // UTF-8, as typed
        std::string bytes;   // the record on disk
    } cases[] = {
        {"three characters", "a.b", "a.b" + Nul(47)},
        {"empty", "", Nul(50)},
        {"exactly 50 bytes", a50, a50},
        {"60 bytes", a50 + "0123456789", a50},
        {"Chinese in code page 936", "中文", "\xD6\xD0\xCE\xC4"s + Nul(46)},
        {"double-byte character across byte 50", std::string(49, 'x') + "中",
         std::string(49, 'x') + Nul(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHomeRecord(c.address);
        EXPECT_EQ(Slurp("address.txt"), c.bytes);
        EXPECT_EQ(FilesInDir(), 1u) << "no temporary file left behind";
    }
}

TEST_F(HomeRecordTest, ReadsUpToTheFirstNulAndAtMostFiftyBytes) {
    const struct {
        const char* name;
        std::string bytes;
        std::string address;
    } cases[] = {
        {"record of three characters", "abc" + Nul(47), "abc"},
        {"full record without NUL", std::string(50, 'q'), std::string(50, 'q')},
        {"short file from another tool", "http://x", "http://x"},
        {"short file with NUL inside", "ab\0cd"s, "ab"},
        {"longer file", std::string(50, 'L') + "tail-ignored", std::string(50, 'L')},
        {"empty file", "", ""},
        {"all NUL", Nul(50), ""},
        {"code page 936 text", "\xD6\xD0\xCE\xC4"s + Nul(46), "中文"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("address.txt", c.bytes);
        EXPECT_EQ(ReadHomeRecord(), c.address);
    }
}

TEST_F(HomeRecordTest, RoundTripsWhatTheUserTyped) {
    for (const std::string address : {"http://127.0.0.1:8080/首页", "abc", ""}) {
        WriteHomeRecord(address);
        EXPECT_EQ(ReadHomeRecord(), address);
    }
}

TEST_F(HomeRecordTest, MissingOrUnusableRecordGivesTheFileErrorText) {
    try {
        ReadHomeRecord();
        FAIL() << "no record, yet read";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.GetErrorMessage(), "没有找到 address.txt。");
    }

    fs::create_directory("address.txt");
    try {
        ReadHomeRecord();
        FAIL() << "read a directory";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "对 address.txt 的存取被拒绝。");
    }
    try {
        WriteHomeRecord("abc");
        FAIL() << "wrote over a directory";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "对 address.txt 的存取被拒绝。");
    }
    EXPECT_TRUE(fs::is_directory("address.txt"));
}

TEST_F(HomeRecordTest, AddressOutsideTheCodePageWritesNothing) {
    Put("address.txt", "old" + Nul(47));
    EXPECT_THROW(WriteHomeRecord("http://shop/😀"), CHomeAddressEncodingError);
    EXPECT_EQ(Slurp("address.txt"), "old" + Nul(47));
}

TEST_F(HomeRecordTest, FailedWriteKeepsTheOldRecordWhole) {
    Put("address.txt", "http://old.example/" + Nul(31));
    // The device fills up after a few bytes.
    CFile::s_pfnWrite = [](int fd, const void* buf, size_t count) -> ssize_t {
        static thread_local size_t written = 0;
        if (written >= 7) {
            written = 0;
            errno = ENOSPC;
            return -1;
        }
        const size_t n = std::min<size_t>(count, 7 - written);
        written += n;
        return ::write(fd, buf, n);
    };
    try {
        WriteHomeRecord("http://new.example/");
        FAIL() << "write failure not reported";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.GetErrorMessage(),
                  "在存取 " + (m_dir / "address.txt").string() + " 时磁盘已满。");
    }
    EXPECT_EQ(Slurp("address.txt"), "http://old.example/" + Nul(31));
    EXPECT_EQ(FilesInDir(), 1u) << "the partial file is removed";
}
