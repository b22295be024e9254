// The QK editor headless: start, open a QK font and a QI typeface made here, one cell per
// character, selection, Save As (to another name and onto the font's own file) read
// back equal, close; settings across starts; a font locked by another writer refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "font_admin.h"
#include "velmora_fixture.h"

// Fontconfig keeps its caches for the life of the process.
// SANE's test scanner keeps its picture buffer (kept mapped by the scan tests).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libsane\n"; }

namespace {
using namespace velmora_test;

TEST_F(VelmoraTest, OpenQkFontCellsSelectionSaveAsAndClose) {
  const std::string font = dir / "font.qk", copy = dir / "copy.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 40));
  const auto original = ReadFont(font, 0);
  ASSERT_EQ(original.size(), 40u);
  Start();
  EXPECT_EQ(main->MDIChildren().size(), 0u) << "a plain start opens no document";
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_FILE_OPEN));
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_FILE_IMPORT_FONT));

  ScriptedUi ui;
  ui.fileAnswers.push_back(FileDialogAnswer{{font}, 1});
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_OPEN));
  platform::PumpFor(30);
  CVelmoraView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->CellCount(), 40);
  EXPECT_EQ(view->GetDocument()->m_nChars, 40);
  EXPECT_EQ(app->m_nFontsOpened, 1);
  EXPECT_EQ(app->m_settings.DisplayFrameSize, 15000);
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_VIEW_FONT_ADMINISTRATION));
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_FILE_SAVE_AS));

  // Painting draws the cells of the first page, each with its glyph.
  CRasterDC dc(640, 480);
  view->PaintNow(&dc);
  EXPECT_GT(view->m_cellsDrawn, 0);
  EXPECT_LE(view->m_cellsDrawn, 40);
  int black = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) black += dc.GetPixel(x, y) == RGB(0, 0, 0);
  EXPECT_GT(black, 500) << "the glyphs are drawn";

  // Selection: click, Ctrl+click, Shift+click.
  const CRect c2 = view->CellRect(2), c5 = view->CellRect(5);
  view->OnLButtonDown(0, c2.CenterPoint());
  EXPECT_EQ(view->m_selected, (std::set<int>{2}));
  view->OnLButtonDown(MK_CONTROL, view->CellRect(4).CenterPoint());
  EXPECT_EQ(view->m_selected, (std::set<int>{2, 4}));
  view->OnLButtonDown(MK_SHIFT, c5.CenterPoint());
  EXPECT_EQ(view->m_selected, (std::set<int>{4, 5}));
  EXPECT_EQ(main->m_wndStatusBar.GetPaneText(1), "37 (x25)");
  Screenshot("velmora_qk_font.png");

  // Save As under another name: the copy reads back equal, the document goes on there.
  ui.fileAnswers.push_back(FileDialogAnswer{{copy}, 1});
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE_AS));
  EXPECT_EQ(view->GetDocument()->GetPathName().str(), copy);
  EXPECT_EQ(view->CellCount(), 40);
  Stop();  // closes the documents (and their files) at exit
  EXPECT_EQ(ReadFont(copy, 0), original);
  EXPECT_EQ(ReadFont(font, 0), original);
}

TEST_F(VelmoraTest, ImportFontMakesAQkFontAndOpensIt) {
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  const std::string data = std::string(KORRIN_TEST_DATA) + "/conversion/";
  Start();
  ScriptedUi ui;
  // TrueType, then OpenType CFF: each becomes a QK font with its metrics files, opened
  ui.fileAnswers.push_back(FileDialogAnswer{{data + "tiny.ttf"}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{dir / "tiny"}, 1});
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
  platform::PumpFor(30);
  ASSERT_EQ(ui.fileRequests.size(), 2u);
  EXPECT_EQ(ui.fileRequests[1].fileName, "tiny.qk");
  CVelmoraView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocument()->GetPathName().str(), dir / "tiny.qk");
  EXPECT_EQ(view->CellCount(), 9);
  EXPECT_TRUE(std::filesystem::exists(dir / "tiny.kfm"));
  EXPECT_TRUE(std::filesystem::exists(dir / "tiny.tfm"));
  EXPECT_FALSE(std::filesystem::exists(dir / "tiny.qk.part"));
  const auto chars = ReadFont(dir / "tiny.qk", 0);
  EXPECT_TRUE(chars.count(101)) << "A through the standard layout table";
  ui.fileAnswers.push_back(FileDialogAnswer{{data + "tiny.otf"}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{dir / "tinycff.qk"}, 1});
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
  platform::PumpFor(30);
  EXPECT_EQ(ActiveView()->GetDocument()->GetPathName().str(), dir / "tinycff.qk");
  EXPECT_EQ(ActiveView()->CellCount(), 9);
  // a file of another kind is refused with a message, nothing is written
  ui.fileAnswers.push_back(FileDialogAnswer{{data + "../conversion/tiny.ttf.missing"}, 1});
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_NE(ui.shown.back().text.find("Only TrueType and OpenType fonts"), std::string::npos);
  Stop();
  platform::SetDataFolder("");
}

// File>BE<->Marbec Bezier opens the customer-format converter; End closes it.
TEST_F(VelmoraTest, MarbecConverterFromTheFileMenu) {
  Start();
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_FILE_MARBEC));
  UINT seen = 0;
  int result = 0;
  auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    seen = d.GetTemplateId();
    d.EndDialog(1000);
    result = d.GetResult();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_MARBEC));
  platform::SetModalDialogHook(previous);
  EXPECT_EQ(seen, 129u);
  EXPECT_EQ(result, 1000);
  Stop();
}

TEST_F(VelmoraTest, QiTypefaceOpensAndSavesAsQkRecordFile) {
  const std::string font = dir / "face.qi", copy = dir / "face.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 1, 25, 65));
  const auto original = ReadFont(font, 1);
  ASSERT_EQ(original.size(), 25u);
  Start();
  CVelmoraDoc* doc = dynamic_cast<CVelmoraDoc*>(app->OpenDocumentFile(font.c_str()));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_file.m_nContainerKind, 1);
  platform::PumpFor(20);
  ASSERT_NE(ActiveView(), nullptr);
  EXPECT_EQ(ActiveView()->CellCount(), 25);
  Screenshot("velmora_qi_typeface.png");
  ASSERT_TRUE(doc->SaveFontAs(copy));
  EXPECT_EQ(doc->m_file.m_nContainerKind, 0);
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_CLOSE));
  platform::PumpFor(20);
  EXPECT_EQ(main->MDIChildren().size(), 0u);
  EXPECT_EQ(ReadFont(copy, 0), original);
}

TEST_F(VelmoraTest, SaveAsOntoItsOwnFileReplacesItWhole) {
  const std::string font = dir / "own.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 30));
  const auto original = ReadFont(font, 0);
  Start();
  auto* doc = dynamic_cast<CVelmoraDoc*>(app->OpenDocumentFile(font.c_str()));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->SaveFontAs(font));
  EXPECT_FALSE(qitest::Exists(dir / "own.eo")) << "the reorganisation file is renamed over the font";
  EXPECT_EQ(doc->Numbers().size(), 30u);
  // The framework's save of the own file never empties it.
  const auto size = std::filesystem::file_size(font);
  ASSERT_TRUE(doc->DoSave(doc->GetPathName()));
  EXPECT_EQ(std::filesystem::file_size(font), size);
  // A target that cannot be written leaves the document and its file as they were.
  ScriptedUi ui;
  EXPECT_FALSE(doc->SaveFontAs(dir / "missing/dir/x.qk"));
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "Error opening output file !");
  EXPECT_EQ(doc->GetPathName().str(), font);
  Stop();
  EXPECT_EQ(ReadFont(font, 0), original);
}

TEST_F(VelmoraTest, FontHeldOpenForWritingElsewhereIsRefused) {
  const std::string font = dir / "held.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 3));
  Start();
  // Another instance: a lock on its own open file.
  const int fd = ::open(font.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ScriptedUi ui;
  EXPECT_EQ(app->OpenDocumentFile(font.c_str()), nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Sharing violation while accessing " + font + ".");
  ::close(fd);
  // Once free it opens, and holds the font against the next writer.
  CDocument* doc = app->OpenDocumentFile(font.c_str());
  ASSERT_NE(doc, nullptr);
  const int other = ::open(font.c_str(), O_RDWR);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
  EXPECT_EQ(app->OpenDocumentFile("/nonexistent/font.qk"), nullptr);
  EXPECT_EQ(ui.shown.size(), 2u);
}

TEST_F(VelmoraTest, SettingsWrittenAtExitAreReadAtTheNextStart) {
  Start();
  EXPECT_EQ(app->m_settings, VelmoraSettings{}) << "a missing profile gives the defaults";
  EXPECT_EQ(platform::Registry::GetString(app->m_strRegistryKey, "ArchiveDialog"), std::optional<std::string>("0"));
  app->m_settings.GridSteps = 123;
  app->m_settings.IsMarksSet = 1;
  app->m_settings.StarCorners = 7;
  Stop();
  EXPECT_TRUE(std::filesystem::exists(config + "/Korrin/Velmora.ini"));
  Start();
  EXPECT_EQ(app->m_settings.GridSteps, 123);
  EXPECT_EQ(app->m_settings.IsMarksSet, 1);
  EXPECT_EQ(app->m_settings.StarCorners, 7);
  EXPECT_EQ(app->m_settings.ShiftStep, 15);
}

}  // namespace
