// The window styles of the program's dialog templates and their controls.
#pragma once
#include "afx_win.h"

namespace dialog_styles {
inline constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
inline constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
inline constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
inline constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
inline constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
inline constexpr DWORD kRadioFirst = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
inline constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
}  // namespace dialog_styles
