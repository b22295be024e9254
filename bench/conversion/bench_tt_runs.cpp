// The unhinted TrueType run over QI typefaces of the glyphs of real fonts (DejaVu Sans,
// TeX Gyre Heros, Latin Modern Roman 10), beside fontTools building a TrueType font from
// the same source font in a child python run (tt_peer.py; a CFF font's cubics made
// quadratic by cu2qu). The glyphs are read and the typeface written outside the timed
// loop; each iteration times the run and then the peer (processor times of each), and
// the counters give the ratio of the sums (aim: 1.5) and the stored points of the run's
// font beside the source font's (aim: 1.3).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine_run_bench.h"
#include "real_font_typeface.h"
#include "tt_run.h"

namespace {

using engine_run_bench::Folder;

using real_font_typeface::processor_seconds;

struct Source {
  const char* path;
  double units_per_em;
};
const Source kSources[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 2048},
    {"/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf", 1000},
    {"/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf", 1000},
};

// Writes the typeface, its metrics and layout table; the number of characters.
long make_typeface(const Folder& f, const Source& src) {
  std::ofstream cha(f.dir + "/font.cha");
  cha << "Version 002.000;;\nStarttable;;\nKorrinNum;KorrinComp;KorrinComp;PSName;UNINum\n";
  const long n = real_font_typeface::make_typeface(f.dir + "/font.qi", src.path, src.units_per_em, [&](long k) {
    cha << k << ";;;g" << k << ";" << (0xE000 + k) << "\n";
  });
  cha << "Endtable;;\n";
  std::ofstream(f.dir + "/font.kfm") << "StartFontMetrics 2.0\nFontFamilyName Bench\nSubfamilyName Regular\n"
                                        "EndFontMetrics\n";
  std::ofstream(f.dir + "/tt.bef") << "arc 9999,9999,9999\ntyp font.qi,font,font\nfli 1\nsgr 2048\nrun\nend\n";
  return n;
}

// The peer's own seconds (and, with `ours`, the points of both fonts) from its output.
bool run_peer(const Source& src, const Folder& f, const std::string& ours, double& seconds, double& source_points,
              double& our_points) {
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/bench/conversion/tt_peer.py '" +
                          src.path + "' '" + f.dir + "/peer.ttf' 1 " + (ours.empty() ? "" : "'" + ours + "'");
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return false;
  char line[256];
  bool ok = false;
  while (std::fgets(line, sizeof line, p)) {
    if (std::sscanf(line, "seconds %lf", &seconds) == 1) ok = true;
    std::sscanf(line, "points %lf %lf", &source_points, &our_points);
  }
  return ::pclose(p) == 0 && ok;
}

void BM_TrueTypeRunRealFont(benchmark::State& s) {
  const Source& src = kSources[s.range(0)];
  if (!std::filesystem::exists(src.path)) {
    s.SkipWithError("font not installed");
    return;
  }
  Folder f("bench-ttruns");
  const long n = make_typeface(f, src);
  if (n == 0) {
    s.SkipWithError("no typeface made");
    return;
  }
  double ours = 0, peer = 0;
  for (auto _ : s) {
    double run = 0;
    {
      engine_run_bench::EngineRun engine(s, f.dir);
      engine.once("TT Processing", "tt.bef", [&](std::nullptr_t) {
        const double start = processor_seconds();
        run_qi_to_truetype(nullptr);
        run = processor_seconds() - start;
      });
    }
    double peer_seconds = 0, a = 0, b = 0;
    if (!run_peer(src, f, "", peer_seconds, a, b)) {
      s.SkipWithError("the fontTools peer failed");
      return;
    }
    s.SetIterationTime(run);
    ours += run;
    peer += peer_seconds;
  }
  double source_points = 0, our_points = 0, unused = 0;
  if (!run_peer(src, f, f.dir + "/font.ttf", unused, source_points, our_points)) {
    s.SkipWithError("no font written");
    return;
  }
  if (const char* keep = std::getenv("KORRIN_KEEP_TT"))  // the run's font, to compare it afterwards
    std::filesystem::copy_file(f.dir + "/font.ttf", std::string(keep) + "/tt-run-" + std::to_string(s.range(0)) + ".ttf",
                               std::filesystem::copy_options::overwrite_existing);
  s.counters["characters"] = double(n);
  s.counters["ms_a_char"] = 1000 * ours / double(s.iterations()) / double(n);
  s.counters["peer_s"] = peer / double(s.iterations());
  s.counters["ratio"] = peer > 0 ? ours / peer : 0;
  s.counters["points_ratio"] = source_points > 0 ? our_points / source_points : 0;
}
BENCHMARK(BM_TrueTypeRunRealFont)
    ->ArgName("dejavu_heros_lmr10")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
