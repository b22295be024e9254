// A single character save (write and flush, Lodrix_SaveCharKXY_New) of a QK font and of
// a QI typeface of N characters, through the rollback journal (BM_SaveJournaled/N) and
// without it (BM_SaveUnprotected/N: the font's folder cannot hold the journal, saves
// allowed without one; the font is still synced at the end of the save). The time of a
// save stays flat in N: the journal holds the bytes the save overwrites, not the font.
// The fonts lie in $TMPDIR (default /tmp), so the syncs are those of that disk (they are
// made on /dev/shm and copied there).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "glyph_header.h"
#include "file_access.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_file.h"
#include "qk_char_data.h"
#include "record_file.h"
#include "save_journal.h"

namespace {

void box(QKCharData& g, int n, int v) {
  const short kinds[5] = {12, 13, 13, 13, 13};
  const float w = 200.0f + static_cast<float>(n % 500), h = 300.0f + static_cast<float>(v % 97);
  const float x[5] = {0, w, w, 0, 0}, y[5] = {0, 0, h, h, 0};
  g.FreeArrays();
  GetMemory(&g.m_hKinds, 10);
  GetMemory(&g.m_hX, 20);
  GetMemory(&g.m_hY, 20);
  GetMemory(&g.m_hSelect, 20);
  {
    HandleClass k(g.m_hKinds, 1), vx(g.m_hX, 1), vy(g.m_hY, 1);
    std::memcpy(k.Lock(), kinds, sizeof kinds);
    std::memcpy(vx.Lock(), x, sizeof x);
    std::memcpy(vy.Lock(), y, sizeof y);
  }
  std::memset(g.m_header, 0, sizeof g.m_header);
  g.m_header[2] = 3, g.m_header[3] = static_cast<std::int16_t>(n), g.m_header[5] = 12, g.m_header[7] = 5;
  g.m_header[16] = 1;
  g.m_lLeftEdge = -50;
  g.m_lRightEdge = static_cast<int>(w) + 60;
  std::vector<std::int16_t> area(64, 0);
  int st = 0;
  fkhqk_(kinds, x, y, 5, area.data(), static_cast<int>(area.size()), st);
  Jorrel_UpdateContourHeader(&g, area.data());
  { QKUpdateClass guard(&g); }
}

struct Font {
  KorrinFileAccessParam param;
  QKFontHeader header{};
  Font(const std::string& path, bool qi, int command) {
    param.m_nContainerKind = qi ? KorrinFileAccessParam::kQIFile : KorrinFileAccessParam::kRecordFileQK;
    std::snprintf(param.m_szFileName, sizeof param.m_szFileName, "%s", path.c_str());
    param.m_nUnit = 40;
    param.m_nCommandCode = command;
    param.AllocIOBuffer();
    Lodrix_OpenFont(&param, &header);
  }
  ~Font() { Lodrix_CloseFont(&param); }
  int save(int n, int v) {
    QKCharData g;
    box(g, n, v);
    int w = 0, f = 0;
    Lodrix_SaveCharKXY_New(0, &param, n, &g, &w, &f);
    return w ? w : f;
  }
};

void run(benchmark::State& state, bool qi, bool journaled) {
  const int count = static_cast<int>(state.range(0));
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/korrin-bench-XXXXXX";
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = dir + (qi ? "/b.qi" : "/b.qk");
  {
    // Made on the memory file system (where a sync costs nothing), then copied.
    std::string made = "/dev/shm/korrin-bench-XXXXXX";
    if (!::mkdtemp(made.data())) made = dir;
    const std::string first = made + (qi ? "/m.qi" : "/m.qk");
    {
      Font f(first, qi, qi ? 2 : 1);
      for (int n = 1; n <= count; ++n) f.save(n, 1);
    }
    std::error_code ec;
    if (first != path) {
      std::filesystem::copy_file(first, path, ec);
      std::filesystem::remove_all(made, ec);
    }
  }
  if (!journaled) ::mkdir(save_journal::path_of(path).c_str(), 0755);
  {
    Font f(path, qi, 1);
    if (!journaled) {
      if (qi) f.param.m_pQIFile->options.unprotected_saves = true;
      else record_file::allow_unprotected_saves(40, true);
    }
    int v = 2, n = 1;
    for (auto _ : state) {
      if (f.save(n, v) != 0) {
        state.SkipWithError("the save failed");
        break;
      }
      if (++n > count) n = 1, ++v;
    }
  }
  state.counters["characters"] = count;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void BM_SaveJournaledQK(benchmark::State& s) { run(s, false, true); }
void BM_SaveUnprotectedQK(benchmark::State& s) { run(s, false, false); }
void BM_SaveJournaledQI(benchmark::State& s) { run(s, true, true); }
void BM_SaveUnprotectedQI(benchmark::State& s) { run(s, true, false); }
BENCHMARK(BM_SaveJournaledQK)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveUnprotectedQK)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveJournaledQI)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveUnprotectedQI)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
