// The application's commands through Quintra's shipped start-up, every dialog and message
// the desktop's own, answered as a user would: File>New of a font (its name rule, its
// header and its empty character read back with Kerbol) and of a character without a
// font, File>Open of a file of another kind, Help>About and the Tip of the Day.
#include <QLabel>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "kerbol.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

// Body size and character headers of a BE font as Kerbol reads it back.
struct BeRead {
  int status = -1, bodySize = 0;
  std::vector<int> numbers;
  std::vector<std::array<std::int16_t, 17>> headers;
};
BeRead ReadBe(const std::string& path) {
  BeRead r;
  KorrinFileAccessParam a;
  a.m_nContainerKind = 2;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", path.c_str());
  a.m_nCommandCode = 4;
  a.m_nUnit = 41;
  a.AllocIOBuffer();
  QKFontHeader h{};
  Kerbol_OpenExistingFont(&a, &h);
  r.status = a.m_nStatus;
  if (r.status != 0) return r;
  r.bodySize = static_cast<std::uint16_t>(h.Word(QKFontHeader::kBodySize));
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&a, &h, &index);
  {
    HandleClass lock(index, 1);
    const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
    for (int i = 0; w && i < static_cast<std::uint16_t>(h.Word(QKFontHeader::kCharCount)); ++i) r.numbers.push_back(w[3 * i]);
  }
  FreeHandle(&index);
  for (int n : r.numbers) {
    QKCharData g;
    Kerbol_GetCharKXY(&a, n, &g);
    std::array<std::int16_t, 17> words{};
    std::memcpy(words.data(), g.m_header, sizeof words);
    r.headers.push_back(words);
  }
  Kerbol_CloseFont(&a);
  return r;
}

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
  for (const Case& c : cases) {
    d.Then([&, c] {
      d.Answer_(ChooseRow(0));                // New BE Font
      d.Answer_(ChooseFile(dir / c.typed));   // the save dialog
      d.Answer_(Type("65"));                  // its first character
      Main()->ExecuteCommand(ID_FILE_NEW);
    });
  }
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Dialog(d, 3 * i), "dialog:File New Config Dialog");
    EXPECT_EQ(Dialog(d, 3 * i + 2), "dialog:Character New Confirm");
  }
  for (const Case& c : cases) {
    const BeRead f = ReadBe(dir / c.written);
    ASSERT_EQ(f.status, 0) << c.written;
    EXPECT_EQ(f.bodySize, 15000) << "DisplayFrameSize";
    ASSERT_EQ(f.numbers, std::vector<int>{65}) << c.written;
    EXPECT_EQ(f.headers[0][8], 15000) << "total width";
    EXPECT_EQ(f.headers[0][11], 15000) << "right side bearing";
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

}  // namespace
