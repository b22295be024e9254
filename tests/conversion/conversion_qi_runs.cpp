// Engine runs of qi1 and beqb on small QK typefaces with the converter's group files:
// the two-pass autohinting file, plain conversion, QI output, refused runs and the
// progress texts, and the groups and key characters of a run.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine_fixture.h"
#include "outline_rings.h"
#include "engine_groups.h"
#include "engine_qi_data.h"
#include "engine_runs.h"
#include "file_access.h"
#include "lodrix.h"
#include "glyph_fill.h"
#include "velmora_fonts.h"

namespace {

// Kept outside the fixture because the engine takes a plain function pointer, which can't carry a
// fixture object. SetUp empties it, so the counts belong to one test, but several calls within a
// test add up.
std::vector<std::string> g_texts;
// Progress callback handed to qi1 and beqb. It copies the text, so the list doesn't depend on how
// long the engine keeps its buffer.
int collect(int level, const char* text) {
  EXPECT_EQ(level, 0);
  g_texts.emplace_back(text);
  return 0;
}

// The working folder of a run: archive 9999 is the current folder.
class ScopedChdir {
 public:
  // If the current folder can't be read, old_ stays empty and the destructor leaves the folder as
  // it is. A failed change is reported with ADD_FAILURE because a fatal assertion can't be used in
  // a constructor.
  explicit ScopedChdir(const std::string& to) {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) old_ = buf;
    if (::chdir(to.c_str()) != 0) ADD_FAILURE() << "chdir " << to;
  }
  ~ScopedChdir() {
    if (!old_.empty() && ::chdir(old_.c_str()) != 0) std::perror("chdir");
  }

 private:
  std::string old_;
};

// Fixture for runs inside the test's temporary folder. Each test adds a source typeface and, where
// needed, its own group files, then hands a command text to Qi1 and checks the status, protocol,
// callback texts and target file.
class QIRuns : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_texts.clear();
    cd = std::make_unique<ScopedChdir>(dir.path());
    // The converter's auxiliary files.
    dir.Write("groups.da", "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
    // The order in groups.da gives the groups their numbers: measure is 1, white 2, all 3 and
    // keychar 4. So "chs 3" in the command texts picks all.bf, and the run works with all.pa.
    dir.Write("measure.bf", "chi\nchg 101,126\nchg 304,326\nchg 1701,1794\nend\n");
    dir.Write("white.bf", "chi\nchs 313\nend\n");
    dir.Write("all.bf", "chi\ncha\nend\n");
    // The key character group is the last name in the group file. Tests that need other key
    // characters write this file again before their run.
    dir.Write("keychar.bf", "chi\nchs 66,67,68\nend\n");
    dir.Write("prep.bf",
              "hvx\nxsm 1.200,30.000\nysm 1.200,30.000\nxcm 1.200,30.000\nycm 1.200,30.000\n"
              "slm 1.200,30.000\nxbm 150.000,200.000\nybm 150.000,200.000\nend\n");
  }
  // Undoes SetUp in reverse order: the old folder is current again before the base class does its
  // part.
  void TearDown() override {
    cd.reset();
    EngineTest::TearDown();
  }
  // A QK font of count numbered polygon characters from first.
  void MakeQK(int count, int first = 65, const std::string& name = "zvxfont.qk") {
    // A failed assertion leaves only this helper, and the calling test goes on. The second
    // argument selects the format: 0 here for QK, 1 where the tests make a QI source.
    ASSERT_TRUE(velmora_fonts::MakeFont(dir / name, 0, count, first));
  }
  // Writes the commands to run.bef, names that file in the engine's state and returns the status
  // of qi1. The output buffer is filled with nulls anew for each call, so Out can't show a path
  // left by an earlier one.
  int Qi1(const std::string& commands) {
    state->block.command_file = dir.Write("run.bef", commands);
    out_path.assign(4096, '\0');
    return qi1(&collect, out_path.data());
  }
  // The buffer keeps its full length of 4096, so it is cut at the first null; comparing out_path
  // itself with a short path would fail.
  std::string Out() const { return std::string(out_path.c_str()); }
  // Counts texts that are equal as a whole. A text that only begins with the wanted words doesn't
  // count.
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& t : g_texts) n += t == text;
    return n;
  }
  // One command block for target zvxfont.qi, with ppa choosing the run function. The extra lines
  // go in before "run", so that they are set when the run starts. "end" is left to the caller,
  // which lets several blocks be joined in one command file.
  static std::string Block(int ppa, const std::string& extra = "") {
    return "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nchs 3\nppa " + std::to_string(ppa) +
           "\nsgr 2\npgr 1000,1000\npto 10.0\npsh 1.0\nfli 11\nfst 1\npbm 1.0\n" + extra + "run\n";
  }

  // Held by pointer so that the folder change can begin in SetUp and end in TearDown instead of
  // lasting as long as the fixture object.
  std::unique_ptr<ScopedChdir> cd;
  std::string out_path;
};

// The characters of a QI typeface.
std::vector<long> qi_numbers(const std::string& path) {
  std::vector<long> out;
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kOpenReadOnly, f, path.c_str(), 0, st);
  // A file that can't be opened gives an empty list, just like a typeface without characters. The
  // tests compare with lists or sizes that aren't empty, so a missing target still fails them.
  if (st != 0) return out;
  CharacterRecord r;
  // With command 2 the call puts the number of the character it read into n, and a nonzero result
  // ends the loop. With command 1, used further down, the caller gives the number.
  long n = 0;
  while (qi_character_io(2, f, r, n) == 0) out.push_back(n);
  qifile_command(qi::kClose, f, path.c_str(), 0, st);
  return out;
}

// Runs function 13 and then 25 in one call. The group's parameter file isn't written by the test,
// so it has to come from the run itself.
TEST_F(QIRuns, TwoPassAutohintingGivesAQITypeface) {
  MakeQK(5);
  const std::string commands = Block(13, "fhl 0\n") + "chi\n" + Block(25) + "end\n";
  EXPECT_EQ(Qi1(commands), 0);
  EXPECT_FALSE(ProtocolExists()) << Protocol();
  EXPECT_TRUE(std::ifstream(dir / "all.pa").good());
  EXPECT_TRUE(std::ifstream(dir / "zvxfont.st").good());
  // Archive 9999 shows up as "./" in the path handed back.
  EXPECT_EQ(Out(), "./zvxfont.qi");
  EXPECT_EQ(qi_numbers(dir / "zvxfont.qi"), (std::vector<long>{65, 66, 67, 68, 69}));
  // The typeface's metrics lie on the pixel grid (15 units), its zones start cap, x, base, descender.
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kOpenReadOnly, f, (dir / "zvxfont.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  for (int v : {f->metrics.em_size, f->metrics.cap_height, f->metrics.x_height, f->metrics.distance})
    EXPECT_EQ(v % 15, 0) << v;
  // Fatal, because the next lines read the first four zones by index.
  ASSERT_GE(f->fogl.count, 4);
  EXPECT_EQ(f->fogl.first[0], f->metrics.cap_height);
  EXPECT_EQ(f->fogl.first[1], f->metrics.x_height);
  EXPECT_EQ(f->fogl.first[2], 0);
  // The header holds the distance as a positive length below the base line, while the zone holds
  // the coordinate, hence the minus sign.
  EXPECT_EQ(f->fogl.first[3], -f->metrics.distance);
  // Every character keeps its contours and corners, its points within two pixel sizes (the
  // curve measurement may add extremum points and move curve points along their curves).
  KorrinFileAccessParam p;
  p.m_nContainerKind = 0;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", (dir / "zvxfont.qk").c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 30;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  ASSERT_EQ(p.m_nStatus, 0);
  // The numbers are collected once, through a separate open and close of the same file, before the
  // loop starts; f stays open for reading the records inside it.
  for (long n : qi_numbers(dir / "zvxfont.qi")) {
    QKCharData c;
    Lodrix_GetCharKXY(&p, static_cast<int>(n), &c);
    CharacterRecord r;
    // The call takes the number by reference, so it gets a copy and n stays fixed for the failure
    // message.
    long k = n;
    ASSERT_EQ(qi_character_io(1, f, r, k), 0);
    ASSERT_GE(r.points.count, c.m_header[7]);  // the curve measurement may add extremum points
    // The pointers taken from these three are used only while the lock objects are in scope, that
    // is, within this pass of the loop.
    HandleClass vk(c.m_hKinds, 1), vx(c.m_hX, 1), vy(c.m_hY, 1);
    const short* kinds = static_cast<short*>(vk.Lock());
    const float* x = static_cast<float*>(vx.Lock());
    const float* y = static_cast<float*>(vy.Lock());
    // The limit of 30 is the two pixel sizes of 15 units. Both point counts are passed because the
    // QI outline may have more points than the source.
    EXPECT_EQ(outline_rings::compare_shape(kinds, x, y, c.m_header[7], r.points.kind.data(), r.points.x.data(),
                                           r.points.y.data(), r.points.count, 30, 60),
              "")
        << "character " << n;
    EXPECT_EQ(r.contours.count, c.m_nContours);
  }
  Lodrix_CloseFont(&p);
  qifile_command(qi::kClose, f, (dir / "zvxfont.qi").c_str(), 0, st);
}

TEST_F(QIRuns, ProgressTextsAndTheStoredLines) {
  MakeQK(3);
  // Written by hand in place of a first pass, so that a single run with ppa 24 finds its group
  // parameters.
  dir.Write("all.pa", "l\nhvx\nend\n");
  dir.Write("keychar.bf", "chi\nchs 70,71,72\nend\n");  // a pre-read character the font lacks
  testing::internal::CaptureStdout();
  EXPECT_EQ(Qi1(Block(24) + "end\n"), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // Twice the pre-read key character, then once for each of the three characters.
  EXPECT_EQ(Count("character 70 converted to QI-Format."), 2);
  EXPECT_EQ(Count("character 65 converted to QI-Format."), 1);
  EXPECT_EQ(Count("character 66 converted to QI-Format."), 1);
  EXPECT_EQ(Count("character 67 converted to QI-Format."), 1);
  // Two texts for character 70 and one each for 65, 66 and 67 make five, so no other text may
  // reach the callback. The line checked next goes to standard output instead.
  EXPECT_EQ(g_texts.size(), 5u);
  EXPECT_NE(out.find("zvxfont.qk  char 65   converted to   zvxfont.qi  char 65\n"), std::string::npos);
  EXPECT_EQ(qi_numbers(dir / "zvxfont.qi").size(), 3u);
}

TEST_F(QIRuns, PlainConversionWritesAQKTypeface) {
  MakeQK(4);
  dir.Write("all.pa", "l\nhvx\nend\n");
  // The target's ending .qk together with ppa 21 gives a QK file, which is why the result is read
  // back with the Lodrix calls and not with qi_numbers.
  EXPECT_EQ(Qi1("arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,copy.qk\nchs 3\nppa 21\nrun\nend\n"), 0);
  EXPECT_FALSE(ProtocolExists()) << Protocol();
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", (dir / "copy.qk").c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 31;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  ASSERT_EQ(p.m_nStatus, 0);
  EXPECT_EQ(h.Word(QKFontHeader::kCharCount), 4);
  Lodrix_CloseFont(&p);
}

TEST_F(QIRuns, TargetThatCannotBeOpened) {
  MakeQK(2);
  dir.Write("all.pa", "l\nhvx\nend\n");
  dir.Mkdir("blocked.qk");  // a folder where the target should be
  // The call still returns 0: the failed open is told through the callback, not through the
  // status.
  EXPECT_EQ(Qi1("arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,blocked.qk\nchs 3\nppa 21\nrun\nend\n"), 0);
  EXPECT_EQ(Count("Target QK-typeface can not be opened !!"), 1);
}

TEST_F(QIRuns, RefusedRunsAndTheNextBlock) {
  MakeQK(2);
  dir.Write("all.pa", "l\nhvx\nend\n");
  const std::string good = "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,good.qi\nchs 3\nppa 24\nrun\n";
  // Six runs in one call. Settings stay in force from run to run: "ppa 22" and "ppa 23" use the
  // typ line of the first block, and the last block changes only typ and ppa. The good block
  // stands between refused ones, so a refusal must neither stop the reading nor disturb a later
  // run.
  const std::string commands = "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nchs 3\nppa 0\nrun\n"
                               "ppa 22\nrun\nppa 23\nrun\n"
                               "typ zvxfont.qx,groups.da,zvxfont.qi\nppa 24\nrun\n" + good +
                               "typ zvxfont.qk,groups.da,bad.qi\nppa 0\nrun\nend\n";
  EXPECT_EQ(Qi1(commands), 0);
  const std::string protocol = Protocol();
  EXPECT_NE(protocol.find("!f030!"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("!f034!"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("!f005!"), std::string::npos) << protocol;
  EXPECT_EQ(qi_numbers(dir / "good.qi").size(), 2u);  // the block after the refused ones ran
  EXPECT_EQ(Out(), "./good.qi");                       // the last run that passed its check
}

TEST_F(QIRuns, BlankSlotFieldsAreRefused) {
  struct Case {
    const char* typ;
    const char* arc;
    const char* message;
  };
  const Case cases[] = {{"typ zvxfont.qk,groups.da,x.qi", "arc ,9999,9999", "!f028!"},
                        {"typ .qk,groups.da,x.qi", "arc 9999,9999,9999", "!f008!"},
                        {"typ zvxfont,groups.da,x.qi", "arc 9999,9999,9999", "!f016!"}};
  for (const Case& c : cases) {
    // The protocol is removed and its paging reset before each case; otherwise a message from an
    // earlier case could satisfy the search.
    std::remove(ProtocolPath().c_str());
    reset_protocol_paging_();
    EXPECT_EQ(Qi1(std::string(c.arc) + "\n" + c.typ + "\nchs 3\nppa 24\nrun\nend\n"), 0);
    EXPECT_NE(Protocol().find(c.message), std::string::npos) << c.typ << "\n" << Protocol();
  }
}

TEST_F(QIRuns, BeqbChecksItsRuns) {
  MakeQK(1);
  const std::string commands = "arc 9999,9999,9999\ntyp font.be,groups.da,font.qb\nchs 3\nppa 21\nrun\n"
                               "ppa 14\nrun\nppa 12\nrun\nppa 24\nrun\nend\n";
  state->block.command_file = dir.Write("run.bef", commands);
  // Does by hand what Qi1 does, since that helper calls qi1 and this test needs beqb.
  out_path.assign(4096, '\0');
  EXPECT_EQ(beqb(&collect, out_path.data()), 0);
  const std::string protocol = Protocol();
  int refusals = 0;
  // Each search starts one place after the last hit, so every message is counted once. Of the four
  // runs, with ppa 21, 14, 12 and 24, three must be refused.
  for (std::size_t at = 0; (at = protocol.find("!f034!", at)) != std::string::npos; ++at) ++refusals;
  EXPECT_EQ(refusals, 3);
  EXPECT_EQ(Count("Unable to process this format"), 0);  // the BE source is opened (and missing)
  EXPECT_EQ(Out(), "./font.qb");
}

TEST_F(QIRuns, GroupNameFileLimits) {
  MakeQK(1);
  std::string many;
  // 41 names are refused even though the command selects only group 1, so the check goes by the
  // file's length and not by the selection.
  for (int k = 0; k < 41; ++k) many += "typ ,all.bf,\nrun\n";
  dir.Write("many.da", many + "end\n");
  dir.Write("two.da", "typ ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
  // Four names with "chs 1,5": two groups are asked for, which passes the check on the amount, and
  // then 5 is higher than 4. With two.da it is the amount itself, three out of two, that is
  // refused.
  dir.Write("four.da", "typ ,all.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
  struct Case {
    const char* groups;
    const char* chs;
    int status;
    const char* text;
  };
  const Case cases[] = {{"many.da", "1", 1, "Too many groups in group file specified"},
                        {"two.da", "1,2,3", 2, "More groups going to be processed than are named in the group file"},
                        {"four.da", "1,5", 3, "Number of group is higher than total number of groups"},
                        {"none.da", "1", -10, "File with names of character groups not found or locked"}};
  for (const Case& c : cases) {
    std::remove(ProtocolPath().c_str());
    reset_protocol_paging_();
    const std::string cmd = std::string("arc 9999,9999,9999\ntyp zvxfont.qk,") + c.groups + ",x.qi\nchs " + c.chs +
                            "\nppa 24\nrun\nend\n";
    // Unlike the refused runs above, which leave the status at 0, these errors come back as the
    // status of the call.
    EXPECT_EQ(Qi1(cmd), c.status) << c.groups;
    EXPECT_NE(Protocol().find(c.text), std::string::npos) << c.groups;
  }
}

// Calls the selection directly with the ranges 101 to 126 and 304 to 326. Verdict 0 means the
// number is selected, 1 that it was moved on, 2 that no range is left.
TEST_F(QIRuns, RangeSelectionJumpsAndEnds) {
  engine().selection.mode = 4;
  engine().selection.main = {101, 126, 304, 326};
  long n = 200;
  int verdict = -1;
  select_character_(n, verdict);
  EXPECT_EQ(verdict, 1);
  // 200 lies between the ranges, so n is set to 303, one below the next start; a caller that
  // counts up by one then arrives at 304.
  EXPECT_EQ(n, 303);
  n = 400;
  select_character_(n, verdict);
  EXPECT_EQ(verdict, 2);
  n = 110;
  select_character_(n, verdict);
  EXPECT_EQ(verdict, 0);
}

// A QI source "src.qi" of three characters (65 to 67) whose header has no cap height.
void MakeSourceWithoutCapHeight(const ScopedTempDir& dir) {
  ASSERT_TRUE(velmora_fonts::MakeFont(dir / "src.qi", 1, 3, 65));
  QI_FILE* f = nullptr;
  int st = 0;
  // Opened for update because the header is changed in memory and written back by the save command
  // before the close.
  qifile_command(qi::kOpenUpdate, f, (dir / "src.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  f->metrics.cap_height = 0;
  qifile_command(qi::kSave, f, (dir / "src.qi").c_str(), 0, st);
  qifile_command(qi::kClose, f, (dir / "src.qi").c_str(), 0, st);
}

TEST_F(QIRuns, KeyCharactersFillTheHeader) {
  // A QI source without cap height: the key character's maximum y fills it.
  ASSERT_NO_FATAL_FAILURE(MakeSourceWithoutCapHeight(dir));
  // The list names 68 although the source ends at 67. The run still goes through, and the cap
  // height comes from the first key character, 66.
  dir.Write("keychar.bf", "chi\nchs 66,67,68\nend\n");
  dir.Write("all.pa", "l\nhvx\nend\n");
  EXPECT_EQ(Qi1("arc 9999,9999,9999\ntyp src.qi,groups.da,out.qi\nchs 3\nppa 24\nrun\nend\n"), 0);
  const std::string protocol = Protocol();
  EXPECT_NE(protocol.find("No capheight in QI fontheader!!"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Capheight in QI fontheader is filled with Ymax of specified key character"),
            std::string::npos);
  EXPECT_EQ(engine_files().SourceHeader()[QKFontHeader::kCapHeight], 9049);  // the largest y of character 66
}

// A fatal error (a wrong number of key characters for a header without cap height)
// ends the call: the later commands are read without running, or, with the run option
// of the tracing program, not read at all.
TEST_F(QIRuns, EndAfterAFatalErrorLeavesTheRestUnread) {
  ASSERT_NO_FATAL_FAILURE(MakeSourceWithoutCapHeight(dir));
  // Two key characters where the test above gives three; that alone makes the error fatal.
  dir.Write("keychar.bf", "chi\nchs 66,67\nend\n");
  dir.Write("all.pa", "l\nhvx\nend\n");
  const std::string commands =
      "arc 9999,9999,9999\ntyp src.qi,groups.da,out.qi\nchs 3\nppa 24\nrun\n"
      "typ src.qi,groups.da,two.qi\nrun\nend\n";
  for (const bool end_at_once : {false, true}) {
    SCOPED_TRACE(end_at_once);
    state->end_after_fatal_error = end_at_once;
    EXPECT_EQ(Qi1(commands), 0);
    const std::string protocol = Protocol();
    EXPECT_NE(protocol.find("Wrong number of key characters specified"), std::string::npos) << protocol;
    // The second block's typefaces were read only when the call read on.
    EXPECT_EQ(engine().slots[2].name.find("two") == std::string::npos, end_at_once) << engine().slots[2].name;
    EXPECT_FALSE(std::ifstream(dir / "two.qi").good());
    EXPECT_EQ(engine().reader.command_stream, nullptr);
  }
}

TEST_F(QIRuns, NoBodySizeStopsTheCall) {
  ASSERT_TRUE(velmora_fonts::MakeFont(dir / "src.qi", 1, 2, 65));
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kOpenUpdate, f, (dir / "src.qi").c_str(), 0, st);
  f->metrics.em_size = 0;
  qifile_command(qi::kSave, f, (dir / "src.qi").c_str(), 0, st);
  qifile_command(qi::kClose, f, (dir / "src.qi").c_str(), 0, st);
  // A QI file reads a body size of 0 as 15000: the header word is cleared by the run's
  // own reading only when the file holds none; here the check goes by the header.
  engine_files().Ensure();
  std::int16_t* h = engine_files().SourceHeader();
  h[QKFontHeader::kBodySize] = 0;
  // A start value that differs from the expected 2, so that the result can only come from the
  // call.
  int status = -5;
  read_qi_key_characters_(status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(Protocol().find("No bodysize in QI fontheader!!"), std::string::npos);
}

// Calls the reading of the group files directly, with the state a run would have prepared set by
// hand.
TEST_F(QIRuns, StemWidthsFromTheStemThickness) {
  MakeQK(1);
  engine_files().Ensure();
  engine_files().SourceHeader()[QKFontHeader::kStem] = 80;
  EngineTypefaceFiles& t = engine_files();
  // The name is padded with blanks to ten characters. The path expected below is "./all.pa", so
  // the blanks must be dropped, archive 9999 turned into the current folder and the ending bf
  // replaced by pa.
  t.groups = {TypefaceSlot{"9999", "all       ", "bf"}};
  t.order = {1};
  t.current_group = 0;
  engine().params.run_function = 13;
  engine().params.fst = 1;
  // Without this file the widths have to come from the stem thickness set in the header above.
  std::remove((dir / "prep.bf").c_str());
  int status = 0, mode = 0;
  std::string path;
  read_group_files_(status, mode, path);
  // This status comes together with a filled path and filled widths, so -1 doesn't mean that
  // nothing was done.
  EXPECT_EQ(status, -1);
  EXPECT_EQ(path, "./all.pa");
  const auto& xsm = engine().params.stems[kStraightXStems].widths.values;
  EXPECT_EQ(xsm[0], 152);
  EXPECT_EQ(xsm[1], 9);
  EXPECT_EQ(engine().params.stems[kSerifLengths].widths.values[0], 152);
}

}  // namespace

namespace {

TEST_F(QIRuns, QITargetIsSavedAfterAFailureInTheGroupLoop) {
  MakeQK(3);
  dir.Write("groups.da", "typ ,all.bf,\nrun\ntyp ,more.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
  dir.Write("more.bf", "chi\ncha\nend\n");
  dir.Write("all.pa", "l\nhvx\nend\n");
  dir.Write("more.pa", "l\nhvx\n");  // ends without "end": the call fails in the second group
  EXPECT_EQ(Qi1("arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nchs 1,2\nppa 24\nrun\nend\n"), 0);
  // The first group has converted all three characters before the second one fails. They must
  // still be in the file, so the target has to be saved on the failure path too.
  EXPECT_EQ(qi_numbers(dir / "zvxfont.qi"), (std::vector<long>{65, 66, 67}));
}

}  // namespace

namespace {

// The typeface is built here point by point instead of with MakeQK, because character 65 needs an
// outline far larger than the numbered polygons.
TEST_F(QIRuns, ACharacterOfMoreThanTenThousandPointsIsStoredAndTheGroupGoesOn) {
  // Character 65: 10001 points out to 40000 units (stored with scale 2); 66 a small one.
  qitest::Glyph big;
  const int n = 10000;
  for (int i = 0; i < n; ++i) {
    // A circle of radius 19000 around 20000, so the coordinates run from 1000 to 39000, beyond the
    // 32767 that a signed 16-bit word can hold.
    const double a = 6.283185307179586 * i / n;
    big.Add(i == 0 ? 12 : 13, static_cast<float>(std::lround(20000 + 19000 * std::cos(a))),
            static_cast<float>(std::lround(20000 + 19000 * std::sin(a))));
  }
  // The first point is repeated at the end to close the contour, which brings the 10000 points to
  // 10001.
  big.Add(13, big.x[0], big.y[0]);
  big.area.assign(64, 0);
  big.Finish(41000, 1000);
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", (dir / "zvxfont.qk").c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 32;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  ASSERT_EQ(p.m_nStatus, 0);
  for (int number : {65, 66}) {
    QKCharData c;
    velmora_fonts::Fill(c, number == 65 ? big : qitest::NumberedGlyph(number));
    // Five letters are copied without a closing null, and the command is set again before each
    // save.
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, number, &c);
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  dir.Write("all.pa", "l\nhvx\nend\n");
  EXPECT_EQ(Qi1(Block(24) + "end\n"), 0);
  EXPECT_FALSE(ProtocolExists()) << Protocol();
  EXPECT_EQ(qi_numbers(dir / "zvxfont.qi"), (std::vector<long>{65, 66}));
}

}  // namespace

namespace {

struct BigGlyph {
  std::vector<short> kinds;
  std::vector<float> x, y;
  int advance = 20000;
  int n() const { return static_cast<int>(kinds.size()); }
  // Adds one closed contour: the index runs one past the end and the modulo brings back the first
  // point, so four corners give five points with kinds 12, 13, 13, 13, 13. The ring must not be
  // empty, as its size is the divisor.
  void Add(const std::vector<std::pair<float, float>>& ring) {
    for (std::size_t i = 0; i <= ring.size(); ++i) {
      const auto& p = ring[i % ring.size()];
      kinds.push_back(i == 0 ? 12 : 13);
      x.push_back(p.first);
      y.push_back(p.second);
    }
  }
};

TEST_F(QIRuns, ACharacterTheAnalysisCannotHintIsStoredWithoutHints) {
  MakeQK(3);
  // Character 66: a jagged ring of 8990 points, then a rectangle whose lines have point
  // indices beyond what a stem word holds.
  BigGlyph g;
  std::vector<std::pair<float, float>> ring;
  for (int i = 0; i < 8990; ++i) {
    // The radius alternates between 3000 and 3015 from point to point. The count is even, so the
    // pattern also fits where the ring closes.
    const double t = -2 * 3.14159265358979323846 * i / 8990, r = 3000 + (i % 2) * 15;
    ring.emplace_back(static_cast<float>(std::round(4000 + r * std::cos(t))), static_cast<float>(std::round(4000 + r * std::sin(t))));
  }
  g.Add(ring);
  // The ring takes 8991 points with its closing one, so the rectangle's indices start at 8991
  // counted from 0. It begins at x 9000, clear of the ring, which ends at 7015.
  g.Add({{9000, 0}, {9000, 3000}, {10000, 3000}, {10000, 0}});
  {
    // The inner scope saves and closes the typeface before the run opens it. Only character 66 is
    // replaced; 65 and 67 stay as MakeQK wrote them.
    KorrinFileAccessParam p;
    std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", (dir / "zvxfont.qk").c_str());
    p.m_nCommandCode = 1;
    p.m_nUnit = 31;
    p.AllocIOBuffer();
    QKFontHeader h{};
    Lodrix_OpenExistingFont(&p, &h);
    ASSERT_EQ(p.m_nStatus, 0);
    QKCharData c;
    test_glyphs::fill_char_data(g, c);
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, 66, &c);
    ASSERT_EQ(p.m_nStatus, 0);
    Lodrix_SaveFont(&p);
    Lodrix_CloseFont(&p);
  }
  dir.Write("all.pa", "l\nhvx\nend\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Qi1(Block(24)+ "end\n"), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(qi_numbers(dir / "zvxfont.qi"), (std::vector<long>{65, 66, 67}));
  bool told = false;
  // Compares only the start of the text, since the rest goes on after "to".
  for (const std::string& t : g_texts) told |= t.rfind("character  66 not converted  to", 0) == 0;
  EXPECT_TRUE(told);
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kOpenReadOnly, f, (dir / "zvxfont.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  // Character 65 is the counterpart: its hints show that the run does make them, so the zero for
  // 66 belongs to that character alone.
  for (long n : {65L, 66L}) {
    CharacterRecord r;
    long k = n;
    ASSERT_EQ(qi_character_io(1, f, r, k), 0);
    int entries = 0;
    // A record without a hint block counts as zero entries. Hint kinds are numbered from 1, so the
    // last one is included.
    for (int kind = 1; r.hints && kind <= kHintKinds; ++kind) entries += r.hints->Kind(kind).count;
    if (n == 66) {
      EXPECT_EQ(r.points.count, g.n());
      EXPECT_EQ(entries, 0);
    } else {
      EXPECT_GT(entries, 0);  // the polygons of the other characters carry hints
    }
  }
  qifile_command(qi::kClose, f, (dir / "zvxfont.qi").c_str(), 0, st);
}

}  // namespace
