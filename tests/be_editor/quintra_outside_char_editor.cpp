// Quintra's character editor through the shipped start-up (the Qt UI services,
// offscreen): a BE font of TeX Gyre Heros glyphs opened from File>Open's path, its
// characters opened by a double click on their cells, the frames' titles and places,
// and the save question of a changed editor when it closes; screenshots.
#include <gtest/gtest.h>

#include <functional>

#include <QMessageBox>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "cell_outline_compare.h"
#include "be_glyphs.h"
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
using quintra_test::Main;

CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}

// A BE font of Heros' "a", "g" and "at" under their character codes, body 1000.
void WriteFont(const std::string& path) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  const std::map<std::string, int> wanted = {{"a", 97}, {"g", 103}, {"at", 64}};
  std::map<int, be_fonts::Char> chars;
  for (const be_glyphs::Glyph& g : glyphs) {
    auto it = wanted.find(g.name);
    if (it == wanted.end()) continue;
    be_fonts::Char& c = chars[it->second];
    c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
  }
  ASSERT_EQ(chars.size(), 3u);
  ASSERT_TRUE(be_fonts::Make(path, chars, {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kDistance, 210}}));
}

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
  static void Open(const std::string& font) {
    ASSERT_NE(QuintraApp()->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    ASSERT_NE(FontView(), nullptr);
  }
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
  d.Answer_(Click(QMessageBox::Cancel));
  d.Then([&] {
    quintra::ViewCharEditor* a = dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetDocument()->m_bContinueClose, 0);
    EXPECT_EQ(a->m_bModified, 1);
    // Save into a font that cannot be written: told, and the frame keeps its edits.
    a->GetDocument()->m_bReadOnly = TRUE;
    FrameOf(a)->OnClose();
  });
  d.Answer_(Click(QMessageBox::Yes));
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    quintra::ViewCharEditor* a = dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_bModified, 1);
    a->GetDocument()->m_bReadOnly = FALSE;
    FrameOf(a)->OnClose();
  });
  d.Answer_(Click(QMessageBox::No));
  d.Then([&] {
    EXPECT_TRUE(QuintraApp()->m_charFrameList.empty());
    EXPECT_EQ(QuintraApp()->m_pCurrentCharFrame, nullptr);
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 5u);
  EXPECT_EQ(d.seen[0].text, "Do you want to reload the original data?");
  EXPECT_EQ(d.seen[1].text, "Character 97  has been changed do you want to save it?");
  EXPECT_EQ(d.seen[2].text, "Character 97  has been changed do you want to save it?");
  EXPECT_NE(d.seen[3].text.find("could not be written"), std::string::npos) << d.seen[3].text;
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
      // The fill alone: the guide layer stays off for the measurement.
      quintra::DisplayBlock& s = QuintraApp()->m_display;
      s.IsXMinMaxSet = s.IsGridsSet = s.IsBaseLineSet = s.IsSideBearingSet = s.IsLSBRSBGuideLineSet = 0;
      QuintraApp()->m_print.SecondRectangle = 0;
      e->m_bEMSquare = 0;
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

}  // namespace
