// The hint source text of a glyph and the .notdef glyph.
#include "hint_source.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "engine_records.h"
#include "stem_analysis.h"

// Turns a glyph's hint lists into source commands and builds a ready .notdef glyph record.
// build_glyph_source writes y anchors, y links, x anchors, x links and side bearings in that
// order, while SourceWriter gathers the text, converts outline indices to glyph point numbers and
// finds control values by height or by source stem. The link lists are sorted in place inside the
// outline's hint table. The .notdef glyph does not pass through this path: its outline is computed
// from a width and a height, and its source text is fixed.
const char kNotdefSourceText[] =
    "XANCHOR(0)\nXDIST(0,6,>=1)\nXANCHOR(3)\nXDIST(3,5,>=1)\nYANCHOR(0)\nYDIST(0,4,>=1)\n"
    "YANCHOR(1)\nYDIST(1,5,>=1)\nSMOOTH()\n";

namespace {

// The preferred control value positions of a statistical class.
struct ClassPlaces {
  // Members are named after the hint list kind they serve. Kinds 1, 3 and 8 hold positions in the
  // heights, the others positions in the stems before link_value adds 65.
  int kind1;
  int kind3[2];
  int kind8[2];
  int kind4[2], kind9[2], kind5[2], kind10[2];
};

// The statics outlive the call, which lets SourceWriter keep the returned reference. Stem
// positions begin at 3, 16, 32 and 45, the group starts that compute_cvt_values fills.
const ClassPlaces& places_of(int glyph_class) {
  static const ClassPlaces upper{8, {2, 8}, {2, 8}, {7, 8}, {9, 10}, {3, 4}, {5, 6}};
  static const ClassPlaces lower{10, {6, 10}, {6, 10}, {20, 21}, {22, 23}, {16, 17}, {18, 19}};
  static const ClassPlaces figure{12, {4, 12}, {4, 12}, {36, 37}, {38, 39}, {32, 33}, {34, 35}};
  static const ClassPlaces other{10, {-1, -1}, {-1, -1}, {49, 50}, {51, 52}, {45, 46}, {47, 48}};
  switch (glyph_class) {
    case 2: return upper;
    case 3: return lower;
    case 4: return figure;
    default: return other;
  }
}

// Yields 0 outside the list, which cannot be told from a stored 0, so callers test the position
// against count first.
int list_value(const PairList& l, int position, bool number) {
  if (position < 0 || position >= l.count) return 0;
  const auto& v = number ? l.second : l.first;
  return std::size_t(position) < v.size() ? v[std::size_t(position)] : 0;
}

class SourceWriter {
 public:
  SourceWriter(const ControlValueRecord& cv, HintOutline& o, int glyph_class)
      : cv_(cv), o_(o), places_(places_of(glyph_class)) {
    for (int c = 0; c < o.contour_count && std::size_t(c) < o.contour_ends.size(); ++c) {
      const int closing = o.contour_ends[std::size_t(c)];
      // An end that runs backwards or past the outline stops the scan; contours accepted so far
      // stay in use.
      if (closing < next_first_ || closing >= o.count) break;
      firsts_.push_back(next_first_);
      closings_.push_back(closing);
      next_first_ = closing + 1;
    }
    // Points written as glyph point numbers: 0 .. m - 1, then the two phantom points.
    points_ = o.count - int(closings_.size());
    // The last index of a contour is its closing point, so the number of the point before it plus
    // one gives the glyph's total: with ends at 4 and 9, index 8 decides.
    if (!closings_.empty()) points_ = to_glyph_point_number(o, closings_.back() - 1) + 1;
  }

  std::string text;

  bool valid(int i) const {
    return i >= 0 && i < o_.count && std::size_t(i) < o_.x.size() && std::size_t(i) < o_.y.size() &&
           std::size_t(i) < o_.flags.size();
  }
  int number(int i) const { return to_glyph_point_number(o_, i); }
  float coord(bool y, int i) const { return y ? o_.y[std::size_t(i)] : o_.x[std::size_t(i)]; }
  int kind(int i) const { return o_.flags[std::size_t(i)] & POINT_KIND; }
  // TrueType places the phantom points right after the outline points, left side bearing first and
  // advance second.
  int lsb_point() const { return points_; }
  int advance_point() const { return points_ + 1; }

  void line(const char* format, int a) { put(format, a, 0, 0); }
  void line(const char* format, int a, int b) { put(format, a, b, 0); }
  void line(const char* format, int a, int b, int c) { put(format, a, b, c); }

  // The companions of p on the axis: the points l of p's contour where l and l + 1 both
  // lie at p's coordinate, neither is off-curve and l + 1 is not p.
  template <class F>
  void companions(bool y, int p, F f) const {
    for (std::size_t c = 0; c < closings_.size(); ++c) {
      const int first = firsts_[c], closing = closings_[c];
      if (p < first || p > closing) continue;
      const float v = coord(y, p);
      // With y values 0, 0, 50, 0, 0, 50, 0 for on-curve points 0 to 6, where 6 closes and p is 0,
      // point 3 is reported as the start of another level stretch. Stopping before closing keeps l
      // + 1 inside the contour.
      for (int l = p == closing ? first + 1 : first; l < closing; ++l) {
        if (l == p || l + 1 == p) continue;
        if (coord(y, l) != v || coord(y, l + 1) != v) continue;
        if (kind(l) == 14 || kind(l + 1) == 14) continue;
        f(l);
      }
      return;
    }
  }

  // Control values in the text's numbering; -1 when none.
  int kind1_value(int p) const {
    const int h = places_.kind1;
    return h < cv_.heights.count && float(list_value(cv_.heights, h, false)) == o_.y[std::size_t(p)]
               ? h
               : -1;
  }
  int kind3_value(int p) const {
    const float y = o_.y[std::size_t(p)];
    // Several positions can hold the same height, so the places of the glyph's class are tried
    // before the full search.
    for (int h : places_.kind3)
      if (h >= 0 && h < cv_.heights.count && float(list_value(cv_.heights, h, false)) == y) return h;
    for (int h = 0; h < cv_.heights.count; ++h)
      if (float(list_value(cv_.heights, h, false)) == y) return h;
    return -1;
  }
  int kind8_value(int r) const {
    if (r < 0 || r >= cv_.heights.count) return -1;
    // The zone number r is matched against the source entries, and the result is the place behind
    // the match, where compute_cvt_values keeps the offset: for an upper case glyph, zone 2 is
    // found at place 8 and gives 9.
    for (int h : places_.kind8)
      if (h >= 0 && h < cv_.heights.count && list_value(cv_.heights, h, true) == r) return h + 1;
    for (int h = 0; h < cv_.heights.count; ++h)
      if (list_value(cv_.heights, h, true) == r) return h + 1;
    return -1;
  }
  int link_value(int kind, int s) const {
    if (s < 0 || s >= cv_.stems.count) return -1;
    const int* mine = kind == 4 ? places_.kind4 : kind == 9 ? places_.kind9
                    : kind == 5 ? places_.kind5 : places_.kind10;
    // Adding 65 turns a stem position into the text's numbering. If stem 3 leads the upper case
    // kind 4 counts, it sits at place 7 and gives 72.
    for (int i = 0; i < 2; ++i)
      if (mine[i] < cv_.stems.count && list_value(cv_.stems, mine[i], true) == s) return mine[i] + 65;
    // The search resumes where the full stem list begins and so skips places of other classes:
    // stem 3 is found at 95 and gives 160.
    for (int k = 92; k < cv_.stems.count; ++k)
      if (list_value(cv_.stems, k, true) == s) return k + 65;
    return -1;
  }

 private:
  void put(const char* format, int a, int b, int c) {
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, format, a, b, c);
    // snprintf returns the length it wanted, which may exceed the buffer, so the copy is held to
    // the 95 characters that fit.
    if (n > 0) text.append(buffer, std::size_t(std::min<int>(n, int(sizeof buffer) - 1)));
  }

  // Held by reference, so the control values and the outline must outlive the writer.
  const ControlValueRecord& cv_;
  HintOutline& o_;
  const ClassPlaces& places_;
  std::vector<int> firsts_, closings_;
  int next_first_ = 0;
  int points_ = 0;
};

// A y or x anchor with an optional control value.
void anchor(SourceWriter& w, bool y, int point, int value) {
  if (value >= 0)
    w.line(y ? "YAnchor(%d,%d)\r" : "XAnchor(%d,%d)\r", w.number(point), value);
  else
    w.line(y ? "YAnchor(%d)\r" : "XAnchor(%d)\r", w.number(point));
}

void link(SourceWriter& w, bool y, int parent, int child, int value) {
  if (value >= 0)
    w.line(y ? "YLink(%d,%d,%d,>=)\r" : "XLink(%d,%d,%d,>=)\r", w.number(parent), w.number(child),
           value);
  else
    w.line(y ? "YDist(%d,%d,>=)\r" : "XDist(%d,%d,>=)\r", w.number(parent), w.number(child));
}

}  // namespace

int build_glyph_source(const ControlValueRecord& cv, HintOutline& o, GlyphEntry& entry) {
  if (!o.hints || o.count <= 0) return 0;
  try {
    SourceWriter w(cv, o, entry.char_group);
    HintTable& t = *o.hints;
    // 1. Y anchors.
    for (int kind : {1, 3, 6, 8}) {
      const HintList& l = t.Kind(kind);
      const int words = kind == 1 || kind == 6 ? 1 : 2;
      for (int e = 0, n = hint_list_entries(l, words); e < n; ++e) {
        const int p = l.Entry(e)[0];
        if (!w.valid(p)) continue;
        if (kind == 6) {
          w.line("YAnchor(%d)\r", w.number(p));
          continue;
        }
        const int value = kind == 1 ? w.kind1_value(p)
                          : kind == 3 ? w.kind3_value(p)
                                      : w.kind8_value(l.Entry(e)[1]);
        anchor(w, true, p, value);
        // Other level stretches at the same height get the same anchor. Kind 8 is excluded: its
        // value comes from the entry's zone number, not from the point's height.
        if (kind != 8) w.companions(true, p, [&](int c) { anchor(w, true, c, value); });
      }
    }
    // 2. Y links.
    for (int kind : {4, 9}) {
      HintList& l = t.Kind(kind);
      sort_link_list(l);
      for (int e = 0, n = hint_list_entries(l, 3); e < n; ++e) {
        const int child = l.Entry(e)[0], parent = l.Entry(e)[1];
        if (!w.valid(child) || !w.valid(parent)) continue;
        const int value = w.link_value(kind, l.Entry(e)[2]);
        link(w, true, parent, child, value);
        if (kind == 4) w.companions(true, child, [&](int c) { link(w, true, parent, c, value); });
      }
    }
    // 3. The leftmost and rightmost points of the x links.
    int left = -1, right = -1;
    bool left_parent = true, right_parent = true;
    for (int kind : {5, 10}) {
      HintList& l = t.Kind(kind);
      sort_link_list(l);
      for (int e = 0, n = hint_list_entries(l, 3); e < n; ++e) {
        const int child = l.Entry(e)[0], parent = l.Entry(e)[1];
        if (!w.valid(child) || !w.valid(parent)) continue;
        // The first usable link sets both extremes. With the parent at 50 and the child at 130,
        // left is the parent and right the child, so right_parent turns false.
        if (left < 0) {
          left = parent;
          left_parent = true;
          if (o.x[std::size_t(child)] < o.x[std::size_t(left)]) left = child, left_parent = false;
          if (o.x[std::size_t(child)] > o.x[std::size_t(parent)])
            right = child, right_parent = false;
          else
            right = parent, right_parent = true;
          continue;
        }
        if (o.x[std::size_t(child)] < o.x[std::size_t(left)]) left = child, left_parent = false;
        if (o.x[std::size_t(parent)] < o.x[std::size_t(left)]) left = parent, left_parent = true;
        if (o.x[std::size_t(child)] > o.x[std::size_t(right)]) right = child, right_parent = false;
        if (o.x[std::size_t(parent)] > o.x[std::size_t(right)]) right = parent, right_parent = true;
      }
    }
    // Without usable links, or when both extremes are one point, the whole outline supplies them
    // and both are treated as parents.
    if (left < 0 || left == right) {
      left = right = 0;
      for (int i = 1; i < o.count && w.valid(i); ++i) {
        if (o.x[std::size_t(i)] < o.x[std::size_t(left)]) left = i;
        if (o.x[std::size_t(i)] > o.x[std::size_t(right)]) right = i;
      }
      left_parent = right_parent = true;
    }
    // 4. X anchors.
    bool wrote_left = false, wrote_right = false;
    for (int kind : {2, 7}) {
      const HintList& l = t.Kind(kind);
      for (int e = 0, n = hint_list_entries(l, 1); e < n; ++e) {
        const int p = l.Entry(e)[0];
        if (!w.valid(p)) continue;
        auto write = [&](int q, bool listed) {
          // Coordinates are compared, not indices, so another point on the extreme also gets a
          // distance from the phantom point. If the extreme is a link's child, a plain anchor is
          // written and step 6 handles the bearing.
          if (o.x[std::size_t(q)] == o.x[std::size_t(left)] && left_parent) {
            w.line("XDist(%d,%d)\r", w.lsb_point(), w.number(q));
            wrote_left |= listed;
          } else if (o.x[std::size_t(q)] == o.x[std::size_t(right)] && right_parent) {
            w.line("XDist(%d,%d)\r", w.advance_point(), w.number(q));
            wrote_right |= listed;
          } else {
            w.line("XAnchor(%d)\r", w.number(q));
          }
        };
        write(p, true);
        if (kind == 2) w.companions(false, p, [&](int c) { write(c, false); });
      }
    }
    // 5. X links.
    for (int kind : {5, 10}) {
      const HintList& l = t.Kind(kind);
      for (int e = 0, n = hint_list_entries(l, 3); e < n; ++e) {
        const int child = l.Entry(e)[0], parent = l.Entry(e)[1];
        if (!w.valid(child) || !w.valid(parent)) continue;
        const int value = w.link_value(kind, l.Entry(e)[2]);
        link(w, false, parent, child, value);
        if (kind == 5) w.companions(false, child, [&](int c) { link(w, false, parent, c, value); });
      }
    }
    // 6. Side bearings.
    if (!wrote_left) {
      if (left_parent)
        w.line("XDist(%d,%d)\r", w.lsb_point(), w.number(left));
      else
        w.line("XDist(%d,%d)\r", w.number(left), w.lsb_point());
    }
    if (!wrote_right) {
      if (right_parent)
        w.line("XDist(%d,%d)\r", w.advance_point(), w.number(right));
      else
        w.line("XDist(%d,%d)\r", w.number(right), w.advance_point());
    }
    // 7. The end.
    if (!w.text.empty()) {
      w.text += "Smooth()\r";
      if (w.text.size() % 2) w.text += '\r';
    }
    entry.hint_text = std::move(w.text);
    entry.instruction_length = 0;
    entry.instruction_counter = 0;
    return 0;
  } catch (const std::bad_alloc&) {
    return 7002;
  }
}

namespace {

// Writes the high byte first, as TrueType requires; the masks also carry negative values, -2
// becoming 0xFF 0xFE.
void put16(std::vector<std::uint8_t>& d, int v) {
  d.push_back(std::uint8_t((v >> 8) & 0xFF));
  d.push_back(std::uint8_t(v & 0xFF));
}

int round_half_away(double v) { return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

}  // namespace

int build_notdef_glyph(GlyphMap& map, int a, int b, bool source_mode) {
  if (map.notdef) return 0;
  try {
    auto g = std::make_unique<GlyphRecord>();
    const int e = round_half_away(a / 10.0);
    // With a = 1000, e is 100: the outer box spans x 100 to 900, the inner 200 to 800. The outer
    // points run clockwise and the inner ones counter-clockwise, and this opposite winding leaves
    // the middle unfilled.
    const int px[8] = {e, e, a - e, a - e, a - 2 * e, a - 2 * e, 2 * e, 2 * e};
    const int py[8] = {0, b, b, 0, e, b - e, b - e, e};
    std::vector<std::uint8_t> program;
    if (!source_mode) {
      program = {0x40, 16, 5, 6, 2, 1, 4, 7, 3, 0, 5, 4, 2, 3, 6, 7, 1, 0};
      const std::uint8_t half[8] = {0x2F, 0x3C, 0xDC, 0x3C, 0x2F, 0x3C, 0xDC, 0x3C};
      program.insert(program.end(), half, half + 8);
      program.push_back(0x00);
      program.insert(program.end(), half, half + 8);
    }
    std::vector<std::uint8_t>& d = g->data;
    put16(d, 2);
    put16(d, e);
    put16(d, 0);
    put16(d, a - e);
    put16(d, b);
    put16(d, 3);
    put16(d, 7);
    put16(d, int(program.size()));
    d.insert(d.end(), program.begin(), program.end());
    std::vector<std::uint8_t> xs, ys;
    int lx = 0, ly = 0;
    for (int i = 0; i < 8; ++i) {
      std::uint8_t f = 0x01;
      const int dx = px[i] - lx, dy = py[i] - ly;
      lx = px[i];
      ly = py[i];
      // Bit 0x10 has two meanings: with 0x02 it marks a one-byte delta as positive, without it x
      // is unchanged and no byte follows. For a = 1000 the first point has dx 100 and dy 0, giving
      // flag 0x33 and one byte.
      if (dx == 0) {
        f |= 0x10;
      } else if (dx >= -255 && dx <= 255) {
        f |= 0x02;
        if (dx > 0) f |= 0x10;
        xs.push_back(std::uint8_t(std::abs(dx)));
      } else {
        put16(xs, dx);
      }
      if (dy == 0) {
        f |= 0x20;
      } else if (dy >= -255 && dy <= 255) {
        f |= 0x04;
        if (dy > 0) f |= 0x20;
        ys.push_back(std::uint8_t(std::abs(dy)));
      } else {
        put16(ys, dy);
      }
      // Flags go straight to the output while the deltas wait, because the format stores all flags
      // first, then the x deltas, then the y deltas.
      d.push_back(f);
    }
    d.insert(d.end(), xs.begin(), xs.end());
    d.insert(d.end(), ys.begin(), ys.end());
    if (d.size() % 2) d.push_back(0);
    g->glyph_index = 0;
    g->name = ".notdef";
    g->has_name = true;
    g->advance = static_cast<std::int16_t>(a);
    g->lsb = static_cast<std::int16_t>(e);
    g->xmin = static_cast<std::int16_t>(e);
    g->ymin = 0;
    g->xmax = static_cast<std::int16_t>(a - e);
    g->ymax = static_cast<std::int16_t>(b);
    g->points = 8;
    g->contours = 2;
    g->instruction_counter = 16;
    g->instruction_length = static_cast<std::int16_t>(program.size());
    g->char_group = 1;
    g->hint_text = kNotdefSourceText;
    // Handing the record over once complete means that an allocation failure earlier leaves the
    // map without a half-built .notdef.
    map.notdef = std::move(g);
    return 0;
  } catch (const std::bad_alloc&) {
    return 7002;
  }
}
