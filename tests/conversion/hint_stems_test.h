// Characters for the stem and counter finder: records built from rectangles and BE
// contours, and the finder's input made from a record as the QB run makes it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine_hint_stems.h"
#include "engine_records.h"

namespace hint_test {

struct Owned {
  CharacterRecord* r = nullptr;
  Owned() = default;
  explicit Owned(CharacterRecord* p) : r(p) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { free_character_record(r); }
  CharacterRecord& operator*() const { return *r; }
  CharacterRecord* operator->() const { return r; }
};

// Appends one contour (points given without the closing point; it is added).
inline void add_contour(CharacterRecord& r, const std::vector<std::array<float, 2>>& pts,
                        const std::vector<std::int16_t>& kinds = {}) {
  const int first = r.points.count;
  const int n = static_cast<int>(pts.size()) + 1;
  grow_point_arrays(r.points, static_cast<std::uint32_t>(first + n));
  for (int i = 0; i < n; ++i) {
    const auto& p = pts[static_cast<std::size_t>(i % (n - 1))];
    const std::size_t k = static_cast<std::size_t>(first + i);
    r.points.x[k] = p[0];
    r.points.y[k] = p[1];
    std::int16_t kind = i == 0 ? 12 : 13;
    if (i > 0 && i < n - 1 && !kinds.empty()) kind = kinds[static_cast<std::size_t>(i)];
    r.points.kind[k] = kind;
  }
  r.points.count = first + n;
  grow_contour_arrays(r.contours, static_cast<std::uint32_t>(r.contours.count + 1));
  r.contours.last_point[static_cast<std::size_t>(r.contours.count++)] = first + n - 1;
}

// A rectangle as a contour: start at (x0, y0), then (x1, y0), (x1, y1), (x0, y1); the
// index of its first point.
inline int add_rect(CharacterRecord& r, float x0, float y0, float x1, float y1) {
  const int first = r.points.count;
  add_contour(r, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  return first;
}

inline void add_hint(CharacterRecord& r, int kind, std::vector<std::int16_t> words) {
  grow_hint_list(r.hints->Kind(kind), words.data());
}

// The records, metrics and pair lists of a record as the QB counter pass makes them.
struct Input {
  std::vector<HintPoint> records;
  HintCharMetrics metrics{};
  HintPairList h, v;
  std::vector<std::uint8_t> bytes;
  int status = 0, decoded = 0;
};

inline Input make_input(const CharacterRecord& r) {
  Input in;
  const int n = r.points.count;
  const std::size_t un = static_cast<std::size_t>(n);
  std::vector<std::int16_t> kinds(un);
  std::vector<float> x(un), y(un);
  std::vector<std::uint16_t> flags(un);
  std::vector<std::int32_t> links(un), rx(un), ry(un);
  convert_fogl_zones(r, kinds, x, y, flags, links, 1, in.h, in.v);
  in.status = intbs2extbs(x, y, flags, links, n, in.bytes, -4, n > 251 ? 1 : 0, rx, ry);
  in.records.assign(un, HintPoint{});
  ExtbsDecoderState s;
  in.decoded = decode_extbs_points(in.bytes, in.records, s, n, 4, in.bytes.size() >= 2 ? in.bytes[0] | (in.bytes[1] << 8) : 0);
  for (std::size_t i = 1; i < un; ++i)
    if (in.records[i].kind == -1) {
      in.records[i].dx = static_cast<std::int16_t>(in.records[i].x - in.records[i - 1].x);
      in.records[i].dy = static_cast<std::int16_t>(in.records[i].y - in.records[i - 1].y);
    }
  int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (std::size_t i = 0; i < un; ++i) {
    const int a = rx[i], b = ry[i];
    if (i == 0 || a < xmin) xmin = a;
    if (i == 0 || a > xmax) xmax = a;
    if (i == 0 || b < ymin) ymin = b;
    if (i == 0 || b > ymax) ymax = b;
  }
  in.metrics = {0, static_cast<std::int16_t>(n), 1000, 0, static_cast<std::int16_t>(xmax - xmin),
                static_cast<std::int16_t>(ymin), static_cast<std::int16_t>(ymax)};
  return in;
}

// Font words of a 1000-unit font with the given zones.
inline HintFontWords font_words(int cap = 700, int xh = 500, int desc = -200) {
  HintFontWords f{};
  f[58] = static_cast<std::int16_t>(cap);
  f[59] = static_cast<std::int16_t>(xh);
  f[60] = static_cast<std::int16_t>(desc);
  f[62] = 1000;
  return f;
}

}  // namespace hint_test
