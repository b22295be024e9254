// The engine steps and the export roads with stub engines: the runs they make, the
// protocol files and missing outputs that fail a step, the overwrite prompt, the
// rescaled working copy, and the working directory left empty with the current
// directory restored on every path.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conversion_test.h"
#include "engine_entries.h"
#include "format_converter.h"
#include "hot_driver.h"
#include "kfm_info.h"
#include "qkbe_test.h"
#include "roads_test.h"
#include "ui_services.h"

namespace {
using roads_test::Log;
using roads_test::Stubs;

// Gives an empty string when the current directory cannot be read.
std::string Cwd() {
  char d[4096] = "";
  return ::getcwd(d, sizeof d) ? d : "";
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One export: a source font with its KFM and CHA files, an output folder, the converter.
struct Export {
  // Members are destroyed in reverse order, so the log has to stand before the converter, which is
  // given its address and must not outlive it.
  Log log;
  ScopedTempDir tmp;
  std::string work, out;
  CZVXFormatConverter c;
  KFMMFCInfo info;
  std::string font, kfm, cha;
  bool qk;

  explicit Export(bool qkSource) : qk(qkSource) {
    c.SetLogList(&log.log);
    // Both folders end with a slash, because the tests build paths by appending a bare file name
    // to them.
    work = tmp.path() + "/work/";
    out = tmp.path() + "/out/";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(out);
    // The content is no real font. That is enough while the body size needs no rescaling, since
    // the stub engines take the place of everything that would read the outlines; the rescaling
    // test puts a real font here.
    font = tmp.Write(qk ? "src/font.qk" : "src/font.be", "font bytes");
    kfm = tmp / "src/font.kfm";
    info.WriteKFMFile(kfm.c_str());
    cha = DataFolder() + "quintra.cha";
  }
  // kind 0 TrueType, 1 OpenType TrueType, 2 Type 1, 3 OpenType CFF
  int Run(int kind, const std::string& output) {
    // The two export calls take the source flag at different places: before the kind for TrueType,
    // after the font information for Type 1. Kinds 2 and 3 are passed on as 0 and 1.
    if (kind < 2)
      return c.ConvertBEQKtoTTF(font.c_str(), cha.c_str(), "UNINum", kfm.c_str(), qk ? 1 : 0, kind, &info,
                                output.c_str(), work.c_str());
    return c.ConvertBEQKtoPFB(font.c_str(), cha.c_str(), "UNINum", kfm.c_str(), &info, qk ? 1 : 0, kind - 2,
                              output.c_str(), work.c_str());
  }
};

// Stubs that succeed at every stage.
void Succeed(Stubs& s, bool qk) {
  // Sets what each stub stage writes into the working directory, as file name and content. The
  // names must match those the export looks for, as a stage whose output is not found counts as
  // failed. QK sources give a .qi file, BE sources a .qb file.
  s.hint.files = {{qk ? "zvxfont.qi" : "zvxfont.qb", "typeface"}};
  s.hint.typeface = qk ? "./zvxfont.qi" : "./zvxfont.qb";
  s.truetype.files = {{"zvxfont.ttf", "ttf"}, {"zvxfont.n2g", "Starttable;;\nEndtable;;\n"}};
  s.type1.files = {{"zvxfont.pfb", "pfb"}, {"zvxfont.afm", "afm"}, {"zvxfont.pfm", "pfm"}};
}

TEST(EngineSteps, BlocksCommandFilesAndTables) {
  UseDataFolder();
  for (bool qk : {true, false}) {
    Export x(qk);
    Stubs s;
    Succeed(s, qk);
    // The working directory is emptied at the end of the export, so the stub has to keep the
    // content of this file while it runs.
    s.truetype.look = {"zvxfont.cha"};
    const std::string before = Cwd();
    EXPECT_EQ(x.Run(0, x.out + "a.ttf"), 0) << x.log.Text();
    EXPECT_EQ(Cwd(), before);
    EXPECT_EQ(ReadAll(x.out + "a.ttf"), "ttf");
    // the autohinting run
    const std::string work = x.work.substr(0, x.work.size() - 1);
    // The expected path is resolved with canonical, so that a temporary folder reached over a
    // symbolic link still compares equal.
    EXPECT_EQ(s.hint.directory, std::filesystem::canonical(work).string());
    // The title fills 80 characters: 13 of text, a zero character and 66 blanks.
    EXPECT_EQ(s.hint.block.title, std::string(qk ? "QI Processing" : "QB Processing") + '\0' + std::string(66, ' '));
    EXPECT_EQ(s.hint.block.second_input, std::string(80, ' '));
    EXPECT_EQ(s.hint.block.command_file, "./zvxfont.bef");
    EXPECT_EQ(s.hint.block.device, " ");
    EXPECT_EQ(s.inits, 3);
    // The hinting run reads the copied source and names the .qi or .qb file as its output; the
    // generator's command below takes that same file as its input, which ties the two steps
    // together.
    EXPECT_TRUE(Has(s.hint.command, qk ? "typ zvxfont.qk,groups.da,zvxfont.qi\n" : "typ zvxfont.be,groups.da,zvxfont.qb\n"));
    EXPECT_TRUE(Has(s.hint.command, "pgr 2048,2048\n"));
    EXPECT_FALSE(s.hint.tables);
    // the generator run
    EXPECT_EQ(s.truetype.block.title.substr(0, 14), std::string("TT Processing") + '\0');
    EXPECT_EQ(s.truetype.block.second_input, "./zvxfont.cha");
    EXPECT_EQ(s.truetype.block.command_file, qk ? "./zvxfont_TT.bef" : "./zvxfont_TT.bef");
    EXPECT_TRUE(Has(s.truetype.command, qk ? "typ zvxfont.qi,,\n" : "typ zvxfont.qb,,\n"));
    EXPECT_TRUE(s.truetype.tables);
    // The character set file must reach the generator byte for byte.
    EXPECT_EQ(s.truetype.seen["zvxfont.cha"], ReadAll(x.cha));
    // The command data of the TrueType run is global, so it must be cleared again before another
    // export starts.
    EXPECT_EQ(tt_commands().spacing_first, nullptr);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty listing.
    EXPECT_TRUE(roads_test::Listing(x.work).empty()) << roads_test::Listing(x.work).front();
    const std::string text = x.log.Text();
    for (const char* line : {"+ autohinting process is being started", "stub engine at work",
                             "- autohinting process has been finished", "+ TrueType conversion is being started",
                             "- TrueType conversion has been finished"})
      EXPECT_TRUE(Has(text, line)) << line;
  }
}

TEST(EngineSteps, TypeOneRoadMakesThreeFilesOnAThousandGrid) {
  UseDataFolder();
  for (bool qk : {true, false}) {
    Export x(qk);
    Stubs s;
    Succeed(s, qk);
    EXPECT_EQ(x.Run(2, x.out + "a.pfb"), 0) << x.log.Text();
    EXPECT_EQ(ReadAll(x.out + "a.pfb"), "pfb");
    EXPECT_EQ(ReadAll(x.out + "a.afm"), "afm");
    EXPECT_EQ(ReadAll(x.out + "a.pfm"), "pfm");
    // The grid follows the target: 1000 units for Type 1, against 2048 for TrueType in the test
    // before.
    EXPECT_TRUE(Has(s.hint.command, "pgr 1000,1000\n"));
    EXPECT_EQ(s.type1.block.title.substr(0, 14), std::string("T1 Processing") + '\0');
    EXPECT_EQ(s.type1.block.second_input, "./zvxfont.cha");
    EXPECT_EQ(s.type1.block.device, " ");
    EXPECT_TRUE(Has(s.type1.command, qk ? "typ zvxfont.qi,,zvxfont.t1\n" : "typ zvxfont.qb,,zvxfont.t1\n"));
    EXPECT_FALSE(s.truetype.run);
    EXPECT_TRUE(roads_test::Listing(x.work).empty());
    const std::string text = x.log.Text();
    // The three lines are searched as one text, which also checks their order and that nothing
    // comes between them.
    EXPECT_TRUE(Has(text, "+ T1 conversion is being started\nstub engine at work\n- T1 conversion has been finished"));
  }
}

// A stage that leaves a protocol file or writes no output fails its step; the later
// steps do not run, the output is not written, the working directory is emptied and the
// current directory restored.
TEST(EngineSteps, FailedStagesOfEveryRoad) {
  UseDataFolder();
  enum Fault { kProtocol, kNoOutput };
  const struct {
    int kind;
    int stage;  // 0 hinting, 1 generator
    Fault fault;
    const char* error;
  } cases[] = {
      {0, 0, kProtocol, "*** error: autohinting process failed ***"},
      {0, 0, kNoOutput, "*** error: autohinting process failed ***"},
      {0, 1, kProtocol, "*** error: TrueType conversion failed ***"},
      {0, 1, kNoOutput, "*** error: TrueType conversion failed ***"},
      {1, 1, kProtocol, "*** error: TrueType conversion failed ***"},
      {2, 0, kProtocol, "*** error: autohinting process failed ***"},
      {2, 1, kProtocol, "*** error: T1 conversion failed ***"},
      {2, 1, kNoOutput, "*** error: T1 conversion failed ***"},
      {3, 1, kNoOutput, "*** error: T1 conversion failed ***"},
  };
  // Every case runs for both source formats, with a new Export and new stubs each time, so that no
  // fault carries over. The OpenType CFF case fails in its T1 step and so never comes to need the
  // OpenType kit.
  for (bool qk : {true, false}) {
    for (const auto& k : cases) {
      Export x(qk);
      Stubs s;
      Succeed(s, qk);
      // A reference, so that the fault set below changes the stage that the engine call will
      // really use.
      roads_test::Stage& stage = k.stage == 0 ? s.hint : k.kind < 2 ? s.truetype : s.type1;
      // For a protocol fault the stage still writes its normal output: the protocol file alone
      // must be enough to fail the step. In the other case the stage runs quietly, and only its
      // main output is not there.
      if (k.fault == kProtocol)
        stage.protocol = "E0042 the stub found a fault";
      else
        stage.files.erase(k.stage == 0 ? (qk ? "zvxfont.qi" : "zvxfont.qb") : k.kind < 2 ? "zvxfont.ttf" : "zvxfont.pfb");
      const std::string output = x.out + (k.kind < 2 ? "a.ttf" : k.kind == 2 ? "a.pfb" : "a.otf");
      const std::string before = Cwd();
      EXPECT_EQ(x.Run(k.kind, output), 1) << k.kind << " " << k.stage;
      EXPECT_EQ(Cwd(), before);
      EXPECT_FALSE(std::filesystem::exists(output));
      EXPECT_TRUE(roads_test::Listing(x.work).empty()) << k.kind << " " << roads_test::Listing(x.work).front();
      const std::string text = x.log.Text();
      EXPECT_TRUE(Has(text, k.error)) << text;
      if (k.fault == kProtocol) {
        // The text of the protocol file must appear in the log between the warning line and the
        // closing line.
        EXPECT_TRUE(Has(text, "*** warning : messages received from conversion module ***\nE0042 the stub found a "
                              "fault\n*** end of messages ***\n"))
            << text;
      }
      // When hinting fails, neither generator may start, whichever of them the kind would have
      // used.
      if (k.stage == 0) { EXPECT_FALSE(s.truetype.run || s.type1.run); }
    }
  }
}

// A font without its metrics file beside it fails the export with a line saying so.
TEST(EngineSteps, AMissingMetricsFileIsSaid) {
  UseDataFolder();
  for (bool qk : {true, false}) {
    Export x(qk);
    Stubs s;
    Succeed(s, qk);
    // The constructor of Export has written this file, so it is removed only now, with all other
    // inputs in place.
    std::filesystem::remove(x.kfm);
    EXPECT_NE(x.Run(0, x.out + "a.ttf"), 0);
    EXPECT_FALSE(std::filesystem::exists(x.out + "a.ttf"));
    const std::string text = x.log.Text();
    EXPECT_TRUE(Has(text, x.kfm)) << text;
    EXPECT_FALSE(s.hint.run) << "no step runs without the metrics";
  }
}

TEST(EngineSteps, AnEmptyEngineTableFailsTheStep) {
  UseDataFolder();
  Export x(true);
  // The engine table is global to the program. The old one is put back right after the run and
  // before the remaining checks; the status is tested with EXPECT, which goes on after a failure,
  // so the restore is always reached.
  const EngineEntries previous = install_engine_entries(EngineEntries{});
  EXPECT_EQ(x.Run(0, x.out + "a.ttf"), 1);
  install_engine_entries(previous);
  EXPECT_TRUE(Has(x.log.Text(), "*** error: autohinting process failed ***"));
  EXPECT_TRUE(roads_test::Listing(x.work).empty());
}

TEST(EngineSteps, PathsTooLongForTheEngineBlock) {
  UseDataFolder();
  Log log;
  CZVXFormatConverter c;
  c.SetLogList(&log.log);
  Stubs s;
  ScopedTempDir tmp;
  KFMMFCInfo info;
  // A path of 5000 characters. It does not need to exist, as the step refuses it by its length
  // before any engine runs.
  const std::string cha(5000, 'c');
  char buffer[kEngineTypefacePathSize] = {};
  // Calls the generator steps directly instead of through the export, so no working directory is
  // entered here and the paths are used as given.
  EXPECT_EQ(c.ConvertQItoTT((tmp / "zvxfont.qi").c_str(), "", cha.c_str(), "UNINum", 0, &info,
                            (tmp / "zvxfont.ttf").c_str(), buffer),
            1);
  EXPECT_EQ(c.ConvertQItoT1((tmp / "zvxfont.qi").c_str(), "", cha.c_str(), "UNINum", &info,
                            (tmp / "zvxfont.pfb").c_str(), 0, buffer),
            1);
  EXPECT_FALSE(s.truetype.run);
  EXPECT_FALSE(s.type1.run);
  EXPECT_TRUE(Has(log.Text(), "*** error: the path is too long for the engine: \"" + cha + "\" ***"));
  // The refusal comes before any file is written, so the folder stays empty.
  EXPECT_TRUE(roads_test::Listing(tmp.path()).empty());
}

TEST(ExportRoads, OverwritePrompts) {
  UseDataFolder();
  for (int kind : {0, 2}) {
    Export x(true);
    Stubs s;
    Succeed(s, true);
    const std::string output = x.out + (kind == 0 ? "a.ttf" : "a.pfb");
    // a Type 1 export counts an old AFM beside the output as existing
    const std::string old = kind == 0 ? output : x.out + "a.afm";
    std::ofstream(old) << "old";
    ScriptedUi ui;
    ui.answers = {IDCANCEL};
    // A refusal by the user is no error: the export returns 0 although nothing was written, and
    // only IsCanceled tells the two apart.
    EXPECT_EQ(x.Run(kind, output), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "One or more of the target files are already existing. Do you want to overwrite existing files?");
    // The low four bits of the type hold the choice of buttons; the mask drops the icon and other
    // flags.
    EXPECT_EQ(ui.shown[0].type & 0xF, MB_OKCANCEL);
    EXPECT_EQ(x.c.IsCanceled(), 1);
    EXPECT_EQ(ReadAll(old), "old");
    EXPECT_FALSE(s.hint.run);
    EXPECT_TRUE(Has(x.log.Text(), "*** note: user refused to overwrite existing target files ***"));
    EXPECT_TRUE(roads_test::Listing(x.work).empty());
    // in a batch with the skip-dialog flag: 13035, and OK sets the overwrite flag
    x.c.ResetCancel();
    // A batch with exports still to come, together with the skip flag, changes the question to one
    // that covers all files. OK then sets the overwrite flag for the exports after it.
    x.c.SetLoopLeft(3);
    x.c.SetSkipDialog(1);
    ui.answers = {IDOK};
    EXPECT_EQ(x.Run(kind, output), 0);
    // The list of shown prompts grows over all runs and is not cleared, so 2 means one new prompt.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text,
              "One or more of the target files are already existing. Do you want to overwrite all existing files "
              "in batch processing without asking again?");
    EXPECT_EQ(x.c.IsOverwrite(), 1);
    EXPECT_EQ(ReadAll(output), kind == 0 ? "ttf" : "pfb");
    // The output exists again by now, but the overwrite flag is set, so the count of prompts stays
    // at 2.
    EXPECT_EQ(x.Run(kind, output), 0);
    EXPECT_EQ(ui.shown.size(), 2u);  // not asked again
  }
}

TEST(ExportRoads, BodySizeOfAThousandIsRescaledInTheWorkingCopyOnly) {
  UseDataFolder();
  for (bool qk : {true, false}) {
    Export x(qk);
    KFMMFCInfo small(1000);
    // The same information object is written to the KFM file and handed to the export, so both
    // have to carry the body size of 1000.
    x.info = small;
    ASSERT_EQ(x.info.WriteKFMFile(x.kfm.c_str()), 0);
    // a real font of body size 1000
    ASSERT_EQ(qkbe_test::write_qk_font(x.tmp / "src/real.qk", 1000,
                                       {qkbe_test::glyph_of({{0, 0, 0, 600, 200, 600, 200, 0}}, 65, {{13, 13, 13, 13}})}),
              0);
    if (qk) {
      x.font = x.tmp / "src/real.qk";
    } else {
      // The BE source is made from the QK one by the real converter; body size 0 keeps it at 1000.
      ASSERT_EQ(x.c.ConvertQKtoBE((x.tmp / "src/real.qk").c_str(), 0, (x.tmp / "src/real.be").c_str()), 0);
      x.font = x.tmp / "src/real.be";
    }
    ::chmod(x.font.c_str(), 0444);
    ::chmod(x.kfm.c_str(), 0444);
    // The sources have just been made read-only, so the export has to work on copies it can write
    // to, and these saved contents prove that the originals did not change.
    const std::string font_before = ReadAll(x.font), kfm_before = ReadAll(x.kfm);
    Stubs s;
    Succeed(s, qk);
    s.hint.look = {qk ? "zvxfont.qk" : "zvxfont.be", "zvxfont.kfm"};
    EXPECT_EQ(x.Run(0, x.out + "a.ttf"), 0) << x.log.Text();
    EXPECT_EQ(ReadAll(x.font), font_before);
    EXPECT_EQ(ReadAll(x.kfm), kfm_before);
    EXPECT_TRUE(Has(kfm_before, "Bodysize 1000"));
    // The copy the hinting stage saw already has 15000, so the rescaling must be done before the
    // first engine run.
    EXPECT_TRUE(Has(s.hint.seen["zvxfont.kfm"], "Bodysize 15000")) << s.hint.seen["zvxfont.kfm"];
    // The font reader takes a path, so the bytes kept by the stub are written back to a file.
    const std::string copy = x.tmp.Write(qk ? "seen.qk" : "seen.be", s.hint.seen[qk ? "zvxfont.qk" : "zvxfont.be"]);
    EXPECT_EQ(qkbe_test::read_font(copy, qk).header[60], 15000);
    EXPECT_EQ(qkbe_test::read_font(x.font, qk).header[60], 1000);
    // The caller's information object is changed as well: it leaves the export with 15000, while
    // the KFM file on disk still says 1000.
    EXPECT_EQ(x.info.FontInfo.Bodysize, 15000);
    EXPECT_TRUE(roads_test::Listing(x.work).empty());
  }
}

TEST(ExportRoads, BadInputGivesTheStatusAndLeavesNothing) {
  UseDataFolder();
  {
    // a working directory that cannot be entered: -1, 13050, nothing converted
    Export x(true);
    Stubs s;
    Succeed(s, true);
    // Only the path is changed and no folder is made for it, so entering the directory fails
    // before anything is copied.
    x.work = x.tmp / "missing/";
    const std::string before = Cwd();
    EXPECT_EQ(x.Run(0, x.out + "a.ttf"), -1);
    EXPECT_EQ(Cwd(), before);
    EXPECT_FALSE(s.hint.run);
    EXPECT_TRUE(Has(x.log.Text(), "*** warning: change working directory to \"" + x.work +
                                      "\" failed with error code -1 ***"));
  }
  {
    // a missing KFM file: the copy's status, no engine run
    Export x(false);
    Stubs s;
    Succeed(s, false);
    std::filesystem::remove(x.kfm);
    const int status = x.Run(2, x.out + "a.pfb");
    // The status is whatever the failed copy gives, so the test asks only that it is not 0.
    EXPECT_NE(status, 0);
    EXPECT_FALSE(s.hint.run);
    EXPECT_TRUE(roads_test::Listing(x.work).empty());
    EXPECT_TRUE(roads_test::Listing(x.out).empty());
  }
  {
    // an output that cannot be written: 13025 and 1, the working files are gone
    Export x(true);
    Stubs s;
    Succeed(s, true);
    // Both engine stages succeed here; it is the last step, copying the result to its target, that
    // fails. The working files must be removed even so.
    EXPECT_EQ(x.Run(0, x.tmp / "no/such/dir/a.ttf"), 1);
    EXPECT_TRUE(Has(x.log.Text(), "*** error: unable to copy file \"./zvxfont.ttf\""));
    EXPECT_TRUE(roads_test::Listing(x.work).empty());
  }
  {
    // a working file that cannot be written (a folder in its place): the road fails
    // with a line, cleans up and restores the current directory
    Export x(true);
    Stubs s;
    Succeed(s, true);
    // A folder with the name of a working file makes writing that file fail whatever the user's
    // rights are. The cleanup has to remove the folder too, as the empty listing at the end shows.
    std::filesystem::create_directory(x.work + "measure.bf");
    const std::string before = Cwd();
    EXPECT_EQ(x.Run(0, x.out + "a.ttf"), 1);
    EXPECT_EQ(Cwd(), before);
    EXPECT_FALSE(s.hint.run);
    EXPECT_TRUE(Has(x.log.Text(), "*** error: a working file of the export could not be written ***"));
    EXPECT_TRUE(roads_test::Listing(x.work).empty());
  }
  {
    // a Type 1 export whose PFM cannot be copied keeps the PFB and AFM and returns 1
    Export x(true);
    Stubs s;
    Succeed(s, true);
    // Unlike a PFB that is not there, an absent PFM does not fail the T1 step; it is noticed only
    // when the results are copied, after the PFB and AFM have reached their targets.
    s.type1.files.erase("zvxfont.pfm");
    EXPECT_EQ(x.Run(2, x.out + "a.pfb"), 1);
    EXPECT_EQ(ReadAll(x.out + "a.pfb"), "pfb");
    EXPECT_EQ(ReadAll(x.out + "a.afm"), "afm");
    EXPECT_FALSE(std::filesystem::exists(x.out + "a.pfm"));
  }
  {
    // relative paths of the caller keep their meaning in the working directory
    Export x(true);
    Stubs s;
    Succeed(s, true);
    const std::string before = Cwd();
    // The relative paths below start from here. The export changes into its working directory, so
    // it must resolve them before that, or src/font.qk would be looked for under work/.
    ASSERT_EQ(::chdir(x.tmp.path().c_str()), 0);
    x.font = "src/font.qk";
    x.kfm = "src/font.kfm";
    EXPECT_EQ(x.Run(0, "out/rel.ttf"), 0) << x.log.Text();
    EXPECT_EQ(ReadAll(x.out + "rel.ttf"), "ttf");
    // Goes back by hand, since the export restores only the directory it was called from, which is
    // the temporary folder.
    ASSERT_EQ(::chdir(before.c_str()), 0);
  }
}

TEST(ExportRoads, OpenTypeCffWithoutTheKitFailsClearly) {
  UseDataFolder();
  Export x(true);
  Stubs s;
  Succeed(s, true);
  // Names a program that does not exist, so the result does not depend on whether the kit is
  // installed on the machine. The setting is global and is reset right after the run, before the
  // log is checked.
  set_hot_kit_program(x.tmp / "nokit");
  EXPECT_NE(x.Run(3, x.out + "a.otf"), 0);
  set_hot_kit_program("");
  EXPECT_TRUE(Has(x.log.Text(), "HOT [FATAL] the OpenType kit \"" + x.tmp / "nokit" +
                                    "\" is not installed (Debian package afdko-bin)"));
  // The hinting and T1 stubs succeed before the kit is needed, so there are intermediate files to
  // clear away and no partial output may be left.
  EXPECT_TRUE(roads_test::Listing(x.out).empty());
  EXPECT_TRUE(roads_test::Listing(x.work).empty());
}
}  // namespace
