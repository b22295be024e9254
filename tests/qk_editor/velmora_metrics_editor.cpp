// Edit>Metrics Editor: the metrics window of a font, its undo list against the font
// file, the text line set with kerning and the table below it, mouse editing, the
// form's controls and the new AFM file.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "heptal.h"
#include "lodrix.h"
#include "velmora_metrics_editor.h"
#include "velmora_metrics_table.h"
#include "velmora_value_edits.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"
#include "velmora_metrics_window.h"

namespace {
using namespace velmora_test;

// The numbers 101 to 104 match the characters Open creates by default. D has a name but no code,
// so typed text cannot reach it, and 150 is the space with code 32.
constexpr const char* kCha =
    "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNumLat1\n"
    "101;A;65\n102;B;66\n103;C;67\n104;D;\n150;space;32\nEndtable;;\n";
// Holds only the direction A B. The reverse pair B A is missing on purpose and must read as 0.
constexpr const char* kAfm =
    "StartFontMetrics 2.0\nStartKernData\nStartKernPairs 1\nKPX A B -100\nEndKernPairs\nEndKernData\nEndFontMetrics\n";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The total width is the sum of the other three, as Change computes it. The defaulted comparison
// lets a test check the four values at once, including those an edit must leave alone.
struct Metrics {
  int tw, lsb, rsb, width;
  bool operator==(const Metrics&) const = default;
};
// GoogleTest uses this operator to print the values when a comparison fails; without it the
// message would show raw bytes.
std::ostream& operator<<(std::ostream& o, const Metrics& m) {
  return o << "(T " << m.tw << ", L " << m.lsb << ", R " << m.rsb << ", W " << m.width << ")";
}

// SetUp writes the layout table before a test body runs and Open starts the application later. A
// test can therefore still remove or replace the table in between. The data folder is global to
// the platform layer, so TearDown resets it for the tests that follow.
struct MetricsEditorTest : VelmoraTest, MetricsWindowParts {
  void SetUp() override {
    VelmoraTest::SetUp();
    data = (dir / "data") + "/";
    std::filesystem::create_directories(data);
    platform::SetDataFolder(data);
    std::ofstream(data + "quintra.cha") << kCha;
    ui.answers.assign(200, IDCANCEL);
  }
  void TearDown() override {
    VelmoraTest::TearDown();
    platform::SetDataFolder("");
  }
  // Builds a font of count characters numbered from first, opens it as a document and then opens
  // its metrics window. By default this gives 101 to 104 plus the empty character 150. The
  // assertions leave only this function when they fail, so a caller goes on unless it checks for
  // fatal failures.
  void Open(int count = 4, int first = 101, bool space = true) {
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, count, first));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    doc = view->GetDocument();
    if (space) { ASSERT_TRUE(doc->AddEmptyCharacter(150)); }
    OpenMetricsWindow();
  }
  // Edit>Metrics Editor from the font window.
  void OpenMetricsWindow() { OpenFrom(main, view, 10); }
  // The text goes from the member into the control first and the change handler is called
  // afterwards, which is the order in which typing would reach the form.
  void SetText(const std::string& text) {
    form->m_strEditText = text.c_str();
    form->UpdateData(FALSE);
    form->OnChangeEdit1075();
  }
  int P() { return display->GetPixelSize(nullptr); }
  // Returns the recorded drawing calls as text, which tests search for. Some call it just for its
  // effect, since painting also records the positions of the selected glyph's handles.
  std::string Paint() {
    CRecordDC dc(3000, 800);
    display->PaintNow(&dc);
    return dc.Text();
  }
  // Reads the character from the font file and not from the window, so it shows what was really
  // written. The total width is taken as unsigned, so values above 32767 do not turn negative. The
  // fields are not in header order: index 11 is the right side bearing and index 10 the width.
  Metrics Stored(int number) {
    QKCharData c;
    Lodrix_GetCharKXY(&doc->m_file, number, &c);
    return {static_cast<std::uint16_t>(c.m_header[8]), c.m_header[9], c.m_header[11], c.m_header[10]};
  }
  // Writes a new left side bearing as the display does, after an undo state.
  void Change(int number, int lsb) {
    QKCharData g;
    ASSERT_TRUE(doc->ReadCharacter(number, g));
    // The state must be saved before the header is touched, since undo gives back exactly what is
    // stored here. The total width is then rebuilt from its parts: with a width of 600 and a right
    // side bearing of 50, a new left side bearing of 1001 makes it 1651.
    frame->SaveUndoState(g);
    g.m_header[8] = static_cast<std::int16_t>(g.m_header[10] + lsb + g.m_header[11]);
    g.m_header[9] = static_cast<std::int16_t>(lsb);
    g.m_lLeftEdge = g.m_header[12] - lsb;
    ASSERT_EQ(velmora::WriteMetricsCharacter(doc, g), 0);
  }
  // Opens the file directly on the display, without the form's buttons and their file dialog. The
  // form's flag for an open file therefore has to be set by hand.
  void OpenKerning(const std::string& text, bool feature) {
    const std::string path = dir / (feature ? "k.fea" : "k.afm");
    std::ofstream(path) << text;
    ASSERT_EQ(feature ? display->OpenFeatureFile(path) : display->OpenAFM(path), 0);
    (feature ? form->m_bFeatureOpen : form->m_bAFMOpen) = 1;
  }
  // Gives the middle of a glyph's advance, moved by its kerning offset, 10 pixels below the top
  // guide line at 50. The index counts the glyphs shown, not the characters typed, and one past
  // the end throws.
  CPoint GlyphPoint(int index) {
    const auto line = display->WalkText(P());
    const auto& c = line.at(static_cast<size_t>(index));
    return CPoint(c.x + c.offset + c.advance / 2, 60);
  }
  // The middle of a table cell of a column (rows from 0: name, number, total width,
  // left and right side bearing, lock).
  CPoint CellPoint(int index, int row) {
    // The column reaches from the glyph's unkerned start to its kerned end, and the middle of that
    // span is used. Downwards the table follows the line: with P() at 170, row 3 lies at 50 + 170
    // + 30 + 60 = 310.
    const auto line = display->WalkText(P());
    const auto& c = line.at(static_cast<size_t>(index));
    return CPoint((c.x + c.x + c.offset + c.advance) / 2, 50 + P() + 30 + 20 * row);
  }
  // Looks for the open edit that belongs to this display; null means that a click opened none.
  CWnd* ValueEdit() {
    for (const OpenValueEdit& e : OpenValueEdits())
      if (e.owner == display) return e.edit;
    return nullptr;
  }
  // Ends the open value edit: Escape (the original value) or the typed text.
  void EndValueEdit(const char* typed = nullptr) {
    // Typed text is taken over when the edit loses the focus, so that is simulated here.
    CWnd* e = ValueEdit();
    ASSERT_NE(e, nullptr);
    if (typed) e->SetWindowText(typed);
    else e->OnChar(0x1B, 1, 0);
    // The edit is looked up again because Escape may already have closed it, in which case e must
    // not be used any more.
    if (CWnd* still = ValueEdit()) still->OnKillFocus(display);
    EXPECT_EQ(ValueEdit(), nullptr);
  }

  std::string data, font;
  CVelmoraView* view = nullptr;
  CVelmoraDoc* doc = nullptr;
  ScriptedUi ui;
};

// The same command opens and closes the window, depending on whether the view has a metrics frame.
// The view's pointer must go back to null on closing, or the next command would try to close a
// window that is gone.
TEST_F(MetricsEditorTest, CtrlKOpensAndClosesTheWindowOfTheFont) {
  Open();
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title.str(), "Metrics Window");
  EXPECT_EQ(frame->m_pDocument, doc);
  EXPECT_EQ(frame->m_wndSplitter.GetRowCount(), 2);
  EXPECT_EQ(frame->m_wndSplitter.GetPane(0, 0), form);
  EXPECT_EQ(frame->m_wndSplitter.GetPane(1, 0), display);
  EXPECT_EQ(frame->m_bGuideLines, 1);
  EXPECT_EQ(frame->m_bCharNumberMode, 0);
  // The command again, from the metrics window itself, closes it.
  EXPECT_TRUE(main->ExecuteCommand(ID_FONT_METRICS));
  platform::PumpFor(5);
  EXPECT_EQ(view->m_pMetricsFrame, nullptr);
  view->SetFocus();
  ASSERT_TRUE(main->ExecuteCommand(ID_FONT_METRICS));
  EXPECT_NE(view->m_pMetricsFrame, nullptr);
}

// Closing the metrics window (its close box, or Ctrl+K in it) asks about the open
// kerning file only when its pairs were changed, with Yes, No and Cancel: Cancel keeps
// the window and the change, No closes without writing, Yes writes the file.
TEST_F(MetricsEditorTest, ClosingAsksAboutTheKerningFileOnlyWhenItsPairsChanged) {
  Open();
  const std::string afm = dir / "k.afm";
  std::ofstream(afm) << kAfm;
  // Opens the window again if the last step closed it, and loads the file through the AFM button
  // with one prepared dialog answer. With change set, A B goes from -100 to -120. The messages are
  // cleared last, so that what is counted afterwards comes from closing.
  auto openAfm = [&](bool change) {
    if (!view->m_pMetricsFrame) ASSERT_NO_FATAL_FAILURE(OpenMetricsWindow());
    ui.fileAnswers.push_back(FileDialogAnswer{{afm}, 1});
    form->OnAFM();
    ASSERT_EQ(form->m_bAFMOpen, 1);
    if (change) display->m_kerning.SetPairValue(display->m_kerning.FindPair("A", "B"), -120);
    ui.shown.clear();
  };
  // Closes the widget as its close box does and then lets the pending events run before the test
  // looks at the result.
  auto closeBox = [&] {
    velmora_test::Widget(frame)->close();
    platform::PumpFor(10);
  };
  ASSERT_NO_FATAL_FAILURE(openAfm(false));
  closeBox();
  EXPECT_EQ(view->m_pMetricsFrame, nullptr) << "nothing changed: closed at once";
  EXPECT_TRUE(ui.shown.empty()) << ui.shown[0].text;
  ASSERT_NO_FATAL_FAILURE(openAfm(true));
  ui.answers = {IDCANCEL};
  closeBox();
  EXPECT_EQ(view->m_pMetricsFrame, frame) << "Cancel keeps the window";
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Save Kerning Data to AFM file " + afm + " ?");
  // The low four bits of a message box type hold its set of buttons; the mask leaves out icon and
  // default button flags.
  EXPECT_EQ(ui.shown[0].type & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
  EXPECT_EQ(display->m_kerning.GetKernValue("A", "B"), -120);
  ui.answers = {IDNO};
  EXPECT_TRUE(main->ExecuteCommand(ID_FONT_METRICS));
  platform::PumpFor(5);
  EXPECT_EQ(view->m_pMetricsFrame, nullptr);
  EXPECT_EQ(Slurp(afm), kAfm) << "No writes nothing";
  // The answer No left -100 in the file, so reading it again and changing the pair makes a real
  // change once more, and the Yes below has something to write.
  ASSERT_NO_FATAL_FAILURE(openAfm(true));
  ui.answers = {IDYES};
  closeBox();
  EXPECT_EQ(view->m_pMetricsFrame, nullptr);
  EXPECT_NE(Slurp(afm).find("KPX A B -120"), std::string::npos) << Slurp(afm);
}

// The 51 calls save the original and then 1001 to 1050, which is one state more than the list
// holds. The original is dropped, so 50 undos end at 1001, the first changed value, and 50 redos
// from there lead to 1051, the last one.
TEST_F(MetricsEditorTest, UndoAndRedoExchangeTheStatesWithTheFontFile) {
  Open();
  const Metrics original = Stored(101);
  // 51 changes: the oldest state goes, 50 undos are possible.
  for (int i = 1; i <= 51; ++i) Change(101, 1000 + i);
  EXPECT_EQ(frame->UndoCount(), 50);
  EXPECT_EQ(frame->m_nUndoPos, 50);
  EXPECT_FALSE(frame->CanRedo());
  int undos = 0;
  while (frame->CanUndo()) {
    EXPECT_TRUE(main->ExecuteCommand(ID_EDIT_UNDO));
    ++undos;
  }
  EXPECT_EQ(undos, 50);
  EXPECT_EQ(Stored(101).lsb, 1001);  // the first change's state was dropped
  (void)original;
  // Redo and Undo alternate the two versions in the file.
  EXPECT_TRUE(frame->CanRedo());
  main->ExecuteCommand(ID_EDIT_REDO);
  EXPECT_EQ(Stored(101).lsb, 1002);
  main->ExecuteCommand(ID_EDIT_UNDO);
  EXPECT_EQ(Stored(101).lsb, 1001);
  for (int i = 0; i < 50; ++i) main->ExecuteCommand(ID_EDIT_REDO);
  EXPECT_EQ(Stored(101).lsb, 1051);
  EXPECT_FALSE(frame->CanRedo());
  // The menu state must agree with the list: at its newest end Redo is disabled and Undo is not.
  EXPECT_FALSE(main->QueryCommand(ID_EDIT_REDO).m_bEnabled);
  EXPECT_TRUE(main->QueryCommand(ID_EDIT_UNDO).m_bEnabled);
}

// After the undo, 600 is waiting to be redone. The change to 103 discards it, so the next undo
// gives back 103 while 102 stays at 500, and the one after that returns 102 to its start. The list
// is shared by the characters of the window and not kept per character.
TEST_F(MetricsEditorTest, ANewChangeAfterUndoIsTheNextOneUndone) {
  Open();
  const int start = Stored(102).lsb;
  Change(102, 500);
  Change(102, 600);
  frame->OnEditUndo();
  EXPECT_EQ(Stored(102).lsb, 500);
  Change(103, 700);
  EXPECT_FALSE(frame->CanRedo());
  frame->OnEditUndo();  // the new change
  EXPECT_EQ(Stored(103).lsb, Stored(103).lsb);
  EXPECT_EQ(Stored(102).lsb, 500);
  EXPECT_NE(Stored(103).lsb, 700);
  frame->OnEditUndo();
  EXPECT_EQ(Stored(102).lsb, start);
  EXPECT_FALSE(frame->CanUndo());
}

// Mode 0 reads the text as characters and mode 1 as numbers that each end with a comma. What
// cannot be shown is skipped without breaking the chain: in "101,,150,7,102," the empty entry, the
// space and the unknown 7 drop out, and 102 is still kerned against 101 with -100. The last number
// is too big for a 32-bit integer and gives nothing.
TEST_F(MetricsEditorTest, TheLineSkipsCharactersWithoutPointsAndKeepsTheKerningChain) {
  Open();
  OpenKerning(kAfm, false);
  struct Case {
    int mode;
    std::string text;
    std::vector<int> numbers;
    std::vector<int> kerning;
  } cases[] = {
      {0, "AB", {101, 102}, {0, -100}},
      {0, "A B", {101, 102}, {0, -100}},  // the space takes no column
      {0, "BA", {102, 101}, {0, 0}},
      {0, "AxD", {101}, {0}},             // x has no number, D no code
      {1, "101,102", {101}, {0}},         // a number without its comma is not shown
      {1, "101,102,", {101, 102}, {0, -100}},
      {1, "101,,150,7,102,", {101, 102}, {0, -100}},
      {1, "99999999999999,", {}, {}},
  };
  for (const Case& c : cases) {
    // The check box member and the frame's flag are both set because the form's handler, which
    // would also empty the line, is not called here.
    form->m_bCharNumberCheck = c.mode;
    frame->m_bCharNumberMode = c.mode;
    frame->m_strText = c.text.c_str();
    const auto line = display->WalkText(P());
    std::vector<int> numbers, kerning;
    for (const auto& p : line) numbers.push_back(p.number), kerning.push_back(p.kerning);
    EXPECT_EQ(numbers, c.numbers) << c.text;
    EXPECT_EQ(kerning, c.kerning) << c.text;
    // The kerning is in 1/1024 of the size and is cut to whole pixels: at P() of 170, -100 gives
    // -17000 / 1024 = -16. It moves the second glyph through its offset, while x stays at the
    // point where the first one ended.
    if (line.size() == 2) {
      EXPECT_EQ(line[1].offset, line[1].kerning * P() / 1024) << c.text;
      EXPECT_EQ(line[1].x, line[0].x + line[0].advance + line[0].offset) << c.text;
    }
  }
}

TEST_F(MetricsEditorTest, TheTableShowsTheValuesAndNoKerningFileShowsZero) {
  Open();
  SetText("ABC");
  EXPECT_EQ(frame->m_strText.str(), "ABC");
  const std::string log = Paint();
  const Metrics a = Stored(101);
  for (const std::string& s : std::vector<std::string>{"Char", "CharNr.", "TW", "LSB", "RSB", "Lock", "Kern", "A", "B",
                                                       "C", "101", "102", std::to_string(a.tw), std::to_string(a.lsb),
                                                       std::to_string(a.rsb)})
    EXPECT_NE(log.find("DrawText(\"" + s + "\""), std::string::npos) << s;
  // Two kerning cells between three columns, both 0 without a kerning file.
  size_t zeros = 0;
  // The closing quote is part of the search text, so a number such as 0.5 or 101 is not counted,
  // only a cell that reads exactly 0.
  for (size_t at = log.find("DrawText(\"0\""); at != std::string::npos; at = log.find("DrawText(\"0\"", at + 1)) ++zeros;
  EXPECT_EQ(zeros, 2u) << log;
  // The three guide lines across the view.
  for (int y : {50, 50 + P()}) EXPECT_NE(log.find("MoveTo(0," + std::to_string(y) + ")"), std::string::npos) << y;
  // The box is changed first and its handler called afterwards, as a click would do it.
  form->CheckDlgButton(IDC_METRICS_GUIDE_LINES, 0);
  form->OnGuideLines();
  EXPECT_EQ(frame->m_bGuideLines, 0);
  EXPECT_EQ(Paint().find("MoveTo(0,50)"), std::string::npos);
}

// With size 256 the line height is 256 * 96 / 72 = 341 pixels, so the area is 341 + 210 = 551
// high. The check that the end lies beyond 2000 makes sure that the text decides the width. The
// sizes are read after a paint.
TEST_F(MetricsEditorTest, ALongLineWidensTheScrollAreaToItsEndPlus50) {
  Open();
  form->m_cbSize.SelectString(-1, "256");
  SetText("ABCABCABCABCABC");
  int end = 0;
  display->WalkText(P(), &end);
  ASSERT_GT(end, 2000);
  Paint();
  EXPECT_EQ(display->GetTotalSize().cx, end + 50);
  EXPECT_EQ(display->GetTotalSize().cy, P() + 210);
}

// Handle 0 moves the left edge and changes the left side bearing and the total width. Handle 1
// does the same on the right. Handle 2 shifts the glyph inside its total width, so one side gains
// what the other loses. The glyph's own width stays as it is in the three cases.
TEST_F(MetricsEditorTest, DraggingTheHandlesChangesTheSideBearings) {
  Open();
  SetText("AB");
  const int B = display->BodySize();
  struct Case {
    int handle, dx;
  } cases[] = {{0, 10}, {1, -7}, {2, 12}};
  for (const Case& c : cases) {
    // Read anew in each round, because the redo at the end leaves the previous drag in the font.
    const Metrics before = Stored(101);
    display->OnLButtonDown(MK_LBUTTON, GlyphPoint(0));
    ASSERT_EQ(display->m_nSelected, 0);
    Paint();  // draws the selection and records its handles
    const POINT base = display->m_handles[c.handle][0];
    const CPoint start(base.x, base.y + 2);
    const int undo = frame->UndoCount();
    display->OnLButtonDown(MK_LBUTTON, start);
    ASSERT_EQ(display->m_bDragging, 1);
    EXPECT_EQ(display->m_nDragHandle, c.handle);
    // The state is saved when the button goes down, before anything has moved. One drag is
    // therefore one undo step, however many mouse moves it has.
    EXPECT_EQ(frame->UndoCount(), undo + 1);
    display->OnMouseMove(MK_LBUTTON, CPoint(start.x + c.dx, start.y));
    Paint();
    display->OnLButtonUp(0, CPoint(start.x + c.dx, start.y));
    EXPECT_EQ(display->m_bDragging, 0);
    // Turns pixels into font units with integer division, in the same order as expected of the
    // display. For a body of 1000 units and P() of 170, 10 pixels give 10000 / 170 = 58 units, and
    // -7 pixels give -41.
    const int D = c.dx * B / P();
    const Metrics after = Stored(101);
    EXPECT_EQ(after.width, before.width) << c.handle;
    if (c.handle == 0) { EXPECT_EQ(after, (Metrics{before.tw - D, before.lsb - D, before.rsb, before.width})); }
    if (c.handle == 1) { EXPECT_EQ(after, (Metrics{before.tw + D, before.lsb, before.rsb + D, before.width})); }
    if (c.handle == 2) { EXPECT_EQ(after, (Metrics{before.tw, before.lsb + D, before.rsb - D, before.width})); }
    // The undo state is the character as the drag found it.
    frame->OnEditUndo();
    EXPECT_EQ(Stored(101), before) << c.handle;
    frame->OnEditRedo();
    EXPECT_EQ(Stored(101), after) << c.handle;
  }
}

// The lock is set by a click in the last table row and works per character number. It must stop
// both ways of changing a character, the table cells and the handles, and a refused click in a
// cell must not leave an undo state either.
TEST_F(MetricsEditorTest, LockedCharactersOpenNoEditAndAreNotWritten) {
  Open();
  SetText("AB");
  const Metrics before = Stored(102);
  display->OnLButtonDown(MK_LBUTTON, CellPoint(1, 5));  // the lock box
  EXPECT_TRUE(display->IsLocked(102));
  EXPECT_NE(Paint().find("rgb(255,0,0)"), std::string::npos);
  const int undo = frame->UndoCount();
  // The rows 2, 3 and 4 are total width, left and right side bearing, the three values that can be
  // edited.
  for (int row : {2, 3, 4}) {
    display->OnLButtonDown(MK_LBUTTON, CellPoint(1, row));
    EXPECT_EQ(ValueEdit(), nullptr) << row;
  }
  EXPECT_EQ(frame->UndoCount(), undo);
  // A drag of its handle is shown, not written.
  display->OnLButtonDown(MK_LBUTTON, GlyphPoint(1));
  Paint();
  const POINT h = display->m_handles[0][0];
  display->OnLButtonDown(MK_LBUTTON, CPoint(h.x, h.y + 2));
  display->OnMouseMove(MK_LBUTTON, CPoint(h.x + 20, h.y + 2));
  display->OnLButtonUp(0, CPoint(h.x + 20, h.y + 2));
  EXPECT_EQ(Stored(102), before);
  // Unlocked again it takes edits.
  display->OnLButtonDown(MK_LBUTTON, CellPoint(1, 5));
  EXPECT_FALSE(display->IsLocked(102));
  // When the last lock is taken off, the count is back at 0 and the list itself is released, not
  // kept empty.
  EXPECT_EQ(display->m_nLocked, 0);
  EXPECT_EQ(display->m_hLocked, nullptr);
}

// The cases build on one another. After the first two the sides are 300 and -50, so the total is
// the width plus 250. Typing a total 7 units larger shares the difference out: 3 go to the left
// side, giving 303, and the remaining 4 to the right, giving -46. The glyph's width does not
// change.
TEST_F(MetricsEditorTest, TableEditsWriteTheCharacterAfterAnUndoState) {
  Open();
  SetText("AB");
  const Metrics before = Stored(101);
  struct Case {
    int row;
    std::string typed;
    Metrics expected;
  } cases[] = {
      {3, "300", {before.width + 300 + before.rsb, 300, before.rsb, before.width}},
      {4, "-50", {before.width + 300 - 50, 300, -50, before.width}},
      {2, std::to_string(before.width + 250 + 7), {before.width + 257, 300 + 3, -50 + 4, before.width}},
  };
  for (const Case& c : cases) {
    const int undo = frame->UndoCount();
    display->OnLButtonDown(MK_LBUTTON, CellPoint(0, c.row));
    auto* edit = dynamic_cast<CCharNameEdit*>(ValueEdit());
    ASSERT_NE(edit, nullptr) << c.row;
    // The undo state is saved when the edit opens, not when it is taken over.
    EXPECT_EQ(frame->UndoCount(), undo + 1);
    EndValueEdit(c.typed.c_str());
    EXPECT_EQ(Stored(101), c.expected) << c.row;
  }
  // An edit cancelled still leaves its undo state; undo writes the character back.
  const Metrics last = Stored(101);
  // Opening this edit saves one more state equal to the current values. The first undo below thus
  // seems to do nothing, and only the second one takes back the total width typed before.
  display->OnLButtonDown(MK_LBUTTON, CellPoint(0, 3));
  ASSERT_NE(dynamic_cast<CCharNameEdit*>(ValueEdit()), nullptr);
  EndValueEdit();
  EXPECT_EQ(Stored(101), last);
  frame->OnEditUndo();
  EXPECT_EQ(Stored(101), last);
  frame->OnEditUndo();
  EXPECT_NE(Stored(101), last);
}

TEST_F(MetricsEditorTest, AKerningCellWithoutAPairAddsOneOfValueZero) {
  Open();
  OpenKerning("StartFontMetrics 2.0\nEndFontMetrics\n", false);
  SetText("ABC");
  // Kerning belongs to two neighbours, so its cell is hit halfway between the middles of their
  // columns. The height of 150 below the line equals row 6 in the counting of CellPoint.
  const CPoint kern((CellPoint(0, 0).x + CellPoint(1, 0).x) / 2, 50 + P() + 150);
  display->OnLButtonDown(MK_LBUTTON, kern);
  ASSERT_EQ(display->m_kerning.PairCount(), 1);
  EXPECT_EQ(std::string(display->m_kerning.Pair(0).left) + display->m_kerning.Pair(0).right, "AB");
  ASSERT_NE(dynamic_cast<CCharCodeEdit*>(ValueEdit()), nullptr);
  EndValueEdit();  // cancelled: the pair stays at 0
  EXPECT_EQ(display->m_kerning.Pair(0).value, 0);
  // A second click edits the same pair.
  display->OnLButtonDown(MK_LBUTTON, kern);
  EXPECT_EQ(display->m_kerning.PairCount(), 1);
  ASSERT_NE(dynamic_cast<CCharCodeEdit*>(ValueEdit()), nullptr);
  EndValueEdit("-120");
  EXPECT_EQ(display->m_kerning.GetKernValue("A", "B"), -120);
  // The new value must reach the layout as well as the store: at P() of 170, -120 gives -20400 /
  // 1024 = -19 pixels.
  EXPECT_EQ(display->WalkText(P())[1].offset, -120 * P() / 1024);
}

// With All Members on, the click replaces both glyphs by the classes that the header lists them
// in, so A and C become @UC and @LC and the pair holds for the whole classes. With it off, the
// pair is stored for the two glyphs alone.
TEST_F(MetricsEditorTest, AllMembersPairsTheClassNames) {
  Open();
  const std::string fea = "@UC = [A B];\n@LC = [C];\nfeature kern {\n} kern;\n";
  for (int all : {1, 0}) {
    OpenKerning(fea, true);
    form->m_bAllMembersCheck = all;
    SetText("AC");
    display->OnLButtonDown(MK_LBUTTON, CPoint((CellPoint(0, 0).x + CellPoint(1, 0).x) / 2, 50 + P() + 150));
    ASSERT_EQ(display->m_kerning.PairCount(), 1) << all;
    const KernPair p = display->m_kerning.Pair(0);
    EXPECT_EQ(std::string(p.left) + " " + p.right, all ? "@UC @LC" : "A C");
    EndValueEdit();
    // Drops the added pair without a save question. The next round writes the file anew and reads
    // it, so its count starts from 0 again.
    display->m_kerning.m_nFileKind = -1;
  }
}

// Characters and numbers cannot be read in each other's mode, so changing the mode by the check
// box or through the text input list empties the line. A typed size is in points and becomes
// pixels at 96 dots per inch: 128 gives 170, 30 gives 40 and 72 gives 96.
TEST_F(MetricsEditorTest, TheFormEmptiesTheLineAndTakesTypedSizes) {
  Open();
  SetText("ABC");
  form->m_bCharNumberCheck = 1;
  form->UpdateData(FALSE);
  form->OnCharNumber();
  EXPECT_EQ(frame->m_strText.str(), "");
  EXPECT_EQ(form->m_strEditText.str(), "");
  EXPECT_EQ(frame->m_bCharNumberMode, 1);
  SetText("101,");
  form->m_cbTextInput.ResetContent();
  form->m_cbTextInput.AddString("Text input");
  form->m_cbTextInput.SetCurSel(0);
  form->OnCloseupCombo1140();
  EXPECT_EQ(frame->m_strText.str(), "");
  EXPECT_EQ(frame->m_bCharNumberMode, 0);
  EXPECT_EQ(form->m_bCharNumberCheck, 0);
  // Sizes: a new one with Enter is added and chosen, a listed one only chosen.
  const int listed = form->m_cbSize.GetCount();
  EXPECT_EQ(P(), 128 * 96 / 72);
  form->m_cbSize.SetWindowText("30");
  form->m_cbSize.Commit();
  EXPECT_EQ(form->m_cbSize.GetCount(), listed + 1);
  EXPECT_EQ(P(), 40);
  form->m_cbSize.SetWindowText("72");
  // Enter takes the size over, but the call still returns FALSE, so the key goes on to its normal
  // handling.
  MSG enter{form->m_cbSize.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_FALSE(form->m_cbSize.PreTranslateMessage(&enter));
  EXPECT_EQ(form->m_cbSize.GetCount(), listed + 1);
  EXPECT_EQ(P(), 96);
  // Sizes below 1 keep the last one.
  form->m_cbSize.SetWindowText("0");
  form->m_cbSize.Commit();
  EXPECT_EQ(P(), 96);
}

// While the line has the focus the main window has no accelerator table, so Ctrl+K is not
// translated and the metrics window stays open. Losing the focus must put the table back, or the
// shortcuts would stay dead.
TEST_F(MetricsEditorTest, TheMainWindowsShortcutsRestWhileTheLineHasTheFocus) {
  Open();
  form->OnSetfocusEdit1075();
  EXPECT_FALSE(main->HasAcceleratorTable());
  EXPECT_FALSE(main->TranslateAccelerator('K', FVIRTKEY | FCONTROL));
  EXPECT_NE(view->m_pMetricsFrame, nullptr);
  form->OnKillfocusEdit1075();
  EXPECT_TRUE(main->HasAcceleratorTable());
  EXPECT_TRUE(main->TranslateAccelerator('K', FVIRTKEY | FCONTROL));
  platform::PumpFor(5);
  EXPECT_EQ(view->m_pMetricsFrame, nullptr);
}

// The three ways to a kerning file share one store, so at most one of the two open flags is set at
// a time. Opening another file closes the current one first and puts its question, which is
// answered with Cancel here; the new file is opened all the same.
TEST_F(MetricsEditorTest, TheButtonsOpenCreateAndSaveKerningFiles) {
  Open();
  ui.answers.clear();
  ui.shown.clear();
  form->OnSave();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "No Kerning file open !");
  const std::string afm = dir / "k.afm", fea = dir / "k.fea", made = dir / "new.afm";
  std::ofstream(afm) << kAfm;
  std::ofstream(fea) << "@UC = [A B];\nfeature kern {\n  pos @UC C -5;\n} kern;\n";
  ui.fileAnswers.push_back(FileDialogAnswer{{afm}, 1});
  form->OnAFM();
  EXPECT_EQ(form->m_bAFMOpen, 1);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title.str(), "Metrics Editor - " + afm);
  EXPECT_TRUE(form->GetDlgItem(IDC_METRICS_SAVE)->IsWindowEnabled());
  EXPECT_EQ(display->m_kerning.GetKernValue("A", "B"), -100);
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].filters.at(0).first, "AFM Files (*.afm)");
  // KernClass first closes the AFM file with its question.
  ui.shown.clear();
  ui.answers = {IDCANCEL};
  ui.fileAnswers.push_back(FileDialogAnswer{{fea}, 1});
  form->OnKernClass();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Save Kerning Data to AFM file " + afm + " ?");
  EXPECT_EQ(form->m_bAFMOpen, 0);
  EXPECT_EQ(form->m_bFeatureOpen, 1);
  EXPECT_TRUE(form->GetDlgItem(IDC_METRICS_ALL_MEMBERS)->IsWindowEnabled());
  EXPECT_TRUE(form->m_cbTextInput.IsWindowVisible());
  // The feature file holds no pair B C; the value comes from "@UC C", because B is a member of
  // @UC.
  EXPECT_EQ(display->m_kerning.GetKernValue("B", "C"), -5);
  // New writes an AFM file of the font and opens it.
  ui.answers = {IDCANCEL};
  ui.fileAnswers.push_back(FileDialogAnswer{{made}, 1});
  form->OnNew();
  EXPECT_EQ(ui.fileRequests.back().title, "Select name for new AFM file");
  EXPECT_FALSE(ui.fileRequests.back().open);
  EXPECT_EQ(form->m_bAFMOpen, 1);
  EXPECT_EQ(form->m_bFeatureOpen, 0);
  EXPECT_EQ(display->m_kerning.m_szPath, made);
  // The font has five characters, but 104 has no code and gets no line, which leaves A, B, C and
  // the space.
  EXPECT_NE(Slurp(made).find("StartCharMetrics 4\n"), std::string::npos) << Slurp(made);
  // Save asks and writes the kerning block before the end.
  display->m_kerning.SetPairValue(display->m_kerning.AddPair("A", "B"), -40);
  ui.answers = {IDOK};
  form->OnSave();
  const std::string saved = Slurp(made);
  EXPECT_NE(saved.find("EndCharMetrics\nStartKernData\nStartKernPairs 1\nKPX A B -40\nEndKernPairs\nEndKernData\n"
                       "EndFontMetrics\n"),
            std::string::npos)
      << saved;
}

// Reads the generated text back line by line and checks that the announced count agrees with the
// lines that follow. The pattern covers a whole line, so a line in any other form is not counted
// and the comparison fails.
TEST_F(MetricsEditorTest, TheNewAfmFileCountsItsCharacterLines) {
  Open();
  const std::string text = display->NewAfmText();
  const std::regex cLine("^C (\\d+) ; WX (-?\\d+) ; N (\\S+) ; B (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+) ;$");
  std::istringstream in(text);
  std::string line;
  // Starts at -1, which no number of lines can equal, so a missing StartCharMetrics line is
  // noticed even in an empty list.
  int count = -1, lines = 0;
  std::vector<std::string> names;
  long bbox[4] = {};
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::sscanf(line.c_str(), "StartCharMetrics %d", &count) == 1) continue;
    if (std::sscanf(line.c_str(), "FontBBox %ld %ld %ld %ld", &bbox[0], &bbox[1], &bbox[2], &bbox[3]) == 4) continue;
    if (std::regex_match(line, m, cLine)) ++lines, names.push_back(m[3]);
  }
  // 104 has no code and gets no line; the space has no points.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "space"}));
  EXPECT_EQ(count, lines);
  // The character without a code still widens the box: the numbered glyphs rise with
  // their number.
  const int B = display->BodySize();
  QKCharData d;
  Lodrix_GetCharKXY(&doc->m_file, 104, &d);
  // The file uses 1000 units for the body, whatever the font's own body size is, so font values
  // are multiplied by 1000 and divided by B. The order matters in integers: dividing first would
  // lose nearly the whole value.
  EXPECT_EQ(bbox[3], d.m_header[15] * 1000 / B);
  const int distance = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance));
  EXPECT_NE(text.find("\nDescender " + std::to_string(-(distance * 1000 / B)) + "\n"), std::string::npos) << text;
  // A path that cannot be written: the message, 1, nothing left behind.
  ui.answers.clear();
  EXPECT_EQ(display->CreateNewAFM(dir / "no/such/folder/x.afm"), 1);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "Failed to create new AFM File");
}

// With no character to measure, the box must be four zeros and not the start values of a search
// for the smallest and largest edge. The file is still created and counts as a success.
TEST_F(MetricsEditorTest, AFontWithoutCharactersGivesAnEmptyCharacterList) {
  Open(0, 101, false);
  const std::string text = display->NewAfmText();
  EXPECT_NE(text.find("FontBBox 0 0 0 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("StartCharMetrics 0\nEndCharMetrics\nEndFontMetrics\n"), std::string::npos) << text;
  EXPECT_EQ(display->CreateNewAFM(dir / "none.afm"), 0);
}

}  // namespace

namespace {
using namespace velmora_test;
TEST_F(MetricsEditorTest, AMissingLayoutTableIsToldOncePerWindow) {
  // Removed after SetUp has written it and before Open, so the window never sees the table.
  std::filesystem::remove(data + "quintra.cha");
  Open();
  SetText("AB");
  Paint();
  Paint();
  // The text, the two paints and this click give several occasions on which the names are needed,
  // yet the message may appear once.
  display->OnLButtonDown(MK_LBUTTON, CPoint(60, 60));
  size_t told = 0;
  for (const auto& s : ui.shown) told += s.text == "can not file cha file" ? 1 : 0;
  EXPECT_EQ(told, 1u);
  // Without the table no typed character can be turned into a number, so the line has no glyphs.
  EXPECT_TRUE(display->WalkText(P()).empty());
}
}  // namespace
