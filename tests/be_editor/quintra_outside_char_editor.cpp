// Quintra's character editor through the shipped start-up (the Qt UI services,
// offscreen): a BE font of TeX Gyre Heros glyphs opened from File>Open's path, its
// characters opened by a double click on their cells, the frames' titles and places,
// and the save question of a changed editor when it closes; screenshots.
#include <gtest/gtest.h>

#include <functional>

#include <QLabel>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "cell_outline_compare.h"
#include "be_glyphs.h"
#include "corvex_selection.h"
#include "heptal.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

namespace {
using namespace real_ui;

// The editor's save question (the Message dialog): its text kept, then the button of that
// text pressed.
Driver::Answer Choose(const char* button, std::vector<std::string>* asked) {
  return [button, asked](QWidget* w) {
    if (auto* label = w->findChild<QLabel*>()) asked->push_back(label->text().toStdString());
    if (QPushButton* b = Button(w, button)) b->click();
  };
}
using quintra_test::Main;

CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}

// A BE font of Heros' "a", "g" and "at" under their character codes, body 1000.
void WriteFont(const std::string& path) { quintra_test::WriteHerosFont(path, {{"a", 97}, {"g", 103}, {"at", 64}}, 1000); }

// The editor's fill against FreeType's unhinted rendering of the same Heros glyph at the
// editor's scale and place: the intersection over union of the pixels at least half
// covered.
double FillAgreement(quintra::ViewCharEditor* editor, int code, int* ink) {
  CRect client;
  editor->GetClientRect(&client);
  CRasterDC dc(client.Width(), client.Height());
  editor->OnPrepareDC(&dc);
  editor->OnDraw(&dc);
  // Where the em's origin lands, in device pixels (the stored character starts at its
  // xmin, the view's x origin moved by the left side bearing): the display's logical
  // position without rounding, through the device's linear mapping.
  const DisplayParams& t = editor->m_pDisplay->m_live;
  const double lsb = editor->m_CharData.m_header[9];
  const double lx = (t.originX - lsb) * t.drawZoom / 1000.0 - t.scrollX;
  const double ly = static_cast<double>(t.originY) * t.drawZoom / 1000.0 - t.scrollY;
  POINT m[2] = {{0, 0}, {20000, 20000}};
  dc.LPtoDP(m, 2);
  const double ax = (m[1].x - m[0].x) / 20000.0, ay = (m[1].y - m[0].y) / 20000.0;
  const double devX = m[0].x + ax * lx, devY = m[0].y + ay * ly;
  const double scale = ax * t.drawZoom / 1000.0;  // device pixels a glyph unit
  cell_compare::Face face(be_glyphs::font_path());
  if (!face.face || scale <= 0) return 0;
  FT_Set_Char_Size(face.face, 0, static_cast<FT_F26Dot6>(std::lround(scale * face.face->units_per_EM * 64)), 72, 72);
  if (FT_Load_Glyph(face.face, FT_Get_Char_Index(face.face, static_cast<FT_ULong>(code)),
                    FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return 0;
  const double fx = devX - std::floor(devX), fy = devY - std::floor(devY);
  FT_Outline_Translate(&face.face->glyph->outline, static_cast<FT_Pos>(std::lround(fx * 64)),
                       -static_cast<FT_Pos>(std::lround(fy * 64)));
  if (FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL) != 0) return 0;
  const FT_Bitmap& bm = face.face->glyph->bitmap;
  const int w = client.Width(), h = client.Height();
  std::vector<char> theirs(static_cast<size_t>(w * h), 0);
  const int bx = static_cast<int>(std::floor(devX)) + face.face->glyph->bitmap_left;
  const int by = static_cast<int>(std::floor(devY)) - face.face->glyph->bitmap_top;
  for (unsigned j = 0; j < bm.rows; ++j)
    for (unsigned i = 0; i < bm.width; ++i) {
      const int x = bx + static_cast<int>(i), y = by + static_cast<int>(j);
      if (x >= 0 && y >= 0 && x < w && y < h)
        theirs[static_cast<size_t>(y * w + x)] = bm.buffer[j * static_cast<unsigned>(bm.pitch) + i] >= 128;
    }
  int both = 0, either = 0;
  *ink = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool mine = GetGValue(dc.GetPixel(x, y)) < 128;
      const bool ft = theirs[static_cast<size_t>(y * w + x)];
      *ink += mine;
      both += mine && ft;
      either += mine || ft;
    }
  return either ? static_cast<double>(both) / either : 0;
}

struct QuintraCharEditorWindow : quintra_test::QuintraStart {
  static void Open(const std::string& font) { quintra_test::OpenFont(font); }
  // Double-clicks the cell of a character number.
  static quintra::ViewCharEditor* DoubleClick(int number) { return quintra_test::DoubleClickCell(FontView(), number); }
  static quintra::ViewCharFrame* FrameOf(quintra::ViewCharEditor* e) {
    return e ? dynamic_cast<quintra::ViewCharFrame*>(e->GetParentFrame()) : nullptr;
  }
  ScopedTempDir dir;
};

TEST_F(QuintraCharEditorWindow, ADoubleClickOpensTheCharacterAndASecondActivatesIt) {
  const std::string font = dir / "heros.be";
  WriteFont(font);
  Driver d;
  std::vector<std::string> asked;  // the texts of the save questions
  d.Then([&] { Open(font); });
  d.Then([&] {
    quintra::ViewCharEditor* a = DoubleClick(97);
    ASSERT_NE(a, nullptr);
    quintra::ViewCharFrame* frame = FrameOf(a);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(a->m_CharData.m_header[3], 97);
    EXPECT_EQ(std::string(frame->m_strTitle.str()), a->GetDocument()->GetTitle().str() + "--97 (0x61)");
    // The title stays the stored one whatever the framework proposes.
    EXPECT_EQ(std::string(frame->TitleHook("other").str()), std::string(frame->m_strTitle.str()));
    EXPECT_EQ(Main()->m_wndToolPalette.GetCurrentTool(), 0) << "the Arrow tool";
    const size_t frames = QuintraApp()->m_charFrameList.size();
    EXPECT_EQ(DoubleClick(97), a) << "the open frame is activated";
    EXPECT_EQ(QuintraApp()->m_charFrameList.size(), frames);
    const std::size_t live = platform::LiveGlobalBlocks();
    quintra::ViewCharEditor* g = DoubleClick(103);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g, a);
    EXPECT_EQ(QuintraApp()->m_charFrameList.size(), frames + 1);
    // Both editors right of the font window's strip.
    const CRect strip = quintra_test::WindowRect(*FontView()->GetParentFrame());
    EXPECT_GT(quintra_test::WindowRect(*FrameOf(g)).left, strip.left);
    EXPECT_EQ(quintra_test::WindowRect(*FrameOf(g)).left, quintra_test::WindowRect(*frame).left);
    Screenshot("quintra_char_editors.png");
    // An unchanged editor closes without a question.
    g->SaveUndoState();
    g->OnEditUndo();
    g->m_bModified = 0;
    FrameOf(g)->OnClose();
    platform::PumpFor(10);
    EXPECT_EQ(QuintraApp()->m_charFrameList.size(), frames);
    EXPECT_EQ(platform::LiveGlobalBlocks(), live) << "the editor's character and undo copies are freed";
    EXPECT_EQ(QuintraApp()->m_pCurrentCharFrame, frame);
    // Edit>Undo and Redo from the editor's menu; Undo Char Editing asks first.
    const std::int16_t lsb = a->m_CharData.m_header[9];
    a->SaveUndoState();
    a->m_CharData.m_header[9] = static_cast<std::int16_t>(lsb + 40);
    auto command = [&](UINT id) { FrameOf(a)->SendMessage(WM_COMMAND, id, 0); };
    command(quintra::ID_EDIT_UNDO);
    EXPECT_EQ(a->m_CharData.m_header[9], lsb);
    command(quintra::ID_EDIT_REDO);
    EXPECT_EQ(a->m_CharData.m_header[9], lsb + 40);
    command(quintra::ID_EDIT_UNDO_CHAR_EDITING);  // answered No
    EXPECT_EQ(a->m_CharData.m_header[9], lsb + 40) << "No keeps the edits";
    // A changed one asks; Cancel keeps it and stops the font's closing.
    FrameOf(a)->OnClose();
  });
  d.Answer_(Click(QMessageBox::No));
  d.Answer_(Choose("Cancel", &asked));
  d.Then([&] {
    quintra::ViewCharEditor* a = dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetDocument()->m_bContinueClose, 0);
    EXPECT_EQ(a->m_bModified, 1);
    // Save into a font that cannot be written: told, and the frame keeps its edits.
    a->GetDocument()->m_bReadOnly = TRUE;
    FrameOf(a)->OnClose();
  });
  d.Answer_(Choose("Save", &asked));
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    quintra::ViewCharEditor* a = dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_bModified, 1);
    a->GetDocument()->m_bReadOnly = FALSE;
    FrameOf(a)->OnClose();
  });
  d.Answer_(Choose("Don't Save", &asked));
  d.Then([&] {
    EXPECT_TRUE(QuintraApp()->m_charFrameList.empty());
    EXPECT_EQ(QuintraApp()->m_pCurrentCharFrame, nullptr);
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 5u);
  EXPECT_EQ(d.seen[0].text, "Do you want to reload the original data?");
  EXPECT_EQ(d.seen[1].text, "Message");
  EXPECT_EQ(d.seen[2].text, "Message");
  EXPECT_NE(d.seen[3].text.find("could not be written"), std::string::npos) << d.seen[3].text;
  EXPECT_EQ(d.seen[4].text, "Message");
  ASSERT_EQ(asked.size(), 3u);
  for (const std::string& text : asked) EXPECT_EQ(text, "Character 97  has been changed do you want to save it?");
}

TEST_F(QuintraCharEditorWindow, TheFilledCharactersAgreeWithFreeType) {
  const std::string font = dir / "heros.be";
  WriteFont(font);
  Driver d;
  d.Then([&] { Open(font); });
  d.Then([&] {
    for (int code : {97, 103, 64}) {
      quintra::ViewCharEditor* e = DoubleClick(code);
      ASSERT_NE(e, nullptr) << code;
      // The fill alone: the editor's guide layer and marks stay off for the measurement,
      // Fill switched on from the menu.
      quintra::DisplayBlock& s = e->m_settings;
      s.IsXMinMaxSet = s.IsGridsSet = s.IsBaseLineSet = s.IsSideBearingSet = s.IsLSBRSBGuideLineSet = 0;
      s.IsMarksSet = 0;
      QuintraApp()->m_print.SecondRectangle = 0;
      e->m_bEMSquare = 0;
      if (!s.IsFillDisplaySet) Main()->ExecuteCommand(quintra::ID_DISPLAY_FILL);
      EXPECT_EQ(s.IsFillDisplaySet, 1) << code;
      EXPECT_EQ(e->m_nDisplayMode, 0) << code;
      int ink = 0;
      const double iou = FillAgreement(e, code, &ink);
      EXPECT_GT(ink, 2000) << code;
      EXPECT_GE(iou, 0.98) << code;
      if (code == 97) Screenshot("quintra_char_editor_a.png");
    }
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
}


TEST_F(QuintraCharEditorWindow, TheDisplaySwitchesToggleAndCarryTheirMarks) {
  Driver d;
  d.Then([&] {
    WriteFont(dir / "heros.be");
    Open(dir / "heros.be");
  });
  d.Then([&] {
    quintra::ViewCharEditor* a = DoubleClick(103);
    quintra::ViewCharFrame* frame = FrameOf(a);
    ASSERT_NE(frame, nullptr);
    auto command = [&](UINT id) { frame->SendMessage(WM_COMMAND, id, 0); };
    auto state = [&](UINT id) { return frame->QueryCommand(id); };
    EXPECT_EQ(a->m_bEMSquare, QuintraApp()->m_display.IsFrame15000Set) << "the editor's copy of the setting";
    // The guide-line items are greyed until their list holds a line.
    auto clear = [] {
      editorkit::GuideLineList& list = QuintraApp()->m_horzGuideLines;
      if (list.m_hLines) GlobalFree(list.m_hLines);
      list.m_hLines = nullptr, list.m_nCount = 0;
    };
    clear();
    EXPECT_FALSE(state(quintra::ID_DISPLAY_HORZ_GUIDELINES).m_bEnabled);
    ASSERT_EQ(a->AddHorzGuideLine(700), 0);
    EXPECT_TRUE(state(quintra::ID_DISPLAY_HORZ_GUIDELINES).m_bEnabled);
    struct Switch {
      UINT id;
      std::function<int()> value;
    };
    const std::vector<Switch> switches = {
        {quintra::ID_DISPLAY_HORZ_GUIDELINES, [&] { return a->m_bHorzGuideLines; }},
        {quintra::ID_DISPLAY_DIGITIZING_NUMBER, [&] { return a->m_bDigitizingNumbers; }},
        {quintra::ID_DISPLAY_SECOND_EMSQUARE, [&] { return static_cast<int>(QuintraApp()->m_print.SecondRectangle); }},
        {quintra::ID_DISPLAY_MARKS, [&] { return a->m_settings.IsMarksSet; }},
        {quintra::ID_DISPLAY_FILL, [&] { return a->m_settings.IsFillDisplaySet; }},
        {quintra::ID_DISPLAY_GRIDS, [&] { return a->m_settings.IsGridsSet; }},
    };
    for (const Switch& s : switches) {
      const int before = s.value();
      EXPECT_EQ(state(s.id).m_nCheck, before) << s.id;
      command(s.id);
      EXPECT_EQ(s.value(), !before) << s.id;
      EXPECT_EQ(state(s.id).m_nCheck, !before) << s.id;
      command(s.id);
      EXPECT_EQ(s.value(), before) << s.id;
    }
    const int em = a->m_bEMSquare;
    command(quintra::ID_DISPLAY_EMSQUARE);
    EXPECT_EQ(a->m_bEMSquare, !em);
    // The menu bar is the editor's (141): its items are there, Edit Coordinates on offer
    // (its panel not shown yet).
    EXPECT_EQ(Main()->MenuText(quintra::ID_DISPLAY_MARKS).empty(), false);
    EXPECT_FALSE(Main()->MenuText(quintra::ID_VIEW_VH_GUIDE_LINES).empty());
    EXPECT_TRUE(state(quintra::ID_VIEW_EDIT_COORDINATE).m_bEnabled);
    EXPECT_EQ(state(quintra::ID_VIEW_EDIT_COORDINATE).m_nCheck, 0);
    // Fill off gives the outline mode, on the filled one.
    const int fill = a->m_settings.IsFillDisplaySet;
    command(quintra::ID_DISPLAY_FILL);
    EXPECT_EQ(a->m_nDisplayMode, fill ? 1 : 0);
    command(quintra::ID_DISPLAY_FILL);
    EXPECT_EQ(a->m_nDisplayMode, fill ? 0 : 1);
    // The switched-on layers are painted.
    a->m_bHorzGuideLines = 1, a->m_bDigitizingNumbers = 1;
    a->Invalidate(TRUE);
    platform::PumpFor(10);
    Screenshot("quintra_char_editor_switches.png");
    a->m_bModified = 0;
    frame->OnClose();
    platform::PumpFor(10);
    clear();
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
}

// The glyph point nearest a glyph position, as a client point of the editor.
CPoint ClientPointAt(quintra::ViewCharEditor* e, float x, float y) {
  CRect r;
  e->GetClientRect(&r);
  CPoint best(0, 0);
  double bestD = 1e30;
  for (int py = 0; py < r.Height(); ++py)
    for (int px = 0; px < r.Width(); ++px) {
      const CPoint g = e->ClientToGlyph(CPoint(px, py));
      const double d = std::hypot(g.x - x, g.y - y);
      if (d < bestD) bestD = d, best = CPoint(px, py);
    }
  return best;
}

// The points of a contour (from 0) of the edited character, and how many are selected.
struct ContourState {
  int points = 0, selected = 0;
};
ContourState Contour(quintra::ViewCharEditor* e, int contour) {
  ContourState s;
  QKCharData& g = e->m_CharData;
  HandleClass hk(g.m_hKinds, 1), hs(g.m_hSelect, 1);
  const auto* k = static_cast<const std::int16_t*>(hk.Lock());
  const auto* sel = static_cast<const int*>(hs.Lock());
  int c = -1;
  for (int i = 0; k && i < g.PointCount(); ++i) {
    if (k[i] == 12) ++c;
    if (c != contour) continue;
    ++s.points;
    s.selected += sel && sel[i] ? 1 : 0;
  }
  return s;
}

// V/H Guide Lines from the editor's menu: the font's x-height and descender depth join
// the horizontal lines (no cap line for a cap height of 0) before the dialog opens, and
// OK keeps the lists. A double click of the Arrow tool selects a partly selected contour
// whole and a second deselects it; one of Reorder Contour moves the contour to the end
// as an edit that Undo takes back.
TEST_F(QuintraCharEditorWindow, GuideLinesAndDoubleClicksFromTheEditor) {
  const std::string font = dir / "heros.be";
  WriteFont(font);
  Driver d;
  quintra::ViewCharEditor* a = nullptr;
  std::vector<int> lines;
  d.Then([&] {
    Open(font);
    CQuintraDoc* doc = FontView()->GetDocument();
    // Cap height 0, x-height 520.
    doc->m_header.Word(QKFontHeader::kCapHeight) = 0;
    doc->m_header.Word(QKFontHeader::kXHeight) = 520;
    editorkit::GuideLineList& list = QuintraApp()->m_horzGuideLines;
    if (list.m_hLines) GlobalFree(list.m_hLines);
    list.m_hLines = nullptr, list.m_nCount = 0;
  });
  d.Then([&] {
    a = DoubleClick(97);
    ASSERT_NE(a, nullptr);
    Main()->ExecuteCommand(quintra::ID_VIEW_VH_GUIDE_LINES);
  });
  d.Answer_([](QWidget* w) {
    if (QPushButton* ok = Button(w, "OK")) ok->click();
  });
  d.Then([&] {
    const editorkit::GuideLineList& list = QuintraApp()->m_horzGuideLines;
    if (list.m_hLines) {
      HandleClass h(list.m_hLines, 1);
      const auto* p = static_cast<const std::int32_t*>(h.Lock());
      lines.assign(p, p + list.m_nCount);
    }
    std::sort(lines.begin(), lines.end());
    // The Arrow tool's double click on the first contour.
    ASSERT_NE(a, nullptr);
    Main()->m_wndToolPalette.SetCurrentTool(0);
    QKCharData& g = a->m_CharData;
    float x0 = 0, y0 = 0;
    {
      HandleClass hx(g.m_hX, 1), hy(g.m_hY, 1), hs(g.m_hSelect, 1);
      x0 = static_cast<const float*>(hx.Lock())[0], y0 = static_cast<const float*>(hy.Lock())[0];
      auto* sel = static_cast<int*>(hs.Lock());
      sel[0] = sel[1] = 1;  // two points of the contour
    }
    const CPoint at = ClientPointAt(a, x0, y0);
    const int points = Contour(a, 0).points;
    ASSERT_GT(points, 2);
    a->OnLButtonDblClk(0, at);
    EXPECT_EQ(Contour(a, 0).selected, points) << "the whole contour";
    a->Invalidate(TRUE);
    platform::PumpFor(10);
    Screenshot("quintra_char_editor_contour.png");
    EXPECT_EQ(a->m_bSkipBand, 1);
    a->OnLButtonDblClk(0, at);
    EXPECT_EQ(Contour(a, 0).selected, 0) << "a second double click deselects it";
    EXPECT_EQ(a->m_bModified, 0) << "selecting is no edit";
    // Reorder Contour: the first contour becomes the last one.
    const int contours = 2;
    const int second = Contour(a, 1).points;
    Main()->m_wndToolPalette.SetCurrentTool(quintra::ID_TOOL_REORDER_CONTOUR - quintra::ID_TOOL_ARROW);
    a->OnLButtonDblClk(0, at);
    EXPECT_EQ(Contour(a, 0).points, second);
    EXPECT_EQ(Contour(a, contours - 1).points, points);
    EXPECT_EQ(Contour(a, contours - 1).selected, points) << "the moved contour is selected";
    EXPECT_EQ(a->m_bModified, 1);
    Main()->ExecuteCommand(quintra::ID_EDIT_UNDO);
    EXPECT_EQ(Contour(a, 0).points, points);
    // With the Scale tool and nothing selected, a paint selects every point.
    Corvex_DeSelectAllPoints(&a->m_CharData);
    Main()->m_wndToolPalette.SetCurrentTool(quintra::ID_TOOL_SCALE - quintra::ID_TOOL_ARROW);
    a->Invalidate(TRUE);
    platform::PumpFor(10);
    EXPECT_EQ(Contour(a, 0).selected, points);
    EXPECT_EQ(Contour(a, 1).selected, Contour(a, 1).points);
    EXPECT_FALSE(a->m_tracker.m_rect.IsRectEmpty()) << "the tracker round the character";
    Main()->m_wndToolPalette.SetCurrentTool(0);
    a->m_bModified = 0;
    FrameOf(a)->OnClose();
    platform::PumpFor(10);
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_GE(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].kind + ":" + d.seen[0].text, "dialog:Set Vertical and/or horizontal Guide Lines");
  EXPECT_EQ(lines, (std::vector<int>{-210, 520})) << "x-height and descender, no cap line";
}

// File>Close of a font with two changed editors asks for each; Cancel at the second
// keeps that editor and the font open.
TEST_F(QuintraCharEditorWindow, ClosingAFontAsksForEachChangedEditor) {
  const std::string font = dir / "heros.be";
  WriteFont(font);
  Driver d;
  d.Then([&] { Open(font); });
  d.Then([&] {
    for (int code : {97, 103}) {
      quintra::ViewCharEditor* e = DoubleClick(code);
      ASSERT_NE(e, nullptr);
      e->SaveUndoState();
    }
    Main()->ExecuteCommand(quintra::ID_FILE_CLOSE_FONT);
  });
  d.Answer_(Click(QMessageBox::No));
  d.Answer_(Click(QMessageBox::Cancel));
  d.Then([&] {
    EXPECT_NE(FontView(), nullptr) << "the font stays open";
    EXPECT_EQ(QuintraApp()->m_charFrameList.size(), 1u) << "the editor answered No closed";
    for (CFrameWnd* f : QuintraApp()->m_charFrameList)
      if (auto* frame = dynamic_cast<quintra::ViewCharFrame*>(f); frame && frame->m_pEditorView) {
        frame->m_pEditorView->m_bModified = 0;
      }
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 2u);
  EXPECT_NE(d.seen[0].text.find("has been changed"), std::string::npos);
  EXPECT_NE(d.seen[1].text.find("has been changed"), std::string::npos);
}

}  // namespace
