// The hinted TrueType run and its tables: QI hinting and the TrueType run in plain
// hinting on the Latin letters and figures of DejaVu Sans beside ttfautohint on the
// run's unhinted font (aim: no slower), the stem statistics of a typeface of 3,000
// characters (goal: under 100 ms), and the kern table from 65,535 AFM pairs over 5,000
// glyphs (goal: under 1 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cha_list.h"
#include "control_values.h"
#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_qi_data.h"
#include "engine_records.h"
#include "engine_run_bench.h"
#include "engine_runs.h"
#include "file_access.h"
#include "heptal.h"
#include "kern_tables.h"
#include "lodrix.h"
#include "qi_file.h"
#include "real_glyphs.h"
#include "sfnt_font.h"
#include "truetype_subtables.h"
#include "tt_run.h"

namespace {

// Three benchmarks, each building its input in a temporary folder that is removed when the
// benchmark function returns. The hinting one turns real glyphs into a QK font, writes command
// files beside it and drives the QI and TrueType runs through one EngineState; the QI run has to
// come first, since both TrueType command files read the font.qi it leaves. The stem one fills a
// typeface record by record and matches it with a layout table. The kern one assembles font tables
// in memory and gives each iteration a new font object.
struct Folder {
  std::string dir, old;
  Folder() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/bench-tttables-XXXXXX";
    dir = ::mkdtemp(tmpl) ? tmpl : ".";
    char buf[4096];
    // Kept because BM_HintedDejaVuLatin changes into the folder; if getcwd fails, old stays empty
    // and the destructor changes nothing back.
    if (::getcwd(buf, sizeof buf)) old = buf;
  }
  ~Folder() {
    // The process leaves the folder before it is deleted, so that later benchmarks do not start in
    // a directory that is gone.
    if (!old.empty() && ::chdir(old.c_str()) != 0) std::perror("chdir");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string write(const std::string& name, const std::string& text) const {
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the path is returned.
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
    return dir + "/" + name;
  }
};

// The message callback handed to qi1: it drops the text and returns 0.
int quiet(int, const char*) { return 0; }

// The standard output of the runs goes to /dev/null while it lives.
struct Silence {
  int saved = -1;
  std::FILE* null_out = nullptr;
  Silence() {
    // Text still buffered from before must leave now, or it would follow the redirected descriptor
    // into /dev/null.
    std::fflush(stdout);
    saved = ::dup(1);
    null_out = std::fopen("/dev/null", "w");
    if (null_out) ::dup2(::fileno(null_out), 1);
  }
  ~Silence() {
    // Flushed while descriptor 1 still points to /dev/null; otherwise the runs' buffered text
    // would appear once the old output is back.
    std::fflush(stdout);
    if (saved >= 0) ::dup2(saved, 1), ::close(saved);
    if (null_out) std::fclose(null_out);
  }
};

// Maps a glyph name to the character number used in the command files: A to Z are 101 to 126, a to
// z 301 to 326, zero to nine 510 to 519. For example H is 101 + 7 = 108 and x is 301 + 23 = 324.
// Any other name gives 0, which the caller takes as "leave out".
int korrin_number(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return 101 + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return 301 + (name[0] - 'a');
  static const char* figures[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (int k = 0; k < 10; ++k)
    if (name == figures[k]) return 510 + k;
  return 0;
}

// The QK font of the Latin letters and figures of DejaVu Sans at body 15000.
bool dejavu_qk(const std::string& path) {
  const auto& all = real_glyphs::dejavu_sans();
  if (all.empty()) return false;
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 40;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  // From 2048 units per em to a body of 15000, rounded to whole units: 1024 becomes 7500 and 1493
  // becomes 10935.
  const double scale = 15000.0 / 2048.0;
  std::map<int, real_glyphs::Glyph> glyphs;
  for (const auto& g : all) {
    const int n = korrin_number(g.name);
    // Skips names outside the letters and figures, and glyphs for which n() is 0.
    if (n == 0 || g.n() == 0) continue;
    real_glyphs::Glyph s = g;
    for (float& v : s.x) v = static_cast<float>(std::lround(v * scale));
    for (float& v : s.y) v = static_cast<float>(std::lround(v * scale));
    s.advance = static_cast<int>(std::lround(g.advance * scale));
    glyphs[n] = s;
  }
  // The highest y of a character, or with up false the lowest with its sign turned, so that a
  // descender reaching down to -3000 gives 3000. An empty outline gives 0. The coordinates are
  // already whole, so the cast drops no fraction.
  auto top = [&](int n, bool up) {
    const auto& y = glyphs[n].y;
    float v = y.empty() ? 0 : y[0];
    for (float c : y) v = up ? std::max(v, c) : std::min(v, c);
    return static_cast<std::int16_t>(up ? v : -v);
  };
  h.Word(QKFontHeader::kBodySize) = 15000;
  // 108, 324 and 316 are H, x and p in the numbering of korrin_number.
  h.Word(QKFontHeader::kCapHeight) = top(108, true);
  h.Word(QKFontHeader::kXHeight) = top(324, true);
  h.Word(QKFontHeader::kDistance) = top(316, false);
  {
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  for (auto& [n, g] : glyphs) {
    QKCharData c;
    real_glyphs::to_char_data(g, c);
    // Both command words fill exactly five bytes, as memcpy copies no terminator; the blank in
    // "read " covers the last letter of "write".
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, n, &c);
    std::memcpy(p.m_szCommand, "read ", 5);
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return true;
}

using engine_run_bench::prepare_engine;

void hinting_files(const Folder& f) {
  f.write("groups.da", "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
  // These are korrin_number's values and must change with it: 101 to 126 are A to Z, 304 to 326
  // are d to z; below, 313 is m, and 108, 324, 316 are H, x and p.
  f.write("measure.bf", "chi\nchg 101,126\nchg 304,326\nend\n");
  f.write("white.bf", "chi\nchs 313\nend\n");
  f.write("all.bf", "chi\ncha\nend\n");
  f.write("keychar.bf", "chi\nchs 108,324,316\nend\n");
  f.write("prep.bf", "hvx\nxsm 1.200,30.000\nysm 1.200,30.000\nxcm 1.200,30.000\nycm 1.200,30.000\n"
                     "slm 1.200,30.000\nxbm 150.000,200.000\nybm 150.000,200.000\nend\n");
  // Shared by the two sections of qi.bef, which differ only in their ppa value and in the fhl line
  // that the first one has.
  const std::string pass = "chs 3\nsgr 2\npgr 1000,1000\npto  10.0\npsh 1.0\nfli 11\nfst 1\npbm   1.0\n";
  f.write("qi.bef", "arc 9999,9999,9999\ntyp font.qk,groups.da,font.qi\nppa 13\n" + pass +
                        "fhl 0\nrun\nchi\narc 9999,9999,9999\ntyp font.qk,groups.da,font.qi\nppa 25\n" + pass + "run\nend\n");
  f.write("font.kfm", "StartFontMetrics 2.0\nFontFamilyName Bench\nSubfamilyName Regular\nEndFontMetrics\n");
  // The hinted and the plain run differ in fli and in the output name. The separate names matter:
  // the hinted run writes font.ttf and leaves plain.ttf, the input of ttfautohint, as it was.
  f.write("hinted.bef", "arc 9999,9999,9999\ntyp font.qi,font,font\nfli 0\nsgr 2048\ncut QDNum\nrun\nend\n");
  f.write("plain.bef", "arc 9999,9999,9999\ntyp font.qi,font,plain\nfli 1\nsgr 2048\ncut QDNum\nrun\nend\n");
}

// range(0): 0 the QI hinting and the hinted TrueType run, 1 ttfautohint on the unhinted
// font of the same typeface.
void BM_HintedDejaVuLatin(benchmark::State& s) {
  Folder f;
  if (!dejavu_qk(f.dir + "/font.qk")) {
    s.SkipWithError("DejaVu Sans glyphs missing");
    return;
  }
  hinting_files(f);
  if (::chdir(f.dir.c_str()) != 0) s.SkipWithError("chdir");
  EngineState e;
  // The selected engine is a local of this function, so it has to be deselected before the
  // function returns.
  select_engine(&e);
  const std::string cha = std::string(KORRIN_SOURCE_DIR) + "/tests/data/conversion/latin.cha";
  auto run_tt = [&](const char* bef) {
    prepare_engine(e, f.dir, "TT Processing");
    e.block.second_input = cha;
    e.block.command_file = f.dir + "/" + bef;
    run_qi_to_truetype(nullptr);
  };
  auto run_qi = [&] {
    // Each QI run starts without the font.qi of the run before.
    std::filesystem::remove(f.dir + "/font.qi");
    prepare_engine(e, f.dir, "QI Processing");
    e.block.command_file = f.dir + "/qi.bef";
    std::vector<char> out(4096);
    qi1(&quiet, out.data());
  };
  {
    // Made for both arguments and outside the timing: this is where plain.ttf comes from, which
    // ttfautohint reads when range(0) is 1. The block ends the silence before the loop starts.
    Silence quiet_runs;
    run_qi();
    run_tt("plain.bef");
  }
  const std::string tta = "ttfautohint " + f.dir + "/plain.ttf " + f.dir + "/tta.ttf > /dev/null 2>&1";
  for (auto _ : s) {
    if (s.range(0) == 0) {
      Silence quiet_runs;
      run_qi();
      run_tt("hinted.bef");
    } else if (std::system(tta.c_str()) != 0) {
      // Leaves by break and not by return, so that select_engine(nullptr) after the loop is still
      // reached while e exists.
      s.SkipWithError("ttfautohint failed");
      break;
    }
  }
  select_engine(nullptr);
  // Only argument 0 makes font.ttf, so only there does its absence mean a failed run.
  if (s.range(0) == 0 && !std::ifstream(f.dir + "/font.ttf").good()) s.SkipWithError("no hinted font");
}
// Compare the wall clock times of the two arguments: ttfautohint runs in a child process, whose
// work the CPU column does not count.
BENCHMARK(BM_HintedDejaVuLatin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A typeface of 3,000 box characters, each with stem hints, weighted in the layout table.
void BM_StemStatistics(benchmark::State& s) {
  Folder f;
  QI_FILE* qi = nullptr;
  int st = 0;
  const std::string path = f.dir + "/s.qi";
  qifile_command(qi::kCreate, qi, path.c_str(), 0, st);
  // Forty entries with the first values 1000, 1010 and so on up to 1390; count and capacity are
  // set by hand to match.
  for (int k = 0; k < 40; ++k) qi->fort.first.push_back(std::int16_t(1000 + 10 * k)), qi->fort.second.push_back(0);
  qi->fort.count = qi->fort.capacity = 40;
  std::string cha = "Version 002.000;;\nStarttable;;\nKorrinNum;UNINum;StatClass\n";
  for (long n = 1; n <= 3000 && st == 0; ++n) {
    CharacterRecord r;
    grow_point_arrays(r.points, 5);
    grow_contour_arrays(r.contours, 1);
    r.points.count = 5;
    r.contours.count = 1;
    r.number = std::uint32_t(n);
    const float xs[5] = {0, 1200, 1200, 0, 0}, ys[5] = {0, 0, 9000, 9000, 0};
    // A closed box: the fifth point repeats the first. Kind 12 starts the contour and 13 marks the
    // points after it.
    for (int i = 0; i < 5; ++i) r.points.kind[std::size_t(i)] = i ? 13 : 12, r.points.x[std::size_t(i)] = xs[i],
                                 r.points.y[std::size_t(i)] = ys[i];
    // The index of the last point, not a count: 4 for five points.
    r.contours.last_point[0] = 4;
    r.pair_lists = qi_pair_lists(*qi);
    r.hints = new_hint_table();
    for (int k = 0; k < 6; ++k) {
      // Six hints, three each in kinds 4 and 5. The third value wraps at 40, the number of fort
      // entries: character 38 gets 38, 39, 0, 1, 2, 3.
      std::int16_t e[4] = {1, 2, std::int16_t((n + k) % 40), 0};
      grow_hint_list(r.hints->Kind(4 + k % 2), e);
    }
    long number = n;
    st = qi_character_io(4, qi, r, number);
    char row[64];
    // The codes run from xE001 to xEBB8, inside the private use area, and the class cycles through
    // 2, 3, 1, so it is never 0.
    std::snprintf(row, sizeof row, "%ld;x%04lX;%ld\n", n, 0xE000 + n, 1 + n % 3);
    cha += row;
  }
  cha += "Endtable;;\n";
  CHALIST table{};
  chalist_init(&table);
  // The table is read only if all characters were stored; st holds the first failure, which also
  // ended the loop above.
  if (st != 0 || chalist_read(f.write("s.cha", cha).c_str(), &table) != 0) s.SkipWithError("fixture");
  // The columns are found by their names in the header row written above, so the two must agree.
  const int code = chalist_find_key(table, "KorrinNum"), weight = chalist_find_key(table, "StatClass");
  CharacterRecord work;
  for (auto _ : s) {
    int h = 0, v = 0;
    benchmark::DoNotOptimize(compute_stem_statistics(qi, work, table, 0, code, weight, h, v));
  }
  chalist_free(&table);
  qifile_command(qi::kDiscard, qi, path.c_str(), 0, st);
}
BENCHMARK(BM_StemStatistics)->Unit(benchmark::kMillisecond);

// A font object with a format-4 cmap of 5,000 glyphs (U+E001 on) and a head table, a
// layout table naming them, and an AFM file of 65,535 pairs.
void BM_KernFromAfm(benchmark::State& s) {
  Folder f;
  constexpr int kGlyphs = 5000;
  std::string cha = "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;UNINum\n";
  for (int g = 1; g <= kGlyphs; ++g) {
    char row[64];
    std::snprintf(row, sizeof row, "%d;g%d;x%04X\n", g, g, 0xE000 + g);
    cha += row;
  }
  cha += "Endtable;;\n";
  const std::string cha_path = f.write("k.cha", cha);
  std::string afm = "StartFontMetrics 3.0\nStartKernPairs 65535\n";
  for (int i = 0; i < 65535; ++i) {
    char line[64];
    // The i / kGlyphs term moves the right glyph on by one with each pass over the left glyphs, so
    // no pair occurs twice: i = 0 gives g1 g1, i = 5000 gives g1 g2. The values run from -20 to
    // -69.
    std::snprintf(line, sizeof line, "KPX g%d g%d %d\n", 1 + i % kGlyphs, 1 + (i * 7 + i / kGlyphs) % kGlyphs,
                  -20 - i % 50);
    afm += line;
  }
  afm += "EndKernPairs\nEndFontMetrics\n";
  const std::string afm_path = f.write("k.afm", afm);
  // cmap: one format-4 subtable of two segments (the glyphs, then 0xFFFF).
  std::vector<std::uint8_t> cmap;
  auto u16 = [&](unsigned v) {
    cmap.push_back(std::uint8_t(v >> 8));
    cmap.push_back(std::uint8_t(v));
  };
  // Table version 0 with one subtable, platform 3 and encoding 1, at offset 12, just after this
  // 12-byte header.
  u16(0), u16(1), u16(3), u16(1), u16(0), u16(12);
  // Format 4, 32 bytes long (16 + 8 for each of two segments); the 4 after the language is twice
  // the segment count, and the three search fields follow from it.
  u16(4), u16(32), u16(0), u16(4), u16(4), u16(1), u16(0);
  u16(0xE000 + kGlyphs), u16(0xFFFF), u16(0), u16(0xE001), u16(0xFFFF);
  // The deltas are added modulo 65536: the first is 0x2000, so 0xE001 gives glyph 1 and 0xF388
  // gives 5000; the second takes 0xFFFF to glyph 0. With range offsets of 0 the delta alone
  // decides. A change of kGlyphs carries through by itself.
  u16((1 - 0xE001) & 0xFFFF), u16(1), u16(0), u16(0);
  std::vector<std::uint8_t> head(54, 0);
  head[18] = 0x08;  // units per em 2048
  for (auto _ : s) {
    // The timed call adds a kern table to the font, so each iteration needs a new one, built while
    // the clock is stopped.
    s.PauseTiming();
    SfntFont* font = nullptr;
    new_sfnt_font(&font, "bench.ttf");
    for (auto [tag, bytes] : {std::pair{sfnt_tag("cmap"), &cmap}, std::pair{sfnt_tag("head"), &head}}) {
      SfntTable t{};
      // Rounded up to a multiple of four with zero padding, while length keeps the true size: head
      // has 54 bytes in a block of 56.
      t.data = sfnt_malloc((bytes->size() + 3) & ~std::size_t(3));
      std::memset(t.data, 0, (bytes->size() + 3) & ~std::size_t(3));
      std::memcpy(t.data, bytes->data(), bytes->size());
      t.tag = tag;
      t.length = std::uint32_t(bytes->size());
      add_sfnt_table(font, &t);
    }
    Silence quiet_reader;
    s.ResumeTiming();
    benchmark::DoNotOptimize(build_kern_table_from_metrics(1, afm_path.c_str(), cha_path.c_str(), 0, 0, font));
    s.PauseTiming();
    SfntTable* kern = nullptr;
    // Looked up before the font is freed; a result other than 1 means that the timed call left no
    // kern table.
    if (find_sfnt_table(font, sfnt_tag("kern"), &kern) != 1) s.SkipWithError("no kern table");
    free_sfnt_font(&font);
    s.ResumeTiming();
  }
}
BENCHMARK(BM_KernFromAfm)->Unit(benchmark::kMillisecond);

}  // namespace
