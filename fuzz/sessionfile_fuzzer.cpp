// The record of the open pages read from any bytes the session file may hold
// (a run cut off mid-write, a damaged disk, another program's file): reading
// refuses or accepts them whole, never reads past them, keeps every record
// within its limits, and what it accepts writes back to the same bytes.
#include "browser/rules/sessionfile.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const browser::CSessionParse parse = browser::ParseSessionFile(bytes);
    if (parse.fault != browser::CSessionFileFault::none) {
        FUZZ_CHECK(parse.records.empty());
        return 0;
    }
    FUZZ_CHECK(!parse.records.empty());
    FUZZ_CHECK(parse.records.size() <= browser::kSessionMaxWindows);
    for (size_t n = 0; n < parse.records.size(); ++n) {
        FUZZ_CHECK(parse.records[n].bPopup == (n != 0));
        FUZZ_CHECK(!parse.records[n].strState.empty());
        FUZZ_CHECK(parse.records[n].strState.size() <= browser::kSessionMaxRecordBytes);
    }
    FUZZ_CHECK(browser::EncodeSessionFile(parse.records) == bytes);
    return 0;
}
