// The colour swatch button: its drawing and its click, editable or fixed.
#include <gtest/gtest.h>

#include <optional>

#include "color_button.h"
#include "raster_dc.h"
#include "ui_services.h"

namespace {

// A program's button, with its own text for a fixed colour.
class ProgramButton : public editorkit::CColorButton {
 protected:
  std::string FixedColorText() const override { return "fixed"; }
};

TEST(ColorButton, SwatchFilledAndOutlinedWithTheCurrentPen) {
  editorkit::CColorButton b;
  b.m_color = RGB(10, 200, 30);
  CRasterDC dc(10, 7);
  CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
  dc.SelectObject(&pen);
  DRAWITEMSTRUCT dis{};
  dis.pDC = &dc;
  dis.rcItem = RECT{1, 1, 9, 6};
  b.DrawItem(&dis);
  const COLORREF red = RGB(255, 0, 0), fill = b.m_color, white = RGB(255, 255, 255);
  for (int x = 1; x < 9; ++x) {
    EXPECT_EQ(dc.GetPixel(x, 1), red) << x;  // top edge
    EXPECT_EQ(dc.GetPixel(x, 5), red) << x;  // bottom edge
    EXPECT_EQ(dc.GetPixel(x, 3), x == 1 || x == 8 ? red : fill) << x;
  }
  EXPECT_EQ(dc.GetPixel(0, 3), white);
  EXPECT_EQ(dc.GetPixel(9, 3), white);
  EXPECT_EQ(dc.GetPixel(4, 6), white);
  b.DrawItem(nullptr);  // nothing to draw on: nothing happens
}

TEST(ColorButton, ClickChoosesOrKeepsOrSaysTheColourIsFixed) {
  struct Case {
    int editable;
    bool program;
    std::optional<COLORREF> answer;
    BOOL chosen;
    COLORREF after;
    size_t messages;
  };
  const COLORREF start = RGB(1, 2, 3), picked = RGB(90, 80, 70);
  const Case cases[] = {
      {1, false, picked, TRUE, picked, 0},
      {1, true, std::nullopt, FALSE, start, 0},  // Cancel
      {0, true, picked, FALSE, start, 1},        // the program's text, no colour dialog
      {0, false, picked, FALSE, start, 0},       // no text of a program: silent
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    ui.colorAnswers.push_back(c.answer);
    ProgramButton program;
    editorkit::CColorButton plain;
    editorkit::CColorButton& b = c.program ? program : plain;
    b.m_color = start;
    b.m_bEditable = c.editable;
    EXPECT_EQ(b.OnClicked(), c.chosen);
    EXPECT_EQ(b.m_color, c.after);
    ASSERT_EQ(ui.shown.size(), c.messages);
    if (c.messages) EXPECT_EQ(ui.shown[0].text, "fixed");
    EXPECT_EQ(ui.colorAnswers.empty(), c.editable == 1) << "the dialog is asked only while editable";
  }
}

}  // namespace
