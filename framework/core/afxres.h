// The framework's standard command, string and window ids.
#pragma once

#include "afxtypes.h"

// Standard commands.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;

// Status bar panes.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;

// Control bar window ids.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_REBAR = 0xE804;
inline constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// Standard strings.
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr UINT AFX_IDS_UNTITLED = 61443;
inline constexpr UINT AFX_IDS_SAVEFILE = 61444;
inline constexpr UINT AFX_IDS_OPENFILE = 61447;
inline constexpr UINT AFX_IDS_ALLFILTER = 61446;
inline constexpr UINT AFX_IDS_UNNAMED_FILE = 61451;
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
inline constexpr UINT AFX_IDP_FILE_NONE = 61856;
inline constexpr UINT AFX_IDP_FILE_GENERIC = 61857;
inline constexpr UINT AFX_IDP_FILE_NOT_FOUND = 61858;
inline constexpr UINT AFX_IDP_FILE_BAD_PATH = 61859;
inline constexpr UINT AFX_IDP_FILE_TOO_MANY_OPEN = 61860;
inline constexpr UINT AFX_IDP_FILE_ACCESS_DENIED = 61861;
inline constexpr UINT AFX_IDP_FILE_INVALID_FILE = 61862;
inline constexpr UINT AFX_IDP_FILE_REMOVE_CURRENT = 61863;
inline constexpr UINT AFX_IDP_FILE_DIR_FULL = 61864;
inline constexpr UINT AFX_IDP_FILE_BAD_SEEK = 61865;
inline constexpr UINT AFX_IDP_FILE_HARD_IO = 61866;
inline constexpr UINT AFX_IDP_FILE_SHARING = 61867;
inline constexpr UINT AFX_IDP_FILE_LOCKING = 61868;
inline constexpr UINT AFX_IDP_FILE_DISKFULL = 61869;
inline constexpr UINT AFX_IDP_FILE_EOF = 61870;
inline constexpr UINT AFX_IDP_FILE_NOT_REGULAR = 61871;
inline constexpr UINT AFX_IDP_FILE_DEVICE = 61872;
