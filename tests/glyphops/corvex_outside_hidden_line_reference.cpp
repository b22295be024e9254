// Hidden-line results on real fonts against stored reference lists: for each glyph, the
// whole-run union of the glyph with a copy of itself moved by (30, 15) units, through
// lghl_ and through Corvex_HiddeinLine, and the stepwise intersection and difference of
// the glyph and the moved copy. A list line is "<glyph index> <hash> <hash> <hash> <hash>"
// (status, point count, kinds and coordinates of each result); a hash marked "*" is of a
// result known to be wrong at the time of writing and is not compared.
//
// The test compares every 7th glyph and the named ones below; with KORRIN_FULL_FONTS=1 it
// compares every glyph. KORRIN_WRITE_REFERENCE=1 writes the lists anew (every glyph, the
// marks kept).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corvex_hidden_line.h"
#include "hidden_line.h"
#include "real_glyphs.h"
#include "reference_outputs.h"

namespace {

using reference_outputs::Hash;

struct Font {
  const char* key;
  const char* path;
};
const Font kFonts[] = {
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"DejaVuSerif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
    {"LiberationSans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"TeXGyreTermes", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf"},
};

// Glyphs always compared: large composite and symbol outlines, and those whose union
// with a moved copy once failed.
const std::set<std::string> kNamed = {
    "o",       "O",       "B",       "eight",   "percent", "uni260E", "uni2789", "u1F602",
    "u1F605",  "u1F626",  "u1F627",  "u1F628",  "u1F629",  "u1F62A",  "u1F62B",  "u1F62D",
    "u1F639",  "uni2620", "uni2622", "section", "Ccedilla"};

constexpr float kDx = 30.f, kDy = 15.f;

using real_glyphs::full_fonts;
bool writing() {
  const char* v = std::getenv("KORRIN_WRITE_REFERENCE");
  return v && *v && std::strcmp(v, "0") != 0;
}

struct Work {
  std::vector<std::int16_t> k;
  std::vector<float> x, y, w;
  void size(std::size_t n) {
    if (k.size() < n) { k.resize(n); x.resize(n); y.resize(n); w.resize(n); }
  }
};

void hash_result(Hash& h, int status, int n, const std::int16_t* k, const float* x,
                 const float* y) {
  h.value(status);
  h.value(n);
  for (int i = 0; i < n; ++i) {
    h.value(std::int32_t(k[i]));
    h.value(std::int32_t(std::lround(x[i])));
    h.value(std::int32_t(std::lround(y[i])));
  }
}

std::string whole_run(const real_glyphs::Glyph& g, Work& w) {
  const int n = g.n();
  w.size(std::size_t(20 * n + 10001));
  for (int i = 0; i < n; ++i) {
    w.k[i] = g.kinds[i]; w.x[i] = g.x[i]; w.y[i] = g.y[i];
    w.k[n + i] = g.kinds[i]; w.x[n + i] = g.x[i] + kDx; w.y[n + i] = g.y[i] + kDy;
  }
  float header[17] = {};
  header[7] = float(2 * n);
  int st = 0;
  lghl_(1, 0, 3, w.k.data(), w.x.data(), w.y.data(), w.w.data(), w.w.data(), w.w.data(), header,
        st);
  Hash h;
  hash_result(h, st, int(header[7]), w.k.data(), w.x.data(), w.y.data());
  return h.hex();
}

std::string glyph_entry(const real_glyphs::Glyph& g) {
  const real_glyphs::Glyph two = real_glyphs::with_moved_copy(g, kDx, kDy);
  QKCharData c;
  real_glyphs::to_char_data(two, c);
  Corvex_HiddeinLine(&c, 3);
  const int n = c.PointCount();
  Hash h;
  if (n > 0) {
    HandleClass hk(c.m_hKinds, 1), hx(c.m_hX, 1), hy(c.m_hY, 1);
    hash_result(h, 0, n, static_cast<const std::int16_t*>(hk.Lock()),
                static_cast<const float*>(hx.Lock()), static_cast<const float*>(hy.Lock()));
  } else {
    hash_result(h, 0, 0, nullptr, nullptr, nullptr);
  }
  c.FreeArrays();
  return h.hex();
}

std::string stepwise(const real_glyphs::Glyph& g, int mode, Work& w) {
  const int n = g.n();
  w.size(std::size_t(20 * n + 10001));
  float header[17] = {};
  int st = 0;
  Hash h;
  for (int step = 1; step <= 3; ++step) {
    if (step < 3) {
      const float dx = step == 1 ? 0.f : kDx, dy = step == 1 ? 0.f : kDy;
      for (int i = 0; i < n; ++i) {
        w.k[i] = g.kinds[i]; w.x[i] = g.x[i] + dx; w.y[i] = g.y[i] + dy;
      }
      header[7] = float(n);
    }
    lghl_(2, step, mode, w.k.data(), w.x.data(), w.y.data(), w.w.data(), w.w.data(),
          w.w.data(), header, st);
    if (st != 0) {
      hash_result(h, st * 10 + step, 0, nullptr, nullptr, nullptr);
      return h.hex();
    }
  }
  hash_result(h, 0, int(header[7]), w.k.data(), w.x.data(), w.y.data());
  return h.hex();
}

// The stored list: glyph index -> its hashes as written (a mark "*" kept).
std::map<int, std::vector<std::string>> read_list(const std::string& path) {
  std::map<int, std::vector<std::string>> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    int index = 0;
    if (!(s >> index)) continue;
    std::vector<std::string> v;
    for (std::string t; s >> t;) v.push_back(t);
    out[index] = v;
  }
  return out;
}

class HiddenLineReference : public ::testing::TestWithParam<Font> {};

TEST_P(HiddenLineReference, ResultsEqualTheStoredOnes) {
  const Font& font = GetParam();
  std::string error;
  const std::vector<real_glyphs::Glyph>& glyphs = real_glyphs::of_font(font.path, &error);
  ASSERT_FALSE(glyphs.empty()) << error;
  const std::string path = reference_outputs::file_of(std::string("hidden-line-") + font.key);
  const auto stored = read_list(path);
  const bool write = writing(), all = write || full_fonts();
  ASSERT_TRUE(write || !stored.empty()) << "no reference list " << path;
  Work w;
  std::ostringstream out;
  int compared = 0, differ = 0, nth = 0;
  for (const real_glyphs::Glyph& g : glyphs) {
    if (g.n() < 4) continue;
    if (!all && nth++ % 7 != 0 && !kNamed.count(g.name)) continue;
    const std::vector<std::string> got = {whole_run(g, w), glyph_entry(g), stepwise(g, 0, w),
                                          stepwise(g, 1, w)};
    const auto it = stored.find(g.index);
    if (write) {
      out << g.index;
      for (std::size_t j = 0; j < got.size(); ++j) {
        const bool marked = it != stored.end() && j < it->second.size() &&
                            it->second[j].size() > 0 && it->second[j][0] == '*';
        out << ' ' << (marked ? "*" : "") << got[j];
      }
      out << '\n';
      continue;
    }
    ++compared;
    if (it == stored.end()) {
      ADD_FAILURE() << g.name << " (" << g.index << ") is not in " << path;
      continue;
    }
    static const char* const kWhat[] = {"whole-run union", "Corvex_HiddeinLine union",
                                        "intersection", "difference"};
    for (std::size_t j = 0; j < got.size() && j < it->second.size(); ++j) {
      const std::string& want = it->second[j];
      if (!want.empty() && want[0] == '*') continue;
      if (want != got[j]) {
        ++differ;
        ADD_FAILURE() << g.name << " (" << g.index << "): the " << kWhat[j]
                      << " differs from the stored result";
      }
    }
  }
  if (write) {
    std::ofstream f(path);
    f << out.str();
    ASSERT_TRUE(f.good()) << "cannot write " << path;
    return;
  }
  std::printf("%s: %d glyphs compared, %d results differ\n", font.key, compared, differ);
  EXPECT_GT(compared, 50);
}

INSTANTIATE_TEST_SUITE_P(Fonts, HiddenLineReference, ::testing::ValuesIn(kFonts),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
