// The editor shell headless: the profile sections and their defaults, the colour and
// raster tables, File New (new font, new character), the Tip of the Day, the big scroll
// view (alone and under the font view) and the character preview.
#include <gtest/gtest.h>
#include <utime.h>

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <cstdio>
#include <fstream>

#include "qk_editor_dialogs.h"
#include "string_table.h"
#include "truetype_reader.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// Reads in binary, so no byte is translated or skipped. A file that cannot be opened gives an
// empty vector, not an error, so callers check the size before they index into the result.
std::vector<unsigned char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Truncation matters when a test writes over an existing file: without it the tail of a longer old
// file would stay. The folder has to exist already, because a stream that fails to open drops the
// bytes silently; hence the create_directories calls before the table files are written.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
// Low byte first, whatever the byte order of the machine: 300 (0x012C) becomes 2C 01. The tests
// take the files apart in the same order, with b[0] | b[1] << 8.
void Put16(std::vector<unsigned char>& b, int v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
// Also low byte first, four bytes: 0x00FF00 becomes 00 FF 00 00. The parameter is unsigned, so the
// shifts bring no sign bits in.
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Adds to the common fixture the paths of the profile and table files under this test's
// configuration folder, and a way to put small tables there. Korrin() ends in a slash, so file
// names are appended to it directly.
struct ShellTest : VelmoraTest {
  std::string Korrin() const { return config + "/Korrin/"; }
  std::string Ini() const { return Korrin() + "Velmora.ini"; }
  // Has to run before Start, since the tables are read when the program starts. The colour file
  // comes to 4 + 3 * 4 = 16 bytes, the raster file to 2 + 256 * 12 + 2 * 14 = 3102 bytes.
  void WriteTables() {
    std::filesystem::create_directories(Korrin());
    std::vector<unsigned char> colors;
    Put32(colors, 3);
    for (std::uint32_t c : {0x0000FFu, 0x00FF00u, 0xFF0000u}) Put32(colors, c);
    WriteBytes(Korrin() + "RasterColor.Tab", colors);
    std::vector<unsigned char> raster;
    Put16(raster, 2);
    // One fixed record is 6 + 2 + 4 = 12 bytes, which places the coverage of index k at 12 * k + 6
    // within the records. The first six bytes vary with k and wrap at 256 (k = 255, i = 1 gives
    // 0), so records swapped or shifted on the way back to disk would show.
    for (int k = 0; k < 256; ++k) {
      for (int i = 0; i < 6; ++i) raster.push_back(static_cast<unsigned char>(k + i));
      Put16(raster, k);  // the coverage of raster index k
      for (int i = 0; i < 4; ++i) raster.push_back(0xA0);
    }
    for (const char* name : {"dots.pat", "hatch.pat"}) {
      // An extra record is 14 bytes. The zero fill leaves no undefined byte behind the name, and
      // the limit of 12 keeps the name and its terminator clear of byte 12, which gets a value of
      // its own to be carried along.
      char rec[14] = {};
      std::snprintf(rec, 12, "%s", name);
      rec[12] = 7;
      raster.insert(raster.end(), rec, rec + 14);
    }
    WriteBytes(Korrin() + "Raster.Tab", raster);
  }
};

// ------------------------------------------------------------------ profile

TEST_F(ShellTest, MissingProfileGivesTheDefaultsAndTheFirstExitWritesEveryKey) {
  Start();
  // Comparing with default-constructed structs would still pass if a default itself were changed
  // by mistake, so a few values are pinned as literals below. Colours have blue in the high byte:
  // 0xFF0000 is blue.
  EXPECT_EQ(app->m_settings, VelmoraSettings{});
  EXPECT_EQ(app->m_colors, VelmoraColors{});
  EXPECT_EQ(app->m_print, VelmoraPrintOptions{});
  EXPECT_EQ(app->m_settings.Frame15000, 0xFF0000u);
  EXPECT_EQ(app->m_settings.Extra1, 0xFF0000u) << "the pairs without a key start as (0, blue)";
  EXPECT_FLOAT_EQ(app->m_settings.fZoomFactor, 2.0f);
  EXPECT_FLOAT_EQ(app->m_settings.iSensitiveOfSelection, 10.0f);
  // A count of zero goes with a null handle; no empty block is allocated.
  EXPECT_EQ(app->m_horzGuideLines.m_nCount, 0);
  EXPECT_EQ(app->m_horzGuideLines.m_hLines, nullptr);
  EXPECT_EQ(app->m_backgrounds.QKFileName[0], '\0');
  // The factory blocks hold the factory column.
  EXPECT_EQ(app->m_factory.iDisconnectorOverlap, 100);
  EXPECT_EQ(app->m_factory.IsBaseLineSet, 1);
  EXPECT_EQ(app->m_factory.Grids, 0xCCCCCCu);
  EXPECT_EQ(app->m_factory.UsePreview, 0);
  // The factory block is not a copy of the starting settings: its zoom factor is 0 where the
  // settings start with 2, and its Extra1 is 0 where the settings have blue.
  EXPECT_FLOAT_EQ(app->m_factory.fZoomFactor, 0.0f);
  EXPECT_EQ(app->m_factory.Extra1, 0u);
  EXPECT_EQ(app->m_factoryColors.PointSelCol, 0x7612BFu);
  EXPECT_EQ(app->m_factoryColors.CurveColor, 0x8C0500u);
  EXPECT_EQ(app->GetCharListPath(), "") << "the registry value was written empty at start";
  // The profile keys are written at exit, so the program must have stopped before the file is
  // examined.
  Stop();

  platform::IniFile ini(Ini());
  const auto keys = [&](const char* s) { return ini.Keys(s); };
  EXPECT_EQ(keys("COLOR").size(), 22u);
  EXPECT_EQ(keys("PrintOptions").size(), 15u);
  // Get returns an optional, so a missing key fails the comparison just as a wrong value does.
  // Floats are stored as text with six decimals.
  EXPECT_EQ(ini.Get("PrintOptions", "CharSize"), std::optional<std::string>("150.000000"));
  EXPECT_EQ(ini.Get("GuideLines", "fZoomFactor"), std::optional<std::string>("2.000000"));
  EXPECT_EQ(ini.Get("GuideLines", "TotalHorzGuideLine"), std::optional<std::string>("0"));
  // The numbered line keys follow the count: with a total of 0 there is not even a HorzGuideLine0.
  EXPECT_FALSE(ini.Get("GuideLines", "HorzGuideLine0"));
  EXPECT_FALSE(ini.Get("GuideLines", "IsPopup")) << "read at start, never written";
  EXPECT_FALSE(ini.Get("GuideLines", "UsePreview"));
  EXPECT_TRUE(ini.Get("GuideLines", "MeasureCursor"));
  EXPECT_EQ(ini.Get("Settings", "StarCorners"), std::optional<std::string>("5"));
  EXPECT_EQ(ini.Get("Backgrounds", "CurrentFormat"), std::optional<std::string>("0"));
  EXPECT_FALSE(ini.Get("Backgrounds", "QKBackgroundFileName")) << "an empty background is not written";
}

TEST_F(ShellTest, SettingsOfEverySectionAreReadAtTheNextStart) {
  // This font must really exist, because a background whose file is missing is dropped when the
  // profile is read. The SC name below points to no file and shows that other case.
  const std::string background = dir / "back.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(background, 0, 2));
  Start();
  // The values set from here on differ from the defaults, so finding them after the restart proves
  // they went through the file. The angle has a fraction on purpose: 12.7 comes back as 12.
  app->m_settings.GuideLineAngle = 12.7f;
  app->m_settings.Grids = 0x123456;
  app->m_settings.IsGridsSet = 1;
  app->m_settings.fZoomFactor = 1.5f;
  app->m_settings.IsPopup = 1;
  app->m_colors.PreviewCharBKColor = 0x00EEDD;
  app->m_colors.OverlapColor = 0x010203;
  app->m_print.CharSize = 42.5f;
  app->m_print.PrintCharNumber = 1;
  std::snprintf(app->m_backgrounds.QKFileName, 256, "%s", background.c_str());
  app->m_backgrounds.QKCharNum = 33;
  std::snprintf(app->m_backgrounds.SCFileName, 256, "%s", (dir / "gone.sc").c_str());
  app->m_backgrounds.CurrentFormat = 2;
  // Count and block have to agree: two lines of 32 bits each make the 8 bytes asked for. The
  // second value is negative so that the sign is tested on the way through the file too.
  app->m_horzGuideLines.m_nCount = 2;
  GetMemory(&app->m_horzGuideLines.m_hLines, 8);
  {
    // The inner block ends the life of the lock object before Stop, which writes these lines to
    // the profile.
    HandleClass g(app->m_horzGuideLines.m_hLines, 1);
    static_cast<std::int32_t*>(g.Lock())[0] = 700;
    static_cast<std::int32_t*>(g.Lock())[1] = -250;
  }
  Stop();
  Start();
  EXPECT_FLOAT_EQ(app->m_settings.GuideLineAngle, 12.0f) << "stored as an int, fraction cut off";
  EXPECT_EQ(app->m_settings.Grids, 0x123456u);
  EXPECT_EQ(app->m_settings.IsGridsSet, 1);
  EXPECT_FLOAT_EQ(app->m_settings.fZoomFactor, 1.5f);
  EXPECT_EQ(app->m_settings.IsPopup, 0) << "not written at exit";
  EXPECT_EQ(app->m_colors.PreviewCharBKColor, 0x00EEDDu);
  EXPECT_EQ(app->m_colors.OverlapColor, 0x010203u);
  EXPECT_FLOAT_EQ(app->m_print.CharSize, 42.5f);
  EXPECT_EQ(app->m_print.PrintCharNumber, 1);
  EXPECT_STREQ(app->m_backgrounds.QKFileName, background.c_str());
  EXPECT_EQ(app->m_backgrounds.QKCharNum, 33);
  EXPECT_STREQ(app->m_backgrounds.SCFileName, "") << "a file that does not exist is dropped";
  EXPECT_EQ(app->m_backgrounds.CurrentFormat, 2);
  // Fatal if wrong, because the block below reads two values from the handle and a shorter one
  // would be read past its end.
  ASSERT_EQ(app->m_horzGuideLines.m_nCount, 2);
  {
    HandleClass g(app->m_horzGuideLines.m_hLines, 1);
    EXPECT_EQ(static_cast<std::int32_t*>(g.Lock())[0], 700);
    EXPECT_EQ(static_cast<std::int32_t*>(g.Lock())[1], -250);
  }
  EXPECT_EQ(app->m_vertGuideLines.m_nCount, 0);
  // The reset works on the values just loaded, not on fresh defaults: CharSize goes from 42.5 back
  // to 150, while PrintCharNumber keeps the 1 that came from the profile.
  app->ResetPrintOptions();
  EXPECT_FLOAT_EQ(app->m_print.CharSize, 150.0f);
  EXPECT_FLOAT_EQ(app->m_print.TextHeight, 1.0f);
  EXPECT_EQ(app->m_print.PrintCharNumber, 1) << "left unchanged by the reset";
}

// ------------------------------------------------------------------ tables

TEST_F(ShellTest, MissingTablesGiveBlackColoursAndNoRastersWithOneMessage) {
  // The script has to be in place before Start, as the message comes up during start. One message
  // is expected although both table files are missing: the colour table falls back to black
  // without a word.
  ScriptedUi ui;
  Start();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "File with raster-definitions not found:\r\n" + Korrin() + "Raster.Tab");
  // The global pointers refer to tables held inside the application object, so they are valid only
  // while the program runs.
  ASSERT_EQ(pColTable, &app->m_colorTable);
  ASSERT_EQ(pColTable->count, 256);
  for (int k = 0; k < 256; ++k) EXPECT_EQ(pColTable->colors[k], 0u);
  ASSERT_EQ(pRasterFile, &app->m_rasterTable);
  EXPECT_EQ(pRasterFile->fixedRecords, nullptr);
  EXPECT_EQ(pRasterFile->extraRecords, nullptr);
  Stop();
  const auto colors = Bytes(Korrin() + "RasterColor.Tab");
  // The fallback table is written in full at exit: a 4-byte count and 256 colours of 4 bytes, 1028
  // bytes in all. The count 256 is stored as 00 01, which the next check puts together again.
  ASSERT_EQ(colors.size(), 4u + 256 * 4);
  EXPECT_EQ(colors[0] | colors[1] << 8, 256);
  EXPECT_FALSE(std::filesystem::exists(Korrin() + "Raster.Tab")) << "no raster records, no file";
}

TEST_F(ShellTest, TablesAreReadAtStartAndWrittenBackAtExit) {
  WriteTables();
  // Taken before Start, so that it holds the bytes as written by the test and not what the program
  // may have written over them at exit.
  const auto rasterBefore = Bytes(Korrin() + "Raster.Tab");
  ScriptedUi ui;
  Start();
  EXPECT_TRUE(ui.shown.empty());
  ASSERT_EQ(pColTable->count, 3);
  EXPECT_EQ(pColTable->colors[1], 0x00FF00u);
  ASSERT_NE(pRasterFile->fixedRecords, nullptr);
  // Index 200 is at byte 12 * 200 + 6 = 2406. The 2-byte count that opens the file is not part of
  // fixedRecords, otherwise this would be off by two. The coverage has two bytes, of which the low
  // one is enough for 200.
  EXPECT_EQ(pRasterFile->fixedRecords[12 * 200 + 6], 200) << "coverage of raster index 200";
  EXPECT_EQ(pRasterFile->extraCount, 2);
  ASSERT_NE(pRasterFile->extraRecords, nullptr);
  // The second name starts 14 bytes on, one extra record after the first, and can be read as a C
  // string because the record was zero-filled.
  EXPECT_STREQ(reinterpret_cast<const char*>(pRasterFile->extraRecords + 14), "hatch.pat");
  pColTable->colors[2] = 0x445566;  // as the colour-table editor changes it
  Stop();
  EXPECT_EQ(pColTable, nullptr) << "the tables are released at exit";
  const auto colors = Bytes(Korrin() + "RasterColor.Tab");
  ASSERT_EQ(colors.size(), 16u);
  // Entry 2 starts at 4 + 2 * 4 = 12 in the file, and 0x445566 is stored there as 66 55 44 00. The
  // size check above keeps these indexes inside the vector.
  EXPECT_EQ(colors[12] | colors[13] << 8 | colors[14] << 16, 0x445566);
  EXPECT_EQ(Bytes(Korrin() + "Raster.Tab"), rasterBefore) << "records are carried unchanged";
}

TEST_F(ShellTest, TableFilesShorterThanTheirCountsAreNotRead) {
  std::filesystem::create_directories(Korrin());
  std::vector<unsigned char> colors;
  // A million colours would need 4,000,004 bytes and the file has 8. Trusting the count would mean
  // a huge allocation and a read past the end; the loader is expected to treat the table as
  // missing, with 256 black entries.
  Put32(colors, 1000000);  // announces far more than it holds
  Put32(colors, 0x112233);
  WriteBytes(Korrin() + "RasterColor.Tab", colors);
  std::vector<unsigned char> raster;
  Put16(raster, 5);
  // The file has 2 + 3072 + 14 = 3088 bytes, where five extra records would need 3142. The 256
  // fixed records are complete, yet they are not taken either: a table is read whole or not at
  // all.
  raster.resize(2 + 256 * 12 + 14, 0);  // five extra records announced, one present
  WriteBytes(Korrin() + "Raster.Tab", raster);
  ScriptedUi ui;
  Start();
  EXPECT_EQ(pColTable->count, 256);
  EXPECT_EQ(pColTable->colors[0], 0u);
  EXPECT_EQ(pRasterFile->fixedRecords, nullptr);
  EXPECT_EQ(ui.shown.size(), 1u);
  Stop();
  EXPECT_EQ(Bytes(Korrin() + "Raster.Tab"), raster) << "an unread table file is left as it was";
}

// ------------------------------------------------------------------ File New

// Answers "New File or Character" with a choice and "Enter character number" with a text.
void AnswerNew(ScriptedDialogs& dialogs, int choice, const char* number) {
  // Answers are queued before the command runs, because the dialogs are modal and take them in
  // order while ExecuteCommand is still busy. The cast to a reference throws if some other dialog
  // comes up first, so a changed order does not pass unnoticed.
  dialogs.answers.push_back([choice](CDialog& d) {
    auto& dlg = dynamic_cast<CNewFileOrCharDlg&>(d);
    EXPECT_EQ(dlg.m_list.GetCount(), 2);
    EXPECT_EQ(dlg.m_list.GetCurSel(), 1) << "New Character is preselected";
    dlg.m_list.SetCurSel(choice);
    d.OnOK();
  });
  // Null is for runs that end before the number is asked for. The lambda keeps the pointer and not
  // a copy of the text, so the string must live until the dialog is shown; the callers pass
  // literals.
  if (number)
    dialogs.answers.push_back([number](CDialog& d) {
      CString title;
      d.GetWindowText(title);
      EXPECT_EQ(title.str(), "Confirm New Character");
      d.SetDlgItemText(IDC_CHAR_NUMBER, number);
      d.OnOK();
    });
}

TEST_F(ShellTest, FileNewMakesAFontFileNamedAsAskedAndOpensIt) {
  struct Case {
    const char* answer;
    const char* made;
  };
  // The suffix is added, not exchanged: sample.txt becomes sample.txt.qk. A name that already ends
  // in it is kept with its own case, as other.QK shows.
  const Case cases[] = {{"sample", "sample.qk"}, {"sample.txt", "sample.txt.qk"}, {"other.QK", "other.QK"}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Both scripts are made anew for every case, so index 0 of the recorded requests belongs to
    // this round and no answer is left over from the one before.
    ScriptedUi ui;
    ScriptedDialogs dialogs;
    ui.fileAnswers.push_back(FileDialogAnswer{{dir / c.answer}, 1});
    AnswerNew(dialogs, 0, "65");
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_NEW));
    platform::PumpFor(20);
    EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_NEW_FILE_OR_CHAR, IDD_CONFIRM_NUMBER}));
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    // The file is asked for with a save dialog, so a name that does not exist yet can be given,
    // and the platform's overwrite question covers one that does.
    EXPECT_FALSE(ui.fileRequests[0].open);
    EXPECT_EQ(ui.fileRequests[0].fileName, "*.qk");
    EXPECT_TRUE(ui.fileRequests[0].flags & OFN_OVERWRITEPROMPT);
    ASSERT_TRUE(std::filesystem::exists(dir / c.made));
    CVelmoraView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName().str(), dir / c.made);
    EXPECT_EQ(view->CellCount(), 1);
    QKCharData glyph;
    // Character 65 is read back through the document. The new glyph has no points but does have a
    // width, so the cell is empty without being zero wide.
    ASSERT_TRUE(view->GetDocument()->ReadCharacter(65, glyph));
    EXPECT_EQ(glyph.PointCount(), 0);
    EXPECT_EQ(glyph.m_header[8], 15000) << "the display frame size is the width";
    EXPECT_EQ(glyph.m_lRightEdge, 15000);
    EXPECT_EQ(glyph.m_lLeftEdge, 0);
  }
  Screenshot("velmora_file_new.png");
}

TEST_F(ShellTest, FileNewOnAnExistingFontAddsTheCharacterAndACancelMakesNothing) {
  const std::string font = dir / "have.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 5, 40));
  Start();
  {
    ScriptedUi ui;
    ScriptedDialogs dialogs;
    ui.fileAnswers.push_back(FileDialogAnswer{{font}, 1});
    // The font holds characters 40 to 44. Choosing an existing file adds to it and does not start
    // it afresh: the count stays at 5 while glyph 42 loses its points.
    AnswerNew(dialogs, 0, "42");  // 42 is in the font: it is replaced
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_NEW));
    platform::PumpFor(10);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(ActiveView()->CellCount(), 5);
    QKCharData glyph;
    ASSERT_TRUE(ActiveView()->GetDocument()->ReadCharacter(42, glyph));
    EXPECT_EQ(glyph.PointCount(), 0);
  }
  // Walks through the places where the user can back out: the first question, the file dialog and
  // the number. A dialog without a scripted answer counts as cancelled, so the steps differ in how
  // many answers they queue.
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    ScriptedUi ui;
    ScriptedDialogs dialogs;
    const std::string name = dir / ("never" + std::to_string(step));
    if (step == 0) {
      // Cancel in the first question.
    } else if (step == 1) {
      AnswerNew(dialogs, 0, nullptr);  // the file dialog is cancelled
    } else {
      ui.fileAnswers.push_back(FileDialogAnswer{{name}, 1});
      AnswerNew(dialogs, 0, "0");  // refused by the range check; the dialog is then cancelled
    }
    main->ExecuteCommand(ID_FILE_NEW);
    // The name was given without a suffix, so a file made by mistake would have .qk appended; that
    // is the name to look for.
    EXPECT_FALSE(std::filesystem::exists(name + ".qk"));
    if (step == 2) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_NE(ui.shown[0].text.find("1"), std::string::npos) << ui.shown[0].text;
    }
  }
  // The one window left is that of have.qk, opened before the loop. The three abandoned runs added
  // none.
  EXPECT_EQ(main->MDIChildren().size(), 1u);
}

TEST_F(ShellTest, NewCharacterAddsAnEmptyCellToTheActiveFont) {
  const std::string font = dir / "grow.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 30, 33));
  Start();
  {
    ScriptedUi ui;
    ScriptedDialogs dialogs;
    // No font is open yet, so there is nothing the character could be added to. The number is
    // scripted all the same, and the command ends with a message.
    AnswerNew(dialogs, 1, "65");
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_NEW));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "You should first create a new font file,\nor open an existing one !");
  }
  ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
  platform::PumpFor(20);
  CVelmoraView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(app->m_pActiveFontView, view);
  {
    ScriptedUi ui;
    ScriptedDialogs dialogs;
    // The font was made with 30 characters from 33 on, 33 to 62. So 100 is a new number, while 40,
    // used further down, is already taken.
    AnswerNew(dialogs, 1, "100");
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_NEW));
    EXPECT_TRUE(ui.shown.empty());
  }
  EXPECT_EQ(view->CellCount(), 31);
  // The header keeps its own count beside the cells. Were the character counted both when it is
  // added and when it is stored, this would read 32 while the view still showed 31 cells.
  EXPECT_EQ(view->GetDocument()->m_header.Word(QKFontHeader::kCharCount), 31) << "the new character counted once";
  const auto& numbers = view->GetDocument()->Numbers();
  // The position of a number in this list is also the index of its cell. If 100 were missing, the
  // search would give the list's size, 31, which the next line catches before the index is used.
  const int index = static_cast<int>(std::find(numbers.begin(), numbers.end(), 100) - numbers.begin());
  ASSERT_LT(index, 31);
  EXPECT_EQ(view->m_selected, (std::set<int>{index}));
  QKCharData glyph;
  ASSERT_TRUE(view->GetDocument()->ReadCharacter(100, glyph));
  EXPECT_EQ(glyph.m_header[8], 15000) << "the font's body size";
  EXPECT_EQ(glyph.m_lRightEdge, 15000);
  Screenshot("velmora_new_character.png");

  // A number that is taken asks before it overwrites.
  const auto before = ReadFont(font, 0).at(40);
  {
    ScriptedUi ui;
    ui.answers.push_back(IDNO);
    ScriptedDialogs dialogs;
    AnswerNew(dialogs, 1, "40");
    main->ExecuteCommand(ID_FILE_NEW);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Character exists already - Overwrite ?");
  }
  // The old glyph had points, so the empty one found after Stop can only come from the
  // replacement.
  EXPECT_FALSE(before.k.empty());
  {
    ScriptedUi ui;
    ui.answers.push_back(IDYES);
    ScriptedDialogs dialogs;
    AnswerNew(dialogs, 1, "40");
    main->ExecuteCommand(ID_FILE_NEW);
  }
  EXPECT_EQ(view->CellCount(), 31);
  // The font is read from disk below, independently of the program, so the document has to be
  // closed first.
  Stop();
  const auto after = ReadFont(font, 0);
  EXPECT_EQ(after.size(), 31u);
  EXPECT_TRUE(after.at(40).k.empty()) << "replaced by the empty character";
  EXPECT_TRUE(after.at(100).k.empty());
}

// ------------------------------------------------------------------ command line

TEST_F(ShellTest, CommandLineOpensAFontAndAPrintRunLeavesTheProfileAlone) {
  const std::string font = dir / "cmd.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 4, 60));
  {
    app = std::make_unique<CVelmoraApp>();
    // The application is built by hand instead of with Start so that it receives these arguments.
    // The first one is the program's own name, as in main, and counts towards the 3.
    const char* argv[] = {"Velmora", "-p", font.c_str()};
    EXPECT_FALSE(app->InitInstanceWith(3, argv)) << "the run ends after printing";
    EXPECT_FALSE(app->m_bSettingsRead);
    Stop();
    // This has to be checked before the ordinary runs below, since those write the profile when
    // they stop.
    EXPECT_FALSE(std::filesystem::exists(Ini()));
  }
  {
    app = std::make_unique<CVelmoraApp>();
    const char* argv[] = {"Velmora", "/nonexistent/font.qk"};
    ScriptedUi ui;
    EXPECT_TRUE(app->InitInstanceWith(2, argv)) << "a font that cannot be opened does not end the run";
    ASSERT_GE(ui.shown.size(), 1u);  // then the run goes on (the missing raster table)
    EXPECT_EQ(ui.shown[0].text, "/nonexistent/font.qk was not found.");
    EXPECT_TRUE(app->m_pMainWnd->IsWindowVisible());
    Stop();
  }
  app = std::make_unique<CVelmoraApp>();
  const char* argv[] = {"Velmora", font.c_str()};
  ASSERT_TRUE(app->InitInstanceWith(2, argv));
  main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
  platform::PumpFor(20);
  ASSERT_NE(ActiveView(), nullptr);
  EXPECT_EQ(ActiveView()->CellCount(), 4);
  EXPECT_TRUE(app->m_bSettingsRead);
  Stop();
  EXPECT_TRUE(std::filesystem::exists(Ini()));
}

// ------------------------------------------------------------------ unit numbers

TEST_F(ShellTest, FontsTakeUnitsFromTheTopAndGiveThemBack) {
  CUnitTable table;
  // Units are handed out from 99 downwards, and -1 means that none is left. After unit 42 alone is
  // freed, it is found although it is far from the top.
  EXPECT_EQ(table.FindFreeUnit(), 99);
  for (int u = 0; u < 100; ++u) table.MarkUnitUsed(u);
  EXPECT_EQ(table.FindFreeUnit(), -1);
  table.MarkUnitFree(42);
  EXPECT_EQ(table.FindFreeUnit(), 42);
  table.ClearUnits();
  EXPECT_EQ(table.FindFreeUnit(), 99);

  const std::string a = dir / "a.qk", b = dir / "b.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(a, 0, 2));
  ASSERT_TRUE(velmora_fonts::MakeFont(b, 0, 2));
  Start();
  auto* first = dynamic_cast<CVelmoraDoc*>(app->OpenDocumentFile(a.c_str()));
  auto* second = dynamic_cast<CVelmoraDoc*>(app->OpenDocumentFile(b.c_str()));
  ASSERT_TRUE(first && second);
  // Two open fonts hold different units, 99 and then 98, and the document's file object carries
  // the number of its document. Sharing one would mix up the input and output of the two files.
  EXPECT_EQ(first->m_nUnit, 99);
  EXPECT_EQ(second->m_nUnit, 98);
  EXPECT_EQ(first->m_file.m_nUnit, 99);
  first->OnCloseDocument();
  platform::PumpFor(10);
  EXPECT_FALSE(app->m_pUnitTable->InUse(99)) << "given back when the document ends";
  // These units are marked as used from the start, so the search from the top passes over them
  // even when many fonts are open.
  for (int fixed : {0, 15, 30}) EXPECT_TRUE(app->m_pUnitTable->InUse(fixed)) << "no document takes unit " << fixed;
  // With every unit taken a font cannot open, and says so.
  for (int u = 0; u < 100; ++u) app->m_pUnitTable->MarkUnitUsed(u);
  ScriptedUi ui;
  EXPECT_EQ(app->OpenDocumentFile(a.c_str()), nullptr);
  ASSERT_FALSE(ui.shown.empty());
  // The last message is taken because others may come before it. The open fails with a null
  // document instead of going on with unit -1.
  EXPECT_NE(ui.shown.back().text.find("Too many fonts"), std::string::npos);
}

// ------------------------------------------------------------------ main frame bars

TEST_F(ShellTest, MainFrameBarsStartAsTheEditorHasThem) {
  Start();
  EXPECT_FALSE(main->m_wndStatusBar.IsWindowVisible()) << "the program starts without its status bar";
  EXPECT_FALSE(main->m_wndCharInfoBar.IsWindowVisible());
  ASSERT_EQ(main->m_wndStatusBar.GetCount(), 5);
  EXPECT_EQ(main->m_wndStatusBar.CommandToIndex(ID_INDICATOR_POSITION), 1);
  ASSERT_EQ(main->m_wndDisplayBar.GetCount(), 9);
  EXPECT_EQ(main->m_wndDisplayBar.GetItemID(0), 32773u);
  EXPECT_EQ(main->m_wndDisplayBar.GetItemID(8), 32847u);
  ASSERT_EQ(main->m_wndToolPalette.GetCount(), 24);
  EXPECT_EQ(main->m_wndToolPalette.GetItemID(10), 622u) << "Set QK Background after Set SC Background";
  EXPECT_EQ(main->m_wndToolPalette.GetItemID(17), 623u);
  EXPECT_EQ(main->m_wndToolPalette.GetColumns(), 2);
  CString title;
  main->m_wndToolPalette.GetWindowText(title);
  EXPECT_EQ(title.str(), "Tools");
  EXPECT_EQ(main->m_wndToolPalette.GetCurrentTool(), 0);
  main->m_wndToolPalette.SetCurrentTool(17);
  // With 24 buttons the valid positions are 0 to 23. Position 24 is ignored, and the tool chosen
  // just before, 17, stays current.
  main->m_wndToolPalette.SetCurrentTool(24);
  EXPECT_EQ(main->m_wndToolPalette.GetCurrentTool(), 17);
  // The enabled state of the buttons is brought up to date here; without this call the next check
  // could see the state from creation.
  main->UpdateAllCommands();
  EXPECT_FALSE(main->m_wndToolPalette.IsButtonEnabled(600)) << "the tools work in the character editor";
  // View>Status Bar shows the bar and checks its item.
  EXPECT_EQ(main->QueryCommand(ID_VIEW_STATUS_BAR).m_nCheck, 0);
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_STATUS_BAR));
  EXPECT_TRUE(main->m_wndStatusBar.IsWindowVisible());
  EXPECT_EQ(main->QueryCommand(ID_VIEW_STATUS_BAR).m_nCheck, 1);
  // The same kind of command has the opposite effect on this bar, which is visible at the start
  // while the status bar is hidden: the command toggles, it does not merely show.
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_DISPLAYBAR));
  EXPECT_FALSE(main->m_wndDisplayBar.IsWindowVisible());
  Screenshot("velmora_main_frame.png");
}

TEST_F(ShellTest, CascadeWithAFontViewInFocusLaysTheFontWindowsFromTheTopLeft) {
  const std::string a = dir / "one.qk", b = dir / "two.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(a, 0, 3));
  ASSERT_TRUE(velmora_fonts::MakeFont(b, 0, 3));
  Start();
  ASSERT_NE(app->OpenDocumentFile(a.c_str()), nullptr);
  ASSERT_NE(app->OpenDocumentFile(b.c_str()), nullptr);
  platform::PumpFor(20);
  ASSERT_EQ(main->m_fontFrameList.size(), 2u);
  // Takes the restored rectangle from the window placement and not the screen position, so the
  // expected corners do not depend on where the main window stands.
  auto place = [](CWnd* w) {
    WINDOWPLACEMENT p;
    w->GetWindowPlacement(&p);
    return CRect(p.rcNormalPosition);
  };
  // Noted before anything is moved: the cascade is to change the positions and leave the size
  // alone.
  const CSize size = place(main->m_fontFrameList[1]).Size();
  // Tile without character windows moves nothing and leaves the font windows enabled.
  const CRect before = place(main->m_fontFrameList[0]);
  ASSERT_TRUE(main->ExecuteCommand(ID_WINDOW_TILE_HORZ));
  EXPECT_EQ(place(main->m_fontFrameList[0]), before);
  for (CFrameWnd* f : main->m_fontFrameList) EXPECT_TRUE(f->IsWindowEnabled());
  // What the command arranges depends on the view in focus, so the focus is set and then verified
  // by class name. Without that check a lost focus would look like a wrong layout.
  ActiveView()->SetFocus();
  platform::PumpFor(10);
  ASSERT_NE(CWnd::GetFocus(), nullptr);
  ASSERT_STREQ(CWnd::GetFocus()->GetRuntimeClass()->m_lpszClassName, "CVelmoraView");
  ASSERT_TRUE(main->ExecuteCommand(ID_WINDOW_CASCADE));
  // The step between two windows: across, the width of a vertical scroll bar and an edge; down,
  // the height of a caption, so that the title of the window behind stays readable.
  const int dx = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE), dy = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(place(main->m_fontFrameList[0]).TopLeft(), CPoint(0, 0));
  EXPECT_EQ(place(main->m_fontFrameList[1]).TopLeft(), CPoint(dx, dy));
  EXPECT_EQ(place(main->m_fontFrameList[1]).Size(), size) << "sizes are kept";
  for (CFrameWnd* f : main->m_fontFrameList) EXPECT_TRUE(f->IsWindowEnabled());
  // A font window leaves the list when it closes.
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_CLOSE));
  platform::PumpFor(20);
  EXPECT_EQ(main->m_fontFrameList.size(), 1u);
  Screenshot("velmora_cascade.png");
}

// ------------------------------------------------------------------ template and About

TEST_F(ShellTest, TemplateTakesBothFontKindsAndAboutNamesTheProgram) {
  const std::string font = dir / "open.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 2));
  Start();
  ASSERT_NE(app->m_pDocTemplate, nullptr);
  CString ext;
  ASSERT_TRUE(app->m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt));
  // The string starts without the asterisk, which the open dialog puts in front. The request
  // further down accordingly shows *.QK;*.QI.
  EXPECT_EQ(ext.str(), ".QK;*.QI");
  struct Case {
    const char* path;
    CDocTemplate::Confidence confidence;
  };
  // The case of the suffix does not count, and another suffix or none lowers the confidence
  // without refusing the file. No document is open yet, so the answer yesAlreadyOpen cannot come
  // in between.
  for (const Case& c : {Case{"font.QK", CDocTemplate::yesAttemptNative}, Case{"font.qk", CDocTemplate::yesAttemptNative},
                        Case{"FONT.Qi", CDocTemplate::yesAttemptNative}, Case{"font.pk", CDocTemplate::yesAttemptForeign},
                        Case{"font", CDocTemplate::yesAttemptForeign}}) {
    CDocument* match = nullptr;
    EXPECT_EQ(app->m_pDocTemplate->MatchDocType(c.path, match), c.confidence) << c.path;
  }
  CDocument* doc = app->OpenDocumentFile(font.c_str());
  ASSERT_NE(doc, nullptr);
  CDocument* match = nullptr;
  EXPECT_EQ(app->m_pDocTemplate->MatchDocType(font.c_str(), match), CDocTemplate::yesAlreadyOpen);
  EXPECT_EQ(match, doc);
  {
    ScriptedUi ui;
    // No file answer is scripted, so the dialog ends as cancelled. What matters is the request it
    // recorded, with its first filter.
    main->ExecuteCommand(ID_FILE_OPEN);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    ASSERT_FALSE(ui.fileRequests[0].filters.empty());
    EXPECT_EQ(ui.fileRequests[0].filters[0].second, "*.QK;*.QI");
  }
  ScriptedDialogs dialogs;
  dialogs.answers.push_back([](CDialog& d) {
    CString text;
    d.GetWindowText(text);
    EXPECT_EQ(text.str(), "HVX Velmora Dedir");
    d.GetDlgItemText(IDC_ABOUT_NAME, text);
    EXPECT_EQ(text.str(), "HVX Velmora 2.7.0 Dedir");
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_APP_ABOUT));
  EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_ABOUTBOX}));
}

// ------------------------------------------------------------------ Tip of the Day

TEST_F(ShellTest, TipOfTheDayReadsTipsInTurnAndRemembersWhereItWas) {
  Start();
  EXPECT_EQ(main->MenuText(ID_TIP_OF_THE_DAY), "Ti&p of the Day...");
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_TIP_OF_THE_DAY));
  {
    // A missing file is no failure: the text of the tip itself says so, and the dialog can still
    // be shown and closed with OK.
    CTipDlg none(nullptr, (dir / "missing.txt").c_str());
    EXPECT_EQ(none.m_strTip.str(), "Tips file does not exist in the prescribed directory");
    ScriptedDialogs dialogs;
    dialogs.answers.push_back([](CDialog& d) {
      EXPECT_FALSE(d.GetDlgItem(IDC_TIP_NEXT)->IsWindowEnabled()) << "no tips file, no Next Tip";
      d.OnOK();
    });
    EXPECT_EQ(none.DoModal(), IDOK);
  }
  const std::string tips = dir / "tips.txt";
  {
    std::ofstream out(tips);
    // Three kinds of lines are to be skipped: one that starts with a semicolon, one that starts
    // with white space, and an empty one. The first tip is therefore the fourth line, and it keeps
    // its line end.
    out << "; the editor's tips\n  an indented comment\n\nFirst tip\nSecond tip\n";
  }
  {
    CTipDlg tip(nullptr, tips.c_str());
    EXPECT_EQ(tip.m_strTip.str(), "First tip\n");
    EXPECT_TRUE(tip.m_bStartup) << "StartUp 0 shows the tips at start";
    ScriptedDialogs dialogs;
    // Runs while the dialog is open. The constructor has already read the first tip, so the text
    // control shows that one, and a click on Next Tip moves on to the second. Startup is switched
    // off here to see it stored.
    dialogs.answers.push_back([&](CDialog& d) {
      CString shown;
      d.GetDlgItemText(IDC_TIP_TEXT, shown);
      EXPECT_EQ(shown.str(), "First tip\n");
      d.SendCommandFrom(IDC_TIP_NEXT, BN_CLICKED, nullptr);
      d.GetDlgItemText(IDC_TIP_TEXT, shown);
      EXPECT_EQ(shown.str(), "Second tip\n");
      d.CheckDlgButton(IDC_TIP_STARTUP, 0);
      d.OnOK();
    });
    EXPECT_EQ(tip.DoModal(), IDOK);
  }
  // The stored value is the reverse of the check box: unchecked gives 1, and the default 0 means
  // that tips are shown.
  EXPECT_EQ(app->GetProfileInt("Tip", "StartUp", 0), 1u);
  {
    // The dialog before this one has gone out of scope, so the reading position comes from what it
    // left in the profile. It had shown the last tip, and the reading wraps round to the top.
    CTipDlg again(nullptr, tips.c_str());
    EXPECT_EQ(again.m_strTip.str(), "First tip\n") << "past the last tip it starts again";
    EXPECT_FALSE(again.m_bStartup);
    again.OnNextTip();
    EXPECT_EQ(again.m_strTip.str(), "Second tip\n");
  }
  // Another time stamp: the new file is read from its start.
  {
    std::ofstream out(tips, std::ios::trunc);
    out << "Fresh tip\nSecond fresh tip\n";
  }
  // The stamp is set explicitly to a moment in the past, since a file rewritten within the same
  // second could carry the same time as before and pass for unchanged.
  utimbuf times{1000000000, 1000000000};
  ASSERT_EQ(::utime(tips.c_str(), &times), 0);
  {
    CTipDlg fresh(nullptr, tips.c_str());
    EXPECT_EQ(fresh.m_strTip.str(), "Fresh tip\n");
  }
  // A file without one tip line gives an empty tip and no endless read.
  {
    std::ofstream out(tips, std::ios::trunc);
    out << ";only\n\n  comments\n";
  }
  // Reading goes back to the top at the end of the file, so with no tip to find it must give up
  // after a pass without result.
  CTipDlg empty(nullptr, tips.c_str());
  EXPECT_EQ(empty.m_strTip.str(), "");
  // The menu command shows the dialog.
  ScriptedDialogs dialogs;
  ASSERT_TRUE(main->ExecuteCommand(ID_TIP_OF_THE_DAY));
  EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_TIP_OF_THE_DAY}));
}

// ------------------------------------------------------------------ big scroll view

class PlainBigView : public CBigScrollView {
 public:
  // Fills far more than the 200 x 100 content of the drawing test. Any limit to the blue in the
  // picture therefore comes from the clipping of the view and not from what was drawn.
  void OnDraw(CDC* dc) override {
    CRect r(-100000, -100000, 100000, 100000);
    dc->FillSolidRect(&r, RGB(0, 0, 255));
  }
};

// Tests the view by itself, without the application or a document. The window belongs to the
// member view; the GUI application must exist before it is created.
struct BigViewTest : ::testing::Test {
  void SetUp() override {
    platform::EnsureGuiApplication();
    ASSERT_TRUE(view.Create(nullptr, nullptr));
    view.ShowWindow(SW_SHOW);
  }
  // Sizes the window so that its client area is w x h with the scroll bars in place.
  void Client(int w, int h) {
    // Solved by repetition, because scroll bars may come or go as the size changes. If 1000 is
    // wanted and the client area measures 985, the window grows by 15 and is measured again. The
    // checks at the end make a size that never settles visible.
    int ww = w, wh = h;
    for (int round = 0; round < 4; ++round) {
      view.MoveWindow(0, 0, ww, wh);
      platform::PumpFor(5);
      CRect c;
      view.GetClientRect(&c);
      ww += w - c.Width();
      wh += h - c.Height();
    }
    CRect c;
    view.GetClientRect(&c);
    ASSERT_EQ(c.Width(), w);
    ASSERT_EQ(c.Height(), h);
  }
  // The body of the destructor runs before the members are destroyed, so the window goes while its
  // view object is still whole.
  ~BigViewTest() override { view.DestroyWindow(); }
  PlainBigView view;
};

TEST_F(BigViewTest, SmallTotalActsAsThePlatformView) {
  view.m_bCenter = FALSE;
  view.SetScrollSizes(MM_TEXT, CSize(3000, 2000));
  Client(400, 300);
  // Both totals fit in 16 bits, so the base offset stays at zero and the scroll position alone
  // gives the place: device x 10 at position 1000 is logical 1010.
  EXPECT_FALSE(view.m_bBigX);
  EXPECT_FALSE(view.m_bBigY);
  view.ScrollToPosition(1000, 500);
  EXPECT_EQ(view.m_ptBigOffset, CPoint(0, 0));
  EXPECT_EQ(view.GetScrollPosition(), CPoint(1000, 500));
  EXPECT_EQ(view.DeviceToLogical(CPoint(10, 20)), CPoint(1010, 520));
}

TEST_F(BigViewTest, CentringOnAFarPointMovesTheBaseOffset) {
  view.SetScrollSizes(MM_TEXT, CSize(100000, 50000));
  Client(1000, 800);
  EXPECT_TRUE(view.m_bBigX);
  EXPECT_TRUE(view.m_bBigY);
  EXPECT_EQ(view.GetTotalSize(), CSize(100000, 50000));
  view.CenterOnPoint(50000, 25000);
  // The left edge must lie at 50000 - 500 = 49500. The scroll position is put in the middle of its
  // range, (32768 - 1000) / 2 = 15884, and the offset takes the rest, 33616. Down the page it is
  // 24600 = 15984 + 8616. Starting in the middle leaves room to scroll either way.
  EXPECT_EQ(view.GetScrollPosition(), CPoint(15884, 15984));
  EXPECT_EQ(view.m_ptBigOffset, CPoint(33616, 8616));
  EXPECT_EQ(view.DeviceToLogical(CPoint(500, 400)), CPoint(50000, 25000));
  EXPECT_EQ(view.GetVisibleCenter(), CPoint(50000, 25000));
  // Beyond the total: the last position of the range, offset total - 32768.
  view.CenterOnPoint(250000, 25000);
  EXPECT_EQ(view.m_ptBigOffset.x, 100000 - 32768);
  EXPECT_EQ(view.GetScrollPosition().x, 32767 - 1000) << "the base view takes one unit off";
  // Near the start: no offset.
  view.CenterOnPoint(300, 200);
  // The wanted left edge would be 300 - 500 = -200, and both parts stop at zero instead of going
  // negative.
  EXPECT_EQ(view.m_ptBigOffset, CPoint(0, 0));
  EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
  // A doubled total keeps the visible centre on the same content.
  view.CenterOnPoint(40000, 20000);
  // The centre at 40000 of 100000 is to become 80000 of 200000. The tolerance of 2 allows for
  // rounding.
  view.SetScrollSizes(MM_TEXT, CSize(200000, 100000));
  const CPoint c = view.GetVisibleCenter();
  EXPECT_NEAR(c.x, 80000, 2);
  EXPECT_NEAR(c.y, 40000, 2);
}

TEST_F(BigViewTest, LineCommandsAtTheEndsMoveTheOffsetAndBeepWhenItStops) {
  view.SetScrollSizes(MM_TEXT, CSize(100000, 1000), CSize(0, 0), CSize(50, 50));
  Client(1000, 800);
  view.CenterOnPoint(0, 400);
  ASSERT_EQ(view.GetScrollPosition().x, 0);
  int beeps = platform::BeepCount();
  // Position and offset are both zero, so there is nowhere to go: the beep is the sign that the
  // line was refused.
  view.OnHScroll(SB_LINELEFT, 0, nullptr);
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  EXPECT_EQ(view.m_ptBigOffset.x, 0);
  // At the right end of the range a line moves the offset on by the line.
  view.CenterOnPoint(100000 - 20000, 400);
  // Centring on 80000 puts the left edge at 79500, which is position 15884 and offset 63616. The
  // position is then driven to its end at 31767 while the offset keeps its value, so the next line
  // can only be gained from the offset.
  const int offset = view.m_ptBigOffset.x;
  view.ScrollToDevicePosition(CPoint(32767, 0));
  ASSERT_EQ(view.GetScrollPosition().x, 32767 - 1000);
  beeps = platform::BeepCount();
  view.OnHScroll(SB_LINERIGHT, 0, nullptr);
  EXPECT_EQ(view.m_ptBigOffset.x, std::min(offset + 50, 100000 - 32767));
  // From 63666 to the limit of 67233 it takes some 72 lines of 50, the last one cut short. The
  // bound of 1000 keeps a missing beep from becoming an endless loop.
  for (int i = 0; i < 1000 && platform::BeepCount() == beeps; ++i) view.OnHScroll(SB_LINERIGHT, 0, nullptr);
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  // One more than the limit that centring uses (total - 32768). With the position at 31767, the
  // client width of 1000 then ends exactly at 31767 + 67233 + 1000 = 100000.
  EXPECT_EQ(view.m_ptBigOffset.x, 100000 - 32767);
  EXPECT_EQ(view.DeviceToLogical(CPoint(1000, 0)).x, 100000) << "the last pixel column shows the end";
}

TEST_F(BigViewTest, UpwardModeKeepsTheLogicalSigns) {
  view.SetScrollSizes(MM_LOMETRIC, CSize(400000, 400000));
  Client(800, 600);
  EXPECT_GT(view.m_nLogPerPixel, 0);
  // In this mapping mode y grows upwards, so content below the origin has negative y, and the
  // offset must carry the same sign. The tolerance is three pixels, expressed in logical units.
  view.CenterOnPoint(200000, -300000);
  const CPoint c = view.GetVisibleCenter();
  EXPECT_NEAR(c.x, 200000, 3 * view.m_nLogPerPixel);
  EXPECT_NEAR(c.y, -300000, 3 * view.m_nLogPerPixel);
  EXPECT_LT(view.m_ptBigOffset.y, 0) << "below the origin";
  const CPoint middle = view.DeviceToLogical(CPoint(400, 300));
  EXPECT_NEAR(middle.y, -300000, 3 * view.m_nLogPerPixel);
}

TEST_F(BigViewTest, ASmallTotalIsCentredAndDrawingStaysInside) {
  view.SetScrollSizes(MM_TEXT, CSize(200, 100));
  Client(1000, 800);
  // Half of the unused space on each side: (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350. The
  // content thus covers columns 400 to 599 and rows 350 to 449, and the pixels below are taken
  // just inside and just outside those edges.
  EXPECT_EQ(view.GetCenteringOffset(), CSize(400, 350));
  CRasterDC dc(1000, 800);
  view.PaintNow(&dc);
  EXPECT_EQ(dc.GetPixel(399, 400), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(400, 350), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(599, 449), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(600, 449), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(500, 450), RGB(255, 255, 255));
}

// ------------------------------------------------------------------ font view on it

TEST_F(ShellTest, FontViewScrollsPastTheSixteenBitRange) {
  const std::string font = dir / "tall.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 120, 1));
  Start();
  ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
  platform::PumpFor(20);
  CVelmoraView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  // One column of 120 cells 600 pixels tall, a row every 599: 71881 pixels.
  view->GetParentFrame()->MoveWindow(0, 0, 600, 900);
  platform::PumpFor(10);
  // The cell size is set directly in the member, so Layout has to be called for the columns and
  // the scroll range to follow. Cells 400 wide leave room for one column in this window.
  view->m_cellSize = 400;
  view->Layout();
  ASSERT_EQ(view->m_columns, 1);
  EXPECT_EQ(view->GetTotalSize().cy, static_cast<int>(599.0 * 119) + 600) << "the scroll range spans the whole font";
  // The last cell: scrolled to with the keys, hit by a click, drawn.
  view->OnLButtonDown(0, CPoint(10, 10));
  for (int i = 0; i < 119; ++i) view->OnKeyDown(VK_DOWN, 1, 0);
  EXPECT_EQ(view->m_selected, (std::set<int>{119}));
  EXPECT_GT(view->GetScrollPosition().y, 32767);
  // The scrolled position is tested by where the cell lands in the window. One pixel is allowed at
  // either edge because neighbouring cells share their border.
  const CRect last = view->CellClientRect(119);
  CRect client;
  view->GetClientRect(&client);
  ASSERT_GE(last.top, -1);
  ASSERT_LE(last.bottom, client.bottom + 1);
  view->OnLButtonDown(0, CPoint(last.left + 5, last.top + 5));
  EXPECT_EQ(view->m_selected, (std::set<int>{119}));
  // Five pixels above the top of the last cell lies cell 118. Hit testing therefore uses the full
  // position, past 32767, just as drawing does.
  view->OnLButtonDown(0, CPoint(last.left + 5, last.top - 5));
  EXPECT_EQ(view->m_selected, (std::set<int>{118}));
  CRasterDC dc(client.Width(), client.Height());
  view->PaintNow(&dc);
  EXPECT_EQ(view->m_firstDrawn + view->m_cellsDrawn, 120);
  int black = 0;
  // The rows are limited to the bitmap, as the cell may reach a pixel beyond the client area.
  for (int y = std::max(0, last.top); y < std::min<int>(client.Height(), last.bottom); ++y)
    for (int x = last.left; x < last.right; ++x) black += dc.GetPixel(x, y) == RGB(0, 0, 0);
  EXPECT_GT(black, 100) << "the last glyph is drawn in its cell";
  Screenshot("velmora_big_scroll.png");
}

// ------------------------------------------------------------------ character preview

TEST_F(ShellTest, PreviewShowsTheActiveEditorsCharacterFilled) {
  const std::string font = dir / "preview.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 3, 65));
  Start();
  // Two colours that differ from each other and from black, so that background, filling and
  // outline can be counted separately by exact value.
  app->m_colors.PreviewCharBKColor = RGB(10, 20, 30);
  app->m_colors.colPreviewCharTxt = RGB(200, 0, 0);
  CWnd& preview = main->m_wndCharInfoBar.m_wndPreview;
  CRect client;
  preview.GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  ASSERT_GT(w, 50);
  ASSERT_GT(h, 50);
  auto count = [&](CRasterDC& dc, COLORREF c) {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += dc.GetPixel(x, y) == c;
    return n;
  };
  {
    CRasterDC dc(w, h);
    preview.PaintNow(&dc);
    EXPECT_EQ(count(dc, RGB(10, 20, 30)), w * h) << "no editor: only the background";
  }
  auto* doc = dynamic_cast<CVelmoraDoc*>(app->OpenDocumentFile(font.c_str()));
  ASSERT_NE(doc, nullptr);
  // The editor never gets a window here. It is attached to the document by hand, given character
  // 66, and named as the active editor, which is where the preview looks for its glyph.
  ViewCharEditor editor;
  doc->AddView(&editor);
  ASSERT_TRUE(doc->ReadCharacter(66, editor.m_CharData));
  app->m_pActiveCharEditor = &editor;
  CRasterDC dc(w, h);
  preview.PaintNow(&dc);
  const int ink = count(dc, RGB(200, 0, 0)), ground = count(dc, RGB(10, 20, 30)), pen = count(dc, RGB(0, 0, 0));
  EXPECT_GT(ink, 200);
  EXPECT_GT(ground, ink);
  EXPECT_EQ(ink + ground + pen, w * h) << "the preview colours and the outline in the current pen";
  main->m_wndCharInfoBar.ShowWindow(SW_SHOW);
  Screenshot("velmora_preview.png");
  // The editor is a local object: the document and the application must both let go of it before
  // it ends, or they would keep pointers to a dead object.
  doc->RemoveView(&editor);
  app->m_pActiveCharEditor = nullptr;
}

}  // namespace

// ------------------------------------------------------------------ font view range

namespace {
// The window handle of a view is its Qt widget behind another type. The checked cast gives null if
// that widget is no scroll area.
QAbstractScrollArea* ScrollArea(CView* view) { return qobject_cast<QAbstractScrollArea*>(reinterpret_cast<QWidget*>(view->m_hWnd)); }

}  // namespace

// The view opens at the first character, and the scroll bar reaches the last one: by
// the end command and by dragging the thumb to the bottom, in fonts of every size.
TEST_F(ShellTest, FontViewStartsAtTheFirstCharacterAndItsScrollBarReachesTheLast) {
  Start();
  for (int count : {1, 191, 3000, 30000}) {
    SCOPED_TRACE(count);
    const std::string font = dir / ("range" + std::to_string(count) + (count < 1000 ? ".qk" : ".qi"));
    // The large fonts are QI files of simple squares, the small ones ordinary QK fonts. The suffix
    // chosen above follows the same limit of 1000.
    const bool made = count < 1000 ? velmora_fonts::MakeFont(font, 0, count, 1) : velmora_fonts::MakeQiSquares(font, count);
    ASSERT_TRUE(made);
    CDocument* doc = app->OpenDocumentFile(font.c_str());
    ASSERT_NE(doc, nullptr);
    platform::PumpFor(20);
    CVelmoraView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->CellCount(), count);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(view->CellAt(CPoint(1, 1)), 0);
    CRect client;
    view->GetClientRect(&client);
    QScrollBar* bar = ScrollArea(view)->verticalScrollBar();
    // Division rounded up, so that a last row that is not full counts too: 191 cells in 10 columns
    // make 200 / 10 = 20 rows.
    const long long rows = (count + view->m_columns - 1) / view->m_columns;
    // Cells s x (int)(1.5 s) whose borders coincide: a row every 1.5 s - 1 pixels.
    const int s = view->m_cellSize;
    // The step is kept as a fraction and cut once, after the multiplication. With s = 101 a row
    // comes every 150.5 pixels; cutting that to 150 first would lose half a pixel per row, and
    // with thousands of rows the end of the font would be out of reach.
    EXPECT_EQ(view->GetTotalSize().cy, static_cast<long long>((1.5 * s - 1.0) * static_cast<double>(rows - 1)) +
                                           static_cast<int>(1.5 * s))
        << "the range spans every row";
    // Which cells are shown is known from painting, so the view is painted into a bitmap first and
    // the two counters are read afterwards.
    auto lastShown = [&] {
      CRasterDC dc(client.Width(), client.Height());
      view->PaintNow(&dc);
      return view->m_firstDrawn + view->m_cellsDrawn - 1;
    };
    // Dragging the thumb to its end, then the end command.
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum());
    bar->setSliderDown(false);
    EXPECT_EQ(lastShown(), count - 1);
    EXPECT_LE(view->CellClientRect(count - 1).bottom, client.bottom);
    // Back to the top first, otherwise the end command would find the bar where the drag left it
    // and the next check would prove nothing.
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(lastShown(), count - 1);
    // A font that fits in the window, such as the one with a single character, has no row at the
    // bottom edge. Cells are compared by row because the point at x = 1 hits the first column, not
    // necessarily the last cell.
    if (view->GetTotalSize().cy > client.Height()) {
      EXPECT_EQ(view->CellAt(CPoint(1, client.bottom - 2)) / view->m_columns, (count - 1) / view->m_columns)
          << "the last row is at the bottom";
    }
    // Closed before the next round, so that ActiveView then finds the window of the next font and
    // large fonts do not pile up.
    view->GetParentFrame()->OnClose();
    platform::PumpFor(5);
  }
}

// ------------------------------------------------------------------ autohinting

namespace {

TEST_F(ShellTest, FontAutohintWritesTheQITypefaceBesideTheFont) {
  const std::string a = dir / "hint.qk";
  // Characters 101 to 104: "A" to "D" of the standard layout table.
  ASSERT_TRUE(velmora_fonts::MakeFont(a, 0, 4, 101));
  Start();
  auto* doc = dynamic_cast<CVelmoraDoc*>(app->OpenDocumentFile(a.c_str()));
  ASSERT_NE(doc, nullptr);
  {
    // Font>Autohint to QI Typeface from the menu: the path written, with the
    // information icon (a success is no warning).
    ScriptedUi ui;
    ASSERT_TRUE(main->ExecuteCommand(ID_FONT_AUTOHINT));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "QI typeface written: " + (dir / "hint.qi"));
    // The mask takes the icon bits out of the message type, leaving the buttons and other flags
    // aside.
    EXPECT_EQ(ui.shown[0].type & 0xF0, static_cast<UINT>(MB_ICONINFORMATION));
  }
  QI_FILE* f = nullptr;
  int st = 0;
  // The typeface is opened with the file library itself and not through the editor, to count its
  // characters independently. It is closed again before the editor opens the same file.
  qifile_command(qi::kOpenReadOnly, f, (dir / "hint.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(f->char_count, doc->Numbers().size()) << doc->Numbers().size();
  qifile_command(qi::kClose, f, (dir / "hint.qi").c_str(), 0, st);
  // A QI typeface is not a source of the autohinting.
  auto* qi = dynamic_cast<CVelmoraDoc*>(app->OpenDocumentFile((dir / "hint.qi").c_str()));
  ASSERT_NE(qi, nullptr);
  EXPECT_EQ(qi->OnFontAutohint(false), "Autohinting needs a QK font.");
  // Font > TrueType Font from QI Typeface: the typeface (with its KFM file, or the names
  // its file name gives) into a hinted TrueType font and its name-to-glyph file beside
  // it, with the kerning pairs of an AFM file beside the typeface.
  EXPECT_EQ(doc->OnFontTrueType(false), "A TrueType font is made from a QI typeface.");
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  // The order matters: the first round must find no AFM file beside the typeface and give a font
  // without a kern table, the second adds the file and expects one. The second round also writes
  // over the TrueType font of the first.
  for (const bool kerning : {false, true}) {
    if (kerning) {
      // The stream is a temporary, closed at the end of this statement, so the file is complete on
      // disk before the conversion looks for it.
      std::ofstream(dir / "hint.afm") << "StartFontMetrics 3.0\nStartKernPairs 1\nKPX A B -50\nEndKernPairs\n";
    }
    EXPECT_EQ(qi->OnFontTrueType(false), "TrueType font written: " + (dir / "hint.ttf"));
    SfntFont* ttf = nullptr;
    ASSERT_EQ(read_sfnt_font(&ttf, (dir / "hint.ttf").c_str()), 0);
    SfntTable* t = nullptr;
    ASSERT_EQ(find_sfnt_table(ttf, sfnt_tag("maxp"), &t), 1);
    // The glyph count is in bytes 4 and 5 of the maxp table, high byte first as everywhere in a
    // TrueType file. The least to expect is 5: the four letters and glyph 0, which stands for
    // missing characters.
    EXPECT_GE((t->data[4] << 8) | t->data[5], 5);
    for (const std::uint32_t tag : {sfnt_tag("cvt "), sfnt_tag("fpgm"), sfnt_tag("prep")})
      EXPECT_EQ(find_sfnt_table(ttf, tag, &t), 1) << std::hex << tag;
    EXPECT_EQ(find_sfnt_table(ttf, sfnt_tag("kern"), &t), kerning ? 1 : 0);
    free_sfnt_font(&ttf);
  }
  platform::SetDataFolder("");
  std::ifstream n2g(dir / "hint.n2g");
  std::string line;
  bool header = false;
  while (std::getline(n2g, line)) header = header || line == "GlyInd;PSName";
  EXPECT_TRUE(header);
}

}  // namespace
