// The session file: what it writes reads back, and every file it did not
// write whole is refused with the reason; a refused file is set aside.
#include "browser/rules/sessionfile.h"
#include "browser/rules/setaside.h"

#include "unit_support.h"

#include <cstdint>

namespace {

using browser::CSessionFileFault;
using browser::CSessionRecord;

// The main window comes first because the reader refuses a pop-up in that place and a second main
// window anywhere. Its state holds a NUL, so the length of 10 is given; without it the string
// would stop after "main" and a state cut at the NUL would go unnoticed.
const std::vector<CSessionRecord> kWindows = {
    {false, std::string("main\0state", 10)}, {true, "popup one"}, {true, "popup two"}};

// Lowest byte first whatever the machine's own order: 65 becomes the bytes 41 00 00 00 in hex.
std::string Uint32(std::uint32_t n) {
    return {static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
            static_cast<char>((n >> 16) & 0xff), static_cast<char>((n >> 24) & 0xff)};
}

// Sixteen bytes: eight of magic, then the version at offset 8 and the count at 12. That is why
// whole.substr(16) below stands for the records alone.
std::string Header(std::uint32_t version, std::uint32_t count) {
    return std::string(browser::kSessionMagic) + Uint32(version) + Uint32(count);
}

TEST(SessionFile, ReadsBackWhatItWrote) {
    const auto parse = browser::ParseSessionFile(browser::EncodeSessionFile(kWindows));
    ASSERT_EQ(parse.fault, CSessionFileFault::none);
    // Ends the test on a mismatch, since the loop indexes parse.records by the size of kWindows.
    ASSERT_EQ(parse.records.size(), kWindows.size());
    for (std::size_t n = 0; n < kWindows.size(); ++n) {
        EXPECT_EQ(parse.records[n].bPopup, kWindows[n].bPopup) << n;
        EXPECT_EQ(parse.records[n].strState, kWindows[n].strState) << n;
    }
}

TEST(SessionFile, RefusesWhatItDidNotWriteWhole) {
    // Each record is a kind byte, a four-byte length and the state. The first length fills bytes
    // 17 to 20, so a cut after 19 bytes leaves only two of its four.
    const std::string whole = browser::EncodeSessionFile(kWindows);
    const std::string oneMain = Header(browser::kSessionVersion, 1);
    // The faults also fix which check wins. A bare header with a count of 65 is oversized, not
    // truncated, and so is a length above the limit with a single byte behind it: limits are
    // applied before the missing bytes count.
    const struct {
        const char* what;
        std::string bytes;
        CSessionFileFault fault;
    } cases[] = {
        {"empty", "", CSessionFileFault::truncated},
        {"cut inside the magic", whole.substr(0, 5), CSessionFileFault::truncated},
        {"cut inside the header", whole.substr(0, 14), CSessionFileFault::truncated},
        {"cut inside a record's length", whole.substr(0, 19), CSessionFileFault::truncated},
        {"cut inside the last record", whole.substr(0, whole.size() - 1),
         CSessionFileFault::truncated},
        {"another program's file", "\x89PNG\r\n\x1a\n" + whole.substr(8),
         CSessionFileFault::foreign},
        {"text", "TRVSESS is a name\n", CSessionFileFault::foreign},
        {"a later version", Header(2, 1) + whole.substr(16), CSessionFileFault::version},
        {"version zero", Header(0, 1) + whole.substr(16), CSessionFileFault::version},
        {"no window", Header(browser::kSessionVersion, 0), CSessionFileFault::damaged},
        {"too many windows", Header(browser::kSessionVersion, 65), CSessionFileFault::oversized},
        {"a record beyond the limit",
         oneMain + '\0' + Uint32(browser::kSessionMaxRecordBytes + 1) + "x",
         CSessionFileFault::oversized},
        {"a length near 4 GiB", oneMain + '\0' + Uint32(0xffffffffu) + "x",
         CSessionFileFault::oversized},
        {"an empty record", oneMain + '\0' + Uint32(0), CSessionFileFault::damaged},
        {"a pop-up first", oneMain + '\1' + Uint32(1) + "x", CSessionFileFault::damaged},
        {"two main windows", browser::EncodeSessionFile({kWindows[0], {false, "again"}}),
         CSessionFileFault::damaged},
        {"an unknown kind", oneMain + '\7' + Uint32(1) + "x", CSessionFileFault::damaged},
        {"bytes after the last record", whole + "x", CSessionFileFault::damaged},
        {"a count larger than the records",
         Header(browser::kSessionVersion, 2) + '\0' + Uint32(1) + "x",
         CSessionFileFault::truncated},
    };
    for (const auto& c : cases) {
        const auto parse = browser::ParseSessionFile(c.bytes);
        EXPECT_EQ(parse.fault, c.fault) << c.what;
        // Records read before the fault are not handed out either: the file cut in its last record
        // still holds two whole ones.
        EXPECT_TRUE(parse.records.empty()) << c.what;
    }
}

TEST(SessionFile, ARecordAtTheLimitIsKept) {
    // The limit is inclusive; one byte more is refused as oversized in the cases above.
    const std::vector<CSessionRecord> big = {
        {false, std::string(browser::kSessionMaxRecordBytes, 'x')}};
    EXPECT_EQ(browser::ParseSessionFile(browser::EncodeSessionFile(big)).fault,
              CSessionFileFault::none);
}

TEST(SessionFile, SetsADamagedFileAsideWithoutReplacingAnother) {
    unit::ScratchDir dir;
    const std::string path = (dir / "session.bin").string();
    std::vector<std::string> names;
    for (const char* bytes : {"first", "second"}) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is moved.
        std::ofstream(path, std::ios::binary) << bytes;
        names.push_back(browser::SetAsideFile(path));
        ASSERT_FALSE(names.back().empty());
        EXPECT_FALSE(unit::fs::exists(path));
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(names.back().rfind(path + ".damaged-", 0), 0u) << names.back();
    }
    EXPECT_NE(names[0], names[1]);
    std::ifstream first(names[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "first");
    EXPECT_EQ(browser::SetAsideFile(path), "") << "nothing there to set aside";
}

} // namespace
