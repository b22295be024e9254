// The frame that every mouse and key event of a character editor runs in, whatever the
// outline model: a device context prepared for one event, a raster operation held for a
// scope, the modifier keys (Alt read from the keyboard state, since the message flags
// carry none), the pick tolerance of the event's zoom, the status read-out as wide as its
// text, the point tip's text, the cross-hair, and the points of the edited glyph read one
// at a time.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "afx_gdi.h"
#include "afx_frame.h"
#include "afx_win.h"
#include "big_scroll_view.h"
#include "display_routine.h"
#include "qk_char_data.h"

class CEditorMainFrame;

namespace editorkit {

// A device context of the view, prepared as for drawing, for one event (a screen context
// of the same mapping when the view has no window).
class EventDC {
 public:
  explicit EventDC(CView* view);
  ~EventDC();
  EventDC(const EventDC&) = delete;
  EventDC& operator=(const EventDC&) = delete;
  CDC* operator->() const { return m_dc; }
  CDC* get() const { return m_dc; }

 private:
  CView* m_view;
  CDC* m_dc;
  std::unique_ptr<CDC> m_own;
};

// Sets a raster operation for its lifetime.
class RopScope {
 public:
  RopScope(CDC* dc, int rop) : m_dc(dc), m_old(dc->SetROP2(rop)) {}
  ~RopScope() { m_dc->SetROP2(m_old); }
  RopScope(const RopScope&) = delete;
  RopScope& operator=(const RopScope&) = delete;

 private:
  CDC* m_dc;
  int m_old;
};

// Selects a GDI object for its lifetime.
class SelectScope {
 public:
  SelectScope(CDC* dc, CGdiObject* object) : m_dc(dc), m_old(dc->SelectObject(object)) {}
  ~SelectScope() {
    if (m_old) m_dc->SelectObject(m_old);
  }
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;

 private:
  CDC* m_dc;
  CGdiObject* m_old;
};

// The modifiers of one event: Control and Shift from the message flags, Alt from the
// key state.
struct Modifiers {
  bool ctrl = false, shift = false, alt = false;
};
Modifiers ReadModifiers(UINT flags);
// A key held by the full keyboard state (its high bit).
bool KeyInKeyboardState(int vk);
// Alt as the full keyboard state gives it.
inline bool AltInKeyboardState() { return KeyInKeyboardState(0x12); }

// The pick radius in whole pixels and its tolerance in glyph units at the context's zoom.
struct PickTolerance {
  int pixels = 0;
  float units = 0;
};
PickTolerance PickToleranceFor(DisplayRoutine& display, CDC* dc, float radius);

// Pane 1 of the main frame's status bar shows the text, as wide as the text in the bar's
// own font; the bar is updated at once.
void ShowStatusPane(CEditorMainFrame* main, const char* text);
// The glyph position read-out of a mouse move: "X = %ld Y = %ld ".
std::string PositionReadout(long x, long y);
// The point tip of the nearest point (contour and point counted from 1).
std::string PointTipText(int contour, int point, float x, float y);

// The nudge of an arrow key in glyph units (y up): the step, times 10 with Shift and 50
// with Shift and Tab (Tab alone does not multiply); false for any other key.
bool IsArrowKey(UINT key);
bool ArrowNudge(UINT key, int step, int& dx, int& dy);

// A zoom step about a logical point of the view: the zoom multiplied (or, out, divided)
// by the factor and handed to setZoom, which clamps it; when it changed, the view is
// centred on the point at the new zoom and repainted. False when the zoom stayed.
bool ZoomAboutPoint(CBigScrollView& view, DisplayParams& live, const std::function<void(int)>& setZoom,
                    CPoint logical, float factor, bool out);

// The client pixel around an estimate (two pixels each way) whose glyph point, by the
// view's own conversion, lies nearest to (x, y).
CPoint NearestClientPixel(CPoint estimate, const std::function<CPoint(CPoint)>& toGlyph, float x, float y);

// One point of a glyph (kind 0 and the origin outside the point list or its arrays).
short KindAt(const QKCharData& glyph, int i);
void PointAt(const QKCharData& glyph, int i, float& x, float& y);
// Sets one coordinate of a point (x when onX, else y), its kind and the other kept.
void SetPointCoordinate(QKCharData& glyph, int i, bool onX, float value);

}  // namespace editorkit
