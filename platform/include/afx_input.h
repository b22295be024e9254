// Input services of the window layer: the keyboard state, the mouse capture, cursors
// (loaded from the program's cursor resources or the system's stock ones) and the
// hit-test codes the cursor handler of a window is given.
#pragma once
#include <string>
#include <vector>

#include "afx_win.h"

using SHORT = std::int16_t;

// The left mouse button's virtual key (the modifiers' are in afx_win.h, the other keys
// in afx_frame.h).
constexpr int VK_LBUTTON = 0x01;

// The state of a key now: the high bit (0x8000, a negative SHORT) while it is down.
// Shift, Ctrl and Alt come from the desktop's modifier state; every key also from the
// presses and releases the program's windows have seen.
SHORT GetKeyState(int virtualKey);
// The 256 key states, 0x80 for each key held down. FALSE when the state cannot be read.
BOOL GetKeyboardState(BYTE* keys);

// The window that holds the mouse capture (moves and the release come to it even
// outside its client area), or null.
CWnd* SetCapture(CWnd* wnd);
BOOL ReleaseCapture();
CWnd* GetCapture();

// Cursors.
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
// Stock cursors (the system's own shapes).
enum : std::uintptr_t { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_SIZEALL = 32646 };
// A cursor of the program's resources by name, or a stock cursor by its IDC_ number;
// null when there is none.
HCURSOR LoadCursor(const char* name);
HCURSOR LoadStockCursor(std::uintptr_t id);
// Shows the cursor over the window whose cursor handler runs now (or the window under
// the pointer); null hides the pointer. Returns the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor the program set last (null: hidden or never set).
HCURSOR GetCursor();

// Hit-test codes of the cursor handler.
constexpr UINT HTERROR = static_cast<UINT>(-2), HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTBORDER = 18;
constexpr UINT WM_SETCURSOR = 0x0020, WM_KILLFOCUS = 0x0008, WM_SETFOCUS = 0x0007, WM_GETFONT = 0x0031,
               WM_IDLEUPDATECMDUI = 0x0363, WM_LBUTTONUP = 0x0202;

namespace platform {
// A cursor resource: rows of text, 'X' black, '.' white, anything else transparent (all
// rows of one width), and the hot spot.
struct CursorResource {
  std::string name;
  std::vector<std::string> rows;
  int hotX = 0, hotY = 0;
};
void RegisterCursor(const CursorResource& cursor);
const CursorResource* FindCursor(const char* name);
// The pixels a cursor shows: -1 transparent, else the COLORREF (tests).
int CursorPixel(HCURSOR cursor, int x, int y);
// True when the cursor shows no pixel at all.
bool IsInvisibleCursor(HCURSOR cursor);
// Tests: presses and releases a key in the layer's key state, as a key event would.
void SetKeyDown(int virtualKey, bool down);
// Tests: forgets every key held.
void ClearKeyState();
}  // namespace platform

// The wait cursor while the object lives (nested objects keep it until the outer one
// ends).
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
namespace platform {
// The number of wait cursors in force (for tests).
int WaitCursorDepth();
}  // namespace platform
