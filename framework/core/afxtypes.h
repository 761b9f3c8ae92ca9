// Basic types shared by the whole framework.
#pragma once

#include <cstdint>

using UINT = unsigned int;
using BOOL = int;

// GLib defines the same two, as macros.
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

// Window styles the framework reads.
enum : uint32_t {
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_OVERLAPPEDWINDOW = 0x00CF0000,
    WS_TABSTOP = 0x00010000,
    FWS_ADDTOTITLE = 0x00008000,
};

// Show commands for a top-level window.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;

// Dialog results and the standard dialog button ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
