// The home page record: the file "address.txt" in the current directory,
// exactly 50 bytes: the address in code page 936, padded with NUL bytes.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

inline constexpr size_t HOME_RECORD_SIZE = 50;
inline constexpr std::string_view HOME_RECORD_NAME = "address.txt";

// The text shown when an address is refused as the home page: only one that
// loads a web page over http or https may be one (browser::IsNavigableHomeAddress).
inline constexpr const char* HOME_ADDRESS_REFUSED_TEXT =
    "主页地址无效：只能使用 http 或 https 网址。";

// The address holds a character that code page 936 cannot store.
class CHomeAddressEncodingError : public std::runtime_error {
public:
    CHomeAddressEncodingError() : std::runtime_error("address not representable in GBK") {}
};

// The 50 bytes stored for an address already in code page 936: cut after 50
// bytes, never inside a double-byte character, and padded with NUL bytes.
std::string MakeHomeRecord(std::string_view codePageAddress);
// The address in a record's bytes: up to the first NUL, at most 50 bytes.
std::string ParseHomeRecord(std::string_view bytes);

// Stores the address (UTF-8) as the record in the current directory,
// replacing the old record in one step. Throws CHomeAddressEncodingError,
// or CFileException with the old record left whole.
void WriteHomeRecord(std::string_view address);
// Reads the record from the current directory; returns the address in
// UTF-8. Throws CFileException.
std::string ReadHomeRecord();
