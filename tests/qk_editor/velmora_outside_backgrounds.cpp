// Backgrounds from real fonts: a QK font of DejaVu Sans, a QI typeface, a BE font of TeX
// Gyre Heros and an SC font of FreeType-rendered DejaVu letters each list their
// characters in the Background dialog and preview the chosen one through their own
// display library; the SC background is aligned at every paint and placed with its
// tracker; the three backgrounds are drawn before the character in the order SC, QK,
// BE; damaged background files list and draw nothing; Change Sense of Rotation turns a
// real contour (Shapely tells the orientation).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>

#include "be_glyphs.h"
#include "dorvel.h"
#include "feylon.h"
#include "gorsel.h"
#include "real_glyphs.h"
#include "sc_scans.h"
#include "tamrix.h"
#include "velmora_background_driver.h"

namespace {
using namespace velmora_bg;

// The letters of DejaVu Sans under their codes (body 2048, the font's em).
bool MakeDejaVuFont(const std::string& path) {
  // Creates the font, writes the changed header into the I/O buffer, then saves letter by letter
  // before the font itself is saved and closed. False means that no glyphs could be loaded or the
  // font could not be opened.
  std::string error;
  const std::vector<real_glyphs::Glyph>& glyphs = real_glyphs::dejavu_sans(&error);
  if (glyphs.empty()) {
    ADD_FAILURE() << error;
    return false;
  }
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 25;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  // Setting the word changes only the local header; Jorrel_UpdateFontHeader has to carry it into
  // the I/O buffer. The block ends the buffer's lock before characters are saved.
  h.Word(QKFontHeader::kBodySize) = 2048;
  {
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  for (const real_glyphs::Glyph& g : glyphs) {
    // Only glyphs with a one-letter name pass, A to Z and a to z, which gives the 52 characters
    // the dialog test expects. The cast is needed because isalpha is undefined for negative char
    // values.
    if (g.name.size() != 1 || !std::isalpha(static_cast<unsigned char>(g.name[0]))) continue;
    QKCharData c;
    real_glyphs::to_char_data(g, c);
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, static_cast<unsigned char>(g.name[0]), &c);
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return true;
}

// The first 20 glyphs of TeX Gyre Heros under their glyph indices (body 1000).
bool MakeHerosFont(const std::string& path) {
  std::string error;
  const std::vector<be_glyphs::Glyph>& glyphs = be_glyphs::heros(&error);
  if (glyphs.size() < 40) {
    ADD_FAILURE() << error;
    return false;
  }
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 26;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Kerbol_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  h.Word(QKFontHeader::kBodySize) = 1000;
  {
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  int written = 0;
  for (const be_glyphs::Glyph& src : glyphs) {
    // Glyphs without an outline, such as a space, are passed over, so the 20 written need not be
    // the first 20 indices. Once 20 are stored the rest of the loop does nothing.
    if (src.n() == 0 || written == 20) continue;
    QKCharData g;
    be_glyphs::to_char_data(src, g);
    // The glyph index becomes the character number, by which the tests later find the glyph in the
    // dialog's list.
    g.m_header[3] = static_cast<std::int16_t>(src.index);
    // Both start at -1, so a save that leaves one of them untouched is not counted as written.
    int ws = -1, fs = -1;
    Kerbol_SaveCharKXY_New(1, &p, src.index, &g, &ws, &fs);
    if (ws == 0 && fs == 0) ++written;
  }
  Kerbol_SaveFont(&p);
  Kerbol_CloseFont(&p);
  return written == 20;
}

// "ABCDEL" of DejaVu Sans rendered by FreeType at 100 dpi.
bool MakeScanFont(const std::string& path) {
  const auto glyphs = sc_scans::render(real_glyphs::font_path(), 100, "ABCDEL");
  // The file is written only if all six letters were rendered.
  return glyphs.size() == 6 && sc_scans::write_sc_font(path, glyphs);
}

// Looks for part as an unbroken run inside all and puts the index of the first match into at,
// which stays untouched if there is none. An empty part counts as not found, so a recording that
// caught nothing cannot pass a test.
bool Contains(const std::vector<std::string>& all, const std::vector<std::string>& part, size_t* at = nullptr) {
  if (part.empty() || part.size() > all.size()) return false;
  for (size_t i = 0; i + part.size() <= all.size(); ++i)
    if (std::equal(part.begin(), part.end(), all.begin() + static_cast<long>(i))) {
      if (at) *at = i;
      return true;
    }
  return false;
}

// Counts only calls that draw shapes, so pens and mapping modes do not make an empty picture look
// drawn. Matching at position 0 keeps "Polygon(" from also counting a "PolyPolygon(" entry.
int DrawingCalls(const std::vector<std::string>& log) {
  int n = 0;
  for (const std::string& s : log)
    for (const char* kind : {"Polyline(", "Polygon(", "PolyPolygon(", "LineTo(", "MoveTo("})
      if (s.rfind(kind, 0) == 0) ++n;
  return n;
}

// Builds one small font of each format in the test's own folder. A test names a file with
// Remember, and the Background dialog run by Define then opens it; DefineScan does both for a
// single scanned letter.
struct RealBackgroundTest : BackgroundTest {
  void SetUp() override {
    BackgroundTest::SetUp();
    qk = dir / "dejavu.qk", qi = dir / "numbers.qi", be = dir / "heros.be", sc = dir / "scan.sc";
    ASSERT_TRUE(MakeDejaVuFont(qk));
    ASSERT_TRUE(velmora_fonts::MakeFont(qi, 1, 6, 65));
    ASSERT_TRUE(MakeHerosFont(be));
    ASSERT_TRUE(MakeScanFont(sc));
  }
  void Remember(int format, const std::string& path) {
    VelmoraBackgrounds& b = app->m_backgrounds;
    // QK and QI share one field, as anything that is neither SC nor BE goes to QKFileName. The
    // last call also decides the current format: remembering SC and then QK leaves QK current.
    char* field = format == kBgSC ? b.SCFileName : (format == kBgBE ? b.BEFileName : b.QKFileName);
    std::snprintf(field, 256, "%s", path.c_str());
    b.CurrentFormat = format;
  }
  // Defines an SC background of the letter and shows it alone.
  void DefineScan(int letter) {
    Remember(kBgSC, sc);
    Define([letter](CBackgroundDlg& dlg) { Choose(dlg, letter); });
    ASSERT_TRUE(ed->m_bgSC.m_glyph.HoldsCharacter());
    ASSERT_EQ(ed->m_bgSC.m_bShown, 1);
  }
  std::string qk, qi, be, sc;
};

TEST_F(RealBackgroundTest, EachFormatListsItsCharactersAndPreviewsTheChosenOne) {
  struct Case {
    const char* name;
    std::string path;
    int format;
    int kind;  // container kind of the open font
    int count;
    int number;
    int body;
  };
  // A body of 0 marks the SC row, whose body size is known only after the scan's header has been
  // read.
  const Case cases[] = {
      {"QK", qk, kBgQK, 0, 52, 'g', 2048},
      {"QI", qi, kBgQI, 1, 6, 67, 15000},
      {"BE", be, kBgBE, 2, 20, be_glyphs::heros()[5].index, 1000},
      {"SC (.sc: kind 3)", sc, kBgSC, 3, 6, 'C', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Remember(c.format, c.path);
    QKCharData qkChar;
    SCCharData scChar;
    QKFontHeader header{};
    std::int16_t scHeader[79] = {};
    CBackgroundDlg dlg;
    // The dialog fills holders that belong to the caller, which is why the character can still be
    // checked after the dialog has closed its font.
    dlg.m_pQKChar = &qkChar, dlg.m_pSCChar = &scChar, dlg.m_pQKHeader = &header, dlg.m_pSCHeader = scHeader;
    dlg.m_nFormat = c.format;
    ScriptedDialogs dialogs;
    // The answer runs inside DoModal, the only time at which the font is open and the list filled.
    dialogs.answers.push_back([&](CDialog&) {
      EXPECT_EQ(dlg.m_nFormat, c.format);
      EXPECT_EQ(dlg.m_comboFormat.GetCurSel(), c.format);
      EXPECT_EQ(dlg.m_file.m_nContainerKind, c.kind);
      EXPECT_EQ(dlg.m_strBackgroundPath.str(), c.path);
      ASSERT_EQ(dlg.m_listChars.GetCount(), c.count);
      Choose(dlg, c.number);
      EXPECT_EQ(dlg.GetSelectedNumber(), c.number);
      // The preview: the red character, B x B font units on the control.
      const CRect r(0, 0, 240, 250);
      CRecordDC preview(240, 250);
      dlg.DrawPreview(&preview, r);
      // The header word is signed 16-bit; read as unsigned, a body above 32767 does not turn
      // negative.
      const int body = c.format == kBgSC ? static_cast<std::uint16_t>(scHeader[60]) : c.body;
      ASSERT_GT(body, 0);
      EXPECT_TRUE(Contains(preview.Calls(), {"SetMapMode(7)", "SetWindowExt(" + std::to_string(body) + "," +
                                                                   std::to_string(body) + ")"}));
      // The reference context gets the same mapping as the preview, then its setup calls are
      // cleared. What remains is the display library's own output, which must appear unbroken in
      // the preview.
      CRecordDC ref(240, 250);
      CPen red(PS_SOLID, 0, RGB(255, 0, 0));
      ref.SelectObject(&red);
      ref.SetMapMode(MM_ISOTROPIC);
      ref.SetWindowExt(body, body);
      // The negative height makes y grow upwards, and the origin sits at the bottom, 5 pixels from
      // the left.
      ref.SetViewportExt(r.Width(), -r.Height());
      ref.SetViewportOrg(5, r.Height());
      ref.ClearCalls();
      if (c.format == kBgSC)
        Dorvel_DisplayCharacter(&ref, &scChar, RGB(255, 0, 0), 0, 0, 1, 1, static_cast<float>(body), 0,
                                static_cast<float>(body));
      else if (c.format == kBgBE)
        Tamrix_DisplayCharacter(&ref, &qkChar, 1, RGB(255, 0, 0));
      else
        Feylon_DisplayCharacter(&ref, &qkChar, kDisplayOutline, RGB(255, 0, 0));
      // Without this check a reference holding only pen or mode calls could be found in a preview
      // that shows no character.
      EXPECT_GT(DrawingCalls(ref.Calls()), 0);
      EXPECT_TRUE(Contains(preview.Calls(), ref.Calls())) << preview.Text();
      dlg.OnOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The holders keep the character; the font is closed.
    EXPECT_FALSE(dlg.IsFontOpen());
    if (c.format == kBgSC) {
      EXPECT_TRUE(scChar.HoldsCharacter());
      EXPECT_EQ(scChar.m_header[3], c.number);
    } else {
      EXPECT_GT(qkChar.PointCount(), 0);
      EXPECT_EQ(qkChar.m_header[3], c.number);
    }
  }
}

TEST_F(RealBackgroundTest, AnEmptyRememberedQKFileStartsOnTheActiveFontViewsFont) {
  Remember(kBgQK, "");
  app->m_pActiveFontView = view;
  Define([this](CBackgroundDlg& dlg) {
    EXPECT_EQ(dlg.m_strBackgroundPath.str(), font);
    EXPECT_EQ(dlg.m_listChars.GetCount(), 12);
    Choose(dlg, 66);
  });
  // The choice reaches the editor's QK background, and OK also stores the path, so the next dialog
  // would no longer start from an empty name.
  EXPECT_EQ(ed->m_bgQK.m_glyph.m_header[3], 66);
  EXPECT_EQ(std::string(app->m_backgrounds.QKFileName), font);
}

TEST_F(RealBackgroundTest, ChangingTheFormatWithAFontOpenAsksFirstAndAnUnknownFileKeepsTheFont) {
  Remember(kBgSC, sc);
  Remember(kBgQK, qk);
  ScriptedUi ui;
  Define([&](CBackgroundDlg& dlg) {
    ASSERT_TRUE(dlg.IsFontOpen());
    // The answer must be queued before the selection, because the question is asked from within
    // UserSelect.
    ui.answers = {IDCANCEL};
    dlg.m_comboFormat.UserSelect(kBgSC);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Different Background Format ?");
    EXPECT_EQ(dlg.m_nFormat, kBgQK);
    // The combo box has already changed when the question appears, so Cancel has to set it back as
    // well as keep the format.
    EXPECT_EQ(dlg.m_comboFormat.GetCurSel(), kBgQK);
    EXPECT_EQ(dlg.m_listChars.GetCount(), 52);
    // An unknown file: the message with its path; the open font stays.
    const std::string notes = dir / "notes.txt";
    std::ofstream(notes) << "not a font";
    EXPECT_EQ(dlg.OpenBackgroundFile(notes.c_str()), 1);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text, "Sorry, can't tell font format of file \"" + notes + "\".");
    EXPECT_TRUE(dlg.IsFontOpen());
    EXPECT_EQ(dlg.m_listChars.GetCount(), 52);
    EXPECT_EQ(dlg.m_strBackgroundPath.str(), qk);
    // The two path members part here: m_strFileName holds the file last tried, m_strBackgroundPath
    // the font that is really open.
    EXPECT_EQ(dlg.m_strFileName.str(), notes);
    // OK to the question: the SC font opens (container kind 3).
    ui.answers = {IDOK};
    dlg.m_comboFormat.UserSelect(kBgSC);
    EXPECT_EQ(dlg.m_nFormat, kBgSC);
    EXPECT_EQ(dlg.m_file.m_nContainerKind, 3);
    EXPECT_EQ(dlg.m_listChars.GetCount(), 6);
    Choose(dlg, 'B');
  });
  EXPECT_EQ(app->m_backgrounds.CurrentFormat, kBgSC);
  EXPECT_EQ(ed->m_bgSC.m_glyph.m_header[3], 'B');
  EXPECT_EQ(ed->m_bgSC.m_strFontPath, sc);
}

TEST_F(RealBackgroundTest, TheScanIsAlignedAtEveryPaintWithoutChangingItsRecord) {
  DefineScan('A');
  // With the other two layers off, a recording holds the scan alone.
  ed->m_bgQK.m_bShown = ed->m_bgBE.m_bShown = 0;
  // Header words of the scan and the SC body, chosen so that r = 15000 / 7500 = 2.
  std::int16_t* h = ed->m_bgSC.m_glyph.m_header;
  h[9] = 10, h[11] = 20, h[12] = 5, h[13] = 105;
  ed->m_bgSC.m_header[60] = 7500;
  ed->m_bgSC.m_fXOffset = 30, ed->m_bgSC.m_fYOffset = -40, ed->m_bgSC.m_fXScale = 1.5f, ed->m_bgSC.m_fYScale = 0.5f;
  struct Case {
    int mode;
    float shift;  // minus the alignment
  };
  // Each shift is handed straight to the display call. Mode 2 halves without cutting the fraction:
  // 109 / 2 = 54.5, times 2 is 109, less 5000 is -4891, where whole-number division would give
  // -4892.
  const Case cases[] = {
      {0, 12},    // ((5 - 1) - 10) * 2 - (2000 - 2000) = -12
      {1, 9750},  // (20 + 105) * 2 - (2000 + 8000)
      {2, 4891},  // ((5 - 1 + 105) / 2) * 2 - 5000 = -4891
      {3, 1992},  // (5 - 1) * 2 - 2000
      {4, 7790},  // 105 * 2 - 8000
      {7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ed->m_bgSC.m_nMode = c.mode;
    // The reference call gets the stored offsets 30 and -40 unchanged and the shift as a separate
    // last argument, so alignment must not be mixed into the offsets.
    const auto expected = Record([&](CDC* dc) {
      ed->m_pDisplay->DisplaySCCharacter(dc, &ed->m_bgSC.m_glyph, ed->m_colBackgroundSC, 30, -40, 1.5f, 0.5f, 7500, 0,
                                         15000, c.shift);
    });
    EXPECT_GT(DrawingCalls(expected), 0);
    // Two paints, because an alignment added to the stored offset would look right the first time
    // and be applied twice the second.
    for (int paint = 0; paint < 2; ++paint) {
      EXPECT_EQ(Record([&](CDC* dc) { ed->DrawBackgrounds(dc); }), expected) << "paint " << paint;
      EXPECT_EQ(ed->m_bgSC.m_nMode, c.mode);
      EXPECT_EQ(ed->m_bgSC.m_fXOffset, 30.0f);
    }
  }
}

TEST_F(RealBackgroundTest, BackgroundsAreDrawnBeforeTheCharacterInTheOrderScQkBe) {
  DefineScan('E');
  Remember(kBgQK, qk);
  Define([](CBackgroundDlg& dlg) { Choose(dlg, 'o'); });
  Remember(kBgBE, be);
  // SetCurSel sends no selection message, so the handler that reads the character is called by
  // hand.
  Define([](CBackgroundDlg& dlg) { dlg.m_listChars.SetCurSel(3), dlg.OnSelchangeList1003(); });
  ed->m_bgSC.m_bShown = ed->m_bgQK.m_bShown = ed->m_bgBE.m_bShown = 1;
  ed->m_bgQK.m_bMarks = ed->m_bgBE.m_bMarks = 1;
  ed->m_bgSC.m_nMode = 7;  // no alignment
  // The outline gets a colour used by no background here, so its pen can be picked out of the
  // recorded paint further down.
  ed->m_colBackgroundSC = RGB(10, 20, 30), ed->m_colBackgroundQK = RGB(40, 50, 60), ed->m_colOutline = RGB(1, 2, 3);
  Record([&](CDC* dc) { ed->DrawBackgrounds(dc); });  // scale and align once
  // Records one layer with the other two hidden and then shows all three again. The array follows
  // the expected drawing order, so which = 0 is SC, 1 is QK and 2 is BE.
  auto only = [&](int which) {
    int* shown[3] = {&ed->m_bgSC.m_bShown, &ed->m_bgQK.m_bShown, &ed->m_bgBE.m_bShown};
    for (int i = 0; i < 3; ++i) *shown[i] = i == which;
    const auto log = Record([&](CDC* dc) { ed->DrawBackgrounds(dc); });
    for (int* s : shown) *s = 1;
    return log;
  };
  std::vector<std::string> sequence;
  for (int which : {0, 1, 2}) {
    const auto layer = only(which);
    EXPECT_GT(DrawingCalls(layer), 0) << which;
    sequence.insert(sequence.end(), layer.begin(), layer.end());
  }
  // Equality, not mere containment: nothing may be drawn before, between or after the three
  // layers.
  EXPECT_EQ(Record([&](CDC* dc) { ed->DrawBackgrounds(dc); }), sequence);
  // In the paint, before the character's own pen.
  const auto paint = Record([&](CDC* dc) { ed->OnDraw(dc); });
  size_t at = 0;
  ASSERT_TRUE(Contains(paint, sequence, &at));
  const auto character = std::find(paint.begin(), paint.end(), "SelectObject(pen 0 0 rgb(1,2,3))");
  ASSERT_NE(character, paint.end());
  // at + size - 1 is the index of the last background call, so the character's pen must come later
  // than all of them.
  EXPECT_GT(static_cast<size_t>(character - paint.begin()), at + sequence.size() - 1);
  // Not on a printer.
  CRecordDC printer(1000, 800, 96, true);
  ed->DrawBackgrounds(&printer);
  EXPECT_EQ(DrawingCalls(printer.Calls()), 0);
  ed->Invalidate(TRUE);
  Screenshot("velmora_backgrounds.png");
}

TEST_F(RealBackgroundTest, TheScanTrackerWidenedToTwiceDoublesTheXScaleAndKeepsTheOffset) {
  DefineScan('D');
  ed->m_bgSC.m_fXOffset = 100, ed->m_bgSC.m_fYOffset = 50;
  // The tracker frames the drawn scan: every run lies in its box (in character units).
  float box[4];
  ed->SCBackgroundBox(box);
  // k is the number of character units to one scan unit, 15000 divided by the scan's body. Passing
  // 15000 / k to PlacedRuns therefore hands back the body itself.
  const float k = 15000.0f / static_cast<std::uint16_t>(ed->m_bgSC.m_header[60]);
  const auto runs = dorvel::PlacedRuns(&ed->m_bgSC.m_glyph, 100, 50, 1, 1, 15000 / k, 0, 15000, 0);
  ASSERT_FALSE(runs.empty());
  for (const auto& run : runs) {
    for (float x : {run.x1, run.x2}) EXPECT_TRUE(x >= box[0] && x <= box[2]) << x;
    // The box holds left, bottom, right and top. The lower limit is eased by k, one scan unit.
    for (float y : {run.y1, run.y2}) EXPECT_TRUE(y >= box[1] - k && y <= box[3]) << y;
  }
  d.Tool(ID_TOOLS_SETSCBACKGROUND);
  ASSERT_EQ(ed->GetCurrentTool(), static_cast<int>(ID_TOOLS_SETSCBACKGROUND));
  // The tracker gets its rectangle when the editor paints, so waiting messages have to run before
  // it is read.
  platform::PumpFor(10);
  const CRect r = ed->m_tracker.m_rect;
  ASSERT_FALSE(r.IsRectEmpty());
  // The right handle dragged by the rectangle's width.
  const CPoint handle(r.right - 3, (r.top + r.bottom) / 2);
  // The moves are queued before the click because the tracker follows the mouse within the press
  // itself. The right handle ends one full width further out, so a width W becomes 2W and the x
  // scale goes from 1 to 2.
  platform::ScriptTrackerMoves({CPoint(handle.x + r.Width() / 2, handle.y), CPoint(handle.x + r.Width(), handle.y)});
  d.Click(handle);
  EXPECT_FLOAT_EQ(ed->m_bgSC.m_fXScale, 2.0f);
  EXPECT_FLOAT_EQ(ed->m_bgSC.m_fYScale, 1.0f);
  EXPECT_FLOAT_EQ(ed->m_bgSC.m_fXOffset, 100.0f);
  EXPECT_FLOAT_EQ(ed->m_bgSC.m_fYOffset, 50.0f);
  // Placing a background is no edit of the character: no undo copy, no modified flag.
  EXPECT_EQ(d.Undos(), 0);
  EXPECT_EQ(ed->m_bModified, 0);
  // The next paint frames the wider scan.
  platform::PumpFor(10);
  // Two pixels of slack cover the rounding from character units to the screen.
  EXPECT_NEAR(ed->m_tracker.m_rect.Width(), 2 * r.Width(), 2);
  // A press that moves nothing ends the tool.
  const CPoint still = ed->m_tracker.m_rect.CenterPoint();
  platform::ScriptTrackerMoves({still});
  d.Click(still);
  EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(ID_TOOLS_ARROW));
  EXPECT_TRUE(ed->m_tracker.m_rect.IsRectEmpty());
}

TEST_F(RealBackgroundTest, TheScanIsDrawnUprightAsFreeTypeRenderedIt) {
  // "L": the stem is the tallest run, at the left; the bar's right end is low.
  DefineScan('L');
  const auto runs = dorvel::PlacedRuns(&ed->m_bgSC.m_glyph, 0, 0, 1, 1, 1, 0, 1, 0);
  ASSERT_FALSE(runs.empty());
  // Each limit starts beyond any real coordinate, so the first run replaces all four.
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (const auto& r : runs) {
    EXPECT_EQ(r.x1, r.x2) << "one pixel column a run";
    xmin = std::min(xmin, r.x1), xmax = std::max(xmax, r.x1);
    ymin = std::min({ymin, r.y1, r.y2}), ymax = std::max({ymax, r.y1, r.y2});
  }
  // Lengths are compared as absolute values, so the order of a run's two ends does not matter.
  const auto tallest = std::max_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
    return std::abs(a.y2 - a.y1) < std::abs(b.y2 - b.y1);
  });
  EXPECT_LT(tallest->x1, xmin + (xmax - xmin) / 4) << "the stem stands at the left";
  EXPECT_GT(std::abs(tallest->y2 - tallest->y1), 0.8f * (ymax - ymin));
  // Only the tip of the bar reaches the rightmost column. In an upside-down picture it would lie
  // in the top quarter instead.
  for (const auto& r : runs)
    if (r.x1 == xmax) { EXPECT_LT(std::max(r.y1, r.y2), ymin + (ymax - ymin) / 4) << "the bar lies at the bottom"; }
}

TEST_F(RealBackgroundTest, DamagedBackgroundFilesListAndDrawNothing) {
  struct Case {
    const char* name;
    std::string path;
    int format;
    bool truncate;  // else: the middle overwritten with garbage
  };
  const std::string qk2 = dir / "bad.qk", be2 = dir / "bad.be", sc2 = dir / "bad.sc";
  std::filesystem::copy_file(qk, qk2), std::filesystem::copy_file(be, be2), std::filesystem::copy_file(sc, sc2);
  const std::string qk3 = dir / "garbage.qk", be3 = dir / "garbage.be", sc3 = dir / "garbage.sc";
  std::filesystem::copy_file(qk, qk3), std::filesystem::copy_file(be, be3), std::filesystem::copy_file(sc, sc3);
  const Case cases[] = {{"truncated QK", qk2, kBgQK, true},   {"truncated BE", be2, kBgBE, true},
                        {"truncated SC", sc2, kBgSC, true},   {"corrupt QK", qk3, kBgQK, false},
                        {"corrupt BE", be3, kBgBE, false},    {"corrupt SC", sc3, kBgSC, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.truncate) {
      std::filesystem::resize_file(c.path, 100);
    } else {
      std::fstream f(c.path, std::ios::in | std::ios::out | std::ios::binary);
      // The first 4096 bytes stay intact, so a corrupt file may still open and list characters.
      // That is why the checks for an empty list and no drawing apply to truncated files only.
      f.seekp(4096);
      // The garbage is computed and not random, so a failure comes back the same way in every run.
      for (int i = 0; i < 20000; ++i) f.put(static_cast<char>((i * 7919) ^ 0x5A));
    }
    // The snapshot is taken after the damage, as the final comparison is with the damaged file and
    // not with the good font.
    std::ifstream in(c.path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    Remember(c.format, c.path);
    // Clears what the previous case may have left, so anything drawn below comes from this file.
    ed->m_bgQK.m_glyph.FreeArrays();
    ed->m_bgQK.m_bShown = ed->m_bgBE.m_bShown = ed->m_bgSC.m_bShown = 0;
    ed->m_bgBE.m_glyph.FreeArrays(), ed->m_bgSC.m_glyph.FreeBlocks();
    Define([&](CBackgroundDlg& dlg) {
      if (c.truncate) { EXPECT_EQ(dlg.m_listChars.GetCount(), 0); }
      CRecordDC preview(200, 200);
      dlg.DrawPreview(&preview, CRect(0, 0, 200, 200));
      if (c.truncate) { EXPECT_EQ(DrawingCalls(preview.Calls()), 0); }
      // At most 30 entries are chosen. Nothing is asked of the result; the point is that damaged
      // characters can be read without bringing the program down.
      for (int line = 0; line < std::min(dlg.m_listChars.GetCount(), 30); ++line) {
        dlg.m_listChars.SetCurSel(line);
        dlg.OnSelchangeList1003();
      }
    });
    const auto drawn = Record([&](CDC* dc) { ed->DrawBackgrounds(dc); });
    if (c.truncate) { EXPECT_EQ(DrawingCalls(drawn), 0); }
    std::ifstream after(c.path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes)
        << "the file is not changed";
  }
}

TEST_F(RealBackgroundTest, ChangeSenseTurnsTheOrientationOfARealContour) {
  // The outer contour of DejaVu's "O", its orientation before and after by Shapely.
  const real_glyphs::Glyph* o = real_glyphs::find(real_glyphs::dejavu_sans(), "O");
  ASSERT_NE(o, nullptr);
  QKCharData c;
  real_glyphs::to_char_data(*o, c);
  // The glyph takes the number of the character being edited, 65, in place of its own.
  c.m_header[3] = 65;
  ed->m_CharData.CopyFrom(c);
  const GlyphPoints before = PointsOf(ed->m_CharData);
  d.Tool(ID_TOOLS_CHANGESENSE);
  platform::PumpFor(10);
  d.Click(d.At(before.x[0], before.y[0]));
  const GlyphPoints after = PointsOf(ed->m_CharData);
  ASSERT_EQ(after.x.size(), before.x.size());
  // The starting point keeps its place; only the order of the points after it is turned round.
  EXPECT_EQ(after.x[0], before.x[0]);
  EXPECT_EQ(after.y[0], before.y[0]);
  // The first contour's points (up to the next start point).
  auto ring = [](const GlyphPoints& p) {
    std::string s = "[";
    for (size_t i = 0; i < p.k.size(); ++i) {
      if (i > 0 && p.k[i] == 12) break;
      s += "(" + std::to_string(p.x[i]) + "," + std::to_string(p.y[i]) + "),";
    }
    return s + "]";
  };
  const std::string script = dir / "orientation.py";
  const std::string out = dir / "orientation.txt";
  // The stream is a temporary that closes at the end of the statement, so the script is complete
  // on disk before Python starts.
  std::ofstream(script) << "from shapely.geometry import LinearRing\n"
                        << "a = LinearRing(" << ring(before) << ")\n"
                        << "b = LinearRing(" << ring(after) << ")\n"
                        << "open('" << out << "', 'w').write('%d %d' % (a.is_ccw, b.is_ccw))\n";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script).c_str()), 0);
  std::ifstream in(out);
  // Both stay -1 if the result file cannot be opened, which the first check catches before the two
  // values are compared.
  int ccwBefore = -1, ccwAfter = -1;
  in >> ccwBefore >> ccwAfter;
  EXPECT_NE(ccwBefore, -1);
  EXPECT_NE(ccwBefore, ccwAfter) << "the signed area changes its sign";
  // The other contours are as they were.
  size_t second = 1;
  while (second < before.k.size() && before.k[second] != 12) ++second;
  // The reversal must stop at the next start point, so from there on each x has to match its old
  // value.
  for (size_t i = second; i < before.x.size(); ++i) EXPECT_EQ(after.x[i], before.x[i]) << i;
}

}  // namespace
