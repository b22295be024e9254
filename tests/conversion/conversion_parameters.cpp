// The parameter commands of an engine run: stems and serifs, selection, archives and
// typefaces, the checked commands and their messages, the tolerance latches.
#include <vector>

#include "engine_fixture.h"

namespace {

// Only the first count entries are copied, because the value array is longer than the list in use
// and its further places can hold zeros or a repeated fill value.
std::vector<float> widths(const StemValueList& l) {
  return std::vector<float>(l.values.begin(), l.values.begin() + l.count);
}

// Several tests call SetUp() again between two blocks. It puts parameters, selection, latches and
// protocol back to their start, so the second block is judged by itself; without it the lists of
// the first block would still be filled.
class ParameterCommands : public EngineTest {
 protected:
  // Runs one block; the protocol tells what was written at level 2 or 3.
  int Block(const std::string& commands) { return RunCommands(commands + "run\n"); }
  // The kind is used directly as an index. The ptw test below relies on the first four kinds being
  // numbered 0 to 3 in the order of the ptw values.
  const StemKindLists& Stems(int kind) { return state->params.stems[static_cast<std::size_t>(kind)]; }
};

TEST_F(ParameterCommands, StemWidthsStopAtTheFirstValueThatIsNotPositive) {
  // Values are stored times 100, so 12.5 becomes 1250. The 0 ends the line's values and the 30
  // behind it is dropped, yet the block still gives 2, the result of a reading that reached "run".
  EXPECT_EQ(Block("xsm 12.5,0,30\n"), 2);
  EXPECT_EQ(widths(Stems(kStraightXStems).widths), std::vector<float>{1250.0f});
  SetUp();
  // A leading 0 stores nothing at all. yss takes 3 and 4, stops at the 0 and leaves out the 5,
  // which gives the two units checked below. Stopping this way is no error, so no protocol file
  // appears.
  EXPECT_EQ(Block("xsm 0\nysm 1.2,30.0\nyss 3,4,0,5\n"), 2);
  EXPECT_EQ(Stems(kStraightXStems).widths.count, 0);
  ASSERT_EQ(Stems(kStraightYStems).widths.count, 2);
  EXPECT_FLOAT_EQ(Stems(kStraightYStems).widths.values[0], 120.0f);
  EXPECT_FLOAT_EQ(Stems(kStraightYStems).widths.values[1], 3000.0f);
  EXPECT_EQ(Stems(kStraightYStems).units.count, 2);
  EXPECT_FALSE(ProtocolExists());
}

TEST_F(ParameterCommands, TheHundredAndFirstStemEndsTheReading) {
  std::string cmds;
  // Five lines of 20 values fill the list to exactly 100. The same numbers 1 to 20 come back on
  // each line, so equal widths take a place each and are not merged.
  for (int k = 0; k < 5; ++k) {
    cmds += "xsm";
    for (int v = 1; v <= 20; ++v) cmds += (v == 1 ? " " : ",") + std::to_string(v);
    cmds += "\n";
  }
  // The 7 is the value too many. "ppa 13" behind it is a marker: had the reading gone on,
  // run_function would be 13 and not 0.
  cmds += "xsm 7\nppa 13\n";
  EXPECT_EQ(Block(cmds), -2);
  EXPECT_EQ(Stems(kStraightXStems).widths.count, 100);
  EXPECT_EQ(state->params.run_function, 0);  // read no further
  const std::string p = Protocol();
  // The free-text line holds 78 columns of the text.
  EXPECT_NE(p.find(" Too many straight x-stems specified. Entries from xsm,.. are summed up like ch\n"),
            std::string::npos) << p;
  EXPECT_NE(p.find(" Use command hvx which works like chi for character input:\n"), std::string::npos);
  EXPECT_NE(p.find(" All previous entries for xsm,xss,ysm,yss,...ycm,ycs,slm,sls will be deleted\n"),
            std::string::npos);
}

// xss fills the units list, as yss does in the first test. Six lines offer 120 values, and the
// overflow again ends the reading with -2, but here the text "Too many" is left out and the advice
// to use hvx remains.
TEST_F(ParameterCommands, FullToleranceListsEndTheReadingWithTwoTexts) {
  std::string cmds;
  for (int k = 0; k < 6; ++k) {
    cmds += "xss";
    for (int v = 1; v <= 20; ++v) cmds += (v == 1 ? " " : ",") + std::to_string(v);
    cmds += "\n";
  }
  EXPECT_EQ(Block(cmds), -2);
  const std::string p = Protocol();
  EXPECT_EQ(p.find("Too many"), std::string::npos);
  EXPECT_NE(p.find(" Use command hvx"), std::string::npos);
}

TEST_F(ParameterCommands, HvxEmptiesTheStemListsOnly) {
  // Widths, tolerances and units are all filled before hvx, so each of the three lists has
  // something to lose. The "xsm 30" after it shows that the emptied list takes values again from
  // its first place.
  EXPECT_EQ(Block("xsm 10,20\ntxs 1\nxss 4\ntsl 700\nhvx\nxsm 30\n"), 2);
  EXPECT_EQ(widths(Stems(kStraightXStems).widths), std::vector<float>{3000.0f});
  EXPECT_EQ(Stems(kStraightXStems).tolerances.count, 0);
  EXPECT_EQ(Stems(kStraightXStems).units.count, 0);
  // Place 1 held 2000 from "xsm 10,20". Reading 0 here proves that hvx wipes the values themselves
  // and does not just set the count back.
  EXPECT_EQ(Stems(kStraightXStems).widths.values[1], 0.0f);
  EXPECT_EQ(state->params.upper_serif_lines.count, 1);  // serif lines stay
  EXPECT_TRUE(state->latches.tolerance_lists);          // and so does the latch
}

TEST_F(ParameterCommands, SerifLinesAndSerifTolerances) {
  // Serif lines follow another rule than stem widths: the 0 between 700 and -12.5 is skipped
  // without ending the line, and negative values are accepted. So tsl gives two entries, 70000 and
  // -1250.
  EXPECT_EQ(Block("tsl 700,0,-12.5\nbsl 5\nbsl -20,30\npts 2.5\n"), 2);
  const SerifLineList& up = state->params.upper_serif_lines;
  ASSERT_EQ(up.count, 2);
  EXPECT_FLOAT_EQ(up.values[0], 70000.0f);
  EXPECT_FLOAT_EQ(up.values[1], -1250.0f);
  const SerifLineList& low = state->params.lower_serif_lines;
  ASSERT_EQ(low.count, 2);  // emptied before the second bsl
  EXPECT_FLOAT_EQ(low.values[0], -2000.0f);
  const StemValueList& pts = Stems(kSerifLengths).tolerances;
  EXPECT_EQ(pts.count, 1);
  EXPECT_FLOAT_EQ(pts.values[99], 250.0f);  // a single entry fills all hundred
}

TEST_F(ParameterCommands, PtwAndToleranceListsRefuseEachOtherWithinAFile) {
  // Whichever command comes first wins. txs stores 1.5 as 150, then ptw is refused as a whole,
  // which is why the straight y tolerances stay empty instead of receiving the 2. The refusal does
  // not end the reading, and the result is still 2.
  EXPECT_EQ(Block("txs 1.5\nptw 1,2,3,4\n"), 2);
  EXPECT_EQ(Stems(kStraightXStems).tolerances.count, 1);
  EXPECT_FLOAT_EQ(Stems(kStraightXStems).tolerances.values[0], 150.0f);
  EXPECT_EQ(Stems(kStraightYStems).tolerances.count, 0);
  std::string p = Protocol();
  EXPECT_NE(p.find(" Commands txs,tys,txc,tyc + additional ptw not allowed\n"), std::string::npos);
  EXPECT_NE(p.find(" Values from txs,tys,txc,tyc are used\n"), std::string::npos);
  // ptw first: txs is refused in the same file.
  SetUp();
  EXPECT_EQ(Block("ptw 1,2,3,4\ntyb 9\n"), 2);
  // Each ptw value goes to one kind, the value of index kind becoming 100 times kind + 1: 100,
  // 200, 300 and 400. Place 99 is checked because a single tolerance is spread over all places
  // while the count stays 1.
  for (int kind = 0; kind < 4; ++kind) {
    EXPECT_EQ(Stems(kind).tolerances.count, 1);
    EXPECT_FLOAT_EQ(Stems(kind).tolerances.values[99], 100.0f * static_cast<float>(kind + 1));
  }
  // tyb falls under the same rule as txs, tys, txc and tyc, although the message does not name it.
  EXPECT_EQ(Stems(kHairlineYStems).tolerances.count, 0);
  p = Protocol();
  EXPECT_NE(p.find(" Command ptw + additional txs,tys,txc,tyc not allowed.\n"), std::string::npos);
  EXPECT_NE(p.find(" Values from command ptw are used\n"), std::string::npos);
}

TEST_F(ParameterCommands, LatchesDoNotOutliveTheirCommandFile) {
  // One program run exports twice: the second command file may use ptw although the
  // first used txs.
  EXPECT_EQ(Block("txs 1.5\n"), 2);
  // These three calls stand between the two blocks in place of SetUp(), which would reset the
  // latches by itself and leave nothing to prove. The parameters of the first block stay in the
  // state.
  close_engine_inputs_();
  close_protocol_file_();
  reset_protocol_paging_();
  EXPECT_EQ(Block("ptw 1,2,3,4\n"), 2);
  EXPECT_FLOAT_EQ(Stems(kCurvedYStems).tolerances.values[0], 400.0f);
  EXPECT_FALSE(ProtocolExists());
}

TEST_F(ParameterCommands, SelectionLists) {
  // The lambda looks the state up at each call and returns a copy, so it can be used again after
  // SetUp().
  auto main_list = [&] { return state->selection.main; };
  EXPECT_EQ(Block("chs 3\nchs 5\n"), 2);
  EXPECT_EQ(state->selection.mode, 1);
  EXPECT_EQ(main_list(), (std::vector<int>{3, 5}));
  SetUp();
  // cha empties the list gathered so far, so the 3 is gone and the following chs starts anew with
  // 5.
  EXPECT_EQ(Block("chs 3\ncha\nchs 5\n"), 2);
  EXPECT_EQ(main_list(), std::vector<int>{5});
  SetUp();
  // A change of mode also empties the list: chs had stored the 1, and che replaces it by 4 instead
  // of adding to it.
  EXPECT_EQ(Block("chs 1,,7\nche 4\n"), 2);  // up to the first empty place; che: mode 2
  EXPECT_EQ(state->selection.mode, 2);
  EXPECT_EQ(main_list(), std::vector<int>{4});
  SetUp();
  EXPECT_EQ(Block("chs 3\nchs ,4\n"), 2);  // same mode: nothing before the empty place
  EXPECT_EQ(main_list(), std::vector<int>{3});
  SetUp();
  // chi takes back the main list and the reference list and sets the mode to -1, unlike cha, which
  // alone leaves mode 0.
  EXPECT_EQ(Block("chs 3\ncts 9\nchr 7,8\nchi\n"), 2);
  EXPECT_EQ(state->selection.mode, -1);
  EXPECT_TRUE(main_list().empty());
  EXPECT_TRUE(state->selection.reference.empty());
  SetUp();
  EXPECT_EQ(Block("cha\n"), 2);
  EXPECT_EQ(state->selection.mode, 0);
}

TEST_F(ParameterCommands, RangesOfChgAndChe) {
  // With ranges the main list holds pairs of first and last number. Excluding 110 splits 101 to
  // 126 into 101 to 109 and 111 to 126, and the mode stays 4, whereas che after chs switches to
  // mode 2.
  EXPECT_EQ(Block("chg 101,126,304,326\nche 110\n"), 2);
  EXPECT_EQ(state->selection.mode, 4);
  EXPECT_EQ(state->selection.main, (std::vector<int>{101, 109, 111, 126, 304, 326}));
  SetUp();
  // A range given backwards is stored with its smaller number first.
  EXPECT_EQ(Block("chg 126,101\n"), 2);
  EXPECT_EQ(state->selection.main, (std::vector<int>{101, 126}));
  SetUp();
  // The ranges come out sorted by their start, whatever the order of the commands. Excluding an
  // end point shortens the range without splitting it: 101 becomes 102, 326 becomes 325 and 1701
  // becomes 1702.
  EXPECT_EQ(Block("chg 304,326\nchg 101,126\nchg 1701,1794\nche 101\nche 326\nche 1701\n"), 2);
  EXPECT_EQ(state->selection.main, (std::vector<int>{102, 126, 304, 325, 1702, 1794}));
  SetUp();
  // A range of one number disappears when that number is excluded, and no empty pair is left
  // behind.
  EXPECT_EQ(Block("chg 5,5\nche 5\n"), 2);
  EXPECT_TRUE(state->selection.main.empty());
  SetUp();
  EXPECT_EQ(Block("chg 101,126,500\n"), 2);  // a single name: the target numbering
  EXPECT_EQ(state->selection.target, std::vector<int>{500});
  SetUp();
  // Start plus span above 65534: message 4, and without an answer the reading ends.
  EXPECT_EQ(Block("chg 1,100,65500\n"), -2);
  EXPECT_NE(Protocol().find("!f004! illegal character name"), std::string::npos);
}

TEST_F(ParameterCommands, FullSelectionListWarns) {
  std::string cmds;
  // The 81 lines name the numbers 1 to 1620 without a repeat. The list takes 1600, so the 20 of
  // the last line find no room. This message is a warning, marked with "?", and does not end the
  // reading as the stem overflow does.
  for (int line = 0; line < 81; ++line) {
    cmds += "chs";
    for (int k = 0; k < 20; ++k) cmds += (k ? "," : " ") + std::to_string(line * 20 + k + 1);
    cmds += "\n";
  }
  EXPECT_EQ(Block(cmds), 2);  // the reading goes on
  EXPECT_EQ(state->selection.main.size(), 1600u);
  EXPECT_NE(Protocol().find("?f007? character name list overflow"), std::string::npos);
}

TEST_F(ParameterCommands, ArchivesAndTypefaces) {
  // Archive numbers are kept as text of four digits with leading zeros, and a slot without a
  // number holds four blanks.
  EXPECT_EQ(Block("arc 42\n"), 2);
  EXPECT_EQ(state->slots[0].archive, "0042");
  EXPECT_EQ(state->slots[1].archive, "    ");
  SetUp();
  // 9999 leaves a slot blank. An empty place in "arc ,,7" or in the typ line keeps the position of
  // the values behind it, so 7 and out.qi reach the third slot. Names are padded to ten characters
  // and the extension is split off at the dot.
  EXPECT_EQ(Block("arc 9999,9999,9999\narc ,,7\ntyp abc,,out.qi\n"), 2);
  EXPECT_EQ(state->slots[0].archive, "    ");
  EXPECT_EQ(state->slots[1].archive, "    ");
  EXPECT_EQ(state->slots[2].archive, "0007");
  EXPECT_EQ(state->slots[0].name, "abc       ");
  EXPECT_EQ(state->slots[1].name, "          ");
  EXPECT_EQ(state->slots[2].name, "out       ");
  EXPECT_EQ(state->slots[2].extension, "qi");
}

TEST_F(ParameterCommands, ValuesIgnoredOrKept) {
  // A value out of range does not replace a good one: fsk 4 and fst 5 leave the earlier 2 and 1.
  // pag differs, since 100 turns into 60.
  EXPECT_EQ(Block("fsk 2\nfst 1\nfst 5\nfsk 4\nprt 3\npag 100\n"), 2);
  EXPECT_EQ(state->params.fsk, 2);
  EXPECT_EQ(state->params.fst, 1);
  EXPECT_EQ(state->protocol.screen_mode, 2);
  EXPECT_EQ(state->protocol.lines_per_page, 60);
  SetUp();
  // Without an earlier value the same two commands leave the start value -1, so they are ignored
  // and not limited to the nearest allowed value.
  EXPECT_EQ(Block("fst 5\nfsk 4\n"), 2);
  EXPECT_EQ(state->params.fsk, -1);
  EXPECT_EQ(state->params.fst, -1);
  SetUp();
  EXPECT_EQ(Block("prt 1\n"), 2);
  EXPECT_EQ(state->protocol.screen_mode, 1);
}

TEST_F(ParameterCommands, StemAndSerifValues) {
  // Lengths such as those of bos, pba, pbm and psh are stored times 100, for example 70 as 7000,
  // while the tolerances of pto and cto are stored as given. Mixing up the two groups would put a
  // value off by a factor of 100.
  EXPECT_EQ(Block("pgr 2000,2000\nbos 150\npba 70,50,20\npbm 1.5\npsh 1.0\npsa 3\npto 10\n"
                  "ppa 25\ncgr 1\nfhl 1\nsgr 2\nfli 11\ncto 1.5\nuac 1\niex 3\nver 2\n"),
            2);
  const EngineParameters& p = state->params;
  EXPECT_EQ(p.target_em_x, 2000);
  EXPECT_EQ(p.target_em_y, 2000);
  EXPECT_FLOAT_EQ(p.body_size, 15000.0f);
  EXPECT_FLOAT_EQ(p.cap_height, 7000.0f);
  EXPECT_FLOAT_EQ(p.descender, 2000.0f);
  EXPECT_FLOAT_EQ(p.min_straight_line, 150.0f);
  EXPECT_FLOAT_EQ(p.serif_height, 100.0f);
  EXPECT_EQ(p.psa, 3);
  EXPECT_FLOAT_EQ(p.axis_line_tolerance, 10.0f);
  EXPECT_EQ(p.run_function, 25);
  EXPECT_EQ(p.contour_grouping, 1);
  EXPECT_EQ(p.fhl, 1);
  EXPECT_EQ(p.sgr[0], 2);
  EXPECT_EQ(p.fli, 11);
  EXPECT_FLOAT_EQ(p.curve_tolerance, 1.5f);
  EXPECT_EQ(p.uac, 1);
  EXPECT_EQ(p.iex, 3);
  EXPECT_EQ(p.version, 2);
  // Start values after a reset.
  SetUp();
  EXPECT_EQ(Block(""), 2);
  EXPECT_EQ(state->params.target_em_x, 1000);
  EXPECT_FLOAT_EQ(state->params.min_straight_line, 100.0f);
  EXPECT_FLOAT_EQ(state->params.serif_height, 1700.0f);
  EXPECT_FLOAT_EQ(state->params.curve_tolerance, 70.0f);
  EXPECT_EQ(state->params.fli, -1);
  EXPECT_EQ(state->params.sgr[0], 4);
  EXPECT_EQ(state->params.serif_table, (std::array<int, 8>{20, 30, 2000, 40, 45, 40, 30, 0}));
}

TEST_F(ParameterCommands, CheckedCommandsWithTheirMessages) {
  struct C {
    const char* command;
    const char* message;
  } cases[] = {{"pgr 12", "!f047! illegal grid specification"},
               {"pgr 0,5", "!f047! illegal grid specification"},
               {"bos 0", "!f048! illegal bodysize"},
               {"fdv 4", "!f034! illegal function switch"},
               {"fli 1000", "!f045! illegal function"},
               {"fli -1", "!f045! illegal function"},
               {"fac 0", "!f064! illegal factor expansion/condensation"},
               {"uni -2", "!f065! illegal unit"}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.command);
    // A fresh start for each case keeps the protocol text and run_function of the case before from
    // satisfying the checks.
    SetUp();
    EXPECT_EQ(Block(std::string(c.command) + "\nppa 13\n"), -2);  // no answer: reading ends
    EXPECT_EQ(state->params.run_function, 0);
    EXPECT_NE(Protocol().find(c.message), std::string::npos);
  }
}

TEST_F(ParameterCommands, GeneralCommands) {
  BindTerminal("");
  // The bound terminal has no input, so after "man" there is nothing left to read and the result
  // is -2. The "end" in the command file is not reached.
  EXPECT_EQ(Block("rcf\nrwp\nman\nend\n"), -2);  // "man" switches to the terminal
  const std::string screen = TerminalOutput();
  EXPECT_NE(screen.find("!f023! command \"rcf\" in commandfile illegal"), std::string::npos);
  EXPECT_NE(screen.find("!f086! no parameter file specified"), std::string::npos);
  EXPECT_FALSE(ProtocolExists());  // general messages stay on the terminal
  SetUp();
  // On the terminal the roles are swapped: "man" is refused there, and "rcf", refused in a command
  // file, leads back to the file, where "ppa 12" and "run" still wait.
  BindTerminal("man\nrcf\n");
  EXPECT_EQ(Block("man\nppa 12\n"), 2);  // back to the command file from the terminal
  EXPECT_NE(TerminalOutput().find("!f022! command \"man\" from terminal illegal"),
            std::string::npos);
  EXPECT_EQ(state->params.run_function, 12);
  SetUp();
  // The four pus commands leave one entry, so the repeated "pus 1" adds no second one. The entry
  // has the padded name without its extension.
  EXPECT_EQ(Block("typ roman.qk\npus 1\npus 1\npus -1\npus 2\ntes\n"), 2);
  ASSERT_EQ(state->params.pushed.size(), 1u);
  EXPECT_EQ(state->params.pushed[0].name, "roman     ");
  EXPECT_EQ(state->units.output_mode, 2);
}

TEST_F(ParameterCommands, ArchiveFunctionsWriteTheirTitleOnTheTerminal) {
  BindTerminal("");
  // bts and zur are answered with messages, but these do not end the reading, so the block still
  // gives 2.
  EXPECT_EQ(Block("del 1\nssc 1\nbts\nzur 3\n"), 2);
  const std::string screen = TerminalOutput();
  EXPECT_NE(screen.find("                        ** delete **"), std::string::npos);
  EXPECT_NE(screen.find("!f001! illegal command"), std::string::npos);  // bts
  EXPECT_NE(screen.find("!f089! illegal command or parameters"), std::string::npos);  // zur
  EXPECT_EQ(state->params.check_only, 1);
  EXPECT_EQ(state->params.archive_function, 20);
}

TEST_F(ParameterCommands, StemListHelpers) {
  std::array<float, 20> r{};
  r[0] = 1.0f;
  r[1] = 2.0f;
  StemValueList list;
  // With 99 places taken and a limit of 100, the 1.0 goes into place 99 as 100 and the 2.0 sets
  // the overflow flag. The count stops at the limit and does not run past it.
  list.count = 99;
  bool overflow = false;
  add_stem_entries_(r, list, 100, overflow);
  EXPECT_TRUE(overflow);
  EXPECT_EQ(list.count, 100);
  EXPECT_FLOAT_EQ(list.values[99], 100.0f);
  std::array<int, 20> i{};
  // A first value that is not positive means no entries at all, which is not an overflow.
  i[0] = -1;
  StemUnitList units;
  overflow = false;
  add_stem_unit_widths_(i, units, 100, overflow);
  EXPECT_EQ(units.count, 0);
  EXPECT_FALSE(overflow);
}

}  // namespace
