// Grey bitmaps of every glyph of real fonts at 16 and 48 pixels per em (and at 9, 27 and
// 100), against stored reference lists (a hash of each glyph's bitmap and its size, and
// at 16 and 48 one of the crossing lists, tangents and chords the bitmap was made from).
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "grey_reference.h"
#include "real_glyphs.h"
#include "reference_outputs.h"

namespace {

using reference_outputs::FontSpec;
using reference_outputs::Hash;

class GreyReference : public ::testing::TestWithParam<FontSpec> {};

// The work that a bitmap leaves behind: the crossing lists up to the words cleared after
// their end, the column index and parity counters of the kept columns, and the point,
// tangent and chord arrays of the points kept.
std::string ScanHash(const grey_reference::Work& w) {
  Hash h;
  const std::int32_t used = w.index[0], columns = w.index[1];
  h.value(used);
  h.value(columns);
  const std::size_t words = std::min<std::size_t>(static_cast<std::size_t>(std::max(used, 0)) + 100,
                                                  w.crossings.size());
  h.array(w.crossings.data(), words);
  const std::size_t kept = static_cast<std::size_t>(std::clamp(columns, 0, 15000));
  h.array(w.index.data() + 2, kept);
  h.array(w.parity.data(), kept);
  const std::size_t n = static_cast<std::size_t>(std::max(w.n, 0));
  for (const std::vector<float>* v : {&w.x, &w.y, &w.pc, &w.ps, &w.pg, &w.pc0, &w.ps0, &w.pds, &w.sx, &w.sy})
    h.array(v->data(), std::min(n, v->size()));
  return h.hex();
}

// The bitmaps of every glyph at the given sizes as lines of the list; with scan, the
// lines of what each bitmap left in the work buffers.
std::vector<std::string> BitmapLines(const FontSpec& spec, std::initializer_list<int> sizes,
                                     std::vector<std::string>* scan = nullptr) {
  std::string error;
  const std::vector<real_glyphs::Glyph> glyphs = real_glyphs::of_font(spec.path, spec.stem, &error);
  EXPECT_FALSE(glyphs.empty()) << error;
  grey_reference::Work work;
  std::vector<std::string> lines;
  for (const real_glyphs::Glyph& g : glyphs) {
    std::string line = std::to_string(g.index);
    std::string scanLine = line;
    for (int perEm : sizes) {
      Hash h;
      std::string s = Hash().hex();
      if (g.n() > 3) {
        const grey_reference::Ours o = grey_reference::OurBitmap(work, g, spec.upem, perEm);
        h.value(o.width);
        h.value(o.height);
        h.value(o.k);
        h.array(o.levels.data(), o.levels.size());
        h.value(work.n);
        h.array(work.kinds.data(), static_cast<std::size_t>(std::max(work.n, 0)));
        if (scan) s = ScanHash(work);
      }
      line += " " + h.hex();
      scanLine += " " + s;
    }
    lines.push_back(line);
    if (scan) scan->push_back(scanLine);
  }
  return lines;
}

TEST_P(GreyReference, EveryGlyphGivesTheStoredBitmap) {
  const FontSpec& spec = GetParam();
  std::vector<std::string> scan;
  reference_outputs::check(std::string("grey-") + spec.key, BitmapLines(spec, {16, 48}, &scan));
  // The crossing lists, tangents and chords behind them as well.
  reference_outputs::check(std::string("grey-scan-") + spec.key, scan);
}

// Small and large sizes (a few cells a stem; long crossing lists a column).
TEST_P(GreyReference, EveryGlyphGivesTheStoredBitmapAtOtherSizes) {
  const FontSpec& spec = GetParam();
  reference_outputs::check(std::string("grey-sizes-") + spec.key, BitmapLines(spec, {9, 27, 100}));
}

INSTANTIATE_TEST_SUITE_P(Fonts, GreyReference, ::testing::ValuesIn(reference_outputs::kFonts),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
