// The application commands' steps with Quintra's own spec: New Font's name rule, the
// new font file as Kerbol reads it back, File Open's kind test, and the dialog texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "app_commands.h"
#include "be_fonts.h"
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

// Runs the shared editorkit command steps with the spec that CQuintraApp returns, so a failure can
// lie in the shared step or in this program's values. The fixture readies the GUI platform and
// registers the resources before each test. New fonts are written into a temporary folder and read
// back with be_fonts::Read, so the file's contents are checked and not just the result of
// WriteNewFont.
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
  // A foreign extension is replaced, while .BE in any case stays as typed. Only the last extension
  // counts, so a.b.qk becomes a.b.be, and the dot in the folder /f.d is not taken for one.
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
  // The test looks at the name's ending without asking for a dot, which is why /f/be passes. The
  // one-letter path is shorter than the suffix and must be refused, not read before its start.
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
    const be_fonts::Font f = be_fonts::Read(path);
    ASSERT_EQ(f.status, 0) << size;
    EXPECT_EQ(static_cast<std::uint16_t>(f.header.Word(QKFontHeader::kBodySize)), size) << "the header's body size";
    ASSERT_EQ(f.numbers, std::vector<int>{65});
    ASSERT_EQ(f.chars.count(65), 1u);
    const auto& h = f.chars.at(65).header;
    EXPECT_EQ(h[3], 65);
    EXPECT_EQ(static_cast<std::uint16_t>(h[8]), size) << "total width";
    // With no outline and a left bearing of 0, the whole width falls to the right: for size 1000
    // the width and the right bearing are both 1000.
    EXPECT_EQ(static_cast<std::uint16_t>(h[11]), size) << "right side bearing";
    EXPECT_EQ(h[9], 0) << "left side bearing";
    EXPECT_EQ(f.chars.at(65).n(), 0);
  }
}

TEST_F(QuintraCommands, ANewFontOverAnExistingOneKeepsItsOtherCharacters) {
  CQuintraApp app;
  const editorkit::AppCommandSpec spec = app.CommandSpec();
  const std::string path = dir / "old.be";
  ASSERT_TRUE(editorkit::WriteNewFont(path, 66, 15000, spec));
  ASSERT_TRUE(editorkit::WriteNewFont(path, 67, 15000, spec));
  ASSERT_TRUE(editorkit::WriteNewFont(path, 66, 15000, spec)) << "the same number is replaced";
  const be_fonts::Font f = be_fonts::Read(path);
  ASSERT_EQ(f.status, 0);
  // Number 66 was written twice, the second time after 67, yet it is listed once and still comes
  // first.
  EXPECT_EQ(f.numbers, (std::vector<int>{66, 67}));
}

TEST_F(QuintraCommands, ANewFontThatCannotBeMadeIsNotWrittenAndLeavesNoFile) {
  CQuintraApp app;
  const editorkit::AppCommandSpec spec = app.CommandSpec();
  // The parent folders do not exist, and WriteNewFont is expected to fail rather than create them.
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
