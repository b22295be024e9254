// Background characters of the character editor on small fonts: defining a QK or BE
// background scales it to the document's body once at the next paint, its alignment by
// each mode is applied once, the QK background's commands (copy, paste, replace) with
// their update rules and undo, the QK background tracker, Adjust Baseline, Change Sense
// of Rotation, the Show background choices and the editor's temporary font.
#include <filesystem>
#include <fstream>

#include "afx_tracker.h"
#include "corvex_transform.h"
#include "velmora_background_driver.h"

namespace {
using namespace velmora_bg;

// The definition stores only the ratio of the two body sizes; the first paint multiplies the
// outline by it and sets it back to 1. That reset is what keeps later paints from scaling again.
TEST_F(BackgroundTest, DefiningAQKBackgroundScalesItToTheDocumentBodyAtTheNextPaint) {
  struct Case {
    const char* name;
    int body;
    float scale;
  };
  // The document's body is 15000; a font header giving 0 is read as 15000.
  const Case cases[] = {{"body 1000", 1000, 15.0f}, {"body 30000 (unsigned)", 30000, 0.5f}, {"body 0", 0, 1.0f}};
  // The ratio is the document's body over the background's: 15000 / 1000 = 15 and 15000 / 30000 =
  // 0.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bg = dir / (std::string("bg") + std::to_string(c.body) + ".qk");
    ASSERT_TRUE(WriteFont(bg, 0, c.body, {65, 66}));
    // Has to be set before the dialog opens, which then lists this font's two characters without
    // asking for a file.
    std::snprintf(app->m_backgrounds.QKFileName, sizeof app->m_backgrounds.QKFileName, "%s", bg.c_str());
    app->m_backgrounds.CurrentFormat = 0;
    ed->m_bgQK.m_nMode = 15;  // made 5 by the definition: no alignment
    const std::vector<UINT> shown = Define([](CBackgroundDlg& dlg) {
      EXPECT_EQ(dlg.m_nFormat, 0);
      EXPECT_EQ(dlg.m_listChars.GetCount(), 2);
      Choose(dlg, 66);
    });
    // The order matters: the Show background dialog follows once the first one has ended with OK.
    EXPECT_EQ(shown, (std::vector<UINT>{IDD_BACKGROUND, IDD_SHOW_BACKGROUND}));
    OutlineBackgroundRecord& r = ed->m_bgQK;
    EXPECT_EQ(r.m_fXScale, c.scale);
    EXPECT_EQ(r.m_fYScale, c.scale);
    EXPECT_EQ(r.m_bShown, 1);
    EXPECT_EQ(r.m_glyph.m_header[3], 66);
    EXPECT_EQ(r.m_strFontPath, bg);
    EXPECT_EQ(std::string(app->m_backgrounds.QKFileName), bg);
    EXPECT_EQ(app->m_backgrounds.QKCharNum, 66);
    // Measured before the paint while the outline still has the size of its font. With a ratio of
    // 15 the height goes from 700 to 10500 and the LSB from 100 to 1500.
    const Box before = BoxOf(r.m_glyph);
    const int lsb = r.m_glyph.m_header[9];
    // The recorded calls are not used here; drawing is run for what it does to the record.
    Record([&](CDC* dc) { ed->DrawBackgrounds(dc); });
    EXPECT_EQ(r.m_fXScale, 1.0f);
    EXPECT_EQ(r.m_fYScale, 1.0f);
    const Box after = BoxOf(r.m_glyph);
    EXPECT_FLOAT_EQ(after.ymax, before.ymax * c.scale);
    EXPECT_FLOAT_EQ(after.xmax - after.xmin, (before.xmax - before.xmin) * c.scale);
    EXPECT_EQ(r.m_glyph.m_header[9], static_cast<int>(lsb * c.scale)) << "LSB scaled with the outline";
    // A second paint scales nothing more.
    Record([&](CDC* dc) { ed->DrawBackgrounds(dc); });
    EXPECT_FLOAT_EQ(BoxOf(r.m_glyph).ymax, after.ymax);
  }
}

TEST_F(BackgroundTest, RedefiningACentredBackgroundCentresTheNewCharacterAgain) {
  const std::string bg = dir / "bg.qk";
  // A body of 15000 equals the document's, so the ratio is 1 and the position is changed by the
  // alignment alone.
  ASSERT_TRUE(WriteFont(bg, 0, 15000, {65, 66}));
  std::snprintf(app->m_backgrounds.QKFileName, sizeof app->m_backgrounds.QKFileName, "%s", bg.c_str());
  // Modes from 10 on mean that the alignment has been applied: 12 is centring (2) already done.
  // Defining takes the 10 off, so that the new outline is centred in its turn.
  ed->m_bgQK.m_nMode = 12;
  Define([](CBackgroundDlg& dlg) { Choose(dlg, 65); });
  EXPECT_EQ(ed->m_bgQK.m_nMode, 2);
  for (int paint = 0; paint < 2; ++paint) {
    Record([&](CDC* dc) { ed->DrawBackgrounds(dc); });
    const Box b = BoxOf(ed->m_bgQK.m_glyph);
    // The edited square has its middle at (2000 + 8000) / 2 = 5000. The box starts with 650 and is
    // moved by 4350; the second paint finds mode 12 and leaves it.
    EXPECT_FLOAT_EQ((b.xmin + b.xmax) / 2, 5000.0f) << "paint " << paint;
    EXPECT_EQ(ed->m_bgQK.m_nMode, 12);
  }
}

TEST_F(BackgroundTest, OutlineBackgroundsAreAlignedOnceByTheirMode) {
  // Edited: xmin 2000, xmax 8000, LSB 2000, RSB 2000. Background: xmin 400, xmax 900,
  // LSB 100, RSB 600; the x minimum the background ends with.
  struct Case {
    int mode;
    float xmin;
  };
  // The notes work out a shift that is subtracted from the x values. Mode 1 gives -8500, so the
  // minimum goes from 400 to 8900; mode 0 gives 300, so it goes to 100.
  const Case cases[] = {
      {0, 100},   // (400 - 100) - (2000 - 2000) = 300
      {1, 8900},  // (600 + 900) - (2000 + 8000) = -8500
      {2, 4750},  // 650 - 5000 = -4350
      {3, 2000},  // 400 - 2000
      {4, 7500},  // 900 - 8000
      {12, 400},  // applied already
  };
  // The QK and the BE record follow the same rules, so each mode is run on both.
  for (bool be : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(be ? "BE " : "QK ") + std::to_string(c.mode));
      OutlineBackgroundRecord& r = be ? ed->m_bgBE : ed->m_bgQK;
      // Both are hidden first, so that just the record under test is drawn.
      ed->m_bgQK.m_bShown = ed->m_bgBE.m_bShown = 0;
      // The paints of the previous case moved the points, so each case starts from a fresh box.
      Fill(r.m_glyph, BoxGlyph(), 65);
      r.m_nMode = c.mode;
      r.m_bShown = 1;
      Record([&](CDC* dc) { ed->DrawBackgrounds(dc); });
      EXPECT_FLOAT_EQ(BoxOf(r.m_glyph).xmin, c.xmin);
      // Adding 10 marks the alignment as applied while keeping which one it was.
      EXPECT_EQ(r.m_nMode, c.mode < 10 ? c.mode + 10 : c.mode);
      Record([&](CDC* dc) { ed->DrawBackgrounds(dc); });
      EXPECT_FLOAT_EQ(BoxOf(r.m_glyph).xmin, c.xmin) << "the second paint moves nothing";
    }
  }
}

TEST_F(BackgroundTest, CopyPasteAndReplaceFollowTheirUpdateRulesAndUndo) {
  // Without a QK background, Paste and Replace are disabled.
  for (UINT id : {ID_EDIT_PASTEFROMBG, ID_EDIT_REPLACEBYBG}) EXPECT_FALSE(main->QueryCommand(id).m_bEnabled) << id;
  // An empty character cannot be copied and nothing is stored.
  QKCharData saved;
  // Keeps the square, because the following lines empty the edited character.
  saved.CopyFrom(ed->m_CharData);
  ed->m_CharData.FreeArrays();
  std::memset(ed->m_CharData.m_header, 0, sizeof ed->m_CharData.m_header);
  // The cleared header also lost the character number, which is kept in this word.
  ed->m_CharData.m_header[3] = 65;
  EXPECT_FALSE(main->QueryCommand(ID_EDIT_COPYINTOBG).m_bEnabled);
  EXPECT_FALSE(main->ExecuteCommand(ID_EDIT_COPYINTOBG));
  // The refused command left the background record empty as well.
  EXPECT_EQ(ed->m_bgQK.m_glyph.PointCount(), 0);
  ed->m_CharData.CopyFrom(saved);
  // Copy into Background: the character becomes the QK background, no undo copy.
  ASSERT_TRUE(main->QueryCommand(ID_EDIT_COPYINTOBG).m_bEnabled);
  // Runs the command through its key, Ctrl+Alt+C, so the accelerator table is covered too.
  ASSERT_TRUE(main->TranslateAccelerator('C', FVIRTKEY | FCONTROL | FALT));
  EXPECT_EQ(PointsOf(ed->m_bgQK.m_glyph).x, PointsOf(ed->m_CharData).x);
  EXPECT_EQ(ed->m_bgQK.m_bShown, 1);
  EXPECT_EQ(ed->m_nCurrentBackground, 0);
  // The background came from the open document, so its font file is recorded as the source.
  EXPECT_EQ(ed->m_bgQK.m_strFontPath, font);
  EXPECT_EQ(d.Undos(), 0);
  EXPECT_EQ(ed->m_bModified, 0);
  // The edited character changes; Paste appends the background's contours selected.
  Fill(ed->m_CharData, BoxGlyph(), 65);
  for (UINT id : {ID_EDIT_PASTEFROMBG, ID_EDIT_REPLACEBYBG}) EXPECT_TRUE(main->QueryCommand(id).m_bEnabled) << id;
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_PASTEFROMBG));
  EXPECT_EQ(ed->m_CharData.PointCount(), 10);
  EXPECT_EQ(ed->m_CharData.m_nContours, 2);
  // The box keeps points 0 to 4 and the five points of the square follow as 5 to 9. Only the added
  // ones are selected, ready to be moved.
  EXPECT_EQ(Selected(ed->m_CharData), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(d.Undos(), 1);
  // Replace: the background's outline under the character's own number; Undo restores.
  const GlyphPoints pasted = PointsOf(ed->m_CharData);
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_REPLACEBYBG));
  EXPECT_EQ(PointsOf(ed->m_CharData).x, PointsOf(ed->m_bgQK.m_glyph).x);
  EXPECT_EQ(ed->m_CharData.m_header[3], 65);
  EXPECT_EQ(d.Undos(), 2);
  // One step takes back the replacement alone: the ten pasted points return, not the state before
  // the paste.
  ed->OnEditUndo();
  EXPECT_EQ(PointsOf(ed->m_CharData).x, pasted.x);
}

TEST_F(BackgroundTest, TheQKTrackerMovesTheBackgroundsSelectedPointsAndAStillPressEndsTheTool) {
  Fill(ed->m_bgQK.m_glyph, BoxGlyph(), 65);
  ed->m_bgQK.m_bShown = 1;
  // Marked as aligned, so that painting does not shift the box while the tracker is being
  // measured.
  ed->m_bgQK.m_nMode = 13;
  d.Tool(ID_TOOLS_SETQKBACKGROUND);
  ASSERT_EQ(ed->GetCurrentTool(), static_cast<int>(ID_TOOLS_SETQKBACKGROUND));
  // The tracker's frame is set while messages are handled, so it can be read only after this.
  platform::PumpFor(10);
  const CRect r = ed->m_tracker.m_rect;
  ASSERT_FALSE(r.IsRectEmpty());
  EXPECT_EQ(Selected(ed->m_bgQK.m_glyph).size(), 5u);
  const GlyphPoints character = PointsOf(ed->m_CharData);
  const Box before = BoxOf(ed->m_bgQK.m_glyph);
  const CPoint body = r.CenterPoint();
  // The moves are scripted before the press, because the tracking runs inside it until the script
  // is used up.
  platform::ScriptTrackerMoves({CPoint(body.x + 40, body.y)});
  d.Click(body);
  const CRect after = ed->m_tracker.m_rect;
  // The frame is in client pixels and the points are in character units, so both frames are
  // converted before their distance is compared with the outline's.
  const CRect o = ed->ClientRectToChar(r.left, r.top, r.right, r.bottom);
  const CRect n = ed->ClientRectToChar(after.left, after.top, after.right, after.bottom);
  EXPECT_GT(n.left, o.left);
  // Moved with the tracker's left edge (to within a pixel: the tracker keeps whole pixels).
  const float pixel = d.Tolerance() / static_cast<float>(ed->m_fSensitiveOfSelection);
  EXPECT_NEAR(BoxOf(ed->m_bgQK.m_glyph).xmin, before.xmin + static_cast<float>(n.left - o.left), 1.5f * pixel);
  EXPECT_EQ(PointsOf(ed->m_CharData), character) << "the edited character stays";
  EXPECT_EQ(d.Undos(), 0);
  // Still marked as applied; a mode below 10 would let the next paint pull the background back.
  EXPECT_EQ(ed->m_bgQK.m_nMode, 13);
  // A press that moves nothing: back to Arrow, no tracker, nothing selected.
  platform::PumpFor(10);
  const CPoint still = ed->m_tracker.m_rect.CenterPoint();
  // A script with just the starting point makes a press without any movement.
  platform::ScriptTrackerMoves({still});
  d.Click(still);
  EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(ID_TOOLS_ARROW));
  EXPECT_TRUE(ed->m_tracker.m_rect.IsRectEmpty());
  EXPECT_TRUE(Selected(ed->m_bgQK.m_glyph).empty());
}

TEST_F(BackgroundTest, AMovedBackgroundIsNotAlignedAgain) {
  Fill(ed->m_bgBE.m_glyph, BoxGlyph(), 65);
  // Here the tool frames the BE background, the only one shown.
  ed->m_bgBE.m_bShown = 1;
  ed->m_bgBE.m_nMode = 3;
  d.Tool(ID_TOOLS_SETQKBACKGROUND);
  platform::PumpFor(10);  // aligned (XMin) and framed
  EXPECT_EQ(ed->m_bgBE.m_nMode, 13);
  ed->m_bgBE.m_nMode = 3;  // a position chosen again, not yet painted
  const CPoint body = ed->m_tracker.m_rect.CenterPoint();
  platform::ScriptTrackerMoves({CPoint(body.x + 30, body.y)});
  d.Click(body);
  // The drag itself marked the mode as applied. Left at 3, the next paint would set the x minimum
  // back to 2000, that of the edited character.
  EXPECT_EQ(ed->m_bgBE.m_nMode, 13);
  const float moved = BoxOf(ed->m_bgBE.m_glyph).xmin;
  // The first alignment had put the minimum at 2000 and the drag went to the right.
  EXPECT_GT(moved, 2000.0f);
  platform::PumpFor(10);
  // Compared exactly, because the paint should do no arithmetic on the points at all.
  EXPECT_EQ(BoxOf(ed->m_bgBE.m_glyph).xmin, moved) << "the paint keeps the placed background";
}

TEST_F(BackgroundTest, AdjustBaselineUsesItsTwoPicks) {
  // A slanted bottom edge: (2000, 0) to (8000, 600).
  Fill(ed->m_CharData, MakeGlyph({{{12, 2000, 0}, {13, 8000, 600}, {13, 8000, 6000}, {13, 2000, 6000}, {13, 2000, 0}}},
                                 10000, 2000),
       65);
  d.Tool(ID_TOOLS_ADJUSTBASELINE);
  d.Click(d.At(2000, 0));
  // The first press only stores the index of the point; the outline and the undo list stay as they
  // are until the second.
  EXPECT_EQ(ed->m_nFirstPick, 0);
  EXPECT_EQ(d.Undos(), 0);
  // Points 0 and 4 share one position. Selecting both keeps the contour closed.
  EXPECT_EQ(Selected(ed->m_CharData), (std::vector<int>{0, 4})) << "the start point with its closing point";
  // A press beside every point counts for nothing.
  d.Click(d.At(5000, 3000));
  EXPECT_EQ(ed->m_nFirstPick, 0);
  d.Click(d.At(8000, 600));
  EXPECT_EQ(d.Undos(), 1);
  // -1 stands for no pick, so the tool is ready for a new pair.
  EXPECT_EQ(ed->m_nFirstPick, -1);
  EXPECT_EQ(ed->m_nSecondPick, -1);
  const GlyphPoints p = PointsOf(ed->m_CharData);
  // Points 0 and 1 are the ends of the slanted edge, 0 and 600 high at first. The tolerance of 1
  // leaves room for rounding.
  EXPECT_NEAR(p.y[0], p.y[1], 1.0f) << "the picked line is horizontal";
  EXPECT_TRUE(Selected(ed->m_CharData).empty());
  // The same point picked twice passes it as both ends (and changes nothing).
  const GlyphPoints before = PointsOf(ed->m_CharData);
  // Uses the adjusted coordinates, since the points are no longer where the glyph was built.
  d.Click(d.At(p.x[2], p.y[2]));
  d.Click(d.At(p.x[2], p.y[2]));
  // The second pair adds an undo step even though the outline stays the same.
  EXPECT_EQ(d.Undos(), 2);
  EXPECT_EQ(ed->m_nFirstPick, -1);
  const GlyphPoints again = PointsOf(ed->m_CharData);
  for (size_t i = 0; i < before.x.size(); ++i) {
    EXPECT_NEAR(again.x[i], before.x[i], 1.0f) << i;
    EXPECT_NEAR(again.y[i], before.y[i], 1.0f) << i;
  }
}

TEST_F(BackgroundTest, ChangeSenseReversesTheReleasedContourAndRepaintsTheFilledDisplay) {
  for (DisplayMode mode : {kDisplayOutline, kDisplayFilled}) {
    SCOPED_TRACE(mode);
    // The previous pass reversed the contour, so each display mode starts from the same square.
    Fill(ed->m_CharData, MakeGlyph({kSquare}, 10000, 2000), 65);
    ed->m_DisplayMode = mode;
    d.Tool(ID_TOOLS_CHANGESENSE);
    platform::PumpFor(10);
    const int undos = d.Undos();
    // Read after the messages were handled, so a paint caused by choosing the tool is not counted
    // as one caused by the release.
    const int paints = ed->GetPaintCount();
    d.Press(d.At(8000, 0));
    // The contour is reversed on release, so a press alone must leave the undo list as it was.
    EXPECT_EQ(d.Undos(), undos) << "the press does nothing";
    d.Release(d.At(8000, 0));
    EXPECT_EQ(d.Undos(), undos + 1);
    const GlyphPoints p = PointsOf(ed->m_CharData);
    // Start point first, the others in reverse order.
    EXPECT_EQ(p.x, (std::vector<float>{2000, 2000, 8000, 8000, 2000}));
    EXPECT_EQ(p.y, (std::vector<float>{0, 6000, 6000, 0, 0}));
    platform::PumpFor(10);
    // The filled display is painted anew (its filling depends on every contour's sense).
    if (mode == kDisplayFilled) { EXPECT_GT(ed->GetPaintCount(), paints); }
  }
}

TEST_F(BackgroundTest, ShowBackgroundChoicesSetTheActiveBackgroundAndHidingAllEndsTheTools) {
  Fill(ed->m_bgQK.m_glyph, BoxGlyph(), 65);
  Fill(ed->m_bgBE.m_glyph, BoxGlyph(), 66);
  struct Case {
    int qk, be;
    int active;
  };
  // The active background is 0 when QK is shown, 1 when BE is shown and 2 when neither is.
  for (const Case& c : {Case{1, 0, 0}, Case{0, 1, 1}, Case{0, 0, 2}}) {
    SCOPED_TRACE(c.active);
    // Chosen again in each pass; the last case has to find the tool active in order to show that
    // it ends.
    d.Tool(ID_TOOLS_SETQKBACKGROUND);
    // A frame that is not empty is put in by hand, so that clearing it can be seen.
    ed->m_tracker.m_rect = CRect(10, 10, 50, 50);
    ScriptedDialogs dialogs;
    dialogs.answers.push_back([c](CDialog& dlg) {
      dlg.CheckDlgButton(IDC_BG_QK, c.qk);
      dlg.CheckDlgButton(IDC_BG_BE, c.be);
      dlg.CheckDlgButton(IDC_BG_QK_MARKS, 1);
      dlg.OnOK();
    });
    ASSERT_TRUE(main->TranslateAccelerator('B', FVIRTKEY | FALT));  // SetBackground Char
    EXPECT_EQ(ed->m_bgQK.m_bShown, c.qk);
    EXPECT_EQ(ed->m_bgBE.m_bShown, c.be);
    EXPECT_EQ(ed->m_bgQK.m_bMarks, 1);
    EXPECT_EQ(ed->m_nCurrentBackground, c.active);
    const bool none = !c.qk && !c.be;
    EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(none ? ID_TOOLS_ARROW : ID_TOOLS_SETQKBACKGROUND));
    EXPECT_EQ(ed->m_tracker.m_rect.IsRectEmpty(), none);
  }
}

TEST_F(BackgroundTest, CancelChangesNothingAndOpensNoFurtherDialog) {
  const std::string bg = dir / "bg.qk";
  ASSERT_TRUE(WriteFont(bg, 0, 1000, {65, 66}));
  std::snprintf(app->m_backgrounds.QKFileName, sizeof app->m_backgrounds.QKFileName, "%s", bg.c_str());
  app->m_backgrounds.CurrentFormat = 1;
  // The false makes Define press Cancel after the choice. The answer queued for the second dialog
  // is then left over, which the list of shown dialogs confirms.
  const std::vector<UINT> shown = Define([](CBackgroundDlg& dlg) { Choose(dlg, 66); }, false);
  EXPECT_EQ(shown, std::vector<UINT>{IDD_BACKGROUND});
  EXPECT_EQ(ed->m_bgQK.m_glyph.PointCount(), 0);
  EXPECT_EQ(ed->m_bgQK.m_bShown, 0);
  EXPECT_EQ(app->m_backgrounds.CurrentFormat, 1) << "only OK changes the format";
  // The number is stored when the selection changes, not when the dialog ends, so Cancel does not
  // take it back.
  EXPECT_EQ(app->m_backgrounds.QKCharNum, 66) << "browsing is remembered all the same";
}

TEST_F(BackgroundTest, ClosingTheEditorDeletesItsTemporaryFontAndItsCompanions) {
  const std::filesystem::path temp = std::filesystem::path(dir.path) / "background.be";
  std::vector<std::filesystem::path> files = {temp};
  // replace_extension works on a fresh copy each time, so temp itself keeps its name.
  for (const char* ext : {".kfm", ".afm", ".tfm"}) files.push_back(std::filesystem::path(temp).replace_extension(ext));
  for (const auto& f : files) std::ofstream(f) << "x";
  ed->m_strTempFont = temp.c_str();
  auto* frame = dynamic_cast<ViewCharFrame*>(ed->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  // Marked as unchanged, so that closing has nothing to save.
  ed->m_bModified = 0;
  ASSERT_EQ(frame->SaveModifiedAndClose(), 1);
  // The closing is completed through queued messages, so the files are looked for only after these
  // have run.
  platform::PumpFor(20);
  for (const auto& f : files) EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

}  // namespace

namespace {
using namespace velmora_bg;

TEST_F(BackgroundTest, AForeignFontIsConvertedIntoTheEditorsTemporaryBEFont) {
  // The converter reads its tables from this folder. The setting is global to the process, which
  // is why the end of the test clears it again.
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  const std::string data = std::string(KORRIN_TEST_DATA) + "/conversion/";
  ScriptedUi ui;
  // The second value is the chosen filter, the 10 found again in the request below.
  ui.fileAnswers.push_back(FileDialogAnswer{{data + "tiny.ttf"}, 10});
  // Declared outside the dialog script, because the path is still needed after the dialog has
  // closed and for the failed conversion.
  std::string temp;
  Define([&](CBackgroundDlg& dlg) {
    dlg.OnButton1002();
    // Inside a lambda a failed ASSERT leaves just the lambda; Define then goes on to end the
    // dialog.
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].filters.size(), 11u);
    EXPECT_EQ(ui.fileRequests[0].filterIndex, 10);
    EXPECT_EQ(dlg.m_nFormat, kBgBE);
    EXPECT_EQ(dlg.m_comboFormat.GetCurSel(), kBgBE);
    EXPECT_GT(dlg.m_listChars.GetCount(), 0);
    temp = ed->m_strTempFont.str();
    EXPECT_EQ(dlg.m_strBackgroundPath.str(), temp);
    EXPECT_EQ(std::filesystem::path(temp).extension(), ".be");
    EXPECT_EQ(dlg.m_strFileName.str(), data + "tiny.ttf");
  });
  // The streamed text is evaluated only on failure, when there is a first message to print.
  EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
  EXPECT_GT(ed->m_bgBE.m_glyph.PointCount(), 0);
  EXPECT_EQ(ed->m_bgBE.m_bShown, 1);
  // Two paths are kept apart: the record draws from the converted font, while the program
  // remembers the file the user picked.
  EXPECT_EQ(ed->m_bgBE.m_strFontPath, temp);
  EXPECT_EQ(std::string(app->m_backgrounds.BEFileName), data + "tiny.ttf") << "the chosen file, not the temporary one";
  EXPECT_EQ(app->m_backgrounds.CurrentFormat, kBgBE);
  EXPECT_TRUE(std::filesystem::exists(temp));
  // A font that cannot be converted (a Type 1 file that is none): the converter's message,
  // nothing listed, the same temporary path kept for the next conversion.
  const std::string type1 = dir / "fake.pfb";
  std::ofstream(type1) << "not a font";
  ui.fileAnswers.push_back(FileDialogAnswer{{type1}, 10});
  Define([&](CBackgroundDlg& dlg) {
    dlg.OnButton1002();
    EXPECT_EQ(dlg.m_listChars.GetCount(), 0);
    EXPECT_FALSE(dlg.IsFontOpen());
    EXPECT_EQ(dlg.m_strBackgroundPath.str(), temp);
  });
  const std::string failed = "Background import of file \"" + type1 + "\" failed with error code 6.";
  // Searches all messages, because the converter's own need not be the only one.
  EXPECT_TRUE(std::any_of(ui.shown.begin(), ui.shown.end(), [&](const auto& s) { return s.text == failed; }));
  EXPECT_FALSE(std::filesystem::exists(temp)) << "a failed conversion leaves no font behind";
  // a Type 1 font is converted like the others
  ui.fileAnswers.push_back(FileDialogAnswer{{data + "lmr10-A-o.pfb"}, 10});
  Define([&](CBackgroundDlg& dlg) {
    dlg.OnButton1002();
    // The list was empty after the failure, so these two characters come from the new conversion.
    EXPECT_EQ(dlg.m_listChars.GetCount(), 2);
    EXPECT_EQ(dlg.m_nFormat, kBgBE);
  });
  platform::SetDataFolder("");
}

}  // namespace

namespace {
using namespace velmora_bg;

TEST_F(BackgroundTest, ThePositionButtonSetsTheModeOfTheCurrentFormatsBackground) {
  struct Case {
    int format;
    int before;
    int checked;  // radio button to check, 0 none
    int after;
  };
  // The buttons give their mode by position, LSB 0 to XMAX 4. A stored choice is below 10 and so
  // still waits for the next paint to apply it.
  const Case cases[] = {
      {kBgQK, 0, IDC_POS_CENTER, 2},  // QK and QI share the QK record
      {kBgQI, 1, IDC_POS_XMAX, 4},
      {kBgSC, 0, IDC_POS_RSB, 1},
      {kBgBE, 3, IDC_POS_XMIN, 3},
      {kBgQK, 12, 0, -1},  // applied: no button checked, OK stores -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // Three separate variables, so a mode written for the wrong format would leave the expected
    // one at its old value.
    int sc = 0, qk = 0, be = 0;
    int* mode = c.format == kBgSC ? &sc : (c.format == kBgBE ? &be : &qk);
    *mode = c.before;
    CBackgroundDlg dlg;
    // OnPosition reads and writes the modes through these pointers, so they have to be set before
    // it is called.
    dlg.m_pnModeSC = &sc, dlg.m_pnModeQK = &qk, dlg.m_pnModeBE = &be;
    dlg.m_nFormat = c.format;
    ScriptedDialogs dialogs;
    dialogs.answers.push_back([&](CDialog& position) {
      // An applied mode such as 12 matches no button, so the dialog has to open with none checked.
      if (c.before >= 10) {
        for (int id : {IDC_POS_LSB, IDC_POS_RSB, IDC_POS_CENTER, IDC_POS_XMIN, IDC_POS_XMAX})
          EXPECT_FALSE(position.IsDlgButtonChecked(id)) << id;
      }
      if (c.checked) position.CheckRadioButton(IDC_POS_LSB, IDC_POS_XMAX, c.checked);
      position.OnOK();
    });
    // Called directly on a dialog that is not open; it runs the position dialog modally, so the
    // mode is final when it returns.
    dlg.OnPosition();
    EXPECT_EQ(dialogs.shown, std::vector<UINT>{IDD_BACKGROUND_POSITION});
    EXPECT_EQ(*mode, c.after);
  }
}

}  // namespace
