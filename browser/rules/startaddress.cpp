#include "browser/rules/startaddress.h"

#include "browser/rules/address.h"

#include <glib.h>

#include <string>

namespace browser {

namespace {

// Whether every character of the argument is one the engine reads as it is
// written: printable ASCII, or a visible character beyond it (an
// international host or path, as "http://店铺.test/"), never a space, a
// control or formatting character (zero-width, text direction) or a byte
// that is no UTF-8.
bool HasOnlyVisibleCharacters(std::string_view argument) {
    if (!g_utf8_validate(argument.data(), static_cast<gssize>(argument.size()), nullptr))
        return false;
    const char* const end = argument.data() + argument.size();
    for (const char* p = argument.data(); p < end; p = g_utf8_next_char(p)) {
        const auto byte = static_cast<unsigned char>(*p);
        const bool bVisible =
            byte < 0x80 ? byte > 0x20 && byte < 0x7f : g_unichar_isgraph(g_utf8_get_char(p));
        if (!bVisible)
            return false;
    }
    return true;
}

} // namespace

bool IsWebAddressArgument(std::string_view argument) {
    if (argument.empty() || !HasOnlyVisibleCharacters(argument))
        return false;
    if (!AddressHasScheme(argument) || !IsNavigableHomeAddress(argument))
        return false;
    return IsWebPageAddress(argument);
}

} // namespace browser
