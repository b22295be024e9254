// Contour identification on small constructed characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contour_identification.h"
#include "corvex_points.h"

namespace {

using corvex_test::Points;

struct Result {
  std::vector<int> partner;
  int contours = -1;
  int status = -1;
  std::string message;
};

Result identify(int mode, const Points& a, const Points& b) {
  Result r;
  r.partner.assign(80, -7);
  char message[80];
  int length = 80;
  atmfil_(mode, a.k.data(), a.x.data(), a.y.data(), a.n(), b.k.data(), b.x.data(), b.y.data(),
          b.n(), r.partner.data(), r.contours, r.status, message, length);
  r.message.assign(message, 80);
  return r;
}

std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// An "i": a stem and a dot above it, the dot first unless stem_first.
Points letter_i(float dx, float thicken, bool stem_first) {
  Points p;
  auto stem = [&] { p.polygon({{100 + dx, 0}, {180 + dx + thicken, 0}, {180 + dx + thicken, 500}, {100 + dx, 500}}); };
  auto dot = [&] { p.polygon({{100 + dx, 600}, {180 + dx + thicken, 600}, {180 + dx + thicken, 690 + thicken}, {100 + dx, 690 + thicken}}); };
  if (stem_first) {
    stem();
    dot();
  } else {
    dot();
    stem();
  }
  return p;
}

TEST(ContourIdentification, OneContourEachIsPairedWithoutScoring) {
  Points a, b;
  a.square(0, 0, 100);
  b.square(5000, 5000, 10);
  const Result r = identify(0, a, b);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.contours, 1);
  EXPECT_EQ(r.partner[0], 1);
  EXPECT_EQ(r.message, padded(""));
}

TEST(ContourIdentification, ContourCountsThatDoNotFitTheMode) {
  Points three, two;
  three.square(0, 0, 100);
  three.square(200, 0, 100);
  three.square(400, 0, 100);
  two.square(0, 0, 100);
  two.square(200, 0, 100);
  Result r = identify(0, three, two);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.message, padded("number of contours QK1/QK2 are not equal"));
  r = identify(1, two, three);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.message, padded("number of contours QK2 greater than QK1 "));
  r = identify(2, two, three);
  EXPECT_EQ(r.status, 2);
  Points none;
  r = identify(1, two, none);
  EXPECT_EQ(r.status, 2);
}

// The dot goes with the dot and the stem with the stem, whatever the contour order, in
// every mode.
TEST(ContourIdentification, LetterIAgainstAMovedThickerI) {
  for (int mode : {0, 1, 2}) {
    for (bool swapped : {false, true}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (swapped ? " swapped" : ""));
      const Points a = letter_i(0, 0, false);
      const Points b = letter_i(40, 25, swapped);
      const Result r = identify(mode, a, b);
      EXPECT_EQ(r.status, 0) << r.message;
      EXPECT_EQ(r.contours, 2);
      EXPECT_EQ(r.partner[0], swapped ? 2 : 1);
      EXPECT_EQ(r.partner[1], swapped ? 1 : 2);
    }
  }
}

// Mode 1: the second character lacks the dot; the stem is found, the dot stays alone.
TEST(ContourIdentification, StemAloneFindsTheStemOfTheI) {
  const Points a = letter_i(0, 0, false);
  Points b;
  b.polygon({{90, 0}, {200, 0}, {200, 520}, {90, 520}});
  const Result r = identify(1, a, b);
  EXPECT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(r.partner[0], 0);
  EXPECT_EQ(r.partner[1], 1);
}

// Three contours in a row against three shuffled ones of another size.
TEST(ContourIdentification, ThreeBarsOfDifferentShapesInMode0) {
  Points a, b;
  a.polygon({{0, 0}, {100, 0}, {100, 800}, {0, 800}});      // tall bar
  a.polygon({{300, 0}, {900, 0}, {900, 100}, {300, 100}});  // flat bar
  a.square(300, 500, 200);                                  // square
  b.square(330, 520, 240);
  b.polygon({{10, 0}, {130, 0}, {130, 820}, {10, 820}});
  b.polygon({{320, 0}, {950, 0}, {950, 130}, {320, 130}});
  const Result r = identify(0, a, b);
  EXPECT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(r.partner[0], 2);
  EXPECT_EQ(r.partner[1], 3);
  EXPECT_EQ(r.partner[2], 1);
}

// Two equal contours of the first character against one in mode 1: the conflict leaves
// the partner with the earlier one (equal totals: the later loses).
TEST(ContourIdentification, EqualTotalsLeaveThePartnerWithTheEarlierContour) {
  Points a, b;
  a.square(0, 0, 100);
  a.square(0, 0, 100);
  b.square(0, 0, 100);
  const Result r = identify(1, a, b);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.partner[0], 1);
  EXPECT_EQ(r.partner[1], 0);
}

TEST(ContourIdentification, IncompleteWhenTooFewPartnersAreFound) {
  // Mode 0, two pairs of identical squares: conflicts leave one partner for two.
  Points a, b;
  a.square(0, 0, 100);
  a.square(0, 0, 100);
  b.square(0, 0, 100);
  b.square(0, 0, 100);
  const Result r = identify(0, a, b);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, padded(" identification not completely possible !"));
  // The plausibility passes move the single partner about; one contour keeps it.
  EXPECT_EQ((r.partner[0] != 0) + (r.partner[1] != 0), 1);
}

TEST(ContourIdentification, ErrorsGiveStatus3WithLabelAndText) {
  Points small;
  small.square(0, 0, 100);
  small.square(200, 0, 100);
  // 401 points in one contour.
  Points long_contour;
  long_contour.add(12, 0, 0);
  for (int i = 1; i < 400; ++i) long_contour.add(13, static_cast<float>(i), i % 2 ? 1.0f : 0.0f);
  long_contour.add(13, 0, 0);
  long_contour.square(1000, 0, 100);
  Result r = identify(1, long_contour, small);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.message, padded("af-error 1021: too many digits in QK-contour -------"));
  // 65 contours.
  Points many;
  for (int i = 0; i < 65; ++i) many.square(static_cast<float>(200 * i), 0, 100);
  r = identify(1, many, small);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.message, padded("af-error 1010: buffer for contour-data too small ---"));
  // More points than the work copies hold: refused before anything is copied.
  Points huge;
  huge.add(12, 0, 0);
  for (int i = 1; i < 10001; ++i) huge.add(13, static_cast<float>(i), 0);
  r = identify(1, huge, small);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.message, padded("af-error 1020: too many digits in QK-character -----"));
  r = identify(1, small, huge);
  EXPECT_EQ(r.status, 3);
}

// A zero-area contour (all points on one spot) gets zero features and no crash.
TEST(ContourIdentification, DegenerateContoursAreScoredWithoutFaults) {
  Points a, b;
  a.polygon({{50, 50}, {50, 50}, {50, 50}});
  a.square(0, 0, 100);
  b.square(0, 0, 100);
  const Result r = identify(1, a, b);
  EXPECT_NE(r.status, 3);
  EXPECT_EQ(r.partner[1], 1);
}

TEST(ContourIdentification, DirectionDegrees) {
  struct Case {
    float dx, dy;
    int degrees;
  } cases[] = {{1, 0, 0},    {1, 1, 45},    {0, 1, 90},    {-1, 1, 135}, {-1, 0, 180},
               {-1, -1, 225}, {0, -1, 270},  {1, -1, 315},  {0, 0, 270},  {1000, -1, 0},
               {2, 1, 27}};
  for (const Case& c : cases)
    EXPECT_EQ(direction_degrees_(0, 0, c.dx, c.dy), c.degrees) << c.dx << "," << c.dy;
}

TEST(ContourIdentification, PolygonMomentsOfASquareAndABar) {
  float x[5] = {0, 10, 10, 0}, y[5] = {0, 0, 10, 10};
  float area = 0, cx = 0, cy = 0, angle = 0, larger = 0, smaller = 0;
  int status = 0;
  polygon_moments_(4, x, y, area, cx, cy, angle, larger, smaller, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(area, 100);
  EXPECT_FLOAT_EQ(cx, 5);
  EXPECT_FLOAT_EQ(cy, 5);
  EXPECT_FLOAT_EQ(larger, smaller);  // a square: criterion 5 weighs 0 for it
  float bx[5] = {0, 40, 40, 0}, by[5] = {0, 0, 10, 10};
  polygon_moments_(4, bx, by, area, cx, cy, angle, larger, smaller, status);
  EXPECT_FLOAT_EQ(area, 400);
  EXPECT_GT(larger, smaller);
  EXPECT_NEAR(larger, 40.0f * 40 * 40 * 10 / 12, 1);  // about the vertical axis
  float zx[5] = {0, 1, 2}, zy[5] = {0, 0, 0};
  polygon_moments_(3, zx, zy, area, cx, cy, angle, larger, smaller, status);
  EXPECT_EQ(status, 1);
}

TEST(ContourIdentification, NormaliseToBox) {
  float x[3] = {10, 20, 30}, y[3] = {5, 5, 25};
  normalise_to_box_(1, 3, x, y, 0, 15000, 0, 15000);
  EXPECT_FLOAT_EQ(x[0], 0);
  EXPECT_FLOAT_EQ(x[2], 15000);
  EXPECT_FLOAT_EQ(y[0], 0);
  EXPECT_FLOAT_EQ(y[2], 15000);
  float u[2] = {0, 10}, v[2] = {0, 20};
  normalise_to_box_(2, 2, u, v, 0, 100, 0, 100);  // one scale (5) for both, centred
  EXPECT_FLOAT_EQ(u[1] - u[0], 50);
  EXPECT_FLOAT_EQ(v[1] - v[0], 100);
  EXPECT_FLOAT_EQ((u[0] + u[1]) / 2, 50);
}

}  // namespace
