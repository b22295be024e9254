// The exported run: DejaVu Sans (6,253 glyphs) with its 2,727 kern pairs to ".tfm" and
// TrueType (aim: under 0.5 s); lmr10 with the 9,230 pairs of its AFM to AFM, PFM and PFB
// (aim: under 0.5 s); font 2 of a collection of DejaVu Sans, Sans Bold, Serif and
// Liberation Sans (aim: under 1 s). Layouts and kern pair files are made from the fonts.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kern_truetype.h"
#include "sarnet.h"
#include "sfnt_font.h"
#include "ttc_file.h"

namespace {
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const char* kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* kLm = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
const char* kLmAfm = "/usr/share/texmf/fonts/afm/public/lm/lmr10.afm";

// A scratch directory that lasts as long as its benchmark function; inputs and outputs go there
// and are deleted together when it returns. The / operator joins with a slash and creates nothing.
struct Dir {
  std::string path;
  Dir() {
    char tmpl[] = "/tmp/bench_sarnet_run_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~Dir() { std::filesystem::remove_all(path); }
  std::string operator/(const char* name) const { return path + "/" + name; }
};

// A layout of the glyphs the Unicode map reaches and a kern pair file of the font's pairs.
bool MakeLayout(const std::string& font, const std::string& cha, const std::string& krn) {
  SfntFont* f = nullptr;
  if (sarnet::read_sfnt_font(&f, font.c_str())) return false;
  SfntTable *cmap = nullptr, *kern = nullptr;
  find_sfnt_table(f, sfnt_tag("cmap"), &cmap);
  const CmapMap win = find_windows_format4_map(cmap->data, cmap->length);
  std::map<int, std::string> name_of;
  std::FILE* o = std::fopen(cha.c_str(), "w");
  std::fprintf(o, "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;UNINum;ANNum\n");
  for (std::uint32_t u = 0x20; u < 0xFFFF; ++u) {
    const int g = format4_glyph(win, u);
    // The lowest code that reaches a glyph names it, and later codes for the same glyph add no
    // row. That keeps glyph to name unique for the pair lines below.
    if (g == 0 || name_of.count(g)) continue;
    char name[16];
    std::snprintf(name, sizeof name, "uni%04X", u);
    name_of[g] = name;
    // The last column is filled only for codes below 256. If each code from U+0020 on has its own
    // glyph, U+0041 gives "34;uni0041;x0041;65", while U+0100 ends in an empty field. The
    // temporary string lives until the call returns, so its c_str() is valid here.
    std::fprintf(o, "%zu;%s;x%04X;%s\n", name_of.size(), name, u, u < 256 ? std::to_string(u).c_str() : "");
  }
  std::fprintf(o, "Endtable;;\n");
  std::fclose(o);
  o = std::fopen(krn.c_str(), "w");
  std::fprintf(o, "StartKernData\nStartKernPairs\n");
  if (find_sfnt_table(f, sfnt_tag("kern"), &kern)) {
    const std::uint8_t* p = kern->data;
    const int n = p[10] << 8 | p[11];
    for (int i = 0; i < n; ++i) {
      // Entries are six bytes from byte 18 on, with both glyph numbers high byte first.
      const std::uint8_t* e = p + 18 + 6 * i;
      const int a = e[0] << 8 | e[1], b = e[2] << 8 | e[3];
      if (name_of.count(a) && name_of.count(b)) std::fprintf(o, "KPX %s %s\n", name_of[a].c_str(), name_of[b].c_str());
    }
  }
  std::fprintf(o, "EndKernPairs\nEndKernData\n");
  std::fclose(o);
  free_sfnt_font(&f);
  return true;
}

bool MakeCollection(const std::string& path) {
  const std::string fonts[4] = {kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSans-Bold.ttf",
                                kDejaVu + "DejaVuSerif.ttf", kLiberation};
  // Zeroed memory leaves the font slots null until they are read. Reading stops at the first
  // failure, yet free_ttc still runs, and it then meets null pointers instead of garbage.
  TrueTypeCollection* c = static_cast<TrueTypeCollection*>(std::calloc(1, sizeof(TrueTypeCollection)));
  c->font_count = 4;
  c->fonts = static_cast<SfntFont**>(std::calloc(4, sizeof(SfntFont*)));
  c->offsets = static_cast<std::uint32_t*>(std::calloc(4, sizeof(std::uint32_t)));
  bool ok = true;
  for (int i = 0; i < 4 && ok; ++i) ok = sarnet::read_sfnt_font(&c->fonts[i], fonts[i].c_str()) == 0;
  // The file is written only when all four fonts were read.
  ok = ok && write_ttc_file(c, path.c_str()) == 0;
  free_ttc(&c);
  return ok;
}

// Writes at most SARNET_PATH_CAPACITY characters and the terminator, cutting off longer text. The
// target must therefore hold SARNET_PATH_CAPACITY + 1 bytes, the encoding column's field included.
void Set(char* buffer, const std::string& s) { std::snprintf(buffer, SARNET_PATH_CAPACITY + 1, "%s", s.c_str()); }

// One run with the writers' listing on the standard output sent away.
int Quiet(RunzvsubParams* p) {
  // Text already buffered has to leave before descriptor 1 is switched, or it would vanish into
  // /dev/null.
  std::fflush(stdout);
  const int saved = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  const int result = runzvsub(p, nullptr);
  // Flushed while descriptor 1 still points at /dev/null; after the switch back, the run's
  // buffered listing would appear among the benchmark's results.
  std::fflush(stdout);
  dup2(saved, 1);
  close(null), close(saved);
  return result;
}

void BM_RunDejaVuSansTfmAndTrueType(benchmark::State& state) {
  Dir d;
  if (!MakeLayout(kDejaVu + "DejaVuSans.ttf", d / "l.cha", d / "k.krn")) return state.SkipWithError("no font");
  RunzvsubParams p;
  // Init comes before the fields are set and exit after the last run. Every iteration uses the
  // same parameters and writes the same targets, so later ones replace existing files.
  runzvsub_init(&p);
  Set(p.source, kDejaVu + "DejaVuSans.ttf");
  Set(p.cha, d / "l.cha"), Set(p.kerning, d / "k.krn"), Set(p.encoding_column, "ANNum");
  Set(p.metrics_target, d / "o.tfm"), Set(p.ttf_target, d / "o.ttf");
  p.pair_limit = 0;
  for (auto _ : state)
    if (Quiet(&p) != 0) {
      // The message is stored in p, so it is handed on before runzvsub_exit.
      state.SkipWithError(p.message);
      break;
    }
  runzvsub_exit(&p);
}
BENCHMARK(BM_RunDejaVuSansTfmAndTrueType)->Unit(benchmark::kMillisecond);

void BM_RunLmr10AfmPfmPfb(benchmark::State& state) {
  Dir d;
  // The run reads a copy in the scratch directory. This form of copy_file throws if the font is
  // not installed, so no later check is needed.
  std::filesystem::copy_file(kLm, d / "lmr10.t1.pfb");
  RunzvsubParams p;
  runzvsub_init(&p);
  Set(p.source, d / "lmr10.t1.pfb");
  Set(p.cha, std::string(KORRIN_SOURCE_DIR) + "/conversion/data/korrinotf.cha");
  // The kern pairs come straight from the font's AFM here, with no generated pair file.
  Set(p.kerning, kLmAfm), Set(p.encoding_column, "ANNum");
  Set(p.metrics_target, d / "o.afm"), Set(p.pfm_target, d / "o.pfm"), Set(p.pfb_target, d / "o.pfb");
  p.pair_limit = 0;
  for (auto _ : state)
    if (Quiet(&p) != 0) {
      state.SkipWithError(p.message);
      break;
    }
  runzvsub_exit(&p);
}
BENCHMARK(BM_RunLmr10AfmPfmPfb)->Unit(benchmark::kMillisecond);

void BM_RunCollectionFont2(benchmark::State& state) {
  Dir d;
  // The layout is made from Sans Bold because that is the second font in MakeCollection. It has to
  // match collection_font = 2 below, which counts from 1.
  if (!MakeCollection(d / "four.ttc") || !MakeLayout(kDejaVu + "DejaVuSans-Bold.ttf", d / "l.cha", d / "k.krn"))
    return state.SkipWithError("no fonts");
  RunzvsubParams p;
  runzvsub_init(&p);
  Set(p.source, d / "four.ttc");
  Set(p.cha, d / "l.cha"), Set(p.kerning, d / "k.krn"), Set(p.encoding_column, "ANNum");
  Set(p.ttf_target, d / "out.ttc");
  p.collection_font = 2;
  for (auto _ : state)
    if (Quiet(&p) != 0) {
      state.SkipWithError(p.message);
      break;
    }
  runzvsub_exit(&p);
}
BENCHMARK(BM_RunCollectionFont2)->Unit(benchmark::kMillisecond);
}  // namespace
