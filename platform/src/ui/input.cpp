// Keyboard state, mouse capture, cursors and the tablet interface of the window layer.
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QInputDevice>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "afx_input.h"
#include "ui_internal.h"
#include "wintab.h"

using namespace platform::ui;

// Process-wide input state of the layer, in one place.
namespace {
// Keeps the key table, the mouse capture, the current cursor and the open tablet contexts, and
// answers the system-style calls on them. Key events write the table through NoteKey and
// SetKeyDown; GetKeyState joins it with the live modifiers. A cursor is registered as rows of
// text, built once by LoadCursor and shown by SetCursor on the widget that SetCursorWindow named.
// A pen event travels through PostTabletPacket, which queues the packet and sends its serial
// number to the window, whose handler fetches it with WTPacket. The state is plain process-wide
// data without locks.
BYTE g_keys[256] = {};
// Not owned. GetCapture drops the pointer once the window's m_hWnd is null.
CWnd* g_capture = nullptr;
// Null outside a cursor handler, and it turns null by itself if the widget is destroyed; SetCursor
// then looks for the widget under the pointer.
QPointer<QWidget> g_cursorWidget;  // the window whose cursor handler runs now
HCURSOR g_cursor = nullptr;
// FindCursor hands out pointers into this map; they stay valid when other names are added, since
// map nodes do not move.
std::map<std::string, platform::CursorResource> g_cursorResources;
int g_tabletDevices = -1;  // -1: as the toolkit knows them
}  // namespace

// ------------------------------------------------------------------ keyboard

namespace platform::ui {
// Letters and digits need no table, because the toolkit's codes for them equal the virtual key
// codes: Key_A is 0x41 and sets g_keys[0x41] to 0x80. A key outside the cases leaves vk at 0 and
// is ignored.
void NoteKey(int qtKey, bool down) {
  int vk = 0;
  switch (qtKey) {
    case Qt::Key_Space: vk = 0x20; break;
    case Qt::Key_Tab: vk = 0x09; break;
    case Qt::Key_Shift: vk = VK_SHIFT; break;
    case Qt::Key_Control: vk = VK_CONTROL; break;
    case Qt::Key_Alt: vk = VK_MENU; break;
    default:
      if ((qtKey >= '0' && qtKey <= '9') || (qtKey >= 'A' && qtKey <= 'Z')) vk = qtKey;
  }
  if (vk) g_keys[vk] = down ? 0x80 : 0;
}

void SetCursorWindow(QWidget* w) { g_cursorWidget = w; }
}  // namespace platform::ui

namespace {
// Knows only Shift, Control and Alt; other codes give false, so GetKeyState then rests on the key
// table alone. Without an application there is no modifier state to query.
bool ModifierDown(int vk) {
  if (!QGuiApplication::instance()) return false;
  // While a message is handled, the modifiers it came with; else the desktop's now.
  Qt::KeyboardModifiers m;
  if (!platform::ui::MessageModifiers(&m)) m = QGuiApplication::queryKeyboardModifiers();
  switch (vk) {
    case VK_SHIFT: return (m & Qt::ShiftModifier) != 0;
    case VK_CONTROL: return (m & Qt::ControlModifier) != 0;
    case VK_MENU: return (m & Qt::AltModifier) != 0;
    default: return false;
  }
}
}  // namespace

// Down if either the table or the modifiers say so, so a Shift that was never noted still counts.
// The result is 0x8000, negative as a SHORT, or 0; the low toggle bit is never set. Codes outside
// 0 to 255 read as up.
SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  const bool down = (g_keys[virtualKey] & 0x80) != 0 || ModifierDown(virtualKey);
  return down ? static_cast<SHORT>(0x8000) : 0;
}

// The caller's array must hold 256 bytes. Each entry goes through GetKeyState, so live modifiers
// are included, and its 0x8000 becomes 0x80 here.
BOOL GetKeyboardState(BYTE* keys) {
  if (!keys) return FALSE;
  for (int vk = 0; vk < 256; ++vk) keys[vk] = (GetKeyState(vk) & 0x8000) ? 0x80 : 0;
  return TRUE;
}

void platform::SetKeyDown(int virtualKey, bool down) {
  if (virtualKey >= 0 && virtualKey < 256) g_keys[virtualKey] = down ? 0x80 : 0;
}

// Clears the table only: a modifier that is held still reads as down through ModifierDown.
void platform::ClearKeyState() { std::memset(g_keys, 0, sizeof g_keys); }

// ------------------------------------------------------------------ capture

CWnd* SetCapture(CWnd* wnd) {
  CWnd* old = g_capture;
  g_capture = wnd;
  return old;
}

BOOL ReleaseCapture() {
  g_capture = nullptr;
  return TRUE;
}

CWnd* GetCapture() {
  // A window that is gone holds nothing.
  if (g_capture && !g_capture->m_hWnd) g_capture = nullptr;
  return g_capture;
}

CWnd* CWnd::SetCapture() { return ::SetCapture(this); }

// ------------------------------------------------------------------ cursors

struct HCURSOR__ {
  // Stays the default cursor when LoadCursor runs without an application.
  QCursor cursor;
  // Row by row, width * height entries: 0 is black, 0xFFFFFF white. Empty for stock cursors, whose
  // width and height stay 0.
  std::vector<int> pixels;  // -1 transparent
  int width = 0, height = 0;
  bool invisible = false;
};

namespace {
// Owns the handles LoadCursor returns. They are held by pointer and never removed here, so a
// handle stays valid until the process ends.
std::map<std::string, std::unique_ptr<HCURSOR__>>& LoadedCursors() {
  static std::map<std::string, std::unique_ptr<HCURSOR__>> loaded;
  return loaded;
}
}  // namespace

// Registering a name again replaces its rows, but a handle already loaded under that name keeps
// its picture.
void platform::RegisterCursor(const CursorResource& cursor) { g_cursorResources[cursor.name] = cursor; }

const platform::CursorResource* platform::FindCursor(const char* name) {
  if (!name) return nullptr;
  auto it = g_cursorResources.find(name);
  return it == g_cursorResources.end() ? nullptr : &it->second;
}

// Returns the same handle for each call with the same name, and null for an unregistered one. The
// pixel table is filled even without an application, so CursorPixel and IsInvisibleCursor work
// there too.
HCURSOR LoadCursor(const char* name) {
  const platform::CursorResource* r = platform::FindCursor(name);
  if (!r) return nullptr;
  auto& slot = LoadedCursors()[r->name];
  if (slot) return slot.get();
  auto c = std::make_unique<HCURSOR__>();
  c->height = static_cast<int>(r->rows.size());
  // Rows may differ in length: the longest sets the width and the rest of a shorter row stays
  // transparent. Rows "X." and "X" give a 2 by 2 table of 0, 0xFFFFFF, 0, -1.
  for (const std::string& row : r->rows) c->width = std::max(c->width, static_cast<int>(row.size()));
  c->pixels.assign(static_cast<size_t>(c->width * c->height), -1);
  bool any = false;
  for (int y = 0; y < c->height; ++y)
    for (int x = 0; x < static_cast<int>(r->rows[static_cast<size_t>(y)].size()); ++x) {
      const char ch = r->rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (ch == 'X' || ch == '.') {
        c->pixels[static_cast<size_t>(y * c->width + x)] = ch == 'X' ? 0 : 0xFFFFFF;
        any = true;
      }
    }
  // A picture without a single X or dot, also one without rows, counts as invisible and gets the
  // blank cursor below.
  c->invisible = !any;
  if (QGuiApplication::instance()) {
    if (c->invisible) {
      c->cursor = QCursor(Qt::BlankCursor);
    } else {
      QImage image(std::max(1, c->width), std::max(1, c->height), QImage::Format_ARGB32);
      image.fill(Qt::transparent);
      for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x) {
          const int p = c->pixels[static_cast<size_t>(y * c->width + x)];
          if (p >= 0) image.setPixel(x, y, p == 0 ? 0xFF000000u : 0xFFFFFFFFu);
        }
      c->cursor = QCursor(QPixmap::fromImage(image), r->hotX, r->hotY);
    }
  }
  slot = std::move(c);
  return slot.get();
}

// One shared handle per id, made at first use; an id outside the cases gives null before a slot is
// created.
HCURSOR LoadStockCursor(std::uintptr_t id) {
  static std::map<std::uintptr_t, std::unique_ptr<HCURSOR__>> stock;
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (id) {
    case IDC_ARROW: shape = Qt::ArrowCursor; break;
    case IDC_IBEAM: shape = Qt::IBeamCursor; break;
    case IDC_WAIT: shape = Qt::WaitCursor; break;
    case IDC_CROSS: shape = Qt::CrossCursor; break;
    case IDC_SIZEALL: shape = Qt::SizeAllCursor; break;
    default: return nullptr;
  }
  auto& slot = stock[id];
  if (!slot) {
    slot = std::make_unique<HCURSOR__>();
    slot->cursor = QCursor(shape);
  }
  return slot.get();
}

// Null hides the pointer by setting the blank cursor. The handle is remembered even when no widget
// is found to show it on.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor;
  g_cursor = cursor;
  // A running cursor handler means its own viewport; otherwise the widget under the mouse takes
  // the cursor.
  QWidget* w = g_cursorWidget;
  if (!w && QApplication::instance()) w = QApplication::widgetAt(QCursor::pos());
  if (w) {
    if (cursor) w->setCursor(cursor->cursor);
    else w->setCursor(Qt::BlankCursor);
  }
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

// -1 stands both for a transparent pixel and for a point outside the picture, so stock cursors
// give -1 everywhere.
int platform::CursorPixel(HCURSOR cursor, int x, int y) {
  if (!cursor || x < 0 || y < 0 || x >= cursor->width || y >= cursor->height) return -1;
  return cursor->pixels[static_cast<size_t>(y * cursor->width + x)];
}

bool platform::IsInvisibleCursor(HCURSOR cursor) { return cursor && cursor->invisible; }

// ------------------------------------------------------------------ tablet

struct HCTX__ {
  HWND hwnd = nullptr;
  LOGCONTEXTA context{};
  std::deque<std::pair<UINT, PACKET>> packets;  // by serial number, oldest first
  // Rises by one per packet, which keeps the queue sorted by serial; WTPacket depends on that
  // order.
  UINT nextSerial = 1;
};

namespace {
// Owns the contexts. An HCTX is the bare address of one, and growing the vector moves only the
// owning pointers, so open handles stay valid.
std::vector<std::unique_ptr<HCTX__>>& Contexts() {
  static std::vector<std::unique_ptr<HCTX__>> contexts;
  return contexts;
}

// Compares addresses without reading through the handle, so one that was closed can be passed in.
bool Known(HCTX c) {
  for (const auto& p : Contexts())
    if (p.get() == c) return true;
  return false;
}

// A count set by SetTabletDevices wins, including 0 for no tablet; otherwise the pens, airbrushes
// and pucks the toolkit reports are counted.
int TabletDevices() {
  if (g_tabletDevices >= 0) return g_tabletDevices;
  if (!QGuiApplication::instance()) return 0;
  int n = 0;
  for (const QInputDevice* d : QInputDevice::devices())
    if (d->type() == QInputDevice::DeviceType::Stylus || d->type() == QInputDevice::DeviceType::Airbrush ||
        d->type() == QInputDevice::DeviceType::Puck)
      ++n;
  return n;
}

constexpr std::size_t kMaxQueued = 4096;  // packets nobody reads are dropped, oldest first
}  // namespace

// The return value is the size of the answer, and a null output asks for that size alone. Category
// 0 only tells that the interface is present and writes nothing.
UINT WTInfoA(UINT category, UINT index, void* output) {
  const int devices = TabletDevices();
  if (devices <= 0) return 0;  // no tablet: the interface is absent
  if (category == 0) return 1;
  if (category == WTI_INTERFACE && index == IFC_NDEVICES) {
    if (output) *static_cast<UINT*>(output) = static_cast<UINT>(devices);
    return sizeof(UINT);
  }
  if (category == WTI_DEFCONTEXT || category == WTI_DEFSYSCTX) {
    if (output) {
      LOGCONTEXTA c{};
      std::snprintf(c.lcName, sizeof c.lcName, "%s", "Default Digitizing");
      c.lcOptions = category == WTI_DEFSYSCTX ? CXO_SYSTEM : 0;
      c.lcMsgBase = WT_DEFBASE;
      c.lcPktData = PK_BUTTONS | PK_X | PK_Y;
      c.lcMoveMask = PK_X | PK_Y;
      c.lcBtnDnMask = c.lcBtnUpMask = 0xFFFFFFFFu;
      c.lcInExtX = c.lcOutExtX = 65536;
      c.lcInExtY = c.lcOutExtY = 65536;
      std::memcpy(output, &c, sizeof c);
    }
    return sizeof(LOGCONTEXTA);
  }
  return 0;
}

// Copies the caller's context, so later changes to that structure have no effect here. The last
// argument is ignored.
HCTX WTOpenA(HWND hwnd, LOGCONTEXTA* context, BOOL) {
  if (!hwnd || !context || TabletDevices() <= 0) return nullptr;
  auto c = std::make_unique<HCTX__>();
  c->hwnd = hwnd;
  c->context = *context;
  HCTX h = c.get();
  Contexts().push_back(std::move(c));
  return h;
}

// Asking for a serial also discards the older packets. With 5, 6 and 7 queued, asking for 6 drops
// 5, hands out 6 and leaves 7; asking for 5 after that fails. A null packet just removes the
// entry.
BOOL WTPacket(HCTX context, UINT serial, void* packet) {
  if (!context || !Known(context)) return FALSE;
  auto& q = context->packets;
  while (!q.empty() && q.front().first < serial) q.pop_front();
  if (q.empty() || q.front().first != serial) return FALSE;
  if (packet) std::memcpy(packet, &q.front().second, sizeof(PACKET));
  q.pop_front();
  return TRUE;
}

BOOL WTClose(HCTX context) {
  auto& all = Contexts();
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it->get() == context) {
      all.erase(it);
      return TRUE;
    }
  return FALSE;
}

// A negative count returns to the toolkit's own list of devices.
void platform::SetTabletDevices(int devices) { g_tabletDevices = devices < 0 ? -1 : devices; }

// The packet is queued before the message goes out, because the handler fetches it by the serial
// in the message. If the window is not found the result is FALSE, yet the packet stays queued.
BOOL platform::PostTabletPacket(HCTX context, const PACKET& packet) {
  if (!context || !Known(context)) return FALSE;
  const UINT serial = context->nextSerial++;
  context->packets.emplace_back(serial, packet);
  while (context->packets.size() > kMaxQueued) context->packets.pop_front();
  CWnd* wnd = CWnd::FromHandlePermanent(context->hwnd);
  if (!wnd) return FALSE;
  // Read before sending: the handler may close the context, and nothing touches it afterwards.
  const UINT message = context->context.lcMsgBase + WT_PACKET_OFFSET;
  wnd->SendMessage(message, static_cast<WPARAM>(serial), reinterpret_cast<LPARAM>(context));
  return TRUE;
}

// With several contexts on one window, the one opened first answers. Null makes ViewArea leave the
// pen event to the toolkit.
HCTX platform::TabletContextOf(HWND hwnd) {
  for (const auto& c : Contexts())
    if (c->hwnd == hwnd) return c.get();
  return nullptr;
}

int platform::OpenTabletContexts() { return static_cast<int>(Contexts().size()); }
