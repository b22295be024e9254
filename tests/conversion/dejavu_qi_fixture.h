// A QI typeface made from DejaVu Sans for the generator runs: the Latin letters, figures,
// the dieresis and Adieresis as a QK font at body size 15000 (the header's heights those
// of H, x and p), through the converter's two-pass autohinting file into "zvxfont.qi"
// with a KFM file the QI library writes, in the test folder, which is the current
// directory while a test runs.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dejavu_run_font.h"
#include "engine_fixture.h"
#include "engine_messages.h"
#include "engine_runs.h"
#include "file_access.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_file.h"
#include "real_glyphs.h"

inline int korrin_number(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return 101 + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return 301 + (name[0] - 'a');
  static const char* figures[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (int k = 0; k < 10; ++k)
    if (name == figures[k]) return 510 + k;
  if (name == "dieresis") return 751;
  if (name == "Adieresis") return 2005;
  return 0;
}

class DejaVuQiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const std::string error = write_dejavu_run_font(dir, korrin_number, glyphs, true);
    ASSERT_EQ(error, "");
    ASSERT_EQ(glyphs.size(), 64u);
    char buf[4096];
    old = ::getcwd(buf, sizeof buf) ? buf : "";
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    // The two-pass autohinting file of the converter.
    const std::string pass = "chs 3\nsgr 2\npgr 1000,1000\npto  10.0\npsh 1.0\nfli 11\nfst 1\npbm   1.0\n";
    state->block.command_file =
        dir.Write("qi.bef", "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nppa 13\n" + pass +
                                "fhl 0\nrun\nchi\narc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nppa 25\n" +
                                pass + "run\nend\n");
    std::vector<char> out(4096);
    testing::internal::CaptureStdout();
    qi1([](int, const char*) { return 0; }, out.data());
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(ProtocolExists()) << Protocol();
    close_protocol_file_();
    // The KFM file beside the typeface, as the QI library writes it.
    QI_FILE info;
    const struct {
      int id;
      const char* text;
      long number;
    } keys[] = {{18, "Copyright (c) 2026 Korrin test fonts", 0}, {19, "DejaVu Test", 0},
                {20, "DejaVuTest-Regular", 0},                  {26, "1.10", 0},
                {269, "DejaVu Test", 0},                        {270, "Regular", 0},
                {67, nullptr, 0},                               {265, nullptr, 13670},
                {266, nullptr, -3479},                          {24, nullptr, -1300},
                {25, nullptr, 645},                             {22, "false", 0}};
    for (const auto& k : keys) ASSERT_EQ(qifile_set_key(&info, k.id, k.number, k.text, 1), 0) << k.id;
    ASSERT_EQ(qifile_write_kfm(info.finf, 1, (dir / "zvxfont.kfm").c_str()), 0);
  }
  void TearDown() override {
    if (!old.empty() && ::chdir(old.c_str()) != 0) ADD_FAILURE() << "chdir";
    EngineTest::TearDown();
  }

  std::map<int, real_glyphs::Glyph> glyphs;
  std::string old;
};
