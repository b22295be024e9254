// The colour swatch button.
#include "color_button.h"

#include "afx_dialog.h"
#include "afx_gdi.h"
#include "ui_services.h"

namespace editorkit {

IMPLEMENT_DYNAMIC(CColorButton, CButton)

CColorButton::CColorButton() { MapCommand(ID_REFLECTED, BN_CLICKED, [this] { OnClicked(); }); }

// The swatch: the item filled with the colour, outlined with the device's current pen
// from the bottom left corner round to the bottom left corner again.
void CColorButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || !dis->pDC) return;
  const CRect r(dis->rcItem);
  CBrush brush(m_color);
  CDC* dc = dis->pDC;
  CBrush* old = dc->SelectObject(&brush);
  dc->FillSolidRect(&r, m_color);
  dc->SelectObject(old);
  dc->MoveTo(r.left, r.bottom - 1);
  dc->LineTo(r.left, r.top);
  dc->LineTo(r.right - 1, r.top);
  dc->LineTo(r.right - 1, r.bottom - 1);
  dc->LineTo(r.left, r.bottom - 1);
}

void CColorButton::SetColor(COLORREF color) {
  m_color = color;
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

BOOL CColorButton::OnClicked() {
  if (m_bEditable != 1) {
    const std::string text = FixedColorText();
    if (!text.empty()) AfxMessageBox(text, MB_OK);
    return FALSE;
  }
  COLORREF chosen = m_color;
  if (!Ui().ChooseColor(chosen)) return FALSE;
  SetColor(chosen);
  return TRUE;
}

}  // namespace editorkit

namespace {
std::string (*g_fixedColorText)() = nullptr;
}

IMPLEMENT_DYNAMIC_IN(CColorButton, editorkit, CColorButton)

void CColorButton::SetFixedColorText(std::string (*text)()) { g_fixedColorText = text; }

std::string CColorButton::FixedColorText() const { return g_fixedColorText ? g_fixedColorText() : std::string(); }
