// Glyph conversion of the TrueType run: loading, component placement, the quadratic
// outline and the glyf encoding of simple and composite glyphs.
#include "glyph_encoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "contour_identification.h"
#include "control_values.h"
#include "glyph_conversion.h"
#include "hint_source.h"
#include "tt_instructions.h"
#include "engine_qi_data.h"
#include "quadratic_outlines.h"
#include "section_fits.h"

namespace {

// Turns character records into glyf data held in a GlyphMap. load_glyph_outline reads a glyph and
// its components into the load areas and uses place_component to find the offsets; if the parts do
// not make up the glyph, it falls back to a simple glyph. convert_glyph then builds quadratic
// outlines, encodes them and, for a composite, writes references to the component records. The
// areas must be loaded before conversion. The map's records, count and character index are shared
// by successive conversions and have to change together.
int round_half_away(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// Values outside 16 bits stop at the nearest limit instead of wrapping to the other sign.
std::int16_t clamp16(long v) { return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767)); }

// The limits start inverted, so the first point sets all four and xmin > xmax marks an empty box.
// This holds for coordinates within -15000 to 15000.
struct Box {
  float xmin = 15000, ymin = 15000, xmax = -15000, ymax = -15000;
  void add(float x, float y) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  void add(const Box& b) {
    // Adding the inverted corners of an empty box as points would stretch this one to the full
    // 15000 range on every side.
    if (b.xmin > b.xmax) return;
    add(b.xmin, b.ymin);
    add(b.xmax, b.ymax);
  }
  double area() const { return xmax < xmin ? 0 : double(xmax - xmin) * double(ymax - ymin); }
};

// Contours of a record, delimited by start points: first and last index of each.
std::vector<std::pair<int, int>> contour_spans(const CharacterRecord& r) {
  std::vector<std::pair<int, int>> s;
  const int n = r.points.count;
  int first = -1;
  for (int i = 0; i < n; ++i) {
    // Kind 12 starts a contour and so ends the one before. Points ahead of the first start point
    // belong to no span, and a record without start points gives an empty list.
    if (r.points.kind[std::size_t(i)] == 12) {
      if (first >= 0) s.push_back({first, i - 1});
      first = i;
    }
  }
  if (first >= 0) s.push_back({first, n - 1});
  return s;
}

Box span_box(const CharacterRecord& r, std::pair<int, int> span) {
  Box b;
  for (int i = span.first; i <= span.second; ++i) b.add(r.points.x[std::size_t(i)], r.points.y[std::size_t(i)]);
  return b;
}

// The points of the kept contours, for the identification.
void reduced(const CharacterRecord& r, const std::vector<std::pair<int, int>>& spans, const std::vector<int>& keep,
             std::vector<short>& k, std::vector<float>& x, std::vector<float>& y) {
  k.clear(), x.clear(), y.clear();
  for (int c : keep) {
    for (int i = spans[std::size_t(c)].first; i <= spans[std::size_t(c)].second; ++i) {
      k.push_back(r.points.kind[std::size_t(i)]);
      x.push_back(r.points.x[std::size_t(i)]);
      y.push_back(r.points.y[std::size_t(i)]);
    }
  }
  // Room for the identification's closing copies.
  k.push_back(0), x.push_back(0), y.push_back(0);
}

// Writes the high byte first, as TrueType stores its numbers; negative values come out in two's
// complement, so -1 becomes FF FF.
void put16(std::vector<std::uint8_t>& d, int v) {
  d.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  d.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

int convert_glyph(bool qb, GlyphLoadAreas& areas, int count, float parameter, float scale, CharacterRecord& work,
                  const ControlValueRecord* cv, const GlyphCodes& codes, bool source_mode, GlyphMap& map,
                  bool* composite_out);

}  // namespace

// On entry count is the number of component numbers given; on return it is the number to use, with
// 0 meaning a simple glyph. Only a failure to allocate (17) or to read the glyph itself is
// returned as an error. Trouble with a component gives 0 and a simple glyph.
int load_glyph_outline(QI_FILE* font, long number, const std::int32_t* components, int& count,
                       GlyphLoadAreas& areas) {
  try {
    // The areas are allocated once and reused for later glyphs, so flags and offsets from an
    // earlier glyph have to be reset further down.
    if (!areas.allocated()) {
      areas.records.resize(kMaxComponents);
      for (auto& r : areas.records) r = std::make_unique<CharacterRecord>();
      areas.x_offsets.assign(kMaxComponents, 0.0f);
      areas.y_offsets.assign(kMaxComponents, 0.0f);
      areas.flags.assign(kMaxComponents, 0);
    }
  } catch (const std::bad_alloc&) {
    areas.records.clear();
    return 17;
  }
  // Entry 0 holds the glyph itself, which leaves room for kMaxComponents - 1 components.
  const int n = std::clamp(count, 0, kMaxComponents - 1);
  count = n;
  for (int j = 0; j <= n; ++j) {
    areas.flags[std::size_t(j)] = 0;
    long c = j == 0 ? number : (components ? components[j - 1] : 0);
    CharacterRecord& r = *areas.records[std::size_t(j)];
    // Character number 0 is treated as a failed read with status 18, without touching the font.
    int st = c == 0 ? 18 : qi_character_io(1, font, r, c);
    if (st != 0) {
      if (j == 0) return st;
      // The glyph's own outline is already in record 0, so it can still be converted as a simple
      // glyph when a component is not readable.
      count = 0;
      break;
    }
  }
  auto simple = [&] {
    count = 0;
    std::fill(areas.x_offsets.begin(), areas.x_offsets.end(), 0.0f);
    std::fill(areas.y_offsets.begin(), areas.y_offsets.end(), 0.0f);
  };
  if (count == 0) {
    simple();
    return 0;
  }
  const CharacterRecord& base = *areas.records[0];
  // Counts the contours the components have not accounted for. A glyph of three contours with
  // components of two and one ends at 0 and stays composite; components of two and two end at -1
  // and make it simple.
  int remaining = static_cast<int>(contour_spans(base).size());
  std::vector<int> work;
  for (int b = 1; b <= count; ++b) {
    const CharacterRecord& comp = *areas.records[std::size_t(b)];
    remaining -= static_cast<int>(contour_spans(comp).size());
    float xo = 0, yo = 0;
    int matched = 0;
    if (place_component(base, comp, xo, yo, work, matched) != 0) {
      simple();
      return 0;
    }
    // place_component gives the component's place minus its place in the glyph, while a composite
    // needs the move in the other direction. A component at 50 that stands at 300 in the glyph
    // gives -250, stored as 250.
    areas.x_offsets[std::size_t(b)] = -xo;
    areas.y_offsets[std::size_t(b)] = -yo;
  }
  if (remaining != 0) simple();
  return 0;
}

// Finds where the component stands inside the base glyph by pairing their contours. Returns 0 with
// both offsets set, 1 when nothing fits, 4 without memory, or the state of the identification; on
// a non-zero result the offsets are not written.
int place_component(const CharacterRecord& base, const CharacterRecord& component, float& x_offset, float& y_offset,
                    std::vector<int>& work, int& matched) {
  matched = 0;
  try {
    const auto base_spans = contour_spans(base);
    const auto comp_spans = contour_spans(component);
    // A has more contours (the component when both have as many).
    const bool comp_is_a = comp_spans.size() >= base_spans.size();
    const CharacterRecord& ra = comp_is_a ? component : base;
    const CharacterRecord& rb = comp_is_a ? base : component;
    const auto& sa = comp_is_a ? comp_spans : base_spans;
    const auto& sb = comp_is_a ? base_spans : comp_spans;
    if (sa.empty() || sb.empty()) return 1;
    std::vector<Box> ba, bb;
    for (auto s : sa) ba.push_back(span_box(ra, s));
    for (auto s : sb) bb.push_back(span_box(rb, s));
    // The added 1 keeps area and aspect above zero for flat contours, so the divisions below
    // always have a positive divisor.
    auto area = [](const Box& b) { return double(b.xmax - b.xmin + 1) * double(b.ymax - b.ymin + 1); };
    auto aspect = [](const Box& b) { return double(b.xmax - b.xmin + 1) / double(b.ymax - b.ymin + 1); };
    std::vector<int> match_a(sa.size(), -1);
    std::vector<char> flag_b(sb.size(), 0);
    for (std::size_t s = 0; s < sa.size(); ++s) {
      for (std::size_t t = 0; t < sb.size(); ++t) {
        const double a1 = area(ba[s]), a2 = area(bb[t]);
        const double p1 = aspect(ba[s]), p2 = aspect(bb[t]);
        // A coarse filter: areas within 5 percent and aspects within 10 percent. Boxes of 100 by
        // 200 and 102 by 200 differ by about 2 percent in both and pass. One contour may pass with
        // several others; the real partners come from the identification, and here it only matters
        // that there was a match.
        if (std::fabs(a1 - a2) / std::max(a1, a2) < 0.05 && std::fabs(p1 - p2) / std::max(p1, p2) < 0.1) {
          match_a[s] = static_cast<int>(t);
          flag_b[t] = 1;
        }
      }
    }
    std::vector<int> keep_a, keep_b;
    for (std::size_t s = 0; s < sa.size(); ++s)
      if (match_a[s] >= 0) keep_a.push_back(static_cast<int>(s));
    for (std::size_t t = 0; t < sb.size(); ++t)
      if (flag_b[t]) keep_b.push_back(static_cast<int>(t));
    if (keep_a.empty() || keep_b.empty()) return 1;
    std::vector<short> ka, kb;
    std::vector<float> xa, ya, xb, yb;
    reduced(ra, sa, keep_a, ka, xa, ya);
    reduced(rb, sb, keep_b, kb, xb, yb);
    // The extra entry that reduced appends is room to work in and not a point, so it is left out
    // of the counts.
    const int na = static_cast<int>(ka.size()) - 1, nb = static_cast<int>(kb.size()) - 1;
    work.assign(keep_a.size() + 2, 0);
    char message[81] = {};
    int contours = 0, state = 3;
    auto identify = [&](int level) {
      // Cleared on each try, so partners left by a failed first level cannot be taken for results
      // of the second.
      std::fill(work.begin(), work.end(), 0);
      atmfil_(level, ka.data(), xa.data(), ya.data(), na, kb.data(), xb.data(), yb.data(), nb, work.data(),
              contours, state, message, 80);
    };
    // With equal numbers of contours level 1 is tried first and level 2 only if it fails; unequal
    // numbers go straight to level 2.
    if (keep_a.size() == keep_b.size()) {
      identify(1);
      if (state != 0) identify(2);
    } else {
      identify(2);
    }
    // States outside 1 to 3 are returned as 3, which keeps 4 free for the lack of memory.
    if (state != 0) return state >= 1 && state <= 3 ? state : 3;
    Box pa, pb;
    for (std::size_t i = 0; i < keep_a.size(); ++i) {
      // Entries are one-based positions in keep_b and not contour numbers; values outside its
      // range mean that the contour has no partner.
      const int partner = work[i];
      if (partner < 1 || partner > static_cast<int>(keep_b.size())) continue;
      pa.add(ba[std::size_t(keep_a[i])]);
      pb.add(bb[std::size_t(keep_b[std::size_t(partner - 1)])]);
      ++matched;
    }
    if (matched == 0) return 1;
    const double a1 = pa.area(), a2 = pb.area();
    // The matched contours as a group must also cover areas within 5 percent of each other, which
    // rejects pairs that are alike one by one but spread out differently.
    if (std::fabs(a1 - a2) > 0.05 * std::max(a1, a2)) return 1;
    const Box& comp_box = comp_is_a ? pa : pb;
    const Box& base_box = comp_is_a ? pb : pa;
    // Only matched contours enter both boxes, so the glyph's other contours, such as an accent to
    // the left, do not shift the result.
    x_offset = comp_box.xmin - base_box.xmin;
    y_offset = comp_box.ymin - base_box.ymin;
    return 0;
  } catch (const std::bad_alloc&) {
    return 4;
  }
}

namespace {

// The scaled x of a record's leftmost point (of kind 0 or more; 0 without points).
double record_left(const CharacterRecord& c, float scale) {
  bool any = false;
  double m = 0;
  for (int i = 0; i < c.points.count; ++i) {
    if (c.points.kind[std::size_t(i)] < 0) continue;
    const double px = static_cast<double>(c.points.x[std::size_t(i)]) * scale;
    if (!any || px < m) m = px;
    any = true;
  }
  return m;
}

// Fills w with the scaled, rounded quadratic outline of c, and index_map with the source point of
// each new point. Any failure returns 17, and w may then be partly changed.
int build_outline(bool qb, const CharacterRecord& c, float parameter, float scale, CharacterRecord& w,
                  std::vector<int>& index_map) {
  try {
    // The work record is reused from glyph to glyph and owns its hint table. Setting the pointer
    // to null keeps an early failure from leaving a deleted table behind.
    delete w.hints;
    w.hints = nullptr;
    const int n = std::max(c.points.count, 0);
    // Allows ten output points for each source point plus a margin: 40 points give 416. The
    // converters receive this limit, and the arrays hold one entry more.
    const int capacity = std::max(10 * n, 1) + 16;
    std::vector<short> k(std::size_t(capacity) + 1);
    std::vector<float> x(std::size_t(capacity) + 1), y(std::size_t(capacity) + 1);
    std::vector<int> source(std::size_t(capacity) + 1);
    // Contours as the points delimit them: each begins with a start point.
    std::vector<int> ends;
    // A contour ends just before the next start point or at the last point. Starts at 0 and 4 in
    // nine points give the ends 3 and 8.
    for (int i = 1; i <= n; ++i)
      if (i == n || c.points.kind[std::size_t(i)] == 12) ends.push_back(i - 1);
    const int contours = static_cast<int>(ends.size());
    // The conversion parameter is the largest distance of the quadratic outline from the
    // source curves, in hundredths of a unit of the font.
    const float tolerance = parameter > 0 ? parameter / 100.0f : 0.7f;
    int out = 0, st = 0;
    if (qb) {
      convert_be_outline(c.points.kind.data(), c.points.x.data(), c.points.y.data(), n, contours, ends.data(), scale,
                         tolerance, k.data(), x.data(), y.data(), source.data(), out, capacity, st);
    } else {
      std::vector<float> wk[6];
      for (auto& v : wk) v.assign(std::size_t(n) + 4, 0.0f);
      st = panelry::convert_section_points_(c.points.kind.data(), c.points.x.data(), c.points.y.data(), n, contours,
                                            ends.data(), wk[0].data(), wk[1].data(), wk[2].data(), wk[3].data(),
                                            wk[4].data(), wk[5].data(), scale, tolerance, k.data(), x.data(),
                                            y.data(), source.data(), out, capacity, 2,
                                            panelry::SectionConverter::kQuadratics);
    }
    if (st != 0) return 17;
    // The record's side bearing is the place of its leftmost point; the off-curve points
    // of the quadratic outline may lie further left (a bowl whose extreme falls between
    // the record's points). Each x is rounded once where it stands in the advance (the
    // bearing plus its distance from that leftmost point) and kept in the record's frame;
    // the glyph's bearing then follows its own leftmost point, so that the outline keeps
    // its place in the advance.
    const double left = record_left(c, scale);
    const double bearing = static_cast<double>(c.lsb) * scale;
    const int frame = round_half_away(left) - round_half_away(bearing);
    // With left 60.6 and bearing 50.2, frame is 61 - 50 = 11. The leftmost point goes to 50 + 11 =
    // 61, and a point at 100.1 to round(89.7) + 11 = 101, where rounding it alone would give 100.
    auto place = [&](float v) { return round_half_away(bearing + v - left) + frame; };
    // Rounded points, every contour beginning with its start point and closed by a
    // repeat of it; contours of fewer than three points are left out.
    std::vector<short> ok;
    std::vector<float> ox, oy;
    std::vector<int> oe, osrc;
    // A single point is kept as a lone start point without a closing copy. It counts as no
    // contour, and encode_simple_glyph treats it as an empty glyph.
    if (out <= 1) {
      for (int i = 0; i < out; ++i) {
        ok.push_back(12);
        ox.push_back(static_cast<float>(place(x[std::size_t(i)])));
        oy.push_back(static_cast<float>(round_half_away(y[std::size_t(i)])));
        osrc.push_back(source[std::size_t(i)]);
      }
    } else {
      for (int i = 0; i < out;) {
        int j = i + 1;
        while (j < out && k[std::size_t(j)] != 12) ++j;
        // Trailing points that round onto the start are dropped, because one closing copy is added
        // below. An off-curve point (kind 14) stays even there, as it still shapes the last curve.
        int last = j - 1;
        auto rx = [&](int p) { return place(x[std::size_t(p)]); };
        auto ry = [&](int p) { return round_half_away(y[std::size_t(p)]); };
        while (last > i && rx(last) == rx(i) && ry(last) == ry(i) && k[std::size_t(last)] != 14) --last;
        // The closing point stands for the source's own closing point, so that hints on
        // that point stay with the contour's first point.
        const int closing_source = last < j - 1 && source[std::size_t(j - 1)] >= 0 ? source[std::size_t(j - 1)]
                                                                                    : source[std::size_t(i)];
        // At least three points must remain before the closing copy, otherwise the whole contour
        // is left out.
        if (last - i >= 2) {
          for (int p = i; p <= last; ++p) {
            // Only three kinds leave here: 12 for the start, 14 off the curve and 15 for
            // everything else on it. The encoder tests for 14 alone.
            ok.push_back(p == i ? 12 : (k[std::size_t(p)] == 14 ? 14 : 15));
            ox.push_back(static_cast<float>(rx(p)));
            oy.push_back(static_cast<float>(ry(p)));
            osrc.push_back(source[std::size_t(p)]);
          }
          ok.push_back(15);
          ox.push_back(static_cast<float>(rx(i)));
          oy.push_back(static_cast<float>(ry(i)));
          osrc.push_back(closing_source);
          // The contour's last point is the closing copy. The encoder counts on there being
          // exactly one per contour.
          oe.push_back(static_cast<int>(ok.size()) - 1);
        }
        i = j;
      }
    }
    const int size = static_cast<int>(ok.size());
    // Room for at least one entry is asked for even when nothing is left of the outline, and the
    // count is set only after both arrays have grown.
    if (grow_point_arrays(w.points, static_cast<std::uint32_t>(std::max(size, 1))) != 0 ||
        grow_contour_arrays(w.contours, static_cast<std::uint32_t>(std::max<std::size_t>(oe.size(), 1))) != 0)
      return 17;
    w.points.count = size;
    for (int i = 0; i < size; ++i) {
      w.points.kind[std::size_t(i)] = ok[std::size_t(i)];
      w.points.x[std::size_t(i)] = ox[std::size_t(i)];
      w.points.y[std::size_t(i)] = oy[std::size_t(i)];
    }
    w.contours.count = size > 1 ? static_cast<int>(oe.size()) : 0;
    for (std::size_t i = 0; i < oe.size(); ++i) {
      w.contours.last_point[i] = oe[i];
      w.contours.direction[i] = i < std::size_t(c.contours.count) ? c.contours.direction[i] : 0;
      w.contours.nesting[i] = i < std::size_t(c.contours.count) ? c.contours.nesting[i] : 0;
      w.contours.colour[i] = i < std::size_t(c.contours.count) ? c.contours.colour[i] : 0;
    }
    // The hints move with their points to the converted outline.
    if (c.hints) {
      w.hints = new_hint_table();
      if (!w.hints) return 17;
      if (transfer_hint_table(*c.hints, *w.hints, size, osrc.data()) > 0) return 17;
    }
    // Moving empties osrc, so this has to come after the hints have been transferred with it.
    index_map = std::move(osrc);
    // These zeros stand for an outline without points; otherwise the first point replaces them
    // all.
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < size; ++i) {
      const float px = w.points.x[std::size_t(i)], py = w.points.y[std::size_t(i)];
      if (i == 0 || px < xmin) xmin = px;
      if (i == 0 || px > xmax) xmax = px;
      if (i == 0 || py < ymin) ymin = py;
      if (i == 0 || py > ymax) ymax = py;
    }
    w.number = c.number;
    w.advance = static_cast<float>(round_half_away(c.advance * scale));
    w.lsb = static_cast<float>(round_half_away(bearing));
    // The bearing moves by as much as the converted outline reaches past the rounded leftmost
    // source point. With a bearing of 50, left at 61 and xmin at 59, it becomes 48.
    if (size > 0) w.lsb += xmin - static_cast<float>(round_half_away(left));
    w.width = static_cast<float>(round_half_away(xmax - xmin));
    // The right bearing is what remains, so that bearings and width add up to the rounded advance
    // exactly.
    w.rsb = w.advance - w.lsb - w.width;
    w.xmin = xmin, w.xmax = xmax, w.ymin = ymin, w.ymax = ymax;
    return 0;
  } catch (const std::bad_alloc&) {
    return 17;
  }
}

}  // namespace

int build_qi_glyph_outline(const CharacterRecord& c, float parameter, float scale, CharacterRecord& w,
                           std::vector<int>& index_map) {
  return build_outline(false, c, parameter, scale, w, index_map);
}

int build_qb_glyph_outline(const CharacterRecord& c, float parameter, float scale, CharacterRecord& w,
                           std::vector<int>& index_map) {
  return build_outline(true, c, parameter, scale, w, index_map);
}

// Packs w into glyf data in r. The outline must be as build_outline leaves it, with each contour
// closed by a copy of its start. Returns 7002 without memory, or the status of the hint builder.
int encode_simple_glyph(const ControlValueRecord* cv, CharacterRecord& w, bool source_mode, GlyphRecord& r) {
  try {
    const int size = w.points.count;
    const int c = size >= 2 ? w.contours.count : 0;
    // The closing copies are not stored in the font. Two contours of four points plus a copy each
    // have size 10 and give 8 points.
    const int m = size - c;
    std::vector<std::uint8_t> d;
    r.char_number = static_cast<std::int32_t>(w.number);
    r.advance = clamp16(round_half_away(w.advance));
    r.points = clamp16(c ? m : 0);
    r.contours = clamp16(c);
    r.instruction_length = 0;
    r.instruction_counter = 0;
    r.components = 0;
    r.composite_depth = 0;
    r.hint_text.clear();
    // A glyph without contours keeps its advance but gets no data bytes at all, not even a header.
    if (c == 0) {
      r.lsb = 0;
      r.xmin = r.ymin = r.xmax = r.ymax = 0;
      r.data.clear();
      return 0;
    }
    // The glyph program (or, in hint-source mode, the hint source text) from the hints.
    std::vector<std::uint8_t> program;
    if (cv && w.hints) {
      HintOutline o;
      o.contour_count = c;
      // The hint builder sees the outline with its closing copies, so contour ends and point
      // numbers here are those of w and not those of the encoded glyph.
      o.contour_ends.assign(w.contours.last_point.begin(), w.contours.last_point.begin() + c);
      o.count = size;
      o.x.assign(w.points.x.begin(), w.points.x.begin() + size);
      o.y.assign(w.points.y.begin(), w.points.y.begin() + size);
      o.flags.resize(std::size_t(size));
      for (int i = 0; i < size; ++i) o.flags[std::size_t(i)] = static_cast<std::uint16_t>(w.points.kind[std::size_t(i)] & 0xF);
      o.hints = w.hints;
      const int h = std::clamp<int>(cv->heights.count, 0, static_cast<int>(cv->heights.first.size()));
      o.heights.assign(cv->heights.first.begin(), cv->heights.first.begin() + h);
      o.zone_tolerance = cv->zone_tolerance;
      o.measured_heights = cv->measured_heights;
      const int st = source_mode ? build_glyph_source(*cv, o, r) : build_glyph_program(*cv, o, program, r);
      if (st != 0) return st;
      // In source mode the hints end up as text and the program stays empty, so the glyph is
      // written with an instruction length of 0.
      if (source_mode) {
        r.instruction_length = 0;
        r.instruction_counter = 0;
      }
    }
    const int instructions = static_cast<int>(program.size());
    const int lsb = round_half_away(w.lsb);
    // Moves the outline so that its leftmost point lies at the side bearing. With a bearing of 48
    // and xmin 59, every x is lowered by 11, and xmin and xmax in the header follow the same move.
    const int shift = lsb - round_half_away(w.xmin);
    r.lsb = clamp16(lsb);
    r.xmin = clamp16(lsb);
    r.ymin = clamp16(round_half_away(w.ymin));
    r.xmax = clamp16(lsb + round_half_away(w.xmax) - round_half_away(w.xmin));
    r.ymax = clamp16(round_half_away(w.ymax));
    // An upper bound: 10 header bytes and 2 for the instruction length, 2 for each contour end,
    // and at most 5 per point (a flag and two 2-byte deltas), with room for the padding.
    d.reserve(std::size_t(12 + 2 * c + 5 * m + instructions + 2));
    put16(d, c);
    put16(d, r.xmin);
    put16(d, r.ymin);
    put16(d, r.xmax);
    put16(d, r.ymax);
    // Takes out the closing copies of the earlier contours and of this one. Last points 4 and 9
    // become 3 and 7.
    for (int u = 0; u < c; ++u) put16(d, w.contours.last_point[std::size_t(u)] - u - 1);
    put16(d, instructions);
    d.insert(d.end(), program.begin(), program.end());
    std::vector<std::uint8_t> flags, xs, ys;
    flags.reserve(std::size_t(m));
    // Deltas run on from the previous point across contour borders and start from the origin, so
    // these must not be reset for each contour.
    int lx = 0, ly = 0;
    int first = 0;
    for (int u = 0; u < c; ++u) {
      const int last = w.contours.last_point[std::size_t(u)];
      auto emit = [&](int p) {
        const int px = round_half_away(w.points.x[std::size_t(p)]) + shift;
        const int py = round_half_away(w.points.y[std::size_t(p)]);
        std::uint8_t f = w.points.kind[std::size_t(p)] == 14 ? 0 : 1;
        const int dx = px - lx, dy = py - ly;
        lx = px, ly = py;
        // Bits 0x02 and 0x10 work together. Without 0x02, 0x10 means the same x and no bytes; with
        // 0x02, one byte holds the size and 0x10 marks it positive. So -30 is 0x02 with byte 30,
        // while 300 sets neither bit and takes two bytes. Bits 0x04 and 0x20 do the same for y.
        if (dx == 0) {
          f |= 0x10;
        } else if (dx >= -255 && dx <= 255) {
          f |= 0x02;
          if (dx > 0) f |= 0x10;
          xs.push_back(static_cast<std::uint8_t>(std::abs(dx)));
        } else {
          put16(xs, dx);
        }
        if (dy == 0) {
          f |= 0x20;
        } else if (dy >= -255 && dy <= 255) {
          f |= 0x04;
          if (dy > 0) f |= 0x20;
          ys.push_back(static_cast<std::uint8_t>(std::abs(dy)));
        } else {
          put16(ys, dy);
        }
        flags.push_back(f);
      };
      // The closing copy has the coordinates of the start point and is written in its place, so
      // the loop begins after the start and stops before the copy.
      emit(last);
      for (int p = first + 1; p < last; ++p) emit(p);
      first = last + 1;
    }
    // Run-length packed flags.
    std::size_t i = 0;
    while (i < flags.size()) {
      // A run has at most 256 flags, since the repeat count after the first one must fit a byte.
      // Five flags of 0x33 become 0x3B and 4; a pair is written out, because the repeat form would
      // also take two bytes.
      std::size_t j = i + 1;
      while (j < flags.size() && flags[j] == flags[i] && j - i < 256) ++j;
      const std::size_t repeats = j - i - 1;
      if (repeats == 0) {
        d.push_back(flags[i]);
      } else if (repeats == 1) {
        d.push_back(flags[i]);
        d.push_back(flags[i]);
      } else {
        d.push_back(static_cast<std::uint8_t>(flags[i] | 0x08));
        d.push_back(static_cast<std::uint8_t>(repeats));
      }
      i = j;
    }
    d.insert(d.end(), xs.begin(), xs.end());
    d.insert(d.end(), ys.begin(), ys.end());
    // Short loca offsets count in units of two bytes, so each glyph must have an even length.
    if (d.size() % 2) d.push_back(0);
    r.data = std::move(d);
    return 0;
  } catch (const std::bad_alloc&) {
    return 7002;
  }
}

namespace {

// A record with a tag other than 0 never counts as the same, even if all its codes agree.
bool same_codes(const GlyphRecord& r, const GlyphCodes& c) {
  return r.mac_code == c.mac_code && r.unicode == c.unicode && r.second_code == c.second_code &&
         r.glyph_index == c.requested_index && r.name == c.name && r.variant == c.variant && r.tag == 0;
}
// True when the caller gives no code, index, name or variant, in which case any record of the
// character will do.
bool no_codes(const GlyphCodes& c) {
  return c.mac_code == -1 && c.unicode == -1 && c.second_code == -1 && c.requested_index == -1 && c.variant == 0 &&
         c.name.empty();
}

// The number goes above the 16 bits of the flag. Character 5 with flag 1 gives 5 * 65536 + 1 =
// 327681. The unsigned casts keep a negative flag from spreading over the bits of the number.
std::int64_t key_of(std::int32_t number, std::int16_t flag) {
  return (static_cast<std::int64_t>(static_cast<std::uint32_t>(number)) << 16) | static_cast<std::uint16_t>(flag);
}

// The records in use for a character and component flag (the map keeps its index).
const std::vector<std::int32_t>* records_of(GlyphMap& map, std::int32_t number, std::int16_t flag) {
  auto it = map.by_character.find(key_of(number, flag));
  return it == map.by_character.end() ? nullptr : &it->second;
}

// The key is read from the record, so its character number and component flag must be set before
// this call.
void index_record(GlyphMap& map, std::int32_t position) {
  const GlyphRecord& r = map.records[std::size_t(position)];
  map.by_character[key_of(r.char_number, r.composite)].push_back(position);
}

// Drops all index entries at or above the position, for undoing an addition or before records
// move. Entries left without positions are erased, so records_of gives null for them again.
void unindex_from(GlyphMap& map, std::int32_t position) {
  for (auto it = map.by_character.begin(); it != map.by_character.end();) {
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [&](std::int32_t p) { return p >= position; }), v.end());
    it = v.empty() ? map.by_character.erase(it) : std::next(it);
  }
}

void clear_record(GlyphRecord& r) { r = GlyphRecord{}; }

// Adds one glyph to the map, with any new component records directly after its own. Returns 0 also
// when an equal glyph was already there, 17 when the areas are not loaded, 7002 when the map is
// full or memory runs out, or the status of the outline or encoding step.
int convert_glyph(bool qb, GlyphLoadAreas& areas, int count, float parameter, float scale, CharacterRecord& work,
                  const ControlValueRecord* cv, const GlyphCodes& codes, bool source_mode, GlyphMap& map,
                  bool* composite_out) {
  if (composite_out) *composite_out = false;
  if (!areas.allocated()) return 17;
  const CharacterRecord& ch = *areas.records[0];
  const std::int32_t position = map.count;
  // The records are a fixed set of slots of which count are in use, and they are not enlarged
  // here. References to them therefore stay valid through the whole conversion.
  if (position < 0 || std::size_t(position) >= map.records.size()) return 7002;
  const std::int16_t flag = areas.flags[0];
  // An equal glyph converted before adds nothing.
  if (const auto* same = records_of(map, static_cast<std::int32_t>(ch.number), flag)) {
    for (std::int32_t p : *same) {
      const GlyphRecord& r = map.records[std::size_t(p)];
      // A request without codes is satisfied by any record of the character; one with codes needs
      // a record carrying the same ones, so a character can be stored again under other codes.
      if (no_codes(codes) || same_codes(r, codes)) return 0;
    }
  }
  auto fill_codes = [&](GlyphRecord& r, const GlyphCodes& c, std::int32_t at, std::int16_t f) {
    r.mac_code = c.mac_code;
    r.unicode = c.unicode;
    r.second_code = c.second_code;
    r.glyph_index = c.requested_index;
    r.name = c.name;
    r.has_name = true;
    r.variant = c.variant;
    r.composite = f;
    r.record_number = at;
    r.tag = 0;
    r.char_group = static_cast<std::int16_t>(source_mode ? unicode_glyph_group(c.unicode) : 1);
  };
  std::vector<int> index_map;
  // The slot lies beyond map.count while it is being filled, so it becomes part of the map only
  // when the count is raised after success.
  GlyphRecord& rec = map.records[std::size_t(position)];
  clear_record(rec);
  fill_codes(rec, codes, position, flag);
  if (count == 0) {
    int st = qb ? build_qb_glyph_outline(ch, parameter, scale, work, index_map)
                : build_qi_glyph_outline(ch, parameter, scale, work, index_map);
    if (st == 0) st = encode_simple_glyph(cv, work, source_mode, rec);
    if (st != 0) {
      clear_record(rec);
      return st;
    }
    rec.char_number = static_cast<std::int32_t>(ch.number);
    map.count = position + 1;
    index_record(map, position);
  } else {
    // The .notdef glyph is taken out of the list at the end and the records after it move down by
    // one. References to its new components have to allow for that.
    const bool to_notdef = codes.requested_index == 0;
    std::int32_t used = position + 1;  // records in use with the new components
    std::vector<std::int32_t> refs(std::size_t(count) + 1, 0);
    std::vector<const CharacterRecord*> comp_of(std::size_t(count) + 1, nullptr);
    for (int k = 1; k <= count; ++k) comp_of[std::size_t(k)] = areas.records[std::size_t(k)].get();
    // Clears the records made so far and their index entries. As map.count is raised only at the
    // end, the map is then as it was before the call.
    auto fail = [&](int st) {
      for (std::int32_t p = position; p < used; ++p) clear_record(map.records[std::size_t(p)]);
      unindex_from(map, position);
      return st;
    };
    for (int k = 1; k <= count; ++k) {
      const CharacterRecord& comp = *areas.records[std::size_t(k)];
      const std::int16_t cf = areas.flags[std::size_t(k)];
      std::int32_t found = -1;
      // A component already converted for this or an earlier glyph is shared instead of being
      // encoded a second time.
      if (const auto* same = records_of(map, static_cast<std::int32_t>(comp.number), cf))
        for (std::int32_t p : *same)
          if (p != position && p < used) {
            found = p;
            break;
          }
      if (found < 0) {
        if (std::size_t(used) >= map.records.size()) return fail(7002);
        GlyphRecord& cr = map.records[std::size_t(used)];
        clear_record(cr);
        // New component records carry no codes of their own, only the character number by which
        // later glyphs find them.
        GlyphCodes none;
        // For .notdef at position 10 the first new component is built in slot 11 but numbered 10,
        // where it will stand after the move.
        const std::int32_t at = to_notdef ? used - 1 : used;
        fill_codes(cr, none, at, cf);
        int st = qb ? build_qb_glyph_outline(comp, parameter, scale, work, index_map)
                    : build_qi_glyph_outline(comp, parameter, scale, work, index_map);
        if (st == 0) st = encode_simple_glyph(cv, work, source_mode, cr);
        if (st != 0) return fail(st);
        cr.char_number = static_cast<std::int32_t>(comp.number);
        found = at;
        map.by_character[key_of(cr.char_number, cf)].push_back(used);
        ++used;
      }
      refs[std::size_t(k)] = found;
    }
    try {
      std::vector<std::uint8_t> d;
      // Ten header bytes, and at most eight for each component: flags, glyph index and two 16-bit
      // offsets.
      d.reserve(10 + 8 * std::size_t(count));
      const int lsb = round_half_away(ch.lsb * scale);
      rec.char_number = static_cast<std::int32_t>(ch.number);
      rec.advance = clamp16(round_half_away(ch.advance * scale));
      rec.lsb = clamp16(lsb);
      rec.components = static_cast<std::int16_t>(count);
      Box box;
      int points = 0, contours = 0, depth = 0;
      std::vector<std::uint8_t> body;
      for (int k = 1; k <= count; ++k) {
        const std::int32_t at = refs[std::size_t(k)];
        const std::int32_t slot = (to_notdef && at >= position) ? at + 1 : at;
        const GlyphRecord& cr = map.records[std::size_t(slot)];
        // The offset carries the component from where its record's frame stands in its
        // own glyph (the side bearing is the place of the leftmost point) to where the
        // composite's frame puts it, rounded once.
        const CharacterRecord& cc = *comp_of[std::size_t(k)];
        // Example at scale 1: an offset of 250, a glyph with bearing and leftmost point both 40,
        // and a component with bearing 30 and leftmost point 50 give 250 + 0 + 20 = 270. The
        // encoded component starts at 30 and so lands at 300, which is 50 + 250.
        const int xo = round_half_away(static_cast<double>(areas.x_offsets[std::size_t(k)]) * scale +
                                       (ch.lsb * scale - record_left(ch, scale)) -
                                       (cc.lsb * scale - record_left(cc, scale)));
        const int yo = round_half_away(areas.y_offsets[std::size_t(k)] * scale);
        Box b;
        // A component without an outline, such as a space, has a box of zeros that would pull the
        // limits to its offset; leaving b empty keeps it out.
        if (cr.contours > 0 || cr.components > 0) {
          b.add(float(cr.xmin + xo), float(cr.ymin + yo));
          b.add(float(cr.xmax + xo), float(cr.ymax + yo));
        }
        box.add(b);
        points += cr.points;
        contours += cr.contours;
        depth = std::max<int>(depth, cr.composite_depth);
        const bool words = xo < -128 || xo > 127 || yo < -128 || yo > 127;
        // The 6 says that the arguments are x and y offsets, rounded to the grid. 1 marks 16-bit
        // offsets and 32 that another component follows. The first of two components with xo 270
        // has 39, a last one with small offsets has 6.
        int f = 6 | (words ? 1 : 0) | (k < count ? 32 : 0);
        put16(body, f);
        put16(body, at);
        if (words) {
          put16(body, xo);
          put16(body, yo);
        } else {
          body.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(xo)));
          body.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(yo)));
        }
      }
      // A box no component has added to is still inverted. It is set to zeros, as its start values
      // would otherwise end up in the header.
      const bool outlined = box.xmin <= box.xmax;
      if (!outlined) box = Box{0, 0, 0, 0};
      rec.xmin = clamp16(std::lround(box.xmin));
      // The bearing is the leftmost point of the placed components, as for a simple glyph.
      if (outlined) rec.lsb = rec.xmin;
      rec.ymin = clamp16(std::lround(box.ymin));
      rec.xmax = clamp16(std::lround(box.xmax));
      rec.ymax = clamp16(std::lround(box.ymax));
      rec.points = clamp16(points);
      rec.contours = clamp16(contours);
      // Simple glyphs have depth 0, so a composite made of them has depth 1.
      rec.composite_depth = static_cast<std::int16_t>(depth + 1);
      // A contour count of -1 is what marks the data as a composite glyph.
      put16(d, -1);
      put16(d, rec.xmin);
      put16(d, rec.ymin);
      put16(d, rec.xmax);
      put16(d, rec.ymax);
      d.insert(d.end(), body.begin(), body.end());
      if (d.size() % 2) d.push_back(0);
      rec.data = std::move(d);
    } catch (const std::bad_alloc&) {
      return fail(7002);
    }
    // Takes in the glyph and its new components in one step, after everything that can fail in
    // building them.
    map.count = used;
    map.by_character[key_of(rec.char_number, rec.composite)].push_back(position);
    if (composite_out) *composite_out = true;
  }
  if (codes.requested_index == 0) {
    // The glyph is the font's .notdef glyph; the records after it move down by one.
    try {
      map.notdef = std::make_unique<GlyphRecord>(map.records[std::size_t(position)]);
    } catch (const std::bad_alloc&) {
      return 7002;
    }
    // With position 10 and count 13, records 11 and 12 move to 10 and 11, slot 12 is cleared and
    // the count becomes 12. Records below the position keep their numbers, so references to them
    // stay right.
    for (std::int32_t p = position; p + 1 < map.count; ++p)
      map.records[std::size_t(p)] = std::move(map.records[std::size_t(p + 1)]);
    clear_record(map.records[std::size_t(map.count - 1)]);
    --map.count;
    // The index still holds the places from before the move. They are removed first and then
    // entered anew from the moved records, or characters would be found in the wrong slots.
    unindex_from(map, position);
    for (std::int32_t p = position; p < map.count; ++p) index_record(map, p);
  }
  return 0;
}

}  // namespace

// Uses the section converter for the outlines; apart from that it runs the same steps as
// convert_qb_glyph.
int convert_qi_glyph(GlyphLoadAreas& areas, int count, float parameter, float scale, CharacterRecord& work,
                     const ControlValueRecord* cv, const GlyphCodes& codes, bool source_mode, GlyphMap& map,
                     bool* composite) {
  return convert_glyph(false, areas, count, parameter, scale, work, cv, codes, source_mode, map, composite);
}

// Uses convert_be_outline for the outlines of the glyph and of its new components alike.
int convert_qb_glyph(GlyphLoadAreas& areas, int count, float parameter, float scale, CharacterRecord& work,
                     const ControlValueRecord* cv, const GlyphCodes& codes, bool source_mode, GlyphMap& map,
                     bool* composite) {
  return convert_glyph(true, areas, count, parameter, scale, work, cv, codes, source_mode, map, composite);
}
