// The character editor's shared core: undo history, guide-line store and geometry.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "char_undo_list.h"
#include "editor_geometry.h"
#include "guide_line_store.h"
#include "heptal.h"

namespace {

using editorkit::GuideLineList;

// A glyph of one point whose x tells the state; the frame's first corner follows it.
class UndoProbe : public editorkit::CharUndoList {
 public:
  QKCharData glyph;
  float frame[8] = {};
  int modified = 0;
  UndoProbe() { Set(0); }
  // Stores glyph and frame together, so that a step back returns both from the same moment.
  void SaveUndoState() override {
    PushUndoCopy(glyph, frame);
    modified = 1;
  }
  // The old arrays go before new ones are allocated, otherwise each edit would leave blocks behind
  // and the live-block check in the fifty-copies test would fail. Only x gets a value; the other
  // three arrays are just allocated.
  void Set(float x) {
    glyph.FreeArrays();
    glyph.m_header[7] = 1;
    GetMemory(&glyph.m_hX, 4);
    GetMemory(&glyph.m_hY, 4);
    GetMemory(&glyph.m_hKinds, 2);
    GetMemory(&glyph.m_hSelect, 4);
    HandleClass h(glyph.m_hX, 1);
    *static_cast<float*>(h.Lock()) = x;
    frame[0] = x;
  }
  // Reads x from the glyph's own array instead of a remembered number, so the tests see what an
  // undo step really put there.
  float State() {
    HandleClass h(glyph.m_hX, 1);
    return *static_cast<float*>(h.Lock());
  }
  // An edit: the copy first, then the change.
  void Edit(float x) {
    // In the other order the copy would hold the new state, and undo would change nothing.
    SaveUndoState();
    Set(x);
  }
  // The live glyph and frame are passed in because the step both overwrites them and, on the first
  // undo after an edit, stores them as the newest copy.
  void Undo() { StepBack(glyph, frame); }
  void Redo() { StepForward(glyph, frame); }
};

// Steps: 'e' edit to the next state number, 'u' undo, 'r' redo. Expected after the run:
// the state, the frame's corner, the count, the position, undo and redo enabled.
struct UndoCase {
  const char* name;
  std::string steps;
  float state;
  int count, position;
  bool canUndo, canRedo;
};

TEST(CharUndoList, SequencesOfEditsUndoAndRedo) {
  // In "eeu" the edits store states 0 and 1 while 2 is live; the undo appends 2 (count 3) and
  // shows copy 1. In the last row "eeuu" leaves copies 0, 1, 2 at position 0; the edit appends 0
  // and makes state 10, the next undo appends 10 and shows the 0 at position 3, and the last one
  // shows the 2 at position 2.
  const UndoCase cases[] = {
      {"nothing", "", 0, 0, 0, false, false},
      {"undo without copies", "u", 0, 0, 0, false, false},
      {"two edits", "ee", 2, 2, 2, true, false},
      {"first undo saves the newest state", "eeu", 1, 3, 1, true, true},
      {"two undos give the start", "eeuu", 0, 3, 0, false, true},
      {"redo twice returns", "eeuurr", 2, 3, 2, true, false},
      {"a further redo changes nothing", "eeuurrr", 2, 3, 2, true, false},
      // Copies beyond the position stay and are walked through.
      {"undo, edit, undo twice", "eeuuneuu", 2, 5, 2, true, true},
  };
  for (const UndoCase& c : cases) {
    UndoProbe p;
    float next = 0;
    for (char s : c.steps) {
      if (s == 'e') p.Edit(++next);
      if (s == 'n') next = 9;  // the following edit makes state 10
      if (s == 'u') p.Undo();
      if (s == 'r') p.Redo();
    }
    EXPECT_EQ(p.State(), c.state) << c.name;
    EXPECT_EQ(p.frame[0], c.state) << c.name << ": the frame comes back with the state";
    EXPECT_EQ(static_cast<int>(p.m_lstUndo.size()), c.count) << c.name;
    EXPECT_EQ(p.m_nUndoPos, c.position) << c.name;
    EXPECT_EQ(p.CanUndo() != 0, c.canUndo) << c.name;
    EXPECT_EQ(p.CanRedo() != 0, c.canRedo) << c.name;
  }
}

TEST(CharUndoList, FiftyCopiesAreKeptAndTheOldestGoes) {
  // Counted before the probe exists and compared after the inner block has destroyed it, so the
  // probe's own glyph arrays are gone as well.
  const std::size_t live = platform::LiveGlobalBlocks();
  {
    UndoProbe p;
    // The edits store states 0 to 50 and leave 51 live; with room for 50, copies 1 to 50 remain.
    for (int i = 1; i <= 51; ++i) p.Edit(static_cast<float>(i));
    EXPECT_EQ(p.m_lstUndo.size(), 50u);
    EXPECT_EQ(p.m_nUndoPos, 50);
    EXPECT_EQ(p.modified, 1);
    // More undos than there are copies, to show that those beyond the oldest copy do nothing.
    for (int i = 0; i < 60; ++i) p.Undo();
    // State 0 went with the 51st copy; the newest undo copy pushed out state 1 too.
    EXPECT_EQ(p.State(), 2.0f);
    EXPECT_FALSE(p.CanUndo());
    p.ClearUndo();
    EXPECT_EQ(p.m_nUndoPos, 0);
    EXPECT_FALSE(p.CanRedo());
  }
  EXPECT_EQ(platform::LiveGlobalBlocks(), live) << "every copy is freed";
}

// The results of the adds are ignored, so positions must lie at least a unit apart or the list
// comes out shorter. The caller frees m_hLines.
GuideLineList MakeLines(std::vector<int> at) {
  GuideLineList list;
  for (int p : at) editorkit::AddGuideLine(&list, p, 0);
  return list;
}

TEST(GuideLineStore, AddFindSetAndDelete) {
  GuideLineList list = MakeLines({100, 200, 300});
  EXPECT_EQ(list.m_nCount, 3);
  // A line closer than a unit is refused; a unit away is taken.
  EXPECT_EQ(editorkit::AddGuideLine(&list, 200, 0), -1);
  EXPECT_EQ(editorkit::AddGuideLine(&list, 201, 0), 3);
  editorkit::DeleteGuideLine(&list, 3);
  float distance = 0;
  // The nearest line is 300, at 300 - 290.5 = 9.5; its index is 2.
  EXPECT_EQ(editorkit::NearestGuideLine(&list, 290.5f, 0, &distance), 2);
  EXPECT_FLOAT_EQ(distance, 9.5f);
  // Deleting line 0 of three moves line 2 there.
  editorkit::DeleteGuideLine(&list, 0);
  EXPECT_EQ(list.m_nCount, 2);
  EXPECT_EQ(editorkit::GuideLinePosition(&list, 0, 0), 300);
  // An index past the end reads as 0, the same as a line at 0, whereas setting such a line reports
  // -1.
  EXPECT_EQ(editorkit::GuideLinePosition(&list, 5, 0), 0);
  EXPECT_EQ(editorkit::SetGuideLinePosition(&list, 5, 1.0f, 0), -1);
  // The index is valid here; 3.0e9 is refused because it exceeds the largest 32-bit int,
  // 2147483647.
  EXPECT_EQ(editorkit::SetGuideLinePosition(&list, 0, 3.0e9f, 0), -1);
  FreeHandle(&list.m_hLines);
  GuideLineList empty;
  // With no lines the distance is overwritten too: it still held 9.5 from the search above.
  EXPECT_EQ(editorkit::NearestGuideLine(&empty, 1.0f, 0, &distance), -1);
  EXPECT_EQ(distance, -1.0f);
}

TEST(GuideLineStore, ShiftedLinesFollowTheLeftSideBearing) {
  GuideLineList list;
  // LSB 50 stores x 100 as 150; with LSB 80 it reads 70.
  EXPECT_EQ(editorkit::AddGuideLine(&list, 100, 50), 0);
  EXPECT_EQ(editorkit::GuideLinePosition(&list, 0, 0), 150);
  EXPECT_EQ(editorkit::GuideLinePosition(&list, 0, 80), 70);
  // Setting adds the bearing just as adding does: 10 + 80 is stored as 90.
  EXPECT_EQ(editorkit::SetGuideLinePosition(&list, 0, 10.0f, 80), 0);
  EXPECT_EQ(editorkit::GuideLinePosition(&list, 0, 0), 90);
  FreeHandle(&list.m_hLines);
}

TEST(EditorGeometry, OriginsZoomAndScrollSizes) {
  DisplayParams t;
  t.minZoom = 1, t.maxZoom = -1, t.zoom = 1000;
  editorkit::FirstOrigins(t, 150000.0f, 15000, 3000);
  // The width is centred in the area: (150000 - 15000) / 2 = 67500. OriginXFor below gives the
  // same value moved by its last argument, 500.
  EXPECT_EQ(t.originX, 67500);
  EXPECT_EQ(t.originY, 70500);
  EXPECT_EQ(t.maxZoom, 14316);
  EXPECT_EQ(editorkit::OriginXFor(150000.0f, 15000, 500), 68000);
  EXPECT_EQ(editorkit::ClampedZoom(t, 0), 1);
  EXPECT_EQ(editorkit::ClampedZoom(t, 99999), 14316);
  const editorkit::ZoomScroll s = editorkit::ZoomScrollSizes(150000.0f, 2000);
  EXPECT_EQ(s.total, 300000);
  EXPECT_EQ(s.page, 1500);
}

TEST(EditorGeometry, FitGrowsTheAreaAndCentres) {
  // The box is 30000 wide and does not fit 20000, so the area becomes 1.5 times that width, 45000.
  // Each origin is half the area less the box's centre: 22500 - 15000 and 22500 - 5000.
  const editorkit::FitResult wide = editorkit::FitExtent(20000.0f, 0, 0, 30000, 10000);
  EXPECT_FLOAT_EQ(wide.area, 45000.0f);
  EXPECT_EQ(wide.originX, 7500);
  EXPECT_EQ(wide.originY, 17500);
  // This box fits, so the area stays. Its centre in x is (-100 + 900) / 2 = 400, which gives 25000
  // - 400.
  const editorkit::FitResult inside = editorkit::FitExtent(50000.0f, -100, 0, 900, 1000);
  EXPECT_FLOAT_EQ(inside.area, 50000.0f);
  EXPECT_EQ(inside.originX, 24600);
}

TEST(EditorGeometry, RotateFrameResetAndGrowth) {
  float f[8];
  editorkit::ResetRotateFrame(f);
  // Minima start at the largest float and maxima at the lowest, so the first box extended into the
  // frame replaces them all.
  EXPECT_EQ(f[0], FLT_MAX);
  EXPECT_EQ(f[5], -FLT_MAX);
  editorkit::ExtendRotateFrame(f, 1, 2, 3, 4);
  editorkit::ExtendRotateFrame(f, 0, 3, 2, 5);
  // The union of both boxes runs from (0, 2) to (3, 5), written as four corners going round from
  // the minimum one.
  const float expected[8] = {0, 2, 3, 2, 3, 5, 0, 5};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f[i], expected[i]) << i;
}

TEST(EditorGeometry, ImproverMarkStyles) {
  struct Case {
    int code;
    BOOL drawn;
    int variant;
    COLORREF color;
  };
  // A COLORREF keeps red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
  const Case cases[] = {{22, TRUE, 1, 0x0000FF}, {0, TRUE, 0, 0xFF0000}, {1, TRUE, 1, 0xFF0000},
                        {28, TRUE, 1, RGB(255, 128, 0)}, {34, FALSE, -1, 0}, {-1, FALSE, -1, 0}};
  for (const Case& c : cases) {
    // The start values equal those expected in the undrawn rows, so a refused code has to leave
    // both outputs as they were.
    int variant = -1;
    COLORREF color = 0;
    EXPECT_EQ(editorkit::ImproverMarkStyle(c.code, variant, color), c.drawn) << c.code;
    EXPECT_EQ(variant, c.variant) << c.code;
    EXPECT_EQ(color, c.color) << c.code;
  }
}

}  // namespace
