// The script the HTML view runs in pages: a file under res/web/, compiled
// into the program when it is built (see cmake/EmbedText.cmake), so using it
// reads no file at run time.
#pragma once

#include <string_view>

// res/web/has-selection.js: true while text is selected in the page.
extern const std::string_view g_strHasSelectionScript;
