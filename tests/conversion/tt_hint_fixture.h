// Helpers of the TrueType hinting tests: small outlines with hand-written hint tables,
// control value records, and the test font program and control value program that the
// glyph programs rely on (functions 0 to 14), assembled with the push encoder.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "control_values.h"
#include "engine_records.h"
#include "glyph_conversion.h"
#include "tt_instructions.h"
#include "real_glyphs.h"
#include "section_fits.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tthint_test {

struct Pt {
  float x, y;
  bool on = true;
};

// An outline of closed contours: each contour starts with a start point (kind 12) and
// gets a closing point that repeats its first point.
inline HintOutline make_outline(const std::vector<std::vector<Pt>>& contours) {
  HintOutline o;
  for (const auto& c : contours) {
    for (std::size_t i = 0; i < c.size(); ++i) {
      o.x.push_back(c[i].x);
      o.y.push_back(c[i].y);
      o.flags.push_back(i == 0 ? 12 : c[i].on ? 15 : 14);
    }
    o.x.push_back(c[0].x);
    o.y.push_back(c[0].y);
    o.flags.push_back(15);
    o.contour_ends.push_back(int(o.x.size()) - 1);
  }
  o.contour_count = int(contours.size());
  o.count = int(o.x.size());
  return o;
}

struct Hints {
  std::unique_ptr<HintTable> table{new_hint_table()};
  Hints& add(int kind, std::initializer_list<int> words) {
    std::vector<std::int16_t> e;
    for (int w : words) e.push_back(std::int16_t(w));
    e.resize(std::size_t(table->Kind(kind).Words()), 0);
    grow_hint_list(table->Kind(kind), e.data());
    return *this;
  }
};

// Stems and heights in the glyph-program layout: the stems, then y and x single width and
// y and x minimum distance; the cut-ins behind the stem numbers.
inline ControlValueRecord make_cv(const std::vector<int>& heights, const std::vector<int>& stems,
                                  int y_single = 0, int x_single = 0, int y_min = 64,
                                  int x_min = 64, int y_cut = 0, int x_cut = 0) {
  ControlValueRecord cv;
  cv.heights.count = int(heights.size());
  for (std::size_t i = 0; i < heights.size(); ++i) {
    cv.heights.first.push_back(std::int16_t(heights[i]));
    cv.heights.second.push_back(std::int16_t(i));
  }
  cv.stems.count = int(stems.size());
  for (std::size_t i = 0; i < stems.size(); ++i) {
    cv.stems.first.push_back(std::int16_t(stems[i]));
    cv.stems.second.push_back(std::int16_t(i));
  }
  for (int v : {y_single, x_single, y_min, x_min}) cv.stems.first.push_back(std::int16_t(v));
  for (int v : {y_cut, x_cut, 0, 0}) cv.stems.second.push_back(std::int16_t(v));
  cv.stems.capacity = int(cv.stems.first.size());
  cv.heights.capacity = cv.heights.count;
  return cv;
}

// One stream: its pushes, then its opcodes.
inline std::vector<std::uint8_t> assemble(const std::vector<std::int16_t>& args,
                                          const std::vector<std::uint8_t>& ops) {
  std::vector<std::uint8_t> out(4 * args.size() + ops.size() + 16);
  int length = 0;
  if (encode_push_list(args.data(), int(args.size()), out.data(), out.data() + out.size(), length) ||
      append_opcodes(ops.data(), int(ops.size()), out.data(), out.data() + out.size(), length))
    return {};
  out.resize(std::size_t(length));
  return out;
}

// The font program: functions 0 to 14 (function 14 sets the y axis and places the
// twilight points 0 .. H - 1 on the control values 0 .. H - 1).
inline std::vector<std::uint8_t> font_program(int heights) {
  using namespace tt_op;
  const std::vector<std::vector<std::uint8_t>> bodies = {
      {SLOOP, MDAP_RND, ALIGNRP},
      {MDAP_RND, ALIGNRP},
      {SRP1, SRP2, IP},
      {SRP1, SRP2, SLOOP, IP},
      {SRP0, SLOOP, 0xFD, ALIGNRP},
      {SRP0, SLOOP, 0xF4, ALIGNRP},
      {SRP0, SLOOP, 0xDD, ALIGNRP},
      {SRP0, SLOOP, 0xD4, ALIGNRP},
      {SRP0, 0xFD},
      {SRP0, 0xF4},
      {SRP0, 0xDD},
      {SRP0, 0xD4},
      {0xC4},
      {0xC0},
  };
  std::vector<std::int16_t> numbers;
  for (int f = 0; f <= 14; ++f) numbers.push_back(std::int16_t(f));
  std::vector<std::uint8_t> ops;
  for (const auto& b : bodies) {
    ops.push_back(FDEF);
    ops.insert(ops.end(), b.begin(), b.end());
    ops.push_back(ENDF);
  }
  // Function 14: its own pushes inside the body, SZPS 0 first.
  std::vector<std::int16_t> args;
  std::vector<std::uint8_t> body{SVTCA_Y};
  if (heights > 0) {
    args.push_back(0);
    body.push_back(SZPS);
    for (int i = heights - 1; i >= 0; --i) {
      args.push_back(std::int16_t(i));  // control value
      args.push_back(std::int16_t(i));  // twilight point
      body.push_back(MIAP_RND);
    }
    args.push_back(1);
    body.push_back(SZPS);
  }
  const std::vector<std::uint8_t> f14 = assemble(args, body);
  ops.push_back(FDEF);
  ops.insert(ops.end(), f14.begin(), f14.end());
  ops.push_back(ENDF);
  return assemble(numbers, ops);
}

// The values function 14 pushes (for the stack depth).
inline int font_program_stack(int heights) { return heights > 0 ? 2 * heights + 2 : 0; }

// The control value program: a control value cut-in of 17/16 pixel; the vectors stay on x.
inline std::vector<std::uint8_t> control_value_program() {
  using namespace tt_op;
  return assemble({68}, {SCVTCI, SVTCA_X});
}

// The quadratic outline of a QK glyph as the run's glyph converter makes it: coordinates
// rounded, contours split at their start points, each closed by a repeat of its first point.
inline bool quadratic_outline(const real_glyphs::Glyph& src, HintOutline& o) {
  std::vector<int> ends;
  for (std::size_t i = 1; i <= src.kinds.size(); ++i)
    if (i == src.kinds.size() || src.kinds[i] == 12) ends.push_back(int(i) - 1);
  std::vector<float> w[6];
  for (auto& v : w) v.assign(std::size_t(src.n()) + 4, 0);
  const int capacity = 20 * src.n() + 100;
  const std::size_t cap = static_cast<std::size_t>(capacity);
  std::vector<short> k(cap);
  std::vector<float> x(cap), y(cap);
  std::vector<int> source(cap);
  int count = 0;
  const int n = src.n(), contours = int(ends.size()), mode = 2;
  const float scale = 1, tolerance = 1;
  if (panelry::convert_section_points_(src.kinds.data(), src.x.data(), src.y.data(), n, contours,
                                       ends.data(), w[0].data(), w[1].data(), w[2].data(),
                                       w[3].data(), w[4].data(), w[5].data(), scale, tolerance,
                                       k.data(), x.data(), y.data(), source.data(), count, capacity,
                                       mode, panelry::SectionConverter::kQuadratics) != 0)
    return false;
  o = HintOutline();
  for (int i = 0; i < count;) {
    int j = i + 1;
    while (j < count && k[std::size_t(j)] != 12) ++j;
    // Points i .. j - 1; a last point on the first is the closing point.
    int last = j - 1;
    if (last > i && std::lround(x[std::size_t(last)]) == std::lround(x[std::size_t(i)]) &&
        std::lround(y[std::size_t(last)]) == std::lround(y[std::size_t(i)]))
      --last;
    if (last - i >= 2) {
      for (int p = i; p <= last; ++p) {
        o.x.push_back(float(std::lround(x[std::size_t(p)])));
        o.y.push_back(float(std::lround(y[std::size_t(p)])));
        o.flags.push_back(p == i ? 12 : k[std::size_t(p)] == 14 ? 14 : 15);
      }
      o.x.push_back(float(std::lround(x[std::size_t(i)])));
      o.y.push_back(float(std::lround(y[std::size_t(i)])));
      o.flags.push_back(15);
      o.contour_ends.push_back(int(o.x.size()) - 1);
    }
    i = j;
  }
  o.contour_count = int(o.contour_ends.size());
  o.count = int(o.x.size());
  return o.contour_count > 0;
}

inline std::string script(const std::string& args) {
  return std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/conversion/check_tt_hinting.py " +
         args;
}

struct HintedGlyph {
  std::string name;
  HintOutline outline;
  std::unique_ptr<Hints> hints;
};

// The test hint tables of the glyphs, written by tests/conversion/check_tt_hinting.py
// from their outlines (in `folder`), with the reference heights and stems they use.
template <class G>
bool make_test_hints(std::vector<G>& glyphs, const std::string& folder, std::vector<int>& heights,
                     std::vector<int>& stems) {
  {
    std::ofstream out(folder + "/outlines.txt");
    for (const G& g : glyphs) {
      out << "glyph " << g.name << "\np";
      for (int i = 0; i < g.outline.count; ++i)
        out << " " << g.outline.x[std::size_t(i)] << " " << g.outline.y[std::size_t(i)] << " "
            << ((g.outline.flags[std::size_t(i)] & POINT_KIND) == 14 ? 0 : 1);
      out << "\ne";
      for (int e : g.outline.contour_ends) out << " " << e;
      out << "\n";
    }
  }
  if (std::system(script("hints '" + folder + "/outlines.txt' '" + folder + "/hints.txt'").c_str()) != 0)
    return false;
  std::ifstream in(folder + "/hints.txt");
  std::string line;
  std::map<std::string, G*> by_name;
  for (G& g : glyphs) by_name[g.name] = &g;
  G* cur = nullptr;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string word;
    s >> word;
    int v;
    if (word == "heights") {
      while (s >> v) heights.push_back(v);
    } else if (word == "stems") {
      while (s >> v) stems.push_back(v);
    } else if (word == "glyph") {
      s >> word;
      cur = by_name[word];
      if (!cur) return false;
      cur->hints = std::make_unique<Hints>();
      cur->outline.hints = cur->hints->table.get();
    } else if (word == "k" && cur) {
      int kind;
      s >> kind;
      std::vector<int> e;
      while (s >> v) e.push_back(v);
      e.resize(4, 0);
      cur->hints->add(kind, {e[0], e[1], e[2], e[3]});
    }
  }
  return !heights.empty();
}

}  // namespace tthint_test
