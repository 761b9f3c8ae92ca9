// Pieces shared by the unit tests: a scratch directory on the real file
// system, the current directory moved into it, a log of the message boxes
// that would have been shown, a profile directory of the tests' own, and a
// stand-in for the write system call that fails part-way.
#pragma once

#include "framework/core/file.h"
#include "framework/core/messagebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace unit {

namespace fs = std::filesystem;

// A fresh directory, removed with everything in it at the end. Its path has
// no link in it, so it compares equal to what the framework resolves.
class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "trelvane-unit-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = fs::canonical(tmpl);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ec;
        // Entries made unreadable by a test must not stop the clean-up.
        for (auto it = fs::recursive_directory_iterator(m_path, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }

    const fs::path& Path() const { return m_path; }
    fs::path operator/(const fs::path& name) const { return m_path / name; }
    // The names in the directory, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path m_path;
};

// Makes dir the current directory until the end of the scope.
class CurrentDir {
public:
    explicit CurrentDir(const fs::path& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;
    ~CurrentDir() {
        std::error_code ec;
        fs::current_path(m_old, ec);
    }

private:
    fs::path m_old;
};

inline void PutFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Permission checks do not apply to root, so tests of unreadable or read-only
// files run as an ordinary user. Run as root, this object gives dir and
// everything in it to nobody (uid and gid 65534), and makes that the real and
// effective user and group, with no supplementary groups, until the end of its
// scope; the saved ids stay root's so that the destructor can return. Run as
// anyone else it changes nothing. The scratch directories live in /tmp (or
// TMPDIR), which that user must be able to reach.
class AsOrdinaryUser {
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;

    explicit AsOrdinaryUser(const fs::path& dir) {
        if (::geteuid() != 0)
            return;
        ::getresuid(&m_ruid, &m_euid, &m_suid);
        ::getresgid(&m_rgid, &m_egid, &m_sgid);
        m_groups.resize(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
        m_groups.resize(static_cast<size_t>(
            std::max(::getgroups(static_cast<int>(m_groups.size()), m_groups.data()), 0)));
        Give(dir);
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            Give(it->path());
        if (ec)
            throw std::system_error(ec, "cannot list " + dir.string());

        m_bSwitched = true;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kGid, kGid, -1) != 0 ||
            ::setresuid(kUid, kUid, -1) != 0) {
            const int err = errno;
            Restore();
            throw std::system_error(err, std::generic_category(),
                                    "cannot become user " + std::to_string(kUid));
        }
        if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
            const int err = errno;
            Restore();
            throw std::system_error(err, std::generic_category(),
                                    "user " + std::to_string(kUid) + " cannot reach " +
                                        dir.string() + "; set TMPDIR to a directory it can");
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    ~AsOrdinaryUser() { Restore(); }

private:
    static void Give(const fs::path& path) {
        if (::lchown(path.c_str(), kUid, kGid) != 0)
            throw std::system_error(errno, std::generic_category(),
                                    "cannot chown " + path.string());
    }
    // Back to the ids of before: the user first, which brings back the
    // capabilities needed for the group and the supplementary groups.
    void Restore() {
        if (!m_bSwitched)
            return;
        m_bSwitched = false;
        if (::setresuid(m_ruid, m_euid, m_suid) != 0 || ::setresgid(m_rgid, m_egid, m_sgid) != 0 ||
            ::setgroups(m_groups.size(), m_groups.data()) != 0)
            std::abort(); // the rest of the tests would run with the wrong ids
        // Changing ids made the process undumpable; core dumps and the leak
        // checker's thread inspection want it dumpable again.
        ::prctl(PR_SET_DUMPABLE, 1);
    }

    bool m_bSwitched = false;
    uid_t m_ruid = 0, m_euid = 0, m_suid = 0;
    gid_t m_rgid = 0, m_egid = 0, m_sgid = 0;
    std::vector<gid_t> m_groups;
};

// Collects the message boxes that would have been shown; each is answered
// with OK.
class MessageBoxLog {
public:
    struct Box {
        std::string caption;
        std::string text;
        UINT nType;
    };

    MessageBoxLog() {
        m_previous = AfxSetMessageBoxPresenter(
            [this](std::string_view caption, std::string_view text, UINT nType) {
                m_boxes.push_back({std::string(caption), std::string(text), nType});
                return IDOK;
            });
    }
    MessageBoxLog(const MessageBoxLog&) = delete;
    MessageBoxLog& operator=(const MessageBoxLog&) = delete;
    ~MessageBoxLog() { AfxSetMessageBoxPresenter(std::move(m_previous)); }

    const std::vector<Box>& Boxes() const { return m_boxes; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Box& box : m_boxes)
            texts.push_back(box.text);
        return texts;
    }
    void Clear() { m_boxes.clear(); }

private:
    std::vector<Box> m_boxes;
    AfxMessageBoxPresenter m_previous;
};

// The user's configuration directory of the test process: a scratch
// directory set before anything asks GLib for it (GLib keeps the first
// answer for the life of the process).
class ConfigHomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_dir = std::make_unique<ScratchDir>();
        ::setenv("XDG_CONFIG_HOME", m_dir->Path().c_str(), 1);
    }
    void TearDown() override { m_dir.reset(); }
    static fs::path Path() { return fs::path(std::getenv("XDG_CONFIG_HOME")); }

private:
    std::unique_ptr<ScratchDir> m_dir;
};

inline ::testing::Environment* const g_pConfigHome =
    ::testing::AddGlobalTestEnvironment(new ConfigHomeEnvironment);

// Replaces the write system call for the life of the object: the first
// nGoodBytes bytes are written, then nFailures calls return nResult with
// errno set to nErrno, then writing goes on. Short writes of at most nChunk
// bytes make the caller loop.
class FailingWrites {
public:
    FailingWrites(size_t nGoodBytes, ssize_t nResult, int nErrno, int nFailures = INT32_MAX,
                  size_t nChunk = SIZE_MAX) {
        State() = {nGoodBytes, nResult, nErrno, nFailures, nChunk, 0, 0};
        m_previous = CFile::s_pfnWrite;
        CFile::s_pfnWrite = &Write;
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
    ~FailingWrites() { CFile::s_pfnWrite = m_previous; }

    static size_t BytesWritten() { return State().nWritten; }
    static int FailedCalls() { return State().nFailedCalls; }

private:
    struct Settings {
        size_t nGoodBytes;
        ssize_t nResult;
        int nErrno;
        int nFailures;
        size_t nChunk;
        size_t nWritten;
        int nFailedCalls;
    };
    static Settings& State() {
        static Settings s{};
        return s;
    }
    static ssize_t Write(int fd, const void* buf, size_t count) {
        Settings& s = State();
        if (s.nWritten >= s.nGoodBytes && s.nFailedCalls < s.nFailures) {
            ++s.nFailedCalls;
            errno = s.nErrno;
            return s.nResult;
        }
        const size_t room = s.nWritten < s.nGoodBytes ? s.nGoodBytes - s.nWritten : SIZE_MAX;
        const size_t n = std::min({count, room, s.nChunk});
        const ssize_t done = ::write(fd, buf, n);
        if (done > 0)
            s.nWritten += static_cast<size_t>(done);
        return done;
    }

    CFile::WriteFn m_previous;
};

} // namespace unit
