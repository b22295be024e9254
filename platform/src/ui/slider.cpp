// The track bar over a QSlider.
#include <QSlider>

#include "afx_frame.h"
#include "afx_slider.h"
#include "ui_internal.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

using namespace platform::ui;

namespace {
// Null without a window or when the window is no QSlider; the setters below then do nothing and
// the getters give 0.
QSlider* S(const CWnd* w) { return w && w->m_hWnd ? qobject_cast<QSlider*>(W(w->m_hWnd)) : nullptr; }

// Reports to the parent as a horizontal scroll. The slider position is sent, not the value,
// because Qt emits actionTriggered with the position already moved and the value not yet updated.
void ToParent(QSlider* s, UINT code) {
  WndCore* c = Core(s);
  CWnd* parent = ParentObject(s);
  if (!c || !parent) return;
  DispatchScope scope;
  parent->OnHScroll(code, static_cast<UINT>(s->sliderPosition()), c->bound);
}

// Qt's press, move and release reach the bound object as left button messages. The point is (0, 0)
// in each of them, so a handler can't read the mouse's place from it.
void ToControl(QSlider* s, int what) {
  WndCore* c = Core(s);
  if (!c || !c->bound) return;
  DispatchScope scope;
  const CPoint p(0, 0);
  if (what == 0) c->bound->OnLButtonDown(MK_LBUTTON, p);
  else if (what == 1) c->bound->OnMouseMove(MK_LBUTTON, p);
  else c->bound->OnLButtonUp(0, p);
}
}  // namespace

namespace platform::ui {
QWidget* CreateTrackBar(QWidget* parent, DWORD style) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  // TBS_NOTICKS wins over TBS_BOTH when a style has both.
  s->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks
                     : (style & TBS_BOTH)  ? QSlider::TicksBothSides
                                           : QSlider::TicksBelow);
  s->setRange(0, 100);
  s->setPageStep(20);
  QObject::connect(s, &QAbstractSlider::actionTriggered, s, [s](int action) {
    // The track bar's codes are the scroll bar's.
    const UINT code = ScrollCodeOfAction(action);
    if (code == kNoScrollCode) return;
    ToParent(s, code);
    // A single step is complete at once, so its end follows directly; a drag gets its end from
    // sliderReleased.
    if (code != TB_THUMBTRACK) ToParent(s, TB_ENDTRACK);
  });
  QObject::connect(s, &QAbstractSlider::sliderPressed, s, [s] { ToControl(s, 0); });
  QObject::connect(s, &QAbstractSlider::sliderMoved, s, [s](int) { ToControl(s, 1); });
  QObject::connect(s, &QAbstractSlider::sliderReleased, s, [s] {
    // The object sees the button go up before the parent hears the final position and the end of
    // the drag.
    ToControl(s, 2);
    ToParent(s, TB_THUMBPOSITION);
    ToParent(s, TB_ENDTRACK);
  });
  return s;
}
}  // namespace platform::ui

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL) {
  if (QSlider* s = S(this)) s->setRange(minimum, maximum);
}
void CSliderCtrl::SetRangeMin(int minimum, BOOL) {
  if (QSlider* s = S(this)) s->setMinimum(minimum);
}
void CSliderCtrl::SetRangeMax(int maximum, BOOL) {
  if (QSlider* s = S(this)) s->setMaximum(maximum);
}
int CSliderCtrl::GetRangeMin() const { return S(this) ? S(this)->minimum() : 0; }
int CSliderCtrl::GetRangeMax() const { return S(this) ? S(this)->maximum() : 0; }
void CSliderCtrl::GetRange(int& minimum, int& maximum) const {
  minimum = GetRangeMin();
  maximum = GetRangeMax();
}
void CSliderCtrl::SetPos(int pos) {
  if (QSlider* s = S(this)) {
    // Blocked signals keep a position set while the thumb is held from coming back through
    // sliderMoved as a mouse move. Qt bounds the value to the range, so the range goes first:
    // within 0 to 100, 150 becomes 100.
    const QSignalBlocker block(s);
    s->setValue(pos);
  }
}
int CSliderCtrl::GetPos() const { return S(this) ? S(this)->value() : 0; }
void CSliderCtrl::SetTicFreq(int frequency) {
  if (QSlider* s = S(this)) s->setTickInterval(frequency);
}
int CSliderCtrl::GetTicFreq() const { return S(this) ? S(this)->tickInterval() : 0; }
void CSliderCtrl::SetPageSize(int size) {
  if (QSlider* s = S(this)) s->setPageStep(size);
}
int CSliderCtrl::GetPageSize() const { return S(this) ? S(this)->pageStep() : 0; }
void CSliderCtrl::SetLineSize(int size) {
  if (QSlider* s = S(this)) s->setSingleStep(size);
}
int CSliderCtrl::GetLineSize() const { return S(this) ? S(this)->singleStep() : 0; }
