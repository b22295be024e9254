// Contour identification between DejaVu Sans and DejaVu Sans Bold: each contour of the
// regular glyph is paired with the bold contour a type designer would name the same (the
// dot with the dot, the counter with the counter, each ring of the percent sign with its
// own ring).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "contour_identification.h"
#include "real_glyphs.h"

namespace {

struct Outline {
  std::vector<int> first, last;  // 1-based
  std::vector<float> sense, cx, cy;  // box centre, in the glyph's box scaled to 0 .. 1
};

Outline describe(const real_glyphs::Glyph& g) {
  Outline o;
  for (int i = 1; i <= g.n(); ++i)
    if (g.kinds[i - 1] == 12) {
      if (!o.first.empty()) o.last.push_back(i - 1);
      o.first.push_back(i);
    }
  o.last.push_back(g.n());
  float gx0, gx1, gy0, gy1;
  weite_(g.x.data(), g.n(), gx0, gx1);
  weite_(g.y.data(), g.n(), gy0, gy1);
  for (std::size_t k = 0; k < o.first.size(); ++k) {
    const int a = o.first[k], b = o.last[k], m = b - a + 1;
    float x0, x1, y0, y1, sense = 0;
    int status = 0;
    weite_(g.x.data() + a - 1, m, x0, x1);
    weite_(g.y.data() + a - 1, m, y0, y1);
    contour_orientation_(g.kinds.data(), g.x.data(), g.y.data(), a, b, sense, status);
    o.sense.push_back(sense);
    o.cx.push_back(((x0 + x1) / 2 - gx0) / (gx1 - gx0));
    o.cy.push_back(((y0 + y1) / 2 - gy0) / (gy1 - gy0));
  }
  return o;
}

// The designer's pairing: the bold contour of the same sense whose box centre sits at
// the same place in the glyph's box.
std::vector<int> designer_pairs(const Outline& a, const Outline& b) {
  std::vector<int> out;
  for (std::size_t i = 0; i < a.first.size(); ++i) {
    int best = 0;
    float d = 1e9f;
    for (std::size_t j = 0; j < b.first.size(); ++j) {
      if (a.sense[i] != b.sense[j]) continue;
      const float e = std::hypot(a.cx[i] - b.cx[j], a.cy[i] - b.cy[j]);
      if (e < d) {
        d = e;
        best = static_cast<int>(j) + 1;
      }
    }
    out.push_back(best);
  }
  return out;
}

struct Case {
  const char* glyph;
  int mode;
  int contours;
};

class RegularAgainstBold : public ::testing::TestWithParam<Case> {};

TEST_P(RegularAgainstBold, PairsTheContoursAsADesignerWould) {
  const Case c = GetParam();
  std::string error;
  const auto& regular = real_glyphs::dejavu_sans(&error);
  ASSERT_FALSE(regular.empty()) << error;
  const auto& bold = real_glyphs::dejavu_sans_bold(&error);
  ASSERT_FALSE(bold.empty()) << error;
  const real_glyphs::Glyph* a = real_glyphs::find(regular, c.glyph);
  const real_glyphs::Glyph* b = real_glyphs::find(bold, c.glyph);
  ASSERT_TRUE(a && b) << c.glyph;
  const Outline oa = describe(*a), ob = describe(*b);
  ASSERT_EQ(static_cast<int>(oa.first.size()), c.contours);
  ASSERT_EQ(static_cast<int>(ob.first.size()), c.contours);
  const std::vector<int> expected = designer_pairs(oa, ob);

  std::vector<int> partner(64, -1);
  int contours = 0, status = -1, length = 80;
  char message[80];
  atmfil_(c.mode, a->kinds.data(), a->x.data(), a->y.data(), a->n(), b->kinds.data(),
          b->x.data(), b->y.data(), b->n(), partner.data(), contours, status, message, length);
  EXPECT_EQ(status, 0) << std::string(message, 80);
  ASSERT_EQ(contours, c.contours);
  for (int i = 0; i < c.contours; ++i) EXPECT_EQ(partner[i], expected[i]) << "contour " << i + 1;
}

// Not in the table: "o" in mode 1. With two contours the share of the character does not
// count, so the regular counter looks more like the bold outline (by aspect) than the
// narrow bold counter, and the conflict rule leaves it alone (status 1). Contour
// replacement, the user of mode 1, passes outer contours only.
INSTANTIATE_TEST_SUITE_P(DejaVuSans, RegularAgainstBold,
                         ::testing::Values(Case{"i", 0, 2}, Case{"i", 1, 2}, Case{"j", 0, 2},
                                           Case{"j", 2, 2}, Case{"adieresis", 0, 4},
                                           Case{"adieresis", 1, 4}, Case{"o", 0, 2},
                                           Case{"percent", 0, 5},
                                           Case{"percent", 1, 5}),
                         [](const auto& info) {
                           return std::string(info.param.glyph) + "_mode" +
                                  std::to_string(info.param.mode);
                         });

}  // namespace
