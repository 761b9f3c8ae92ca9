// Resource data: menus, toolbars, accelerators, dialog templates, icons,
// strings and the version block. A program describes its resources as
// constant tables of these records; the framework's builders read them.
#pragma once

#include "afxtypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr UINT IDC_STATIC = 0xFFFF; // a control that is never addressed

struct CStringResource {
    UINT nID;
    std::string_view text;
};

struct CMenuItemResource {
    std::string_view caption; // '&' marks the mnemonic
    UINT nID;
};

struct CMenuPopupResource {
    std::string_view caption;
    std::span<const CMenuItemResource> items;
};

struct CMenuResource {
    UINT nID;
    std::span<const CMenuPopupResource> popups;
};

inline constexpr UINT ID_TOOLBAR_SEPARATOR = 0;

struct CToolBarResource {
    UINT nID;
    int cxButton;
    int cyButton;
    std::span<const UINT> buttons;            // ID_TOOLBAR_SEPARATOR for a gap
    std::span<const std::string_view> images; // one image per button, in button order
};

// Accelerator modifiers and the virtual keys the tables use.
enum : unsigned { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
enum : unsigned {
    VK_BACK = 0x08,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F6 = 0x75,
};

struct CAccelEntry {
    unsigned fVirt;
    unsigned key; // a VK_ code, or an upper-case letter
    UINT cmd;
};

struct CAccelResource {
    UINT nID;
    std::span<const CAccelEntry> entries;
};

// Window and control styles read by the dialog builder.
enum : uint32_t {
    SS_TYPEMASK = 0x0000001F,
    SS_ICON = 0x00000003,
    BS_TYPEMASK = 0x0000000F,
    BS_DEFPUSHBUTTON = 0x00000001,
};

struct CDialogItemResource {
    std::string_view className; // "STATIC", "EDIT" or "BUTTON"
    UINT nID;
    std::string_view text; // for an icon control: empty, see nIconID
    uint32_t dwStyle;
    short x, y, cx, cy; // dialog units
    UINT nIconID = 0;
};

struct CDialogResource {
    UINT nID;
    uint32_t dwStyle;
    short x, y, cx, cy;
    std::string_view caption;
    std::string_view fontFace;
    int nPointSize;
    std::span<const CDialogItemResource> items;
};

struct CIconImage {
    int nSize; // width and height in pixels
    std::span<const unsigned char> png;
};

struct CIconResource {
    UINT nID;
    std::span<const CIconImage> images; // smallest first
};

struct CVersionString {
    std::string_view key;
    std::string_view value;
};

struct CVersionResource {
    unsigned short fileVersion[4];
    unsigned short language;
    unsigned short codePage;
    std::span<const CVersionString> strings;

    std::string_view GetString(std::string_view key) const;
};

// Everything a program links in as resources.
struct CResourceModule {
    std::span<const CStringResource> strings;
    std::span<const CMenuResource> menus;
    std::span<const CToolBarResource> toolBars;
    std::span<const CAccelResource> accelerators;
    std::span<const CDialogResource> dialogs;
    std::span<const CIconResource> icons;
    const CVersionResource* version = nullptr;

    const CMenuResource* FindMenu(UINT nID) const;
    const CToolBarResource* FindToolBar(UINT nID) const;
    const CAccelResource* FindAccelerators(UINT nID) const;
    const CDialogResource* FindDialog(UINT nID) const;
    const CIconResource* FindIcon(UINT nID) const;
};

// The module that AfxLoadString and the builders read; the application
// object installs it when it is constructed.
void AfxSetResourceHandle(const CResourceModule* pModule);
const CResourceModule& AfxGetResourceHandle();

// A string from the program's table, else from the framework's own
// standard texts; empty when neither has it.
std::string AfxLoadString(UINT nID);

// Replaces "%1" in a format string, as the framework's message texts use it.
std::string AfxFormatString1(std::string_view format, std::string_view arg);
