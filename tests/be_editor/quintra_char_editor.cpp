// Quintra's character editor view on an open BE font: the drawing area, origins and
// zoom of the font, loading a character, the fit of a wide character, undo over real
// characters and the program's guide lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "be_fonts.h"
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

}  // namespace
