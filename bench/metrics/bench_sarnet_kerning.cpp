// The kerning run: DejaVu Sans (6,253 glyphs) with its 2,727 kern pairs (aim: under
// 150 ms); KPXALL on Liberation Sans, about 6.8 million pairs, limit 1000 (aim: under 5 s,
// peak memory reported); the duplicate check of 99,998 class-expanded pairs (aim: under
// 100 ms). The layouts and kern pair files are made from the fonts' cmap and kern tables.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kern_context.h"
#include "kern_names.h"
#include "kern_pairs.h"
#include "kern_truetype.h"

namespace {
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Scratch input for one benchmark: a layout and a kern pair file built from the font itself. The
// constructor writes them, the destructor removes the whole directory, so the object must outlive
// each run that reads its paths.
struct Files {
  std::string dir, cha, krn;
  explicit Files(const char* font, bool all) {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array, not a
    // pointer to a literal.
    char tmpl[] = "/tmp/bench_sarnet_kerning_XXXXXX";
    dir = mkdtemp(tmpl);
    cha = dir + "/layout.cha", krn = dir + "/pairs.krn";
    SfntFont* f = nullptr;
    if (sarnet::read_sfnt_font(&f, font)) return;
    SfntTable *cmap = nullptr, *kern = nullptr;
    find_sfnt_table(f, sfnt_tag("cmap"), &cmap);
    const CmapMap win = find_windows_format4_map(cmap->data, cmap->length);
    std::map<int, std::string> name_of;
    std::FILE* o = std::fopen(cha.c_str(), "w");
    std::fprintf(o, "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;UNINum\n");
    for (std::uint32_t u = 0x20; u < 0xFFFF; ++u) {
      const int g = format4_glyph(win, u);
      // Glyph 0 means that the font has no glyph for the code. A glyph reached from several codes
      // keeps the name of the lowest: if U+0020 and U+00A0 share one, only uni0020 is written.
      if (g == 0 || name_of.count(g)) continue;
      char name[16];
      std::snprintf(name, sizeof name, "uni%04X", u);
      name_of[g] = name;
      // The map has already grown by this glyph, so its size serves as a running number that
      // starts at 1 without gaps.
      std::fprintf(o, "%zu;%s;x%04X\n", name_of.size(), name, u);
    }
    std::fprintf(o, "Endtable;;\n");
    std::fclose(o);
    o = std::fopen(krn.c_str(), "w");
    std::fprintf(o, "StartKernData\nStartKernPairs\n");
    if (all) {
      std::fprintf(o, "KPXALL\n");
    } else if (find_sfnt_table(f, sfnt_tag("kern"), &kern)) {
      const std::uint8_t* p = kern->data;
      // In a version 0 kern table the big-endian pair count of the first subtable is at byte 10:
      // 0x0A 0xA7 gives 10 * 256 + 167 = 2727.
      const int n = p[10] << 8 | p[11];
      for (int i = 0; i < n; ++i) {
        // Pairs start at byte 18, six bytes each: left glyph, right glyph, value. Pair 2 is at 18
        // + 12 = 30. Only the two glyphs are used here, and a pair with an unnamed glyph is left
        // out.
        const std::uint8_t* e = p + 18 + 6 * i;
        const int a = e[0] << 8 | e[1], b = e[2] << 8 | e[3];
        if (name_of.count(a) && name_of.count(b)) std::fprintf(o, "KPX %s %s\n", name_of[a].c_str(), name_of[b].c_str());
      }
    }
    std::fprintf(o, "EndKernPairs\nEndKernData\n");
    std::fclose(o);
    free_sfnt_font(&f);
  }
  ~Files() { std::filesystem::remove_all(dir); }
};

void Run(benchmark::State& state, const char* font, bool all, int limit) {
  Files files(font, all);
  long pairs = 0;
  for (auto _ : state) {
    KernPairList* list = nullptr;
    NameList* names = nullptr;
    std::int32_t tracking = 0;
    int top = 0;
    const int st = kern_run(files.cha.c_str(), files.krn.c_str(), nullptr, font, 12 << 16, 12 << 16, &list, &tracking,
                            &top, nullptr, limit, 65536, 0, &names);
    if (st) {
      state.SkipWithError("kern_run failed");
      break;
    }
    // The total must be taken before the list is freed. The frees are inside the timed loop, so
    // their cost is part of the result.
    pairs = kern_pair_total(list);
    kern_pairs_free(list);
    name_list_free(names);
    kern_subst_free();
  }
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  state.counters["pairs"] = static_cast<double>(pairs);
  // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, so benchmarks that
  // ran earlier can raise it.
  state.counters["peak_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_KernRunDejaVuSans(benchmark::State& state) { Run(state, kDejaVu, false, 0); }
BENCHMARK(BM_KernRunDejaVuSans)->Unit(benchmark::kMillisecond);

void BM_KpxAllLiberationSansLimit1000(benchmark::State& state) { Run(state, kLiberation, true, 1000); }
BENCHMARK(BM_KpxAllLiberationSansLimit1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DuplicateCheck99998Pairs(benchmark::State& state) {
  // Two classes of 316 members expanded: 99,856 pairs, and 142 written twice.
  std::vector<std::string> names;
  // The pair lists point into these strings, so names must not grow or change once they are
  // filled.
  for (int i = 0; i < 316; ++i) names.push_back("glyph" + std::to_string(i));
  std::vector<char*> left, right;
  for (int i = 0; i < 316; ++i)
    for (int k = 0; k < 316; ++k) left.push_back(names[i].data()), right.push_back(names[k].data());
  // Each added pair joins a name with itself and is already in the product above. i runs from 0 to
  // 141, which brings 99,856 up to 99,998.
  for (int i = 0; left.size() < 99998; ++i) left.push_back(names[i].data()), right.push_back(names[i].data());
  std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
  long warnings = 0;
  for (auto _ : state) warnings = report_duplicate_pairs(left.data(), right.data(), static_cast<int>(left.size()));
  (void)quiet;
  state.counters["warnings"] = static_cast<double>(warnings);
}
BENCHMARK(BM_DuplicateCheck99998Pairs)->Unit(benchmark::kMillisecond);
}  // namespace
