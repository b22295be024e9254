// Quintra's save questions through the shipped start-up, driven by the toolkit's own key
// and mouse events: File>Exit and Ctrl+Q ask about every changed character of every open
// font before the program ends (also past a font that has no window left), Cancel keeps
// the program and the fonts as they were; a cancelled Set Text leaves nothing to ask.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "quintra_view.h"

namespace {
using namespace quintra_test;

// The editor's save question: its text kept, then the button of that text pressed.
Driver::Answer Answer(const char* button, std::vector<std::string>* asked) {
  return [button, asked](QWidget* w) {
    if (auto* label = w->findChild<QLabel*>()) asked->push_back(label->text().toStdString());
    if (QPushButton* b = Button(w, button)) b->click();
  };
}

// Opens the editor of the character and selects every point (Ctrl+A) and deletes them
// (Delete): the character is changed.
void OpenAndEmpty(const std::string& font, int number) {
  quintra::ViewCharEditor* editor = OpenEditorByMouse(font, number);
  ASSERT_NE(editor, nullptr);
  QWidget* w = Widget(*editor);
  w->setFocus();
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_Delete);
  platform::PumpFor(10);
  EXPECT_EQ(editor->m_CharData.PointCount(), 0);
  EXPECT_EQ(editor->m_bModified, 1);
}

struct QuintraSaveQuestions : QuintraStart {
  ScopedTempDir dir;
};

TEST_F(QuintraSaveQuestions, ExitAndCtrlQAskAboutEveryChangedCharacterOfEveryFont) {
  const std::string a = dir / "a.be", b = dir / "b.be", c = dir / "c.be";
  ASSERT_TRUE(be_fonts::Make(a, {{65, be_fonts::Shape(65)}}));
  ASSERT_TRUE(be_fonts::Make(b, {{70, be_fonts::Shape(70)}}));
  ASSERT_TRUE(be_fonts::Make(c, {{66, be_fonts::Shape(66)}}));
  const std::string bytesA = FileBytes(a), bytesC = FileBytes(c);
  std::vector<std::string> asked;
  Driver d;
  d.Then([&] { OpenAndEmpty(a, 65); });
  d.Then([&] {
    // A font between the two that has no window left (its document kept while the
    // window went).
    OpenFont(b);
    CView* font = QuintraApp()->m_pActiveFontView;
    ASSERT_NE(font, nullptr);
    CDocument* doc = font->GetDocument();
    doc->m_bAutoDelete = FALSE;
    font->GetParentFrame()->DestroyWindow();
    platform::PumpFor(5);
    doc->m_bAutoDelete = TRUE;
    ASSERT_TRUE(doc->Views().empty());
    ASSERT_EQ(Documents().size(), 2u);
  });
  d.Then([&] { OpenAndEmpty(c, 66); });
  d.Then([&] {
    ASSERT_EQ(Documents().size(), 3u);
    QTest::keyClick(Widget(*Main()), Qt::Key_Q, Qt::ControlModifier);
  });
  d.Answer_(Answer("Cancel", &asked));
  d.Then([&] {
    // Cancel: the program, both editors and every font stay; nothing was written.
    EXPECT_EQ(Documents().size(), 3u);
    EXPECT_EQ(QuintraApp()->m_charFrameList.size(), 2u);
    EXPECT_EQ(FileBytes(a), bytesA);
    EXPECT_EQ(FileBytes(c), bytesC);
    EXPECT_TRUE(ChooseMenuItem("File", "Exit"));
  });
  d.Answer_(Answer("Don't Save", &asked));
  d.Answer_(Answer("Save", &asked));
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  const std::vector<std::string> expected = {"Character 65  has been changed do you want to save it?",
                                             "Character 65  has been changed do you want to save it?",
                                             "Character 66  has been changed do you want to save it?"};
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(FileBytes(a), bytesA) << "Don't Save leaves the font as it was";
  const be_fonts::Font after = be_fonts::Read(c);
  ASSERT_EQ(after.status, 0);
  ASSERT_EQ(after.chars.count(66), 1u);
  EXPECT_EQ(after.chars.at(66).n(), 0) << "Save writes the emptied character";
}

// Functions>Set Text, then Cancel in its dialog: the character is not changed, so
// File>Exit asks nothing about it.
TEST_F(QuintraSaveQuestions, ACancelledSetTextLeavesNothingToAsk) {
  const std::string a = dir / "a.be";
  ASSERT_TRUE(be_fonts::Make(a, {{65, be_fonts::Shape(65)}}));
  const std::string bytes = FileBytes(a);
  Driver d;
  d.Then([&] {
    quintra::ViewCharEditor* editor = OpenEditorByMouse(a, 65);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->m_bModified, 0);
    d.Answer_(PressKey(Qt::Key_Escape));
    EXPECT_TRUE(ChooseMenuItem("Functions", "Set Text"));
    EXPECT_EQ(editor->m_bModified, 0) << "Cancel changes nothing";
    EXPECT_TRUE(ChooseMenuItem("File", "Exit"));
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 1u) << "no save question";
  EXPECT_EQ(d.seen[0].text, "Setting Text");
  EXPECT_EQ(FileBytes(a), bytes);
}

// A font whose file cannot be written says so in its window's title; a save of a
// changed character then names the cause, and the editor keeps its edits.
TEST_F(QuintraSaveQuestions, AReadOnlyFontSaysSoInItsTitleAndWhenASaveFails) {
  const std::string a = dir / "ro.be";
  ASSERT_TRUE(be_fonts::Make(a, {{65, be_fonts::Shape(65)}}));
  std::filesystem::permissions(a, std::filesystem::perms::owner_read);
  const std::string bytes = FileBytes(a);
  std::vector<std::string> asked;
  std::string title;
  Driver d;
  d.Then([&] {
    OpenAndEmpty(a, 65);
    title = Widget(*QuintraApp()->m_pActiveFontView->GetParentFrame())->windowTitle().toStdString();
    QTest::keyClick(Widget(*Main()), Qt::Key_Q, Qt::ControlModifier);
  });
  d.Answer_(Answer("Save", &asked));
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    ASSERT_EQ(QuintraApp()->m_charFrameList.size(), 1u) << "the editor stays with its edits";
    EXPECT_TRUE(ChooseMenuItem("File", "Exit"));
  });
  d.Answer_(Answer("Don't Save", &asked));
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  EXPECT_EQ(title, "ro.be (read-only)");
  const std::vector<std::string> m = MessagesOf(d);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].find("Character 65 could not be written into " + a + ": the font is open only for reading"), 0u) << m[0];
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(FileBytes(a), bytes);
}

}  // namespace
