// The TrueType run (unhinted) over QI typefaces of 3,000 and 20,000 characters, each
// listed in the layout table once with its own code and name, every tenth one also as a
// composite of two others.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine_run_bench.h"
#include "engine_qi_data.h"
#include "engine_records.h"
#include "qi_file.h"
#include "tt_run.h"

namespace {

using engine_run_bench::Folder;

// A character of two rectangles (a bar and a dot), shifted by its number.
void character(CharacterRecord& r, long number) {
  const float d = static_cast<float>(number % 97);
  const float boxes[2][4] = {{0, 0, 1500 + d, 9000}, {3000, 10000 + d, 4500, 11500}};
  grow_point_arrays(r.points, 10);
  grow_contour_arrays(r.contours, 2);
  r.points.count = 10;
  r.contours.count = 2;
  int at = 0;
  for (int c = 0; c < 2; ++c) {
    const float* b = boxes[c];
    const float xs[5] = {b[0], b[2], b[2], b[0], b[0]}, ys[5] = {b[1], b[1], b[3], b[3], b[1]};
    for (int i = 0; i < 5; ++i, ++at) {
      r.points.kind[std::size_t(at)] = i == 0 ? 12 : 13;
      r.points.x[std::size_t(at)] = xs[i];
      r.points.y[std::size_t(at)] = ys[i];
    }
    r.contours.last_point[std::size_t(c)] = at - 1;
  }
  r.number = static_cast<std::uint32_t>(number);
  r.advance = 5000;
  r.lsb = 0;
}

void BM_TrueTypeRun(benchmark::State& s) {
  const long n = s.range(0);
  Folder f("bench-ttruns");
  QI_FILE* qi = nullptr;
  int st = 0;
  qifile_command(qi::kCreate, qi, (f.dir + "/font.qi").c_str(), 0, st);
  for (long k = 1; k <= n && st == 0; ++k) {
    CharacterRecord r;
    character(r, k);
    long number = k;
    st = qi_character_io(4, qi, r, number);
  }
  qifile_command(qi::kSave, qi, (f.dir + "/font.qi").c_str(), 0, st);
  qifile_command(qi::kClose, qi, (f.dir + "/font.qi").c_str(), 0, st);
  std::ofstream(f.dir + "/font.kfm") << "StartFontMetrics 2.0\nFontFamilyName Bench\nSubfamilyName Regular\n"
                                        "EndFontMetrics\n";
  {
    std::ofstream cha(f.dir + "/font.cha");
    cha << "Version 002.000;;\nStarttable;;\nKorrinNum;KorrinComp;KorrinComp;PSName;UNINum\n";
    for (long k = 1; k <= n; ++k) {
      cha << k << ";";
      if (k % 10 == 0 && k > 2) cha << k - 1 << ";" << k - 2;
      else cha << ";";
      cha << ";g" << k << ";" << (0xE000 + k) << "\n";
    }
    cha << "Endtable;;\n";
  }
  std::ofstream(f.dir + "/tt.bef") << "arc 9999,9999,9999\ntyp font.qi,font,font\nfli 1\nsgr 2048\nrun\nend\n";
  engine_run_bench::time_engine_run(s, f.dir, "TT Processing", "tt.bef", run_qi_to_truetype);
  if (!std::ifstream(f.dir + "/font.ttf").good()) s.SkipWithError("no font written");
}
BENCHMARK(BM_TrueTypeRun)->Arg(3000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
