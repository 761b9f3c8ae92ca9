// Whether a downloaded file may be handed to the desktop's program for its
// type. A downloaded file is the site's, not the user's: what could run
// code (a program, a script, a launcher, a page with scripts) is never
// handed over; the user is sent to its folder instead, where opening it is
// their own deliberate act.
#pragma once

#include <string_view>

namespace browser {

// What the desktop says of one of the file's types: its name (a MIME type)
// and whether it counts as something that can be run
// (g_content_type_can_be_executable).
struct CFileType {
    std::string_view type;
    bool bCanBeExecutable = false;
};

// True for a type that may be handed over. Plain text is the one type that
// can be executable and still opens only in an editor; every other such
// type is refused, and so are the desktop's launchers and the programs of
// other systems and runtimes that it would run (.exe, .jar, AppImage).
bool MayOpenType(const CFileType& type);

// True for a name that says it is a launcher or a program whatever its
// content (.desktop, .sh, .exe, ...).
bool IsProgramName(std::string_view name);

} // namespace browser
