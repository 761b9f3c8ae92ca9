#include "browser/websearch.h"

namespace browser {

namespace {

std::string& SearchAddressSetting() {
    static std::string s_strSearchAddress;
    return s_strSearchAddress;
}

} // namespace

void SetSearchAddress(std::string_view searchAddress) {
    SearchAddressSetting() = searchAddress;
}

const std::string& GetSearchAddress() {
    return SearchAddressSetting();
}

} // namespace browser
