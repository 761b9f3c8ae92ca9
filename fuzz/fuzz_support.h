// Pieces shared by the fuzz targets: a check that stops the run with a
// message, UTF-8 validity, and a scratch directory made the current one.
#pragma once

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

// A broken invariant is a finding: say which, then stop as a crash would.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz {

// Valid UTF-8; a NUL byte is a character like any other (GLib's validator
// stops at one, so each run between NULs is checked on its own).
inline bool IsUtf8(std::string_view s) {
    for (size_t start = 0; start <= s.size();) {
        const size_t end = std::min(s.find('\0', start), s.size());
        if (!g_utf8_validate(s.data() + start, static_cast<gssize>(end - start), nullptr))
            return false;
        start = end + 1;
    }
    return true;
}

// The number of characters in valid UTF-8: the bytes that start one.
inline size_t Utf8Length(std::string_view s) {
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Makes a fresh directory under $TMPDIR (or /tmp) the current directory for
// the rest of the run and returns its path; it is removed when the run ends
// normally (scripts/fuzz gives each run a TMPDIR of its own, removed
// afterwards, so a crash leaves nothing behind either).
inline std::filesystem::path EnterScratchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/trelvane-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    static std::filesystem::path dir;
    dir = std::filesystem::canonical(tmpl);
    std::filesystem::current_path(dir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(dir, ec);
    });
    return dir;
}

// Writes the file at path with exactly these bytes, plainly.
inline void PutFile(const char* path, std::string_view bytes) {
    FILE* f = std::fopen(path, "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    FUZZ_CHECK(std::fclose(f) == 0);
}

} // namespace fuzz
