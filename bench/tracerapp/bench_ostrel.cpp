// Ostrel's parameter file: 1,000 tracing parameter sets stored and read back (aim: under
// 5 ms for both). The Convert road over a 600-dpi TIFF page of 70 TeX Gyre Termes glyphs:
// its tracing beside potrace on the same bitmap (aim: not slower), and the whole road,
// TIFF to SC, tracing, EPS with a PackBits preview and BE (aim: under twice potrace).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ambrix.h"
#include "ambrix_support.h"
#include "brannoc.h"
#include "glyph_page.h"
#include "ostrel.h"
#include "ui_services.h"

namespace {
ostrel::ParameterSets sets(int count) {
  ostrel::ParameterSets out;
  for (int i = 0; i < count; ++i) {
    out.push_back(std::make_unique<MEParameter>());
    MEParameter& p = *out.back();
    // Every tenth set gets the same name: of 1,000 sets, 100 are called "Automatic" (0, 10, 20 and
    // so on) and the rest "Set 1", "Set 2" up to "Set 999". The file therefore holds repeated
    // names, and the size check after reading fails if sets of one name are merged.
    p.Name = (i % 10 == 0 ? std::string("Automatic") : "Set " + std::to_string(i));
    // Runs through 0, 1, 2 by turns, so neighbouring sets differ in more than their name.
    p.Mode = i % 3;
    p.AngleBig = 45, p.ElementLengthBig = 2500, p.RadiusBig = 50, p.ToleranceBig = 10;
    p.DustLimit = 2, p.AngleSmall = 35, p.ElementLengthSmall = 100, p.RadiusSmall = 5, p.ToleranceSmall = 3;
  }
  return out;
}

void BM_StoreAndLoadThousandSets(benchmark::State& state) {
  char tmpl[] = "/tmp/korrin-bench-ostrel-XXXXXX";
  const std::string dir = ::mkdtemp(tmpl) ? tmpl : "/tmp";
  const std::string path = dir + "/convert.par";
  const ostrel::ParameterSets stored = sets(1000);
  for (auto _ : state) {
    if (!ostrel::WriteParameterSets(path, stored)) state.SkipWithError("store failed");
    // Declared inside the loop so that each pass reads into an empty list; sets left from the pass
    // before would upset the comparison of sizes.
    ostrel::ParameterSets read;
    MEParameter current;
    if (!ostrel::ReadParameterSets(path, read, &current) || read.size() != stored.size())
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(read.data());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreAndLoadThousandSets)->Unit(benchmark::kMillisecond);

const char* kTermes = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";

const sc_scans::Bitmap& termes_page() {
  // Rendered and laid out on the first call only; potrace and the TIFF scan then start from the
  // very same pixels, which the comparison of their times rests on.
  static const sc_scans::Bitmap page = glyph_page::page_of(sc_scans::render(
      kTermes, 600, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%?!$#()"), 2));
  return page;
}

// The page as a TIFF scan (rows from the top), in a folder of its own.
struct PageScan {
  PageScan() {
    char tmpl[] = "/tmp/korrin-bench-ostrel-XXXXXX";
    dir = ::mkdtemp(tmpl) ? tmpl : "/tmp";
    const sc_scans::Bitmap& p = termes_page();
    ambrix_test::Image im(p.w, p.h);
    // The page bitmap counts its rows from the bottom, the TIFF image from the top, so rows are
    // mirrored: with a height of 7016, row 0 lands in row 7015 and row 7015 in row 0.
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        if (p.at(x, y)) im.set(x, p.h - 1 - y);
    ambrix_test::write_file(dir + "/page.tif", ambrix_test::tiff_bytes(ambrix_test::basic_tiff(im, 600)));
  }
  ~PageScan() { std::filesystem::remove_all(dir); }
  std::string dir;
};

void BM_PotraceOfTheTermesPage(benchmark::State& state) {
  // The pixels are packed into potrace's words here, outside the loop, so that only the tracing is
  // timed.
  const glyph_page::Potrace potrace(termes_page());
  for (auto _ : state)
    if (!potrace.Trace()) state.SkipWithError("potrace failed");
}
BENCHMARK(BM_PotraceOfTheTermesPage)->Unit(benchmark::kMillisecond);

// The road's steps as the Convert button runs them, on the run's work areas.
void Road(benchmark::State& state, bool whole) {
  const PageScan scan;
  ScriptedUi ui;
  ostrel::RegisterResources();
  ZQPPTiff page;
  const std::string tif = scan.dir + "/page.tif", sc = scan.dir + "/page.sc", qk = scan.dir + "/page.qk";
  // Makes the SC font before the timing starts; the tracing-only run reads this one file on every
  // pass.
  if (TiffToScan(tif.c_str(), sc.c_str(), 101) != 0) state.SkipWithError("no SC font");
  const TraceParams block = ostrel::TraceBlockOf(MEParameter());
  // Seven values are given for ten places; the last three are zero by the rules of aggregate
  // initialisation.
  const float eps[10] = {100, 100, 300, 0, 1, 1, 0};
  // Lives until the function returns, so the progress lines of every pass are dropped and standard
  // output is back before the results are reported.
  glyph_page::Quiet quiet;
  for (auto _ : state) {
    // The work areas are made and released within each pass, so their cost is part of the figure
    // in both modes.
    const heptal::LockedBlocks areas({600000, 120000, 120000, 60000, 2000000, 2000000, 31200});
    if (whole) {
      // The whole road must pay for reading the TIFF, so the SC font of the set-up or of the last
      // pass is thrown away and made again.
      std::filesystem::remove(sc);
      if (TiffToScan(tif.c_str(), sc.c_str(), 101) != 0) state.SkipWithError("TIFF to SC failed");
    }
    // Each pass starts without the QK font of the one before; on the first pass there is nothing
    // to delete, and remove then just returns false.
    std::filesystem::remove(qk);
    if (page.ConvertSCtoQK(sc, qk, block, 0, 1, 101, 101, areas) != 0) state.SkipWithError("tracing failed");
    if (whole) {
      // The EPS and BE steps both read the QK font traced just above, so they have to follow the
      // tracing.
      if (page.ConvertQKtoEPS(qk, scan.dir + "/page", eps, 1, 0, 101, 101, 1, areas) != 0)
        state.SkipWithError("EPS failed");
      if (page.ConvertQKtoBE(qk, scan.dir + "/page.be", areas) != 0) state.SkipWithError("BE failed");
    }
  }
}

// With false, the conversion to SC and the EPS and BE output stay out of the loop, which leaves a
// figure to set beside BM_PotraceOfTheTermesPage.
void BM_RoadTracingOfTheTermesPage(benchmark::State& state) { Road(state, false); }
BENCHMARK(BM_RoadTracingOfTheTermesPage)->Unit(benchmark::kMillisecond);

void BM_WholeRoadOfTheTermesPage(benchmark::State& state) { Road(state, true); }
BENCHMARK(BM_WholeRoadOfTheTermesPage)->Unit(benchmark::kMillisecond);
}  // namespace

// The TrueType output of a traced font of 70 Termes glyphs under quintra.cha's numbers:
// the whole step, two engine runs, the KFM file and the generator (aim: under 3 s), and
// the diagonal-stem step of its QI run alone (aim: under 1 ms a glyph).
#include "engine_analysis.h"
#include "engine_commands.h"
#include "engine_qi_data.h"
#include "engine_records.h"
#include "engine_state.h"
#include "ostrel_truetype.h"
#include "qi_file.h"
#include "sc_scans.h"

namespace {
// A font of 70 traced characters in a temporary folder, which lasts as long as the object. The
// constructor reports failure through ok alone, so users have to look at it before they rely on
// qk.
struct TracedFont {
  TracedFont() {
    char tmpl[] = "/tmp/korrin-bench-ostrel-XXXXXX";
    dir = ::mkdtemp(tmpl) ? tmpl : "/tmp";
    std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The numbers run parallel to the text, position by position: A to Z get 101 to 126, a to z
    // 301 to 326, the digits 510 to 519, and the eight signs the listed numbers, which makes 26 +
    // 26 + 10 + 8 = 70. "C" at index 2 becomes 103 and "@" at index 69 becomes 1123. A change to
    // the text needs the same change here.
    for (int i = 0; i < 26; ++i) numbers.push_back(101 + i);
    for (int i = 0; i < 26; ++i) numbers.push_back(301 + i);
    for (int i = 0; i < 10; ++i) numbers.push_back(510 + i);
    text += "#$%&+=?@";
    for (int n : {1104, 1105, 1106, 1107, 1112, 1120, 1122, 1123}) numbers.push_back(n);
    std::vector<sc_scans::Glyph> glyphs = sc_scans::render(kTermes, 600, text, 20);
    // Bounded by both lengths, so a rendering that returns fewer or more glyphs cannot run past
    // either list; the test for 70 below then clears ok.
    for (std::size_t i = 0; i < glyphs.size() && i < numbers.size(); ++i) glyphs[i].number = numbers[i];
    const std::string sc = dir + "/font.sc";
    qk = dir + "/font.qk";
    ok = glyphs.size() == 70 && sc_scans::write_sc_font(sc, glyphs);
    ostrel::RegisterResources();
    ZQPPTiff page;
    const heptal::LockedBlocks areas({600000, 120000, 120000, 60000, 2000000, 2000000, 31200});
    glyph_page::Quiet quiet;
    // The tracing is skipped when the SC font was not written, and ok ends true only if both steps
    // succeeded.
    ok = ok && page.ConvertSCtoQK(sc, qk, ostrel::TraceBlockOf(MEParameter()), 0, 1, 101, 101, areas) == 0;
  }
  ~TracedFont() { std::filesystem::remove_all(dir); }
  std::string dir, qk;
  std::vector<int> numbers;
  bool ok = false;
};

const TracedFont& traced_font() {
  // Traced once, on the first call, and shared by the two benchmarks below; both call this before
  // their loops, so the tracing is not timed.
  static const TracedFont font;
  return font;
}

void BM_TrueTypeOfTheTracedFont(benchmark::State& state) {
  const TracedFont& font = traced_font();
  if (!font.ok) state.SkipWithError("no traced font");
  // The folder of the source tree that holds quintra.cha, whose numbers the characters carry.
  platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  ScriptedUi ui;
  ZQPPTiff page;
  glyph_page::Quiet quiet;
  for (auto _ : state) {
    // Fresh strings for every pass; on failure message supplies the text of the reported error.
    std::string ttf, message;
    if (page.ConvertQKtoTTF(font.qk, ttf, message) != 0) state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_TrueTypeOfTheTracedFont)->Unit(benchmark::kMillisecond);

// The characters of the QI run (made once), each step on a fresh record copy.
void BM_DiagonalStemsOfTheTracedFont(benchmark::State& state) {
  const TracedFont& font = traced_font();
  if (!font.ok) state.SkipWithError("no traced font");
  ostrel::FontInfoDefaults info;
  ostrel::SetFontInfoDefaults(info);
  // Declared outside the block below because the timed loop still needs the records after the
  // command files and the engine are gone.
  std::vector<std::unique_ptr<CharacterRecord>> records;
  {
    CEngineCommandFiles files("ostrel-bench", &ostrel::TrueTypeGroupFiles());
    std::filesystem::copy_file(font.qk, files.Path("font.qk"));
    const std::string bef = ostrel::WriteQkToQiCommandFile(files.Path("font.qk"), info);
    files.Enter();
    EngineState engine;
    std::string qi;
    glyph_page::Quiet quiet;
    if (!ostrel::RunQkToQi(files, engine, bef, [](int, const char*) { return 0; }, qi)) {
      state.SkipWithError("no QI font");
      return;
    }
    // The engine is a local of this block, so the selection is cleared before it is destroyed.
    select_engine(nullptr);
    files.Leave();
    QI_FILE* f = nullptr;
    int st = 0;
    qifile_command(qi::kOpenReadOnly, f, qi.c_str(), 0, st);
    for (const int n : font.numbers) {
      // A failed open leaves st non-zero: no character is read, the close is passed over, and the
      // count of 70 is missed.
      if (st != 0) break;
      auto r = std::make_unique<CharacterRecord>();
      long k = n;
      // Characters that cannot be read or have no points are dropped without a message here; the
      // count after the block brings them to light.
      if (qi_character_io(1, f, *r, k) == 0 && r->points.count > 0) records.push_back(std::move(r));
    }
    if (st == 0) qifile_command(qi::kClose, f, "", 0, st);
  }
  if (records.size() != 70) state.SkipWithError("not 70 characters");
  // Filled before the timing and parallel to records: outlines[i] describes the contours of
  // records[i], so the two lists must keep the same order.
  std::vector<AnalysisOutline> outlines(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    outlines[i].contour_count = records[i]->contours.count;
    outlines[i].nesting = records[i]->contours.nesting;
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      CharacterRecord& r = *records[i];
      // The records are used again on every pass, so the five consecutive hint kinds starting at
      // kDiagonalHintKind are emptied first. Otherwise a pass would begin with the hints left by
      // the one before.
      for (int k = 0; k < 5; ++k) r.hints->Kind(ostrel::kDiagonalHintKind + k).count = 0;
      if (ostrel::RecognizeDiagonalStems(outlines[i], r, nullptr) != 0) state.SkipWithError("step failed");
    }
  }
  state.counters["glyphs"] = static_cast<double>(records.size());
  // The rate flag multiplies the 70 glyphs by the iterations and divides by the time; kInvert
  // turns that into seconds per glyph. A pass of 35 ms gives 0.035 / 70 = 0.0005, which the
  // console prints with a prefix as 500u.
  state.counters["per_glyph_us"] = benchmark::Counter(static_cast<double>(records.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_DiagonalStemsOfTheTracedFont)->Unit(benchmark::kMillisecond);
}  // namespace
