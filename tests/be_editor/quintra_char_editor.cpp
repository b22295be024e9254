// Quintra's character editor view on an open BE font: the drawing area, origins and
// zoom of the font, loading a character, the fit of a wide character, undo over real
// characters and the program's guide lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <QImage>

#include "be_fonts.h"
#include "check_marks.h"
#include "dorvel.h"
#include "sc_records.h"
#include "display_switches.h"
#include "editor_backgrounds.h"
#include "editor_geometry.h"
#include "editor_layers.h"
#include "raster_dc.h"
#include "heptal.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_embedded.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

namespace {

struct QuintraCharEditor : quintra_test::EmbeddedApp {
  void SetUp() override {
    EmbeddedApp::SetUp();
    if (HasFatalFailure()) return;
    const std::string path = dir / "heros.be";
    ASSERT_TRUE(be_fonts::Make(path, be_fonts::Shapes({97, 103}, 15000),
                               {{QKFontHeader::kBodySize, 15000}, {QKFontHeader::kDistance, 3000}}));
    doc = dynamic_cast<CQuintraDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    view = std::make_unique<quintra::ViewCharEditor>();
    doc->AddView(view.get());
  }
  void TearDown() override {
    if (doc && view) doc->RemoveView(view.get());
    view.reset();
    EmbeddedApp::TearDown();
  }
  const DisplayParams& T() const { return view->m_pDisplay->m_live; }

  ScopedTempDir dir;
  CQuintraDoc* doc = nullptr;
  std::unique_ptr<quintra::ViewCharEditor> view;
};

TEST_F(QuintraCharEditor, TheFontGivesAreaOriginsAndZoomLimits) {
  view->OnUpdate(nullptr, 0, nullptr);
  EXPECT_FLOAT_EQ(view->m_fAreaSize, 150000.0f);
  EXPECT_EQ(T().originX, 67500);
  EXPECT_EQ(T().originY, 70500);
  EXPECT_EQ(T().maxZoom, 14316);
  // A loaded character moves the x origin by its left side bearing.
  ASSERT_EQ(view->LoadCharacter(0), 0);
  EXPECT_EQ(view->m_CharData.m_header[3], 97);
  view->m_CharData.m_header[9] = 500;
  view->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(T().originX, 68000);
  // Zoom limits and the scroll sizes of a zoom.
  view->SetZoom(0);
  EXPECT_EQ(T().zoom, 1);
  view->SetZoom(1 << 30);
  EXPECT_EQ(T().zoom, 14316);
  view->SetZoom(2000);
  EXPECT_EQ(view->GetTotalSize().cx, 300000);
  EXPECT_EQ(editorkit::ZoomScrollSizes(view->m_fAreaSize, 2000).page, 1500);
}

TEST_F(QuintraCharEditor, AWideCharacterGrowsTheAreaAndIsCentred) {
  view->OnUpdate(nullptr, 0, nullptr);
  view->m_fAreaSize = 20000.0f;
  view->FitExtentInView(0, 0, 30000, 10000);
  EXPECT_FLOAT_EQ(view->m_fAreaSize, 45000.0f);
  EXPECT_EQ(T().originX, 7500);
  EXPECT_EQ(T().originY, 17500);
  // A character wholly inside leaves the origins as they are.
  ASSERT_EQ(view->LoadCharacter(0), 0);
  view->FitCharacterInView();
  EXPECT_EQ(T().originX, 7500);
  EXPECT_EQ(T().originY, 17500);
}

TEST_F(QuintraCharEditor, UndoAndRedoWalkTheEditsOfARealCharacter) {
  view->OnUpdate(nullptr, 0, nullptr);
  ASSERT_EQ(view->LoadCharacter(1), 0);
  const int points = view->m_CharData.PointCount();
  ASSERT_GT(points, 0);
  view->SaveUndoState();
  view->m_CharData.m_header[9] = 77;
  view->m_afRotFrame[0] = 5.0f;
  EXPECT_EQ(view->m_bModified, 1);
  view->OnEditUndo();
  EXPECT_EQ(view->m_lstUndo.size(), 2u) << "the newest state is kept for Redo";
  EXPECT_NE(view->m_CharData.m_header[9], 77);
  EXPECT_NE(view->m_afRotFrame[0], 5.0f);
  view->OnEditRedo();
  EXPECT_EQ(view->m_CharData.m_header[9], 77);
  EXPECT_EQ(view->m_afRotFrame[0], 5.0f) << "the rotate frame comes back with its state";
  EXPECT_EQ(view->m_CharData.PointCount(), points);
  // Undo Char Editing: No keeps everything, Yes reads the stored character again.
  ui.answers.push_back(IDNO);
  view->OnEditUndoCharEditing();
  EXPECT_EQ(view->m_lstUndo.size(), 2u);
  ui.answers.push_back(IDYES);
  view->OnEditUndoCharEditing();
  EXPECT_TRUE(view->m_lstUndo.empty());
  EXPECT_FALSE(view->CanUndo());
  EXPECT_FALSE(view->CanRedo());
  EXPECT_EQ(view->m_bModified, 0);
  EXPECT_NE(view->m_CharData.m_header[9], 77);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].text, "Do you want to reload the original data?");
}

TEST_F(QuintraCharEditor, GuideLinesFollowTheLeftSideBearingWhenSet) {
  app->m_display.IsShiftVGuideLineSet = 1;
  view->m_CharData.m_header[9] = 50;
  const int line = view->AddVertGuideLine(100);
  ASSERT_GE(line, 0);
  view->m_CharData.m_header[9] = 80;
  EXPECT_EQ(view->GetVertGuideLine(line), 70);
  float distance = 0;
  EXPECT_EQ(view->FindNearestVertGuideLine(70.5f, &distance), line);
  EXPECT_FLOAT_EQ(distance, 0.5f);
  const int count = app->m_vertGuideLines.m_nCount;
  view->DeleteVertGuideLine(line);
  EXPECT_EQ(app->m_vertGuideLines.m_nCount, count - 1);
}


// The editor's drawing into a raster of its own, prepared as the window's device.
QImage Painted(quintra::ViewCharEditor* view) {
  CRasterDC dc(400, 400);
  view->OnPrepareDC(&dc);
  view->OnDraw(&dc);
  return dc.Image().copy();
}

TEST_F(QuintraCharEditor, InvertingLayersDrawnTwiceLeaveTheRasterAsItWas) {
  view->OnUpdate(nullptr, 0, nullptr);
  ASSERT_EQ(view->LoadCharacter(0), 0);
  view->SetZoom(40);
  const QImage plain = Painted(view.get());
  // The rotate frame about the character's box, turned once by a pending angle, and the
  // rubber band over its lower half.
  CRasterDC dc(400, 400);
  view->OnPrepareDC(&dc);
  // Placed about the middle of the raster, 100 pixels each way.
  quintra::EditorDisplay& d = *view->m_pDisplay;
  CPoint mid(200, 200);
  dc.DPtoLP(&mid);
  const float cx = d.LogX(mid.x), cy = d.LogY(mid.y), a = d.GetScreenPixelToLog(&dc, 100);
  float* f = view->m_afRotFrame;
  f[0] = f[2] = cx - a, f[4] = f[6] = cx + a, f[1] = f[7] = cy - a, f[3] = f[5] = cy + a;
  view->m_fRotCenterX = cx, view->m_fRotCenterY = cy;
  view->m_fRotAngle = 30;
  view->m_rcBand = CRect(static_cast<int>(cx - a / 2), static_cast<int>(cy + a / 2), static_cast<int>(cx + a / 2),
                         static_cast<int>(cy - a / 2));
  view->OnDraw(&dc);
  EXPECT_EQ(view->m_fRotAngle, 0.0f);
  EXPECT_NE(dc.Image(), plain) << "the frame and the band are visible";
  const float turned = f[0];
  // The next paint draws the frame where it is (the angle was used up).
  EXPECT_EQ(Painted(view.get()), dc.Image());
  EXPECT_EQ(f[0], turned);
  // The same layers again over the painting take them away, and so does a cross cursor
  // drawn twice.
  editorkit::DrawXorBand(d, &dc, &view->m_rcBand);
  editorkit::DrawRotateFrame(d, &dc, f, view->m_fRotCenterX, view->m_fRotCenterY, view->m_fRotAngle);
  editorkit::DrawRotateCentre(d, &dc, view->m_fRotCenterX, view->m_fRotCenterY);
  for (int k = 0; k < 2; ++k) editorkit::DrawCrossLines(&dc, CRect(0, 0, 400, 400), CPoint(120, 80), RGB(0, 0, 255));
  EXPECT_EQ(dc.Image(), plain);
  // Without the frame and the band the paint is the plain one again.
  editorkit::ResetRotateFrame(f);
  view->m_rcBand = CRect(0, 0, 0, 0);
  EXPECT_EQ(Painted(view.get()), plain);
}



TEST_F(QuintraCharEditor, OnlyAnOpenLastContourGetsItsMarksAndOnlyWhilePointMarksAreOff) {
  view->OnUpdate(nullptr, 0, nullptr);
  ASSERT_EQ(view->LoadCharacter(0), 0);
  auto marks = [&](BOOL marksShown) {
    CRecordDC dc;
    view->OnPrepareDC(&dc);
    dc.ClearCalls();
    view->DrawOpenContourMarks(&dc, marksShown);
    return dc.Calls().size();
  };
  EXPECT_EQ(marks(FALSE), 0u) << "the loaded contours are closed";
  // The last point moved off its contour's start: the pen's contour is still open.
  const int n = view->m_CharData.PointCount();
  ASSERT_GT(n, 1);
  {
    HandleClass hx(view->m_CharData.m_hX, 1);
    auto* x = static_cast<float*>(hx.Lock());
    ASSERT_NE(x, nullptr);
    x[n - 1] += 50;
  }
  EXPECT_GT(marks(FALSE), 0u);
  EXPECT_EQ(marks(TRUE), 0u) << "the point marks show it already";
  // A point count beyond the arrays held reads no further than they go.
  view->m_CharData.m_header[7] = static_cast<std::int16_t>(n + 1000);
  EXPECT_GT(marks(FALSE), 0u);
  view->m_CharData.m_header[7] = static_cast<std::int16_t>(n);
}

// The program's guide-line lists through the editor: a line closer than 1.0 to one held
// is refused, one 1.0 away is taken; a vertical line follows the LSB of the editor that
// stores it; deleting a line puts the last one in its place.
TEST_F(QuintraCharEditor, GuideLineListCases) {
  auto clear = [this] {
    for (editorkit::GuideLineList* l : {&app->m_horzGuideLines, &app->m_vertGuideLines}) {
      if (l->m_hLines) GlobalFree(l->m_hLines);
      l->m_hLines = nullptr, l->m_nCount = 0;
    }
  };
  auto stored = [](const editorkit::GuideLineList& l, int i) {
    HandleClass h(l.m_hLines, 1);
    return static_cast<const std::int32_t*>(h.Lock())[i];
  };
  clear();
  struct Add {
    int y;
    int result;
  };
  for (const Add& a : {Add{1000, 0}, Add{1000, -1}, Add{1001, 1}, Add{999, 2}, Add{-300, 3}})
    EXPECT_EQ(view->AddHorzGuideLine(a.y), a.result) << a.y;
  EXPECT_EQ(app->m_horzGuideLines.m_nCount, 4);
  float distance = 0;
  EXPECT_EQ(view->FindNearestHorzGuideLine(1000.5f, &distance), 0) << "ties keep the earlier line";
  EXPECT_FLOAT_EQ(distance, 0.5f);
  // Deleting line 0 of three moves line 2 there.
  clear();
  for (int y : {10, 20, 30}) view->AddHorzGuideLine(y);
  view->DeleteHorzGuideLine(0);
  EXPECT_EQ(app->m_horzGuideLines.m_nCount, 2);
  EXPECT_EQ(stored(app->m_horzGuideLines, 0), 30);
  EXPECT_EQ(stored(app->m_horzGuideLines, 1), 20);
  view->DeleteHorzGuideLine(5);
  EXPECT_EQ(app->m_horzGuideLines.m_nCount, 2) << "an index past the last deletes nothing";
  // LSB 50: x 100 is stored as 150 and read back as 70 under LSB 80; without the
  // setting the position itself is stored.
  app->m_display.IsShiftVGuideLineSet = 1;
  view->m_CharData.m_header[9] = 50;
  ASSERT_EQ(view->AddVertGuideLine(100), 0);
  EXPECT_EQ(stored(app->m_vertGuideLines, 0), 150);
  view->m_CharData.m_header[9] = 80;
  EXPECT_EQ(view->GetVertGuideLine(0), 70);
  app->m_display.IsShiftVGuideLineSet = 0;
  ASSERT_EQ(view->AddVertGuideLine(400), 1);
  EXPECT_EQ(stored(app->m_vertGuideLines, 1), 400);
  // The font's lines: cap height 0 adds none, x-height and the descender depth do.
  clear();
  editorkit::AddFontGuideLines(&app->m_horzGuideLines, 0, 520, 210);
  ASSERT_EQ(app->m_horzGuideLines.m_nCount, 2);
  EXPECT_EQ(stored(app->m_horzGuideLines, 0), 520);
  EXPECT_EQ(stored(app->m_horzGuideLines, 1), -210);
  editorkit::AddFontGuideLines(&app->m_horzGuideLines, 700, 520, 210);
  EXPECT_EQ(app->m_horzGuideLines.m_nCount, 3) << "only the cap height was new";
  clear();
}

// The layers of a paint through a recording device, told apart by their colours.
struct QuintraLayers : QuintraCharEditor {
  void SetUp() override {
    QuintraCharEditor::SetUp();
    if (HasFatalFailure()) return;
    view->OnUpdate(nullptr, 0, nullptr);
    ASSERT_EQ(view->LoadCharacter(0), 0);
    view->SetZoom(40);  // the character in the raster
    editorkit::ColorBlock& c = view->m_colors;  // the editor draws in its own copy
    c.StartColor = RGB(1, 2, 3), c.CornerColor = RGB(1, 2, 4), c.CurveColor = RGB(1, 2, 5), c.TangentColor = RGB(1, 2, 6);
    c.BackgroundQK = RGB(7, 8, 9), c.PointSelCol = RGB(13, 14, 15);
    quintra::DisplayBlock& s = view->m_settings;
    s.IsXMinMaxSet = s.IsBaseLineSet = s.IsSideBearingSet = s.IsLSBRSBGuideLineSet = 0;
    s.IsGridsSet = 1, s.Grids = RGB(4, 5, 6), s.GridSteps = 1000;
    s.FillDisplay = RGB(10, 11, 12), s.IsFillDisplaySet = 1;
    view->m_nDisplayMode = 0;
    s.IsMarksSet = 0;
    view->m_bEMSquare = 0;
    app->m_print.SecondRectangle = 0;
  }
  std::string Paint() {
    CRecordDC dc(400, 400);
    view->OnPrepareDC(&dc);
    dc.ClearCalls();
    view->OnDraw(&dc);
    return dc.Text();
  }
  static size_t At(const std::string& log, const char* colour) { return log.find(colour); }
};

TEST_F(QuintraLayers, TheLayersComeInTheirOrderWithTheirColours) {
  const std::string plain = Paint();
  EXPECT_EQ(At(plain, "rgb(1,2,3)"), std::string::npos) << "no point marks while Marks is off";
  view->m_settings.IsMarksSet = 1;
  const std::string marked = Paint();
  ASSERT_NE(At(marked, "rgb(1,2,3)"), std::string::npos);
  // Grid, background, the character, its marks; the improver's marks last.
  view->m_bgBE.m_glyph.CopyFrom(view->m_CharData);
  view->m_bgBE.m_bShown = 1;
  const std::string layers = Paint();
  float x0 = 0, y0 = 0;
  {
    HandleClass hx(view->m_CharData.m_hX, 1), hy(view->m_CharData.m_hY, 1);
    x0 = static_cast<const float*>(hx.Lock())[0], y0 = static_cast<const float*>(hy.Lock())[0];
  }
  // What a mark of a code adds at the end of the paint.
  auto improver = [&](int code) {
    CheckMarkList list;
    list.Add(x0, y0, code);
    view->m_pImproverMarks = &list;
    const std::string log = Paint();
    view->m_pImproverMarks = nullptr;
    EXPECT_EQ(log.compare(0, layers.size(), layers), 0) << "drawn after everything else, code " << code;
    return log.size() > layers.size() ? log.substr(layers.size()) : std::string();
  };
  const size_t grid = At(layers, "rgb(4,5,6)"), background = At(layers, "rgb(7,8,9)"),
               fill = At(layers, "rgb(10,11,12)"), marks = At(layers, "rgb(1,2,3)");
  ASSERT_NE(grid, std::string::npos);
  ASSERT_NE(background, std::string::npos) << "the BE background in the QK background's colour";
  ASSERT_NE(fill, std::string::npos);
  EXPECT_LT(grid, background);
  EXPECT_LT(background, fill);
  EXPECT_LT(fill, marks);
  const std::string mark22 = improver(22), mark0 = improver(0);
  EXPECT_NE(mark22.find("rgb(255,0,0)"), std::string::npos) << "code 22 in 0x0000FF: " << mark22;
  EXPECT_NE(mark0.find("rgb(0,0,255)"), std::string::npos) << "code 0 in 0xFF0000: " << mark0;
  EXPECT_NE(mark22.size(), 0u);
  EXPECT_EQ(improver(34), "") << "code 34 draws nothing";
  // Fill off (the menu's switch): the character in outline mode, not in the fill colour.
  view->OnCmdMsg(quintra::ID_DISPLAY_FILL, 0);
  EXPECT_EQ(view->m_nDisplayMode, view->m_settings.IsFillDisplaySet ? 0 : 1);
}

// An outline background is aligned once by its mode (which then reads 10 more) and a
// pending scale is applied once, the side bearings with it.
TEST_F(QuintraLayers, OutlineBackgroundsAreAlignedAndScaledOnce) {
  ASSERT_EQ(view->LoadCharacter(1), 0);  // the edited character "g"
  QKCharData a;
  {
    quintra::ViewCharEditor other;
    doc->AddView(&other);
    other.OnUpdate(nullptr, 0, nullptr);
    ASSERT_EQ(other.LoadCharacter(0), 0);
    a.CopyFrom(other.m_CharData);
    doc->RemoveView(&other);
  }
  a.m_header[9] = 300, a.m_header[11] = 200;
  auto firstX = [](const QKCharData& g) {
    HandleClass h(g.m_hX, 1);
    return static_cast<const float*>(h.Lock())[0];
  };
  for (int mode : {0, 1, 2, 3, 4, 10}) {
    editorkit::OutlineBackgroundRecord& bg = view->m_bgQK;
    bg.m_glyph.FreeArrays();
    bg.m_glyph.CopyFrom(a);
    bg.m_nMode = mode, bg.m_bShown = 1;
    const float before = firstX(bg.m_glyph);
    const int d = editorkit::OutlineBackgroundShift(mode, a.m_header, view->m_CharData.m_header);
    Paint();
    EXPECT_EQ(bg.m_nMode, mode < 10 ? mode + 10 : mode) << mode;
    EXPECT_FLOAT_EQ(firstX(bg.m_glyph), before - static_cast<float>(d)) << mode;
    Paint();
    EXPECT_FLOAT_EQ(firstX(bg.m_glyph), before - static_cast<float>(d)) << "moved once only, mode " << mode;
  }
  editorkit::OutlineBackgroundRecord& bg = view->m_bgQK;
  bg.m_glyph.FreeArrays();
  bg.m_glyph.CopyFrom(a);
  bg.m_nMode = 10;
  bg.m_fXScale = bg.m_fYScale = 2.0f;
  const float before = firstX(bg.m_glyph);
  Paint();
  EXPECT_EQ(bg.m_glyph.m_header[9], 600);
  EXPECT_EQ(bg.m_glyph.m_header[11], 400);
  EXPECT_FLOAT_EQ(bg.m_fXScale, 1.0f);
  EXPECT_FLOAT_EQ(bg.m_fYScale, 1.0f);
  EXPECT_FLOAT_EQ(firstX(bg.m_glyph), before * 2.0f);
  Paint();
  EXPECT_EQ(bg.m_glyph.m_header[9], 600) << "scaled once";
}

// An SC background with offsets 0, scales 1 and the font's body lands on the glyph
// coordinates: its first column at x minimum - 1 (its middle), its runs from y minimum - 1.
TEST_F(QuintraLayers, AScanBackgroundLandsOnTheGlyphCoordinates) {
  editorkit::SCBackgroundRecord& sc = view->m_bgSC;
  SCCharData& c = sc.m_glyph;
  GetMemory(&c.m_hRuns, SCCharData::kRunBytes);
  GetMemory(&c.m_hLines, SCCharData::kLineBytes);
  {
    HandleClass hr(c.m_hRuns, 1), hl(c.m_hLines, 1);
    auto* R = static_cast<std::int16_t*>(hr.Lock());
    auto* I = static_cast<std::int32_t*>(hl.Lock());
    const std::int16_t runs[] = {1, 3000, sc_records::kTerminator};
    std::copy(std::begin(runs), std::end(runs), R);
    I[0] = 3, I[1] = 1, I[2] = 1, I[3] = 3;  // one line of one run
  }
  c.m_header[12] = 2001, c.m_header[14] = 1001;  // x and y minimum, counted from 1
  sc.m_header[60] = 15000;                       // the font's body
  sc.m_nMode = 10, sc.m_bShown = 1;
  const auto runs = dorvel::PlacedRuns(&c, 0, 0, 1, 1, 15000, 0, 15000, 0);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].x1, 2000.5f);
  EXPECT_FLOAT_EQ(runs[0].y1, 1000.0f);
  EXPECT_FLOAT_EQ(runs[0].y2, 3999.0f);
  view->m_colors.BackgroundSC = RGB(20, 21, 22);
  // A view without a window sees nothing: the clip is opened to the whole raster.
  CRecordDC dc(400, 400);
  view->OnPrepareDC(&dc);
  view->m_pDisplay->m_clip = CClipRegion(CRect(-100000, 100000, 100000, -100000));
  dc.ClearCalls();
  view->OnDraw(&dc);
  const std::string log = dc.Text();
  const size_t at = log.find("rgb(20,21,22)");
  ASSERT_NE(at, std::string::npos) << "the scan is drawn in its colour";
  const quintra::EditorDisplay& d = *view->m_pDisplay;
  char move[64], line[64];
  std::snprintf(move, sizeof move, "MoveTo(%d,%d)", d.xPos(runs[0].x1), d.yPos(runs[0].y1));
  std::snprintf(line, sizeof line, "LineTo(%d,%d)", d.xPos(runs[0].x2), d.yPos(runs[0].y2));
  EXPECT_NE(log.find(move), std::string::npos) << move << "\n" << log.substr(at, 300);
  EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(sc.m_nMode, 10) << "the scan itself is never changed";
}

// Reorder Contour: the contour moves to the end, as an edit that Undo takes back.
TEST_F(QuintraCharEditor, ReorderContourIsAnUndoableEdit) {
  view->OnUpdate(nullptr, 0, nullptr);
  ASSERT_EQ(view->LoadCharacter(0), 0);
  auto points = [this] {
    std::vector<std::pair<float, float>> p;
    HandleClass hx(view->m_CharData.m_hX, 1), hy(view->m_CharData.m_hY, 1);
    const auto* x = static_cast<const float*>(hx.Lock());
    const auto* y = static_cast<const float*>(hy.Lock());
    for (int i = 0; i < view->m_CharData.PointCount(); ++i) p.emplace_back(x[i], y[i]);
    return p;
  };
  const auto before = points();
  const int n = view->m_CharData.PointCount();
  view->m_bModified = 0;
  EXPECT_FALSE(view->MoveContourToEnd(99));
  EXPECT_FALSE(view->CanUndo());
  ASSERT_TRUE(view->MoveContourToEnd(0));
  EXPECT_EQ(view->m_bModified, 1);
  EXPECT_TRUE(view->CanUndo());
  EXPECT_EQ(view->m_CharData.PointCount(), n);
  const auto after = points();
  EXPECT_NE(after, before);
  // Every point is still there.
  auto sorted = [](std::vector<std::pair<float, float>> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(after), sorted(before));
  view->OnEditUndo();
  EXPECT_EQ(points(), before);
}

// A record that cannot be read (here: the file's buffer is gone) opens as an empty
// character under the index's number, and the user is told why.
TEST_F(QuintraCharEditor, AnUnreadableRecordOpensEmptyUnderItsNumberAndSaysWhy) {
  view->OnUpdate(nullptr, 0, nullptr);
  const HGLOBAL buffer = doc->m_file.m_hIOBuffer;
  doc->m_file.m_hIOBuffer = nullptr;
  const int status = view->LoadCharacter(1);
  doc->m_file.m_hIOBuffer = buffer;
  EXPECT_NE(status, 0);
  EXPECT_EQ(view->m_CharData.m_header[3], 103) << "the index's number is kept";
  EXPECT_EQ(view->m_CharData.PointCount(), 0);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("Character 103"), std::string::npos) << ui.shown[0].text;
  EXPECT_NE(ui.shown[0].text.find("cannot be read"), std::string::npos) << ui.shown[0].text;
  // Read again from the font, the character is there.
  EXPECT_EQ(view->LoadCharacter(1), 0);
  EXPECT_GT(view->m_CharData.PointCount(), 0);
}

}  // namespace
