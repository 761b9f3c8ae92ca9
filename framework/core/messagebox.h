// Message boxes, captioned with the application's name.
#pragma once

#include "afxtypes.h"

#include <functional>
#include <string_view>

enum : UINT {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_TYPEMASK = 0x0F,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
};

inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a modal message box; returns the button pressed. An OK box that
// names no icon gets the exclamation icon.
int AfxMessageBox(std::string_view text, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// What actually shows a box: the user-interface layer installs one; tests
// install their own to see what would be shown.
using AfxMessageBoxPresenter =
    std::function<int(std::string_view caption, std::string_view text, UINT nType)>;
AfxMessageBoxPresenter AfxSetMessageBoxPresenter(AfxMessageBoxPresenter presenter);
