// A small QK glyph built in memory for drawing tests: contours given as point lists
// (the closing point included), kinds start/corner, selection flags optional.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "heptal.h"
#include "qk_char_data.h"

// Copies lists of points into the global-memory arrays of a QKCharData, for drawing tests. The old
// arrays are freed first, then one pass fills the new ones, writes a six-word record per contour
// and gathers the bounding box. The area length and header follow from those totals.
struct SmallPoint {
  float x, y;
  short kind;
  int selected;
};

inline void FillSmallGlyph(QKCharData& g, const std::vector<std::vector<SmallPoint>>& contours) {
  g.FreeArrays();
  int n = 0;
  for (const auto& c : contours) n += static_cast<int>(c.size());
  const int nc = static_cast<int>(contours.size());
  // An empty glyph still asks for one element, so no request is for zero bytes.
  GetMemory(&g.m_hKinds, sizeof(short) * (n ? n : 1));
  GetMemory(&g.m_hX, sizeof(float) * (n ? n : 1));
  GetMemory(&g.m_hY, sizeof(float) * (n ? n : 1));
  GetMemory(&g.m_hSelect, sizeof(int) * (n ? n : 1));
  GetMemory(&g.m_hContours, 12 * (nc ? nc : 1));
  short* k = static_cast<short*>(GlobalLock(g.m_hKinds));
  float* x = static_cast<float*>(GlobalLock(g.m_hX));
  float* y = static_cast<float*>(GlobalLock(g.m_hY));
  int* s = static_cast<int*>(GlobalLock(g.m_hSelect));
  std::int16_t* h = static_cast<std::int16_t*>(GlobalLock(g.m_hContours));
  int i = 0;
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (int c = 0; c < nc; ++c) {
    const int start = i + 1;  // positions counted from 1
    // The start is split as 2048 * high + low with low from 1 to 2048: position 2048 gives 0 and
    // 2048, position 2049 gives 1 and 1.
    h[6 * c + 0] = static_cast<std::int16_t>((start - 1) / 2048);
    h[6 * c + 1] = static_cast<std::int16_t>(start - 2048 * ((start - 1) / 2048));
    h[6 * c + 5] = static_cast<std::int16_t>(contours[c].size());
    for (const SmallPoint& p : contours[c]) {
      k[i] = p.kind; x[i] = p.x; y[i] = p.y; s[i] = p.selected;
      xmin = std::min(xmin, p.x); xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y); ymax = std::max(ymax, p.y);
      ++i;
    }
  }
  GlobalUnlock(g.m_hKinds); GlobalUnlock(g.m_hX); GlobalUnlock(g.m_hY);
  GlobalUnlock(g.m_hSelect); GlobalUnlock(g.m_hContours);
  const int len = 2 + 6 * nc;
  // Here low runs from 0 to 2047, unlike the contour starts: two contours give length 14, stored
  // as 0 and 14.
  g.m_wAreaLenHigh = static_cast<std::int16_t>(len / 2048);
  g.m_wAreaLenLow = static_cast<std::int16_t>(len - 2048 * (len / 2048));
  g.m_nContours = nc;
  std::memset(g.m_header, 0, sizeof g.m_header);
  g.m_header[2] = 3; g.m_header[5] = 12; g.m_header[16] = 1;
  g.m_header[7] = static_cast<std::int16_t>(n);
  // Without points the limits still hold their 1e9 start values, which do not fit 16 bits, so the
  // box stays zero.
  if (n) {
    g.m_header[12] = static_cast<std::int16_t>(xmin); g.m_header[13] = static_cast<std::int16_t>(xmax);
    g.m_header[14] = static_cast<std::int16_t>(ymin); g.m_header[15] = static_cast<std::int16_t>(ymax);
  }
}
