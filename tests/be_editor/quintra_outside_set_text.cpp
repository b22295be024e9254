// Quintra's character editor from its menus (the shipped start-up, the desktop's own
// dialogs, offscreen) on a BE font of TeX Gyre Heros letters: Functions>Set Text with
// the layout file chosen in its dialog, what the dialog says of bad input, and
// Edit>Change Font Header reached from the editor.
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "afx_profile.h"
#include "be_fonts.h"
#include "be_glyphs.h"
#include "mouse_driver.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_setting_text.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

namespace {
using namespace real_ui;
using quintra_test::Main;

CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}
CDialog* DialogOf(QWidget* w) { return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w))); }
std::string ItemText(CDialog* d, int id) {
  CString s;
  d->GetDlgItemText(id, s);
  return s.str();
}
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The letters of "Hamburg" under their character codes.
const std::map<std::string, int> kLetters = {{"H", 72},  {"a", 97},  {"m", 109}, {"b", 98},
                                             {"u", 117}, {"r", 114}, {"g", 103}};
// Their points and contours as the font holds them.
struct Counts {
  int points = 0, contours = 0;
};
Counts LetterCounts(const std::string& word) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  Counts c;
  for (char letter : word)
    for (const be_glyphs::Glyph& g : glyphs)
      if (g.name == std::string(1, letter)) {
        c.points += static_cast<int>(g.kinds.size());
        for (short k : g.kinds) c.contours += k == 12;
      }
  return c;
}
Counts CountsOf(QKCharData& glyph) {
  Counts c;
  const mouse_driver::GlyphPoints p = mouse_driver::PointsOf(glyph);
  c.points = static_cast<int>(p.k.size());
  for (short k : p.k) c.contours += k == 12;
  return c;
}
// A layout table numbering each letter by its own code.
std::string LayoutTable() {
  std::string t = "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum\n";
  for (const auto& [name, code] : kLetters) t += std::to_string(code) + ";" + std::to_string(code) + "\n";
  return t + "Endtable;;\n";
}

struct QuintraSetText : quintra_test::QuintraStart {
  static quintra::ViewCharEditor* Editor() {
    return QuintraApp() ? dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor) : nullptr;
  }
  static void Command(UINT id) { Main()->ExecuteCommand(id); }
  void SetUp() override {
    QuintraStart::SetUp();
    font = dir / "heros.be";
    quintra_test::WriteHerosFont(font, kLetters, 1000);
    cha = dir / "hamburg.cha";
    WriteFile(cha, LayoutTable());
  }
  ScopedTempDir dir;
  std::string font, cha;
};

TEST_F(QuintraSetText, HamburgAddsItsLettersAndKeepsTheLayoutFile) {
  Counts before, after;
  std::string fontShown, textShownAgain, chaShownAgain, storedText;
  int undos = 0, pointsAfterCancel = 0;
  bool enabled = false;
  // The suite's key, as the other programs of the suite leave it (the editor writes its
  // value and never makes the key).
  ASSERT_TRUE(platform::Registry::CreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL"));
  Driver d;
  d.Then([&] {
    quintra_test::OpenFont(font);
    quintra::ViewCharEditor* ed = quintra_test::DoubleClickCell(FontView(), 72);
    ASSERT_NE(ed, nullptr);
    before = CountsOf(ed->m_CharData);
    Main()->UpdateAllCommands();
    enabled = Main()->QueryCommand(quintra::ID_FUNCTIONS_SET_TEXT).m_bEnabled;
    Command(quintra::ID_FUNCTIONS_SET_TEXT);
  });
  d.Answer_([&](QWidget* w) {
    CDialog* dlg = DialogOf(w);
    ASSERT_NE(dlg, nullptr);
    fontShown = ItemText(dlg, IDC_ST_FONT_PATH);
    // The layout file through "Select .cha file" and the desktop's file dialog.
    QPushButton* select = Button(w, "Select .cha file");
    ASSERT_NE(select, nullptr);
    select->click();
    EXPECT_EQ(ItemText(dlg, IDC_ST_CHA_PATH), cha);
    dlg->SetDlgItemText(IDC_ST_TEXT, "Hamburg");
    Button(w, "OK")->click();
  });
  d.Answer_(ChooseFile(cha));
  d.Then([&] {
    quintra::ViewCharEditor* ed = Editor();
    ASSERT_NE(ed, nullptr);
    after = CountsOf(ed->m_CharData);
    storedText = ed->m_strSetText.str();
    undos = static_cast<int>(ed->m_lstUndo.size());
    Command(quintra::ID_FUNCTIONS_SET_TEXT);
  });
  // The second time the dialog shows the text and the layout file of the first; Cancel.
  d.Answer_([&](QWidget* w) {
    CDialog* dlg = DialogOf(w);
    ASSERT_NE(dlg, nullptr);
    textShownAgain = ItemText(dlg, IDC_ST_TEXT);
    chaShownAgain = ItemText(dlg, IDC_ST_CHA_PATH);
    Button(w, "Cancel")->click();
  });
  d.Then([&] {
    quintra::ViewCharEditor* ed = Editor();
    ASSERT_NE(ed, nullptr);
    pointsAfterCancel = ed->m_CharData.PointCount();
    // Undo takes the text back: the undo state stored before the first dialog.
    Screenshot("quintra_set_text.png");
    Command(quintra::ID_EDIT_UNDO);  // the cancelled one's
    Command(quintra::ID_EDIT_UNDO);
    EXPECT_EQ(ed->m_CharData.PointCount(), before.points);
    ed->m_bModified = 0;
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  for (const Seen& s : d.seen) EXPECT_NE(s.kind, "message") << s.text;
  EXPECT_TRUE(enabled);
  EXPECT_EQ(fontShown, font) << "the open font is the source";
  const Counts letters = LetterCounts("Hamburg");
  ASSERT_GT(letters.contours, 7);
  EXPECT_EQ(after.contours, before.contours + letters.contours);
  EXPECT_EQ(after.points, before.points + letters.points);
  EXPECT_EQ(storedText, "Hamburg");
  EXPECT_EQ(undos, 1);
  EXPECT_EQ(pointsAfterCancel, after.points) << "Cancel changes nothing";
  EXPECT_EQ(textShownAgain, "Hamburg");
  EXPECT_EQ(chaShownAgain, cha);
  // The layout file is the program's CharListPath from now on.
  std::ifstream ini(home.korrin() + "registry.ini");
  const std::string stored(std::istreambuf_iterator<char>(ini), {});
  EXPECT_NE(stored.find("CharListPath"), std::string::npos) << stored;
  EXPECT_NE(stored.find(cha), std::string::npos) << stored;
}

// Each bad input gets its message and leaves the dialog open; the character stays as it
// was after Cancel.
TEST_F(QuintraSetText, BadInputGetsTheDialogsMessage) {
  const std::string syntax = dir / "bad.cha", qk = dir / "other.qk", missing = dir / "none.cha";
  WriteFile(syntax, "KorrinNum;ANNum\n72;72\n");
  WriteFile(qk, "not a font");
  struct Case {
    const char* text;
    std::string chaPath;
    std::string chosenFont;  // through "Select BE file"
    const char* message;
  };
  const Case cases[] = {
      {"Hamburg", syntax, "", "Syntax error in \"CHA\"- file"},
      {"Hamburg", missing, "", "\"CHA\" file could not be opened !"},
      {"", cha, "", "Text input is missing!"},
      {"Hz", cha, "", "Character is not contained in the source font:  z"},
      {"[72][999]", cha, "", "Character is not contained in the source font:  [999]"},
      {"", cha, qk, "Invalidate Format file"},
  };
  std::vector<std::string> stillOpen;
  Counts before;
  std::vector<Counts> afterEach;
  Driver d;
  d.Then([&] {
    quintra_test::OpenFont(font);
    quintra::ViewCharEditor* ed = quintra_test::DoubleClickCell(FontView(), 97);
    ASSERT_NE(ed, nullptr);
    before = CountsOf(ed->m_CharData);
  });
  for (const Case& c : cases) {
    d.Then([&] { Command(quintra::ID_FUNCTIONS_SET_TEXT); });
    d.Answer_([&](QWidget* w) {
      CDialog* dlg = DialogOf(w);
      ASSERT_NE(dlg, nullptr);
      if (!c.chosenFont.empty()) {
        // A file of another kind is refused: the open font stays the source.
        Button(w, "Select BE file")->click();
        EXPECT_EQ(ItemText(dlg, IDC_ST_FONT_PATH), font);
      } else {
        dlg->SetDlgItemText(IDC_ST_TEXT, c.text);
        dlg->SetDlgItemText(IDC_ST_CHA_PATH, c.chaPath.c_str());
        Button(w, "OK")->click();
      }
      // The message came and went; the dialog is still up.
      stillOpen.push_back(w->isVisible() ? "open" : "closed");
      Button(w, "Cancel")->click();
    });
    if (!c.chosenFont.empty()) d.Answer_(ChooseFile(c.chosenFont));
    d.Answer_(PressKey(Qt::Key_Return));  // the message
    d.Then([&] {
      if (quintra::ViewCharEditor* ed = Editor()) afterEach.push_back(CountsOf(ed->m_CharData));
    });
  }
  d.Then([&] {
    if (quintra::ViewCharEditor* ed = Editor()) ed->m_bModified = 0;
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  std::vector<std::string> messages;
  for (const Seen& s : d.seen)
    if (s.kind == "message") messages.push_back(s.text);
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.message);
  ASSERT_EQ(afterEach.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_LT(i, stillOpen.size());
    EXPECT_EQ(stillOpen[i], "open") << c.message;
    EXPECT_EQ(afterEach[i].points, before.points) << c.message;
  }
  EXPECT_EQ(messages, expected);
}

// Edit>Change Font Header from the editor's menu: the font's header takes the values and
// the font is changed.
TEST_F(QuintraSetText, ChangeFontHeaderFromTheEditor) {
  bool modified = false;
  int capHeight = 0;
  Driver d;
  d.Then([&] {
    quintra_test::OpenFont(font);
    ASSERT_NE(quintra_test::DoubleClickCell(FontView(), 98), nullptr);
    Command(quintra::ID_EDIT_CHANGE_FONT_HEADER);
  });
  d.Answer_([&](QWidget* w) {
    CDialog* dlg = DialogOf(w);
    ASSERT_NE(dlg, nullptr);
    dlg->SetDlgItemText(1016, "712");
    dlg->OnOK();
  });
  d.Then([&] {
    CQuintraDoc* doc = FontView()->GetDocument();
    modified = doc->IsModified();
    capHeight = doc->m_header.Word(QKFontHeader::kCapHeight);
    doc->SetModifiedFlag(FALSE);
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].text, "Font Header");
  EXPECT_TRUE(modified);
  EXPECT_EQ(capHeight, 712);
}

}  // namespace
