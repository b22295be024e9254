// The command reader: keyword lookup, argument parsing of every type, errors and their
// questions, bad lines, the engine inputs and the command loop.
#include <functional>
#include <vector>

#include "engine_fixture.h"
#include "engine_table.h"

namespace {

// Feeds command lines to the engine's reader through a temporary command file and a simulated
// terminal, then looks at the returned command number, the parsed arguments, the screen and the
// protocol. The first tests work on one line at a time, the later ones on whole blocks that end
// with "run" and leave their settings in the engine state. That state belongs to the fixture and
// outlives a single call, so loops set it up anew for each case. A final test pins the engine's
// text table, from which the messages are taken.
constexpr int kNone = -1;

// Packs a character number and its sub-number into one integer: 66;2 becomes 66 * 65536 + 2 =
// 4325378. A number without a sub-number is stored as it is, not packed.
int name(int n, int sub) { return n * 65536 + sub; }

struct ReaderCase {
  std::string line;
  int command;   // expected command number; kNone when the line is refused
  int message;   // message written (0 none)
  std::function<void(const CommandArguments&)> check;
};

// Each message number used in the case table needs an entry here. The empty default text would be
// found in any screen output, so a number without an entry would pass without being tested.
const char* message_text(int n) {
  switch (n) {
    case 1: return "!f001! illegal command";
    case 2: return "!f002! illegal integer parameter";
    case 3: return "!f003! illegal real parameter";
    case 4: return "!f004! illegal character name";
    case 5: return "!f005! illegal typeface name";
    case 6: return "!f006! illegal archive name";
    case 83: return "?f083? too many parameters";
    default: return "";
  }
}

// The helpers below compare every place of an argument list, not only the filled ones, so values
// left over from an earlier line are noticed too. The unused places differ by type: 0 for numbers,
// -1 for character names and archives, blanks for typefaces.
std::vector<ReaderCase> reader_cases() {
  auto ints = [](std::vector<int> want) {
    return [want](const CommandArguments& a) {
      for (std::size_t k = 0; k < 20; ++k)
        EXPECT_EQ(a.ints[k], k < want.size() ? want[k] : 0) << "integer " << k + 1;
    };
  };
  auto reals = [](std::vector<float> want) {
    return [want](const CommandArguments& a) {
      for (std::size_t k = 0; k < 20; ++k)
        EXPECT_FLOAT_EQ(a.reals[k], k < want.size() ? want[k] : 0.0f) << "real " << k + 1;
    };
  };
  auto names = [](std::vector<int> want) {
    return [want](const CommandArguments& a) {
      for (std::size_t k = 0; k < 80; ++k)
        EXPECT_EQ(a.names[k], k < want.size() ? want[k] : -1) << "name place " << k + 1;
    };
  };
  // Typeface names are padded with blanks to ten characters and extensions to two, so the expected
  // texts carry their blanks.
  auto typefaces = [](std::vector<std::string> n, std::vector<std::string> x) {
    return [n, x](const CommandArguments& a) {
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(a.typefaces[k], n[k]) << "typeface " << k + 1;
        EXPECT_EQ(a.extensions[k], x[k]) << "extension " << k + 1;
      }
    };
  };
  auto archives = [](std::vector<int> want) {
    return [want](const CommandArguments& a) {
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(a.archives[k], k < want.size() ? want[k] : -1) << "archive " << k + 1;
    };
  };
  // Builds a line with 21 integers where 20 fit. The surplus one brings message 83, but the
  // command is still accepted with the first 20 values, unlike the errors that refuse a line.
  std::vector<int> twenty(20);
  std::string many = "pgr";
  for (int k = 1; k <= 21; ++k) {
    many += (k == 1 ? " " : ",") + std::to_string(k);
    if (k <= 20) twenty[static_cast<std::size_t>(k - 1)] = k;
  }
  // Some results are easy to misread. A minus sign counts wherever it stands in an integer, so 1-2
  // is -12. In "chs", "67;" means sub-number 1, and "68;*" fills two places, from 68;1 to
  // 68;65535, so five arguments give six entries. 40000;1 is refused because 40000 * 65536 exceeds
  // a 32-bit integer. The real number with 40 digits is about 1.2e39, beyond the range of float,
  // while the one with 30 digits still fits.
  return {
      {"RUN", 7, 0, {}},
      {"Run", 7, 0, {}},
      {"run", 7, 0, {}},
      {"run now", kNone, 1, {}},
      {"", 5, 0, {}},
      {"   indented text", 5, 0, {}},
      {"\xE9t\xE9 comment", 5, 0, {}},
      {"C comment text", 5, 0, {}},
      {"c", 5, 0, {}},
      {"Chi", 9, 0, {}},
      {"C2", kNone, 1, {}},
      {"un 5", 136, 0, ints({5})},
      {"un5", kNone, 1, {}},
      {"xsm", 108, 0, reals({})},
      {"xsm ", 108, 0, reals({})},
      {"pgr 12,,-3", 101, 0, ints({12, 0, -3})},
      {"pgr 12 , 3", 101, 0, ints({12, 0, 3})},
      {"pgr 1-2", 101, 0, ints({-12})},
      {"pgr +7,-0", 101, 0, ints({7, 0})},
      {"pgr 2147483647,-2147483648", 101, 0, ints({2147483647, INT32_MIN})},
      {"pgr 2147483648", kNone, 2, {}},
      {"pgr 123456789012345678901234567890", kNone, 2, {}},
      {"pgr 12a", kNone, 2, {}},
      {"pto 12.5", 119, 0, reals({12.5f})},
      {"pto .5", 119, 0, reals({0.5f})},
      {"pto -1.5", 119, 0, reals({-1.5f})},
      {"pto 1.2.3", kNone, 3, {}},
      {"pto 1.-2", kNone, 3, {}},
      {"pto 1.123456789", 119, 0, reals({1.1234567f})},
      {"pto 123456789012345678901234567890", 119, 0, reals({1.2345679e29f})},
      {"pto 1234567890123456789012345678901234567890", kNone, 3, {}},
      {"chs 65,x41,66;2,67;,68;*", 11, 0,
       names({65, 65, name(66, 2), name(67, 1), name(68, 1), name(68, 65535)})},
      {"chs 1, 2, 3", 11, 0, names({1, 2, 3})},
      {"chs 1,,3", 11, 0, names({1, -1, 3})},
      {"chs 68*", kNone, 4, {}},
      {"chs 40000;1", kNone, 4, {}},
      {"chs 5;65536", kNone, 4, {}},
      {"chs x4G", kNone, 4, {}},
      {"chs 99999999999", kNone, 4, {}},
      {"typ abc,groups.da,out.qi", 15, 0,
       typefaces({"abc       ", "groups    ", "out       "}, {"  ", "da", "qi"})},
      {"typ ,,x.*", 15, 0, typefaces({"          ", "          ", "x         "}, {"  ", "  ", "* "})},
      {"typ ,measure.bf,", 15, 0,
       typefaces({"          ", "measure   ", "          "}, {"  ", "bf", "  "})},
      {"typ .qi", 15, 0, typefaces({"          ", "          ", "          "}, {"qi", "  ", "  "})},
      {"typ abcdefghijk.qi", kNone, 5, {}},
      {"typ a-b.qi", kNone, 5, {}},
      {"typ abc.q", kNone, 5, {}},
      {"typ abc.qik", kNone, 5, {}},
      {"arc 9999,9999,9999", 16, 0, archives({9999, 9999, 9999})},
      {"arc 12345", kNone, 6, {}},
      {"arc ,7", 16, 0, archives({-1, 7})},
      {"arc 1 2", 16, 0, archives({1, 2})},
      {"arc 12x", kNone, 6, {}},
      {"lng ENG", 27, 0,
       [](const CommandArguments& a) { EXPECT_EQ(a.text.substr(0, 4), "ENG "); }},
      {many, 101, 83, ints(twenty)},
  };
}

class CommandReader : public EngineTest {};

TEST_F(CommandReader, EdgeLinesAsOneTable) {
  for (const ReaderCase& c : reader_cases()) {
    SCOPED_TRACE(c.line);
    // The framework has already set up the fixture once. Each case repeats it so that neither
    // arguments nor screen text of the line before remain; both functions therefore have to stand
    // being called several times.
    SetUp();
    BindTerminal("1\n");  // a refused line is passed over
    // The added "end" gives the reader something to arrive at after a refused line. Command 8 then
    // proves that exactly the bad line was skipped.
    OpenCommands(c.line + "\nend\n");
    int command = 0;
    read_command_(command, state->args);
    if (c.command == kNone) {
      EXPECT_EQ(command, 8) << "the refused line is skipped and \"end\" read next";
    } else {
      EXPECT_EQ(command, c.command);
      if (c.check) c.check(state->args);
    }
    const std::string screen = TerminalOutput();
    if (c.message != 0) {
      EXPECT_NE(screen.find(message_text(c.message)), std::string::npos) << screen;
    } else {
      // Accepted lines must also be silent: neither an error from the parser nor the warning about
      // too many parameters may appear.
      EXPECT_EQ(screen.find("!f0"), std::string::npos) << screen;
      EXPECT_EQ(screen.find("?f083?"), std::string::npos) << screen;
    }
    TearDown();
  }
}

TEST_F(CommandReader, KeywordsTypesAndGroups) {
  std::string line = "XSM 1";
  // The reader works on lines of 120 columns, so a line given directly to its parts is padded to
  // that width first.
  line.resize(120, ' ');
  int command = 0, type = 0;
  find_keyword_(line, command, type);
  EXPECT_EQ(command, 108);
  EXPECT_EQ(type, kTypeReals);
  EXPECT_EQ(line.substr(0, 3), "xsm");  // the keyword is folded, the arguments kept
  // An unknown keyword gives -1, even on a line that is not padded.
  line = "zzz";
  find_keyword_(line, command, type);
  EXPECT_EQ(command, -1);
  // Picks members from each of the 31 groups, often the first and last command of a run of
  // numbers. 0, 301 and -5 lie outside the commands and give group 0.
  struct G {
    int command, group;
  } groups[] = {{6, 1}, {1, 2}, {300, 2}, {9, 3}, {157, 3}, {20, 4}, {299, 4}, {32, 5},
                {15, 6}, {53, 7}, {160, 7}, {16, 8}, {52, 9}, {292, 9}, {81, 10}, {91, 11},
                {206, 12}, {51, 13}, {101, 13}, {120, 13}, {278, 13}, {285, 13}, {298, 13},
                {121, 14}, {49, 15}, {123, 16}, {130, 17}, {136, 18}, {151, 18}, {8, 19},
                {7, 20}, {161, 21}, {176, 21}, {177, 22}, {225, 22}, {190, 23}, {238, 23},
                {40, 24}, {275, 24}, {243, 25}, {209, 26}, {27, 27}, {54, 28}, {193, 29},
                {249, 30}, {256, 30}, {257, 31}, {261, 31}, {0, 0}, {301, 0}, {-5, 0}};
  for (const G& g : groups) EXPECT_EQ(command_group_(g.command), g.group) << g.command;
}

TEST_F(CommandReader, ParserPatternsAndErrors) {
  std::string line = "iex 1,2,3";
  line.resize(120, ' ');
  // Starts at a value the parser does not return here, so the 0 expected from the second call
  // can't be a leftover.
  int error = -1;
  // 5 and 9 are the first and last argument columns, counted from 1: the "1" stands in column 5
  // and the "3" in column 9. The pattern has one "i" for each integer allowed and ends with "z".
  parse_arguments_(line, 5, 9, "iiz", state->args, error);
  EXPECT_EQ(error, 6);  // more arguments than the pattern allows
  // The arguments before the surplus one are stored although the call reports an error, so a
  // caller must look at the error before using them.
  EXPECT_EQ(state->args.ints[0], 1);
  EXPECT_EQ(state->args.ints[1], 2);
  parse_arguments_(line, 5, 9, "iiiz", state->args, error);
  EXPECT_EQ(error, 0);
}

TEST_F(CommandReader, BadLinesNeverCrashAndGetTheirMessages) {
  std::string overlong = "pgr 1";
  overlong.append(200, '0');  // cut after 120 columns: still one (too large) integer
  // The zero byte is added as a single character because a literal containing it would end there.
  // It has to be refused like any other character that is no digit.
  std::string nul = std::string("pgr 1") + '\0' + "2";
  std::string high = "pgr \xC3\xA9";
  std::string crlf = "pgr 4,5\r";
  // One "1" for each of the three refused lines; with fewer answers the reading would end before
  // the fourth line.
  BindTerminal("1\n1\n1\n");
  OpenCommands(overlong + "\n" + nul + "\n" + high + "\n" + crlf + "\n");
  int command = 0;
  // A single call works through all three bad lines and returns only with the first good one,
  // whose trailing carriage return is not taken as part of the number.
  read_command_(command, state->args);
  EXPECT_EQ(command, 101);  // the CR line, after three refused lines
  EXPECT_EQ(state->args.ints[0], 4);
  EXPECT_EQ(state->args.ints[1], 5);
  const std::string screen = TerminalOutput();
  std::size_t count = 0;
  // Counts the messages one by one, since finding the text once would not show that each bad line
  // was reported.
  for (std::size_t p = screen.find("!f002!"); p != std::string::npos; p = screen.find("!f002!", p + 1))
    ++count;
  EXPECT_EQ(count, 3u) << screen;
  read_command_(command, state->args);
  EXPECT_EQ(command, -1);  // end of file
}

TEST_F(CommandReader, AnswersOfTheQuestion) {
  // "2" reads a corrected line from the terminal; anything else ends the reading.
  BindTerminal("2\nppa 25\n3\n");
  OpenCommands("bad\nzzz\nrun\n");
  int command = 0;
  read_command_(command, state->args);
  EXPECT_EQ(command, 120);
  EXPECT_EQ(state->args.ints[0], 25);
  read_command_(command, state->args);
  EXPECT_EQ(command, -1);
  EXPECT_NE(TerminalOutput().find("1=continue, 2=corrections from terminal, <cr>=end"),
            std::string::npos);
}

TEST_F(CommandReader, WithoutTerminalAnErrorEndsTheReadingAndIsInTheProtocol) {
  OpenCommands("chs 3\nbogus\nrun\n");
  int command = 0;
  read_command_(command, state->args);
  EXPECT_EQ(command, 11);
  read_command_(command, state->args);
  // With no terminal to ask, the reader must not wait or carry on with "run"; it gives -1, the
  // same as at the end of a file.
  EXPECT_EQ(command, -1);  // no answer: "end"
  const std::string p = Protocol();
  EXPECT_NE(p.find(" !f001! illegal command\n"), std::string::npos) << p;
}

TEST_F(CommandReader, TerminalModeReadsPromptedLines) {
  // The name "t" selects the terminal in place of a command file. assin4_ has to run before the
  // first read, since it makes that choice and records it in the reader.
  state->block.command_file = "t";
  BindTerminal("\n   \nppa 11\nbad\nend\n");
  int status = 0;
  assin4_(status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(state->reader.from_file);
  int command = 0;
  read_command_(command, state->args);
  // In a command file a blank line is command 5, but at the terminal it is not returned at all.
  EXPECT_EQ(command, 120);  // blank lines are asked again
  read_command_(command, state->args);
  EXPECT_EQ(command, 8);    // the bad line is shown without a question
  const std::string screen = TerminalOutput();
  EXPECT_NE(screen.find("!f001! illegal command"), std::string::npos);
  EXPECT_EQ(screen.find("1=continue"), std::string::npos);
}

TEST_F(CommandReader, TerminalModeWithoutTerminalEndsAtOnce) {
  // A blank file name selects the terminal as well. None is bound here, so the first read has to
  // return -1 and not wait for input.
  state->block.command_file = " ";
  int status = 0;
  assin4_(status);
  int command = 0;
  read_command_(command, state->args);
  EXPECT_EQ(command, -1);
}

TEST_F(CommandReader, EngineInputsThatCannotBeOpened) {
  struct C {
    const char* what;
    bool empty_command_file;
  } cases[] = {{"missing", false}, {"empty", true}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.what);
    // This has to come before the command file is written, because the file goes into the
    // fixture's folder and its name into the fixture's state.
    SetUp();
    // An empty file is treated like a missing one: both give status -3 and message 155, so a run
    // never starts on a file without any commands.
    state->block.command_file =
        c.empty_command_file ? dir.Write("empty.bef", "") : dir / "missing.bef";
    int status = 0;
    read_qi_commands_(status);
    EXPECT_EQ(status, -3);
    const std::string p = Protocol();
    EXPECT_NE(p.find("!f155! file "), std::string::npos) << p;
    EXPECT_NE(p.find("cannot be opened"), std::string::npos) << p;
    TearDown();
  }
  // A second input that cannot be opened ends the call the same way.
  SetUp();
  state->block.second_input = dir / "nothing.zup";
  EXPECT_EQ(RunCommands("chs 1\nrun\n"), -3);
  EXPECT_NE(Protocol().find("!f155!"), std::string::npos);
}

TEST_F(CommandReader, CommandLoopBlocksAndSlots) {
  const std::string file =
      "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nchs 3\nppa 13\nrun\n"
      "chi\nppa 25\nchs 3\nrun\nend\n";
  state->block.command_file = dir.Write("commands.bef", file);
  int status = 0;
  // One call reads one block, up to and including "run", and returns 2. The next call goes on from
  // there in the same file, which is why the file is named only once.
  read_qi_commands_(status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(state->params.run_function, 13);
  EXPECT_EQ(state->slots[0].archive, "9999");
  EXPECT_EQ(state->slots[0].name, "zvxfont   ");
  EXPECT_EQ(state->slots[2].extension, "qi");
  // The next block names no typefaces: the slots of the first stay.
  state->slots[0].name = "changed   ";
  read_qi_commands_(status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(state->params.run_function, 25);
  EXPECT_EQ(state->slots[0].name, "zvxfont   ");
  EXPECT_EQ(state->slots[1].extension, "da");
  // Only "end" is left in the file, and it gives -1.
  read_qi_commands_(status);
  EXPECT_EQ(status, -1);
}

TEST_F(CommandReader, CommandLoopEndsAndRefusals) {
  EXPECT_EQ(RunCommands("chi\nend\n"), -1);
  EXPECT_FALSE(ProtocolExists());  // a file without "run" leaves no protocol
  SetUp();
  // -2 keeps a file that simply stops apart from one closed with "end", which gives -1.
  EXPECT_EQ(RunCommands("chi\n"), -2);  // the commands ran out
  SetUp();
  // A group that the QI run does not handle: message 89, and the reading goes on.
  BindTerminal("");
  EXPECT_EQ(RunCommands("zp\nrun\n"), 2);
  EXPECT_NE(TerminalOutput().find("!f089! illegal command or parameters"), std::string::npos);
  // "ini" resets what the block set so far.
  SetUp();
  EXPECT_EQ(RunCommands("ppa 13\nini\nrun\n"), 2);
  EXPECT_EQ(state->params.run_function, 0);
}

TEST(EngineTable, ImageAndSpotTexts) {
  const std::vector<std::string>& t = initial_engine_table();
  ASSERT_EQ(t.size(), 439u);
  // A 64-bit FNV-1a hash over all rows in order: each byte is mixed in by exclusive or, then the
  // sum is multiplied, with the overflow of the unsigned type intended. One changed character or
  // two swapped rows give another value, so any edit of the table needs a new number here.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const std::string& row : t) {
    ASSERT_EQ(row.size(), 80u);
    // The bytes are taken as unsigned so that codes above 127 are not sign-extended, which would
    // make the hash depend on the platform's char.
    for (unsigned char b : row) {
      h ^= b;
      h *= 0x100000001b3ull;
    }
  }
  EXPECT_EQ(h, 0x211984fb167a66aeull);
  // Text n stands in row n + 15 counted from 1, after 15 rows with other content. Text 424 is
  // therefore row 439, the last one. Trailing blanks are cut because rows are filled to 80
  // columns.
  auto msg = [&](int n) {
    std::string s = t[static_cast<std::size_t>(n + 15 - 1)];
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  EXPECT_EQ(t[0].substr(0, 12), "l  -p  -iexi");
  EXPECT_EQ(t[14].substr(76, 4), "pusi");
  EXPECT_EQ(msg(1), "!f001! illegal command");
  EXPECT_EQ(msg(199), "f199! Varozizadod-Buchstabe @i4@ hat eine @3a2@@ von @f9.2@@@@ !");
  EXPECT_EQ(msg(260), "                                      @f7.2@@ @i4 @");
  EXPECT_EQ(msg(272), "@f7.0@@ @f7.0@@ @i4@ @i4@ @2a2@@ | @2a2@@ @i4@ @i4 @ @f7.0@@ @f7.0@@");
  EXPECT_EQ(msg(288), "                                 | @2a2@@ @i4@ @i4 @ @f7.0@@ @f7.0@@");
  EXPECT_EQ(msg(363), "@39a2" + std::string(73, '@'));
  // An unused number is a row of blanks, which trims to an empty text and is not left out of the
  // table, since that would shift all later numbers.
  EXPECT_EQ(msg(212), "");
  EXPECT_EQ(msg(410), "-");
  EXPECT_EQ(msg(424), "if errors occur: use hl before repeating sh");
}

}  // namespace
