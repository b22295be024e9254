// The application commands' steps with Quintra's own spec: New Font's name rule, the
// new font file as Kerbol reads it back, File Open's kind test, and the dialog texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "app_commands.h"
#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"
#include "qk_editor_dialogs.h"
#include "quintra_app.h"
#include "quintra_dialogs.h"
#include "quintra_resources.h"
#include "scoped_temp_dir.h"
#include "string_table.h"

namespace {

// Header and character headers of a BE font as Kerbol reads it.
struct BeFont {
  int status = -1;
  int bodySize = 0;
  std::map<int, std::array<std::int16_t, 17>> chars;
  std::map<int, int> points;
};
BeFont ReadBe(const std::string& path) {
  BeFont f;
  KorrinFileAccessParam a;
  a.m_nContainerKind = 2;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", path.c_str());
  a.m_nCommandCode = 4;
  a.m_nUnit = 40;
  a.AllocIOBuffer();
  QKFontHeader h{};
  Kerbol_OpenExistingFont(&a, &h);
  f.status = a.m_nStatus;
  if (f.status != 0) return f;
  f.bodySize = static_cast<std::uint16_t>(h.Word(QKFontHeader::kBodySize));
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&a, &h, &index);
  const int n = static_cast<std::uint16_t>(h.Word(QKFontHeader::kCharCount));
  std::vector<int> numbers;
  {
    HandleClass lock(index, 1);
    const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
    for (int i = 0; w && i < n; ++i) numbers.push_back(w[3 * i]);
  }
  FreeHandle(&index);
  for (int number : numbers) {
    QKCharData g;
    std::memcpy(a.m_szCommand, "read ", 5);
    Kerbol_GetCharKXY(&a, number, &g);
    std::array<std::int16_t, 17> words{};
    std::memcpy(words.data(), g.m_header, sizeof words);
    f.chars[number] = words;
    f.points[number] = g.PointCount();
  }
  Kerbol_CloseFont(&a);
  return f;
}

struct QuintraCommands : ::testing::Test {
  void SetUp() override {
    platform::EnsureGuiApplication();
    quintra::RegisterResources();
  }
  ScopedTempDir dir;
};

TEST_F(QuintraCommands, NewFontNamesTakeTheBeExtension) {
  CQuintraApp app;
  const editorkit::AppCommandSpec spec = app.CommandSpec();
  struct Case {
    std::string chosen, ext, written;
  };
  const Case cases[] = {
      {"/f/sample", "", "/f/sample.be"},           {"/f/sample.txt", "txt", "/f/sample.be"},
      {"/f/sample.BE", "BE", "/f/sample.BE"},      {"/f/sample.be", "be", "/f/sample.be"},
      {"/f.d/sample", "", "/f.d/sample.be"},       {"/f/a.b.qk", "qk", "/f/a.b.be"},
  };
  for (const Case& c : cases) EXPECT_EQ(editorkit::NewFontPath(c.chosen, c.ext, spec), c.written) << c.chosen;
}

TEST_F(QuintraCommands, OpenTakesBeFontsInAnyCaseOnly) {
  CQuintraApp app;
  const editorkit::AppCommandSpec spec = app.CommandSpec();
  const std::pair<const char*, bool> cases[] = {{"/f/font.be", true}, {"/f/FONT.BE", true}, {"/f/x.Be", true},
                                                {"/f/font.qk", false}, {"/f/font.qi", false}, {"/f/be", true},
                                                {"/f/font", false},    {"b", false}};
  for (const auto& [path, ok] : cases) EXPECT_EQ(editorkit::HasFontSuffix(path, spec), ok) << path;
}

TEST_F(QuintraCommands, TheNewFontHoldsTheEmptyCharacterAtTheDisplayFrameSize) {
  CQuintraApp app;
  const editorkit::AppCommandSpec spec = app.CommandSpec();
  for (int size : {15000, 1000, 24000}) {
    const std::string path = dir / ("new" + std::to_string(size) + ".be");
    ASSERT_TRUE(editorkit::WriteNewFont(path, 65, size, spec)) << size;
    const BeFont f = ReadBe(path);
    ASSERT_EQ(f.status, 0) << size;
    EXPECT_EQ(f.bodySize, size) << "the header's body size";
    ASSERT_EQ(f.chars.size(), 1u);
    ASSERT_TRUE(f.chars.count(65));
    const auto& h = f.chars.at(65);
    EXPECT_EQ(h[3], 65);
    EXPECT_EQ(static_cast<std::uint16_t>(h[8]), size) << "total width";
    EXPECT_EQ(static_cast<std::uint16_t>(h[11]), size) << "right side bearing";
    EXPECT_EQ(h[9], 0) << "left side bearing";
    EXPECT_EQ(f.points.at(65), 0);
  }
}

TEST_F(QuintraCommands, ANewFontOverAnExistingOneKeepsItsOtherCharacters) {
  CQuintraApp app;
  const editorkit::AppCommandSpec spec = app.CommandSpec();
  const std::string path = dir / "old.be";
  ASSERT_TRUE(editorkit::WriteNewFont(path, 66, 15000, spec));
  ASSERT_TRUE(editorkit::WriteNewFont(path, 67, 15000, spec));
  ASSERT_TRUE(editorkit::WriteNewFont(path, 66, 15000, spec)) << "the same number is replaced";
  const BeFont f = ReadBe(path);
  ASSERT_EQ(f.status, 0);
  EXPECT_EQ(f.chars.size(), 2u);
  EXPECT_TRUE(f.chars.count(66) && f.chars.count(67));
}

TEST_F(QuintraCommands, ANewFontThatCannotBeMadeIsNotWrittenAndLeavesNoFile) {
  CQuintraApp app;
  const editorkit::AppCommandSpec spec = app.CommandSpec();
  const std::string missing = dir / "no/such/folder.be";
  EXPECT_FALSE(editorkit::WriteNewFont(missing, 65, 15000, spec));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(QuintraCommands, TheDialogsSpeakWithThisProgramsTexts) {
  CQuintraApp app;
  EXPECT_EQ(app.CommandSpec().confirmCaption, "Character New Confirm");
  EXPECT_EQ(AfxLoadString(IDS_FIRST_CREATE_FONT), "You should first create new font file,\nor open one exist font file!");
  EXPECT_EQ(AfxLoadString(IDS_CHARACTER_EXISTS), "Character exist already (Overwrite?)");
  EXPECT_EQ(AfxLoadString(quintra::IDS_NOT_VALID_FORMAT), "Not Validate File Format!");
}

}  // namespace
