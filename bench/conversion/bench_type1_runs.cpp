// The Type 1 run (hinted, with kerning) over a QI typeface of 1,000 characters, each
// listed in the layout table with its own name and code, every tenth one also as a
// composite of two others; the run writes the font program, PFB, PFM and AFM. Beside it
// the same run over a QI typeface of every glyph of DejaVu Sans, timed in turns with
// afdko's tx writing a PFB of the same font (processor times; "ratio", aim 4).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine_run_bench.h"
#include "engine_qi_data.h"
#include "engine_records.h"
#include "qi_file.h"
#include "real_font_typeface.h"
#include "type1_run.h"

namespace {

using engine_run_bench::Folder;

// A character of a bar with stem hints and a round dot of curve points, shifted by its
// number.
void character(CharacterRecord& r, long number) {
  // 0 to 96, so that neighbouring characters differ in bar width and dot height; the outlines
  // repeat after 97 numbers.
  const float d = static_cast<float>(number % 97);
  // Room for the 18 points set below: 5 of the bar and 13 of the dot.
  grow_point_arrays(r.points, 20);
  grow_contour_arrays(r.contours, 2);
  int at = 0;
  const float xs[5] = {0, 1500 + d, 1500 + d, 0, 0}, ys[5] = {0, 0, 9000, 9000, 0};
  for (int i = 0; i < 5; ++i, ++at) {
    r.points.kind[std::size_t(at)] = i == 0 ? 12 : 13;
    r.points.x[std::size_t(at)] = xs[i];
    r.points.y[std::size_t(at)] = ys[i];
  }
  // An inclusive index: 4 for the bar, and 17 for the dot further down.
  r.contours.last_point[0] = at - 1;
  for (int i = 0; i <= 12; ++i, ++at) {
    // The remainder takes the thirteenth point back to angle 0, so it equals the first exactly; a
    // full turn through cos and sin could miss it by a rounding error.
    const double a = 2 * 3.14159265358979 * (i % 12) / 12.0;
    // Kind 12 starts a contour as in the bar, but the points after it are 14, curve points,
    // instead of 13.
    r.points.kind[std::size_t(at)] = i == 0 ? 12 : 14;
    r.points.x[std::size_t(at)] = static_cast<float>(3750 + 900 * std::cos(a));
    r.points.y[std::size_t(at)] = static_cast<float>(10800 + d + 900 * std::sin(a));
  }
  r.contours.last_point[1] = at - 1;
  r.points.count = at;
  r.contours.count = 2;
  r.number = static_cast<std::uint32_t>(number);
  r.advance = 6000;
  r.lsb = 0;
  // Worked out by hand from the two shapes and to be changed with them: the dot sets the right
  // edge, 3750 + 900, and the top, 10800 + d + 900.
  r.xmin = 0, r.xmax = 4650, r.ymin = 0, r.ymax = 11700 + d;
  // Stems between lines: the bar's height and width.
  const std::int16_t h[4] = {0, 2, 0, 0}, v[4] = {0, 1, 0, 0};
  // Height goes to kind 4 and width to kind 5; r.hints must already point to a hint table.
  grow_hint_list(r.hints->Kind(4), h);
  grow_hint_list(r.hints->Kind(5), v);
}

void BM_Type1Run(benchmark::State& s) {
  const long n = s.range(0);
  Folder f("bench-t1runs");
  QI_FILE* qi = nullptr;
  int st = 0;
  qifile_command(qi::kCreate, qi, (f.dir + "/font.qi").c_str(), 0, st);
  for (long k = 1; k <= n && st == 0; ++k) {
    CharacterRecord* r = new_character_record(4, 40);
    character(*r, k);
    long number = k;
    st = qi_character_io(4, qi, *r, number);
    free_character_record(r);
  }
  // Saved and closed before the run, which opens the typeface again by its name in t1.bef.
  qifile_command(qi::kSave, qi, (f.dir + "/font.qi").c_str(), 0, st);
  qifile_command(qi::kClose, qi, (f.dir + "/font.qi").c_str(), 0, st);
  std::ofstream(f.dir + "/font.kfm") << "StartFontMetrics 3.0\nFontName Bench-Regular\nBodysize 15000\n"
                                        "EndFontMetrics\n";
  std::ofstream(f.dir + "/font.st") << "StdHW 600\nStdVW 100\nhstem 600, 610,\nvstem 100, 106,\n";
  {
    // The block closes both streams, so the layout table and the kerning file are complete on disk
    // when the run reads them.
    std::ofstream cha(f.dir + "/font.cha");
    cha << "Version 002.000;;\nStarttable;;\nKorrinNum;KorrinComp;KorrinComp;PSName;ANNum\n";
    for (long k = 1; k <= n; ++k) {
      cha << k << ";";
      // Fills the two KorrinComp columns of every tenth row and leaves them empty in the others:
      // 10 gives "10;9;8;g10;42", 11 gives "11;;;g11;43".
      if (k % 10 == 0 && k > 2) cha << k - 1 << ";" << k - 2;
      else cha << ";";
      // Codes stay within 32 to 255 and so repeat every 224 characters: 1 and 225 both get 33.
      cha << ";g" << k << ";" << (k % 224 + 32) << "\n";
    }
    cha << "Endtable;;\n";
    std::ofstream afm(f.dir + "/kern.af");
    afm << "StartFontMetrics 3.0\nStartKernData\nStartKernPairs 2000\n";
    // The remainders keep both names within g1 to gn. With n = 1000 the second thousand lists the
    // pairs of the first again with other values: k = 1 gives g2 g8 -1, k = 1001 gives g2 g8 -11.
    // The loop count must match the 2000 declared above.
    for (long k = 1; k <= 2000; ++k) afm << "KPX g" << (k % n + 1) << " g" << ((k * 7) % n + 1) << " -" << k % 90 << "\n";
    afm << "EndKernPairs\nEndKernData\nEndFontMetrics\n";
  }
  std::ofstream(f.dir + "/t1.bef") << "arc 9999,9999,9999\ntyp font.qi,kern.af,font.t1\nfli 0\nrun\nend\n";
  engine_run_bench::time_engine_run(s, f.dir, "T1 Processing", "t1.bef", convert_qi_to_type1);
  // The files are checked once the timing is over; one that is missing marks the benchmark as
  // failed.
  for (const char* out : {"/font.t1", "/font.pfb", "/font.pfm", "/font.afm"})
    if (!std::ifstream(f.dir + out).good()) s.SkipWithError("an output file was not written");
}
BENCHMARK(BM_Type1Run)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kTx = "/usr/libexec/afdko/tx";

// Processor seconds (user and system) of the children waited for so far.
double children_seconds() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void BM_Type1RunDejaVuVsTx(benchmark::State& s) {
  if (!std::filesystem::exists(kDejaVu) || ::access(kTx, X_OK) != 0) {
    s.SkipWithError("DejaVu Sans or afdko's tx not installed");
    return;
  }
  Folder f("bench-t1dejavu");
  long n = 0;
  {
    std::ofstream cha(f.dir + "/font.cha");
    cha << "Version 002.000;;\nStarttable;;\nKorrinNum;KorrinComp;KorrinComp;PSName;ANNum\n";
    // The callback adds one row for a character as the typeface is made, so the table lists the
    // same numbers as font.qi; a result of 0 ends the benchmark below.
    n = real_font_typeface::make_typeface(f.dir + "/font.qi", kDejaVu, 2048, [&](long k) {
      cha << k << ";;;g" << k << ";" << (k % 224 + 32) << "\n";
    });
    cha << "Endtable;;\n";
  }
  if (n == 0) {
    s.SkipWithError("no typeface made");
    return;
  }
  std::ofstream(f.dir + "/font.kfm") << "StartFontMetrics 3.0\nFontName Bench-Regular\nBodysize 15000\n"
                                        "EndFontMetrics\n";
  std::ofstream(f.dir + "/font.st") << "StdHW 1300\nStdVW 1350\nhstem 1300, 1310,\nvstem 1350, 1360,\n";
  // The command file names a kerning file, so one is written with no pairs in it.
  std::ofstream(f.dir + "/kern.af") << "StartFontMetrics 3.0\nStartKernData\nStartKernPairs 0\nEndKernPairs\n"
                                       "EndKernData\nEndFontMetrics\n";
  std::ofstream(f.dir + "/t1.bef") << "arc 9999,9999,9999\ntyp font.qi,kern.af,font.t1\nfli 0\nrun\nend\n";
  const std::string tx = std::string(kTx) + " -t1 -pfb " + kDejaVu + " " + f.dir + "/peer.pfb > /dev/null 2>&1";
  double ours = 0, peer = 0;
  {
    // One engine serves all iterations, and it ends with this block, before the output is checked.
    engine_run_bench::EngineRun engine(s, f.dir);
    for (auto _ : s) {
      double run = 0;
      engine.once("T1 Processing", "t1.bef", [&](std::nullptr_t) {
        // The clock is read inside the callback, so whatever once does around it stays out of the
        // measured time.
        const double start = real_font_typeface::processor_seconds();
        convert_qi_to_type1(nullptr);
        run = real_font_typeface::processor_seconds() - start;
      });
      // std::system waits for its child, so the growth of this sum over the call is the time of tx
      // together with the shell that starts it.
      const double before = children_seconds();
      if (std::system(tx.c_str()) != 0) {
        s.SkipWithError("tx failed");
        return;
      }
      peer += children_seconds() - before;
      ours += run;
      // With UseManualTime the reported time is this value alone; the time of tx shows only in the
      // counters.
      s.SetIterationTime(run);
    }
  }
  if (!std::ifstream(f.dir + "/font.pfb").good()) s.SkipWithError("no PFB written");
  // The variable names a folder that must exist, as this form of copy_file throws on failure;
  // files from an earlier run are overwritten.
  if (const char* keep = std::getenv("KORRIN_KEEP_T1"))  // the run's files, to compare them afterwards
    for (const char* out : {"font.pfb", "font.afm", "font.pfm"})
      std::filesystem::copy_file(f.dir + "/" + out, std::string(keep) + "/" + out,
                                 std::filesystem::copy_options::overwrite_existing);
  s.counters["characters"] = double(n);
  s.counters["run_s"] = ours / double(s.iterations());
  s.counters["tx_s"] = peer / double(s.iterations());
  // The ratio of the summed times, not a mean of ratios; 0 stands for a peer time of zero.
  s.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_Type1RunDejaVuVsTx)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
