// The colour swatch button of the editors' dialogs.
#pragma once
#include <string>

#include "afx_ctrl.h"

namespace editorkit {

// A push button drawn as a swatch of its colour; a click asks for a new colour with the
// colour dialog while it is editable (the lock flag is 1), otherwise shows the program's
// text for a fixed colour. The button handles its own click; its owner does not see it.
class CColorButton : public CButton {
  DECLARE_DYNAMIC(CColorButton)
 public:
  CColorButton();
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  // The click: TRUE when a colour was chosen.
  BOOL OnClicked();
  void SetColor(COLORREF color);
  int m_bEditable = 1;
  COLORREF m_color = 0;

 protected:
  // The message shown for a click on a fixed colour (none: nothing is shown).
  virtual std::string FixedColorText() const { return {}; }
};

}  // namespace editorkit

// The swatch of the programs' dialogs: a click on a fixed colour shows the text the
// running program gives for it (none while it gives none).
class CColorButton : public editorkit::CColorButton {
  DECLARE_DYNAMIC(CColorButton)
 public:
  static void SetFixedColorText(std::string (*text)());

 protected:
  std::string FixedColorText() const override;
};
