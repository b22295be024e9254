// Contour identification (atmfil_ and the routines below it).
#include "contour_identification.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "char_geometry.h"
#include "outline_toolbox.h"

namespace {

// Contours count from 1, so the tables below have one entry more.
constexpr int kMaxContours = 64;
constexpr int kMaxContourPoints = 400;
// The work copies hold as many points as contour replacement passes (its work lists).
constexpr int kMaxPoints = 10000;
// As an area, 1202 words hold 2 + 6 * 200, that is 200 headers. It also sizes the work arrays for
// one contour, which must stay larger than kMaxContourPoints because polygon_moments_ adds a
// closing point.
constexpr int kSingleArea = 1202;
constexpr float kPi = 3.14159265f;

// Weights of criteria 2 .. 7 by column 1 .. 4.
constexpr float kWeights[4][6] = {
    {3.0f, 0.5f, 1.0f, 2.5f, 0.5f, 2.5f},
    {3.0f, 0.0f, 1.0f, 3.0f, 0.0f, 3.0f},
    {0.5f, 1.5f, 1.5f, 1.5f, 2.0f, 3.0f},
    {0.5f, 4.0f, 3.0f, 1.0f, 1.0f, 0.5f},
};
// The ratio of shorter to longer line must exceed 1 minus this: column 1 asks for more than 0.5,
// the others for anything above 0.
constexpr float kLengthTolerance[4] = {0.5f, 1.0f, 1.0f, 1.0f};
// Folded directions differ by 180 at most, so 360 turns the test off.
constexpr float kAngleTolerance[4] = {45.0f, 360.0f, 360.0f, 360.0f};

// One of the two characters compared. Contours and the positions in first and last count from 1,
// while kinds, x and y start at 0, hence the first[k] - 1 in the routines below.
struct Character {
  int count = 0;
  int first[kMaxContours + 1] = {};
  int last[kMaxContours + 1] = {};
  char kind = 'c';
  // flags[k] belongs to criterion k + 2, which counts when both characters have 'y'.
  char flags[6] = {'n', 'n', 'n', 'n', 'n', 'n'};
  // 1 is area or length, 2 and 3 the centre, 4 the orientation in radians, 5 and 6 the larger and
  // smaller moment or extent, 7 the aspect, 8 the percentage of the character's total of feature
  // 1, 9 the width, 10 the height, 11 .. 14 the summed distances to contours below, above, left
  // and right.
  float f[kMaxContours + 1][15] = {};          // features 1 .. 14 of contour 1 .. count
  // Lists 1 and 2 count the contours lower and higher, 3 and 4 those to the left and right, 5 and
  // 6 those level in x and in y.
  int relations[kMaxContours + 1][7] = {};     // entries of lists 1 .. 6
  short kinds[kMaxPoints + 2] = {};
  float x[kMaxPoints + 2] = {};
  float y[kMaxPoints + 2] = {};
};

// Everything in static storage, as the numerical routines keep it.
Character g_char[2];
// Criterion 1 is the weighted total, 2 .. 7 are the single scores. afclass_ fills the table, and
// afplaus_ clears totals in it to reach the next best partner.
float g_score[8][kMaxContours + 1][kMaxContours + 1];  // (criterion, j, i)
short g_work_kinds[kSingleArea + 2];
float g_work_x[kSingleArea + 2], g_work_y[kSingleArea + 2];
std::int16_t g_single_area[kSingleArea];
float g_box_diag[3];  // D1, D2, D

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int round_away(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// Contour table; error 1010 on more than 64 contours.
int afncont_(const short* kinds, const int& n, Character& c) {
  c.count = 0;
  // Points before the first kind 12 belong to no contour. A 12 closes the contour before it, and
  // the last contour ends at n.
  for (int i = 1; i <= n; ++i) {
    if (kinds[i - 1] != 12) continue;
    if (c.count >= kMaxContours) return 1010;
    if (c.count > 0) c.last[c.count] = i - 1;
    ++c.count;
    c.first[c.count] = i;
  }
  if (c.count > 0) c.last[c.count] = n;
  return 0;
}

// End points are compared exactly, without a tolerance. The value is overwritten on each turn, so
// the last contour decides which feature routine the character gets.
void afkcont_(Character& c) {
  for (int k = 1; k <= c.count; ++k) {
    const int a = c.first[k] - 1, b = c.last[k] - 1;
    c.kind = (c.x[a] != c.x[b] || c.y[a] != c.y[b]) ? 'o' : 'c';
  }
}

// 0 for a square, positive for tall boxes and negative for wide ones: 10 by 40 gives 0.75, 40 by
// 10 gives -0.75. An empty box gives 0.
float aspect_of(float w, float h) {
  if (h >= w) return h > 0 ? 1.0f - w / h : 0.0f;
  return w > 0 ? h / w - 1.0f : 0.0f;
}

void box_of(const Character& c, int k, float& xmin, float& xmax, float& ymin, float& ymax) {
  const int a = c.first[k] - 1, m = c.last[k] - c.first[k] + 1;
  weite_(c.x + a, m, xmin, xmax);
  weite_(c.y + a, m, ymin, ymax);
}

// Shares, relation lists and distance sums of every contour (threshold < 0: the closed
// rule, 1/50 of the contour's own width and height).
void relations_of(Character& c, float fixed_threshold) {
  float total = 0;
  for (int k = 1; k <= c.count; ++k) total += c.f[k][1];
  for (int k = 1; k <= c.count; ++k) {
    float* f = c.f[k];
    f[8] = total != 0 ? f[1] * 100.0f / total : 0.0f;
    // Under the closed rule a contour 500 high treats centres up to 10 apart as level.
    const float ty = fixed_threshold >= 0 ? fixed_threshold : f[10] / 50.0f;
    const float tx = fixed_threshold >= 0 ? fixed_threshold : f[9] / 50.0f;
    int* r = c.relations[k];
    for (int l = 1; l <= 6; ++l) r[l] = 0;
    f[11] = f[12] = f[13] = f[14] = 0;
    for (int j = 1; j <= c.count; ++j) {
      const float dy = c.f[j][3] - f[3], dx = c.f[j][2] - f[2];
      // The contour itself falls into the level lists, so lists 1, 2 and 6 add up to count, and so
      // do 3, 4 and 5.
      if (j != k && dy > ty) {
        ++r[2];
        f[12] += dy;
      } else if (j != k && dy < -ty) {
        ++r[1];
        f[11] -= dy;
      } else {
        ++r[6];
      }
      if (j != k && dx > tx) {
        ++r[4];
        f[14] += dx;
      } else if (j != k && dx < -tx) {
        ++r[3];
        f[13] -= dx;
      } else {
        ++r[5];
      }
    }
  }
}

// Moments of the contours of an area, holes counted negative.
void outline_moments_(const short* kinds, const float* x, const float* y,
                      const std::int16_t* area, const float* header, short* wk, float* wx,
                      float* wy, int room, float& a, float& cx, float& cy, float& angle,
                      float& larger, float& smaller, int& status) {
  status = 0;
  const int n = static_cast<int>(header[7]);
  // Working about the middle of the box keeps the products in the moment sums small; the centre is
  // moved back at the end.
  const float mx = (header[12] + header[13]) / 2, my = (header[14] + header[15]) / 2;
  for (int i = 0; i < n; ++i) {
    wk[i] = kinds[i];
    wx[i] = x[i] - mx;
    wy[i] = y[i] - my;
  }
  const int count = (char_geometry::get_pair(area) - 2) / 6;
  int total = n;
  for (int c = count; c >= 1; --c) {
    int sense, level, first, last, st;
    qk4poi_(area, c, sense, level, first, last, st);
    if (st != 0 || sense == 0) {
      status = 1;
      return;
    }
    // The contours become one polygon, and the added points lead back over the same connecting
    // lines: closed contours A, B, C are walked as A, B, C, B, A, so the connections cancel out.
    // One entry stays free for the closing point of polygon_moments_.
    if (c >= 2 && c <= count - 1 && total + 1 < room) {
      wk[total] = 13;
      wx[total] = wx[last - 1];
      wy[total] = wy[last - 1];
      ++total;
    }
    if (c > 1) wk[first - 1] = 13;
    // Afterwards contours on even levels have sense 1 and those on odd levels sense -1, so their
    // areas carry opposite signs and holes are subtracted.
    if ((sense == -1 && level % 2 == 0) || (sense == 1 && level % 2 == 1))
      reverse_point_range_(first, last, wk, wx, wy);
  }
  polygon_moments_(total, wx, wy, a, cx, cy, angle, larger, smaller, status);
  if (status == 0) {
    cx += mx;
    cy += my;
  }
}

int closed_contour_features_(Character& c) {
  for (char& fl : c.flags) fl = 'n';
  for (int k = 1; k <= c.count; ++k)
    for (int w = 1; w <= 14; ++w) c.f[k][w] = 0;
  for (int k = 1; k <= c.count; ++k) {
    const int a = c.first[k] - 1, m = c.last[k] - c.first[k] + 1;
    // Must come before the copies, as the work arrays hold one contour of limited size.
    if (m > kMaxContourPoints) return 1021;
    std::memcpy(g_work_kinds, c.kinds + a, sizeof(short) * m);
    std::memcpy(g_work_x, c.x + a, sizeof(float) * m);
    std::memcpy(g_work_y, c.y + a, sizeof(float) * m);
    int st = 0;
    fkhqk_(g_work_kinds, g_work_x, g_work_y, m, g_single_area, kSingleArea, st);
    if (st != 0) return 1022;
    float* f = c.f[k];
    float xmin, xmax, ymin, ymax;
    box_of(c, k, xmin, xmax, ymin, ymax);
    f[9] = xmax - xmin;
    f[10] = ymax - ymin;
    f[7] = aspect_of(f[9], f[10]);
    float header[17] = {};
    header[2] = 3;
    header[7] = static_cast<float>(m);
    header[12] = xmin;
    header[13] = xmax;
    header[14] = ymin;
    header[15] = ymax;
    static short mk[kSingleArea + 2];
    static float mxs[kSingleArea + 2], mys[kSingleArea + 2];
    float area = 0, cx = 0, cy = 0, angle = 0, larger = 0, smaller = 0;
    outline_moments_(g_work_kinds, g_work_x, g_work_y, g_single_area, header, mk, mxs, mys,
                     kSingleArea, area, cx, cy, angle, larger, smaller, st);
    // A contour without area is no error: it goes on with zeros in place of its moments.
    if (st != 0) area = cx = cy = angle = larger = smaller = 0;
    f[1] = area;
    f[2] = cx;
    f[3] = cy;
    // The angle lies within a quarter turn of 0, so the orientation comes out between about 0 and
    // pi.
    float o = kPi / 2 + angle;
    if (o < 0) o += 2 * kPi;
    if (o > 2 * kPi) o -= 2 * kPi;
    f[4] = o;
    f[5] = larger;
    f[6] = smaller;
  }
  for (char& fl : c.flags) fl = 'y';
  relations_of(c, -1.0f);
  return 0;
}

// Takes the contour as a line: feature 1 is its length, the centre and the direction are means
// weighted by segment length, and features 5 and 6 are extents instead of moments.
int open_contour_features_(Character& c) {
  for (char& fl : c.flags) fl = 'n';
  for (int k = 1; k <= c.count; ++k)
    for (int w = 1; w <= 14; ++w) c.f[k][w] = 0;
  for (int k = 1; k <= c.count; ++k) {
    const int a = c.first[k] - 1, b = c.last[k] - 1, m = b - a + 1;
    if (m > kMaxContourPoints) return 1021;
    float* f = c.f[k];
    float xmin, xmax, ymin, ymax;
    box_of(c, k, xmin, xmax, ymin, ymax);
    f[9] = xmax - xmin;
    f[10] = ymax - ymin;
    f[7] = aspect_of(f[9], f[10]);
    double length = 0, sx = 0, sy = 0, sa = 0;
    for (int i = a; i < b; ++i) {
      const float l = segment_length_(c.x[i], c.y[i], c.x[i + 1], c.y[i + 1]);
      float d = static_cast<float>(direction_degrees_(c.x[i], c.y[i], c.x[i + 1], c.y[i + 1]));
      // Directions around 0 must not average to the opposite side: 350 and 10 become -10 and 10,
      // with mean 0 instead of 180.
      if (d > 180) d -= 360;
      length += l;
      sx += l * (c.x[i] + c.x[i + 1]) / 2;
      sy += l * (c.y[i] + c.y[i + 1]) / 2;
      sa += l * d * kPi / 180;
    }
    f[1] = static_cast<float>(length);
    // segment_length_ does not return 0, so the else branch serves a contour of a single point.
    if (length > 0) {
      f[2] = static_cast<float>(sx / length);
      f[3] = static_cast<float>(sy / length);
      float dir = static_cast<float>(sa / length);
      if (dir < 0) dir += 2 * kPi;
      if (dir > 2 * kPi) dir -= 2 * kPi;
      f[4] = dir;
    } else {
      f[2] = c.x[a];
      f[3] = c.y[a];
    }
    // The extents are measured along and across the mean direction, about the centre, so feature 5
    // is the longer side whatever way the contour lies.
    const float ca = std::cos(f[4]), sn = std::sin(f[4]);
    float lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
    for (int i = a; i <= b; ++i) {
      const float px = ca * (c.x[i] - f[2]) + sn * (c.y[i] - f[3]);
      const float py = ca * (c.y[i] - f[3]) - sn * (c.x[i] - f[2]);
      if (i == a || px < lo_x) lo_x = px;
      if (i == a || px > hi_x) hi_x = px;
      if (i == a || py < lo_y) lo_y = py;
      if (i == a || py > hi_y) hi_y = py;
    }
    const float w = hi_x - lo_x, h = hi_y - lo_y;
    f[5] = w > h ? w : h;
    f[6] = w > h ? h : w;
  }
  for (char& fl : c.flags) fl = 'y';
  relations_of(c, 9.999f);
  return 0;
}

float diagonal(float xmin, float xmax, float ymin, float ymax) {
  return std::sqrt((xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin));
}

// Best total of contour i above 0 (first on a tie); 0 when none.
int best_partner(int i, int c2) {
  int best = 0;
  float top = 0;
  for (int j = 1; j <= c2; ++j)
    if (g_score[1][j][i] > top) {
      top = g_score[1][j][i];
      best = j;
    }
  return best;
}

// Scores each contour i of the first character against each j of the second as a weighted mean of
// six criteria, 100 for a full match, and puts the best j in partner, 0 for none. Two contours may
// still choose the same j; afplaus_ settles that.
void afclass_(int mode, int column, int* partner) {
  const Character& a = g_char[0];
  const Character& b = g_char[1];
  float box[2][4];
  for (int ch = 0; ch < 2; ++ch) {
    const Character& c = g_char[ch];
    float xmin = 15000, xmax = 0, ymin = 15000, ymax = 0;
    for (int k = 1; k <= c.count; ++k)
      for (int p = c.first[k] - 1; p < c.last[k]; ++p) {
        if (c.x[p] < xmin) xmin = c.x[p];
        if (c.x[p] > xmax) xmax = c.x[p];
        if (c.y[p] < ymin) ymin = c.y[p];
        if (c.y[p] > ymax) ymax = c.y[p];
      }
    box[ch][0] = xmin;
    box[ch][1] = xmax;
    box[ch][2] = ymin;
    box[ch][3] = ymax;
    g_box_diag[ch] = diagonal(xmin, xmax, ymin, ymax);
  }
  // The diagonal of the box around both characters is the measure for centre distances in
  // criterion 2.
  g_box_diag[2] = diagonal(std::fmin(box[0][0], box[1][0]), std::fmax(box[0][1], box[1][1]),
                           std::fmin(box[0][2], box[1][2]), std::fmax(box[0][3], box[1][3]));
  const float d = g_box_diag[2] > 0 ? g_box_diag[2] : 1.0f;
  const float* weight = kWeights[column - 1];
  // An axis looks the same after half a turn, so the orientation is taken as a share of a full
  // turn and folded into -0.25 .. 0.25: pi is 0.5 and folds to 0.
  auto fold = [](float f4) {
    float o = f4 / (2 * kPi);
    if (o > 0.75f)
      o -= 1.0f;
    else if (o > 0.25f)
      o -= 0.5f;
    return o;
  };
  auto ratio = [](const float* f) { return f[5] > 0 ? f[6] / f[5] : 1.0f; };
  for (int i = 1; i <= a.count; ++i) {
    const float* fi = a.f[i];
    float used[6];
    float w = 0;
    // A criterion that either character lacks gets no weight, so it does not pull the mean down.
    for (int k = 0; k < 6; ++k) used[k] = (a.flags[k] == 'y' && b.flags[k] == 'y') ? weight[k] : 0;
    // With the moment ratio on, the orientation counts by how elongated the contour is.
    if (a.flags[4] == 'y' && b.flags[4] == 'y' && used[3] != 0)
      used[3] = (1.0f - ratio(fi)) * weight[3];
    // Summed after the orientation weight is adjusted, because the total is divided by the weights
    // really used. With moment ratio 0.25 a weight of 2.5 counts as 1.875.
    for (int k = 0; k < 6; ++k) w += used[k];
    // wv and wh tell how far the other contours are spread vertically and horizontally, and weight
    // the two halves of criterion 7. With no distances both are 0 and the criterion stays at 100.
    const float t = fi[11] + fi[12] + fi[13] + fi[14];
    const float wv = t > 0.001f ? (fi[11] + fi[12]) / t : 0.0f;
    const float wh = t > 0.001f ? (fi[13] + fi[14]) / t : 0.0f;
    for (int j = 1; j <= b.count; ++j) {
      const float* fj = b.f[j];
      float s[8] = {};
      s[2] = 100.0f - std::hypot(fi[2] - fj[2], fi[3] - fj[3]) * 100.0f / d;
      s[3] = 100.0f - std::fabs(fi[8] - fj[8]);
      // Aspects run from -1 to 1, so a difference of up to 2 times 50 covers the whole scale.
      s[4] = 100.0f - std::fabs(fi[7] - fj[7]) * 50.0f;
      s[5] = 100.0f - std::fabs(fold(fi[4]) - fold(fj[4])) * 100.0f;
      s[6] = 100.0f - std::fabs(ratio(fi) - ratio(fj)) * 100.0f;
      const int* ri = a.relations[i];
      const int* rj = b.relations[j];
      const float v = static_cast<float>(std::abs(ri[2] - rj[2]) + std::abs(ri[6] - rj[6]) +
                                         std::abs(ri[1] - rj[1]));
      const float h = static_cast<float>(std::abs(ri[5] - rj[5]) + std::abs(ri[4] - rj[4]) +
                                         std::abs(ri[3] - rj[3]));
      // v and h each add up differences of three lists, hence the division by 3 and by the contour
      // count. With v 6, wv 1, wh 0 and 4 contours the score is 100 - 6 / 3 / 4 * 100 = 50.
      s[7] = 100.0f - (v * wv + h * wh) / 3.0f / static_cast<float>(b.count) * 100.0f;
      for (int k = 2; k <= 7; ++k)
        if (a.flags[k - 2] != 'y' || b.flags[k - 2] != 'y') s[k] = 0;
      // Too different a position among the contours rules the pair out: its total becomes 0, which
      // best_partner does not accept.
      if (mode == 0 && s[7] < 50.0f)
        for (int k = 2; k <= 7; ++k) s[k] = 0;
      float total = 0;
      for (int k = 2; k <= 7; ++k) {
        g_score[k][j][i] = s[k];
        total += s[k] * used[k - 2];
      }
      g_score[1][j][i] = w > 0 ? total / w : 0.0f;
    }
    partner[i - 1] = best_partner(i, b.count);
    if (partner[i - 1] != 0) {
      // Partners more than 33 below the best are cleared, so afplaus_ cannot fall back on them:
      // with a best total of 90, anything under 57 goes.
      const float top = g_score[1][partner[i - 1]][i];
      for (int j = 1; j <= b.count; ++j)
        if (g_score[1][j][i] < top - 33.0f) g_score[1][j][i] = 0;
    }
  }
}

// Conflicts: of two contours with the same partner, the one with the lower total loses
// it (the later one on equal totals). list is counted from 1.
void resolve_conflicts(int* list, int c1) {
  // Once contour i loses its partner there is nothing left to compare, hence the break. If it
  // wins, it goes on against the rest, so in the end no partner appears twice.
  for (int i = 1; i <= c1 - 1; ++i) {
    if (list[i] == 0) continue;
    for (int k = i + 1; k <= c1; ++k) {
      if (list[k] != list[i]) continue;
      if (g_score[1][list[k]][k] > g_score[1][list[i]][i]) {
        list[i] = 0;
        break;
      }
      list[k] = 0;
    }
  }
}

// In mode 0 the contours are taken as a ring, and the line from each centre to the next is
// compared with the line between the partners. Contours that do not fit get their next best
// partner, in up to three rounds. In other modes only the conflicts are settled.
int afplaus_(int mode, int column, int* partner) {
  const int c1 = g_char[0].count;
  // The ring needs an entry after the last contour, so 64 contours are refused here.
  if (c1 + 1 > kMaxContours) return 1040;
  int A[kMaxContours + 2] = {};
  for (int i = 1; i <= c1; ++i) A[i] = partner[i - 1];
  const Character& a = g_char[0];
  const Character& b = g_char[1];
  auto contour = [c1](int i) { return i > c1 ? 1 : i; };
  const float d1 = g_box_diag[0] > 0 ? g_box_diag[0] : 1.0f;
  const float d2 = g_box_diag[1] > 0 ? g_box_diag[1] : 1.0f;
  if (mode == 0) {
    for (int pass = 0; pass < 3; ++pass) {
      // A loses the conflicting entries, while partner keeps its choice; a contour that lost has 0
      // in A, which makes both of its lines implausible.
      resolve_conflicts(A, c1);
      A[c1 + 1] = A[1];
      bool plausible[kMaxContours + 2] = {};
      bool all = true;
      for (int i = 1; i <= c1; ++i) {
        const int n = contour(i + 1);
        bool ok = false;
        if (A[i] != 0 && A[n] != 0) {
          // Lengths are percentages of each character's own diagonal, so a difference in size does
          // not count.
          const float l1 = segment_length_(a.f[i][2], a.f[i][3], a.f[n][2], a.f[n][3]) * 100.0f / d1;
          const int p = A[i], q = A[n];
          const float l2 = segment_length_(b.f[p][2], b.f[p][3], b.f[q][2], b.f[q][3]) * 100.0f / d2;
          if (l1 < 0.001f && l2 < 0.001f) {
            ok = true;
          } else if (l1 < 0.001f || l2 < 0.001f) {
            ok = false;
          } else {
            const float r = std::fmin(l1, l2) / std::fmax(l1, l2);
            int diff = std::abs(direction_degrees_(a.f[i][2], a.f[i][3], a.f[n][2], a.f[n][3]) -
                                direction_degrees_(b.f[p][2], b.f[p][3], b.f[q][2], b.f[q][3]));
            // Takes the shorter way round: 350 and 10 differ by 20, not 340.
            if (diff > 180) diff = 360 - diff;
            ok = r > 1.0f - kLengthTolerance[column - 1] &&
                 static_cast<float>(diff) < kAngleTolerance[column - 1];
          }
        }
        plausible[i] = ok;
        if (!ok) all = false;
      }
      if (all) break;
      bool end = false;
      for (int i = 1; i <= c1 && !end; ++i) {
        const int p = i == 1 ? c1 : i - 1;
        // One bad line may be due to the neighbour, so a contour is changed only when the lines on
        // both sides fail.
        if (plausible[p] || plausible[i]) continue;
        // With its total cleared, the rejected partner cannot be chosen again, and best_partner
        // returns the next one.
        if (partner[i - 1] != 0) g_score[1][partner[i - 1]][i] = 0;
        const int j = best_partner(i, b.count);
        partner[i - 1] = j;
        A[i] = j;
        if (j == 0) end = true;
      }
      if (end) break;
    }
  }
  // New choices may collide with those of other contours, so the conflicts are settled once more
  // on partner itself.
  int list[kMaxContours + 2] = {};
  for (int i = 1; i <= c1; ++i) list[i] = partner[i - 1];
  resolve_conflicts(list, c1);
  for (int i = 1; i <= c1; ++i) partner[i - 1] = list[i];
  return 0;
}

// column counts from 1. Text beyond the length is cut off, and no terminator is written.
void put_text(char* message, int length, int column, const char* text) {
  for (int i = 0; text[i] != '\0' && column - 1 + i < length; ++i) message[column - 1 + i] = text[i];
}

const char* error_label(int code) {
  switch (code) {
    case 1010: return "af-error 1010: ";
    case 1020: return "af-error 1020: ";
    case 1021: return "af-error 1021: ";
    case 1022: return "af-error 1022: ";
    default: return "af-error 1040: ";
  }
}

const char* error_text(int code) {
  switch (code) {
    case 1010: return "buffer for contour-data too small ---";
    case 1020: return "too many digits in QK-character -----";
    case 1021: return "too many digits in QK-contour -------";
    case 1022: return "khead-buffer too small --------------";
    default: return "buffer for contour-data too small ---";
  }
}

}  // namespace

// Scales the points so that their own extent fills the given box. Mode 2 uses the smaller scale
// for both axes and so keeps the proportions; mode 3 takes 0 .. 255 as the source range instead of
// measuring it.
void normalise_to_box_(const int& mode, const int& n, float* x, float* y, const float& xmin,
                       const float& xmax, const float& ymin, const float& ymax) {
  if (n < 1) return;
  float sx0 = 0, sx1 = 255, sy0 = 0, sy1 = 255;
  if (mode != 3) {
    weite_(x, n, sx0, sx1);
    weite_(y, n, sy0, sy1);
  }
  // Points without any extent in a direction get the scale 100 instead of a division by zero.
  float kx = sx1 - sx0 != 0 ? (xmax - xmin) / (sx1 - sx0) : 100.0f;
  float ky = sy1 - sy0 != 0 ? (ymax - ymin) / (sy1 - sy0) : 100.0f;
  if (mode == 2) kx = ky = std::fmin(kx, ky);
  // Puts the middle of the source on the middle of the box: 10 .. 20 into 0 .. 100 has scale 10
  // and shift 50 - 15 * 10 = -100, so 10 goes to 0 and 20 to 100.
  const float mx = (xmin + xmax) / 2 - (sx0 + sx1) / 2 * kx;
  const float my = (ymin + ymax) / 2 - (sy0 + sy1) / 2 * ky;
  for (int i = 0; i < n; ++i) {
    x[i] = x[i] * kx + mx;
    y[i] = y[i] * ky + my;
  }
}

// Sums the moments edge by edge. The area is signed, positive for a counterclockwise outline with
// y upwards. status is set to 1 on failure but not cleared on success, so the caller must clear it
// first.
void polygon_moments_(const int& n, float* x, float* y, float& area, float& cx, float& cy,
                      float& angle, float& larger, float& smaller, int& status) {
  if (n < 1) {
    status = 1;
    area = 0;
    return;
  }
  // Closes the polygon, so both arrays need room for n + 1 points.
  x[n] = x[0];
  y[n] = y[0];
  double a = 0, sx = 0, sy = 0, ixx = 0, iyy = 0, p = 0;
  for (int i = 0; i < n; ++i) {
    const double x0 = x[i], y0 = y[i], x1 = x[i + 1], y1 = y[i + 1];
    const double h = x0 * y1 - x1 * y0;
    a += h;
    sx += h * (x0 + x1);
    sy += h * (y0 + y1);
    ixx += h * ((y0 + y1) * (y0 + y1) - y0 * y1);
    iyy += h * ((x0 + x1) * (x0 + x1) - x0 * x1);
    p += h * ((x0 + x1) * (y0 + y1) - (x0 * y1 + x1 * y0) / 2);
  }
  a /= 2;
  if (a == 0) {
    status = 1;
    area = 0;
    return;
  }
  const double gx = sx / (6 * a), gy = sy / (6 * a);
  // The sums refer to the origin; these terms move them to the centre. For the square 0 .. 2 the
  // first is 64 / 12 - 1 * 1 * 4 = 1.33.
  ixx = ixx / 12 - gy * gy * a;
  iyy = iyy / 12 - gx * gx * a;
  p = -p / 12 + gx * gy * a;
  // Equal moments take a fixed phi of pi / 2, so a square gets the angle pi / 4.
  const double phi = ixx == iyy ? std::acos(-1.0) / 2 : std::atan2(2 * p, ixx - iyy);
  const double r = p * std::sin(phi) + (ixx - iyy) / 2 * std::cos(phi);
  area = static_cast<float>(a);
  cx = static_cast<float>(gx);
  cy = static_cast<float>(gy);
  larger = static_cast<float>((ixx + iyy) / 2 + r);
  smaller = static_cast<float>((ixx + iyy) / 2 - r);
  angle = static_cast<float>(phi / 2);
}

float segment_length_(const float& x1, const float& y1, const float& x2, const float& y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  // The 0.5 keeps the length above 0 even for coincident points, which come out at about 0.71.
  return std::sqrt(dx * dx + dy * dy + 0.5f);
}

// Whole degrees from 0 to 359, counterclockwise from the x axis: dx -1 and dy 1 give 180 - 45 =
// 135. Coincident points give 270.
int direction_degrees_(const float& x1, const float& y1, const float& x2, const float& y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0) return dy > 0 ? 90 : 270;
  const int a = round_away(std::atan(std::fabs(dy) / std::fabs(dx)) * 180.0 / std::acos(-1.0));
  int d;
  if (dx > 0)
    d = dy >= 0 ? a : 360 - a;
  else
    d = dy >= 0 ? 180 - a : 180 + a;
  // A slightly falling line rounds to 360 - 0, which has to become 0.
  return d >= 360 ? d - 360 : d;
}

// Finds for each contour of the first character its partner in the second, counted from 1, or 0.
// status is 0 when the second character is fully paired, 1 when some of its contours are left
// over, 2 when the contour counts do not suit the mode and 3 on an error. The work is done in
// static arrays, so calls must not overlap.
void atmfil_(const int& mode, const short* kinds1, const float* x1, const float* y1,
             const int& points1, const short* kinds2, const float* x2, const float* y2,
             const int& points2, int* partner, int& contours1, int& status, char* message,
             const int& message_length) {
  const int length = message_length > 0 ? message_length : 0;
  for (int i = 0; i < length; ++i) message[i] = ' ';
  status = 0;
  auto fail = [&](int code) {
    status = 3;
    put_text(message, length, 1, error_label(code));
    put_text(message, length, 16, error_text(code));
  };
  // Checked before the points are copied into arrays of this size.
  if (points1 > kMaxPoints || points2 > kMaxPoints) return fail(1020);
  const int n1 = points1 > 0 ? points1 : 0, n2 = points2 > 0 ? points2 : 0;
  Character& a = g_char[0];
  Character& b = g_char[1];
  // Modes 1 and 2 use columns 3 and 4, any other mode column 1. Two contours in the first
  // character override this with column 2.
  int column = (mode == 1 || mode == 2) ? mode + 2 : 1;
  if (afncont_(kinds1, n1, a) != 0 || afncont_(kinds2, n2, b) != 0) return fail(1010);
  if (a.count == 2) column = 2;
  const int c1 = a.count, c2 = b.count;
  if (c1 == 0 || c2 == 0 || (mode == 0 && c1 != c2) || (mode != 0 && c1 < c2)) {
    status = 2;
    put_text(message, length, 1,
             mode == 0 ? "number of contours QK1/QK2 are not equal"
                       : "number of contours QK2 greater than QK1 ");
    return;
  }
  contours1 = c1;
  // The second character then has one contour too, so the pair is certain without any scoring.
  if (c1 == 1) {
    partner[0] = 1;
    return;
  }
  for (int i = 0; i < c1; ++i) partner[i] = 0;
  std::memcpy(a.kinds, kinds1, sizeof(short) * n1);
  std::memcpy(a.x, x1, sizeof(float) * n1);
  std::memcpy(a.y, y1, sizeof(float) * n1);
  std::memcpy(b.kinds, kinds2, sizeof(short) * n2);
  std::memcpy(b.x, x2, sizeof(float) * n2);
  std::memcpy(b.y, y2, sizeof(float) * n2);
  if (mode == 0) {
    // Only the points of the contours are scaled (those before the first are ignored).
    const int s2 = b.first[1] - 1, s1 = a.first[1] - 1;
    // Both characters are stretched to the same box before the features are taken, so size and
    // position do not affect the comparison in mode 0.
    normalise_to_box_(1, n2 - s2, b.x + s2, b.y + s2, 0.0f, 15000.0f, 0.0f, 15000.0f);
    normalise_to_box_(1, n1 - s1, a.x + s1, a.y + s1, 0.0f, 15000.0f, 0.0f, 15000.0f);
  }
  for (Character* c : {&a, &b}) {
    afkcont_(*c);
    const int code = c->kind == 'c' ? closed_contour_features_(*c) : open_contour_features_(*c);
    if (code != 0) return fail(code);
  }
  afclass_(mode, column, partner);
  if (const int code = afplaus_(mode, column, partner); code != 0) return fail(code);
  int paired = 0;
  for (int i = 0; i < c1; ++i)
    if (partner[i] != 0) ++paired;
  // Measured against the second character: with 5 and 3 contours, three pairs are complete
  // although two entries of partner stay 0.
  if (paired < c2) {
    status = 1;
    put_text(message, length, 1, " identification not completely possible !");
  }
}
