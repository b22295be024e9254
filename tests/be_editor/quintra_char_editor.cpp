// Quintra's character editor view on an open BE font: the drawing area, origins and
// zoom of the font, loading a character, the fit of a wide character, undo over real
// characters and the program's guide lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QImage>

#include "be_fonts.h"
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

}  // namespace
