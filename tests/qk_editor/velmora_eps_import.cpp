// File>Import>EPS file of the character editor: the Pyxlin plug-in loaded by file name, the
// drawing scaled to the em square or kept, merged as new selected contours, undoable.
#include <fstream>

#include "velmora_char_editor.h"
#include "dynamic_library.h"
#include "heptal.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// Each test calls Open first, which builds the font and the drawing, starts the program and
// double-clicks one cell to reach an editor. The test then picks a module folder, queues the
// dialog answers in a ScriptedUi and runs OnImportEPSFile. Results are read from the editor's
// character data, its undo state and the boxes the ScriptedUi recorded. The raw pointers belong to
// the running program and are of no use after TearDown.
struct EpsImportTest : VelmoraTest {
  std::string font, eps;
  CVelmoraView* view = nullptr;
  ViewCharEditor* editor = nullptr;
  void Open() {
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 4, 64));
    eps = dir / "square.eps";
    // A 144 x 72 point rectangle: 5080 x 2540 hundredths of a millimetre.
    std::ofstream(eps) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 300 300\n"
                          "10 10 moveto 154 10 lineto 154 82 lineto 10 82 lineto closepath fill\n";
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    CVelmoraDoc* doc = view->GetDocument();
    const auto& n = doc->Numbers();
    // Cells are addressed by their position in the font's number list, so character 65 has to be
    // looked up there first.
    const int index = static_cast<int>(std::find(n.begin(), n.end(), 65) - n.begin());
    // Scrolled into view first, so that the rectangle asked for next is that of a cell on screen.
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    CCharCellWnd* cell = view->Cell(index);
    // A missing cell or frame gives null here, which the next line turns into a test failure.
    editor = cell && cell->m_pCharFrame ? cell->m_pCharFrame->m_pEditor : nullptr;
    ASSERT_NE(editor, nullptr);
  }
  void TearDown() override {
    // The module folder is set through a platform-wide call, not on the fixture, so it is reset
    // here to keep one test's plug-in choice out of the next.
    platform::SetModuleFolder(nullptr);
    VelmoraTest::TearDown();
  }
  // Returns the points from index `from` to the end. Imported points are appended, so passing the
  // count taken before the import yields just the new ones.
  std::vector<std::pair<float, float>> NewPoints(int from) {
    std::vector<std::pair<float, float>> out;
    QKCharData& c = editor->m_CharData;
    HandleClass x(c.m_hX, 1), y(c.m_hY, 1), s(c.m_hSelect, 1);
    for (int i = from; i < c.PointCount(); ++i) {
      EXPECT_EQ(static_cast<int*>(s.Lock())[i], 1) << i;  // the imported points are selected
      out.emplace_back(static_cast<float*>(x.Lock())[i], static_cast<float*>(y.Lock())[i]);
    }
    return out;
  }
};

TEST_F(EpsImportTest, ImportKeptOrScaledToTheEmSquareAndUndone) {
  Open();
  platform::SetModuleFolder(KORRIN_BINARY_DIR "/share/tarsel");
  // Both answers run on the same editor; the undo at the end of a round restores the count the
  // next round starts from.
  for (int answer : {IDNO, IDYES}) {
    const int before = editor->m_CharData.PointCount();
    // A new ScriptedUi each round, so the request and message counts below start at zero.
    ScriptedUi ui;
    FileDialogAnswer chosen;
    chosen.paths = {eps};
    ui.fileAnswers.push_back(chosen);
    ui.answers = {answer};
    // What is printed to standard output during the import is captured and dropped, not checked.
    testing::internal::CaptureStdout();
    editor->OnImportEPSFile();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].filters.front().second, "*.EPS");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Scale imported data to Em square size? (Select No to keep original size)");
    // Four corners plus a closing point that repeats the first: 5 points.
    EXPECT_EQ(editor->m_CharData.PointCount(), before + 5);
    float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    for (auto [x, y] : NewPoints(before)) {
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
    }
    // Kept: 5080 x 2540; scaled: the longer side to the em square (15000).
    EXPECT_NEAR(xmax - xmin, answer == IDNO ? 5080 : 15000, 3);
    // The height follows the width's factor: 2540 * 15000 / 5080 = 7500. The tolerance of 3
    // absorbs rounding of the coordinates.
    EXPECT_NEAR(ymax - ymin, answer == IDNO ? 2540 : 7500, 3);
    EXPECT_TRUE(editor->CanUndo());
    editor->OnEditUndo();
    EXPECT_EQ(editor->m_CharData.PointCount(), before);
  }
}

TEST_F(EpsImportTest, CancelDoesNothingAndAMissingPluginIsReported) {
  Open();
  {
    ScriptedUi ui;  // no file chosen
    editor->OnImportEPSFile();
    EXPECT_TRUE(ui.shown.empty());
  }
  // This folder is never created, so no plug-in can be found in it.
  platform::SetModuleFolder((dir / "no-plugins").c_str());
  ScriptedUi ui;
  FileDialogAnswer chosen;
  chosen.paths = {eps};
  ui.fileAnswers.push_back(chosen);
  const int before = editor->m_CharData.PointCount();
  editor->OnImportEPSFile();
  // The single box is the error: without a plug-in the scaling question is not asked, hence no
  // scripted answer.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "EPS Import DLL not available !");
  EXPECT_EQ(editor->m_CharData.PointCount(), before);
  // A failed import must not leave an undo step that would restore nothing.
  EXPECT_FALSE(editor->CanUndo());
}

TEST_F(EpsImportTest, ADrawingThatPaintsNothingIsAnError) {
  Open();
  platform::SetModuleFolder(KORRIN_BINARY_DIR "/share/tarsel");
  // Overwrites the rectangle written by Open. The program is valid PostScript but only does
  // arithmetic, so no path is painted.
  std::ofstream(eps) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 300 300\n1 2 add pop\n";
  ScriptedUi ui;
  FileDialogAnswer chosen;
  chosen.paths = {eps};
  ui.fileAnswers.push_back(chosen);
  ui.answers = {IDNO};
  testing::internal::CaptureStdout();
  editor->OnImportEPSFile();
  testing::internal::GetCapturedStdout();
  // The scaling question comes first and is answered No; the error follows as the second box.
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].text, "Error during  EPS Import");
  EXPECT_FALSE(editor->CanUndo());
}

}  // namespace

namespace {
using namespace velmora_test;

// The stand-in plug-ins: a fixed drawing and result, or no entry point.
struct FixedPluginTest : EpsImportTest {
  // Replaces the EPS file with the given text and imports it. Call it after Open, which sets the
  // path and the editor. The temporary stream closes at the end of its statement, so the file is
  // complete before the import reads it. Answers are used in the order the boxes appear, and the
  // caller keeps `ui` to inspect them.
  void Import(const std::string& drawing, std::deque<int> answers, ScriptedUi& ui) {
    std::ofstream(eps) << drawing;
    FileDialogAnswer chosen;
    chosen.paths = {eps};
    ui.fileAnswers.push_back(chosen);
    ui.answers = std::move(answers);
    editor->OnImportEPSFile();
  }
};

TEST_F(FixedPluginTest, ALargeDrawingAnsweredYesIsScaledAboutTheOrigin) {
  Open();
  platform::SetModuleFolder(KORRIN_TEST_PLUGIN_DIR "/eps_plugin_fixed");
  const int before = editor->m_CharData.PointCount();
  ScriptedUi ui;
  Import("result 0\n0 0\n5000 0\n5000 2500\n0 2500\n", {IDYES}, ui);
  ASSERT_EQ(ui.shown.size(), 1u);  // only the scaling question
  std::vector<std::pair<float, float>> pts = NewPoints(before);
  ASSERT_EQ(pts.size(), 5u);
  // 15000 / 5000: every coordinate times 3 about (0, 0), then placed by the side bearings.
  const float dx = pts[0].first - 0;
  // The fifth entry repeats the first because the contour comes back closed. Only x is corrected
  // by dx, the shift read off the first point, whose drawn x is 0; y must match unshifted.
  const float want[][2] = {{0, 0}, {15000, 0}, {15000, 7500}, {0, 7500}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(pts[i].first - dx, want[i][0]) << i;
    EXPECT_FLOAT_EQ(pts[i].second, want[i][1]) << i;
  }
  // The whole import is one undo step, not one per point.
  EXPECT_EQ(editor->m_lstUndo.size(), 1u);
}

TEST_F(FixedPluginTest, ALimitedDrawingIsMergedAndOnePointIsAnError) {
  Open();
  platform::SetModuleFolder(KORRIN_TEST_PLUGIN_DIR "/eps_plugin_fixed");
  const int before = editor->m_CharData.PointCount();
  {
    ScriptedUi ui;
    // Result 1 puts a message before the scaling question, so IDOK answers the message and IDNO
    // the question. Three points and the closing one make 4.
    Import("result 1\n0 0\n100 0\n100 100\n", {IDOK, IDNO}, ui);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "Limited");
    EXPECT_EQ(editor->m_CharData.PointCount(), before + 4);
  }
  {
    // A program stopped by its budget is not a drawing cut at the point limit: the
    // message says it was stopped, and what it drew is merged all the same.
    const int had = editor->m_CharData.PointCount();
    ScriptedUi ui;
    Import("result 2\n0 0\n100 0\n100 100\n", {IDOK, IDNO}, ui);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_NE(ui.shown[0].text.find("The EPS program was stopped"), std::string::npos) << ui.shown[0].text;
    EXPECT_EQ(editor->m_CharData.PointCount(), had + 4);
  }
  // Taken after both merges, so the failing import below is checked against a character that
  // already has imported contours and undo steps.
  const int merged = editor->m_CharData.PointCount();
  const size_t undo = editor->m_lstUndo.size();
  ScriptedUi ui;
  // One point makes no contour, yet the question is still asked before the error appears.
  Import("result 0\n10 10\n", {IDNO}, ui);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].text, "Error during  EPS Import");
  EXPECT_EQ(editor->m_CharData.PointCount(), merged);
  EXPECT_EQ(editor->m_lstUndo.size(), undo);
}

TEST_F(FixedPluginTest, APlugInWithoutTheEntryPointIsNotAvailable) {
  Open();
  platform::SetModuleFolder(KORRIN_TEST_PLUGIN_DIR "/eps_plugin_noentry");
  const int before = editor->m_CharData.PointCount();
  ScriptedUi ui;
  // No answers are queued: the import ends at the missing entry point, before the scaling
  // question.
  Import("result 0\n0 0\n100 0\n100 100\n", {}, ui);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "EPS Import DLL not available !");
  EXPECT_EQ(editor->m_CharData.PointCount(), before);
  EXPECT_TRUE(editor->m_lstUndo.empty());
}

}  // namespace

namespace {
using namespace velmora_test;

// A drawing that meets PostScript errors is imported with what it drew, and the message
// names the errors, their operators and what was kept.
TEST_F(EpsImportTest, ErrorsOfTheDrawingAreNamedInTheMessage) {
  Open();
  platform::SetModuleFolder(KORRIN_BINARY_DIR "/share/tarsel");
  // The rectangle is painted before the faulty line, so it survives. `setcolourspace` is not a
  // PostScript operator and gives undefined; adding a string to a number gives typecheck.
  std::ofstream(eps) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 300 300\n"
                        "10 10 moveto 154 10 lineto 154 82 lineto 10 82 lineto closepath fill\n"
                        "/DeviceRGB setcolourspace (x) 1 add\n";
  const int before = editor->m_CharData.PointCount();
  ScriptedUi ui;
  FileDialogAnswer chosen;
  chosen.paths = {eps};
  ui.fileAnswers.push_back(chosen);
  // The error report comes before the scaling question, so IDOK goes to the report and IDNO keeps
  // the size.
  ui.answers = {IDOK, IDNO};
  testing::internal::CaptureStdout();
  editor->OnImportEPSFile();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].text,
            "The EPS drawing was not imported whole:\n"
            "EPS import: PostScript error undefined in setcolourspace\n"
            "EPS import: PostScript error typecheck in add\n"
            "EPS import: kept 1 painted paths, 1 contours\n");
  EXPECT_EQ(editor->m_CharData.PointCount(), before + 5);
}

}  // namespace
