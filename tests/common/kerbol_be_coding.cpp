// The BE point coding: words of a record against fixtures worked out by hand from the
// record layout, the coordinate scale, and the reader's checks of what it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "be_records.h"

namespace {

struct Glyph {
  std::vector<short> kinds;
  std::vector<float> x, y;
};

struct Encoded {
  int status = -1;
  std::vector<float> header;
  std::vector<std::int16_t> contours;  // the area, length words included
  std::vector<std::int16_t> points;    // the point area in use
};

Encoded encode(const Glyph& g, std::vector<float> header, std::vector<std::int16_t> area,
               int point_capacity = 4096, int area_capacity = 512) {
  Encoded e;
  area.resize(static_cast<std::size_t>(area_capacity), 0);
  std::vector<std::int16_t> points(static_cast<std::size_t>(point_capacity) + 1, 0x4444);
  Glyph in = g;
  const int capacity = static_cast<int>(in.kinds.size());
  rwbbe_pack_("write", points.data(), point_capacity, header.data(), area.data(), area_capacity,
              in.kinds.data(), in.x.data(), in.y.data(), capacity, e.status, 5);
  e.header = header;
  const int l1 = std::min<int>(2048 * area[0] + area[1], static_cast<int>(area.size()));
  e.contours.assign(area.begin(), area.begin() + l1);
  const int l2 = 2048 * points[0] + points[1];
  if (e.status == 0) e.points.assign(points.begin(), points.begin() + l2);
  return e;
}

struct Decoded {
  int status = -1;
  std::vector<float> header;
  Glyph glyph;
};

Decoded decode(std::vector<float> header, std::vector<std::int16_t> area,
               std::vector<std::int16_t> points, int capacity = 4096) {
  Decoded d;
  d.glyph.kinds.assign(static_cast<std::size_t>(capacity), 0);
  d.glyph.x.assign(static_cast<std::size_t>(capacity), 0);
  d.glyph.y.assign(static_cast<std::size_t>(capacity), 0);
  const int ac = static_cast<int>(area.size());
  const int pc = static_cast<int>(points.size());
  rwbbe_pack_("read ", points.data(), pc, header.data(), area.data(), ac, d.glyph.kinds.data(),
              d.glyph.x.data(), d.glyph.y.data(), capacity, d.status, 5);
  d.header = header;
  if (d.status == 0) {
    const auto n = static_cast<std::size_t>(header[7]);
    d.glyph.kinds.resize(n);
    d.glyph.x.resize(n);
    d.glyph.y.resize(n);
  }
  return d;
}

std::vector<float> header_of(float points, float total, float lsb, float width, float rsb) {
  std::vector<float> h(100, 0.0f);
  h[2] = 3;
  h[3] = 65;
  h[4] = 1234;
  h[5] = 12;
  h[6] = 1300;
  h[7] = points;
  h[8] = total;
  h[9] = lsb;
  h[10] = width;
  h[11] = rsb;
  h[16] = 1;
  return h;
}

// Two contours: a curve into a smooth anchor, a corner, a smooth anchor after a corner;
// then a small triangle below the base line.
Glyph two_contours() {
  return Glyph{{12, 14, 14, 15, 13, 15, 13, 12, 13, 13},
               {100, 150, 200, 200, 200, 100, 100, 120, 130, 120},
               {0, 0, 50, 100, 300, 300, 0, -20, -20, -20}};
}

TEST(BeCoding, RecordWordsAsTheLayoutGivesThem) {
  // Sense and nesting words as the glyph model holds them; the colour word 7 is not kept.
  const std::vector<std::int16_t> area = {0, 14, 0, 0, 1, 0, 7, 0, 0, 0, -1, 1, 0, 0};
  Encoded e = encode(two_contours(), header_of(10, 400, 30, 100, 70), area);
  ASSERT_EQ(e.status, 0);

  // xmin 100, ymin -20: |X| = x - 100 + 1, |Y| = y + 20 + 1.
  const std::vector<std::int16_t> points = {
      0, 22,        // L2 = 2 + 2 * 10
      -1, 21,       // start point
      51, 21,       // control point
      101, 71,      // control point
      101, -121,    // smooth anchor after a control point
      -101, -321,   // corner anchor
      1, -321,      // smooth anchor after a corner: kept smooth
      -1, -21,      // closing corner
      -21, 1,       // start of the triangle
      -31, -1,      // corner
      -21, -1};     // closing corner
  EXPECT_EQ(e.points, points);
  const std::vector<std::int16_t> contours = {0, 14,              // L1 = 2 + 6 * 2
                                              0, 3, 1, 0, 0, 7,   // first X word at 3
                                              0, 17, -1, 1, 0, 3};
  EXPECT_EQ(e.contours, contours);
  // T = 17 + 14 + 22 = 53; xmin 0, xmax 100, ymin -20, ymax 300, scale 1.
  const std::vector<float> header = {0, 53, 3, 65, 1234, 12, 1300, 10, 400,
                                     30, 100, 70, 0, 100, -20, 300, 1};
  EXPECT_EQ(std::vector<float>(e.header.begin(), e.header.begin() + 17), header);
}

TEST(BeCoding, ReadsBackShiftedToXminZero) {
  const Glyph g = two_contours();
  const std::vector<std::int16_t> area = {0, 14, 0, 0, 1, 0, 7, 0, 0, 0, -1, 1, 0, 0};
  Encoded e = encode(g, header_of(10, 400, 30, 100, 70), area);
  ASSERT_EQ(e.status, 0);
  Decoded d = decode(e.header, e.contours, e.points);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.header[7], 10);
  EXPECT_EQ(d.header[16], 1);
  EXPECT_EQ(d.header[9], 30);
  EXPECT_EQ(d.header[11], 70);
  // Every anchor keeps its kind, the smooth anchor after a corner as well.
  EXPECT_EQ(d.glyph.kinds, g.kinds);
  for (std::size_t i = 0; i < g.x.size(); ++i) {
    EXPECT_EQ(d.glyph.x[i], g.x[i] - 100) << i;
    EXPECT_EQ(d.glyph.y[i], g.y[i]) << i;
  }
}

TEST(BeCoding, EmptyGlyphIsTwentyOneWords) {
  Encoded e = encode(Glyph{}, header_of(0, 500, 0, 0, 0), {0, 2});
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.header[0] * 2048 + e.header[1], 21);
  EXPECT_EQ(e.points, (std::vector<std::int16_t>{0, 2}));
  EXPECT_EQ(e.contours, (std::vector<std::int16_t>{0, 2}));
  Decoded d = decode(e.header, e.contours, e.points);
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(d.header[7], 0);
}

TEST(BeCoding, XRangeOf40000GivesScaleTwo) {
  const Glyph g{{12, 13, 13, 13}, {0, 40000, 40000, 0}, {0, 0, 100, 0}};
  Encoded e = encode(g, header_of(4, 40100, 51, 40000, -51), {0, 8, 0, 0, 1, 0, 0, 0});
  ASSERT_EQ(e.status, 0);
  // Metrics halved and rounded half away from zero; scale 2.
  EXPECT_EQ(e.header[8], 20050);
  EXPECT_EQ(e.header[9], 26);
  EXPECT_EQ(e.header[10], 20000);
  EXPECT_EQ(e.header[11], -26);
  EXPECT_EQ(e.header[13], 20000);
  EXPECT_EQ(e.header[15], 50);
  EXPECT_EQ(e.header[16], 2);
  EXPECT_EQ(e.points, (std::vector<std::int16_t>{0, 10, -1, 1, -20001, -1, -20001, -51, -1, -1}));

  Decoded d = decode(e.header, e.contours, e.points);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.header[8], 40100);
  EXPECT_EQ(d.header[9], 52);  // within the rounding of the halving
  EXPECT_EQ(d.header[10], 40000);
  EXPECT_EQ(d.header[13], 40000);
  EXPECT_EQ(d.header[16], 1);
  EXPECT_EQ(d.glyph.x, g.x);
  EXPECT_EQ(d.glyph.y, g.y);
}

TEST(BeCoding, ScaleBoundary) {
  // A range of 32767 units needs 32768 values: scale 2. One less keeps scale 1.
  Glyph g{{12, 13, 13}, {0, 32766, 0}, {0, 0, 0}};
  EXPECT_EQ(encode(g, header_of(3, 0, 0, 0, 0), {0, 8, 0, 0, 0, 0, 0, 0}).header[16], 1);
  g.x[1] = 32767;
  EXPECT_EQ(encode(g, header_of(3, 0, 0, 0, 0), {0, 8, 0, 0, 0, 0, 0, 0}).header[16], 2);
  // A metric of exactly 32767 keeps scale 1, 32768 gives 2.
  g.x[1] = 10;
  EXPECT_EQ(encode(g, header_of(3, 32767, 0, 0, 0), {0, 8, 0, 0, 0, 0, 0, 0}).header[16], 1);
  EXPECT_EQ(encode(g, header_of(3, 32768, 0, 0, 0), {0, 8, 0, 0, 0, 0, 0, 0}).header[16], 2);
}

TEST(BeCoding, KindsSurviveEveryScale) {
  // With a scale the stored ymin is rounded twice; the words must still carry the kinds.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    Glyph g;
    const int n = 3 + static_cast<int>(random() % 30);
    const float spread = static_cast<float>(1 + random() % 200000);
    for (int i = 0; i < n; ++i) {
      g.kinds.push_back(i == 0 ? 12 : static_cast<short>(13 + random() % 3));
      g.x.push_back(static_cast<float>(static_cast<int>(random() % 1000000) / 1000000.0 * spread) -
                    spread / 3);
      g.y.push_back(static_cast<float>(static_cast<int>(random() % 1000000) / 1000000.0 * spread) -
                    spread / 5);
    }
    std::vector<std::int16_t> area = {0, 8, 0, 0, 1, 0, 0, 0};
    Encoded e = encode(g, header_of(static_cast<float>(n), 0, 0, 0, 0), area);
    ASSERT_EQ(e.status, 0);
    Decoded d = decode(e.header, e.contours, e.points);
    ASSERT_EQ(d.status, 0);
    const float s = e.header[16];
    for (int i = 0; i < n; ++i) {
      const short expected = g.kinds[i];
      ASSERT_EQ(d.glyph.kinds[i], expected) << "round " << round << " point " << i;
      ASSERT_NEAR(d.glyph.y[i], g.y[i], 1.5 * s + 1) << "round " << round << " point " << i;
    }
  }
}

TEST(BeCoding, MorePointsThanOneWordStoreMinusTheContours) {
  // 33000 points in 1100 contours of 30.
  Glyph g;
  for (int c = 0; c < 1100; ++c)
    for (int i = 0; i < 30; ++i) {
      g.kinds.push_back(i == 0 ? 12 : 13);
      g.x.push_back(static_cast<float>(i == 29 ? 0 : i * 10));
      g.y.push_back(static_cast<float>(c));
    }
  std::vector<std::int16_t> area(2 + 6 * 1100, 0);
  area[0] = (6602 - 1) / 2048;
  area[1] = static_cast<std::int16_t>(6602 - 2048 * area[0]);
  Encoded e = encode(g, header_of(33000, 0, 0, 0, 0), area, 70000, 7000);
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.header[7], -1100);
  Decoded d = decode(e.header, e.contours, e.points, 33000);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.header[7], 33000);
  EXPECT_EQ(d.glyph.y, g.y);
  // Reading into fewer points than the record holds: 17.
  EXPECT_EQ(decode(e.header, e.contours, e.points, 32999).status, 17);
}

TEST(BeCoding, EncodingFailures) {
  const Glyph g = two_contours();
  const std::vector<std::int16_t> area = {0, 14, 0, 0, 1, 0, 0, 0, 0, 0, -1, 1, 0, 0};
  // Point area too small for 2 + 2p words.
  EXPECT_EQ(encode(g, header_of(10, 0, 0, 0, 0), area, 21).status, 17);
  EXPECT_EQ(encode(g, header_of(10, 0, 0, 0, 0), area, 22).status, 0);
  // Contour area too small for 2 + 6n words.
  EXPECT_EQ(encode(g, header_of(10, 0, 0, 0, 0), area, 100, 13).status, 17);
  // A point count beyond the arrays.
  EXPECT_EQ(encode(g, header_of(11, 0, 0, 0, 0), area).status, 17);
  EXPECT_EQ(encode(g, header_of(-3, 0, 0, 0, 0), area).status, 17);
  // More contours in the points than the area holds.
  EXPECT_EQ(encode(g, header_of(10, 0, 0, 0, 0), {0, 8, 0, 0, 1, 0, 0, 0}).status, 17);
}

TEST(BeCoding, SurplusContourEntriesDescribeNoPoints) {
  // The area claims three contours, the points have two: the third is written empty, so
  // that the record reads back exactly the points written.
  const std::vector<std::int16_t> area = {0, 20, 0, 0, 1, 0, 0, 0, 0, 0, -1, 1, 0,
                                          0,  0, 0, 1, 0, 0, 9};
  Encoded e = encode(two_contours(), header_of(10, 0, 0, 0, 0), area);
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.contours[19], 0);
  Decoded d = decode(e.header, e.contours, e.points);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.header[7], 10);
}

TEST(BeCoding, ReaderChecksTheAreasAgainstEachOther) {
  const std::vector<std::int16_t> area = {0, 14, 0, 0, 1, 0, 0, 0, 0, 0, -1, 1, 0, 0};
  Encoded e = encode(two_contours(), header_of(10, 0, 0, 0, 0), area);
  ASSERT_EQ(e.status, 0);
  // A contour count beyond the point words held.
  std::vector<std::int16_t> more = e.contours;
  more[13] = 4;
  EXPECT_EQ(decode(e.header, more, e.points).status, 3);
  // A negative contour count.
  std::vector<std::int16_t> negative = e.contours;
  negative[7] = -7;
  EXPECT_EQ(decode(e.header, negative, e.points).status, 3);
  // A point area whose length words exceed its room.
  std::vector<std::int16_t> points = e.points;
  points[1] = 100;
  EXPECT_EQ(decode(e.header, e.contours, points).status, 3);
}

TEST(BeCoding, OverAndAppEncodeLikeWrite) {
  for (const char* command : {"over ", "APP  ", "NEW  ", "WRITE"}) {
    std::vector<float> h = header_of(10, 400, 30, 100, 70);
    std::vector<std::int16_t> area = {0, 14, 0, 0, 1, 0, 0, 0, 0, 0, -1, 1, 0, 0};
    area.resize(64);
    std::vector<std::int16_t> points(64, 0);
    Glyph g = two_contours();
    int status = -1;
    rwbbe_pack_(command, points.data(), 64, h.data(), area.data(), 64, g.kinds.data(),
                g.x.data(), g.y.data(), 10, status, 5);
    EXPECT_EQ(status, 0) << command;
    EXPECT_EQ(points[1], 22) << command;
    EXPECT_EQ(points[2], -1) << command;
  }
}

TEST(BeCoding, PutContourEntry) {
  std::int16_t area[14] = {0, 14, 9, 9, 1, 2, 9, 9, 9, 9, -1, 3, 9, 9};
  int status = -1;
  put_contour_entry_(2, 2, 2049, 5, area, 14, status);
  EXPECT_EQ(status, 0);
  // Position 2049 is the pair 1, 1; words 3 and 4 and the length words kept.
  EXPECT_EQ(std::vector<std::int16_t>(area, area + 14),
            (std::vector<std::int16_t>{0, 14, 9, 9, 1, 2, 9, 9, 1, 1, -1, 3, 0, 5}));
  put_contour_entry_(3, 1, 3, 1, area, 14, status);
  EXPECT_EQ(status, 17);
  put_contour_entry_(0, 1, 3, 1, area, 14, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(area[0], 0);
  EXPECT_EQ(area[1], 2);
}

}  // namespace
