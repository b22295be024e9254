// The Functions menu and File>Save of Quintra's character editor through the shipped
// start-up (Qt UI services, offscreen) on TeX Gyre Heros characters: Improve Points on
// a double point, an open contour and missing extremes, Contouring and Hidden Line
// against Shapely, the numeric transforms, Merge Character and Ctrl+S read back with
// Kerbol.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenu>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "quintra_function_dialogs.h"
#include "be_glyphs.h"
#include "be_shapes.h"
#include "corvex_selection.h"
#include "merge_character_dlg.h"
#include "mouse_driver.h"
#include "quintra_dialog_answers.h"
#include "quintra_shipped.h"
#include "run_command.h"

namespace {
using namespace quintra_test;
using namespace quintra_answers;
using mouse_driver::GlyphPoints;
using mouse_driver::PointsOf;

constexpr int kO = 111, kH = 72, kBigO = 79, kD = 68;



// The character's points and header words, for byte-for-byte comparisons.
struct Snapshot {
  GlyphPoints p;
  std::vector<std::int16_t> header;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Snap(QKCharData& c) { return {PointsOf(c), std::vector<std::int16_t>(c.m_header, c.m_header + 17)}; }

// Heros glyphs by name under their numbers, with the given changes, body 15000; scale 15
// puts the font's 1000-unit em on the body.
be_fonts::Char HerosChar(const std::string& name, float scale = 1) {
  be_fonts::Char c;
  for (const be_glyphs::Glyph& g : be_glyphs::heros())
    if (g.name == name) c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
  c.advance = int(std::lround(c.advance * scale));
  for (float& v : c.x) v = std::round(v * scale);
  for (float& v : c.y) v = std::round(v * scale);
  return c;
}
void WriteFont(const std::string& path, const std::map<int, be_fonts::Char>& chars) {
  ASSERT_TRUE(be_fonts::Make(path, chars, {{QKFontHeader::kBodySize, 15000}, {QKFontHeader::kDistance, 210}}));
}

// The points as lines "kind x y" for the Shapely script.
void WritePoints(const GlyphPoints& p, const std::string& file) {
  std::ofstream out(file);
  for (size_t i = 0; i < p.k.size(); ++i) out << p.k[i] << ' ' << p.x[i] << ' ' << p.y[i] << '\n';
}
// Shapely's reference area and the result's.
std::pair<double, double> Areas(const std::string& args) {
  std::string printed;
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/be_editor/check_function_areas.py " + args;
  EXPECT_EQ(run_command(cmd, &printed), 0) << printed;
  double ref = 0, res = 0;
  std::sscanf(printed.c_str(), "%lf %lf", &ref, &res);
  return {ref, res};
}

// Quits with every changed editor's question answered "Don't Save".
void QuitDiscarding(Driver& d) {
  for (int i = 0; i < 4; ++i) d.Answer_([](QWidget* w) { Press(w, "Don't Save"); });
  QuintraStart::Quit();
}

quintra::ViewCharEditor* Editor() { return dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor); }

// ------------------------------------------------------------------ Improve Points

// Each defect, found by its check in "Display only" (the character untouched, the marks
// shown and removed by the next Improve Points), corrected by OK, and not found again.
TEST_F(QuintraStart, ImprovePointsFindsShowsAndCorrectsDoublePointsOpenContoursAndMissingExtremes) {
  ScopedTempDir dir;
  const std::string font = dir / "defects.be";
  std::map<int, be_fonts::Char> chars;
  {
    be_fonts::Char o = HerosChar("o");
    // A second anchor on the first anchor after the start.
    size_t j = 1;
    while (j < o.kinds.size() && o.kinds[j] == 14) ++j;
    o.kinds.insert(o.kinds.begin() + static_cast<long>(j) + 1, 13);
    o.x.insert(o.x.begin() + static_cast<long>(j) + 1, o.x[j]);
    o.y.insert(o.y.begin() + static_cast<long>(j) + 1, o.y[j]);
    chars[kO] = o;
    be_fonts::Char h = HerosChar("H");
    // The closing point goes: the contour ends before its start.
    h.kinds.pop_back(), h.x.pop_back(), h.y.pop_back();
    chars[kH] = h;
    be_fonts::Char big = HerosChar("O");
    // Turned by 25 degrees about its middle: no anchor is an extreme any more.
    const float cx = 5500, cy = 5300, a = 25.0f * 3.14159265f / 180.0f;
    for (size_t i = 0; i < big.x.size(); ++i) {
      const float dx = big.x[i] - cx, dy = big.y[i] - cy;
      big.x[i] = cx + dx * std::cos(a) - dy * std::sin(a);
      big.y[i] = cy + dx * std::sin(a) + dy * std::cos(a);
    }
    chars[kBigO] = big;
  }
  WriteFont(font, chars);
  struct Case {
    int number;
    int check;  // the check box
  };
  const Case cases[] = {{kO, 1015}, {kH, 1017}, {kBigO, 1012}};
  Driver d;
  std::vector<float> shown;
  std::map<int, int> displayMarks, afterMarks;
  std::map<int, bool> untouched, marksRemoved, changed;
  auto answer = [&](int check, const char* button, bool record) {
    return [&, check, button, record](QWidget* w) {
      CDialog* dlg = DialogOf(w);
      if (record)
        for (int id : {1005, 1004, 1006, 1008, 1009, 1010}) shown.push_back(ValueOf(dlg, id));
      for (int id : quintra::CImproveFunctionDlg::kBeCheckIds) Tick(dlg, id, id == check);
      Press(w, button);
    };
  };
  d.Then([&] { OpenFont(font); });
  for (const Case& c : cases) {
    d.Then([&, c] {
      auto* ed = DoubleClickCell(dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView), c.number);
      ASSERT_NE(ed, nullptr);
      const Snapshot before = Snap(ed->m_CharData);
      const size_t undo = ed->m_lstUndo.size();
      d.Answer_(answer(c.check, "Display only", c.number == kO));
      ASSERT_TRUE(Choose({"Functions", "Improve Points"}));
      displayMarks[c.number] = ed->m_pImproverMarks ? ed->m_pImproverMarks->m_nCount : -1;
      untouched[c.number] = Snap(ed->m_CharData) == before && ed->m_lstUndo.size() == undo && !ed->m_bModified;
      EXPECT_TRUE(Entry({"Functions", "Improve Points"})->isChecked());
      if (c.number == kO) Screenshot("quintra_improver_marks.png");
      // The next Improve Points only removes the marks (no dialog).
      ASSERT_TRUE(Choose({"Functions", "Improve Points"}));
      marksRemoved[c.number] = ed->m_pImproverMarks == nullptr && !ed->m_bImproverMarks;
      d.Answer_(answer(c.check, "OK", false));
      ASSERT_TRUE(Choose({"Functions", "Improve Points"}));
      changed[c.number] = !(Snap(ed->m_CharData) == before) && ed->m_bModified && ed->m_lstUndo.size() == undo + 1;
      d.Answer_(answer(c.check, "Display only", false));
      ASSERT_TRUE(Choose({"Functions", "Improve Points"}));
      afterMarks[c.number] = ed->m_pImproverMarks ? ed->m_pImproverMarks->m_nCount : -1;
      ASSERT_TRUE(Choose({"Functions", "Improve Points"}));
    });
  }
  d.Then([&] { QuitDiscarding(d); });
  RunShipped({}, d);
  EXPECT_EQ(shown, (std::vector<float>{15, 15, 15, 15, 5, 10})) << "B / 1000, 5 and 10 for a body of 15000";
  for (const Case& c : cases) {
    EXPECT_GT(displayMarks[c.number], 0) << c.number;
    EXPECT_TRUE(untouched[c.number]) << c.number << ": Display only leaves the character as it was";
    EXPECT_TRUE(marksRemoved[c.number]) << c.number;
    EXPECT_TRUE(changed[c.number]) << c.number << ": OK corrects with one undo copy";
    EXPECT_EQ(afterMarks[c.number], 0) << c.number << ": nothing left to find";
  }
}

// ------------------------------------------------------------------ Contouring and Hidden Line

// Contouring by 40/1000 em outward with mitred corners lies within 1 % of Shapely's
// mitred buffer ("o", "H", "K"); Cut Corners bevels the turns of more than 135 degrees:
// "H" (right angles only) keeps its area, "K" (the sharp ends of its arms) loses some and
// stays above Shapely's buffer that bevels every corner. An inward run wider than the
// strokes fails with its message and leaves the character as it was.
TEST_F(QuintraStart, ContouringOfHerosMatchesShapelysMitredBufferAndAFailedRunRestoresTheCharacter) {
  ScopedTempDir dir;
  const std::string font = dir / "o.be";
  constexpr int kK = 75;
  WriteFont(font, {{kO, HerosChar("o", 15)}, {kH, HerosChar("H", 15)}, {kK, HerosChar("K", 15)}});
  struct Run {
    int number;
    float distance;
    bool cutCorners;
  };
  Driver d;
  std::map<std::string, std::pair<GlyphPoints, GlyphPoints>> outlines;  // before, after
  std::vector<float> defaults;
  bool failedUnchanged = false;
  auto contour = [&](float distance, bool cut, bool record) {
    return [&, distance, cut, record](QWidget* w) {
      CDialog* dlg = DialogOf(w);
      if (record)
        for (int id : {1181, 1191, 1189, 1190}) defaults.push_back(ValueOf(dlg, id));
      SetText(dlg, 1181, std::to_string(distance));
      SetText(dlg, 1191, std::to_string(std::fabs(distance)));
      Tick(dlg, 1188, cut);
      Tick(dlg, 1187, false);
      Tick(dlg, 1094, true);
      Tick(dlg, 1133, false);
      Press(w, "OK");
    };
  };
  d.Then([&] { OpenFont(font); });
  const Run runs[] = {{kO, 600, false}, {kK, 600, false}, {kK, 600, true}, {kH, 600, false}, {kH, 600, true}};
  for (const Run& r : runs) {
    d.Then([&, r] {
      auto* ed = DoubleClickCell(dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView), r.number);
      ASSERT_NE(ed, nullptr);
      const GlyphPoints before = PointsOf(ed->m_CharData);
      d.Answer_(contour(r.distance, r.cutCorners, defaults.empty()));
      ASSERT_TRUE(Choose({"Functions", "Contouring"}));
      outlines[std::to_string(r.number) + (r.cutCorners ? "cut" : "")] = {before, PointsOf(ed->m_CharData)};
      ed->OnEditUndo();
    });
  }
  d.Then([&] {
    auto* ed = Editor();
    ASSERT_NE(ed, nullptr);
    const Snapshot before = Snap(ed->m_CharData);
    d.Answer_(contour(-3000, false, false));
    d.Answer_([](QWidget* w) { Press(w, "OK"); });  // "Contouring failed!"
    ASSERT_TRUE(Choose({"Functions", "Contouring"}));
    failedUnchanged = Snap(ed->m_CharData) == before;
  });
  d.Then([&] { QuitDiscarding(d); });
  RunShipped({}, d);
  EXPECT_EQ(defaults, (std::vector<float>{2.0f, 2.0f, 1.0f, 1.0f})) << "the font's contouring values";
  bool sawFailure = false;
  for (const Seen& s : d.seen) sawFailure |= s.text == "Contouring failed!";
  EXPECT_TRUE(sawFailure);
  EXPECT_TRUE(failedUnchanged);
  std::map<std::string, double> area, bevelled;
  for (const auto& [key, pair] : outlines) {
    ASSERT_FALSE(pair.second.k.empty()) << key;
    const std::string in = dir / (key + "_in.txt"), out = dir / (key + "_out.txt");
    WritePoints(pair.first, in);
    WritePoints(pair.second, out);
    const auto [ref, res] = Areas("buffer " + in + " " + out + " 600");
    ASSERT_GT(ref, 0) << key;
    area[key] = res;
    bevelled[key] = Areas("buffer " + in + " " + out + " 600 bevel").first;
    if (key.find("cut") == std::string::npos) EXPECT_NEAR(res / ref, 1.0, 0.01) << key << ": " << ref << " " << res;
  }
  EXPECT_NEAR(area["72cut"], area["72"], 1e-4 * area["72"]) << "no turn of \"H\" is sharp enough to be cut";
  EXPECT_LT(area["75cut"], area["75"] - 1e-3 * area["75"]) << "the sharp ends of \"K\" are cut";
  EXPECT_GT(area["75cut"], bevelled["75cut"]) << "only the sharp ones";
}

// Hidden Line's Union of two overlapping outlines is Shapely's union within 0.5 % of its
// area: two circles, and two Heros "O" (each an outline and its counter) overlapping.
TEST_F(QuintraStart, HiddenLineUnionOfTwoOverlappingOutlinesIsShapelysUnion) {
  ScopedTempDir dir;
  const std::string font = dir / "two.be";
  auto add = [](be_fonts::Char& c, const std::vector<short>& k, const std::vector<float>& x,
                const std::vector<float>& y, float dx) {
    c.kinds.insert(c.kinds.end(), k.begin(), k.end());
    for (size_t i = 0; i < x.size(); ++i) c.x.push_back(x[i] + dx), c.y.push_back(y[i]);
  };
  struct Case {
    const char* name;
    int number;
    int contoursPerOutline;
  };
  const Case cases[] = {{"circles", kD, 1}, {"Heros O", kBigO, 2}};
  be_fonts::Char circles, os;
  {
    // Two circles of radius 3000, their centres 3600 apart.
    be_shapes::List l = be_shapes::circle(5000, 5000, 3000);
    be_shapes::append(l, be_shapes::circle(8600, 5000, 3000));
    for (const be_shapes::Pt& p : l) {
      circles.kinds.push_back(p.k);
      circles.x.push_back(p.x);
      circles.y.push_back(p.y);
    }
    circles.advance = 13000;
    // The second "O" 0.3 em to the right: its outline crosses both of the first's.
    const be_fonts::Char o = HerosChar("O", 15);
    add(os, o.kinds, o.x, o.y, 0);
    add(os, o.kinds, o.x, o.y, 4500);
    os.advance = o.advance + 4500;
  }
  WriteFont(font, {{kD, circles}, {kBigO, os}});
  Driver d;
  std::map<int, std::pair<GlyphPoints, GlyphPoints>> outlines;  // before, after
  d.Then([&] { OpenFont(font); });
  for (const Case& c : cases) {
    d.Then([&, c] {
      auto* ed = DoubleClickCell(dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView), c.number);
      ASSERT_NE(ed, nullptr);
      const GlyphPoints before = PointsOf(ed->m_CharData);
      d.Answer_([](QWidget* w) { Press(w, "OK"); });  // "Union", the default
      ASSERT_TRUE(Choose({"Functions", "Hidden Line"}));
      outlines[c.number] = {before, PointsOf(ed->m_CharData)};
      Screenshot((std::string("quintra_hidden_line_union_") + std::to_string(c.number) + ".png").c_str());
    });
  }
  d.Then([&] { QuitDiscarding(d); });
  RunShipped({}, d);
  for (const Case& c : cases) {
    const auto& [before, after] = outlines[c.number];
    ASSERT_FALSE(after.k.empty()) << c.name;
    EXPECT_NE(after, before) << c.name;
    const std::string in = dir / (std::to_string(c.number) + "_in.txt"), out = dir / (std::to_string(c.number) + "_out.txt");
    WritePoints(before, in);
    WritePoints(after, out);
    const auto [ref, res] = Areas("union " + in + " " + out + " " + std::to_string(c.contoursPerOutline));
    ASSERT_GT(ref, 0) << c.name;
    EXPECT_NEAR(res / ref, 1.0, 0.005) << c.name << ": " << ref << " " << res;
  }
}

// ------------------------------------------------------------------ numeric transforms

// Shift 0, 0 and Rotate 0 take no undo copy; the first Scaling dialog shows 0 and 200 %
// about the em centre doubles every distance from (B / 2, B / 2); the mirrors flip.
TEST_F(QuintraStart, NumericTransformsAndMirrorsOnAHerosCharacter) {
  ScopedTempDir dir;
  const std::string font = dir / "n.be";
  WriteFont(font, {{kH, HerosChar("H")}});
  Driver d;
  std::vector<float> firstScale;
  size_t undoAfterZero = 99, undoAtStart = 99;
  GlyphPoints start, scaled, mirrored;
  d.Then([&] {
    OpenFont(font);
    auto* ed = DoubleClickCell(dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView), kH);
    ASSERT_NE(ed, nullptr);
    start = PointsOf(ed->m_CharData);
    undoAtStart = ed->m_lstUndo.size();
    d.Answer_([](QWidget* w) {
      SetText(DialogOf(w), 1043, "0");
      SetText(DialogOf(w), 1044, "0");
      Press(w, "OK");
    });
    ASSERT_TRUE(Choose({"Functions", "Numeric", "Shift"}));
    d.Answer_([](QWidget* w) {
      SetText(DialogOf(w), 1033, "0");
      Press(w, "OK");
    });
    ASSERT_TRUE(Choose({"Functions", "Numeric", "Rotate"}));
    undoAfterZero = ed->m_lstUndo.size();
    EXPECT_EQ(PointsOf(ed->m_CharData), start);
    d.Answer_([&](QWidget* w) {
      CDialog* dlg = DialogOf(w);
      firstScale = {ValueOf(dlg, 1040), ValueOf(dlg, 1041)};
      SetText(dlg, 1040, "200");
      SetText(dlg, 1041, "200");
      Tick(dlg, 1057, true);  // centre of the em square
      Press(w, "OK");
    });
    ASSERT_TRUE(Choose({"Functions", "Numeric", "Scaling"}));
    scaled = PointsOf(ed->m_CharData);
    ed->OnEditUndo();
    ASSERT_TRUE(Choose({"Functions", "Mirror", "Top <-> Bottom"}));
    mirrored = PointsOf(ed->m_CharData);
    EXPECT_TRUE(Entry({"Functions", "Numeric", "Italic"})->isEnabled()) << "Italic opens its dialog";
  });
  d.Then([&] { QuitDiscarding(d); });
  RunShipped({}, d);
  EXPECT_EQ(undoAfterZero, undoAtStart) << "no undo copy for a shift of 0, 0 or a rotation by 0";
  EXPECT_EQ(firstScale, (std::vector<float>{0, 0}));
  ASSERT_EQ(scaled.k.size(), start.k.size());
  for (size_t i = 0; i < start.k.size(); ++i) {
    EXPECT_NEAR(scaled.x[i] - 7500, 2 * (start.x[i] - 7500), 1.0f) << i;
    EXPECT_NEAR(scaled.y[i] - 7500, 2 * (start.y[i] - 7500), 1.0f) << i;
  }
  ASSERT_EQ(mirrored.k.size(), start.k.size());
  EXPECT_NE(mirrored, start);
}

// ------------------------------------------------------------------ Merge Character

// The dialog lists the edited font, takes another BE font through "..." and the edited
// one again without closing it, refuses a file that is no BE font with its message and
// keeps the list; OK merges the chosen character.
TEST_F(QuintraStart, MergeCharacterListsTheFontsAndRefusesAForeignFile) {
  ScopedTempDir dir;
  const std::string font = dir / "edit.be", other = dir / "other.be", foreign = dir / "foreign.be";
  WriteFont(font, {{kH, HerosChar("H")}, {kO, HerosChar("o")}});
  WriteFont(other, {{kD, HerosChar("D")}, {kBigO, HerosChar("O")}, {kO, HerosChar("o")}});
  {
    std::ofstream junk(foreign, std::ios::binary);
    for (int i = 0; i < 4000; ++i) junk.put(static_cast<char>(i * 37));
  }
  Driver d;
  std::vector<int> counts;
  bool documentOpen = false;
  size_t pointsBefore = 0, pointsAfter = 0;
  size_t undoBefore = 0, undoAfterCancel = 0;
  auto listCount = [](QWidget* w) {
    auto* dlg = dynamic_cast<editorkit::CMergeCharacterDlg*>(DialogOf(w));
    return dlg ? dlg->m_listChars.GetCount() : -1;
  };
  d.Then([&] {
    OpenFont(font);
    auto* ed = DoubleClickCell(dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView), kH);
    ASSERT_NE(ed, nullptr);
    pointsBefore = PointsOf(ed->m_CharData).k.size();
    undoBefore = ed->m_lstUndo.size();
    d.Answer_([&](QWidget* w) {
      counts.push_back(listCount(w));
      // Another BE font, a file that is none, the edited font again, then the other
      // one's "O" merged.
      d.Answer_(ChooseFile(other));
      d.Answer_(ChooseFile(foreign));
      d.Answer_([](QWidget* box) { Press(box, "OK"); });
      d.Answer_(ChooseFile(font));
      d.Answer_(ChooseFile(other));
      QTimer::singleShot(0, w, [&, w] {
        auto* dlg = dynamic_cast<editorkit::CMergeCharacterDlg*>(DialogOf(w));
        for (int step = 0; step < 4; ++step) {
          Press(w, "...");
          counts.push_back(listCount(w));
        }
        dlg->m_listChars.SetCurSel(1);
        dlg->OnSelchangeList1039();
        Press(w, "OK");
      });
    });
    ASSERT_TRUE(Choose({"Functions", "Merge Character"}));
    documentOpen = ed->GetDocument()->m_file.m_hIOBuffer != nullptr;
    pointsAfter = PointsOf(ed->m_CharData).k.size();
    d.Answer_([](QWidget* w) { Press(w, "Cancel"); });
    ASSERT_TRUE(Choose({"Functions", "Merge Character"}));
    undoAfterCancel = ed->m_lstUndo.size();
  });
  d.Then([&] { QuitDiscarding(d); });
  RunShipped({}, d);
  EXPECT_EQ(counts, (std::vector<int>{2, 3, 3, 2, 3})) << "the edited font, the other, kept, the edited, the other";
  bool refused = false;
  for (const Seen& s : d.seen) refused |= s.kind == "message" && s.text.find("cannot be read as a BE font") != std::string::npos;
  EXPECT_TRUE(refused);
  EXPECT_TRUE(documentOpen) << "the document's font stays open";
  EXPECT_GT(pointsAfter, pointsBefore) << "the other font's O merged in";
  EXPECT_EQ(undoAfterCancel, undoBefore + 2) << "a cancelled merge keeps its undo copy";
}

// ------------------------------------------------------------------ File>Save

// Ctrl+S writes the character (Kerbol reads it back), greys File>Save; a font that
// cannot be written shows the failure and the edits and the changed mark stay.
TEST_F(QuintraStart, CtrlSWritesTheCharacterAndAFailedWriteKeepsTheEdits) {
  ScopedTempDir dir;
  const std::string font = dir / "save.be", locked = dir / "locked.be";
  WriteFont(font, {{kH, HerosChar("H")}});
  WriteFont(locked, {{kH, HerosChar("H")}});
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  Driver d;
  GlyphPoints edited, keptEdits;
  bool saveGreyed = false, stillModified = false;
  d.Then([&] {
    OpenFont(font);
    auto* ed = DoubleClickCell(dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView), kH);
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(Choose({"Functions", "Mirror", "Left <-> Right"}));
    edited = PointsOf(ed->m_CharData);
    EXPECT_TRUE(Main()->TranslateAccelerator('S', FVIRTKEY | FCONTROL));
    platform::PumpFor(5);
    Main()->UpdateAllCommands();
    saveGreyed = !ed->m_bModified && !Entry({"File", "Save"})->isEnabled();
  });
  d.Then([&] {
    OpenFont(locked);
    auto* ed = DoubleClickCell(dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView), kH);
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(Choose({"Functions", "Mirror", "Left <-> Right"}));
    keptEdits = PointsOf(ed->m_CharData);
    d.Answer_([](QWidget* w) { Press(w, "OK"); });  // the failed write
    EXPECT_TRUE(Main()->TranslateAccelerator('S', FVIRTKEY | FCONTROL));
    platform::PumpFor(5);
    stillModified = ed->m_bModified != 0 && PointsOf(ed->m_CharData) == keptEdits;
  });
  d.Then([&] { QuitDiscarding(d); });
  RunShipped({}, d);
  EXPECT_TRUE(saveGreyed);
  EXPECT_TRUE(stillModified);
  bool told = false;
  for (const Seen& s : d.seen) told |= s.kind == "message";
  EXPECT_TRUE(told) << "the failed write is shown";
  // The stored character is the mirrored one.
  ExpectStoredUpToXShift(font, kH, edited);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
