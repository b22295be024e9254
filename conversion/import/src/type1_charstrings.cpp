// The import's sink of the charstring walker: the outline operators into a Bezier point
// list with flex through the flex subroutines, seac's parts at their offset and the
// advance of hsbw. Hints are read and ignored; the points stay in font units.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "type1_import.h"

#include "type1_charstring_walk.h"

namespace type1 {
Glyph::Glyph() : points(3 * static_cast<std::size_t>(kGlyphPoints), 0) { contourPoints.reserve(64); }
}  // namespace type1

namespace {
using namespace type1;
using type1_walk::Part;
using type1_walk::Point;
using type1_walk::round_away;

// Coordinates are kept well inside 32 bits whatever the charstring adds up.
constexpr double kCoordinateLimit = 1.0e9;

int put_point(Glyph& g, std::int32_t x, std::int32_t y, int kind) {
  if (g.count >= kGlyphPoints) return 3013;
  std::int32_t* p = &g.points[3 * static_cast<std::size_t>(g.count)];
  p[0] = x;
  p[1] = y;
  p[2] = kind;
  ++g.count;
  ++g.inContour;
  return 0;
}

// The contour record of the open contour (closing point added where needed).
int record_contour(Glyph& g) {
  if (g.contours >= kContours) return 3013;
  g.contourPoints.push_back(g.inContour);
  ++g.contours;
  g.closed = true;
  return 0;
}

int close_with_point(Glyph& g) {
  const int last = g.count - 1;
  if (g.x(last) != g.x(g.contourStart) || g.y(last) != g.y(g.contourStart)) {
    if (const int s = put_point(g, g.x(g.contourStart), g.y(g.contourStart), 13)) return s;
  }
  return record_contour(g);
}

// The open contour at a moveto: fewer than 3 points lose their last one, others close.
int close_open_contour(Glyph& g) {
  if (g.closed) return 0;
  if (g.inContour < 3) {
    --g.count;
    --g.inContour;
    if (g.inContour <= 0) {
      g.inContour = 0;
      g.closed = true;
      return 0;
    }
    // the rest of the short contour stays open until the next operator closes it
    return 0;
  }
  return close_with_point(g);
}

void store_totals(Glyph& g) {
  g.totalPoints = g.count;
  g.totalContours = g.contours;
  g.header[7] = static_cast<std::int16_t>(g.count > 32767 ? 32767 : g.count);
}

bool flex_keeps(int code) {
  switch (code) {
    case 4: case 21: case 22: case 10: case 11: case 48: case 49: case 44: case 65: return true;
    default: return false;
  }
}

const CharString* by_code(const ParsedFont& font, int code) {
  for (const CharString& c : font.glyphs)
    if (c.code == code) return &c;
  return nullptr;
}

std::int16_t word(std::int32_t v) { return static_cast<std::int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// The walk's rules of the import: real operands, everything a charstring may do wrong is
// a status, the end of any charstring's bytes ends the glyph, and seac's parts take the
// composite's place.
constexpr type1_walk::Rules kImportRules{
    .operand_limit = kOperands, .call_limit = kCallDepth,
    .cut_token = 0, .operand_overflow = 4003, .operand_missing = 4002, .subr_missing = 1007, .call_too_deep = 4000,
    .return_outside_call = 4001, .division_by_zero = 4007, .seac_nested = 1008, .component_missing = 1008,
    .component_empty = 0, .results_missing = 4004, .postscript_overflow = 4005, .pop_without_results = 4006,
    .postscript_limit = kPostScriptStack,
    .clear_after_command = false, .drop_null_segments = true, .skip_negative_subrs = false,
    .end_of_subr_returns = false, .single_seac = false,
    .othersubrs = type1_walk::OtherSubrs::kPostScriptStack, .seac = type1_walk::Seac::kInPlace};

struct BezierSink : type1_walk::WalkSink<double> {
  Glyph& g;
  const ParsedFont& font;
  int flex;
  BezierSink(Glyph& glyph, const ParsedFont& f, int withFlex) : g(glyph), font(f), flex(withFlex) {}

  int before_command(int code) {
    if (flex && g.flexActive && !flex_keeps(code)) {
      g.flexActive = false;
      g.flexState = 0;
    }
    return 0;
  }
  // the codes below callothersubr that Type 1 leaves undefined are passed over
  static int unknown_command(int code) { return code < type1_walk::kCallothersubr ? 0 : 1009; }

  int hsbw(Point& pen, const double* a, Part part) {
    const double sbx = a[0], wx = a[1];
    if (part == Part::kAccent) {
      pen = Point{g.ax, g.ay};
      return 0;
    }
    if (part == Part::kGlyph) pen = Point{round_away(sbx), 0};
    g.width = std::isfinite(wx) ? std::clamp(wx, -kCoordinateLimit, kCoordinateLimit) : 0;
    g.header[8] = word(round_away(g.width));
    g.header[11] = g.header[8];
    return 0;
  }

  int moveto(Point p) {
    if (flex && g.flexActive) {
      switch (g.flexState) {
        case 2: case 3: case 5: case 6: return put_point(g, p.x, p.y, 14);
        case 4: case 7: return put_point(g, p.x, p.y, 15);
        default: return 0;  // state 1: the reference point
      }
    }
    // a contour shorter than three points is dropped point by point until none is left
    while (!g.closed) {
      const int before = g.inContour;
      if (const int s = close_open_contour(g)) return s;
      if (g.closed || g.inContour == before) break;
    }
    g.closed = false;
    g.contourStart = g.count;
    g.inContour = 0;
    return put_point(g, p.x, p.y, 12);
  }
  int lineto(Point, Point to) { return put_point(g, to.x, to.y, 13); }
  int curveto(Point, Point c1, Point c2, Point to) {
    if (const int s = put_point(g, c1.x, c1.y, 14)) return s;
    if (const int s = put_point(g, c2.x, c2.y, 14)) return s;
    return put_point(g, to.x, to.y, 15);
  }
  int closepath() {
    if (g.closed || g.inContour == 0) return 0;
    return close_with_point(g);
  }

  // flex is told by the calls of the flex subroutines: 1 starts it, each 2 moves to the
  // next point, 0 ends it
  void callsubr(int number) {
    if (!flex) return;
    if (number == 1) {
      if (!g.flexActive && g.flexState == 0) {
        g.flexActive = true;
        g.flexState = 1;
      } else {
        g.flexActive = false;
        g.flexState = 0;
      }
    } else if (number == 2) {
      if (g.flexActive && g.flexState >= 1 && g.flexState <= 7) {
        ++g.flexState;
      } else {
        g.flexActive = false;
        g.flexState = 0;
      }
    } else if (number == 0) {
      g.flexActive = false;
      g.flexState = 0;
    }
  }
  const unsigned char* subr(int number, int& length) const {
    for (const Subr& s : font.subrs)
      if (s.number == number && s.data) {
        length = s.length;
        return s.data;
      }
    return nullptr;
  }
  bool component(int code, const unsigned char*& data, int& length) const {
    const CharString* c = by_code(font, code);
    if (!c || !c->data) return false;
    data = c->data;
    length = c->length;
    return true;
  }
  int seac(Point pen, const double* a) {
    g.ax = type1_walk::Arithmetic<double>::advance(pen.x, a[1]);
    g.ay = type1_walk::Arithmetic<double>::advance(pen.y, a[2]);
    return 0;
  }
  int endchar(Part part) {
    if (part == Part::kBase) return 0;
    if (part == Part::kAccent) {
      g.ax = g.ay = 0;
    } else {
      g.closed = true;
    }
    store_totals(g);
    return 0;
  }
};
}  // namespace

void reset_type1_glyph(Glyph& glyph) {
  std::vector<std::int32_t> points = std::move(glyph.points);
  std::vector<int> contours = std::move(glyph.contourPoints);
  glyph = Glyph{};
  // the point storage is kept (zeroed) so a glyph costs no new allocation
  if (points.size() == 3 * static_cast<std::size_t>(kGlyphPoints)) {
    std::fill(points.begin(), points.end(), 0);
    glyph.points = std::move(points);
  }
  contours.clear();
  glyph.contourPoints = std::move(contours);
  glyph.header[2] = 3;
  glyph.header[5] = 12;
  glyph.header[16] = 1;
}

int interpret_charstring(int glyphIndex, Glyph& glyph, const ParsedFont& font, int flex) {
  if (glyphIndex < 0 || glyphIndex >= static_cast<int>(font.glyphs.size())) return 1007;
  const CharString& cs = font.glyphs[static_cast<std::size_t>(glyphIndex)];
  if (!cs.data) return 0;
  BezierSink sink(glyph, font, flex);
  Point pen{glyph.cx, glyph.cy};
  const int status = type1_walk::walk_charstring<double>(cs.data, cs.length, kImportRules, sink, &pen);
  glyph.cx = pen.x;
  glyph.cy = pen.y;
  return status;
}
