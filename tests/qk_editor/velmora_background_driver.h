// Background fonts and an editor for the background tests: QK and BE fonts of given
// body size written with the font libraries, an editor open on character 65 of a QK
// font, the Background dialog answered by a function, and the drawing calls of a layer
// recorded through the editor's own transform.
#pragma once
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "background_dlg.h"
#include "corvex_selection.h"
#include "velmora_dialogs.h"
#include "kerbol.h"
#include "lodrix.h"
#include "velmora_mouse_driver.h"
#include "wintab.h"

namespace velmora_bg {
using namespace velmora_test;
using namespace velmora_mouse;

using Contour = std::vector<std::tuple<short, float, float>>;

inline qitest::Glyph MakeGlyph(const std::vector<Contour>& contours, float total, float lsb) {
  qitest::Glyph g;
  for (const Contour& k : contours)
    for (auto [kind, x, y] : k) g.Add(kind, x, y);
  g.Finish(total, lsb);
  return g;
}

inline void Fill(QKCharData& c, const qitest::Glyph& g, int number) {
  c.FreeArrays();
  velmora_fonts::Fill(c, g);
  c.m_header[3] = static_cast<std::int16_t>(number);
  c.m_lLeftEdge = 0;
  c.m_lRightEdge = static_cast<std::int32_t>(g.h[8]);
}

// The edited character: a square 2000..8000 x 0..6000, total width 10000, LSB 2000.
inline const Contour kSquare = {{12, 2000, 0}, {13, 8000, 0}, {13, 8000, 6000}, {13, 2000, 6000}, {13, 2000, 0}};
// The background character: a box 400..900 x 0..700, total width 1200, LSB 100.
inline const Contour kBox = {{12, 400, 0}, {13, 900, 0}, {13, 900, 700}, {13, 400, 700}, {13, 400, 0}};
inline qitest::Glyph BoxGlyph() { return MakeGlyph({kBox}, 1200, 100); }

// A QK (kind 0) or BE (kind 2) font of the given characters, all the box, with a body size.
inline bool WriteFont(const std::string& path, int kind, int body, const std::vector<int>& numbers) {
  KorrinFileAccessParam p;
  p.m_nContainerKind = kind;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 24;
  p.AllocIOBuffer();
  QKFontHeader h{};
  if (kind == 2) Kerbol_OpenFont(&p, &h);
  else Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  h.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(body);
  {
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  bool ok = true;
  for (int n : numbers) {
    QKCharData c;
    Fill(c, BoxGlyph(), n);
    if (kind == 2) {
      int write = -1, flush = -1;
      Kerbol_SaveCharKXY_New(1, &p, n, &c, &write, &flush);
      ok = ok && write == 0 && flush == 0;
    } else {
      std::memcpy(p.m_szCommand, "write", 5);
      Lodrix_SaveCharKXY(&p, n, &c);
      std::memcpy(p.m_szCommand, "read ", 5);
    }
  }
  if (kind == 2) {
    Kerbol_SaveFont(&p);
    Kerbol_CloseFont(&p);
  } else {
    Lodrix_SaveFont(&p);
    Lodrix_CloseFont(&p);
  }
  return ok;
}

// The x and y extent of a glyph's points.
struct Box {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
inline Box BoxOf(QKCharData& c) {
  const GlyphPoints p = PointsOf(c);
  Box b;
  if (p.x.empty()) return b;
  b.xmin = *std::min_element(p.x.begin(), p.x.end()), b.xmax = *std::max_element(p.x.begin(), p.x.end());
  b.ymin = *std::min_element(p.y.begin(), p.y.end()), b.ymax = *std::max_element(p.y.begin(), p.y.end());
  return b;
}

struct BackgroundTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    platform::ClearKeyState();
    platform::SetTabletDevices(0);
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 12, 60));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    const auto& n = view->GetDocument()->Numbers();
    const int index = static_cast<int>(std::find(n.begin(), n.end(), 65) - n.begin());
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    ed = view->Cell(index)->m_pCharFrame ? view->Cell(index)->m_pCharFrame->m_pEditor : nullptr;
    ASSERT_NE(ed, nullptr);
    ed->SetFocus();
    platform::PumpFor(20);
    Fill(ed->m_CharData, MakeGlyph({kSquare}, 10000, 2000), 65);
    d.ed = ed;
    d.main = main;
  }
  void TearDown() override {
    platform::ClearKeyState();
    platform::SetTabletDevices(-1);
    VelmoraTest::TearDown();
  }
  // Define Background Char with the Background dialog answered by `answer` (then OK
  // unless it ended the dialog) and the Show background dialog confirmed.
  std::vector<UINT> Define(std::function<void(CBackgroundDlg&)> answer, bool ok = true) {
    ScriptedDialogs dialogs;
    dialogs.answers.push_back([answer, ok](CDialog& d) {
      auto& dlg = dynamic_cast<CBackgroundDlg&>(d);
      if (answer) answer(dlg);
      if (dlg.GetResult() == 0) {
        if (ok) dlg.OnOK();
        else dlg.OnCancel();
      }
    });
    dialogs.answers.push_back([](CDialog& d) { d.OnOK(); });
    // View>Define Background Char, as its key Ctrl+Shift+B gives it.
    EXPECT_TRUE(main->TranslateAccelerator('B', FVIRTKEY | FCONTROL | FSHIFT));
    return dialogs.shown;
  }
  // Selects the list line of a character number in the dialog.
  static void Choose(CBackgroundDlg& dlg, int number) {
    const int line = dlg.m_listChars.FindStringExact(-1, std::to_string(number).c_str());
    ASSERT_GE(line, 0) << number;
    dlg.m_listChars.SetCurSel(line);
    dlg.OnSelchangeList1003();
  }
  // The calls one drawing makes, through the editor's transform.
  std::vector<std::string> Record(const std::function<void(CDC*)>& draw) {
    CRecordDC dc;
    ed->OnPrepareDC(&dc);
    dc.ClearCalls();
    draw(&dc);
    return dc.Calls();
  }
  std::string font;
  CVelmoraView* view = nullptr;
  ViewCharEditor* ed = nullptr;
  Driver d;
};

}  // namespace velmora_bg
