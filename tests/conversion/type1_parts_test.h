// Characters for the Type 1 charstring tests: prepared outlines turned into the byte
// stream and hint pair lists that the charstring writer takes.
#pragma once
#include <memory>
#include <vector>

#include "hint_stems_test.h"
#include "real_glyphs.h"
#include "type1_charstrings.h"

namespace t1parts {

// One outline ready for convert_character_t1 (owns its bytes and pair lists).
struct Part {
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<HintPairList> h = std::make_unique<HintPairList>();
  std::unique_ptr<HintPairList> v = std::make_unique<HintPairList>();
  // The part reaches h and v through raw pointers, so a Part has to stay alive for as long as its
  // part is in use.
  T1OutlinePart part;
  int status = 0;
};

inline std::unique_ptr<Part> make_part(const CharacterRecord& r, long number) {
  auto p = std::make_unique<Part>();
  const int n = r.points.count;
  const std::size_t un = static_cast<std::size_t>(n);
  std::vector<std::int16_t> kinds(un);
  std::vector<float> x(un), y(un);
  std::vector<std::uint16_t> flags(un);
  std::vector<std::int32_t> links(un), rx(un), ry(un);
  // Fills the point arrays and both pair lists from the record, so it has to run before the byte
  // stream is built from those arrays.
  convert_fogl_zones(r, kinds, x, y, flags, links, 1, *p->h, *p->v);
  // An outline of up to 251 points passes 0 here and one of 252 passes 1. The result is kept in
  // status unchecked, so a caller that relies on the stream has to look at it first.
  p->status = intbs2extbs(x, y, flags, links, n, p->bytes, -4, n > 251 ? 1 : 0, rx, ry);
  // The cast cuts toward zero: 12.7 becomes 12 and -12.7 becomes -12. The metrics have to fit in
  // 16 bits.
  auto word = [](float f) { return static_cast<std::int16_t>(f); };
  p->part.bytes = p->bytes;
  p->part.header = {0, static_cast<std::int16_t>(n), word(r.advance), word(r.lsb), word(r.width), word(r.ymin),
                    word(r.ymax)};
  p->part.xmin = static_cast<int>(r.xmin);
  p->part.number = number;
  p->part.horizontal = p->h.get();
  p->part.vertical = p->v.get();
  return p;
}

// A prepared outline (QB preparation at scale 1) of the given contours.
using Record = std::unique_ptr<CharacterRecord, void (*)(CharacterRecord*)>;

inline Record prepared(const std::vector<std::vector<std::array<float, 2>>>& contours,
                                 const std::vector<std::vector<std::int16_t>>& kinds, float advance, float lsb,
                                 bool with_hints = false) {
  hint_test::Owned src(new_character_record(16, 64));
  for (std::size_t c = 0; c < contours.size(); ++c)
    hint_test::add_contour(*src, contours[c], c < kinds.size() ? kinds[c] : std::vector<std::int16_t>{});
  src->advance = advance;
  src->lsb = lsb;
  // The pointer is cleared along with the delete because the record is still used after this step.
  if (!with_hints) {
    delete src->hints;
    src->hints = nullptr;
  }
  Record out(new_character_record(16, 64), free_character_record);
  prepare_qb_outline(*src, 1.0f, *out);
  return out;
}

// A QK record (no hints) of a real-font glyph, in font units.
inline Record qk_record(const real_glyphs::Glyph& g) {
  Record r(new_character_record(64, g.n() + 4), free_character_record);
  grow_point_arrays(r->points, static_cast<std::uint32_t>(g.n() + 1));
  r->points.count = g.n();
  int contours = 0;
  for (int i = 0; i < g.n(); ++i) {
    r->points.kind[std::size_t(i)] = g.kinds[std::size_t(i)];
    r->points.x[std::size_t(i)] = g.x[std::size_t(i)];
    r->points.y[std::size_t(i)] = g.y[std::size_t(i)];
    if (g.kinds[std::size_t(i)] == 12) ++contours;
  }
  grow_contour_arrays(r->contours, static_cast<std::uint32_t>(contours + 1));
  // The count doubles as the write index. The loop starts at 1 because a mark on point 0 opens the
  // first contour and closes none: with 7 points and kind 12 at points 0 and 4, the last points
  // become 3 and 6.
  r->contours.count = 0;
  for (int i = 1; i <= g.n(); ++i)
    if (i == g.n() || g.kinds[std::size_t(i)] == 12) r->contours.last_point[std::size_t(r->contours.count++)] = i - 1;
  r->advance = static_cast<float>(g.advance);
  r->lsb = static_cast<float>(g.lsb);
  delete r->hints;
  r->hints = nullptr;
  return r;
}

}  // namespace t1parts
