// Reads one request a line from standard input and prints the results of the Corvex
// Bezier and crossing routines, for the comparison with fontTools' bezierTools.
//   split x0 y0 x1 y1 x2 y2 x3 y3 t   -> ten values: x of A D F E C, then y
//   point x0 y0 .. x3 y3 t            -> px py
//   inflect x0 y0 .. x3 y3            -> found t
//   length x0 y0 .. x3 y3             -> length
//   lines x1 y1 x2 y2 x3 y3 x4 y4     -> status xi yi   (segment_intersection_)
//   segments x1 y1 .. x4 y4           -> code xi yi     (segment_crossing_)
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "offset_settings.h"
#include "outline_toolbox.h"
#include "section_geometry.h"

int main() {
  reset_offset_settings(11);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string op;
    in >> op;
    float v[9] = {};
    const int count = (op == "split" || op == "point") ? 9 : 8;
    for (int i = 0; i < count; ++i) in >> v[i];
    float x[4] = {v[0], v[2], v[4], v[6]}, y[4] = {v[1], v[3], v[5], v[7]};
    if (op == "split") {
      float ox[5], oy[5];
      bezier_split_(x, y, v[8], ox, oy);
      for (float f : ox) std::printf("%.9g ", f);
      for (float f : oy) std::printf("%.9g ", f);
      std::printf("\n");
    } else if (op == "point") {
      float px, py;
      bezier_point_(x, y, 1, v[8], px, py);
      std::printf("%.9g %.9g\n", px, py);
    } else if (op == "inflect") {
      int found;
      float t;
      bezier_inflection_(x, y, 1, found, t);
      std::printf("%d %.9g\n", found, t);
    } else if (op == "length") {
      float len;
      bezier_length_(x, y, 1, len);
      std::printf("%.9g\n", len);
    } else if (op == "lines" || op == "segments") {
      float xi = 0, yi = 0;
      int status;
      if (op == "lines")
        segment_intersection_(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], xi, yi, status);
      else
        segment_crossing_(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], xi, yi, status);
      std::printf("%d %.9g %.9g\n", status, xi, yi);
    } else {
      std::printf("?\n");
    }
  }
  return 0;
}
