// The QI engine: a QI run (run function 24) over a QK typeface of 1,000 characters with
// the stem data of its group, and the stem statistics of 100,000 measured widths.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_runs.h"
#include "engine_state.h"
#include "engine_stems.h"
#include "velmora_fonts.h"

namespace {

// The engine benchmark writes a typeface and its job files into a temporary folder, makes that the
// working directory and runs qi1 once per iteration, with the clock stopped while the old output
// is deleted and the engine state is set up again. The redirected output, the selected engine and
// the working directory are undone after the loop, in that order. The stem benchmark needs no
// files and measures a list of generated widths.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Folder {
  std::string dir, old;
  Folder() {
    char tmpl[] = "/tmp/bench-qiruns-XXXXXX";
    dir = ::mkdtemp(tmpl) ? tmpl : ".";
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) old = buf;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

int quiet(int, const char*) { return 0; }

void BM_Qi1RunFunction24(benchmark::State& s) {
  Folder f;
  velmora_fonts::MakeFont(f.dir + "/font.qk", 0, 1000, 1);
  write(f.dir + "/groups.da", "typ ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
  write(f.dir + "/all.bf", "chi\ncha\nend\n");
  write(f.dir + "/keychar.bf", "chi\nchs 2,3,4\nend\n");
  write(f.dir + "/all.pa", "l\nhvx\nxsm  15.00,\ntxs   0.37,\nxss   100,\nend\n");
  // The run starts from this file, which names the typeface, the group list and the output without
  // a folder; they are found because of the chdir that follows.
  write(f.dir + "/run.bef", "arc 9999,9999,9999\ntyp font.qk,groups.da,font.qi\nchs 1\nppa 24\npgr 1000,1000\nrun\nend\n");
  if (::chdir(f.dir.c_str()) != 0) s.SkipWithError("chdir");
  EngineState e;
  select_engine(&e);
  // The line of every stored character goes to /dev/null during the runs.
  std::fflush(stdout);
  // The duplicate keeps the real standard output reachable, so that it can be put back after the
  // loop.
  const int saved_fd = ::dup(1);
  std::FILE* null_out = std::fopen("/dev/null", "w");
  if (null_out) ::dup2(::fileno(null_out), 1);
  for (auto _ : s) {
    s.PauseTiming();
    std::filesystem::remove(f.dir + "/font.qi");
    init_engine_units_();
    init_command_table_();
    init_engine_list_limit_();
    e.protocol.directory = f.dir;
    e.block.title = "QI Processing";
    // Blanks fill the title up to 80 characters.
    e.block.title.resize(80, ' ');
    e.block.command_file = f.dir + "/run.bef";
    s.ResumeTiming();
    std::vector<char> out(4096);
    benchmark::DoNotOptimize(qi1(&quiet, out.data()));
  }
  // This flush has to come before the descriptor is restored, or buffered lines of the runs would
  // appear on the real output.
  std::fflush(stdout);
  if (saved_fd >= 0) ::dup2(saved_fd, 1), ::close(saved_fd);
  if (null_out) std::fclose(null_out);
  // The engine state is a local variable, so it is deselected before the function returns.
  select_engine(nullptr);
  if (!f.old.empty() && ::chdir(f.old.c_str()) != 0) s.SkipWithError("chdir back");
}
BENCHMARK(BM_Qi1RunFunction24)->Unit(benchmark::kMillisecond);

void BM_MeasureStemWidths(benchmark::State& s) {
  StemList list;
  new_stem_list(list);
  // The fixed seed gives the same widths in every run with the same standard library, which keeps
  // timings comparable.
  std::mt19937 rng(7);
  std::normal_distribution<double> a(1500, 60), b(3200, 90);
  // Every third width, starting with i = 0, comes from the group around 3200, the others from the
  // group around 1500: 33,334 against 66,666. The list is filled before the timed loop.
  for (int i = 0; i < 100000; ++i) push_stem_width(list, (i % 3) ? a(rng) : b(rng), i);
  AnalysisParameters p;
  p.StemWindow = 4;
  p.PixelSizeX = p.PixelSizeY = 15;
  StemTable t;
  new_stem_table(t);
  for (auto _ : s) benchmark::DoNotOptimize(measure_stem_widths(list, t, p, 'x'));
}
BENCHMARK(BM_MeasureStemWidths)->Unit(benchmark::kMillisecond);

}  // namespace
