// The command-file line reader: nesting, events, keywords and argument texts, line ends
// and long lines, cancel, and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile.h"
#include "scoped_temp_dir.h"

namespace {

// One read: the code, and for lines the keyword and argument texts.
struct Read {
  // Either the index of the matched word in the keyword table, from 0 up, or one of the CMDFILE_
  // codes for an event or a failure. The tests compare both kinds through this one field.
  int code;
  std::string keyword, args;
};

// SetUp gives each test an empty reader, and TearDown closes whatever is still open, so a test may
// stop at a failed ASSERT with files nested. The loop there ends only because each close lowers
// depth, down to -1.
struct CommandFiles : ::testing::Test {
  void SetUp() override { cmdfile_init(&r); }
  void TearDown() override {
    while (r.depth >= 0) cmdfile_close(&r);
  }
  std::string File(const std::string& name, const std::string& text) { return tmp.Write(name, text); }
  Read Next() {
    char *args = nullptr, *keyword = nullptr, *line = nullptr;
    const int code = cmdfile_read_line(&r, &args, &keyword, &line, nullptr);
    // The texts are copied into strings here, so earlier results stay comparable after further
    // reads. A null pointer becomes "", so the expected lists cannot tell a missing text from an
    // empty one.
    return {code, keyword ? keyword : "", args ? args : ""};
  }
  // Reads until the reader has no file left (or n reads), the codes and texts in order.
  std::vector<Read> All(int n = 64) {
    std::vector<Read> out;
    // The limit ends the loop if the reader never reports its end; the surplus reads then show up
    // as a size mismatch in Expect.
    for (int i = 0; i < n; ++i) {
      out.push_back(Next());
      // The closing code is already stored at this point, so each expected list has to end with
      // it.
      if (out.back().code == CMDFILE_NO_FILE_LEFT || out.back().code == CMDFILE_NOT_OPEN) break;
    }
    return out;
  }
  ScopedTempDir tmp;
  CMDFILE r;
};

void Expect(const std::vector<Read>& got, const std::vector<Read>& want) {
  // A different size leaves this helper at once, since the loop would index past the end of want.
  // The calling test itself goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].code, want[i].code);
    EXPECT_EQ(got[i].keyword, want[i].keyword);
    EXPECT_EQ(got[i].args, want[i].args);
  }
}

// For the long line, "ExportFontName " takes 15 of the 255 characters and 240 x's fill the rest;
// the remaining 10 x's are read as a line of their own, whose first word is unknown. A tab does
// not separate words, so "BasicFormat\tBE" is one unknown word, and CR LF counts as a single end,
// with no empty line between.
TEST_F(CommandFiles, LinesOfOneFile) {
  const struct {
    const char* what;
    std::string text;
    std::vector<Read> reads;
  } cases[] = {
      {"a command with blanks around its path",
       "CommandOpen   /fonts/a.cmd  \n",
       {{CMDFILE_OPENED, "", ""}, {kCmdCommandOpen, "CommandOpen", "/fonts/a.cmd"}, {CMDFILE_END, "", ""},
        {CMDFILE_NO_FILE_LEFT, "", ""}}},
      {"a remark and a line of blanks",
       "# a remark  \n     \n",
       {{CMDFILE_OPENED, "", ""}, {kCmdRemark, "#", "a remark"}, {CMDFILE_NO_WORD, "", ""}, {CMDFILE_END, "", ""},
        {CMDFILE_NO_FILE_LEFT, "", ""}}},
      {"an unknown word still gives its argument; case counts",
       "basicformat BE\nBasicFormat\tBE\n",
       {{CMDFILE_OPENED, "", ""}, {CMDFILE_UNKNOWN, "basicformat", "BE"}, {CMDFILE_UNKNOWN, "BasicFormat\tBE", ""},
        {CMDFILE_END, "", ""}, {CMDFILE_NO_FILE_LEFT, "", ""}}},
      {"CR, CR LF and a last line without its end",
       "BasicEmSquare 1000\rExportSkipDialog 1\r\nStartFontExport",
       {{CMDFILE_OPENED, "", ""}, {kCmdBasicEmSquare, "BasicEmSquare", "1000"},
        {kCmdExportSkipDialog, "ExportSkipDialog", "1"}, {kCmdStartFontExport, "StartFontExport", ""},
        {CMDFILE_END, "", ""}, {CMDFILE_NO_FILE_LEFT, "", ""}}},
      {"an empty file", "", {{CMDFILE_OPENED, "", ""}, {CMDFILE_END, "", ""}, {CMDFILE_NO_FILE_LEFT, "", ""}}},
      {"a line longer than 255 characters comes as two",
       "ExportFontName " + std::string(250, 'x') + "\n",
       {{CMDFILE_OPENED, "", ""}, {kCmdExportFontName, "ExportFontName", std::string(240, 'x')},
        {CMDFILE_UNKNOWN, std::string(10, 'x'), ""}, {CMDFILE_END, "", ""}, {CMDFILE_NO_FILE_LEFT, "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cmdfile_init(&r);
    ASSERT_EQ(cmdfile_open(&r, File("one.cmd", c.text).c_str(), kToolCommands), 0);
    Expect(All(), c.reads);
    // Reading to the end has closed the file by itself; nothing here calls cmdfile_close.
    EXPECT_EQ(r.depth, -1);
  }
}

TEST_F(CommandFiles, TheVocabularyInItsOrder) {
  const char* words[] = {"#", "SelectBasicFont", "BasicFontDirectory", "BasicFormat", "BasicEmSquare",
                         "CharacterLayoutFile", "CharacterLayoutCodePage", "CharacterLayoutUseStandard",
                         "ExportFontName", "ExportFontFormat", "ExportTargetDirectory", "ExportSkipDialog",
                         "StartFontExport", "OverwriteExistingFiles", "CommandOpen", "CommandCancel"};
  std::string text;
  for (const char* w : words) text += std::string(w) + " x\n";
  ASSERT_EQ(cmdfile_open(&r, File("all.cmd", text).c_str(), kToolCommands), 0);
  EXPECT_EQ(Next().code, CMDFILE_OPENED);
  // A keyword's code is its position in the table: "#" gives 0, "BasicFormat" 3 and
  // "CommandCancel" 15. Inserting or moving a word shifts the codes after it.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Next().code, i) << words[i];
  // The null entry after the sixteen words marks the end of the table.
  EXPECT_EQ(kToolCommands[16], nullptr);
}

TEST_F(CommandFiles, NestedFilesCancelAndTheEnclosingFileGoesOn) {
  const std::string inner = File("inner.cmd", "BasicFormat QK\nCommandCancel\nExportFontFormat 2\n");
  const std::string last = File("last.cmd", "StartFontExport");
  // The inner files are written first because their paths become part of this text. "CommandOpen "
  // uses 12 characters, so a path longer than 243 would be split by the 255 character limit.
  const std::string outer = File("outer.cmd", "BasicFormat BE\nCommandOpen " + inner + "\nCommandOpen " + last +
                                                  "\nOverwriteExistingFiles 1\n");
  ASSERT_EQ(cmdfile_open(&r, outer.c_str(), kToolCommands), 0);
  std::vector<Read> got;
  for (int i = 0; i < 32; ++i) {
    got.push_back(Next());
    const int code = got.back().code;
    // The reader only reports CommandOpen; opening the named file is up to the caller. The next
    // read then announces the new file, and the outer one resumes after it.
    if (code == kCmdCommandOpen) ASSERT_EQ(cmdfile_open(&r, got.back().args.c_str(), kToolCommands), 0);
    // Cancelling returns 0, and the following read reports CMDFILE_CANCELED. The ExportFontFormat
    // line left in the inner file is never delivered.
    if (code == kCmdCommandCancel) ASSERT_EQ(cmdfile_cancel(&r), 0);
    if (code == CMDFILE_NO_FILE_LEFT) break;
  }
  Expect(got, {{CMDFILE_OPENED, "", ""},
               {kCmdBasicFormat, "BasicFormat", "BE"},
               {kCmdCommandOpen, "CommandOpen", inner},
               {CMDFILE_OPENED, "", ""},
               {kCmdBasicFormat, "BasicFormat", "QK"},
               {kCmdCommandCancel, "CommandCancel", ""},
               {CMDFILE_CANCELED, "", ""},  // only the inner file is closed
               {kCmdCommandOpen, "CommandOpen", last},
               {CMDFILE_OPENED, "", ""},
               {kCmdStartFontExport, "StartFontExport", ""},
               {CMDFILE_END, "", ""},
               {kCmdOverwriteExistingFiles, "OverwriteExistingFiles", "1"},
               {CMDFILE_END, "", ""},
               {CMDFILE_NO_FILE_LEFT, "", ""}});
}

TEST_F(CommandFiles, SixteenFilesNestAndTheSeventeenthIsRefused) {
  const std::string path = File("deep.cmd", "#\n");
  for (int i = 0; i < 16; ++i) ASSERT_EQ(cmdfile_open(&r, path.c_str(), kToolCommands), 0) << i;
  // depth is the index of the innermost file, so sixteen open files give 15 and none gives -1.
  EXPECT_EQ(r.depth, 15);
  EXPECT_EQ(cmdfile_open(&r, path.c_str(), kToolCommands), CMDFILE_REFUSED);
  EXPECT_EQ(r.depth, 15);
  // The table of the innermost file is handed out.
  const char* const* table = nullptr;
  // Each output pointer may be null when the caller does not want that value.
  EXPECT_EQ(cmdfile_read_line(&r, nullptr, nullptr, nullptr, &table), CMDFILE_OPENED);
  EXPECT_EQ(table, kToolCommands);
}

TEST_F(CommandFiles, RefusalsWithoutAReaderOrAFile) {
  EXPECT_EQ(cmdfile_open(nullptr, "x", kToolCommands), CMDFILE_REFUSED);
  EXPECT_EQ(cmdfile_open(&r, (tmp / "missing.cmd").c_str(), kToolCommands), CMDFILE_FAILED);
  // A failed open leaves nothing on the stack, which the NOT_OPEN checks below depend on.
  EXPECT_EQ(r.depth, -1);
  EXPECT_EQ(cmdfile_close(&r), CMDFILE_NOT_OPEN);
  EXPECT_EQ(cmdfile_cancel(&r), CMDFILE_NOT_OPEN);
  EXPECT_EQ(cmdfile_close(nullptr), CMDFILE_NOT_OPEN);
  // A non-null dummy that is never dereferenced; it shows that the call clears the output even
  // when there is no reader.
  char* args = reinterpret_cast<char*>(1);
  EXPECT_EQ(cmdfile_read_line(nullptr, &args, nullptr, nullptr, nullptr), CMDFILE_NOT_OPEN);
  EXPECT_EQ(args, nullptr);
  // A reader that has opened no file answers NOT_OPEN, whereas one whose last file has just ended
  // answers NO_FILE_LEFT.
  EXPECT_EQ(cmdfile_read_line(&r, nullptr, nullptr, nullptr, nullptr), CMDFILE_NOT_OPEN);
  // A folder opens as a stream on this system but cannot be read: a read error.
  if (cmdfile_open(&r, tmp.path().c_str(), kToolCommands) == 0) {
    EXPECT_EQ(Next().code, CMDFILE_OPENED);
    EXPECT_EQ(Next().code, CMDFILE_FAILED);
    // The read error is reported once and ends that file, so a caller that keeps reading does not
    // loop on it.
    EXPECT_EQ(Next().code, CMDFILE_NO_FILE_LEFT);
  }
  cmdfile_init(nullptr);
  cmdfile_exit();
}

}  // namespace
