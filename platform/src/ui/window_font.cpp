// The font of a window and its children.
#include "window_font.h"

#include <QFont>

#include "afx_gdi.h"
#include "ui_internal.h"

void platform::SetWindowFont(CWnd* wnd, const CFont& font) {
  QWidget* w = wnd ? ui::W(wnd->m_hWnd) : nullptr;
  if (!w) return;
  QFont f = w->font();
  f.setFamily(ui::Q(font.m_lf.lfFaceName));
  const int h = font.m_lf.lfHeight;
  // The sign of lfHeight only tells which height is meant, so -12 and 12 both give 12 pixels; 0
  // keeps the size.
  if (h != 0) f.setPixelSize(h < 0 ? -h : h);
  f.setBold(font.m_lf.lfWeight >= FW_BOLD);
  w->setFont(f);
}
