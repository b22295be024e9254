// The placeholder drawing that a read returns for a character a record file does not hold.
#include <algorithm>
#include <cmath>

#include "char_geometry.h"
#include "lodrix.h"

namespace {
// One stretch of equal point kinds: {14, 7} stands for seven consecutive points of kind 14.
struct Run {
  short kind;
  int count;
};
// The counts in kinds must add up to the number of points, because both are unpacked into parallel
// arrays; the first contour has 1 + 7 + 1 + 7 + 1 = 17 of each. Each contour repeats its first
// point as its last.
struct Contour {
  std::initializer_list<Run> kinds;
  std::initializer_list<std::pair<short, short>> points;
};

// The drawing in the unit square 0 .. 10000, contour by contour.
const Contour kDrawing[lodrix::kPlaceholderContours] = {
    {{{12, 1}, {14, 7}, {13, 1}, {14, 7}, {13, 1}},
     {{5000, 0}, {5050, 0}, {7500, 670}, {9330, 2500}, {10000, 5000}, {9330, 7500}, {7500, 9330},
      {5050, 10000}, {5000, 10000}, {4950, 10000}, {2500, 9330}, {670, 7500}, {0, 5000},
      {670, 2500}, {2500, 670}, {4950, 0}, {5000, 0}}},
    {{{12, 1}, {13, 1}, {14, 4}, {13, 2}, {14, 6}, {13, 1}},
     {{6847, 2123}, {6740, 2043}, {6118, 2570}, {5050, 2873}, {4950, 2873}, {3882, 2570},
      {3260, 2043}, {3153, 2123}, {3186, 2181}, {3971, 2965}, {4950, 3250}, {5050, 3250},
      {6029, 2965}, {6814, 2181}, {6847, 2123}}},
    {{{12, 1}, {13, 5}, {14, 9}, {13, 1}},
     {{3415, 6177}, {3983, 6177}, {3983, 6353}, {2067, 6353}, {2067, 6177}, {2989, 6177},
      {2962, 6139}, {2924, 6000}, {2962, 5862}, {3063, 5760}, {3202, 5723}, {3340, 5760},
      {3442, 5862}, {3479, 6000}, {3442, 6139}, {3415, 6177}}},
    {{{12, 1}, {13, 5}, {14, 9}, {13, 1}},
     {{6585, 6177}, {6017, 6177}, {6017, 6353}, {7933, 6353}, {7933, 6177}, {7011, 6177},
      {7038, 6139}, {7076, 6000}, {7038, 5862}, {6937, 5760}, {6798, 5723}, {6660, 5760},
      {6558, 5862}, {6521, 6000}, {6558, 6139}, {6585, 6177}}},
    {{{12, 1}, {14, 12}},
     {{5000, 9500}, {7250, 8897}, {8897, 7250}, {9500, 5000}, {8897, 2750}, {7250, 1103},
      {5000, 500}, {2750, 1103}, {1103, 2750}, {500, 5000}, {1103, 7250}, {2750, 8897},
      {5000, 9500}}},
    {{{12, 1}, {14, 7}, {13, 1}},
     {{6287, 5282}, {6488, 4960}, {6461, 4859}, {6388, 4785}, {6287, 4758}, {6186, 4785},
      {6112, 4859}, {6085, 4960}, {6287, 5282}}},
    {{{12, 1}, {14, 7}, {13, 1}},
     {{6615, 4702}, {6816, 4380}, {6789, 4279}, {6716, 4205}, {6615, 4178}, {6514, 4205},
      {6440, 4279}, {6413, 4380}, {6615, 4702}}},
    {{{12, 1}, {14, 7}, {13, 1}},
     {{5985, 4349}, {6186, 4027}, {6159, 3926}, {6086, 3852}, {5985, 3825}, {5884, 3852},
      {5810, 3926}, {5783, 4027}, {5985, 4349}}},
    {{{12, 1}, {14, 7}, {13, 1}},
     {{3514, 5357}, {3715, 5035}, {3688, 4934}, {3615, 4860}, {3514, 4833}, {3413, 4860},
      {3339, 4934}, {3312, 5035}, {3514, 5357}}},
    {{{12, 1}, {14, 7}, {13, 1}},
     {{2707, 4702}, {2908, 4380}, {2881, 4279}, {2808, 4205}, {2707, 4178}, {2606, 4205},
      {2532, 4279}, {2505, 4380}, {2707, 4702}}},
};

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }
}  // namespace

namespace lodrix {
// Needs 17 floats in h and room in kinds, x and y for every point of kDrawing; none of these sizes
// is checked here.
void PlaceholderGlyph(int body_size, int number, float* h, short* kinds, float* x, float* y,
                      std::int16_t* area, int area_capacity, int& status) {
  // A body size of 0 counts as 15000, the size at which b is 1 and the factors below apply
  // unscaled.
  const double body = body_size == 0 ? 15000.0 : body_size;
  const double b = body / 15000.0;
  int n = 0;
  for (const Contour& c : kDrawing) {
    // Kinds get their own index, starting at the contour's first point, so that kinds[j] belongs
    // to x[j] and y[j] once both loops are done.
    int k = n;
    for (const Run& r : c.kinds)
      for (int i = 0; i < r.count; ++i) kinds[k++] = r.kind;
    for (auto [px, py] : c.points) {
      // At body 15000 the square 0 .. 10000 becomes 1500 units wide, with x from 0 to 1500 and y
      // from 3000 to 4500.
      x[n] = static_cast<float>(b * 0.15 * px);
      y[n] = static_cast<float>(b * 0.15 * py + b * 3000);
      ++n;
    }
  }
  float x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0];
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, x[i]), x1 = std::max(x1, x[i]);
    y0 = std::min(y0, y[i]), y1 = std::max(y1, y[i]);
  }
  // The left bearing is kept apart from the coordinates, which start at 0. At body 15000 the
  // bearings and width are 6750, 1500 and 6750, which centres the drawing.
  const double lsb = round_away(b * 6750);
  const double width = round_away(static_cast<double>(x1) - x0);
  for (int i = 0; i < 17; ++i) h[i] = 0;
  h[2] = 3, h[3] = static_cast<float>(number), h[5] = 12, h[6] = 1;
  h[7] = static_cast<float>(n);
  h[8] = static_cast<float>(body);
  h[9] = static_cast<float>(lsb);
  h[10] = static_cast<float>(width);
  h[11] = static_cast<float>(round_away(body - lsb - width));
  // Taken as the remainder, so that the three values add up to the body in spite of rounding: body
  // 1001 gives 450, 100 and 451.
  h[12] = x0, h[13] = x1, h[14] = y0, h[15] = y1;
  h[16] = 1;
  // Cleared first because the caller may pass in the "not found" status that led here.
  status = 0;
  fkhqk_(kinds, x, y, n, area, area_capacity, status);
}
}  // namespace lodrix
