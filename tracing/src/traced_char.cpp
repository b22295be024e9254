// The traced QK character: contours collected from the point list, then finished with
// extents, metrics, senses of rotation and nesting levels.
#include <cmath>
#include <cstring>

#include "tracer_state.h"
#include "zio.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
// Hands the number back so that a caller can record the error and return it in one statement.
short report(short position, const char* routine, short number) {
  erro_io(position, routine, 0, 0, number, 0, 0, "");
  return number;
}
}  // namespace

QKIntChar& working_qkchar() { return ts::qk.block; }
int qkchar_capacity() { return ts::qk.capacity; }

// Releases the previous character through clrmemQK, then sets provisional extents and bearings
// from the scan metrics. fin_qkchar later replaces the extents and needs the values set here to
// correct the bearings and place the points vertically.
short ini_qkchar(int contours, int points, double x_scale, double y_scale) {
  auto& t = ts::qk;
  QKIntChar& q = t.block;
  const SCScanBlock& sc = ts::sc;
  clrmemQK(&q);
  t.capacity = t.used_points = t.used_contours = t.contour_room = 0;
  q.number = static_cast<std::int16_t>(sc.number);
  q.point_count = 0;
  q.scale = 1;
  q.contour_count = 0;
  q.total_width = static_cast<float>(sc.metrics[0] * x_scale / 10);
  q.left_side_bearing = static_cast<float>(sc.metrics[1] * x_scale / 10);
  q.right_side_bearing = static_cast<float>(sc.metrics[3] * x_scale / 10);
  q.xmin = static_cast<float>((sc.metrics[4] - 1) * x_scale / 10);
  // metrics[5] counts as absent at 0.5 or below, and metrics[2] then stands in for the right edge.
  q.xmax = static_cast<float>((sc.metrics[5] > 0.5f ? sc.metrics[5] : sc.metrics[2]) * x_scale / 10);
  q.ymin = static_cast<float>((sc.metrics[6] - 1) * y_scale / 10);
  q.ymax = static_cast<float>(sc.metrics[7] * y_scale / 10);
  if (contours > 0) {
    // Each contour owns six 16-bit fields: 2 is the sense of rotation, 3 the nesting level and 5
    // the point count.
    q.contours = static_cast<std::int16_t*>(zmemhalloc(contours, 6 * sizeof(std::int16_t)));
    if (!q.contours) return report(2, "ini_qkchar", kNoMemory);
    std::memset(q.contours, 0, static_cast<std::size_t>(contours) * 6 * sizeof(std::int16_t));
  }
  if (points > 0) {
    q.points = static_cast<QKIntPoint*>(zmemhalloc(points, sizeof(QKIntPoint)));
    if (!q.points) {
      // Both arrays are given up together. contour_room is still 0 here, so a later add_qkchar
      // reports kFull instead of writing through a null table.
      zmemfree(q.contours);
      q.contours = nullptr;
      return report(3, "ini_qkchar", kNoMemory);
    }
  }
  t.capacity = points > 0 ? points : 0;
  t.contour_room = contours > 0 ? contours : 0;
  // Points arrive four times finer than the metrics, hence 40 against 10: with a scale of 1, a
  // coordinate of 400 and a metric of 100 both become 10.
  t.x_factor = x_scale / 40;
  t.y_factor = y_scale / 40;
  return 0;
}

// Appends the contour now in the point list, fetched by que_coknot, as the next entry of the
// character. The point array grows on demand, but the contour table stays at the size given to
// ini_qkchar.
short add_qkchar(int) {
  auto& t = ts::qk;
  QKIntChar& q = t.block;
  short* kinds = nullptr;
  double* points = nullptr;
  int count = 0;
  que_coknot(kinds, points, count);
  if (t.used_contours >= t.contour_room) return report(1, "add_qkchar", kFull);
  const long needed = static_cast<long>(t.used_points) + count;
  // The caller's point arrays and the record writer hold 30,000 points.
  if (needed > kMaxCharPoints) return report(1, "add_qkchar", kFull);
  if (needed > t.capacity) {
    // Rounds up to a multiple of 256 so that not every contour reallocates: 300 points needed give
    // 555 / 256 * 256 = 512.
    long fresh = (needed + 255) / 256 * 256;
    if (fresh >= 32768) fresh = needed;
    QKIntPoint* grown = nullptr;
    if (q.points) {
      grown = static_cast<QKIntPoint*>(zmemrehalloc(q.points, t.used_points, fresh, sizeof(QKIntPoint)));
    } else {
      grown = static_cast<QKIntPoint*>(zmemhalloc(fresh, sizeof(QKIntPoint)));
    }
    // Stored before the check because zmemrehalloc has freed the old array even when it returns
    // null; the old pointer must not survive.
    q.points = grown;
    if (!grown) {
      t.capacity = 0;
      t.used_points = 0;
      q.point_count = 0;
      return report(2, "add_qkchar", kNoMemory);
    }
    t.capacity = static_cast<int>(fresh);
  }
  std::int16_t* entry = q.contours + 6 * t.used_contours;
  entry[0] = entry[1] = 0;
  entry[5] = static_cast<std::int16_t>(count);
  for (int i = 0; i < count; ++i) {
    QKIntPoint& p = q.points[t.used_points + i];
    p.x = static_cast<float>(points[2 * i] * t.x_factor);
    p.y = static_cast<float>(points[2 * i + 1] * t.y_factor);
    p.kind = kinds[i];
    p.zero = 0;
  }
  t.used_points += count;
  ++t.used_contours;
  q.point_count = static_cast<std::int16_t>(t.used_points);
  q.contour_count = static_cast<std::int16_t>(t.used_contours);
  return 0;
}

// Runs after the last add_qkchar. It measures the real extents, moves the points up by the
// provisional ymin and hands over to fkhqk_OS2. The shift is added on every call, so it belongs
// once per character.
short fin_qkchar() {
  auto& t = ts::qk;
  QKIntChar& q = t.block;
  double xmin = 1e10, xmax = -1e10, ymin = 1e10, ymax = -1e10;
  for (int i = 0; i < t.used_points; ++i) {
    const QKIntPoint& p = q.points[i];
    if (p.x < xmin) xmin = p.x;
    if (p.x > xmax) xmax = p.x;
    if (p.y < ymin) ymin = p.y;
    if (p.y > ymax) ymax = p.y;
  }
  // Read before q.ymin is overwritten below. The extents were measured on unshifted points, which
  // is why ymin and ymax add it again.
  const double shift = q.ymin;
  for (int i = 0; i < t.used_points; ++i) q.points[i].y = static_cast<float>(q.points[i].y + shift);
  if (t.used_points > 0) {
    // Bearings absorb the difference between provisional and measured edges. With a left bearing
    // of 5 and xmin going from 2 to 3, the bearing becomes 6; the xmin it is compared with must
    // therefore still be the old one.
    q.left_side_bearing = static_cast<float>(q.left_side_bearing + (xmin - q.xmin));
    q.right_side_bearing = static_cast<float>(q.right_side_bearing - (xmax - q.xmax));
    q.xmin = static_cast<float>(xmin);
    q.xmax = static_cast<float>(xmax);
    q.ymin = static_cast<float>(shift + ymin);
    q.ymax = static_cast<float>(ymax + shift);
    q.width = static_cast<float>(xmax - xmin);
  }
  fkhqk_OS2(&q);
  return 0;
}

// Sums the cross products of successive points, which gives twice the signed area. The square
// (0,0) (1,0) (1,1) (0,1) (0,0) sums to 2 and returns 1; the reverse order returns -1, as do open
// contours and those without area. The last point must repeat the first exactly.
short contour_sense(const QKIntPoint* points, int first, int last) {
  if (first >= last) return -1;
  if (points[last].x != points[first].x || points[last].y != points[first].y) return -1;
  double a = 0;
  for (int k = first + 1; k <= last; ++k)
    a += static_cast<double>(points[k - 1].x) * points[k].y -
         static_cast<double>(points[k].x) * points[k - 1].y;
  return a > 0 ? 1 : -1;
}

// Fills sense, level and field 4 of each contour entry. Contours have no stored start, so the
// running sum of the counts locates them in the point array.
short fkhqk_OS2(QKIntChar* c) {
  int first = 0;
  for (int i = 0; i < c->contour_count; ++i) {
    std::int16_t* e = c->contours + 6 * i;
    const int count = e[5];
    if (count >= 1) {
      e[2] = contour_sense(c->points, first, first + count - 1);
      first += count;
    }
    e[3] = 0;
    e[4] = 1;
  }
  const short r = Kolage(c->points, c->contours, c->contour_count);
  if (r) erro_io(1, "fkhqk_OS2", 0, 0, r, 0, 0, "");
  return r;
}

// Even-odd test: counts how often the contour crosses the horizontal line through y to the left of
// x, and returns 1 for an odd count. An open contour contains nothing.
short Inaus4(const QKIntPoint* p, int first, int last, double x, double y) {
  if (last <= first) return 0;
  if (p[last].x != p[first].x || p[last].y != p[first].y) return 0;
  int crossings = 0;
  // Vertices exactly at height y and left of x count when their neighbours lie on
  // different sides. The first vertex's predecessor is the one before the last.
  for (int k = first; k < last; ++k) {
    if (p[k].y != y || !(p[k].x < x)) continue;
    const int prev = k == first ? last - 1 : k - 1;
    const int next = k + 1;
    // A neighbour at height y counts as above, which settles horizontal runs: a step from below
    // over a plateau to above counts once, a plateau with both sides below counts twice and
    // cancels.
    const bool next_up = p[next].y >= y, prev_up = p[prev].y >= y;
    if ((next_up && !prev_up) || (!next_up && prev_up)) ++crossings;
  }
  for (int k = first; k < last; ++k) {
    const double y0 = p[k].y, y1 = p[k + 1].y, x0 = p[k].x, x1 = p[k + 1].x;
    // Strict comparisons leave out edges that touch height y with an end, since the vertex loop
    // has dealt with those.
    const bool up = y0 < y && y1 > y, down = y0 > y && y1 < y;
    if (!up && !down) continue;
    if (x0 < x && x1 < x) {
      ++crossings;
      continue;
    }
    // The sign tells on which side of the edge the point lies, without a division. For the edge
    // (0,0) to (4,4) and the point (3,1), v = 3*4 - 4*1 = 8, so the crossing is to the left. For a
    // falling edge the sign is reversed.
    const double v = (x - x0) * (y1 - y0) - (x1 - x0) * (y - y0);
    if ((up && v > 0) || (down && v < 0)) ++crossings;
  }
  return static_cast<short>(crossings % 2);
}

// Sets each contour's level to the number of other contours around it, judged by up to three
// sample points. The two tables only spare work and may be missing: without firsts the starts are
// summed up in jfirst, without box the point tests run directly.
short Kolage(const QKIntPoint* points, std::int16_t* contours, int contour_count) {
  if (contour_count <= 0) return 0;
  auto* box = static_cast<double*>(zmemhalloc(contour_count, 4 * sizeof(double)));
  int* firsts = static_cast<int*>(zmemhalloc(contour_count, sizeof(int)));
  int running = 0;
  for (int i = 0; i < contour_count; ++i) {
    const int count = contours[6 * i + 5];
    if (firsts) firsts[i] = running;
    if (box) {
      double top = -1e11, left = 1e11, bottom = 1e11, right = -1e11;
      for (int k = running; k < running + count; ++k) {
        if (points[k].y > top) top = points[k].y;
        if (points[k].x < left) left = points[k].x;
        if (points[k].y < bottom) bottom = points[k].y;
        if (points[k].x > right) right = points[k].x;
      }
      box[4 * i] = top;
      box[4 * i + 1] = left;
      box[4 * i + 2] = bottom;
      box[4 * i + 3] = right;
    }
    running += count;
  }
  running = 0;
  for (int i = 0; i < contour_count; ++i) {
    const int count = contours[6 * i + 5];
    const int first = running;
    running += count;
    int samples[3];
    int n = 0;
    if (count >= 3) {
      const int s = count / 3;
      samples[0] = first;
      samples[1] = first + s;
      samples[2] = first + 2 * s;
      n = 3;
    } else {
      for (int k = 0; k < count; ++k) samples[n++] = first + k;
    }
    // More than half must lie inside: two of three samples, both of two, or the single one.
    const int half = n / 2;
    int level = 0;
    int jfirst = 0;
    for (int j = 0; j < contour_count; ++j) {
      const int jcount = contours[6 * j + 5];
      const int jf = firsts ? firsts[j] : jfirst;
      // Advanced before the skips below, or the starts of later contours would be wrong.
      jfirst += jcount;
      if (j == i || jcount <= 1 || n == 0) continue;
      if (box) {
        const double sx = points[samples[0]].x, sy = points[samples[0]].y;
        if (sy > box[4 * j] || sx < box[4 * j + 1] || sy < box[4 * j + 2] || sx > box[4 * j + 3])
          continue;
      }
      int inside = 0;
      for (int k = 0; k < n; ++k)
        inside += Inaus4(points, jf, jf + jcount - 1, points[samples[k]].x, points[samples[k]].y);
      if (inside > half) ++level;
    }
    contours[6 * i + 3] = static_cast<std::int16_t>(level);
  }
  zmemfree(box);
  zmemfree(firsts);
  return 0;
}

// Frees the arrays and resets the block. The counters beside it are cleared only for the working
// character, so another block can be released without disturbing it.
short clrmemQK(QKIntChar* c) {
  if (!c) return 0;
  zmemfree(c->contours);
  zmemfree(c->points);
  *c = QKIntChar();
  if (c == &ts::qk.block) ts::qk.capacity = ts::qk.used_points = ts::qk.used_contours = 0;
  return 0;
}
