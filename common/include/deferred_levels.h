// Contour headers whose nesting-level pass is left until it is known to be needed: a caller
// that may set every level itself takes the headers without them and asks for them only
// when it does not.
#pragma once

#include <cstdint>
#include <vector>

namespace char_geometry {

// What contour_headers needs to work out the nesting levels later.
struct DeferredLevels {
  bool pending = false;
  int s0 = 0, contours = 0, test_points = 0;
  std::vector<std::int16_t> words;  // the area as the level pass finds it
  // The extent of the points the headers worked out (coord_extent_ of x and of y), when
  // extent_known.
  bool extent_known = false;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  // Writes the levels contour_headers would have written (x, y: the same points).
  void apply(const float* x, const float* y, std::int16_t* area);
};

// contour_headers with the level pass left to deferred.apply (the level words of closed
// contours hold -1, of open ones -2, until then).
void contour_headers(const short* kinds, const float* x, const float* y, int n,
                     std::int16_t* area, int area_capacity, int test_points, bool keep_colours,
                     int max_contours, int& status, DeferredLevels& deferred);

}  // namespace char_geometry
