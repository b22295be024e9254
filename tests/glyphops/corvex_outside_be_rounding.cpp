// BE contouring (mode 11) of real glyphs on the 15000 body whose results, rounded to whole
// units, put a point onto or across a section beside it: a mitred tip 0.6 of a unit
// across the straight edge that closes its contour, a corner of one strand on the edge of
// the strand beside it (0.3 of a unit apart as exact), the two sides of a thin spike a
// quarter of a unit apart. The result's rings, each Bezier section flattened into 32
// pieces, neither cross nor touch themselves or each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "be_glyphs.h"
#include "heptal.h"
#include "mirvale_contouring.h"
#include "qk_char_data.h"

namespace {

struct Pt {
  double x, y;
};

// The rings of BE points (a contour begins at kind 12, its closing point repeats its
// start), curves flattened into 32 pieces, points repeating their predecessor left out.
std::vector<std::vector<Pt>> flat_rings(const std::vector<short>& k, const std::vector<float>& x,
                                        const std::vector<float>& y) {
  std::vector<std::vector<Pt>> rings;
  for (std::size_t i = 0; i < k.size(); ++i) {
    if (k[i] == 12 || rings.empty()) {
      rings.push_back({{x[i], y[i]}});
      continue;
    }
    auto& r = rings.back();
    auto push = [&](Pt p) {
      if (p.x != r.back().x || p.y != r.back().y) r.push_back(p);
    };
    if (k[i] == 14 && i + 2 < k.size() && k[i + 2] != 12) {
      const Pt a = r.back(), b{x[i], y[i]}, c{x[i + 1], y[i + 1]}, d{x[i + 2], y[i + 2]};
      for (int s = 1; s <= 32; ++s) {
        const double t = s / 32.0, u = 1 - t;
        push({u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
              u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y});
      }
      i += 2;
    } else {
      push({x[i], y[i]});
    }
  }
  return rings;
}

double orient(Pt a, Pt b, Pt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool within(Pt a, Pt b, Pt p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Segments a-b and c-d have a point in common.
bool touch(Pt a, Pt b, Pt c, Pt d) {
  const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a),
               o4 = orient(c, d, b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) ||
         (o3 == 0 && within(c, d, a)) || (o4 == 0 && within(c, d, b));
}

// Where two segments of the rings meet other than where neighbours of one ring join
// (or "" when none do).
std::string meeting(const std::vector<std::vector<Pt>>& rings) {
  for (std::size_t ra = 0; ra < rings.size(); ++ra)
    for (std::size_t rb = ra; rb < rings.size(); ++rb) {
      const auto &A = rings[ra], &B = rings[rb];
      const std::size_t na = A.size() - 1, nb = B.size() - 1;  // segments
      for (std::size_t i = 0; i < na; ++i)
        for (std::size_t j = ra == rb ? i + 1 : 0; j < nb; ++j) {
          if (ra == rb && (j == i + 1 || (i == 0 && j == na - 1))) {
            // Neighbours: only doubling back along each other counts.
            const Pt joint = j == i + 1 ? A[j] : A[0];
            const Pt p = j == i + 1 ? A[i] : A[1], q = j == i + 1 ? A[j + 1] : A[na - 1];
            if (orient(p, joint, q) == 0 &&
                (p.x - joint.x) * (q.x - joint.x) + (p.y - joint.y) * (q.y - joint.y) > 0)
              return "ring " + std::to_string(ra) + " doubles back at " +
                     std::to_string(joint.x) + "," + std::to_string(joint.y);
            continue;
          }
          if (touch(A[i], A[i + 1], B[j], B[j + 1]))
            return "rings " + std::to_string(ra) + " and " + std::to_string(rb) + " meet near " +
                   std::to_string(A[i].x) + "," + std::to_string(A[i].y);
        }
    }
  return "";
}

float round_away(float v) { return v >= 0 ? std::floor(v + 0.5f) : -std::floor(-v + 0.5f); }

}  // namespace

TEST(BeContouringRounding, RoundedResultsOfRealGlyphsMeetNowhere) {
  struct Case {
    const char* font;
    int units_per_em;
    const char* glyph;
    float per_mille;  // of the em, on the 15000 body
  };
  const char* lm = "/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf";
  const char* mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  const char* serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  const char* lserif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
  const Case cases[] = {
      {lserif, 2048, "uni04C4", -15},       // tip across the closing edge
      {lm, 1000, "Psi", 40},                // corner on the straight stroke beside it
      {mono, 2048, "uni27BC", 120},         // corner across a short edge of the feather
      {serif, 2048, "uniF410", 120},        // corner across the next-but-one edge
      {mono, 2048, "arrowdblup", 40},       // the two strands' feet on one point
      {mono, 2048, "arrowdbldown", 40},
      {serif, 2048, "uniA747", 120},        // corner on a slanted edge 0.4 away
      {lm, 1000, "threequarters", -15},     // the two sides of a thin spike
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.font << " " << c.glyph << " " << c.per_mille);
    std::string error;
    const auto& font = be_glyphs::of_font(c.font, &error);
    if (font.empty()) GTEST_SKIP() << error;
    const auto src = std::find_if(font.begin(), font.end(),
                                  [&](const be_glyphs::Glyph& g) { return g.name == c.glyph; });
    ASSERT_NE(src, font.end());
    be_glyphs::Glyph body = *src;
    const float f = 15000.0f / float(c.units_per_em);
    body.advance = int(round_away(float(src->advance) * f));
    for (std::size_t i = 0; i < body.x.size(); ++i) {
      body.x[i] = round_away(src->x[i] * f);
      body.y[i] = round_away(src->y[i] * f);
    }
    QKCharData g;
    be_glyphs::to_char_data(body, g);
    const float d = c.per_mille * 15;
    float params[20] = {};
    params[0] = d;
    params[6] = std::fabs(d);
    params[12] = params[13] = 1;
    params[16] = 15000;
    Mirvale_Contouring(&g, params, 0, 11);
    ASSERT_EQ(int(params[19]), 0);
    const int n = g.PointCount();
    ASSERT_GT(n, 3);
    HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
    const short* k = static_cast<const short*>(hk.Lock());
    const float* x = static_cast<const float*>(hx.Lock());
    const float* y = static_cast<const float*>(hy.Lock());
    const std::vector<short> kinds(k, k + n);
    const std::vector<float> xs(x, x + n), ys(y, y + n);
    for (float v : xs) EXPECT_EQ(v, std::round(v));
    EXPECT_EQ(meeting(flat_rings(kinds, xs, ys)), "");
  }
}
