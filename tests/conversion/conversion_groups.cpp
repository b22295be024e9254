// Group files and the character selection test.
#include "afx_profile.h"
#include "engine_fixture.h"
#include "engine_groups.h"

namespace {

class GroupFiles : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Registry::SetString("HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL\\ARCHIVES",
                                  "ar0001", dir.path());
  }
  // Points slot 2 at a group file of the test folder.
  void GroupFile(const std::string& name, const std::string& ext, const std::string& text) {
    // An empty text writes no file but still fills the slot, which is how a missing group file is
    // set up.
    if (!text.empty()) dir.Write(name + "." + ext, text);
    state->slots[1].archive = "0001";
    state->slots[1].name = name;
    // The slot holds the name blank-padded to ten characters ("measure" becomes "measure   "),
    // while the file on disk has the unpadded name. A longer name would be cut here.
    state->slots[1].name.resize(10, ' ');
    state->slots[1].extension = ext;
  }
  // As a member, this is constructed before SetUp runs, so it is in place when the registry value
  // is written.
  ScopedConfigHome config;
};

TEST_F(GroupFiles, GroupFileSelectsItsCharacters) {
  OpenCommands("chs 3\nrun\n");
  GroupFile("measure", "bf", "chi\r\nchg 101,126\r\nchg 304,326\r\nchg 1701,1794\r\nend\r\n");
  int status = 2;
  read_group_file_(status, 1, 0);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(state->selection.mode, 4);
  EXPECT_EQ(state->selection.main, (std::vector<int>{101, 126, 304, 326, 1701, 1794}));
  EXPECT_EQ(state->reader.group_stream, nullptr);  // closed after "end"
  // The main command file reads on where it was.
  int command = 0;
  read_command_(command, state->args);
  EXPECT_EQ(command, 11);
}

TEST_F(GroupFiles, BlocksEndsAndMissingFiles) {
  GroupFile("groups", "da", "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\nend\n");
  int status = 2;
  read_group_file_(status, 1, 1);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(state->slots[1].name, "measure   ");
  // The first call passed 1 and read the block up to the first "run". With 0 the reader goes on
  // behind that "run" and takes the second block.
  read_group_file_(status, 0, 1);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(state->slots[1].name, "white     ");
  read_group_file_(status, 0, 1);
  EXPECT_EQ(status, -1);
  // A file without "end" runs out; a missing file is message 155.
  SetUp();
  GroupFile("open", "bf", "chi\nchs 313\n");
  status = 2;
  read_group_file_(status, 1, 0);
  // Running out gives -2 instead of the -1 of "end", and the characters gathered so far stay
  // selected.
  EXPECT_EQ(status, -2);
  EXPECT_EQ(state->selection.main, std::vector<int>{313});
  GroupFile("missing", "bf", "");
  status = 2;
  read_group_file_(status, 1, 0);
  EXPECT_EQ(status, -10);
  EXPECT_NE(Protocol().find("!f155! file "), std::string::npos);
}

TEST_F(GroupFiles, EchoSwitchesOfAGroupFile) {
  GroupFile("echo", "bf", "l\np\nchs 1\nend\n");
  int status = 2;
  read_group_file_(status, 1, 0);
  EXPECT_FALSE(state->reader.listing_echo);
  EXPECT_FALSE(state->reader.protocol_echo);
}

TEST_F(GroupFiles, SelectionTest) {
  state->selection.mode = 4;
  state->selection.main = {101, 126, 304, 326};
  // In mode 4 the list holds pairs of inclusive bounds, here 101-126 and 304-326. A number in
  // front of a range gets verdict 1 and moves to one below that range's start, so 200 becomes 303.
  // Behind the last range the verdict is 2 and the number stays.
  struct C {
    long number;
    int verdict;
    long moved;
  } cases[] = {{110, 0, 110}, {101, 0, 101}, {326, 0, 326}, {50, 1, 100},
               {200, 1, 303}, {400, 2, 400}};
  for (const C& c : cases) {
    long n = c.number;
    int verdict = -1;
    select_character_(n, verdict);
    EXPECT_EQ(verdict, c.verdict) << c.number;
    EXPECT_EQ(n, c.moved) << c.number;
  }
  // In mode 2 the listed numbers are the ones left out: 66 gets verdict 1 and 67, which is not
  // listed, gets 0.
  state->selection.mode = 2;
  state->selection.main = {65, 66};
  long n = 66;
  int verdict = -1;
  select_character_(n, verdict);
  EXPECT_EQ(verdict, 1);
  n = 67;
  select_character_(n, verdict);
  EXPECT_EQ(verdict, 0);
  state->selection.mode = 1;
  select_character_(n, verdict);
  EXPECT_EQ(verdict, 0);
}

}  // namespace
