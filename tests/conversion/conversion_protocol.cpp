// Engine messages and the protocol file: filling, levels, file names, paging and the
// command echo, against protocol files written out by hand.
#include "engine_fixture.h"
#include "engine_table.h"

namespace {

std::string row(int message) {
  // Fifteen rows stand before message 1 in the table, so message 25 has index 39. The row is
  // returned unfilled and with its trailing blanks.
  return initial_engine_table()[static_cast<std::size_t>(message + 15 - 1)];
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // Table rows and status texts are padded with blanks to a fixed width, so the tests strip them
  // before comparing.
  return s;
}

// The page header as the fixed clock writes it.
std::string header(const std::string& title, int page) {
  // The title line has 81 columns, filled with blanks first. Date, time and page number then
  // overwrite fixed columns, each replacing as many characters as it has itself (10, 5 and 7), so
  // the length stays 81.
  std::string r = " " + title;
  r.resize(81, ' ');
  char date[16], time[8], pg[8];
  std::snprintf(date, sizeof date, "%2d.%2d.%4d", 7, 3, 2026);
  std::snprintf(time, sizeof time, "%02d:%02d", 9, 5);
  std::snprintf(pg, sizeof pg, "page%3d", page);
  r.replace(49, 10, date);
  r.replace(64, 5, time);
  r.replace(71, 7, pg);
  return "\n" + r + "\n\n";
}

class EngineProtocol : public EngineTest {};

TEST_F(EngineProtocol, FillingFields) {
  std::string line = row(25);
  // One text argument serves two fields here: its first ten characters fill the name, blanks
  // included, and the remaining two the extension behind the dot.
  fill_message_fields_(line, {}, {}, "times     qi");
  EXPECT_EQ(trimmed(line), "!f025! typeface  times     .qi   not found");
  line = row(94);
  // The numbers are used up in the order of the fields in the row, so seven different values show
  // a field that is skipped or filled twice.
  const int ints[] = {1, 2, 3, 4, 5, 6, 7};
  fill_message_fields_(line, ints, {}, "ABCDEF");
  EXPECT_EQ(trimmed(line),
            "!f094! isl   1 vwn    2 nameABCDEF part    3 rms   4     5 i37   6 knm     7");
  // A field without its closing "@", or with a descriptor of more than 8 characters,
  // stays text.
  line = "count @i4 of them";
  fill_message_fields_(line, ints, {}, "");
  EXPECT_EQ(trimmed(line), "count @i4 of them");
  const float reals[] = {1.0f};
  // The text between the two "@" has ten characters, two more than a descriptor may have.
  line = "value @f123456789@ here";
  fill_message_fields_(line, {}, reals, "");
  EXPECT_EQ(trimmed(line), "value @f123456789@ here");
}

TEST_F(EngineProtocol, RecordFileStatusTexts) {
  struct C {
    int status;
    const char* text;
  } cases[] = {{0, "is OK"},
               {2, "file not found"},
               {22, "file opened in READONLY mode"},
               {101, "contour not closed"},
               {11, "unknown error 11"},
               {-3, "unknown error -3"}};
  // A status without a text of its own, negative ones included, is answered with its number, and
  // each text is filled up to the width asked for.
  for (const C& c : cases) {
    std::string text;
    record_file_status_text_(c.status, text, 40);
    EXPECT_EQ(text.size(), 40u);
    EXPECT_EQ(trimmed(text), c.text);
  }
}

TEST_F(EngineProtocol, LevelsAndTheFirstWarning) {
  BindTerminal("");
  engine_message_(1, -1);  // level 1: terminal only
  EXPECT_FALSE(ProtocolExists());
  EXPECT_NE(TerminalOutput().find("!f001! illegal command"), std::string::npos);
  engine_message_(83, -2);  // the first warning creates the file
  EXPECT_EQ(Protocol(), "  \n" + header("QI Processing", 1) + " ?f083? too many parameters\n");
}

TEST_F(EngineProtocol, ScreenOutputFollowsPrt) {
  BindTerminal("");
  // Screen mode 1 keeps the message off the terminal but not out of the protocol file.
  state->protocol.screen_mode = 1;
  engine_message_(83, -2);
  EXPECT_EQ(TerminalOutput(), "");
  EXPECT_NE(Protocol().find("?f083?"), std::string::npos);
}

TEST_F(EngineProtocol, FileNames) {
  struct C {
    std::string title;
    bool c_string;
    const char* name;
  } cases[] = {{"c:/fonts/out/myfont", false, "myfont.pro"},
               {"TT Processing", true, "TT Processing"},
               {"QB Processing", true, "QB Processing"},
               {"", false, "tarsel.pro"},
               {"run", false, "run.pro"}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.c_string) {
      // A title set this way is taken as the file name unchanged. The blank-padded title of the
      // other branch loses its directories and gets ".pro", and an entirely blank one gives
      // tarsel.pro.
      SetTitle(c.title);
    } else {
      state->block.title = c.title;
      state->block.title.resize(80, ' ');
    }
    reset_protocol_paging_();
    EXPECT_EQ(state->protocol.protocol_file_name(), c.name);
    engine_message_(83, -2);
    close_protocol_file_();
    EXPECT_EQ(engine_protocol_path(), dir / c.name);
    EXPECT_TRUE(std::ifstream(dir / c.name).good());
  }
}

TEST_F(EngineProtocol, PagesOfThirtyLines) {
  EXPECT_EQ(RunCommands("pag 30\nrun\n"), 2);
  EXPECT_EQ(state->protocol.lines_per_page, 30);
  // The top of a page takes four lines: the line with the blanks or the form feed, an empty line,
  // the title and another empty line. That leaves 30 - 4 = 26 messages a page, so 60 messages
  // break before numbers 26 and 52, counted from 0.
  for (int k = 0; k < 60; ++k) engine_message_(83, -2);
  std::string want = "  \n" + header("QI Processing", 1);
  for (int k = 0; k < 60; ++k) {
    if (k == 26) want += " \f\n" + header("QI Processing", 2);
    if (k == 52) want += " \f\n" + header("QI Processing", 3);
    want += " ?f083? too many parameters\n";
  }
  EXPECT_EQ(Protocol(), want);
}

TEST_F(EngineProtocol, PagValuesOutsideTheRangeGiveSixty) {
  for (const char* cmd : {"pag 100\nrun\n", "pag 10\nrun\n", "pag 19\nrun\n"}) {
    SetUp();
    RunCommands(cmd);
    EXPECT_EQ(state->protocol.lines_per_page, 60) << cmd;
  }
  SetUp();
  RunCommands("pag 20\nrun\n");
  EXPECT_EQ(state->protocol.lines_per_page, 20);
  SetUp();
  // The start value 58 differs from the 60 above, which shows that a pag value out of range is
  // replaced by 60 and not just ignored.
  EXPECT_EQ(state->protocol.lines_per_page, 58);  // after a reset
}

TEST_F(EngineProtocol, CommandEcho) {
  // "p" switches the echo on for the commands after it and is not echoed itself. Each echoed line
  // is a blank and the command, filled up to 121 columns.
  EXPECT_EQ(RunCommands("p\nchs 3\nrun\n"), 2);
  std::string chs = " chs 3";
  chs.resize(121, ' ');
  std::string run = " run";
  run.resize(121, ' ');
  EXPECT_EQ(Protocol(), "  \n" + header("QI Processing", 1) + chs + "\n" + run + "\n");
}

TEST_F(EngineProtocol, ProtocolOffStopsTheEcho) {
  // Nothing reaches the file, not even the message that ends the reading.
  EXPECT_EQ(RunCommands("prp 1\np\nchs 3\nbos 0\nrun\n"), -2);
  EXPECT_FALSE(ProtocolExists());
  SetUp();
  // "prp 2" switches it on again.
  EXPECT_EQ(RunCommands("prp 1\nprp 2\np\nchs 3\nrun\n"), 2);
  EXPECT_NE(Protocol().find(" chs 3"), std::string::npos);
}

TEST_F(EngineProtocol, QuestionWithoutTerminalEndsAndIsRecorded) {
  // Message 47 asks "1=continue, <cr>=end"; nobody answers: the reading ends and the
  // protocol file tells why.
  EXPECT_EQ(RunCommands("pgr 12\nrun\n"), -2);
  EXPECT_EQ(Protocol(), "  \n" + header("QI Processing", 1) +
                            " !f047! illegal grid specification\n");
  // Answered "1", the run goes on without the value and no protocol is left.
  SetUp();
  BindTerminal("1\n");
  EXPECT_EQ(RunCommands("pgr 12\nrun\n"), 2);
  // 1000 is the start value, so the refused 12 was not stored.
  EXPECT_EQ(state->params.target_em_x, 1000);
  EXPECT_FALSE(ProtocolExists()) << Protocol();
  EXPECT_NE(TerminalOutput().find("1=continue, <cr>=end"), std::string::npos);
}

TEST_F(EngineProtocol, TerminalBanner) {
  // The name "T" makes the terminal the source of the commands. "end" gives status -1, apart from
  // the 2 of "run" and the -2 of a reading that broke off.
  state->block.command_file = "T";
  BindTerminal("end\n");
  int status = 0;
  read_qi_commands_(status);
  EXPECT_EQ(status, -1);
  // The banner rows are compared untrimmed, since their trailing blanks are written to the
  // terminal too.
  EXPECT_EQ(TerminalOutput(), "\n" + row(203) + "\n" + row(204) + "\n\n?");
}

}  // namespace
