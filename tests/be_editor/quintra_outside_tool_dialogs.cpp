// Quintra's Background, Select Character and Setting Text dialogs through the shipped
// start-up and the desktop's own dialogs (offscreen), reached from the menus on BE fonts
// of TeX Gyre Heros letters: backgrounds of every kind (a QK font, a QI typeface, an SC
// font of lmr10 letters that Ghostscript rendered to TIFF and the scan converter turned
// into scans, BE fonts, and TrueType and OpenType fonts converted to BE), the chooser of
// the font window and the text setting's numbers; damaged background fonts.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QMessageBox>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ambrix.h"
#include "background_dlg.h"
#include "be_fonts.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "real_glyphs.h"
#include "real_ui_driver.h"
#include "run_command.h"
#include "scoped_temp_dir.h"
#include "select_character_dlg.h"
#include "setting_text_dlg.h"
#include "velmora_fonts.h"

namespace {
using namespace real_ui;
using quintra_test::Main;

const char* const kLmr10 = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
const char* const kHerosOtf = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";

CDialog* DialogOf(QWidget* w) { return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w))); }
std::string ItemText(CDialog* d, int id) {
  CString s;
  d->GetDlgItemText(id, s);
  return s.str();
}
CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}
quintra::ViewCharEditor* Editor() {
  return QuintraApp() ? dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor) : nullptr;
}
bool Menu(const char* menu, const char* item) { return quintra_test::ChooseMenuItem(menu, item); }
// Pixels of a window that are clearly red (smoothed lines count too: far more red than
// green and blue).
int RedCount(const CWnd& w) {
  return quintra_test::RedPixels(w, [](QRgb p) { return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60; });
}
void Shot(const CWnd& w, const char* name) {
  platform::PumpFor(10);
  const std::string path = std::string(KORRIN_BINARY_DIR) + "/" + name;
  EXPECT_TRUE(platform::SaveWindowImage(w.m_hWnd, path.c_str())) << name;
}
std::vector<std::string> Lines(CListBox& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString s;
    list.GetText(i, s);
    out.push_back(s.str());
  }
  return out;
}
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// An SC font of lmr10 letters: Ghostscript renders each letter at 1200 dpi into a PackBits
// TIFF, the scan converter stores it under the letter's code.
bool MakeLmr10ScanFont(const std::string& dir, const std::string& sc, const std::string& letters) {
  for (char letter : letters) {
    const std::string tif = dir + "/" + letter + ".tif";
    const std::string cmd = "gs -dNOSAFER -q -dBATCH -dNOPAUSE -sDEVICE=tiffpack -r1200 -g640x800 -sOutputFile=" + tif +
                            " -c \"(" + kLmr10 + ") (r) file .loadfont /LMRoman10-Regular findfont 50 scalefont " +
                            "setfont 10 12 moveto (" + letter + ") show showpage\"";
    std::string out;
    if (run_command(cmd, &out) != 0) {
      ADD_FAILURE() << cmd << "\n" << out;
      return false;
    }
    const short status = TiffToScan(tif.c_str(), sc.c_str(), static_cast<unsigned char>(letter));
    if (status != 0) {
      ADD_FAILURE() << "TIFF->SC of " << letter << ": " << ambrix_status_text(status);
      return false;
    }
  }
  return true;
}

struct QuintraToolDialogs : quintra_test::QuintraStart {
  void SetUp() override {
    QuintraStart::SetUp();
    font = dir / "heros.be";
    quintra_test::WriteHerosFont(font, {{"H", 'H'}, {"n", 'n'}, {"o", 'o'}}, 1000);
  }
  // Ends the program without the editors' save questions.
  static void QuitWithoutQuestions() {
    for (CFrameWnd* f : QuintraApp()->m_charFrameList)
      if (auto* frame = dynamic_cast<quintra::ViewCharFrame*>(f); frame && frame->m_pEditorView)
        frame->m_pEditorView->m_bModified = 0;
    Quit();
  }
  static std::vector<std::string> Messages(const Driver& d) {
    std::vector<std::string> out;
    for (const Seen& s : d.seen)
      if (s.kind == "message") out.push_back(s.text);
    return out;
  }
  // Opens the font and the editor of H, then runs the script's steps; the program ends
  // without the save questions.
  void Run(Driver& d, const std::function<void()>& steps) {
    d.Then([&] {
      quintra_test::OpenFont(font);
      ASSERT_NE(quintra_test::DoubleClickCell(FontView(), 'H'), nullptr);
    });
    steps();
    d.Then([] { QuitWithoutQuestions(); });
    EXPECT_EQ(RunShipped({}, d), 0);
    EXPECT_FALSE(d.unexpected) << "a window without an answer";
  }
  ScopedTempDir dir;
  std::string font;
};

// ------------------------------------------------------------------ background

// View>Select Background starts on the edited font (format BE, nothing remembered), then
// "..." opens a font of every kind: each lists its characters and previews the first in
// red; foreign fonts become the editor's one temporary BE font. A format change asks
// first, an unknown file is refused, a list choice is remembered at once, and after OK
// the editor shows the character behind its own.
TEST_F(QuintraToolDialogs, BackgroundFontsOfEveryKindPreviewAndTheChosenOneIsShown) {
  const std::string qk = dir / "bg.qk", qi = dir / "bg.qi", sc = dir / "lmr10.sc", other = dir / "other.be";
  const std::string unknown = dir / "x.xyz";
  ASSERT_TRUE(velmora_fonts::MakeFont(qk, 0, 5, 65, 15000));
  ASSERT_TRUE(velmora_fonts::MakeFont(qi, 1, 6, 65));
  ASSERT_TRUE(MakeLmr10ScanFont(dir.path(), sc, "ABC"));
  quintra_test::WriteHerosFont(other, {{"a", 'a'}, {"b", 'b'}}, 1000);
  WriteFile(unknown, "neither a font nor anything else");
  struct Pick {
    const char* name;
    std::string path;
    int format;
    std::vector<std::string> lines;
  };
  const std::string ttf = real_glyphs::font_path();
  const Pick picks[] = {
      {"QK", qk, kBgQK, {"65", "66", "67", "68", "69"}},
      {"QI", qi, kBgQI, {"65", "66", "67", "68", "69", "70"}},
      {"SC", sc, kBgSC, {"65", "66", "67"}},
      {"BE", other, kBgBE, {"97", "98"}},
  };
  struct Seen1 {
    int format = -1, red = 0;
    std::vector<std::string> lines;
    std::string combo;
  };
  Seen1 start;
  std::vector<Seen1> after;
  std::vector<std::string> filters;
  std::string selectedFilter;
  struct Converted {
    std::string combo, field, opened;
    int format = -1, count = 0, red = 0;
  };
  std::vector<Converted> converted;
  int formatAfterCancel = -1, countAfterUnknown = -1;
  std::string rememberedFile;
  int rememberedNumber = -1;
  std::string tempFont;
  int shownNumber = -1, shownFormat = -1;
  CString shownPath;
  Driver d;
  auto snapshot = [](CBackgroundDlg* dlg) {
    Seen1 s;
    s.format = dlg->m_nFormat;
    s.lines = Lines(dlg->m_listChars);
    s.red = RedCount(dlg->m_wndPreview);
    CString text;
    dlg->m_comboFormat.GetLBText(dlg->m_comboFormat.GetCurSel(), text);
    s.combo = text.str();
    return s;
  };
  Run(d, [&] {
    d.Then([&] {
      EXPECT_EQ(QuintraApp()->m_nCurrentFormat, kBgBE) << "Quintra starts on BE";
      EXPECT_STREQ(QuintraApp()->m_BEBackground.FileName, "");
      ASSERT_TRUE(Menu("View", "Select Background"));
    });
    d.Answer_([&](QWidget* w) {
      auto* dlg = dynamic_cast<CBackgroundDlg*>(DialogOf(w));
      ASSERT_NE(dlg, nullptr);
      start = snapshot(dlg);
      EXPECT_EQ(ItemText(dlg, IDC_BG_FILENAME), font);
      Shot(*dlg, "quintra_background_own_font.png");
      // Each kind through "..." and the desktop's file dialog.
      for (size_t i = 0; i < std::size(picks); ++i) {
        Button(w, "...")->click();
        after.push_back(snapshot(dlg));
        if (i == 2) Shot(*dlg, "quintra_background_sc.png");
        if (i == 0) Shot(*dlg, "quintra_background_qk.png");
      }
      // TrueType, then OpenType: converted into the same temporary BE font.
      for (int k = 0; k < 2; ++k) {
        Button(w, "...")->click();
        Converted c;
        CString text;
        dlg->m_comboFormat.GetLBText(dlg->m_comboFormat.GetCurSel(), text);
        c.combo = text.str();
        c.field = ItemText(dlg, IDC_BG_FILENAME);
        c.opened = dlg->m_strBackgroundPath.str();
        c.format = dlg->m_nFormat;
        c.count = dlg->m_listChars.GetCount();
        // The first character of the converted font, previewed.
        c.red = RedCount(dlg->m_wndPreview);
        converted.push_back(c);
      }
      Shot(*dlg, "quintra_background_converted.png");
      // Another format with a font open: the question, Cancel keeps the font.
      dlg->m_comboFormat.SetCurSel(kBgQK);
      dlg->OnCloseupCombo1000();
      formatAfterCancel = dlg->m_nFormat;
      // An unknown file: refused, the font stays.
      Button(w, "...")->click();
      countAfterUnknown = dlg->m_listChars.GetCount();
      // Back to the other BE font; its second character chosen in the list.
      Button(w, "...")->click();
      dlg->m_listChars.SetCurSel(1);
      dlg->OnSelchangeList1003();
      rememberedFile = QuintraApp()->m_BEBackground.FileName;
      rememberedNumber = QuintraApp()->m_BEBackground.CharNum;
      Button(w, "OK")->click();
    });
    for (const Pick& p : picks) d.Answer_(ChooseFile(p.path));
    d.Answer_([&](QWidget* w) {
      // The file dialog of the TrueType font: the 11 filters, "All fonts" chosen.
      auto* files = static_cast<QFileDialog*>(w);
      for (const QString& f : files->nameFilters()) filters.push_back(f.toStdString());
      selectedFilter = files->selectedNameFilter().toStdString();
      ChooseFile(ttf)(w);
    });
    d.Answer_(ChooseFile(kHerosOtf));
    d.Answer_(Click(QMessageBox::Cancel));  // "Different Background Format?"
    d.Answer_(ChooseFile(unknown));
    d.Answer_(PressKey(Qt::Key_Return));  // can't tell the format
    d.Answer_(ChooseFile(other));
    d.Answer_([](QWidget* w) { Button(w, "OK")->click(); });  // Show background
    d.Then([&] {
      quintra::ViewCharEditor* ed = Editor();
      ASSERT_NE(ed, nullptr);
      shownNumber = ed->m_bgBE.m_glyph.m_header[3];
      shownFormat = QuintraApp()->m_nCurrentFormat;
      shownPath = ed->m_bgBE.m_strFontPath.c_str();
      tempFont = ed->m_strTempFont.str();
      EXPECT_EQ(ed->m_bgBE.m_bShown, 1);
      quintra_test::QuintraStart::Screenshot("quintra_background_shown.png");
    });
  });
  // The edited font itself, as BE.
  EXPECT_EQ(start.format, kBgBE);
  EXPECT_EQ(start.combo, "BE");
  EXPECT_EQ(start.lines, (std::vector<std::string>{"72", "110", "111"}));
  EXPECT_GT(start.red, 20);
  ASSERT_EQ(after.size(), std::size(picks));
  for (size_t i = 0; i < std::size(picks); ++i) {
    SCOPED_TRACE(picks[i].name);
    EXPECT_EQ(after[i].format, picks[i].format);
    EXPECT_EQ(after[i].combo, picks[i].name);
    EXPECT_EQ(after[i].lines, picks[i].lines);
    EXPECT_GT(after[i].red, 20) << "the first character previewed";
  }
  ASSERT_EQ(filters.size(), 11u);
  EXPECT_EQ(filters[0].rfind("Korrin BE Format", 0), 0u) << filters[0];
  EXPECT_EQ(selectedFilter.rfind("All fonts", 0), 0u) << selectedFilter;
  ASSERT_EQ(converted.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(converted[i].combo, "BE");
    EXPECT_EQ(converted[i].format, kBgBE);
    EXPECT_EQ(converted[i].field, i == 0 ? ttf : std::string(kHerosOtf)) << "the source's path is shown";
    EXPECT_EQ(std::filesystem::path(converted[i].opened).extension(), ".be");
    EXPECT_GT(converted[i].count, 50);
    EXPECT_GT(converted[i].red, 20);
  }
  EXPECT_EQ(converted[0].opened, converted[1].opened) << "one temporary font, filled once";
  EXPECT_EQ(tempFont, converted[0].opened);
  EXPECT_EQ(formatAfterCancel, kBgBE);
  EXPECT_GT(countAfterUnknown, 50) << "the converted font stays open";
  EXPECT_EQ(rememberedFile, other) << "remembered at the list choice";
  EXPECT_EQ(rememberedNumber, 'b');
  EXPECT_EQ(shownNumber, 'b');
  EXPECT_EQ(shownFormat, kBgBE);
  EXPECT_EQ(shownPath.str(), other);
  const std::vector<std::string> messages = Messages(d);
  const std::vector<std::string> expected = {"Different Background Format?",
                                             "Sorry, can't tell font format of file \"" + unknown + "\"."};
  EXPECT_EQ(messages, expected);
}

// The Background dialog by the keyboard: a font name typed into the file name field
// and Tab list its characters as "..." does; the arrow keys in the list preview and
// remember the character they reach; the labels are whole, the preview lies inside the
// dialog and a descender is drawn above the preview's bottom.
TEST_F(QuintraToolDialogs, ATypedFontNameListsItsCharactersAndTheArrowsPreviewThem) {
  const std::string other = dir / "descenders.be";
  quintra_test::WriteHerosFont(other, {{"H", 'H'}, {"g", 'g'}, {"p", 'p'}}, 1000);
  std::vector<std::string> typedLines, labelsCut;
  std::string field;
  std::vector<int> read, remembered;
  bool previewInside = false;
  int lowestRed = -1, highestRed = -1, em = 0, redAtP = 0;
  Driver d;
  Run(d, [&] {
    d.Then([&] { ASSERT_TRUE(Menu("View", "Select Background")); });
    d.Answer_([&](QWidget* w) {
      auto* dlg = dynamic_cast<CBackgroundDlg*>(DialogOf(w));
      ASSERT_NE(dlg, nullptr);
      w->activateWindow();
      platform::PumpFor(5);
      auto* edit = qobject_cast<QLineEdit*>(reinterpret_cast<QWidget*>(dlg->GetDlgItem(IDC_BG_FILENAME)->m_hWnd));
      auto* list = qobject_cast<QListView*>(reinterpret_cast<QWidget*>(dlg->m_listChars.m_hWnd));
      ASSERT_NE(edit, nullptr);
      ASSERT_NE(list, nullptr);
      edit->setFocus(Qt::TabFocusReason);
      platform::PumpFor(5);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromStdString(other));
      QTest::keyClick(edit, Qt::Key_Tab);
      platform::PumpFor(5);
      typedLines = Lines(dlg->m_listChars);
      field = ItemText(dlg, IDC_BG_FILENAME);
      // Down twice and up once in the list: each step previews its character.
      list->setFocus(Qt::TabFocusReason);
      platform::PumpFor(5);
      for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(list, static_cast<Qt::Key>(key));
        platform::PumpFor(5);
        read.push_back(static_cast<std::uint16_t>(dlg->m_pQKChar->m_header[3]));
        remembered.push_back(QuintraApp()->m_BEBackground.CharNum);
      }
      redAtP = RedCount(dlg->m_wndPreview);
      Shot(*dlg, "quintra_background_typed.png");
      // The preview of p: one em over the frame's smaller side, from its x-height down
      // to the end of its descender.
      const QImage shot =
          quintra_test::Widget(dlg->m_wndPreview)->grab().toImage().convertToFormat(QImage::Format_RGB32);
      em = std::min(shot.width(), shot.height());
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
          const QRgb p = shot.pixel(x, y);
          if (qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60) {
            if (highestRed < 0) highestRed = y;
            lowestRed = y;
          }
        }
      const QRect inside = w->rect();
      const QWidget* preview = quintra_test::Widget(dlg->m_wndPreview);
      previewInside = inside.contains(QRect(preview->mapTo(w, QPoint(0, 0)), preview->size()));
      for (QLabel* label : w->findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->fontMetrics().horizontalAdvance(label->text()) > label->width())
          labelsCut.push_back(label->text().toStdString());
      Button(w, "Cancel")->click();
    });
  });
  EXPECT_EQ(typedLines, (std::vector<std::string>{"72", "103", "112"}));
  EXPECT_EQ(field, other);
  EXPECT_EQ(read, (std::vector<int>{103, 112, 103, 112}));
  EXPECT_EQ(remembered, read) << "each character reached is remembered";
  EXPECT_GT(redAtP, 20);
  EXPECT_TRUE(previewInside);
  EXPECT_TRUE(labelsCut.empty()) << labelsCut.front();
  // x-height and descender of Heros' p: 0.52 and 0.21 em; the bowl alone is 0.52.
  EXPECT_GT(lowestRed - highestRed, em * 65 / 100) << "the descender is drawn";
  EXPECT_TRUE(Messages(d).empty());
}

// A damaged BE or SC background font is reported; the dialog then has no font open and
// nothing of it is remembered or shown.
TEST_F(QuintraToolDialogs, ADamagedBackgroundFontIsReportedAndLeavesNoFontOpen) {
  const std::string sc = dir / "lmr10.sc", badSC = dir / "bad.sc", badBE = dir / "bad.be";
  ASSERT_TRUE(MakeLmr10ScanFont(dir.path(), sc, "AB"));
  std::filesystem::copy_file(sc, badSC);
  std::filesystem::copy_file(font, badBE);
  struct Case {
    const char* name;
    std::string path;
    int format;
  };
  const Case cases[] = {{"BE", badBE, kBgBE}, {"SC", badSC, kBgSC}};
  for (const Case& c : cases) {
    // The header stays, the records behind it are gone.
    std::filesystem::resize_file(c.path, 300);
  }
  struct After {
    bool open = true;
    int count = -1, red = -1, format = -1;
    std::string field;
  };
  std::vector<After> after;
  std::string rememberedSC, rememberedBE;
  Driver d;
  Run(d, [&] {
    d.Then([&] { ASSERT_TRUE(Menu("View", "Select Background")); });
    d.Answer_([&](QWidget* w) {
      auto* dlg = dynamic_cast<CBackgroundDlg*>(DialogOf(w));
      ASSERT_NE(dlg, nullptr);
      for (size_t i = 0; i < std::size(cases); ++i) {
        Button(w, "...")->click();
        After a;
        a.open = dlg->IsFontOpen();
        a.count = dlg->m_listChars.GetCount();
        a.red = RedCount(dlg->m_wndPreview);
        a.format = dlg->m_nFormat;
        a.field = ItemText(dlg, IDC_BG_FILENAME);
        after.push_back(a);
      }
      Shot(*dlg, "quintra_background_damaged.png");
      rememberedSC = QuintraApp()->m_SCBackground.FileName;
      rememberedBE = QuintraApp()->m_BEBackground.FileName;
      Button(w, "Cancel")->click();
    });
    for (const Case& c : cases) {
      d.Answer_(ChooseFile(c.path));
      d.Answer_(PressKey(Qt::Key_Return));  // the report
    }
  });
  ASSERT_EQ(after.size(), std::size(cases));
  const std::vector<std::string> messages = Messages(d);
  ASSERT_EQ(messages.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_FALSE(after[i].open);
    EXPECT_EQ(after[i].count, 0);
    EXPECT_EQ(after[i].red, 0);
    EXPECT_EQ(after[i].format, cases[i].format);
    EXPECT_EQ(after[i].field, cases[i].path);
    EXPECT_NE(messages[i].find(cases[i].path), std::string::npos) << messages[i];
    EXPECT_NE(messages[i].find("could not be read"), std::string::npos) << messages[i];
  }
  EXPECT_EQ(rememberedSC, "") << "a damaged font is not remembered";
  EXPECT_EQ(rememberedBE, font) << "the edited font, read at the start";
}

// ------------------------------------------------------------------ select character

// File>Select Character of the font window: "6" selects and previews 65; OK opens it in
// its editor as a double click on its cell does; a number the font lacks gets string 624
// and the chooser stays; an empty font disables OK; closing the font hides the chooser
// and it lets go of the font.
TEST_F(QuintraToolDialogs, SelectCharacterOpensTheChosenCharacterAndForgetsAClosedFont) {
  const std::string letters = dir / "letters.be", empty = dir / "empty.be";
  quintra_test::WriteHerosFont(letters, {{"A", 65}, {"B", 66}, {"C", 700}}, 1000);
  ASSERT_TRUE(be_fonts::Make(empty, std::map<int, be_fonts::Char>{}, {{QKFontHeader::kBodySize, 1000}}));
  std::vector<std::string> lines;
  int typedSelection = -1, typedNumber = -1, typedRed = 0, editorNumber = -1;
  bool hiddenAfterOK = false, stayedAfterMissing = false, okEnabledEmpty = true, hiddenAfterClose = false;
  bool forgot = false;
  Driver d;
  d.Then([&] {
    quintra_test::OpenFont(letters);
    ASSERT_TRUE(Menu("File", "Select Character"));
    CSelectCharacterDlg& c = Main()->m_dlgSelectCharacter;
    lines = Lines(c.m_listChars);
    c.SetDlgItemText(IDC_SELECT_NUMBER, "6");
    typedSelection = c.m_listChars.GetCurSel();
    typedNumber = c.m_previewChar.m_header[3];
    typedRed = RedCount(c.m_wndPreview);
    Shot(c, "quintra_select_character_dialog.png");
    Button(quintra_test::Widget(c), "OK")->click();
    platform::PumpFor(20);
    hiddenAfterOK = !c.IsWindowVisible();
    if (quintra::ViewCharEditor* ed = Editor()) editorNumber = ed->m_CharData.m_header[3];
  });
  d.Then([&] {
    // Back to the font window.
    CQuintraView* view = FontView();
    ASSERT_NE(view, nullptr);
    view->GetParentFrame()->ActivateFrame();
    platform::PumpFor(20);
    ASSERT_TRUE(Menu("File", "Select Character"));
    CSelectCharacterDlg& c = Main()->m_dlgSelectCharacter;
    c.SetDlgItemText(IDC_SELECT_NUMBER, "999");
    Button(quintra_test::Widget(c), "OK")->click();
  });
  d.Answer_(PressKey(Qt::Key_Return));  // string 624
  d.Then([&] {
    CSelectCharacterDlg& c = Main()->m_dlgSelectCharacter;
    stayedAfterMissing = c.IsWindowVisible() != FALSE;
    // An empty font: nothing to open.
    quintra_test::OpenFont(empty);
    ASSERT_TRUE(Menu("File", "Select Character"));
    okEnabledEmpty = c.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
    // Its document closes: the chooser goes and keeps nothing of it.
    ASSERT_TRUE(Menu("File", "Close"));
    platform::PumpFor(20);
    hiddenAfterClose = !c.IsWindowVisible();
    forgot = c.m_pView == nullptr && c.m_pFileAccess == nullptr && c.m_phCharIndex == nullptr &&
             c.m_listChars.GetCount() == 0;
  });
  d.Then([] { QuitWithoutQuestions(); });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  EXPECT_EQ(lines, (std::vector<std::string>{"65", "66", "700"}));
  EXPECT_EQ(typedSelection, 0);
  EXPECT_EQ(typedNumber, 65);
  EXPECT_GT(typedRed, 20);
  EXPECT_TRUE(hiddenAfterOK);
  EXPECT_EQ(editorNumber, 65) << "OK opens the character as a double click";
  EXPECT_TRUE(stayedAfterMissing);
  EXPECT_FALSE(okEnabledEmpty);
  EXPECT_TRUE(hiddenAfterClose);
  EXPECT_TRUE(forgot);
  EXPECT_EQ(Messages(d), std::vector<std::string>{"The Character has not been found in this font."});
}

// ------------------------------------------------------------------ setting text

// Functions>Set Text: the numbers the dialog hands to the setting for "A[12]B", "[65]"
// (no row of the table needed) and a table with "ANNumLat1" only; the text field takes
// at most 259 characters.
TEST_F(QuintraToolDialogs, SetTextNumbersOfBracketsAndTablesAndTheTextLimit) {
  font = dir / "set.be";
  quintra_test::WriteHerosFont(font, {{"H", 'H'}, {"A", 65}, {"B", 66}, {"C", 12}}, 1000);
  const std::string annum = dir / "annum.cha", lat1 = dir / "lat1.cha", onlyB = dir / "onlyb.cha";
  WriteFile(annum, "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum\n65;65\n66;66\nEndtable;;\n");
  WriteFile(lat1, "Version 002.000;;\nStarttable;;\nKorrinNum;ANNumLat1\n65;65\n66;66\nEndtable;;\n");
  WriteFile(onlyB, "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum\n66;66\nEndtable;;\n");
  struct Case {
    const char* text;
    std::string cha;
    std::vector<std::int16_t> numbers;
  };
  const Case cases[] = {
      {"A[12]B", annum, {65, 12, 66}},
      {"[65]", onlyB, {65}},
      {"BA", lat1, {66, 65}},
  };
  std::vector<std::vector<std::int16_t>> got;
  size_t longTextKept = 0;
  // The numbers the dialog confirms, on their way to the program's own setting.
  editorkit::SetTextDialog previous;
  Driver d;
  Run(d, [&] {
    d.Then([&] {
      previous = editorkit::GetSetTextDialog();
      ASSERT_TRUE(previous);
      editorkit::SetSetTextDialog([&](CWnd* parent, const editorkit::SetTextStart& start,
                                      const std::function<void(const editorkit::SetTextChoice&)>& apply) {
        return previous(parent, start, [&](const editorkit::SetTextChoice& c) {
          got.push_back(c.numbers);
          apply(c);
        });
      });
    });
    for (const Case& c : cases) {
      d.Then([&] { ASSERT_TRUE(Menu("Functions", "Set Text")); });
      d.Answer_([&](QWidget* w) {
        CDialog* dlg = DialogOf(w);
        ASSERT_NE(dlg, nullptr);
        dlg->SetDlgItemText(IDC_ST_TEXT, c.text);
        dlg->SetDlgItemText(IDC_ST_CHA_PATH, c.cha.c_str());
        Button(w, "OK")->click();
      });
    }
    d.Then([&] { ASSERT_TRUE(Menu("Functions", "Set Text")); });
    d.Answer_([&](QWidget* w) {
      CDialog* dlg = DialogOf(w);
      ASSERT_NE(dlg, nullptr);
      dlg->SetDlgItemText(IDC_ST_TEXT, std::string(300, 'A').c_str());
      longTextKept = ItemText(dlg, IDC_ST_TEXT).size();
      Shot(*dlg, "quintra_setting_text_dialog.png");
      Button(w, "Cancel")->click();
    });
    d.Then([&] { editorkit::SetSetTextDialog(previous); });
  });
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got[i], cases[i].numbers) << cases[i].text;
  EXPECT_EQ(longTextKept, 259u);
  EXPECT_TRUE(Messages(d).empty());
}

}  // namespace
