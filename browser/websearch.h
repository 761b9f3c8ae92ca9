// The shop's search page that words typed in the address bar go to. The
// program names it once at start, from its build settings; until then
// words go nowhere.
#pragma once

#include <string>
#include <string_view>

namespace browser {

// searchAddress holds "%s" where the words go
// ("https://s.shop.example/search?q=%s").
void SetSearchAddress(std::string_view searchAddress);

const std::string& GetSearchAddress();

} // namespace browser
