// Reads one request a line from standard input and prints the results of Corvex routines,
// for the comparisons with fontTools' bezierTools and with Shapely (the outside tests).
//   split x0 y0 x1 y1 x2 y2 x3 y3 t   -> ten values: x of A D F E C, then y
//   point x0 y0 .. x3 y3 t            -> px py
//   inflect x0 y0 .. x3 y3            -> found t
//   length x0 y0 .. x3 y3             -> length
//   lines x1 y1 x2 y2 x3 y3 x4 y4     -> status xi yi   (segment_intersection_)
//   segments x1 y1 .. x4 y4           -> code xi yi     (segment_crossing_)
//   overlap n x1 y1 .. xn yn          -> count, then x y of each self-crossing of the
//                                        closed polygon (Corvex_FindSelfOverlappedContour)
//   nearest px py n x1 y1 .. xn yn    -> distance index side (nearest_position_in_contour_)
#include <cstdio>
#include <cstring>
#include <vector>

#include "char_geometry.h"
#include "corvex_find.h"
#include "glyph_header.h"
#include "heptal.h"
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
    if (op == "overlap" || op == "nearest") {
      float px = 0, py = 0;
      if (op == "nearest") in >> px >> py;
      int n = 0;
      in >> n;
      std::vector<short> k;
      std::vector<float> x, y;
      for (int i = 0; i < n; ++i) {
        float a, b;
        in >> a >> b;
        k.push_back(i == 0 ? 12 : 13);
        x.push_back(a);
        y.push_back(b);
      }
      k.push_back(13);  // the closing point
      x.push_back(x[0]);
      y.push_back(y[0]);
      const int m = n + 1;
      if (op == "nearest") {
        std::vector<float> cx(m), cy(m), cl(m);
        section_end_tangent_(1, m, 1, m, k.data(), x.data(), y.data(), cx.data(), cy.data(),
                             cl.data());
        float d;
        int index, side;
        nearest_position_in_contour_(1, m, k.data(), x.data(), y.data(), cx.data(), cy.data(),
                                     cl.data(), px, py, d, index, side);
        std::printf("%.9g %d %d\n", d, index, side);
        continue;
      }
      QKCharData g;
      GetMemory(&g.m_hKinds, m * 2);
      GetMemory(&g.m_hX, m * 4);
      GetMemory(&g.m_hY, m * 4);
      GetMemory(&g.m_hSelect, m * 4);
      {
        HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
        std::memcpy(hk.Lock(), k.data(), m * 2);
        std::memcpy(hx.Lock(), x.data(), m * 4);
        std::memcpy(hy.Lock(), y.data(), m * 4);
      }
      g.m_header[7] = static_cast<std::int16_t>(m);
      std::vector<std::int16_t> area(8, 0);
      int status = 0;
      fkhqk_(k.data(), x.data(), y.data(), m, area.data(), 8, status);
      Jorrel_UpdateContourHeader(&g, area.data());
      HGLOBAL hx = nullptr, hy = nullptr;
      int found = 0;
      Corvex_FindSelfOverlappedContour(&g, &hx, &hy, 1000, &found);
      std::printf("%d", found);
      {
        HandleClass lx(hx, 1), ly(hy, 1);
        const float* fx = static_cast<float*>(lx.Lock());
        const float* fy = static_cast<float*>(ly.Lock());
        for (int i = 0; i < found; ++i) std::printf(" %.9g %.9g", fx[i], fy[i]);
      }
      std::printf("\n");
      FreeHandle(&hx);
      FreeHandle(&hy);
      g.FreeArrays();
      continue;
    }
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
