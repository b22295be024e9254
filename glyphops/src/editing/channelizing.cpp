// Channelizing.
#include "channelizing.h"

#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "corvex_glyph.h"
#include "glyph_header.h"

ChannelSettings channel_settings;

namespace {

constexpr int kMaxChannels = 1000;

// Both expect a kind that is not negative: 213 has base 13 and mark 2.
int base(short k) { return k % 100; }
int mark(short k) { return (k % 1000) / 100; }  // 1 x, 2 y, 3 both

// Shears x by y * tan and keeps the outer edges left and right in place: with h[12] 100 and h[9]
// 20 the left edge is 80, so a new minimum of 130 makes h[9] 50. Points of negative kind are not
// moved.
void slant(short* kinds, float* x, const float* y, float* h, int n, float tan) {
  for (int i = 0; i < n; ++i)
    if (kinds[i] >= 0) x[i] += y[i] * tan;
  const float left = h[12] - h[9], right = h[13] + h[11];
  float lo = 0, hi = 0;
  int m = n;
  coord_extent_(kinds, x, m, lo, hi);
  h[12] = lo;
  h[13] = hi;
  h[10] = hi - lo;
  h[9] = lo - left;
  h[11] = right - hi;
}

// Contour from s: its last point e (before the next point of a kind outside 13 .. 15).
int contour_end(const short* kinds, int s, int n) {
  int q = s + 1;
  while (q <= n && (kinds[q - 1] < 0 || (base(kinds[q - 1]) >= 13 && base(kinds[q - 1]) <= 15)))
    ++q;
  return q - 1;
}

// A negative entry means that the reference point has no channel yet. The first value is appended
// and later ones replace it, so the channel ends at the last average. With the list full, its last
// channel is overwritten instead.
void add_channel(std::vector<float>& list, int& entry, float value) {
  if (entry < 0) {
    if (list.size() < kMaxChannels) list.push_back(value);
    entry = static_cast<int>(list.size()) - 1;
  }
  list[entry] = value;
}

// Gathers, for a reference point, the later points of its contour within tol in x or y. Hits are
// marked in the hundreds of their kind, so a point is gathered at most once per direction. The
// average moves with each hit: 100, 104 and 106 with tol 5 give 102, then 104.
void collect(short* kinds, const float* x, const float* y, int n, float tol,
             std::vector<float>& xs, std::vector<float>& ys) {
  for (int s = 1; s <= n; ++s) {
    if (kinds[s - 1] < 0 || base(kinds[s - 1]) != 12) continue;
    const int e = contour_end(kinds, s, n);
    const int from = base(kinds[e - 1]) == 14 ? s + 1 : s;
    for (int r = from; r <= e - 1; ++r) {
      const short kr = kinds[r - 1];
      if (kr < 0 || base(kr) == 14 || mark(kr) == 3) continue;
      float rx = x[r - 1], ry = y[r - 1];
      int xe = -1, ye = -1;
      // From the start point the search stops one short of the contour's last point, so these two
      // are not paired with each other.
      const int to = r == s ? e - 1 : e;
      for (int c = r + 1; c <= to; ++c) {
        short& kc = kinds[c - 1];
        if (kc < 0 || base(kc) == 14 || mark(kc) == 3) continue;
        // x is tried first: a point close in both directions joins the x channel here and can
        // still join a y channel through a later reference.
        if (!(mark(kc) & 1) && std::fabs(rx - x[c - 1]) <= tol) {
          kc = static_cast<short>(kc + 100);
          rx = (x[c - 1] + rx) / 2;
          add_channel(xs, xe, rx);
        } else if (!(mark(kc) & 2) && std::fabs(ry - y[c - 1]) <= tol) {
          kc = static_cast<short>(kc + 200);
          ry = (y[c - 1] + ry) / 2;
          add_channel(ys, ye, ry);
        }
      }
    }
  }
  // The marks must go before snap, which compares whole kinds.
  for (int i = 0; i < n; ++i)
    if (kinds[i] >= 100) kinds[i] = static_cast<short>(kinds[i] % 100);
}

// Moves points of kind 13 or 15 within tol onto the channel value. A start point (12) moves only
// through close, when its contour ends in such a point. Channels act in list order, so a point can
// move more than once.
void snap(const short* kinds, float* c, int n, const std::vector<float>& channels, float tol) {
  for (float v : channels) {
    int start = 0;  // position (1-based) of the current contour's first point
    auto close = [&](int closing) {
      if (start > 0 && closing >= 1 && (kinds[closing - 1] == 13 || kinds[closing - 1] == 15) &&
          std::fabs(c[start - 1] - v) <= tol)
        c[start - 1] = v;
    };
    for (int b = 1; b <= n; ++b) {
      const short k = kinds[b - 1];
      if (k == 12) {
        close(b - 1);
        start = b;
      } else if ((k == 13 || k == 15) && std::fabs(c[b - 1] - v) <= tol) {
        c[b - 1] = v;
      }
    }
    close(n);
  }
}

// Marks points where one coordinate turns while the other runs on: 1000 and 2000 for a minimum and
// maximum in c, 3000 and 4000 in o. With c at 10, 4, 9 and o rising, 14 becomes 1014.
void mark_extrema(short* kinds, const float* c, const float* o, const std::int16_t* area) {
  const int count = (char_geometry::get_pair(area) - 2) / 6;
  for (int ct = 1; ct <= count; ++ct) {
    int sense, level, first, last, st;
    qk4poi_(area, ct, sense, level, first, last, st);
    if (st != 0 || last - first < 2) continue;
    for (int j = first; j <= last - 1; ++j) {
      if (kinds[j - 1] < 0 || kinds[j - 1] > 100) continue;
      int prev = j - 1, p = j, next = j + 1;
      // The last point stands in for the start point here, but the mark goes on the start's kind.
      if (j == first) {
        prev = last - 1;
        p = last;
        next = first + 1;
      } else if (j == first + 1) {
        prev = last;
      }
      if (kinds[p - 1] != 14 || kinds[prev - 1] % 1000 != 14 || kinds[next - 1] % 1000 != 14)
        continue;
      const float d1c = c[p - 1] - c[prev - 1], d2c = c[next - 1] - c[p - 1];
      const float d1o = o[p - 1] - o[prev - 1], d2o = o[next - 1] - o[p - 1];
      short add = 0;
      if (d1c * d2c < 0 && d1o * d2o > 0)
        add = d1c < 0 ? 1000 : 2000;
      else if (d1o * d2o < 0 && d1c * d2c > 0)
        add = d1o < 0 ? 3000 : 4000;
      kinds[j - 1] = static_cast<short>(kinds[j - 1] + add);
    }
  }
}

// Anchors hold their place while the points between them are spread. Extrema in c are anchors;
// points of kind 14 marked as extrema in o are not.
bool anchor(short k) {
  if (k < 0) return false;
  if (k % 1000 != 14) return true;
  return k / 1000 == 1 || k / 1000 == 2;
}

// Spreads N over the positions of `run` (first and last are the anchors).
bool spread(const std::vector<int>& run, const float* S, float* N) {
  // Maps S linearly onto N between the two ends: S of 0, 5, 10 with N ends 0 and 12 puts the
  // middle at 6. Ends equal in S would divide by zero and ends equal in N would flatten the run,
  // so both cases change nothing.
  const int a = run.front(), b = run.back();
  if (S[a - 1] == S[b - 1]) return false;
  const float k = (N[a - 1] - N[b - 1]) / (S[a - 1] - S[b - 1]);
  if (k == 0) return false;
  for (std::size_t i = 1; i + 1 < run.size(); ++i)
    N[run[i] - 1] = N[a - 1] + (S[run[i] - 1] - S[a - 1]) * k;
  return true;
}

// S holds the coordinates from before snap and N those after it, so points between anchors follow
// their moved ends.
void respread(const short* kinds, const float* S, float* N, const std::int16_t* area) {
  const int count = (char_geometry::get_pair(area) - 2) / 6;
  for (int ct = 1; ct <= count; ++ct) {
    int sense, level, first, last, st;
    qk4poi_(area, ct, sense, level, first, last, st);
    if (st != 0 || last - first < 2) continue;
    int begin = first;
    const short kf = kinds[first - 1];
    // A start point that is an extremum in o lies inside a run, so the run crosses the seam: with
    // points 1 .. 9 and anchors 7 and 3 it is 7, 8, 9, 2, 3. Point 1 then takes the value of point
    // 9.
    if (kinds[last - 1] % 1000 == 14 && (kf / 1000 == 3 || kf / 1000 == 4)) {
      int a = first;
      for (int q = last - 1; q > first; --q)
        if (anchor(kinds[q - 1])) {
          a = q;
          break;
        }
      int b = first + 1;
      while (b < last && !anchor(kinds[b - 1])) ++b;
      std::vector<int> run;
      for (int q = a; q <= last; ++q) run.push_back(q);
      for (int q = first + 1; q <= b; ++q) run.push_back(q);
      if (a != first) {
        spread(run, S, N);
        N[first - 1] = N[last - 1];
      }
      begin = b;
    }
    int a = begin;
    while (a < last) {
      if (kinds[a - 1] >= 0 && kinds[a] == 14) {
        int b = a + 1;
        while (b < last && !anchor(kinds[b - 1])) ++b;
        if (kinds[b - 1] < 0) --b;
        std::vector<int> run;
        for (int q = a; q <= b; ++q) run.push_back(q);
        a = spread(run, S, N) ? b : b + 1;
      } else {
        ++a;
      }
    }
  }
}

void pass(short* kinds, float* c, float* o, int n, const std::vector<float>& channels,
          float tol, float* saved, const std::int16_t* area) {
  // Saved before snap moves anything, as respread needs the old positions.
  for (int i = 0; i < n; ++i) saved[i] = c[i];
  snap(kinds, c, n, channels, tol);
  mark_extrema(kinds, c, o, area);
  respread(kinds, saved, c, area);
  for (int i = 0; i < n; ++i)
    if (kinds[i] >= 1000) kinds[i] = static_cast<short>(kinds[i] % 100);
}

}  // namespace

void channelize_core_(short* kinds, float* x, float* y, float* header, const int& /*unused*/,
                      std::int16_t* area, const int& area_limit, float* saved,
                      const float& tolerance, const float& italic_angle, int& status) {
  status = 0;
  const float tan = std::tan(italic_angle * 3.141593f / 180.0f);
  channel_settings = ChannelSettings{};
  channel_settings.tolerance = tolerance;
  channel_settings.slant = tan;
  const int n = static_cast<int>(header[7]);
  // mark_extrema and respread walk the contours by these headers, and a failure returns before
  // slant or snap has moved a point.
  fkhqk_(kinds, x, y, n, area, area_limit, status);
  if (n <= 0 || status != 0) return;
  if (tan != 0) slant(kinds, x, y, header, n, tan);
  std::vector<float> xs, ys;
  collect(kinds, x, y, n, tolerance, xs, ys);
  if (!xs.empty()) pass(kinds, x, y, n, xs, tolerance, saved, area);
  if (!ys.empty()) pass(kinds, y, x, n, ys, tolerance, saved, area);
  if (tan != 0) slant(kinds, x, y, header, n, -tan);
}

void Corvex_Channelizing(QKCharData* glyph, float tolerance, float italicAngle) {
  if (glyph == nullptr) return;
  // Declared before the locked arrays, so it is destroyed after them.
  QKExpandUpdate guard(glyph);
  corvex::Locked<float> x(glyph->m_hX), y(glyph->m_hY);
  corvex::Locked<short> k(glyph->m_hKinds);
  float header[17] = {};
  Jorrel_CopyCharHeader(glyph, header);
  const int n = static_cast<int>(header[7]);
  // A header that promises more points than the arrays hold is left alone.
  if (n < 0 || n > x.room() || n > y.room() || n > k.room()) return;
  // Room for as many headers as points: 10 points get 6 * 10 + 2 = 62 words.
  corvex::AreaCopy area(glyph, glyph->AreaLength() > 6 * n + 2 ? glyph->AreaLength() : 6 * n + 2);
  std::vector<float> saved(static_cast<std::size_t>(x.room() > 0 ? x.room() : 1));
  int status = 0;
  const int unused = 0;
  channelize_core_(k.get(), x.get(), y.get(), header, unused, area.get(), area.words(),
                   saved.data(), tolerance, italicAngle, status);
  if (status != 0) return;  // headers that did not fit: the glyph keeps its own
  Jorrel_UpdateCharHeader(glyph, header);
  Jorrel_UpdateContourHeader(glyph, area.get());
}
