// The character editor's functions, driven through the view's handlers on small
// glyphs: the "QKCharacter" clipboard (its bytes, paste steps, damaged blocks, two
// fonts), the checks, the outline functions, the numeric transforms, the colours and
// Merge Character / Set Text.
#include <QCheckBox>
#include <QLabel>
#include <cmath>
#include <cstring>
#include <functional>

#include "afx_clipboard.h"
#include "afx_memfile.h"
#include "velmora_char_editor.h"
#include "velmora_char_text_dialogs.h"
#include "velmora_character_clipboard.h"
#include "velmora_color_dialogs.h"
#include "corvex_selection.h"
#include "velmora_dialogs.h"
#include "parameter_dialogs.h"
#include "preferences_sheet.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"
#include "velmora_char_functions.h"

namespace {
using namespace velmora_test;

using Contour = std::vector<std::tuple<short, float, float>>;

// Contours (each closed on its first point) as a character of total width 10000 with
// left side bearing lsb.
void Shape(QKCharData& c, const std::vector<Contour>& contours, float lsb = 2000) {
  // Points go in contour by contour, and Finish comes after the last one. The header entry h[12],
  // read below as the smallest x, is therefore taken only from a finished glyph.
  qitest::Glyph g;
  for (const Contour& k : contours)
    for (auto [kind, x, y] : k) g.Add(kind, x, y);
  g.Finish(10000, lsb);
  g.h[3] = 65;
  // The character may already hold an outline, as the editor's does, so its arrays are released
  // before Fill gives it new ones.
  c.FreeArrays();
  velmora_fonts::Fill(c, g);
  float xmin = g.h[12];
  // The edges follow from the outline, which itself is never moved. kSquare with lsb 2000 gives
  // 2000 - 2000 = 0 and 10000, while kTriangle with lsb 500 gives 3000 - 500 = 2500 and 12500.
  c.m_lLeftEdge = static_cast<int>(xmin - lsb);
  c.m_lRightEdge = c.m_lLeftEdge + 10000;
}

// Kind 12 starts a contour and kind 13 continues it. The last point repeats the first, so four
// corners take five points, a count the tests rely on in their index arithmetic.
const Contour kSquare = {{12, 2000, 0}, {13, 8000, 0}, {13, 8000, 6000}, {13, 2000, 6000}, {13, 2000, 0}};
// Lies wholly above the square (y from 7000 against its top at 6000), so the two never touch.
// After kSquare in the same character its points have the indices 5 to 8.
const Contour kTriangle = {{12, 3000, 7000}, {13, 5000, 9000}, {13, 7000, 7000}, {13, 3000, 7000}};

// One point copied out of the character's four parallel arrays. Being a plain copy, it can be
// compared with the character after an edit has replaced those arrays.
struct Pt {
  short k;
  float x, y;
  int sel;
};
// Takes a snapshot in stored order, contour after contour. Tests take one before a handler and one
// after it and compare them by index.
std::vector<Pt> PointsOf(QKCharData& c) {
  std::vector<Pt> out;
  const int n = c.PointCount();
  // An empty character returns here, before any of its handles is wrapped or locked.
  if (n == 0) return out;
  // The element types differ by array: short kinds, float coordinates, int selection flags. A
  // wrong cast below would still compile and read garbage.
  HandleClass k(c.m_hKinds, 1), x(c.m_hX, 1), y(c.m_hY, 1), s(c.m_hSelect, 1);
  for (int i = 0; i < n; ++i)
    out.push_back({static_cast<short*>(k.Lock())[i], static_cast<float*>(x.Lock())[i],
                   static_cast<float*>(y.Lock())[i], static_cast<int*>(s.Lock())[i]});
  return out;
}

// Returns a copy of the block, with GlobalSize as its length, so comparing vectors checks the
// length as well as the bytes. The result is empty both when the clipboard can't be opened and
// when the format isn't there.
std::vector<std::uint8_t> ClipboardBytes(UINT format) {
  std::vector<std::uint8_t> out;
  if (!OpenClipboard(nullptr)) return out;
  if (HGLOBAL h = GetClipboardData(format)) {
    // The handle belongs to the clipboard, so the bytes are copied out while it is locked and
    // before the clipboard is closed, and the handle isn't freed here.
    const auto* p = static_cast<const std::uint8_t*>(GlobalLock(h));
    out.assign(p, p + GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

void PutClipboard(UINT format, const std::vector<std::uint8_t>& bytes) {
  // At least one byte is asked for, even for an empty vector. That case is then shrunk to size 0,
  // so the clipboard gets a real handle to a block without bytes.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(bytes.size(), 1));
  if (!bytes.empty()) std::memcpy(GlobalLock(h), bytes.data(), bytes.size()), GlobalUnlock(h);
  if (bytes.empty()) h = GlobalReAlloc(h, 0, GMEM_MOVEABLE);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // From here the clipboard owns the block, which is why there is no GlobalFree.
  SetClipboardData(format, h);
  CloseClipboard();
}

// Adds the bytes of v as they lie in memory, without padding between fields. The type decides the
// width of the field, so callers name it: float, float and int16_t make a point of 10 bytes.
template <typename T>
void Append(std::vector<std::uint8_t>& b, T v) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
  b.insert(b.end(), p, p + sizeof v);
}

// Every test starts with a font open, a view on it and an editor on character 65, which holds the
// square as contour 0 (points 0 to 4) and the triangle as contour 1 (points 5 to 8). Tests drive
// the editor through its handlers and then look at its character, its undo list and the recorded
// dialogs or messages.
struct FunctionsTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    // The key state lives outside the fixture. A Shift still down from elsewhere would turn a
    // stepped paste into one in place, so it is cleared before and after each test.
    platform::ClearKeyState();
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 12, 60));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    ed = Open(view, 65);
    ASSERT_NE(ed, nullptr);
    // Writes straight into the editor's character and goes round the handlers, so the undo list is
    // still empty and tests can count undo states from 0.
    Shape(ed->m_CharData, {kSquare, kTriangle});
    // These values are static and outlive any editor. Without the reset a dialog would open with
    // numbers left by an earlier test, and the shift test expects its first X to be "0".
    ViewCharEditor::s_numeric = {};
  }
  void TearDown() override {
    platform::ClearKeyState();
    VelmoraTest::TearDown();
  }
  // Opens the editor as a user does, by a double click in the middle of the character's cell. The
  // number must exist in the font: for a missing one, find gives the end and the index lies past
  // the last cell. Returns null if no editor frame came up.
  ViewCharEditor* Open(CVelmoraView* v, int number) {
    const auto& n = v->GetDocument()->Numbers();
    const int index = static_cast<int>(std::find(n.begin(), n.end(), number) - n.begin());
    // Must come before the click, because the click point is taken from the cell's rectangle in
    // client coordinates.
    v->EnsureVisible(index);
    v->OnLButtonDblClk(0, v->CellClientRect(index).CenterPoint());
    ViewCharEditor* e = v->Cell(index)->m_pCharFrame ? v->Cell(index)->m_pCharFrame->m_pEditor : nullptr;
    if (e) {
      e->SetFocus();
      platform::PumpFor(10);
    }
    return e;
  }
  // Counts for ed only. A test with a second editor has to ask that editor's own list.
  int UndoCount() const { return static_cast<int>(ed->m_lstUndo.size()); }
  std::string font;
  CVelmoraView* view = nullptr;
  ViewCharEditor* ed = nullptr;
};

// ------------------------------------------------------------------ clipboard

TEST_F(FunctionsTest, TheClipboardBlockOfASelectionIsByteExact) {
  Corvex_SelectContour(&ed->m_CharData, 0);
  Corvex_SelectPoint(&ed->m_CharData, 6);  // a part of the triangle: not copied
  ed->OnEditCopy();
  // The block is an int32 number of contours, an int32 point count and then x, y and kind for each
  // point. For the square alone that is 4 + 4 + 5 * 10 = 58 bytes.
  std::vector<std::uint8_t> expected;
  Append<std::int32_t>(expected, 1);
  Append<std::int32_t>(expected, 5);
  for (auto [k, x, y] : kSquare) {
    // The first point, at x 2000 with a left side bearing of 2000, is stored as 4000. The pasting
    // editor takes its own bearing off again.
    Append<float>(expected, x + 2000);  // plus the left side bearing
    Append<float>(expected, y);
    Append<std::int16_t>(expected, k);
  }
  EXPECT_EQ(ClipboardBytes(ed->m_cfCharacter), expected);
  EXPECT_EQ(ClipboardFormatMimeType(ed->m_cfCharacter), "application/x-korrin-qkcharacter");
  // Registering a name a second time returns the same id, so this proves the editor's format goes
  // by exactly this name.
  EXPECT_EQ(ed->m_cfCharacter, RegisterClipboardFormat("QKCharacter"));
}

TEST_F(FunctionsTest, PastesStepRightAndUpAndShiftPastesInPlace) {
  // 0.02 of 15000 is 300 units. The pastes below should land 300, 600, 900 and, after the Cut,
  // 1200 units away in both directions, and the one with Shift at 0.
  const float step = 0.02f * 15000;
  EXPECT_EQ(ed->m_fPasteStep, step);
  Corvex_SelectContour(&ed->m_CharData, 0);
  ed->OnEditCopy();
  // Three pastes, a Cut (which keeps the count), a fourth paste, then one with Shift.
  struct Step {
    bool cut, shift;
    float offset;
  };
  const Step steps[] = {{false, false, 1 * step}, {false, false, 2 * step}, {false, false, 3 * step},
                        {true, false, 4 * step},  {false, true, 0}};
  for (const Step& s : steps) {
    if (s.cut) {
      // Cut the triangle: the paste count stays.
      Corvex_DeSelectAllPoints(&ed->m_CharData);
      // The triangle is still contour 1, since pasted contours are appended behind the existing
      // ones.
      Corvex_SelectContour(&ed->m_CharData, 1);
      ed->OnEditCut();
      // The triangle is on the clipboard now: copy the square back without a reset.
      Corvex_DeSelectAllPoints(&ed->m_CharData);
      Corvex_SelectContour(&ed->m_CharData, 0);
      // The count of 3 is carried across the Copy by hand, so that the next paste is the fourth,
      // at 1200, whatever Copy does to the count.
      const int kept = ed->m_nPasteCount;
      ed->OnEditCopy();
      ed->m_nPasteCount = kept;
    }
    // Shift is held for this one paste only and released directly after it, so it can't reach the
    // next Cut, Copy or Paste.
    platform::SetKeyDown(VK_SHIFT, s.shift);
    // Taken after a possible Cut, so it is both the expected size without the paste and the index
    // of the first pasted point.
    const int before = ed->m_CharData.PointCount();
    const int undo = UndoCount();
    ed->OnEditPaste();
    platform::SetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(UndoCount(), undo + 1);
    const std::vector<Pt> pts = PointsOf(ed->m_CharData);
    // Fatal on purpose: the loop below reads kSquare[i - before], which would run past its five
    // points if more had been added.
    ASSERT_EQ(static_cast<int>(pts.size()), before + 5);
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
      // Exactly the pasted contour is selected.
      EXPECT_EQ(pts[i].sel, i >= before ? 1 : 0) << i;
      if (i < before) continue;
      auto [k, x, y] = kSquare[i - before];
      EXPECT_EQ(pts[i].k, k);
      EXPECT_FLOAT_EQ(pts[i].x, x + s.offset);
      EXPECT_FLOAT_EQ(pts[i].y, y + s.offset);
    }
    // Checked after the Shift paste too: pasting in place holds for a single paste and doesn't
    // stay switched on.
    EXPECT_EQ(ed->m_bPasteInPlace, 0);
  }
}

TEST_F(FunctionsTest, CutTakesEverySelectedPointAndKeepsThePasteCount) {
  Corvex_SelectContour(&ed->m_CharData, 0);
  ed->OnEditCopy();
  ed->OnEditPaste();
  ed->OnEditPaste();
  Corvex_DeSelectAllPoints(&ed->m_CharData);
  Corvex_SelectContour(&ed->m_CharData, 0);
  Corvex_SelectPoint(&ed->m_CharData, 6);  // one point of the triangle
  // 9 points and two pasted squares make 19. The Cut takes 6 of them: five of the square and the
  // lone triangle point, which is deleted although it isn't copied.
  const int n = ed->m_CharData.PointCount();
  ed->OnEditCut();
  EXPECT_EQ(ed->m_nPasteCount, 2);
  EXPECT_EQ(ed->m_CharData.PointCount(), n - 6);
  EXPECT_TRUE(ed->m_bModified);
  // Only the square went onto the clipboard.
  const std::vector<std::uint8_t> block = ClipboardBytes(ed->m_cfCharacter);
  // Two int32 counts and five points of 10 bytes. A copied triangle point would make the block
  // longer.
  ASSERT_EQ(block.size(), 8u + 5 * 10);
  ed->OnEditPaste();
  const std::vector<Pt> pts = PointsOf(ed->m_CharData);
  // The count stood at 2 through the Cut, so this is the third step: 2000 + 3 * 300 = 2900. The
  // last point serves because it repeats the square's first.
  EXPECT_FLOAT_EQ(pts.back().x, 2000 + 3 * ed->m_fPasteStep);
}

TEST_F(FunctionsTest, APasteMovesByTheDifferenceOfTheSideBearingsAndTravelsToAnotherFont) {
  Corvex_SelectContour(&ed->m_CharData, 0);
  ed->OnEditCopy();  // LSB a = 2000
  // A second font, its own editor, a character with LSB b = 500.
  const std::string other = dir / "other.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(other, 0, 4, 64));
  ASSERT_NE(app->OpenDocumentFile(other.c_str()), nullptr);
  platform::PumpFor(20);
  CVelmoraView* v2 = ActiveView();
  ASSERT_NE(v2, nullptr);
  // Makes sure that the second font is a document of its own; pasting back into the first one
  // would prove nothing about travelling.
  ASSERT_NE(v2->GetDocument(), view->GetDocument());
  ViewCharEditor* e2 = Open(v2, 65);
  ASSERT_NE(e2, nullptr);
  Shape(e2->m_CharData, {kTriangle}, 500);
  // With Shift the paste step is left out, so any shift in x can come only from the two side
  // bearings.
  platform::SetKeyDown(VK_SHIFT, true);
  e2->OnEditPaste();
  platform::SetKeyDown(VK_SHIFT, false);
  const std::vector<Pt> pts = PointsOf(e2->m_CharData);
  ASSERT_EQ(pts.size(), 4u + 5);
  // Points 0 to 3 are the triangle already there. The square's first x is 2000 + 2000 = 4000 on
  // the clipboard and 4000 - 500 = 3500 here; y passes through unchanged.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(pts[4 + i].x, std::get<1>(kSquare[i]) + (2000 - 500));
    EXPECT_FLOAT_EQ(pts[4 + i].y, std::get<2>(kSquare[i]));
  }
}

TEST_F(FunctionsTest, ADamagedOrMissingBlockPastesNothing) {
  auto point = [](std::vector<std::uint8_t>& b, float x, float y, short k) {
    Append<float>(b, x), Append<float>(b, y), Append<std::int16_t>(b, k);
  };
  // The contour count, the list of point counts and the number of points really written are
  // independent, so a block can claim more than it holds.
  auto block = [&](std::int32_t n, std::vector<std::int32_t> counts, int points) {
    std::vector<std::uint8_t> b;
    Append(b, n);
    for (std::int32_t m : counts) Append(b, m);
    for (int i = 0; i < points; ++i) point(b, 10.0f * i, 0, i == 0 ? 12 : 13);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> truncated = block(1, {4}, 4);
  // The sound block has 4 + 4 + 4 * 10 = 48 bytes. Without the last 3, the fourth point lacks its
  // kind and the last byte of its y.
  truncated.resize(truncated.size() - 3);
  // Each block breaks one rule: a negative count, a count larger than the data, or data that ends
  // early. 0x7FFFFFFF points of 10 bytes don't fit into 32 bits, so that case also catches a size
  // check whose product wraps round.
  const Case cases[] = {
      {"negative contour count", block(-1, {}, 0)},
      {"contour count beyond the block", block(100000, {4}, 4)},
      {"negative point count", block(1, {-4}, 0)},
      {"point count beyond the block", block(1, {0x7FFFFFFF}, 4)},
      {"a last point cut short", truncated},
      {"a second contour's count missing", block(2, {4}, 4)},
      {"empty block", {}},
  };
  // Starts from no selection, so that the snapshot below is the plain character.
  Corvex_DeSelectAllPoints(&ed->m_CharData);
  const std::vector<Pt> before = PointsOf(ed->m_CharData);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutClipboard(ed->m_cfCharacter, c.bytes);
    // Created anew for each case, so shown holds only the messages of this paste and its size must
    // be exactly 1.
    ScriptedUi ui;
    ed->OnEditPaste();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Failed to get Clipboard data!");
    // A refused paste leaves no trace: no undo state, no step counted and, below, the same number
    // of points.
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(ed->m_nPasteCount, 0);
    const std::vector<Pt> after = PointsOf(ed->m_CharData);
    ASSERT_EQ(after.size(), before.size());
  }
  // A sound block of the same kind reads.
  PutClipboard(ed->m_cfCharacter, block(1, {4}, 4));
  // Shows that the builder makes readable blocks. Otherwise every case above could have failed for
  // a reason other than its damage.
  ed->OnEditPaste();
  EXPECT_EQ(ed->m_CharData.PointCount(), static_cast<int>(before.size()) + 4);
  // No data of the format at all.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Clears every format, so this paste finds no block at all. It must give the same message as a
  // damaged one.
  EmptyClipboard();
  CloseClipboard();
  ScriptedUi ui;
  ed->OnEditPaste();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Failed to get Clipboard data!");
  EXPECT_FALSE(IsClipboardFormatAvailable(ed->m_cfCharacter));
}

TEST_F(FunctionsTest, ClipboardCommandsFollowTheSelectionAndTheClipboard) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  // Asks the main window for the state of the command, as a menu would, instead of calling the
  // editor's handler.
  auto enabled = [&](UINT id) { return main->QueryCommand(id).m_bEnabled != 0; };
  EXPECT_FALSE(enabled(ID_EDIT_COPY));
  EXPECT_FALSE(enabled(ID_EDIT_PASTE));
  Corvex_SelectPoint(&ed->m_CharData, 1);
  EXPECT_FALSE(enabled(ID_EDIT_CUT));  // no contour wholly selected
  // Now both contours are wholly selected, which is what Copy needs. Paste becomes available only
  // once the Copy has put the format on the clipboard.
  ed->OnEditSelectAllPoints();
  EXPECT_TRUE(enabled(ID_EDIT_COPY));
  ed->OnEditCopy();
  EXPECT_TRUE(enabled(ID_EDIT_PASTE));
}


// ------------------------------------------------------------------ checks

TEST_F(FunctionsTest, ImprovePointsCorrectsOrOnlyMarksAndIRemovesTheMarks) {
  // A double point in the square: the improver has something to find.
  qitest::Glyph g;
  // Six points, with (8000, 0) stored twice in a row. A correction therefore has to end with fewer
  // than six.
  for (auto [k, x, y] : Contour{{12, 2000, 0}, {13, 8000, 0}, {13, 8000, 0}, {13, 8000, 6000}, {13, 2000, 6000}, {13, 2000, 0}})
    g.Add(k, x, y);
  g.Finish(10000, 2000);
  ed->m_CharData.FreeArrays();
  velmora_fonts::Fill(ed->m_CharData, g);
  const std::vector<Pt> original = PointsOf(ed->m_CharData);
  ScriptedDialogs dialogs;
  // Queues the reply for the next dialog. end is captured by value because the reply runs later,
  // when answer has long returned.
  auto answer = [&](int end) {
    dialogs.answers.push_back([end](CDialog& d) {
      auto& dlg = static_cast<CImproveFunctionDlg&>(d);
      // Every check on ("Display flat curves" .. "Correct sense of rotation").
      for (int id = 1107; id <= 1126; ++id) dlg.CheckDlgButton(id, 1);
      if (end == IDOK) dlg.OnOK();
      else if (end == IDC_IMPROVE_DISPLAY_ONLY) dlg.OnDisplayOnly();
      else dlg.OnCancel();
    });
  };
  // Display only: marks, no change, no undo state.
  answer(IDC_IMPROVE_DISPLAY_ONLY);
  ed->OnFunctionsImprovePoints();
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(PointsOf(ed->m_CharData).size(), original.size());
  // The marks are an object of their own beside the character, so the outline keeps its size while
  // they are shown. Their number is checked to be above 0 and at most 1000.
  ASSERT_NE(ed->m_pImproverMarks, nullptr);
  EXPECT_GT(ed->m_pImproverMarks->m_nCount, 0);
  EXPECT_LE(ed->m_pImproverMarks->m_nCount, 1000);
  EXPECT_TRUE(ed->m_bImproverMarksShown);
  EXPECT_EQ(main->QueryCommand(ID_FUNCTIONS_IMPROVE).m_nCheck, 1);
  // The document kept the switches for the next run.
  CVelmoraDoc* doc = ed->GetDocument();
  // The 20 check boxes, ids 1107 to 1126, correspond to entries 0 to 19 here. All were switched on
  // in the dialog, so each entry must be 1.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(doc->m_improveChecks[i], 1) << i;
  // I again: the marks go, no dialog.
  ed->OnFunctionsImprovePoints();
  // Still the one dialog of the first run: with marks on show the same handler only takes them
  // away.
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(ed->m_pImproverMarks, nullptr);
  EXPECT_FALSE(ed->m_bImproverMarksShown);
  // Cancel changes nothing; OK corrects with one undo state and shows no marks.
  answer(IDCANCEL);
  ed->OnFunctionsImprovePoints();
  EXPECT_EQ(UndoCount(), 0);
  answer(IDOK);
  ed->OnFunctionsImprovePoints();
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(ed->m_pImproverMarks, nullptr);
  EXPECT_FALSE(ed->m_bImproverMarksShown);
  // The double point is gone. The undo below must bring all six points back from the single state
  // stored by OK.
  EXPECT_LT(ed->m_CharData.PointCount(), static_cast<int>(original.size()));
  ed->OnEditUndo();
  EXPECT_EQ(ed->m_CharData.PointCount(), static_cast<int>(original.size()));
}

TEST_F(FunctionsTest, ImproveToleranceFieldsFollowTheBodySize) {
  struct Case {
    int body;
    float curves, peaks, tiny;
  };
  // The curve tolerance is BodySize / 1000: 30000 gives 30 and 1000 gives 1. The tiny contour
  // limit grows with the square, 10 * (BodySize / 15000)^2, so 30000 gives 40 and 1000 gives 10 /
  // 225. The peak value stays 5, and a BodySize of 0 counts as 15000.
  for (const Case& c : {Case{0, 15, 5, 10}, Case{15000, 15, 5, 10}, Case{30000, 30, 5, 40}, Case{1000, 1, 5, 10.0f / 225}}) {
    ed->GetDocument()->m_header.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(c.body);
    ScriptedDialogs dialogs;
    float seen[6] = {};
    dialogs.answers.push_back([&](CDialog& d) {
      auto& dlg = static_cast<CImproveFunctionDlg&>(d);
      // Reads the controls back into the members, so the values compared are those that the
      // dialog's fields really show.
      dlg.UpdateData(TRUE);
      seen[0] = dlg.m_fCurves, seen[1] = dlg.m_fExtrema, seen[2] = dlg.m_fDoublePoints;
      seen[3] = dlg.m_fChannel, seen[4] = dlg.m_fPeaks, seen[5] = dlg.m_fTinyContours;
      dlg.OnCancel();
    });
    ed->OnFunctionsImprovePoints();
    // The first four fields (curves, extrema, double points, channel) all start from the same
    // tolerance.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], c.curves, 1e-4) << c.body << " " << i;
    EXPECT_NEAR(seen[4], c.peaks, 1e-4);
    EXPECT_NEAR(seen[5], c.tiny, 1e-3);
  }
}

TEST_F(FunctionsTest, SelfOverlapMarksSwitchOnAndOffAndFreeTheirBlocks) {
  // A figure eight crosses itself once.
  Shape(ed->m_CharData, {{{12, 0, 0}, {13, 4000, 4000}, {13, 4000, 0}, {13, 0, 4000}, {13, 0, 0}}});
  // Counted after the figure eight is in place, so its own arrays are included. If the number is
  // the same at the end, the mark arrays have been freed and not merely forgotten.
  const std::size_t blocks = platform::LiveGlobalBlocks();
  ed->OnFunctionsFindSelfOverlappedContour();
  EXPECT_TRUE(ed->m_bSelfOverlap);
  // The two diagonals meet at (2000, 2000), so there is at least one place to mark.
  EXPECT_GT(ed->m_nOverlapCount, 0);
  EXPECT_NE(ed->m_hOverlapX, nullptr);
  EXPECT_EQ(main->QueryCommand(ID_FUNCTIONS_SELFOVERLAP).m_nCheck, 1);
  // The same handler switches the marks off again, and it must also clear both handles and the
  // count.
  ed->OnFunctionsFindSelfOverlappedContour();
  EXPECT_FALSE(ed->m_bSelfOverlap);
  EXPECT_EQ(ed->m_hOverlapX, nullptr);
  EXPECT_EQ(ed->m_hOverlapY, nullptr);
  EXPECT_EQ(ed->m_nOverlapCount, 0);
  EXPECT_EQ(platform::LiveGlobalBlocks(), blocks);
  // Marks only affect the display, so neither call stores an undo state.
  EXPECT_EQ(UndoCount(), 0);
}

// ------------------------------------------------------------------ outline functions

TEST_F(FunctionsTest, ContouringModesAndValuesKeptPerFont) {
  struct Case {
    int cut, remove, mode;
  };
  // The tens digit comes from remove (1 gives 1, 0 gives 3) and the units digit is cut + 1. Cut 1
  // without removing overlaps is thus 32.
  for (const Case& c : {Case{0, 1, 11}, Case{1, 1, 12}, Case{0, 0, 31}, Case{1, 0, 32}})
    EXPECT_EQ(velmora::ContouringMode(c.cut, c.remove), c.mode);
  // The first choice maps to 3 and each later one to its index less one, so the dialog's order
  // must not be passed on as the operation.
  EXPECT_EQ(velmora::HiddenLineOperation(0), 3);  // "Union"
  EXPECT_EQ(velmora::HiddenLineOperation(1), 0);
  EXPECT_EQ(velmora::HiddenLineOperation(2), 1);
  EXPECT_EQ(velmora::HiddenLineOperation(3), 2);
  Shape(ed->m_CharData, {kSquare});
  ScriptedDialogs dialogs;
  dialogs.answers.push_back([](CDialog& d) {
    auto& dlg = static_cast<CContouringDlg&>(d);
    dlg.UpdateData(TRUE);
    // The document's first values: 1 and 2, fx and fy 1, with the original, overlaps removed.
    EXPECT_EQ(dlg.m_fContourX1, 1.0f);
    EXPECT_EQ(dlg.m_fContourX2, 2.0f);
    EXPECT_EQ(dlg.m_bWithOriginal, 1);
    EXPECT_EQ(dlg.m_bRemoveOverlaps, 1);
    EXPECT_EQ(dlg.m_bKeepBaseLine, 0);
    dlg.SetDlgItemText(1191, "300");  // the first Y distance (it also takes X, see below)
    dlg.m_fContourX1 = 300;
    dlg.m_fContourX2 = 0;
    dlg.m_fContourY1 = 300;
    dlg.m_fContourY2 = 0;
    dlg.m_bWithOriginal = 1;
    // OnOK reads the controls back into the members, so the values set above must be written to
    // the controls first or they would be lost.
    dlg.UpdateData(FALSE);
    dlg.OnOK();
  });
  ed->OnBatchContouring();
  EXPECT_EQ(UndoCount(), 1);
  // The offset contour lies beside the original.
  EXPECT_GE(ed->m_CharData.m_nContours, 2);
  // The new outline comes back with nothing selected, neither the original points nor the added
  // ones.
  for (const Pt& p : PointsOf(ed->m_CharData)) EXPECT_EQ(p.sel, 0);
  CVelmoraDoc* doc = ed->GetDocument();
  // Entries 0 and 6 hold the first X and the first Y distance. They are kept in the document,
  // which is why another editor of the font sees them.
  EXPECT_EQ(doc->m_contourParams[0], 300.0f);
  EXPECT_EQ(doc->m_contourParams[6], 300.0f);
  // Another editor of the same font shows them.
  ViewCharEditor* other = Open(view, 66);
  ASSERT_NE(other, nullptr);
  dialogs.answers.push_back([](CDialog& d) {
    auto& dlg = static_cast<CContouringDlg&>(d);
    dlg.UpdateData(TRUE);
    EXPECT_EQ(dlg.m_fContourX1, 300.0f);
    EXPECT_EQ(dlg.m_fContourY1, 300.0f);
    dlg.OnCancel();
  });
  other->OnBatchContouring();
  // Looks at the second editor's own list, since UndoCount covers only the fixture's editor.
  EXPECT_TRUE(other->m_lstUndo.empty());
}

TEST_F(FunctionsTest, CancelInAnyDialogChangesNothing) {
  Corvex_SelectContour(&ed->m_CharData, 0);
  const std::vector<Pt> before = PointsOf(ed->m_CharData);
  const int left = ed->m_CharData.m_lLeftEdge;
  // Pairs each handler with the dialog it must open, so that all the commands run through the same
  // checks. A new command with a dialog only needs a row in the table.
  struct Command {
    const char* name;
    void (ViewCharEditor::*handler)();
    UINT dialog;
  };
  const Command commands[] = {
      {"Contouring", &ViewCharEditor::OnBatchContouring, IDD_CONTOURING},
      {"Hidden Line", &ViewCharEditor::OnBatchHiddenLine, IDD_HIDDEN_LINES},
      {"Channelizing", &ViewCharEditor::OnFunctionsChannelizing, IDD_CHANNELIZING},
      {"Character Header", &ViewCharEditor::OnEditChangeCharacterHeader, IDD_CHARACTER_HEADER},
      {"Improve Points", &ViewCharEditor::OnFunctionsImprovePoints, IDD_IMPROVE_FUNCTION},
      {"Italic", &ViewCharEditor::OnBatchItalic, IDD_ITALIC},
      {"Shift", &ViewCharEditor::OnNumericShift, IDD_SHIFT},
      {"Rotate", &ViewCharEditor::OnBatchRotate, IDD_ROTATION},
      {"Scale", &ViewCharEditor::OnBatchScale, IDD_SCALE},
      {"Edit Colortable", &ViewCharEditor::OnFunctionsEditColortable, IDD_EDIT_COLOR_TABLE},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    ScriptedDialogs dialogs;  // every dialog cancelled
    (ed->*c.handler)();
    // The whole list is compared: exactly one dialog, and the right one. A handler that returned
    // without asking would fail here and not pass as "unchanged".
    EXPECT_EQ(dialogs.shown, std::vector<UINT>{c.dialog});
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(ed->m_bModified);
    const std::vector<Pt> after = PointsOf(ed->m_CharData);
    ASSERT_EQ(after.size(), before.size());
    // Compared exactly, without a tolerance, because a cancelled command must not even recompute
    // or round the points.
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].x, before[i].x);
      EXPECT_EQ(after[i].y, before[i].y);
    }
    // The edges aren't part of the points, so a moved side bearing would escape the loop above.
    EXPECT_EQ(ed->m_CharData.m_lLeftEdge, left);
  }
}

// Functions>Improve Points: every check box and label of the dialog is as wide as its
// text needs (none is cut off, "Check narrow points (different label)" the longest) and
// lies inside the dialog.
TEST_F(FunctionsTest, TheImprovePointsDialogShowsEveryCheckBoxTextWhole) {
  std::vector<std::string> checked;
  ScriptedDialogs dialogs;
  dialogs.answers.push_back([&](CDialog& d) {
    // The dialog has to be on screen before it is measured. In Qt the labels of a hidden window
    // are not visible, and the label loop below would skip every one of them.
    velmora_test::ShowActive(d);
    QWidget* window = velmora_test::Widget(&d);
    for (int id = 1107; id <= 1126; ++id) {
      auto* box = qobject_cast<QCheckBox*>(velmora_test::Widget(d.GetDlgItem(id)));
      if (!box) {
        ADD_FAILURE() << "no check box " << id;
        continue;
      }
      const std::string text = box->text().toStdString();
      checked.push_back(text);
      // sizeHint is the width that the text needs in the current font and style; a box narrower
      // than that cuts its text off.
      EXPECT_LE(box->sizeHint().width(), box->width()) << text;
      EXPECT_TRUE(window->rect().contains(box->geometry())) << text;
    }
    // The labels of the tolerance fields as well.
    for (QLabel* label : window->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
    velmora_test::Shot(d, "velmora_improve_points_dialog.png");
    d.OnCancel();
  });
  // Goes through the main window's command and not the handler, so the route from the menu to the
  // editor is covered as well.
  ASSERT_TRUE(main->ExecuteCommand(ID_FUNCTIONS_IMPROVE));
  EXPECT_EQ(dialogs.shown, std::vector<UINT>{IDD_IMPROVE_FUNCTION});
  // Ids 1107 to 1126 make 20. This also fails if the scripted reply never ran, as the list would
  // then be empty.
  EXPECT_EQ(checked.size(), 20u);
  EXPECT_NE(std::find(checked.begin(), checked.end(), "Check narrow points (different label)"), checked.end());
}

TEST_F(FunctionsTest, ChangeCharacterHeaderSetsTheEdgesFromTheBearings) {
  Shape(ed->m_CharData, {{{12, 120, 0}, {13, 5120, 0}, {13, 5120, 5000}, {13, 120, 5000}, {13, 120, 0}}}, 100);
  ScriptedDialogs dialogs;
  dialogs.answers.push_back([](CDialog& d) {
    auto& dlg = static_cast<CCharacterHeaderDlg&>(d);
    // The fields are filled from the character: its smallest x is 120 and its left edge 120 - 100
    // = 20, so the bearing shows as 100.
    EXPECT_EQ(dlg.m_nLSB, 100);
    EXPECT_EQ(dlg.m_strXMin.str(), "120");
    dlg.SetDlgItemInt(IDC_HDR_LSB, 50, TRUE);
    dlg.OnOK();
  });
  ed->OnEditChangeCharacterHeader();
  // The outline stays where it is and the edge moves: 120 - 50 = 70.
  EXPECT_EQ(ed->m_CharData.m_lLeftEdge, 70);
  EXPECT_EQ(UndoCount(), 1);
}

TEST_F(FunctionsTest, EditPreferencesTakesTheOverlapAndTheFillSwitch) {
  EXPECT_EQ(ed->m_nDisconnectorOverlap, 500);
  int sheets = 0;
  platform::ModalSheetHook previous = platform::SetModalSheetHook([&](CPropertySheet& s) {
    // The counter tells the two runs apart: the first sheet is cancelled, the second confirmed.
    if (++sheets == 1) {
      s.PressButton(PSBTN_CANCEL);
      return;
    }
    auto& sheet = dynamic_cast<CConfigPropertieSheet&>(s);
    sheet.m_pageParameters.m_nDisconnectorOverlap = 37;
    // A page has a window only once it has been created. If it has one, its control must get the
    // new value, because OK would otherwise read the old one back over the member.
    if (sheet.m_pageParameters.m_hWnd) sheet.m_pageParameters.UpdateData(FALSE);
    s.PressButton(PSBTN_OK);
  });
  // Set before either run, to show that the switch and the value take effect only through OK.
  // m_iDisconnectorOverlap and m_nDisconnectorOverlap are separate members, and the second is
  // still 500 after the cancelled sheet.
  ed->m_IsFillDisplaySet = 1;
  ed->m_iDisconnectorOverlap = 37;
  ed->OnEditPreferences();  // cancelled: nothing taken
  EXPECT_EQ(ed->m_nDisconnectorOverlap, 500);
  ed->OnEditPreferences();
  // The hook refers to the local counter, so the former hook has to be back before this test ends.
  platform::SetModalSheetHook(previous);
  EXPECT_EQ(sheets, 2);
  EXPECT_EQ(ed->m_nDisconnectorOverlap, 37);
  EXPECT_EQ(ed->m_DisplayMode, kDisplayFilled);
}

// Points rounded: the glyph stores integer coordinates after every edit.
void ExpectWithinAUnit(const std::vector<Pt>& a, const std::vector<Pt>& b) {
  // Ends the comparison on different sizes, so the loop can't index past the end of b.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, 1.0f) << i;
    EXPECT_NEAR(a[i].y, b[i].y, 1.0f) << i;
  }
}

TEST_F(FunctionsTest, MirrorsRotationsAndScalingsGiveTheOriginalBack) {
  const std::vector<Pt> original = PointsOf(ed->m_CharData);
  ed->OnMirrorLeftRight();
  ed->OnMirrorLeftRight();
  ExpectWithinAUnit(PointsOf(ed->m_CharData), original);
  ed->OnMirrorTopBottom();
  // Checks halfway that the mirror does something. A handler without any effect would pass every
  // "back to the original" check.
  EXPECT_NE(PointsOf(ed->m_CharData)[1].y, original[1].y);
  ed->OnMirrorTopBottom();
  ExpectWithinAUnit(PointsOf(ed->m_CharData), original);
  // Two mirrors each way, and each one stores its own state.
  EXPECT_EQ(UndoCount(), 4);
  ScriptedDialogs dialogs;
  for (int i = 0; i < 4; ++i)
    dialogs.answers.push_back([](CDialog& d) {
      d.SetDlgItemText(1033, "90");
      d.OnOK();
    });
  // Four quarter turns make 360 degrees. The four answers were queued beforehand and each call
  // uses up one.
  for (int i = 0; i < 4; ++i) ed->OnBatchRotate();
  ExpectWithinAUnit(PointsOf(ed->m_CharData), original);
  EXPECT_EQ(ViewCharEditor::s_numeric.rotationAngle, 90.0f);
  // Half and then double gives the factor 1. Rounding after the first step can cost half a unit,
  // which the second doubles to one, hence the tolerance of one unit.
  for (const char* f : {"50", "200"})
    dialogs.answers.push_back([f](CDialog& d) {
      d.SetDlgItemText(1040, f);
      d.SetDlgItemText(1041, f);
      d.OnOK();
    });
  ed->OnBatchScale();
  ed->OnBatchScale();
  ExpectWithinAUnit(PointsOf(ed->m_CharData), original);
}

TEST_F(FunctionsTest, ShiftMovesTheCharacterByTheValueAndASelectionByItsWholeUnits) {
  const std::vector<Pt> original = PointsOf(ed->m_CharData);
  ScriptedDialogs dialogs;
  // shownX is the text that the X field must hold when the dialog opens, that is, the value kept
  // from the run before. It is compared before the new values are typed over it.
  auto shift = [&](const char* x, const char* y, const char* shownX) {
    dialogs.answers.push_back([=](CDialog& d) {
      CString text;
      d.GetDlgItemText(1043, text);
      EXPECT_EQ(text.str(), shownX);
      d.SetDlgItemText(1043, x);
      d.SetDlgItemText(1044, y);
      d.OnOK();
    });
    ed->OnNumericShift();
  };
  // No selection: 2.7 as typed (the points are then rounded to whole units).
  shift("2.7", "0", "0");
  EXPECT_EQ(UndoCount(), 1);
  std::vector<Pt> now = PointsOf(ed->m_CharData);
  // 2000 + 2.7 is rounded to a whole unit, so the result may differ from the typed value by up to
  // half a unit. 0.51 leaves a little room for float error.
  EXPECT_NEAR(now[0].x, original[0].x + 2.7f, 0.51f);
  // A selection: 2 units; the dialog shows the kept 2.
  Corvex_SelectContour(&ed->m_CharData, 1);
  const std::vector<Pt> before = PointsOf(ed->m_CharData);
  shift("2.7", "0", "2");
  now = PointsOf(ed->m_CharData);
  // Index 5 is the first point of the selected triangle and index 0 the unselected square's. The
  // shift is exactly 2 because the fraction of 2.7 is dropped, not rounded.
  EXPECT_EQ(now[5].x, before[5].x + 2);
  EXPECT_EQ(now[0].x, before[0].x);
  // 0.4 with a selection: an undo state, nothing moved; 0 and 0: nothing at all.
  const int undo = UndoCount();
  // 0.4 becomes 0 whole units, yet the typed value isn't zero, so the handler stores its undo
  // state before a move that changes nothing.
  shift("0.4", "0", "2");
  EXPECT_EQ(UndoCount(), undo + 1);
  EXPECT_EQ(PointsOf(ed->m_CharData)[5].x, now[5].x);
  // The field now shows "0", the whole units kept from 0.4. With 0 typed in both fields no state
  // is added either.
  shift("0", "0", "0");
  EXPECT_EQ(UndoCount(), undo + 1);
}

TEST_F(FunctionsTest, ItalicSlantsWholeContoursOrTheCharacter) {
  const std::vector<Pt> original = PointsOf(ed->m_CharData);
  ScriptedDialogs dialogs;
  // Queues the answer and runs the command in one go, so each call gives exactly one slant of 12
  // degrees.
  auto italic = [&] {
    dialogs.answers.push_back([](CDialog& d) {
      d.SetDlgItemText(1031, "12");
      d.OnOK();
    });
    ed->OnBatchItalic();
  };
  // Two points of the square: nothing slants, but the undo state is stored.
  Corvex_SelectPoint(&ed->m_CharData, 1);
  Corvex_SelectPoint(&ed->m_CharData, 2);
  italic();
  ExpectWithinAUnit(PointsOf(ed->m_CharData), original);
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(ViewCharEditor::s_numeric.italicAngle, 12.0f);
  // No selection: the whole character slants (the top of the square moves right).
  Corvex_DeSelectAllPoints(&ed->m_CharData);
  italic();
  const std::vector<Pt> now = PointsOf(ed->m_CharData);
  // Points 1 and 2 are the bottom and top of the square's right side, both at x 8000 before. A
  // slant of 12 degrees over a height of 6000 moves the top by 6000 * tan(12) = about 1275.
  EXPECT_GT(now[2].x - now[1].x, 1000.0f);
}

TEST_F(FunctionsTest, ScalingAboutTheEmSquareCentreOfTheFont) {
  // A font of BodySize 2000: its em square's centre is (1000, 1000).
  ed->GetDocument()->m_header.Word(QKFontHeader::kBodySize) = 2000;
  // The square's first corner lies exactly on the centre, so it must stay put, while every other
  // corner moves towards it.
  Shape(ed->m_CharData, {{{12, 1000, 1000}, {13, 3000, 1000}, {13, 3000, 3000}, {13, 1000, 3000}, {13, 1000, 1000}}});
  ScriptedDialogs dialogs;
  dialogs.answers.push_back([](CDialog& d) {
    d.SetDlgItemText(1040, "50");
    d.SetDlgItemText(1041, "50");
    // Picks the third button of the group 1055 to 1057, which is kept as origin 2, counted from 0.
    d.CheckRadioButton(1055, 1057, 1057);
    d.OnOK();
  });
  ed->OnBatchScale();
  const std::vector<Pt> now = PointsOf(ed->m_CharData);
  EXPECT_NEAR(now[0].x, 1000, 1);
  // The distance of 2000 from the centre is halved: 1000 + 0.5 * (3000 - 1000) = 2000. Scaling
  // about (0, 0) would give 1500.
  EXPECT_NEAR(now[2].x, 2000, 1);
  EXPECT_NEAR(now[2].y, 2000, 1);
  EXPECT_EQ(ViewCharEditor::s_numeric.scaleOrigin, 2);
  // Rotating by 0 and scaling by 100 percent store nothing.
  const int undo = UndoCount();
  dialogs.answers.push_back([](CDialog& d) {
    d.SetDlgItemText(1033, "0");
    d.OnOK();
  });
  ed->OnBatchRotate();
  dialogs.answers.push_back([](CDialog& d) {
    d.SetDlgItemText(1040, "100");
    d.SetDlgItemText(1041, "100");
    d.OnOK();
  });
  ed->OnBatchScale();
  EXPECT_EQ(UndoCount(), undo);
}

// ------------------------------------------------------------------ colours

std::uint16_t ColourWord(QKCharData& c, int contour) {
  // The contour table has six 16-bit words per contour, and word 4 holds the colour in its high
  // byte and the raster in its low byte. For contour 1 that is entry 6 * 1 + 4 = 10. The contour
  // index isn't checked, so it must exist.
  HandleClass h(c.m_hContours, 1);
  return static_cast<std::uint16_t>(static_cast<std::int16_t*>(h.Lock())[6 * contour + 4]);
}
// Sets up a colour without any handler, so the undo list isn't touched.
void SetColourWord(QKCharData& c, int contour, std::uint16_t w) {
  HandleClass h(c.m_hContours, 1);
  static_cast<std::int16_t*>(h.Lock())[6 * contour + 4] = static_cast<std::int16_t>(w);
}

TEST_F(FunctionsTest, SetColorShowsTheColourLoweredAndStoresItRaised) {
  ScriptedDialogs dialogs;
  {
    // Only some points selected: the message, no dialog.
    ScriptedUi ui;
    Corvex_SelectPoint(&ed->m_CharData, 1);
    ed->OnFunctionsSetColor();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "There is no contour selected, Please select a contour first!");
    EXPECT_TRUE(dialogs.shown.empty());
  }
  SetColourWord(ed->m_CharData, 0, 0x0300);
  Corvex_SelectContour(&ed->m_CharData, 0);
  Corvex_SelectContour(&ed->m_CharData, 1);
  struct Case {
    int color, raster;
    std::uint16_t word;
  };
  // The stored colour is one higher than the one shown: 2 with raster 5 becomes 0x0305. 255 is
  // stored as it is, since 256 wouldn't fit into the byte, giving 0xFF00.
  for (const Case& c : {Case{2, 5, 0x0305}, Case{255, 0, 0xFF00}}) {
    dialogs.answers.push_back([&, c](CDialog& d) {
      auto& dlg = static_cast<CContourColorDlg&>(d);
      dlg.UpdateData(TRUE);
      dlg.m_colorIndex = c.color;
      dlg.m_rasterIndex = c.raster;
      dlg.UpdateData(FALSE);
      dlg.OnOK();
    });
    ed->OnFunctionsSetColor();
    EXPECT_EQ(ColourWord(ed->m_CharData, 0), c.word);
    // Both contours are selected, so both take the new word, whatever colour each had before.
    EXPECT_EQ(ColourWord(ed->m_CharData, 1), c.word);
  }
  // A contour of colour 3 opens showing 2.
  SetColourWord(ed->m_CharData, 0, 0x0307);
  // -1 is no colour or raster the dialog would report here, so the checks below fail if the dialog
  // never opened.
  int shown = -1, raster = -1;
  dialogs.answers.push_back([&](CDialog& d) {
    auto& dlg = static_cast<CContourColorDlg&>(d);
    shown = dlg.m_colorIndex, raster = dlg.m_rasterIndex;
    dlg.OnCancel();
  });
  const int undo = UndoCount();
  ed->OnFunctionsSetColor();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(raster, 7);
  // Even a cancelled dialog adds a state here, unlike the commands in the cancel test.
  EXPECT_EQ(UndoCount(), undo + 1);  // stored before the dialog
  EXPECT_EQ(ColourWord(ed->m_CharData, 0), 0x0307);
}

TEST_F(FunctionsTest, ColourDisplayExcludesFillAndResetIsUndoable) {
  ed->OnDisplayFillColor();
  ASSERT_TRUE(ed->m_IsFillDisplaySet);
  ed->OnFunctionsDisplayColorAndRaster();
  EXPECT_FALSE(ed->m_IsFillDisplaySet);
  EXPECT_TRUE(ed->m_bColorRaster);
  EXPECT_EQ(main->QueryCommand(ID_FUNCTIONS_COLORRASTER).m_nCheck, 1);
  ed->OnFunctionsDisplayColorAndRaster();
  EXPECT_FALSE(ed->m_bColorRaster);
  // Switching the colour display off doesn't bring the fill back that it had replaced.
  EXPECT_FALSE(ed->m_IsFillDisplaySet);
  SetColourWord(ed->m_CharData, 0, 0x0305);
  {
    ScriptedUi ui;
    // Cancel must keep the colour and store no undo state; the confirmed run below starts from the
    // same word.
    ui.answers = {IDCANCEL};
    ed->OnFunctionsResetCharColor();
    EXPECT_EQ(ui.shown.at(0).text, "Do you want to reset the color of this character ?");
    EXPECT_EQ(ColourWord(ed->m_CharData, 0), 0x0305);
    EXPECT_EQ(UndoCount(), 0);
  }
  ScriptedUi ui;
  ui.answers = {IDOK};
  ed->OnFunctionsResetCharColor();
  EXPECT_EQ(ColourWord(ed->m_CharData, 0), 0);
  // The reset is a change: undoable, and File>Save knows of it.
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_TRUE(main->QueryCommand(ID_FILE_SAVE).m_bEnabled);
  ed->OnEditUndo();
  // The undo state covers the contour table as well as the points, so the colour word comes back.
  EXPECT_EQ(ColourWord(ed->m_CharData, 0), 0x0305);
}

// ------------------------------------------------------------------ merging

TEST_F(FunctionsTest, MergeCharacterRunsItsDialogAndPlacesTheSource) {
  // The program installs its dialog at start; without one the command is disabled.
  EXPECT_TRUE(main->QueryCommand(ID_FUNCTIONS_MERGECHAR).m_bEnabled);
  // Setting a dialog returns the one before. It is held here while the empty one is in force and
  // then put back, so that the rest starts from the normal state.
  velmora::MergeCharacterDialog installed = velmora::SetMergeCharacterDialog({});
  EXPECT_FALSE(main->QueryCommand(ID_FUNCTIONS_MERGECHAR).m_bEnabled);  // no dialog installed
  velmora::SetMergeCharacterDialog(std::move(installed));
  // The dialog hands over only a pointer to this character, so it has to outlive every call to
  // apply. Its arrays are released at the end of the test.
  QKCharData source;
  Shape(source, {kTriangle}, 0);
  struct Answer {
    bool ok;
    int mode;
    float x;
  };
  std::deque<Answer> answers = {{false, 6, 100}, {true, 6, 100}};
  velmora::MergeCharacterDialog previous = velmora::SetMergeCharacterDialog(
      [&](CWnd*, const std::function<void(const velmora::MergeCharacterChoice&)>& apply) {
        // Each run takes one answer, and front needs a deque that isn't empty, so there must be as
        // many answers as runs of the command.
        const Answer a = answers.front();
        answers.pop_front();
        // false stands for Cancel; apply isn't called, so the character must keep its points.
        if (!a.ok) return false;
        velmora::MergeCharacterChoice c;
        c.source = &source;
        c.mode = a.mode;
        c.x = a.x;
        c.keepWidth = 1;
        apply(c);
        return true;
      });
  EXPECT_TRUE(main->QueryCommand(ID_FUNCTIONS_MERGECHAR).m_bEnabled);
  const int n = ed->m_CharData.PointCount();
  // Cancel: unchanged, but an undo state and File>Save.
  ed->OnFunctionsMergeCharacter();
  EXPECT_EQ(ed->m_CharData.PointCount(), n);
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_TRUE(main->QueryCommand(ID_FILE_SAVE).m_bEnabled);
  // "Numeric" with X 100: the source 100 units right of its own coordinates, selected.
  ed->OnFunctionsMergeCharacter();
  const std::vector<Pt> pts = PointsOf(ed->m_CharData);
  ASSERT_EQ(static_cast<int>(pts.size()), n + 4);
  // The source is appended behind the existing points. Its first x goes from 3000 to 3100 and y
  // keeps its value.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(pts[n + i].x, std::get<1>(kTriangle[i]) + 100);
    EXPECT_FLOAT_EQ(pts[n + i].y, std::get<2>(kTriangle[i]));
    EXPECT_EQ(pts[n + i].sel, 1);
  }
  // The installed lambda refers to locals of this test, so the former dialog goes back before they
  // disappear.
  velmora::SetMergeCharacterDialog(previous);
  source.FreeArrays();
}

TEST_F(FunctionsTest, SetTextOffersItsLastTextAndKeepsTheChaFile) {
  std::vector<velmora::SetTextStart> starts;
  const std::string cha = dir / "layout.cha";
  velmora::SetTextDialog previous = velmora::SetSetTextDialog(
      [&](CWnd*, const velmora::SetTextStart& start, const std::function<void(const velmora::SetTextChoice&)>& apply) {
        // Keeps a copy of what the command offers on each run, so that the first and second start
        // can be compared afterwards.
        starts.push_back(start);
        // The font of the editor, open for reading, and its character 66 as the work character.
        KorrinFileAccessParam access;
        std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", start.qkFile.c_str());
        access.m_nCommandCode = 4;
        access.m_nUnit = 15;
        access.AllocIOBuffer();
        QKFontHeader header{};
        Lodrix_OpenFont(&access, &header);
        QKCharData work;
        Lodrix_GetCharKXY(&access, 66, &work);
        velmora::SetTextChoice c;
        c.text = "BC";
        c.numbers = {66, 67};
        c.chaFile = cha;
        c.font = &access;
        c.work = &work;
        c.height = 10;
        // The choice holds pointers to access and work, so apply has to run before the font is
        // closed and the work character's arrays are freed.
        apply(c);
        Lodrix_CloseFont(&access);
        work.FreeArrays();
        return true;
      });
  const int n = ed->m_CharData.PointCount();
  ed->OnFunctionsSetText();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].text, "");
  EXPECT_EQ(starts[0].qkFile, font);
  // Only growth is checked, since the number of points depends on the font's characters 66 and 67.
  EXPECT_GT(ed->m_CharData.PointCount(), n);
  ed->OnFunctionsSetText();
  ASSERT_EQ(starts.size(), 2u);
  // The second run is offered the text and the CHA path that the first one chose.
  EXPECT_EQ(starts[1].text, "BC");
  EXPECT_EQ(starts[1].chaFile, cha);
  velmora::SetSetTextDialog(previous);
  // After a restart the CHA file is still the one chosen.
  Stop();
  // A fresh start of the program, so the path can only come from what was stored outside it. ed
  // and view belong to the stopped run and aren't used any more.
  Start();
  EXPECT_EQ(app->GetCharListPath(), cha);
}

}  // namespace
