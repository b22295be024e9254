// BE characters of a QB run prepared for the analysis: the shift to x 0 with its side
// bearing, the senses of rotation by nesting level, the extreme points, and the QK points,
// one for every BE point.
#include <vector>

#include "char_geometry.h"
#include "engine_be_characters.h"
#include "engine_fixture.h"

namespace {

// A character block of BE contours (each given without its closing point) with its
// header (values from word 3 + 4) and contour area.
struct BEChar {
  std::vector<float> header = std::vector<float>(17, 0.0f);
  std::vector<std::int16_t> area = std::vector<std::int16_t>(2 + 6 * 8, 0);
  BECharacterBuffers be;
  std::vector<short> qk_kinds = std::vector<short>(200);
  std::vector<float> qk_x = std::vector<float>(200), qk_y = std::vector<float>(200);
  int n = 0, contours = 0;
  BEChar() {
    be.Fit(200);
    header[2] = 3;
  }
  void Add(const std::vector<std::array<float, 2>>& pts, const std::vector<short>& kinds, int sense, int level) {
    const int first = n;
    for (std::size_t i = 0; i <= pts.size(); ++i) {
      const auto& p = pts[i % pts.size()];
      be.kinds[static_cast<std::size_t>(n)] = i == 0 ? 12 : i == pts.size() ? 13 : kinds[i];
      be.x[static_cast<std::size_t>(n)] = p[0];
      be.y[static_cast<std::size_t>(n)] = p[1];
      ++n;
    }
    std::int16_t* w = area.data() + 2 + 6 * contours++;
    w[2] = static_cast<std::int16_t>(sense);
    w[3] = static_cast<std::int16_t>(level);
    w[5] = static_cast<std::int16_t>(n - first);
    area[0] = 0;
    area[1] = static_cast<std::int16_t>(2 + 6 * contours);
    header[7] = static_cast<float>(n);
  }
  int Prepare(float q = 1.0f, BEToQKConversion convert = convert_be_to_qk_points_) {
    int count = 0, st = 0;
    prepare_be_character(header.data(), area.data(), static_cast<int>(area.size()), q, be, qk_kinds.data(),
                         qk_x.data(), qk_y.data(), 200, count, st, convert);
    qk_count = count;
    return st;
  }
  int qk_count = 0;
};

int fewer_points(const std::int16_t* area, const float& scale, const short* kinds, const float* x, const float* y,
                 short* k, float* ox, float* oy, const int& capacity, int& count, int& status) {
  convert_be_to_qk_points_(area, scale, kinds, x, y, k, ox, oy, capacity, count, status);
  --count;
  return 0;
}

class BEPreparation : public EngineTest {};

}  // namespace

TEST_F(BEPreparation, ShiftsToXZeroWithALargerLeftSideBearing) {
  BEChar c;
  c.Add({{250, 0}, {650, 0}, {650, 700}, {250, 700}}, {12, 13, 13, 13}, -1, 0);
  c.header[8] = 1000;  // advance
  c.header[9] = 0;     // left side bearing
  state->params.iex = 1;
  ASSERT_EQ(c.Prepare(), 0);
  EXPECT_EQ(c.be.x[0], 0);
  EXPECT_EQ(c.header[9], 250);   // left side bearing
  EXPECT_EQ(c.header[10], 400);  // width
  EXPECT_EQ(c.header[12], 0);    // xmin
  EXPECT_EQ(c.header[8], 1000);  // the advance stays
  EXPECT_EQ(c.qk_count, c.n);
}

TEST_F(BEPreparation, HolesTurnToSensePlusOneOuterContoursStay) {
  BEChar c;
  c.Add({{0, 0}, {0, 700}, {600, 700}, {600, 0}}, {12, 13, 13, 13}, -1, 0);
  c.Add({{100, 100}, {500, 100}, {500, 600}, {100, 600}}, {12, 13, 13, 13}, -1, 1);
  state->params.iex = 1;
  ASSERT_EQ(c.Prepare(), 0);
  EXPECT_EQ(c.area[2 + 2], -1);      // outer contour unchanged
  EXPECT_EQ(c.be.x[1], 0);
  EXPECT_EQ(c.be.y[1], 700);
  EXPECT_EQ(c.area[2 + 6 + 2], 1);   // the hole reversed
  EXPECT_EQ(c.be.x[6], 100);         // its points run the other way
  EXPECT_EQ(c.be.y[6], 600);
  EXPECT_EQ(c.be.kinds[5], 12);
}

TEST_F(BEPreparation, ExtremePointsUnlessIex) {
  for (int iex : {0, 1}) {
    BEChar c;
    // A round contour whose sections pass through extremes between their anchors.
    c.Add({{0, 0}, {100, -100}, {300, -100}, {400, 0}, {400, 400}, {0, 400}}, {12, 14, 14, 13, 13, 13}, -1, 0);
    const int before = c.n;
    state->params.iex = iex;
    ASSERT_EQ(c.Prepare(), 0);
    if (iex) EXPECT_EQ(static_cast<int>(c.header[7]), before);
    else EXPECT_GT(static_cast<int>(c.header[7]), before);
    EXPECT_EQ(c.qk_count, static_cast<int>(c.header[7]));
    // The curve points lie on the section, the anchors stay where they are.
    for (int i = 0; i < c.qk_count; ++i)
      if (c.be.kinds[static_cast<std::size_t>(i)] != 14) {
        EXPECT_EQ(c.qk_x[static_cast<std::size_t>(i)], c.be.x[static_cast<std::size_t>(i)]);
        EXPECT_EQ(c.qk_y[static_cast<std::size_t>(i)], c.be.y[static_cast<std::size_t>(i)]);
      }
  }
}

// A smooth anchor between two Bezier sections is a curve point of the QK outline (the
// analysis finds the extrema of curves on such points); beside a straight section it is a
// tangent point, and corners stay corners.
TEST_F(BEPreparation, SmoothAnchorsInsideACurveBecomeCurvePoints) {
  BEChar c;
  c.Add({{0, 0}, {100, 0}, {150, 0}, {200, 50}, {200, 100}, {200, 150}, {150, 200}, {100, 200}},
        {12, 15, 14, 14, 15, 14, 14, 13}, -1, 0);
  state->params.iex = 1;
  ASSERT_EQ(c.Prepare(), 0);
  ASSERT_EQ(c.qk_count, c.n);
  const std::vector<short> kinds(c.qk_kinds.begin(), c.qk_kinds.begin() + c.qk_count);
  EXPECT_EQ(kinds, (std::vector<short>{12, 15, 14, 14, 14, 14, 14, 13, 13}));
  EXPECT_EQ(c.qk_x[4], 200);
  EXPECT_EQ(c.qk_y[4], 100);
}

TEST_F(BEPreparation, ConversionFailuresGiveMessage181) {
  struct Case {
    const char* what;
    std::vector<short> kinds;
    BEToQKConversion convert;
  } cases[] = {
      {"a lone control point", {12, 14, 13, 13}, convert_be_to_qk_points_},
      {"fewer QK points than BE points", {12, 13, 13, 13}, fewer_points},
  };
  for (const Case& k : cases) {
    std::remove(ProtocolPath().c_str());
    reset_protocol_paging_();
    BEChar c;
    c.Add({{0, 0}, {400, 0}, {400, 400}, {0, 400}}, k.kinds, -1, 0);
    state->params.iex = 1;
    EXPECT_EQ(c.Prepare(1.0f, k.convert), 181) << k.what;
    close_protocol_file_();
    EXPECT_NE(Protocol().find("!f181! conversion not possible"), std::string::npos) << k.what;
  }
}
