// The circle and ellipse contours of the editor's tools written into a BE font with
// Kerbol, read back, and measured by Shapely: the circle's area is pi r squared within
// 0.1 % as made, the ellipse's pi r s; the font's whole units keep them within 0.5 %.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "be_fonts.h"
#include "quintra_contour_templates.h"
#include "run_command.h"
#include "scoped_temp_dir.h"

namespace {

be_fonts::Char FromContour(const std::int16_t* kinds, const float* x, const float* y, int count) {
  be_fonts::Char c;
  c.advance = 1000;
  for (int i = 0; i < count; ++i) {
    c.kinds.push_back(kinds[i]);
    c.x.push_back(x[i]);
    c.y.push_back(y[i]);
  }
  return c;
}

double ShapelyArea(const be_fonts::Char& c, const std::string& file) {
  {
    std::ofstream out(file);
    for (int i = 0; i < c.n(); ++i) out << c.kinds[static_cast<size_t>(i)] << ' ' << c.x[static_cast<size_t>(i)] << ' '
                                        << c.y[static_cast<size_t>(i)] << '\n';
  }
  std::string printed;
  const std::string script = std::string(KORRIN_SOURCE_DIR) + "/tests/be_editor/check_contour_area.py";
  EXPECT_EQ(run_command("/usr/bin/python3 " + script + " " + file, &printed), 0) << printed;
  return std::atof(printed.c_str());
}

TEST(QuintraContoursOutside, CircleAndEllipseKeepTheirKindsAndAreasThroughAFont) {
  ScopedTempDir dir;
  const float cx = 500, cy = 500, r = 100, er = 200, es = 100;
  std::int16_t ck[13], ek[25];
  float cxs[13], cys[13], exs[25], eys[25];
  int cn = 0, en = 0;
  quintra::MakeCircleContour(&cx, &cy, &r, ck, cxs, cys, &cn);
  quintra::MakeEllipseContour(&cx, &cy, &er, &es, ek, exs, eys, &en);
  const std::string font = dir / "shapes.be";
  ASSERT_TRUE(be_fonts::Make(font, {{66, FromContour(ck, cxs, cys, cn)}, {67, FromContour(ek, exs, eys, en)}},
                             {{QKFontHeader::kBodySize, 1000}}));
  const be_fonts::Font f = be_fonts::Read(font);
  ASSERT_EQ(f.status, 0);
  ASSERT_EQ(f.chars.count(66), 1u);
  ASSERT_EQ(f.chars.count(67), 1u);
  const be_fonts::Char& circle = f.chars.at(66);
  const be_fonts::Char& ellipse = f.chars.at(67);
  EXPECT_EQ(circle.kinds, (std::vector<short>{12, 14, 14, 15, 14, 14, 15, 14, 14, 15, 14, 14, 15}));
  ASSERT_EQ(circle.n(), 13);
  // The font keeps the outline where the character's box places it: the shape is
  // compared about the start point.
  EXPECT_FLOAT_EQ(circle.x[3] - circle.x[0], 100);  // the first anchor a quarter round
  EXPECT_FLOAT_EQ(circle.y[0] - circle.y[3], 100);
  EXPECT_FLOAT_EQ(circle.x[12], circle.x[0]);
  EXPECT_FLOAT_EQ(circle.y[12], circle.y[0]);
  ASSERT_EQ(ellipse.n(), 25);
  EXPECT_FLOAT_EQ(ellipse.x[6] - ellipse.x[0], 200);  // from the top middle to the right
  EXPECT_FLOAT_EQ(ellipse.y[0] - ellipse.y[6], 100);
  const double pi = 3.14159265358979;
  // The contours as made: within 0.1 %.
  EXPECT_NEAR(ShapelyArea(FromContour(ck, cxs, cys, cn), dir / "made_circle.txt"), pi * r * r, pi * r * r * 0.001);
  EXPECT_NEAR(ShapelyArea(FromContour(ek, exs, eys, en), dir / "made_ellipse.txt"), pi * er * es,
              pi * er * es * 0.001);
  // As the font keeps them, in whole units (the control points 55.22 from an anchor
  // become 55): within 0.5 %.
  EXPECT_NEAR(ShapelyArea(circle, dir / "circle.txt"), pi * r * r, pi * r * r * 0.005);
  EXPECT_NEAR(ShapelyArea(ellipse, dir / "ellipse.txt"), pi * er * es, pi * er * es * 0.005);
}

}  // namespace
