// Helpers for the QK check tests: glyphs from point lists, a message recorder and a
// snapshot of everything a check may change.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "qk_checks.h"
#include "real_glyphs.h"

namespace checks_test {

// A kind of 12 starts a contour; 13 is a corner point and 14 a curve point.
struct P {
  float x, y;
  short kind;
};

// The contours are joined into one flat list, so only a kind of 12 on each first point keeps them
// apart.
inline real_glyphs::Glyph make(const std::vector<std::vector<P>>& contours) {
  real_glyphs::Glyph g;
  g.advance = 1000;
  for (const auto& c : contours)
    for (const P& p : c) {
      g.kinds.push_back(p.kind);
      g.x.push_back(p.x);
      g.y.push_back(p.y);
    }
  return g;
}

// A closed polygon of corner points (closing point added).
inline std::vector<P> polygon(const std::vector<std::pair<float, float>>& pts) {
  std::vector<P> c;
  for (std::size_t i = 0; i < pts.size(); ++i)
    c.push_back({pts[i].first, pts[i].second, static_cast<short>(i == 0 ? 12 : 13)});
  // Four corners give five points of kinds 12, 13, 13, 13, 13. An empty list is not allowed, as
  // its first point is read here.
  c.push_back({pts[0].first, pts[0].second, 13});
  return c;
}

// One list serves the whole test program; run() empties it, while tests that call the dispatcher
// directly with record() clear it themselves.
inline std::vector<std::string>& messages() {
  static std::vector<std::string> m;
  return m;
}
inline int record(int level, const char* text) {
  if (level == 256) messages().push_back(text);
  return 0;
}

// Everything of the glyph a check may change, as bytes.
inline std::string snapshot(QKCharData& g) {
  // Lengths are given explicitly because the raw bytes contain zeros, which must not end the
  // string.
  std::string s(reinterpret_cast<const char*>(g.m_header), sizeof g.m_header);
  const int n = g.PointCount();
  auto add = [&](HGLOBAL h, std::size_t bytes) {
    if (!h || bytes == 0) return;
    HandleClass v(h, 1);
    s.append(static_cast<const char*>(v.Lock()), bytes);
  };
  add(g.m_hKinds, static_cast<std::size_t>(n) * 2);
  add(g.m_hX, static_cast<std::size_t>(n) * 4);
  add(g.m_hY, static_cast<std::size_t>(n) * 4);
  add(g.m_hContours, static_cast<std::size_t>(g.AreaLength() - 2) * 2);
  s.append(reinterpret_cast<const char*>(&g.m_nContours), 4);
  s.append(reinterpret_cast<const char*>(&g.m_lLeftEdge), 4);
  s.append(reinterpret_cast<const char*>(&g.m_lRightEdge), 4);
  return s;
}

inline std::vector<P> points(QKCharData& g) {
  std::vector<P> out;
  const int n = g.PointCount();
  // Without points no handle is locked.
  if (n == 0) return out;
  HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
  auto* kk = static_cast<short*>(k.Lock());
  auto* xx = static_cast<float*>(x.Lock());
  auto* yy = static_cast<float*>(y.Lock());
  for (int i = 0; i < n; ++i) out.push_back({xx[i], yy[i], kk[i]});
  return out;
}

struct Marks {
  float x[1000], y[1000];
  int code[1000];
  int count = 0;
  // Only the first count entries are read, since the arrays start uninitialised.
  std::vector<int> codes() const { return std::vector<int>(code, code + count); }
};

// Runs one check (flag index) over the glyph.
inline void run(QKCharData& g, int flag, int correct, Marks& marks,
                std::vector<float> tolerances = {0, 30, 3, 1, 10, 1}) {
  // All other checks stay off; flag must lie between 0 and 19.
  int flags[20] = {};
  flags[flag] = 1;
  // Clearing first lets a caller compare messages() with what this run alone reported.
  messages().clear();
  Corvex_ImproveBEPoints1(&g, tolerances.data(), flags, marks.x, marks.y, marks.code,
                          &marks.count, correct, record);
}

}  // namespace checks_test
