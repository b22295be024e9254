// The Type 1 charstring interpreter: the number encoding, the outline operators, the
// subroutine calls, flex, seac and the other-subroutine mechanism with its PostScript
// stack. Hints are read and ignored; the points stay in font units.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "type1_import.h"

#include "byte_reader.h"
#include "type1_charstring_tokens.h"

namespace type1 {
Glyph::Glyph() : points(3 * static_cast<std::size_t>(kGlyphPoints), 0) { contourPoints.reserve(64); }
}  // namespace type1

namespace {
using namespace type1;

// Coordinates are kept well inside 32 bits whatever the charstring adds up.
constexpr double kCoordinateLimit = 1.0e9;

std::int32_t round_away(double v) {
  if (!(v == v)) return 0;
  if (v > kCoordinateLimit) v = kCoordinateLimit;
  if (v < -kCoordinateLimit) v = -kCoordinateLimit;
  return static_cast<std::int32_t>(v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5));
}
std::int32_t add(std::int32_t a, double d) {
  const double s = static_cast<double>(a) + round_away(d);
  return round_away(s);
}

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

int moveto(Glyph& g, double dx, double dy, int flex) {
  g.cx = add(g.cx, dx);
  g.cy = add(g.cy, dy);
  if (flex && g.flexActive) {
    switch (g.flexState) {
      case 2: case 3: case 5: case 6: return put_point(g, g.cx, g.cy, 14);
      case 4: case 7: return put_point(g, g.cx, g.cy, 15);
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
  return put_point(g, g.cx, g.cy, 12);
}

int line(Glyph& g, double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  g.cx = add(g.cx, dx);
  g.cy = add(g.cy, dy);
  return put_point(g, g.cx, g.cy, 13);
}

int curve(Glyph& g, double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
  if (dx1 == 0 && dy1 == 0 && dx2 == 0 && dy2 == 0 && dx3 == 0 && dy3 == 0) return 0;
  const double d[6] = {dx1, dy1, dx2, dy2, dx3, dy3};
  for (int i = 0; i < 3; ++i) {
    g.cx = add(g.cx, d[2 * i]);
    g.cy = add(g.cy, d[2 * i + 1]);
    if (const int s = put_point(g, g.cx, g.cy, i == 2 ? 15 : 14)) return s;
  }
  return 0;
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

int charstring_operator(double* operands, int& count, Position& position, Glyph& g, const ParsedFont& font,
                        int flex) {
  const int code = position.code;
  auto need = [&](int n) { return count >= n; };
  auto arg = [&](int n, int i) { return operands[count - n + i]; };  // operand i of n

  // pending other-subroutine results end at any operator but pop
  if (g.resultsPending && code != 49) {
    if (g.psDepth < g.pendingResults) return 4004;
    g.psDepth -= g.pendingResults;  // the results nobody read
    g.resultsPending = false;
    g.pendingResults = 0;
  }
  if (flex && g.flexActive && !flex_keeps(code)) {
    g.flexActive = false;
    g.flexState = 0;
  }
  switch (code) {
    case 1: case 3:  // hstem, vstem
      if (!need(2)) return 4002;
      count -= 2;
      return 0;
    case 4: case 21: case 22: {  // vmoveto, rmoveto, hmoveto
      const int n = code == 21 ? 2 : 1;
      if (!need(n)) return 4002;
      const double dx = code == 21 ? arg(2, 0) : code == 22 ? arg(1, 0) : 0;
      const double dy = code == 21 ? arg(2, 1) : code == 4 ? arg(1, 0) : 0;
      count -= n;
      return moveto(g, dx, dy, flex);
    }
    case 5:
      if (!need(2)) return 4002;
      count -= 2;
      return line(g, operands[count], operands[count + 1]);
    case 6:
      if (!need(1)) return 4002;
      count -= 1;
      return line(g, operands[count], 0);
    case 7:
      if (!need(1)) return 4002;
      count -= 1;
      return line(g, 0, operands[count]);
    case 8: {
      if (!need(6)) return 4002;
      count -= 6;
      const double* d = operands + count;
      return curve(g, d[0], d[1], d[2], d[3], d[4], d[5]);
    }
    case 9:  // closepath
      if (g.closed || g.inContour == 0) return 0;
      return close_with_point(g);
    case 10: {  // callsubr
      if (!need(1)) return 4002;
      --count;
      const int number = static_cast<int>(round_away(operands[count]));
      if (flex) {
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
      const Subr* found = nullptr;
      for (const Subr& s : font.subrs)
        if (s.number == number && s.data) {
          found = &s;
          break;
        }
      if (!found) return 1007;
      if (g.depth >= kCallDepth) return 4000;
      g.returns[g.depth++] = position;
      position.data = found->data;
      position.length = found->length;
      position.position = 1;
      return 0;
    }
    case 11:  // return
      if (g.depth <= 0) return 4001;
      position = g.returns[--g.depth];
      return 0;
    case 13: {  // hsbw
      if (!need(2)) return 4002;
      count -= 2;
      const double sbx = operands[count], wx = operands[count + 1];
      g.psDepth = 0;
      if (g.seacPart == 2) {
        g.cx = g.ax;
        g.cy = g.ay;
      } else {
        if (g.seacPart == 0) {
          g.cx = round_away(sbx);
          g.cy = 0;
        }
        g.width = std::isfinite(wx) ? std::clamp(wx, -kCoordinateLimit, kCoordinateLimit) : 0;
        g.header[8] = word(round_away(g.width));
        g.header[11] = g.header[8];
      }
      return 0;
    }
    case 14:  // endchar
      if (g.seacPart == 1) {
        g.seacPart = 2;
        position = g.accent;
        return 0;
      }
      if (g.seacPart == 2) {
        g.seacPart = 0;
        position = g.composite;
        g.ax = g.ay = 0;
        store_totals(g);
        return 0;
      }
      store_totals(g);
      g.closed = true;
      position.data = nullptr;  // the glyph ends here; trailing bytes are not read
      return 0;
    case 30: case 31: {  // vhcurveto, hvcurveto
      if (!need(4)) return 4002;
      count -= 4;
      const double* d = operands + count;
      if (code == 30) return curve(g, 0, d[0], d[1], d[2], d[3], 0);
      return curve(g, d[0], 0, d[1], d[2], 0, d[3]);
    }
    case 32:
      return 0;
    case 33: case 34:
      if (!need(6)) return 4002;
      count -= 6;
      return 0;
    case 38: {  // seac
      if (!need(5)) return 4002;
      count -= 5;
      const double* d = operands + count;
      if (g.seacPart != 0) return 1008;  // an accent built of accents
      const CharString* base = by_code(font, round_away(d[3]));
      const CharString* accent = by_code(font, round_away(d[4]));
      if (!base || !accent || !base->data || !accent->data) return 1008;
      g.composite = position;
      g.accent = Position{accent->data, 0, 1, accent->length};
      g.ax = add(g.cx, d[1]);
      g.ay = add(g.cy, d[2]);
      g.seacPart = 1;
      position.data = base->data;
      position.length = base->length;
      position.position = 1;
      return 0;
    }
    case 39:  // sbw
      if (!need(4)) return 4002;
      count -= 4;
      return 0;
    case 44: {  // div
      if (!need(2)) return 4002;
      if (operands[count - 1] == 0) return 4007;
      operands[count - 2] = operands[count - 2] / operands[count - 1];
      --count;
      return 0;
    }
    case 48: {  // callothersubr
      if (!need(2)) return 4002;
      const int other = static_cast<int>(round_away(operands[count - 1]));
      const int n = static_cast<int>(round_away(operands[count - 2]));
      count -= 2;
      if (n < 0 || count < n) return 4002;
      for (int i = 0; i < n; ++i) {
        if (g.psDepth >= kPostScriptStack) return 4005;
        g.ps[g.psDepth++] = operands[--count];
      }
      if (other == 0) {
        if (g.psDepth + 2 > kPostScriptStack - 1) return 4005;
        g.ps[g.psDepth++] = g.cy;
        g.ps[g.psDepth++] = g.cx;
      }
      g.resultsPending = true;
      g.pendingResults = n;
      return 0;
    }
    case 49:  // pop
      if (!g.resultsPending || g.pendingResults < 1) return 4006;
      --g.pendingResults;
      if (g.psDepth <= 0) return 4004;
      if (count >= kOperands) return 4003;
      operands[count++] = g.ps[--g.psDepth];
      return 0;
    case 65:  // setcurrentpoint
      if (!need(2)) return 4002;
      count -= 2;
      g.cx = round_away(operands[count]);
      g.cy = round_away(operands[count + 1]);
      return 0;
    case 0: case 2: case 12: case 15: case 16: case 17: case 18: case 19: case 20: case 23: case 24:
    case 25: case 26: case 27: case 28: case 29: case 35: case 36: case 37: case 40: case 41: case 42:
    case 43: case 45: case 46: case 47:
      return 0;
    case 9999:
      reset_type1_glyph(g);
      return 0;
    default:
      return 1009;
  }
}

int interpret_charstring(int glyphIndex, Glyph& glyph, const ParsedFont& font, int flex) {
  if (glyphIndex < 0 || glyphIndex >= static_cast<int>(font.glyphs.size())) return 1007;
  const CharString& cs = font.glyphs[static_cast<std::size_t>(glyphIndex)];
  Position pos{cs.data, 0, 1, cs.length};
  double operands[kOperands];
  int count = 0;
  for (;;) {
    if (!pos.data || pos.position > pos.length) return 0;
    int at = pos.position - 1;  // positions are 1-based
    int kind = 0;
    std::int32_t value = 0;
    if (!type1_tokens::next_token(pos.data, pos.length, at, kind, value)) return 0;
    if (kind == type1_tokens::kCommand) {
      pos.code = value;
      pos.position = at + 1;
      if (const int s = charstring_operator(operands, count, pos, glyph, font, flex)) return s;
      continue;
    }
    if (count >= kOperands) return 4003;
    operands[count++] = value;
    pos.position = at + 1;
  }
}
