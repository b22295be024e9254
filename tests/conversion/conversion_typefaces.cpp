// Archive directories from the registry, typeface paths, run checks and file-status
// messages.
#include "afx_profile.h"
#include "engine_fixture.h"
#include "engine_typefaces.h"

namespace {

// Each value name under this key is an archive name and its data is that archive's directory.
constexpr const char* kArchives = "HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL\\ARCHIVES";

class TypefaceSlots : public EngineTest {
 protected:
  // As a fixture member this is built before SetUp and destroyed after TearDown, so it also spans
  // the extra SetUp calls that the tests make inside their loops.
  ScopedConfigHome config;
};

TEST_F(TypefaceSlots, ArchiveDirectories) {
  platform::Registry::SetString(kArchives, "AR0042", "/fonts/forty-two/");
  platform::Registry::SetString(kArchives, "ar12", "/fonts/twelve");  // no separator stored
  platform::Registry::SetString(kArchives, "ar0007", "");             // empty: not found
  std::string dir;
  int length = 0, status = -1;
  // ar9999 has no registry value here, yet it succeeds with the current directory: "./", length 2.
  get_archive_directory_("ar9999", dir, length, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir, "./");
  EXPECT_EQ(length, 2);
  get_archive_directory_("ar0042", dir, length, status);  // names match ignoring case
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir, "/fonts/forty-two/");
  get_archive_directory_("ar12", dir, length, status);
  EXPECT_EQ(dir, "/fonts/twelve/");
  // The stored "/fonts/twelve" has 13 characters; the separator added on lookup makes 14, and the
  // length counts it.
  EXPECT_EQ(length, 14);
  // An empty value must give the same status as ar5555, which has no value at all.
  get_archive_directory_("ar0007", dir, length, status);
  EXPECT_EQ(status, 1);
  get_archive_directory_("ar5555", dir, length, status);
  EXPECT_EQ(status, 1);
}

TEST_F(TypefaceSlots, Paths) {
  platform::Registry::SetString(kArchives, "ar12", "/fonts/twelve");
  platform::Registry::SetString(kArchives, "ar2000", "/big/");
  platform::Registry::SetString(kArchives, "ar2002", "/named/");
  // A decoy: code 9999 must still resolve to "./", even when a registry value exists for it.
  platform::Registry::SetString(kArchives, "ar9999", "/never/looked/up/");
  // Names come padded with blanks to ten characters, and the padding must not reach the path. For
  // 2000 and 2002 two folder levels are put before the file. The second is not always the plain
  // name: tim5 goes into t0im and stone into s0one, while arial and abc keep theirs.
  struct C {
    const char* code;
    const char* name;
    const char* ext;
    const char* path;
  } cases[] = {
      {"9999", "abc       ", "qi", "./abc.qi"},
      {"0012", "abc       ", "qk", "/fonts/twelve/abc.qk"},  // ar0012 missing: ar12
      {"2000", "tim5      ", "qk", "/big/t/t0im/tim5.qk"},
      {"2000", "stone     ", "qk", "/big/s/s0one/stone.qk"},
      {"2000", "arial     ", "qk", "/big/a/arial/arial.qk"},
      {"2002", "abc       ", "qi", "/named/a/abc/abc.qi"},
      {"    ", "abc       ", "qi", "abc.qi"},
      {"4321", "abc       ", "qi", "abc.qi"},  // no directory: the bare name
  };
  for (const C& c : cases) {
    std::string path;
    // A blank code and an unknown one such as 4321 also return 0, so the status does not tell a
    // caller that no directory was found.
    EXPECT_EQ(build_file_path_(c.code, c.name, c.ext, path), 0);
    EXPECT_EQ(path, c.path) << c.code << " " << c.name;
    EXPECT_EQ(build_typeface_path_(c.code, c.name, c.ext, path), 0);
    EXPECT_EQ(path, c.path);
  }
}

TEST_F(TypefaceSlots, LongPathsAreRefusedNotCut) {
  // The directory is 4092 characters long, and "abc.qi" brings the path to 4098.
  const std::string deep = "/" + std::string(4090, 'd') + "/";
  platform::Registry::SetString(kArchives, "ar0001", deep);
  // Starts non-empty so that the check below proves a refusal clears the path instead of leaving
  // the old one.
  std::string path = "old";
  EXPECT_EQ(build_file_path_("0001", "abc", "qi", path), 1);
  EXPECT_TRUE(path.empty());
  // The message shows just the first 18 characters of the path: the slash and 17 letters.
  EXPECT_NE(Protocol().find("!f155! file /" + std::string(17, 'd') + "   cannot be opened"),
            std::string::npos);
  // A long path that fits is kept whole.
  SetUp();
  // 202 characters of directory and six of file name give 208, well beyond the 18 that the message
  // above shows.
  const std::string long_dir = "/" + std::string(200, 'l') + "/";
  platform::Registry::SetString(kArchives, "ar0002", long_dir);
  EXPECT_EQ(build_file_path_("0002", "abc", "qi", path), 0);
  EXPECT_EQ(path, long_dir + "abc.qi");
}

struct RunCase {
  const char* commands;
  // Chooses check_qb_run_ over check_qi_run_. They accept different sources: abc.be is refused by
  // the QI check and abc.qk by the QB check.
  bool qb;
  std::vector<const char*> texts;  // what the protocol shows
};

TEST_F(TypefaceSlots, RunChecksRefuseWithTheirMessages) {
  // Each case's lines are read after these, so a later typ or arc replaces the one here, and chi
  // drops the group that chs 3 added.
  const std::string good = "arc 9999,9999,9999\ntyp abc.qk,groups.da,\nchs 3\n";
  const RunCase cases[] = {
      {"ppa 0\n", false, {"!f030! no function specified"}},
      {"ppa 22\n", false, {"!f034! illegal function switch"}},
      {"ppa 23\n", false, {"!f034! illegal function switch"}},
      {"ppa 21\ntyp abc.be,groups.da,\n", true, {"!f034! illegal function switch"}},
      {"ppa 14\ntyp abc.be,groups.da,\n", true, {"!f034! illegal function switch"}},
      {"ppa 12\ntyp abc.be,groups.da,\n", true, {"!f034! illegal function switch"}},
      {"ppa 24\nuac 1\nfsk 2\n", false, {"!f034! illegal function switch"}},
      {"ppa 24\narc ,9999,\n", false, {"!f028! archive name not specified"}},
      {"ppa 24\ntyp ,groups.da,\n", false,
       {"!f008! name from-1-typeface not specified", "!f016! from-1-format must be specified"}},
      {"ppa 24\ntyp abc,groups.da,\n", false, {"!f016! from-1-format must be specified"}},
      {"ppa 24\ntyp abc.be,groups.da,\n", false, {"!f005! illegal typeface name"}},
      {"ppa 24\ntyp abc.qk,groups.da,\n", true, {"!f005! illegal typeface name"}},
      {"ppa 24\nchi\n", false, {"Character groups not specified"}},
      {"ppa 24\ntyp abc.qk,,\n", false, {"File with names of character groups not not specified"}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.commands);
    // The framework calls SetUp once per test only. Without this call a case would inherit the
    // commands and protocol of the previous one, and could pass on an old message.
    SetUp();
    // Accepted runs are read with the same status 2, so the refusal comes from the check and not
    // from reading the commands.
    ASSERT_EQ(RunCommands(good + c.commands + "run\n"), 2);
    EngineRunRecord run;
    // The -1 values show that the check really writes its results.
    int em_x = 0, em_y = 0, qi = -1, refused = -1;
    if (c.qb) check_qb_run_(run, em_x, em_y, qi, refused);
    else check_qi_run_(run, em_x, em_y, qi, refused);
    EXPECT_EQ(refused, 1);
    const std::string p = Protocol();
    for (const char* t : c.texts) EXPECT_NE(p.find(t), std::string::npos) << p;
  }
  // More groups than the limit.
  SetUp();
  std::string chs;
  // Together with the chs 3 in the common lines this makes 42 chs commands, with 3 given twice.
  // Reading still ends with 2; the excess is reported by the check.
  for (int k = 1; k <= 41; ++k) chs += "chs " + std::to_string(k) + "\n";
  ASSERT_EQ(RunCommands(good + "ppa 24\n" + chs + "run\n"), 2);
  EngineRunRecord run;
  int em_x = 0, em_y = 0, qi = 0, refused = 0;
  check_qi_run_(run, em_x, em_y, qi, refused);
  EXPECT_EQ(refused, 1);
  EXPECT_NE(Protocol().find(" Too many character groups specified\n"), std::string::npos);
}

TEST_F(TypefaceSlots, AcceptedRunsFillTheTargetAndThePaths) {
  // The target's extension follows the ppa number: 24 gives .qi, 13 gives .st, 25 gives .qb, and
  // 21 keeps that of the source. A third name in typ replaces the base name, so "out" with ppa 13
  // becomes ./out.st. An upper-case .QK is accepted and kept as written.
  struct C {
    const char* commands;
    bool qb;
    const char* source;
    const char* target;
    int source_is_qi;
  } cases[] = {
      {"typ zvxfont.qk,groups.da,\nppa 24\n", false, "./zvxfont.qk", "./zvxfont.qi", 0},
      {"typ zvxfont.qk,groups.da,\nppa 21\n", false, "./zvxfont.qk", "./zvxfont.qk", 0},
      {"typ zvxfont.qi,groups.da,\nppa 21\n", false, "./zvxfont.qi", "./zvxfont.qi", 1},
      {"typ zvxfont.QK,groups.da,out\nppa 13\n", false, "./zvxfont.QK", "./out.st", 0},
      {"typ zvxfont.be,groups.da,\nppa 25\n", true, "./zvxfont.be", "./zvxfont.qb", 0},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.commands);
    SetUp();
    ASSERT_EQ(RunCommands(std::string("arc 9999,9999,9999\nchs 3\n") + c.commands + "run\n"), 2);
    EngineRunRecord run;
    int em_x = 0, em_y = 0, qi = -1, refused = -1;
    if (c.qb) check_qb_run_(run, em_x, em_y, qi, refused);
    else check_qi_run_(run, em_x, em_y, qi, refused);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(qi, c.source_is_qi);
    EXPECT_EQ(run.source_path, c.source);
    EXPECT_EQ(run.target_path, c.target);
    // Must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(run.target, nullptr);
    EXPECT_EQ(*run.target, c.target);
    // Both start at 0 and no command in these cases gives a size, so 1000 comes from the check
    // itself.
    EXPECT_EQ(em_x, 1000);
    EXPECT_EQ(em_y, 1000);
    // An accepted run must not even create the protocol file.
    EXPECT_FALSE(ProtocolExists());
  }
  // Check only: every run is refused after its checks, without a message.
  SetUp();
  ASSERT_EQ(RunCommands("arc 9999,9999,9999\ntyp a.qk,groups.da,\nchs 3\nppa 24\nssc 1\nrun\n"), 2);
  EngineRunRecord run;
  int em_x = 0, em_y = 0, qi = 0, refused = 0;
  check_qi_run_(run, em_x, em_y, qi, refused);
  // A refusal therefore does not imply that a message was written.
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(ProtocolExists());
}

TEST_F(TypefaceSlots, FileStatusMessages) {
  struct C {
    int status;
    const char* text;
  } cases[] = {{1, "!f027! typeface   ROMAN     .qk   locked"},
               {2, "!f025! typeface  ROMAN     .qk   not found"},
               {3, "!f153! file ROMAN     qk         error during read"},
               {5, "!f155! file ROMAN     qk         cannot be opened"},
               {6, "!f162! file ROMAN     qk         already open"},
               {17, "!f144! typeface ROMAN     .qk   buffer overflow"},
               {40, " rwserr : unknown error"}};
  for (const C& c : cases) {
    // Gives each status an empty protocol, so a text found below belongs to this call.
    SetUp();
    rwserr_("ROMAN     ", "qk", 8, c.status);
    EXPECT_NE(Protocol().find(c.text), std::string::npos) << c.status << "\n" << Protocol();
  }
  std::string text;
  // This variant hands its text back in a string and supplies the .qi extension itself; trailing
  // blanks are stripped before the comparison.
  typeface_status_text_(1, "0001", "ROMAN     ", text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  EXPECT_EQ(text, "arc 0001, typ ROMAN.qi : file is locked");
}

}  // namespace
