// The TrueType and CFF imports on whole fonts: DejaVu Sans (about 6,000 glyphs) into BE
// (goal: under 2 s) and into QK (under 5 s), TeX Gyre Heros into BE (under 2 s), and a
// made-up font of 60,000 glyphs whose cmap has 30,000 segments, where the code of each
// glyph is found by walking every segment (goal: under 20 s into BE).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cff_import.h"
#include "truetype_import.h"

namespace {
// Each benchmark imports a font file into a temporary folder, deletes the previous output before
// every import and reports a nonzero status as an error. Installed fonts are checked for first.
// The 60,000-glyph font is built in memory by synthetic_font(), table by table, and written to
// disk before timing starts. Its tables depend on one another: the glyph count, the metrics, the
// glyph offsets and the cmap must change together.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";

std::string cha() { return std::string(KORRIN_BINARY_DIR) + "/share/tarsel/korrinotf.cha"; }

std::string temp_dir() {
  char dir[] = "/tmp/bench-ttimport-XXXXXX";
  return ::mkdtemp(dir) ? dir : "/tmp";
}

using Bytes = std::vector<std::uint8_t>;
// OpenType numbers are big-endian, so the high byte goes first. Negative values come out in two's
// complement: -500 is stored as FE 0C.
void u16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
}
void u32(Bytes& b, std::uint32_t v) {
  u16(b, static_cast<int>(v >> 16));
  u16(b, static_cast<int>(v & 0xFFFF));
}

// 60,000 squares; codes 0x20 + 2 i and 0x21 + 2 i ... in segments of two codes.
std::string synthetic_font(const std::string& dir) {
  const int glyphs = 60000, segments = 30000;
  Bytes head, hhea, maxp, cmap, hmtx, post, loca, glyf;
  u32(head, 0x00010000); u32(head, 0x00010000); u32(head, 0); u32(head, 0x5F0F3CF5);
  u16(head, 0); u16(head, 1000);
  for (int i = 0; i < 4; ++i) u32(head, 0);
  u16(head, 0); u16(head, 0); u16(head, 800); u16(head, 800);
  // The 1 in the fourth place selects 32-bit glyph offsets. At 34 bytes a glyph, glyf holds
  // 2,040,000 bytes, far beyond the 131,070 that the short form can address.
  u16(head, 0); u16(head, 8); u16(head, 2); u16(head, 1); u16(head, 0);
  // 0xFF38 is -200 as a signed 16-bit value, the descender.
  u32(hhea, 0x00010000); u16(hhea, 800); u16(hhea, 0xFF38); u16(hhea, 0); u16(hhea, 900);
  for (int i = 0; i < 11; ++i) u16(hhea, 0);
  // Declaring a full metric for every glyph means that hmtx needs an advance and a side bearing
  // for all 60,000, which the loop further down writes.
  u16(hhea, glyphs);
  u32(maxp, 0x00005000); u16(maxp, glyphs);
  // cmap: one format-4 subtable; segment i maps codes 32 + 2i .. 33 + 2i (below 0xFFFF)
  Bytes sub;
  // Format 4 must end with a segment for 0xFFFF, hence one more than the 30,000 in use.
  const int seg = segments + 1;
  u16(sub, 4); u16(sub, 0); u16(sub, 0); u16(sub, 2 * seg); u16(sub, 0); u16(sub, 0); u16(sub, 0);
  for (int i = 0; i < segments; ++i) u16(sub, 33 + 2 * i);
  u16(sub, 0xFFFF);
  // This is the padding word that the format puts between the end codes and the start codes.
  u16(sub, 0);
  for (int i = 0; i < segments; ++i) u16(sub, 32 + 2 * i);
  u16(sub, 0xFFFF);
  // The glyph is code plus delta, modulo 65536. The delta is -31 for every segment, stored as
  // 0xFFE1: code 32 gives glyph 1, code 33 glyph 2.
  for (int i = 0; i < segments; ++i) u16(sub, (1 + 2 * i - (32 + 2 * i)) & 0xFFFF);  // glyph 1 + 2i
  // The closing segment's delta of 1 wraps 0xFFFF round to glyph 0.
  u16(sub, 1);
  // Range offsets of zero tell the reader to use the deltas directly.
  for (int i = 0; i < seg; ++i) u16(sub, 0);
  // (the 16-bit length is cut; the reader takes what the table holds)
  sub[2] = 0xFF;
  // The subtable takes 16 + 8 × 30,001 = 240,024 bytes, so the field gets the largest value it can
  // hold.
  sub[3] = 0xFF;
  // The final 12 is where the subtable starts: 4 bytes of cmap header and one 8-byte record.
  u16(cmap, 0); u16(cmap, 1); u16(cmap, 3); u16(cmap, 1); u32(cmap, 12);
  cmap.insert(cmap.end(), sub.begin(), sub.end());
  for (int g = 0; g < glyphs; ++g) { u16(hmtx, 600); u16(hmtx, 50); }
  u32(post, 0x00030000);
  for (int i = 0; i < 7; ++i) u32(post, 0);
  // The table holds one offset more than there are glyphs: this 0 and then the end of each glyph,
  // which is also the start of the next.
  u32(loca, 0);
  for (int g = 0; g < glyphs; ++g) {
    // one square of four on-curve points
    u16(glyf, 1); u16(glyf, 50); u16(glyf, 0); u16(glyf, 550); u16(glyf, 500);
    // The last point index is 3, for four points, and there are no instructions.
    u16(glyf, 3); u16(glyf, 0);
    // With just the on-curve bit set, no coordinate is shortened or repeated, so each takes two
    // bytes.
    const std::uint8_t flags[4] = {0x01, 0x01, 0x01, 0x01};
    glyf.insert(glyf.end(), flags, flags + 4);
    // These are steps from point to point, not positions. They add up to (50,0), (50,500),
    // (550,500) and (550,0), matching the box written above.
    const int xs[4] = {50, 0, 500, 0}, ys[4] = {0, 500, 0, -500};
    for (int v : xs) u16(glyf, v);
    for (int v : ys) u16(glyf, v);
    u32(loca, static_cast<std::uint32_t>(glyf.size()));
  }
  // The directory requires tags in ascending order, so a new table must go in at its alphabetical
  // place.
  const std::vector<std::pair<const char*, Bytes*>> tables = {
      {"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
      {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp}, {"post", &post}};
  Bytes out;
  // The search fields fit exactly eight tables: 128 is 8 × 16, 3 is the base-2 logarithm of 8, and
  // nothing is left over.
  u32(out, 0x00010000); u16(out, static_cast<int>(tables.size())); u16(out, 128); u16(out, 3); u16(out, 0);
  std::uint32_t at = 12 + 16 * static_cast<std::uint32_t>(tables.size());
  for (const auto& t : tables) {
    out.insert(out.end(), t.first, t.first + 4);
    u32(out, 0); u32(out, at); u32(out, static_cast<std::uint32_t>(t.second->size()));
    // The record keeps the true length while the next offset is rounded up to a multiple of four:
    // the 54 bytes of head take up 56. The padding loop below must follow the same rule, or the
    // offsets would no longer match the data.
    at += (static_cast<std::uint32_t>(t.second->size()) + 3) & ~3u;
  }
  for (const auto& t : tables) {
    out.insert(out.end(), t.second->begin(), t.second->end());
    while (out.size() % 4) out.push_back(0);
  }
  const std::string path = dir + "/synthetic.ttf";
  // The temporary stream is destroyed at the end of this statement, so the file is closed before
  // its path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<long>(out.size()));
  return path;
}

void tt_import(benchmark::State& state, const std::string& font, const char* kind_text) {
  if (!std::filesystem::exists(font)) {
    state.SkipWithError("font not installed");
    return;
  }
  const std::string dir = temp_dir();
  for (auto _ : state) {
    const std::string out = dir + "/out." + kind_text;
    std::filesystem::remove(out);
    // The importer gets a writable array with room for two letters and the terminator, filled
    // again for every import.
    char kind[3];
    std::snprintf(kind, sizeof kind, "%s", kind_text);
    const int st = tt_to_be_font(font.c_str(), out.c_str(), cha().c_str(), nullptr, nullptr, 15000, kind, nullptr);
    if (st != 0) state.SkipWithError("import failed");
  }
  std::filesystem::remove_all(dir);
}

void BM_DejaVuToBE(benchmark::State& state) { tt_import(state, kDejaVu, "be"); }
void BM_DejaVuToQK(benchmark::State& state) { tt_import(state, kDejaVu, "qk"); }

void BM_HerosToBE(benchmark::State& state) {
  if (!std::filesystem::exists(kHeros)) {
    state.SkipWithError("font not installed");
    return;
  }
  const std::string dir = temp_dir();
  for (auto _ : state) {
    const std::string out = dir + "/out.be";
    std::filesystem::remove(out);
    if (cff_to_qkbe_font(kHeros, cha().c_str(), out.c_str(), nullptr, "be", 15000, nullptr) != 0)
      state.SkipWithError("import failed");
  }
  std::filesystem::remove_all(dir);
}

void BM_SixtyThousandGlyphsToBE(benchmark::State& state) {
  const std::string dir = temp_dir();
  // The made-up font shares the folder with the output and is removed with it after the loop.
  const std::string font = synthetic_font(dir);
  for (auto _ : state) {
    const std::string out = dir + "/out.be";
    std::filesystem::remove(out);
    char kind[3] = "be";
    if (tt_to_be_font(font.c_str(), out.c_str(), cha().c_str(), nullptr, nullptr, 15000, kind, nullptr) != 0)
      state.SkipWithError("import failed");
  }
  std::filesystem::remove_all(dir);
}
}  // namespace

BENCHMARK(BM_DejaVuToBE)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DejaVuToQK)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HerosToBE)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SixtyThousandGlyphsToBE)->Unit(benchmark::kMillisecond)->Iterations(1);
// This defines main(), so a program that links this file must not define another.
BENCHMARK_MAIN();
