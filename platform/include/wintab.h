// The tablet interface of the programs: information about the tablet, a context opened
// on a window that then receives one message per pen packet, reading a packet by its
// serial number, closing the context.
//
// Our own stand-in over the toolkit's tablet events: a pen on the window of an open
// context makes packets of four 32-bit values (buttons, x, y, normal pressure), the
// buttons reported as press and release events (low word the button, high word the
// event). Without a tablet device known to the toolkit the interface reports itself
// absent. Tests install a tablet and feed packets themselves.
#pragma once
#include <cstdint>

#include "afx_win.h"

struct HCTX__;
using HCTX = HCTX__*;

// Categories and indices of WTInfoA.
constexpr UINT WTI_INTERFACE = 1, WTI_STATUS = 2, WTI_DEFCONTEXT = 3, WTI_DEFSYSCTX = 4;
constexpr UINT IFC_WINTABID = 1, IFC_SPECVERSION = 2, IFC_IMPLVERSION = 3, IFC_NDEVICES = 4, IFC_NCURSORS = 5;
// Context options and packet data bits.
constexpr UINT CXO_SYSTEM = 0x0001, CXO_PEN = 0x0002, CXO_MESSAGES = 0x0004;
constexpr DWORD PK_CONTEXT = 0x0001, PK_STATUS = 0x0002, PK_TIME = 0x0004, PK_CHANGED = 0x0008,
                PK_SERIAL_NUMBER = 0x0010, PK_CURSOR = 0x0020, PK_BUTTONS = 0x0040, PK_X = 0x0080,
                PK_Y = 0x0100, PK_Z = 0x0200, PK_NORMAL_PRESSURE = 0x0400;
// Button events in the high word of a relative buttons value.
constexpr WORD TBN_NONE = 0, TBN_UP = 1, TBN_DOWN = 2;
// The packet message is the context's message base plus 0.
constexpr UINT WT_DEFBASE = 0x7FF0, WT_PACKET_OFFSET = 0;

struct LOGCONTEXTA {
  char lcName[40];
  UINT lcOptions;
  UINT lcStatus;
  UINT lcLocks;
  UINT lcMsgBase;
  UINT lcDevice;
  UINT lcPktRate;
  DWORD lcPktData;
  DWORD lcPktMode;
  DWORD lcMoveMask;
  DWORD lcBtnDnMask;
  DWORD lcBtnUpMask;
  LONG lcInOrgX, lcInOrgY, lcInOrgZ;
  LONG lcInExtX, lcInExtY, lcInExtZ;
  LONG lcOutOrgX, lcOutOrgY, lcOutOrgZ;
  LONG lcOutExtX, lcOutExtY, lcOutExtZ;
  std::int32_t lcSensX, lcSensY, lcSensZ;
  BOOL lcSysMode;
  int lcSysOrgX, lcSysOrgY;
  int lcSysExtX, lcSysExtY;
  std::int32_t lcSysSensX, lcSysSensY;
};

// The packet of a context opened with PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE.
struct PACKET {
  DWORD pkButtons;
  DWORD pkX;
  DWORD pkY;
  DWORD pkNormalPressure;
};

// Category 0 with no buffer: non-zero when the interface is present. WTI_INTERFACE
// IFC_NDEVICES: the number of devices (a UINT). WTI_DEFCONTEXT: the default context.
// Returns the bytes written (or that would be), 0 for what is not known.
UINT WTInfoA(UINT category, UINT index, void* output);
// Opens a context on the window; 0 on failure.
HCTX WTOpenA(HWND hwnd, LOGCONTEXTA* context, BOOL enable);
// Copies the packet of that serial number (and drops it and older ones); FALSE when the
// context holds no such packet.
BOOL WTPacket(HCTX context, UINT serial, void* packet);
BOOL WTClose(HCTX context);

namespace platform {
// Tests and the toolkit's tablet events: a tablet with that many devices (0 removes
// it: the interface is then absent).
void SetTabletDevices(int devices);
// Appends a packet to the context and sends its window the packet message (wParam the
// serial number, lParam the context). FALSE when the context is not open.
BOOL PostTabletPacket(HCTX context, const PACKET& packet);
// The context open on a window, or 0.
HCTX TabletContextOf(HWND hwnd);
// The number of contexts open now.
int OpenTabletContexts();
}  // namespace platform
