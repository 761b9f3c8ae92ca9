// The home page record read from any bytes the file "address.txt" may hold
// (another program, a damaged disk or a user may have written it): reading
// never fails on a file that is there, gives the address up to the first NUL
// and at most 50 bytes as valid UTF-8, and an address read back stores and
// reads back unchanged.
#include "framework/core/codepage.h"
#include "framework/core/fileexception.h"
#include "fuzz_support.h"
#include "home/homerecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The address in the record's bytes.
    const std::string parsed = ParseHomeRecord(bytes);
    FUZZ_CHECK(parsed.size() <= HOME_RECORD_SIZE);
    FUZZ_CHECK(parsed.find('\0') == std::string::npos);
    FUZZ_CHECK(bytes.starts_with(parsed));
    FUZZ_CHECK(parsed.size() == std::min(size, HOME_RECORD_SIZE) || bytes[parsed.size()] == '\0');
    const std::string address = AfxFromCodePage936(parsed);
    FUZZ_CHECK(fuzz::IsUtf8(address));

    // A record made from those bytes: always 50 bytes, giving them back as
    // far as they fit whole.
    const std::string record = MakeHomeRecord(parsed);
    FUZZ_CHECK(record.size() == HOME_RECORD_SIZE);
    FUZZ_CHECK(ParseHomeRecord(record) ==
               parsed.substr(0, AfxCodePage936Prefix(parsed, HOME_RECORD_SIZE)));

    // The same bytes as the file on disk.
    fuzz::PutFile(std::string(HOME_RECORD_NAME).c_str(), bytes);
    std::string read;
    try {
        read = ReadHomeRecord();
    } catch (const CFileException& e) {
        std::fprintf(stderr, "reading failed: %s\n", e.GetErrorMessage().c_str());
        FUZZ_CHECK(!"a record that is there can be read");
    }
    FUZZ_CHECK(read == address);

    // What was read, stored again as the user's address, reads back the same
    // (when the code page holds all of it, in one record).
    if (const auto encoded = AfxToCodePage936(read);
        encoded && encoded->size() <= HOME_RECORD_SIZE) {
        WriteHomeRecord(read);
        FUZZ_CHECK(ReadHomeRecord() == read);
    }
    return 0;
}
