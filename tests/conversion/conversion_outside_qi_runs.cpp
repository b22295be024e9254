// The QI engine on a real font: the Latin letters and figures of DejaVu Sans as a QK
// font at body size 15000 (numbered as the suite's standard layout numbers them: A-Z
// 101-126, a-z 301-326, figures 510-519), through the converter's two-pass autohinting
// file, plain conversion (21) and a QI run (24); the QI typeface read back the way
// Velmora reads it.
#include <unistd.h>

#include <cmath>
#include <map>

#include "engine_fixture.h"
#include "outline_rings.h"
#include "engine_qi_data.h"
#include "engine_runs.h"
#include "file_access.h"
#include "lodrix.h"
#include "dejavu_run_font.h"
#include "real_glyphs.h"

namespace {

int quiet(int, const char*) { return 0; }

// Any other name gives 0. "C" gives 103, "c" 303 and "seven" 517; the three ranges hold 26 + 26 +
// 10 = 62 numbers, the count SetUp asserts.
int korrin_number(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return 101 + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return 301 + (name[0] - 'a');
  static const char* figures[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (int k = 0; k < 10; ++k)
    if (name == figures[k]) return 510 + k;
  return 0;
}

struct Glyphs {
  std::map<int, real_glyphs::Glyph> by_number;
};

class QIRunsDejaVu : public EngineTest {
 protected:
  // The command files name their fonts without a folder, so the process has to stand in the test's
  // directory, where the source font is written, before Run is called.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(write_dejavu_run_font(dir, &korrin_number, glyphs), "");
    ASSERT_EQ(glyphs.size(), 62u);
    char buf[4096];
    // An empty string records that getcwd failed; TearDown then has nowhere to return to and skips
    // the chdir.
    old = ::getcwd(buf, sizeof buf) ? buf : "";
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  }
  void TearDown() override {
    if (!old.empty() && ::chdir(old.c_str()) != 0) ADD_FAILURE() << "chdir";
    EngineTest::TearDown();
  }
  // Runs the engine in this process on a command file. The run passes only if qi1 returns 0 and no
  // protocol file exists afterwards; if one does, its text becomes the failure message.
  void Run(const std::string& commands) {
    state->block.command_file = dir.Write("run.bef", commands);
    std::vector<char> out(4096);
    testing::internal::CaptureStdout();
    EXPECT_EQ(qi1(&quiet, out.data()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ProtocolExists()) << Protocol();
  }
  // Reads the typeface the way Velmora does and compares it with the QK font.
  void ExpectSameOutlines(const std::string& path, int kind) {
    // An ASSERT here ends only this helper, so the calling test carries on with its next
    // statement.
    KorrinFileAccessParam src, out;
    std::snprintf(src.m_szFileName, sizeof src.m_szFileName, "%s", (dir / "zvxfont.qk").c_str());
    std::snprintf(out.m_szFileName, sizeof out.m_szFileName, "%s", path.c_str());
    src.m_nCommandCode = out.m_nCommandCode = 1;
    out.m_nContainerKind = kind;
    // Both fonts are open at the same time, so each needs a unit number of its own.
    src.m_nUnit = 41, out.m_nUnit = 42;
    src.AllocIOBuffer(), out.AllocIOBuffer();
    QKFontHeader hs{}, ho{};
    Lodrix_OpenExistingFont(&src, &hs);
    Lodrix_OpenExistingFont(&out, &ho);
    ASSERT_EQ(src.m_nStatus, 0);
    ASSERT_EQ(out.m_nStatus, 0) << path;
    EXPECT_EQ(ho.Word(QKFontHeader::kCharCount), 62);
    for (const auto& [n, g] : glyphs) {
      QKCharData a, b;
      Lodrix_GetCharKXY(&src, n, &a);
      Lodrix_GetCharKXY(&out, n, &b);
      ASSERT_LE(a.m_header[7], b.m_header[7]) << n;  // extremum points may come in
      // The point count may grow, but the number of contours must match exactly.
      EXPECT_EQ(a.m_nContours, b.m_nContours) << n;
      HandleClass ka(a.m_hKinds, 1), xa(a.m_hX, 1), ya(a.m_hY, 1), kb(b.m_hKinds, 1), xb(b.m_hX, 1), yb(b.m_hY, 1);
      const short *k1 = static_cast<short*>(ka.Lock()), *k2 = static_cast<short*>(kb.Lock());
      const float *x1 = static_cast<float*>(xa.Lock()), *x2 = static_cast<float*>(xb.Lock());
      const float *y1 = static_cast<float*>(ya.Lock()), *y2 = static_cast<float*>(yb.Lock());
      EXPECT_EQ(outline_rings::compare_shape(k1, x1, y1, a.m_header[7], k2, x2, y2, b.m_header[7], 30, 60), "")
          << "character " << n;
    }
    Lodrix_CloseFont(&src);
    Lodrix_CloseFont(&out);
  }
  // One block of commands up to its "run". It has no "end", so blocks can be joined, and the
  // caller must add "end" after the last one. The text in extra must end its own lines, as "run"
  // follows it directly.
  static std::string Pass(int ppa, const std::string& extra) {
    return "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nppa " + std::to_string(ppa) +
           "\nchs 3\nsgr 2\npgr 1000,1000\npto  10.0\npsh 1.0\nfli 11\nfst 1\npbm   1.0\n" + extra + "run\n";
  }

  std::map<int, real_glyphs::Glyph> glyphs;
  std::string old;
};

TEST_F(QIRunsDejaVu, TwoPassAutohintingGivesAQITypefaceVelmoraOpens) {
  // Both passes stand in one command file and name the same zvxfont.qi; "fhl 0" goes to the first
  // pass only.
  Run(Pass(13, "fhl 0\n") + "chi\n" + Pass(25, "") + "end\n");
  ExpectSameOutlines(dir / "zvxfont.qi", KorrinFileAccessParam::kQIFile);
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kOpenReadOnly, f, (dir / "zvxfont.qi").c_str(), 0, st);
  // Must stop the test on failure, because the lines below read through f, which starts out null.
  ASSERT_EQ(st, 0);
  // For example, 10935 = 729 * 15 passes and 10936 fails.
  for (int v : {f->metrics.em_size, f->metrics.cap_height, f->metrics.x_height, f->metrics.distance})
    EXPECT_EQ(v % 15, 0) << v;
  EXPECT_EQ(f->fogl.first[0], f->metrics.cap_height);
  EXPECT_EQ(f->fogl.first[1], f->metrics.x_height);
  EXPECT_EQ(f->fogl.first[2], 0);
  // The distance is kept as a positive size in the metrics but as a position below zero here: 3000
  // there is -3000 here.
  EXPECT_EQ(f->fogl.first[3], -f->metrics.distance);
  qifile_command(qi::kClose, f, (dir / "zvxfont.qi").c_str(), 0, st);
}

TEST_F(QIRunsDejaVu, PlainConversionAndAQIRun) {
  dir.Write("all.pa", "l\nhvx\nend\n");
  // Two jobs in one command file, each with its own "typ" and "run"; the single "end" follows the
  // second.
  Run("arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,plain.qk\nchs 3\nppa 21\nrun\n"
      "typ zvxfont.qk,groups.da,hinted.qi\nchs 3\nppa 24\npgr 1000,1000\nrun\nend\n");
  ExpectSameOutlines(dir / "plain.qk", 0);
  ExpectSameOutlines(dir / "hinted.qi", KorrinFileAccessParam::kQIFile);
}

}  // namespace
