// The QK editor headless: start, open a QK font and a QI typeface made here, one cell per
// character, selection, Save As (to another name and onto the font's own file) read
// back equal, close; settings across starts; a font locked by another writer refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "velmora_font_admin.h"
#include "format_converter.h"
#include "log_list.h"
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

// The lines of the listing window the import left open.
std::vector<std::string> ListingLines() {
  std::vector<std::string> lines;
  CLogList* log = CLogList::m_this;
  if (!log || !log->ListBox()) return lines;
  for (int i = 0; i < log->ListBox()->GetCount(); ++i) {
    CString t;
    log->ListBox()->GetText(i, t);
    lines.push_back(t.str());
  }
  return lines;
}
bool Holds(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(VelmoraTest, ImportFontMakesAQkFontAndOpensIt) {
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  const std::string data = std::string(KORRIN_TEST_DATA) + "/conversion/";
  Start();
  ScriptedUi ui;
  // TrueType, OpenType CFF and Type 1: each becomes a QK font with its metrics files, opened
  struct Source {
    std::string file, output;
    int cells;
    int number;  // a character the standard layout table numbers
  };
  const Source sources[] = {{"tiny.ttf", "tiny.qk", 9, 101}, {"tiny.otf", "tinycff.qk", 9, 101},
                            {"lmr10-A-o.pfb", "lmr.qk", 2, 315}};
  for (const Source& s : sources) {
    ui.fileAnswers.push_back(FileDialogAnswer{{data + s.file}, 1});
    ui.fileAnswers.push_back(FileDialogAnswer{{dir / s.output}, 1});
    const std::size_t asked = ui.fileRequests.size();
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
    platform::PumpFor(30);
    ASSERT_EQ(ui.fileRequests.size(), asked + 2) << s.file;
    const std::string title = s.file.substr(0, s.file.rfind('.'));
    EXPECT_EQ(ui.fileRequests[asked + 1].fileName, title + ".qk") << "the source's title is offered";
    CVelmoraView* view = ActiveView();
    ASSERT_NE(view, nullptr) << s.file;
    EXPECT_EQ(view->GetDocument()->GetPathName().str(), dir / s.output);
    EXPECT_EQ(view->CellCount(), s.cells) << s.file;
    EXPECT_TRUE(std::filesystem::exists(dir / (s.output.substr(0, s.output.size() - 3) + ".kfm")));
    EXPECT_TRUE(ReadFont(dir / s.output, 0).count(s.number)) << s.file;
    const auto lines = ListingLines();
    EXPECT_TRUE(Holds(lines, "+ font import is being started")) << s.file;
    EXPECT_TRUE(Holds(lines, "+ input: \"" + data + s.file + "\""));
    EXPECT_TRUE(Holds(lines, "- font import has been finished"));
    EXPECT_TRUE(Holds(lines, "* using character layout and code page standards"));
    EXPECT_TRUE(Holds(lines, "korrinotf.cha"));
    EXPECT_TRUE(Holds(lines, "* encoding key is \"ANNum\""));
    EXPECT_TRUE(Holds(lines, "HVX Velmora 2.7.0 : "));
  }
  // a damaged Type 1 font: the status in the listing, no font, no metrics files
  {
    const std::string bad = dir / "bad.pfb";
    {
      std::ifstream in(data + "lmr10-A-o.pfb", std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::ofstream(bad, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const std::size_t views = main->MDIChildren().size();
    ui.fileAnswers.push_back(FileDialogAnswer{{bad}, 1});
    ui.fileAnswers.push_back(FileDialogAnswer{{dir / "bad.qk"}, 1});
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
    platform::PumpFor(30);
    EXPECT_EQ(main->MDIChildren().size(), views);
    const auto lines = ListingLines();
    EXPECT_TRUE(Holds(lines, "*** conversion error: open T1 file failed ***"));
    EXPECT_TRUE(Holds(lines, "*** error: format conversion failed with error code 4 ***"));
    for (const char* f : {"bad.qk", "bad.kfm", "bad.afm", "bad.tfm"}) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
  }
  // a QI typeface is no import source: status 1, and an existing output stays
  {
    const std::string qi = dir / "face.qi", keep = dir / "keep.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(qi, 1, 3, 65));
    ASSERT_TRUE(velmora_fonts::MakeFont(keep, 0, 3));
    ui.fileAnswers.push_back(FileDialogAnswer{{qi}, 1});
    ui.fileAnswers.push_back(FileDialogAnswer{{keep}, 1});
    ui.answers.push_back(IDYES);  // replace it?
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
    platform::PumpFor(30);
    const auto lines = ListingLines();
    EXPECT_TRUE(Holds(lines, "*** sorry, conversion of unknown format not supported ***"));
    EXPECT_TRUE(Holds(lines, "*** error: format conversion failed with error code 1 ***"));
    EXPECT_EQ(ReadFont(keep, 0).size(), 3u);
  }
  // cancelled: nothing asked further, nothing written
  {
    ui.fileAnswers.push_back(FileDialogAnswer{{}, 0});
    const std::size_t asked = ui.fileRequests.size();
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
    EXPECT_EQ(ui.fileRequests.size(), asked + 1);
  }
  Stop();
  platform::SetDataFolder("");
}

// The suite's own fonts come in through "All files (*.*)": a QK font of body 1000 is
// brought to the import body (15000), a BE font is converted into QK; both open.
TEST_F(VelmoraTest, ImportFontTakesQkAndBeFontsOfOtherBodySizes) {
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  const std::string small = dir / "small.qk", be = dir / "small.be";
  ASSERT_TRUE(velmora_fonts::MakeFont(small, 0, 5, 65, 1000));
  {
    CZVXFormatConverter converter;
    ASSERT_EQ(converter.ConvertQKtoBE(small.c_str(), 1000, be.c_str()), 0);
  }
  const auto source = ReadFont(small, 0);
  ASSERT_EQ(source.size(), 5u);
  Start();
  ScriptedUi ui;
  for (const std::string& from : {small, be}) {
    const std::string output = dir / ("from_" + from.substr(from.rfind('.') + 1) + ".qk");
    ui.fileAnswers.push_back(FileDialogAnswer{{from}, 1});
    ui.fileAnswers.push_back(FileDialogAnswer{{output}, 1});
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
    platform::PumpFor(30);
    CVelmoraView* view = ActiveView();
    ASSERT_NE(view, nullptr) << from;
    EXPECT_EQ(view->GetDocument()->GetPathName().str(), output);
    EXPECT_EQ(view->CellCount(), 5) << from;
    const auto imported = ReadFont(output, 0);
    ASSERT_EQ(imported.size(), 5u) << from;
    // every character there, scaled from body 1000 to 15000
    for (const auto& [number, glyph] : source) {
      ASSERT_TRUE(imported.count(number)) << from << " " << number;
      const auto& got = imported.at(number);
      ASSERT_FALSE(got.y.empty());
      const float top = *std::max_element(glyph.y.begin(), glyph.y.end());
      const float scaledTop = *std::max_element(got.y.begin(), got.y.end());
      EXPECT_NEAR(scaledTop, top * 15.0f, 15.0f + 0.01f * top * 15.0f) << from << " " << number;
    }
    EXPECT_TRUE(Holds(ListingLines(), "- font import has been finished")) << from;
    EXPECT_FALSE(Holds(ListingLines(), "*** error")) << from;
  }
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
  // The QK record file's kind word (header word 49) is QK, not the typeface's.
  std::ifstream in(copy, std::ios::binary);
  std::string head(100, '\0');
  in.read(head.data(), 100);
  EXPECT_EQ(head.substr(98, 2), "QK");
}

// File>Save As of a QI typeface under a QI name: the copy is a QI typeface of the same
// kind (a QB typeface, made from BE outlines, stays QB) whose records the QI reader finds
// where the original has them; the document goes on in the copy.
TEST_F(VelmoraTest, QiTypefaceSavedAsQiKeepsItsKindAndRecords) {
  const std::string font = dir / "face.qi", copy = dir / "copy.qi";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 1, 12, 65));
  {
    std::fstream f(font, std::ios::in | std::ios::out | std::ios::binary);
    f.write("QB", 2);  // a QB typeface: the same layout under another kind
  }
  const auto original = ReadFont(font, 1);
  ASSERT_EQ(original.size(), 12u);
  Start();
  CVelmoraDoc* doc = dynamic_cast<CVelmoraDoc*>(app->OpenDocumentFile(font.c_str()));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->SaveFontAs(copy));
  EXPECT_EQ(doc->m_file.m_nContainerKind, 1);
  EXPECT_EQ(doc->GetPathName().str(), copy);
  EXPECT_EQ(doc->Numbers().size(), 12u);
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_CLOSE));
  platform::PumpFor(20);
  std::ifstream in(copy, std::ios::binary);
  std::string head(2, '\0');
  in.read(head.data(), 2);
  EXPECT_EQ(head, "QB");
  EXPECT_EQ(ReadFont(copy, 1), original);
  EXPECT_EQ(ReadFont(font, 1), original) << "the original stays as it was";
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
