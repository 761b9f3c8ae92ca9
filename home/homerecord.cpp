#include "homerecord.h"

#include "framework/core/codepage.h"
#include "framework/core/file.h"

#include <algorithm>

std::string MakeHomeRecord(std::string_view codePageAddress) {
    std::string record(
        codePageAddress.substr(0, AfxCodePage936Prefix(codePageAddress, HOME_RECORD_SIZE)));
    record.resize(HOME_RECORD_SIZE, '\0');
    return record;
}

std::string ParseHomeRecord(std::string_view bytes) {
    bytes = bytes.substr(0, HOME_RECORD_SIZE);
    return std::string(bytes.substr(0, bytes.find('\0')));
}

void WriteHomeRecord(std::string_view address) {
    const auto encoded = AfxToCodePage936(address);
    if (!encoded)
        throw CHomeAddressEncodingError();
    AfxReplaceFile(HOME_RECORD_NAME, MakeHomeRecord(*encoded));
}

std::string ReadHomeRecord() {
    CFile file(HOME_RECORD_NAME, CFile::modeRead | CFile::shareExclusive);
    const auto nLength = static_cast<UINT>(std::min<uint64_t>(file.GetLength(), HOME_RECORD_SIZE));
    std::string buffer(nLength, '\0');
    buffer.resize(file.Read(buffer.data(), nLength));
    return AfxFromCodePage936(ParseHomeRecord(buffer));
}
