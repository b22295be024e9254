// The application's commands through Quintra's shipped start-up, every dialog and message
// the desktop's own, answered as a user would: File>New of a font (its name rule, its
// header and its empty character read back with Kerbol) and of a character without a
// font, File>Open of a file of another kind, Help>About and the Tip of the Day.
#include <QLabel>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>

#include "app_commands.h"
#include "be_fonts.h"
#include "font_document.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_view.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

std::string Dialog(const Driver& d, size_t i) { return i < d.seen.size() ? d.seen[i].kind + ":" + d.seen[i].text : ""; }

TEST_F(QuintraStart, FileNewMakesBeFontsByTheNameRuleWithTheDisplayFrameSize) {
  ScopedTempDir dir;
  struct Case {
    std::string typed, written;
  };
  const std::vector<Case> cases = {{"a/sample", "a/sample.be"}, {"b/sample.txt", "b/sample.be"},
                                   {"c/sample.BE", "c/sample.BE"}};
  for (const Case& c : cases) std::filesystem::create_directories(std::filesystem::path(dir / c.typed).parent_path());
  Driver d;
  std::vector<std::string> opened;  // the font window's document after each File>New
  std::vector<int> cells;
  for (const Case& c : cases) {
    d.Then([&, c] {
      d.Answer_(ChooseRow(0));                // New BE Font
      d.Answer_(ChooseFile(dir / c.typed));   // the save dialog
      d.Answer_(Type("65"));                  // its first character
      Main()->ExecuteCommand(ID_FILE_NEW);
    });
    d.Then([&] {
      auto* view = dynamic_cast<CQuintraView*>(Main()->GetActiveView());
      opened.push_back(view && view->CView::GetDocument() ? view->CView::GetDocument()->GetPathName().str() : "");
      cells.push_back(view ? view->CellCount() : -1);
    });
  }
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(opened.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(opened[i], dir / cases[i].written) << "the new font opens in its font window";
    EXPECT_EQ(cells[i], 1) << "the empty character's one cell";
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Dialog(d, 3 * i), "dialog:File New Config Dialog");
    EXPECT_EQ(Dialog(d, 3 * i + 2), "dialog:Character New Confirm");
  }
  for (const Case& c : cases) {
    const be_fonts::Font f = be_fonts::Read(dir / c.written);
    ASSERT_EQ(f.status, 0) << c.written;
    EXPECT_EQ(f.header.Word(QKFontHeader::kBodySize), 15000) << "DisplayFrameSize";
    ASSERT_EQ(f.numbers, std::vector<int>{65}) << c.written;
    ASSERT_EQ(f.chars.count(65), 1u);
    EXPECT_EQ(f.chars.at(65).header[8], 15000) << "total width";
    EXPECT_EQ(f.chars.at(65).header[11], 15000) << "right side bearing";
    if (c.typed + ".be" != c.written) EXPECT_FALSE(std::filesystem::exists(dir / (c.typed + ".be"))) << c.typed;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "b/sample.txt"));
}

TEST_F(QuintraStart, NewCharacterWithoutAFontAndOpenOfAnotherKindAreRefusedWithTheirMessages) {
  ScopedTempDir dir;
  const std::string qk = dir / "font.qk";
  std::ofstream(qk) << "not a BE font";
  Driver d;
  d.Then([&] {
    d.Answer_(PressKey(Qt::Key_Return));  // New BE Character, the default row
    d.Answer_(Type("65"));
    d.Answer_(PressKey(Qt::Key_Return));  // the refusal
    Main()->ExecuteCommand(ID_FILE_NEW);
  });
  d.Then([&] {
    d.Answer_(ChooseFile(qk));
    d.Answer_(PressKey(Qt::Key_Return));
    Main()->ExecuteCommand(ID_FILE_OPEN);
  });
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 5u);
  EXPECT_EQ(Dialog(d, 0), "dialog:File New Config Dialog");
  EXPECT_EQ(Dialog(d, 1), "dialog:Character New Confirm");
  EXPECT_EQ(Dialog(d, 2), "message:You should first create new font file,\nor open one exist font file!");
  EXPECT_EQ(d.seen[3].kind, "file");
  EXPECT_EQ(Dialog(d, 4), "message:Not Validate File Format!");
}

TEST_F(QuintraStart, HelpAboutAndTheTipOfTheDayShowTheirDialogs) {
  Driver d;
  std::vector<std::string> labels;
  d.Then([&] {
    // The application's commands are there without a font, Preferences among them.
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, quintra::ID_FILE_IMPORT_FONT, ID_APP_ABOUT, 32871u})
      EXPECT_TRUE(Main()->IsMenuItemEnabled(id)) << id;
    d.Answer_([&](QWidget* w) {
      for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty()) labels.push_back(l->text().toStdString());
      Key(w, Qt::Key_Return);
    });
    Main()->ExecuteCommand(ID_APP_ABOUT);
  });
  d.Then([&] {
    d.Answer_(PressKey(Qt::Key_Escape));
    Main()->ExecuteCommand(quintra::ID_TIP_OF_THE_DAY);
  });
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  ASSERT_GE(d.seen.size(), 2u);
  EXPECT_EQ(Dialog(d, 0), "dialog:Quintra");
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Quintra Version 1.0.0"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Copyright (C) Korrin. All rights reserved."), labels.end());
  EXPECT_EQ(Dialog(d, d.seen.size() - 1), "dialog:Tip of the Day");
}

// New BE Character in an open font: a new number adds one cell, shown selected; a number
// the font holds asks first, and Yes replaces that character, which keeps its one cell.
TEST_F(QuintraStart, NewCharacterInAFontAddsOneCellAndANumberItHoldsKeepsItsCell) {
  ScopedTempDir dir;
  const std::string font = dir / "three.be";
  editorkit::AppCommandSpec spec;
  spec.library = {2, Kerbol_OpenFont, Kerbol_SaveCharKXY, Kerbol_CloseFont};
  spec.bodySizeInHeader = true;
  for (int n : {65, 66, 67}) ASSERT_TRUE(editorkit::WriteNewFont(font, n, 15000, spec));
  Driver d;
  int cellsAtStart = -1, cellsAfterNew = -1, cellsAfterReplace = -1, newEditorNumber = -1;
  std::set<int> selectedAfterNew;
  // The font window (the new character's editor takes the focus).
  auto view = [] { return dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView); };
  d.Then([&] {
    if (view()) cellsAtStart = view()->CellCount();
    d.Answer_(PressKey(Qt::Key_Return));  // New BE Character
    d.Answer_(Type("68"));
    Main()->ExecuteCommand(ID_FILE_NEW);
  });
  d.Then([&] {
    if (!view()) return;
    cellsAfterNew = view()->CellCount();
    selectedAfterNew = view()->m_selected;
    auto* editor = dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor);
    newEditorNumber = editor ? static_cast<std::uint16_t>(editor->m_CharData.m_header[3]) : -1;
    d.Answer_(PressKey(Qt::Key_Return));
    d.Answer_(Type("66"));
    d.Answer_(Click(QMessageBox::Yes));  // Overwrite?
    Main()->ExecuteCommand(ID_FILE_NEW);
  });
  d.Then([&] {
    if (view()) cellsAfterReplace = view()->CellCount();
    Screenshot("quintra_new_character.png");
    Quit();
  });
  RunShipped({font}, d);
  EXPECT_FALSE(d.unexpected);
  EXPECT_EQ(cellsAtStart, 3);
  EXPECT_EQ(cellsAfterNew, 4);
  EXPECT_EQ(selectedAfterNew, std::set<int>{3}) << "the new character's cell";
  EXPECT_EQ(newEditorNumber, 68) << "the new character opens in an editor";
  EXPECT_EQ(cellsAfterReplace, 4) << "the replaced character keeps its one cell";
  ASSERT_EQ(d.seen.size(), 5u);
  EXPECT_EQ(Dialog(d, 4), "message:Character exist already (Overwrite?)");
  EXPECT_EQ(be_fonts::Read(font).numbers, (std::vector<int>{65, 66, 67, 68}));
}

// File>Open decides by the file's permissions: a read-only font opens read-only (it is
// not refused for its attributes), and a font of a name in capitals opens.
TEST_F(QuintraStart, OpenTakesReadOnlyFontsReadOnlyAndNamesInAnyCase) {
  ScopedTempDir dir;
  const std::string upper = dir / "FONT.BE", locked = dir / "locked.be";
  editorkit::AppCommandSpec spec;
  spec.library = {2, Kerbol_OpenFont, Kerbol_SaveCharKXY, Kerbol_CloseFont};
  for (const std::string& f : {upper, locked}) ASSERT_TRUE(editorkit::WriteNewFont(f, 65, 15000, spec));
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  Driver d;
  struct Opened {
    std::string path;
    int readOnly = -1;
  };
  std::vector<Opened> opened;
  for (const std::string& f : {upper, locked}) {
    d.Then([&, f] {
      d.Answer_(ChooseFile(f));
      Main()->ExecuteCommand(ID_FILE_OPEN);
    });
    d.Then([&] {
      auto* view = dynamic_cast<CQuintraView*>(Main()->GetActiveView());
      auto* doc = view ? dynamic_cast<editorkit::CFontDocument*>(view->CView::GetDocument()) : nullptr;
      opened.push_back(doc ? Opened{doc->GetPathName().str(), doc->m_bReadOnly ? 1 : 0} : Opened{});
    });
  }
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  EXPECT_FALSE(d.unexpected);
  for (const Seen& s : d.seen) EXPECT_EQ(s.kind, "file") << s.text;
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].path, upper);
  EXPECT_EQ(opened[0].readOnly, 0);
  EXPECT_EQ(opened[1].path, locked);
  EXPECT_EQ(opened[1].readOnly, 1) << "a read-only font opens read-only";
}

}  // namespace
