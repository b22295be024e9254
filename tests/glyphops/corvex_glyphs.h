// Glyphs for the Corvex tests: built from point lists, read back, and checked against a
// fresh fkhqk_ of their points.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "char_geometry.h"
#include "corvex_points.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace corvex_test {

// A glyph owning its handles, filled from a point list (contour headers by fkhqk_, the
// colour word of contour k set to colours[k] when given).
class TestGlyph {
 public:
  explicit TestGlyph(const Points& p, const std::vector<std::int16_t>& colours = {}) {
    Load(p, colours);
  }
  ~TestGlyph() { g.FreeArrays(); }
  TestGlyph(const TestGlyph&) = delete;
  TestGlyph& operator=(const TestGlyph&) = delete;

  void Load(const Points& p, const std::vector<std::int16_t>& colours = {}) {
    const int n = p.n();
    const SIZE_T room = static_cast<SIZE_T>(n > 0 ? n : 1);
    GetMemory(&g.m_hKinds, room * 2);
    GetMemory(&g.m_hX, room * 4);
    GetMemory(&g.m_hY, room * 4);
    GetMemory(&g.m_hSelect, room * 4);
    {
      HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
      if (n > 0) {
        std::memcpy(k.Lock(), p.k.data(), n * 2);
        std::memcpy(x.Lock(), p.x.data(), n * 4);
        std::memcpy(y.Lock(), p.y.data(), n * 4);
      }
    }
    g.m_header[7] = static_cast<std::int16_t>(n);
    g.m_lLeftEdge = 0;
    g.m_lRightEdge = 1000;
    std::vector<std::int16_t> area(2 + 6 * 400, 0);
    for (std::size_t c = 0; c < colours.size(); ++c) area[2 + 6 * c + 4] = colours[c];
    // fkhqk_ keeps the colour words of the contours the area passed in holds.
    char_geometry::put_pair(area.data(), static_cast<int>(6 * colours.size() + 2));
    int status = -1;
    fkhqk_(p.k.data(), p.x.data(), p.y.data(), n, area.data(), static_cast<int>(area.size()),
           status);
    EXPECT_EQ(status, 0);
    Jorrel_UpdateContourHeader(&g, area.data());
    { QKUpdateClass refresh(&g); refresh.m_round = 0; }
  }

  Points points() const {
    Points p;
    const int n = const_cast<QKCharData&>(g).PointCount();
    if (n == 0) return p;
    HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
    const short* kk = static_cast<short*>(k.Lock());
    const float* xx = static_cast<float*>(x.Lock());
    const float* yy = static_cast<float*>(y.Lock());
    for (int i = 0; i < n; ++i) p.add(kk[i], xx[i], yy[i]);
    return p;
  }
  std::vector<int> selection() const {
    const int n = g.PointCount();
    std::vector<int> s(n);
    if (n == 0) return s;
    HandleClass h(g.m_hSelect, 1);
    std::memcpy(s.data(), h.Lock(), n * 4);
    return s;
  }
  void select(const std::vector<int>& s) {
    HandleClass h(g.m_hSelect, 1);
    std::memcpy(h.Lock(), s.data(), s.size() * 4);
  }
  std::vector<std::int16_t> area() const {
    std::vector<std::int16_t> a(std::max(2, g.AreaLength()) + 6, 0);
    Jorrel_CopyContourHeader(const_cast<QKCharData*>(&g), a.data());
    a.resize(std::max(2, g.AreaLength()));
    return a;
  }
  // Word w (0 .. 5) of contour k.
  int word(int k, int w) const { return area()[2 + 6 * k + w]; }

  QKCharData g;
};

// A coordinate as the glyph header stores it: truncated, wrapped into a 16-bit word.
inline std::int16_t header_word(float v) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<std::int32_t>(std::trunc(static_cast<double>(v)))));
}

// The glyph's contour headers, contour count, point count and extents are those that a
// fresh fkhqk_ (keeping the glyph's colour words) and the extent routine give.
inline ::testing::AssertionResult HeadersMatchPoints(const TestGlyph& t) {
  const Points p = t.points();
  const std::vector<std::int16_t> have = t.area();
  std::vector<std::int16_t> want(2 + 6 * 2000, 0);
  std::copy(have.begin(), have.end(), want.begin());
  int status = -1;
  fkhqk_(p.k.data(), p.x.data(), p.y.data(), p.n(), want.data(), static_cast<int>(want.size()),
         status);
  if (status != 0) return ::testing::AssertionFailure() << "fkhqk_ status " << status;
  const int len = char_geometry::get_pair(want.data());
  want.resize(len);
  if (have != want) {
    auto f = ::testing::AssertionFailure() << "contour headers differ:";
    for (std::size_t i = 0; i < std::max(have.size(), want.size()); ++i)
      f << " [" << i << "] " << (i < have.size() ? have[i] : -999) << "/"
        << (i < want.size() ? want[i] : -999);
    return f;
  }
  if (t.g.m_nContours != (len - 2) / 6)
    return ::testing::AssertionFailure() << "contour count " << t.g.m_nContours;
  if (t.g.PointCount() != p.n()) return ::testing::AssertionFailure() << "point count";
  int n = p.n();
  float lo, hi;
  coord_extent_(p.k.data(), p.x.data(), n, lo, hi);
  if (t.g.m_header[12] != header_word(lo) || t.g.m_header[13] != header_word(hi))
    return ::testing::AssertionFailure() << "x extent " << t.g.m_header[12] << ".." << t.g.m_header[13]
                                         << " vs " << lo << ".." << hi;
  coord_extent_(p.k.data(), p.y.data(), n, lo, hi);
  if (t.g.m_header[14] != header_word(lo) || t.g.m_header[15] != header_word(hi))
    return ::testing::AssertionFailure() << "y extent";
  return ::testing::AssertionSuccess();
}

}  // namespace corvex_test
