/*
 * Tests the coding of character points as pairs of signed 16-bit words and their decoding back
 * into kinds and coordinates. A Glyph holds the source points, write() codes them into an Entry,
 * and read() decodes a copy of that Entry into a Decoded for comparison. Both helpers go through
 * qk_records::code_points, which takes its direction from a flag and reports through status, so
 * the data counts only when status is 0. make_header() takes count and extents from the points
 * present, so it has to run after the last point is added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "char_geometry.h"
#include "qk_records.h"

namespace {

struct Glyph {
  std::vector<short> k;
  std::vector<float> x, y;
  // Header values by index: 7 is the point count, 8 the advance, 9 and 11 the bearings, 10 the
  // width, 12 to 15 the extents and 16 the scale.
  float h[17] = {};
  int n() const { return static_cast<int>(k.size()); }
  void add(short kind, float px, float py) {
    k.push_back(kind);
    x.push_back(px);
    y.push_back(py);
  }
  // Five points for four corners, since the last repeats the first to close the contour. Kinds 12
  // to 15 all occur, so one square covers the four sign combinations.
  void square(float x0, float y0, float s) {
    add(12, x0, y0);
    add(13, x0 + s, y0);
    add(14, x0 + s, y0 + s);
    add(15, x0, y0 + s);
    add(13, x0, y0);
  }
  // Header of the points: advance and bearings around the extents.
  void make_header(float lsb = 50, float rsb = 60) {
    // The first point seeds all four extents; comparing against 0 instead would leave xmin at 0
    // for a square that starts at x 350. Without points the extents stay 0.
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < n(); ++i) {
      if (i == 0 || x[i] < xmin) xmin = x[i];
      if (i == 0 || x[i] > xmax) xmax = x[i];
      if (i == 0 || y[i] < ymin) ymin = y[i];
      if (i == 0 || y[i] > ymax) ymax = y[i];
    }
    std::fill(h, h + 17, 0.0f);
    h[2] = 3;
    h[3] = 65;
    h[5] = 12;
    h[7] = static_cast<float>(n());
    h[8] = lsb + (xmax - xmin) + rsb;
    h[9] = lsb;
    h[10] = xmax - xmin;
    h[11] = rsb;
    h[12] = xmin;
    h[13] = xmax;
    h[14] = ymin;
    h[15] = ymax;
    h[16] = 1;
  }
};

// A coded entry: the header floats, contour area and point words.
struct Entry {
  float h[17] = {};
  std::vector<std::int16_t> area, words;
  // Neither 0 nor a code expected by these tests, so a call that leaves status unset cannot pass
  // for a success.
  int status = -1;
};

using qk_records::Coding;

// The default contour area has room for 2000 contours of six words after the leading pair. Coding
// rewrites the header in place (shifted extents, scale), so it works on e.h and g.h keeps the
// source values for later comparison.
Entry write(Glyph& g, Coding coding = Coding::kQK, int area_cap = 6 * 2000 + 2,
            int word_cap = 200000) {
  Entry e;
  e.area.assign(area_cap, 0);
  e.words.assign(word_cap, 0);
  std::copy(g.h, g.h + 17, e.h);
  qk_records::code_points(coding, true, e.words.data(), word_cap, e.h, e.area.data(), area_cap,
                          g.k.data(), g.x.data(), g.y.data(), g.n(), e.status);
  return e;
}

struct Decoded {
  float h[17] = {};
  std::vector<short> k;
  std::vector<float> x, y;
  int status = -1;
};

Decoded read(const Entry& e, Coding coding = Coding::kQK, int point_cap = 100000) {
  Decoded d;
  std::copy(e.h, e.h + 17, d.h);
  d.k.assign(point_cap, 0);
  d.x.assign(point_cap, 0);
  d.y.assign(point_cap, 0);
  // code_points gets mutable pointers in both directions; decoding from copies lets one Entry be
  // read several times, as the capacity test does.
  std::vector<std::int16_t> area = e.area, words = e.words;
  qk_records::code_points(coding, false, words.data(), static_cast<int>(words.size()), d.h,
                          area.data(), static_cast<int>(area.size()), d.k.data(), d.x.data(),
                          d.y.data(), point_cap, d.status);
  // The arrays were sized to point_cap. Cutting them to the decoded count lets whole vectors be
  // compared with the source.
  if (d.status == 0) {
    const int n = static_cast<int>(d.h[7]);
    d.k.resize(n);
    d.x.resize(n);
    d.y.resize(n);
  }
  return d;
}

TEST(QKCoding, EmptyCharacterIs21Words) {
  Glyph g;
  g.make_header();
  Entry e = write(g);
  ASSERT_EQ(e.status, 0);
  // The total length is split over two floats in base 2048. The 21 words are 2 for the pair, 3 for
  // block 1, 12 for block 2 and 2 each for the contour and point areas, whose length pairs count
  // themselves.
  EXPECT_EQ(e.h[0] * 2048 + e.h[1], 21);
  EXPECT_EQ(char_geometry::get_pair(e.area.data()), 2);
  EXPECT_EQ(char_geometry::get_pair(e.words.data()), 2);
  Decoded d = read(e);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.h[7], 0);
}

TEST(QKCoding, ShiftToXminZeroOnACopy) {
  Glyph g;
  g.square(350, 100, 200);
  g.make_header(40, 70);
  const auto x_before = g.x;
  Entry e = write(g);
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(g.x, x_before);  // the caller's coordinates are not shifted
  EXPECT_EQ(e.h[12], 0);     // stored xmin
  EXPECT_EQ(e.h[13], 200);   // xmax reduced by 350
  EXPECT_EQ(e.h[9], 40);     // bearings unchanged
  EXPECT_EQ(e.h[11], 70);
  // a start point at the left extreme is stored as (-1, Y); the lowest point has |Y| = 1
  EXPECT_EQ(e.words[2], -1);
  // y is measured from ymin, so 100 - 100 + 1 = 1. The reader adds ymin back and returns 100,
  // while x stays relative to the left edge.
  EXPECT_EQ(e.words[3], 1);
  Decoded d = read(e);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.x[0], 0);
  EXPECT_EQ(d.x[1], 200);
  EXPECT_EQ(d.y[0], 100);
  EXPECT_EQ(d.k, g.k);
  EXPECT_EQ(d.h[16], 1);
}

TEST(QKCoding, KindsInTheSigns) {
  Glyph g;
  g.square(0, 0, 100);
  g.make_header();
  Entry e = write(g);
  ASSERT_EQ(e.status, 0);
  // 12 (-X,+Y), 13 (-X,-Y), 14 (+X,+Y), 15 (+X,-Y), 13 (-X,-Y)
  const std::int16_t want[] = {-1, 1, -101, -1, 101, 101, 1, -101, -1, -1};
  // The words after the length pair hold distance plus one, so that a distance of 0 can still
  // carry a sign: kind 13 at (100, 0) becomes (-101, -1).
  EXPECT_EQ(std::vector<std::int16_t>(e.words.begin() + 2, e.words.begin() + 12),
            std::vector<std::int16_t>(want, want + 10));
}

TEST(QKCoding, ScaleRule) {
  struct Case {
    float width;
    int scale;
  } cases[] = {{32767, 1}, {32768, 2}, {40000, 2}, {65533, 2}, {65534, 3}, {100000, 4}};
  for (const auto& c : cases) {
    Glyph g;
    g.square(0, 0, 1000);
    g.make_header();
    // Only the width grows while the points stay within 1000, so one large header value is enough
    // to scale the whole entry. 65533 at scale 2 is stored as floor(32766.5 + 0.5) = 32767, the
    // largest 16-bit value.
    g.h[8] = c.width;  // total width
    Entry e = write(g);
    ASSERT_EQ(e.status, 0);
    EXPECT_EQ(e.h[16], c.scale) << c.width;
    EXPECT_EQ(e.h[8], std::floor(c.width / c.scale + 0.5f)) << c.width;
    Decoded d = read(e);
    ASSERT_EQ(d.status, 0);
    EXPECT_NEAR(d.h[8], c.width, c.scale) << c.width;
    EXPECT_NEAR(d.x[2], 1000, c.scale) << c.width;
    EXPECT_EQ(d.h[16], 1);
  }
  // a metric of 40000: stored 20000, point words hold half the coordinates plus one
  Glyph g;
  g.square(0, 0, 40000);
  g.make_header();
  Entry e = write(g);
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.h[16], 2);
  EXPECT_EQ(e.h[13], 20000);
  EXPECT_EQ(e.words[4], -20001);
  Decoded d = read(e);
  EXPECT_EQ(d.x[1], 40000);
  EXPECT_EQ(d.y[2], 40000);
}

TEST(QKCoding, FortyThousandPointsStoreTheNegatedContourCount) {
  Glyph g;
  for (int c = 0; c < 100; ++c) {
    const float x0 = static_cast<float>((c % 10) * 1000), y0 = static_cast<float>((c / 10) * 1000);
    g.add(12, x0, y0);
    // Each contour has 1 + 398 + 1 = 400 points, 40000 in all, which a signed 16-bit word cannot
    // hold.
    for (int i = 1; i < 399; ++i) g.add(13, x0 + (i % 2) * 500, y0 + i);
    g.add(13, x0, y0);
  }
  ASSERT_EQ(g.n(), 40000);
  g.make_header();
  Entry e = write(g);
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.h[7], -100);
  Decoded d = read(e);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.h[7], 40000);
  EXPECT_EQ(d.x, g.x);
  EXPECT_EQ(d.y, g.y);
}

TEST(QKCoding, CapacitiesGiveStatus17) {
  Glyph g;
  g.square(0, 0, 100);
  g.square(200, 0, 100);
  g.make_header();
  // Two contours need 2 + 2 * 6 = 14 area words.
  EXPECT_EQ(write(g, Coding::kQK, 8).status, 17);         // contour area for one contour
  EXPECT_EQ(write(g, Coding::kQK, 6 * 20 + 2, 21).status, 17);  // 22 point words needed
  Entry e = write(g);
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(read(e, Coding::kQK, 9).status, 17);
  // Ten points fit exactly, so the capacity limit is inclusive.
  EXPECT_EQ(read(e, Coding::kQK, 10).status, 0);
}

// Point words decode by their signs alone (12 x negative, 13 both, 14 neither, 15 y
// negative) into their sizes less one, y from the stored ymin, both times the stored
// scale: for every count from 1 to 20 points (so that any point may be the last of a
// step of several), with the extreme words, unscaled and scaled.
TEST(QKCoding, PointWordsOfEveryCountDecodeByTheirSigns) {
  const std::int16_t kWords[][2] = {{1, 1},      {-1, 1},       {1, -1},     {-1, -1},
                                    {32767, -32767}, {-32768, 32767}, {0, 0},   {-32768, -32768},
                                    {200, -3},   {-45, 1200},   {2, 0},      {0, -9}, {31000, 17}};
  for (const int scale : {1, 3}) {
    for (const int ymin : {0, -250, 40}) {
      for (int n = 1; n <= 20; ++n) {
        Entry e;
        e.h[2] = 3;
        e.h[14] = static_cast<float>(ymin);
        e.h[16] = static_cast<float>(scale);
        // One contour: the length pair (0, 8), then six words with the point count last. h[7]
        // stays 0 here, so the size check below also shows that the reader fills in the count.
        e.area = {0, 8, 0, 0, 0, 0, 0, static_cast<std::int16_t>(n)};
        e.words.assign(static_cast<std::size_t>(2 * n + 2), 0);
        char_geometry::put_pair(e.words.data(), 2 * n + 2);
        for (int i = 0; i < n; ++i) {
          // Adding n rotates the table, so each of the 13 pairs is the last point for some count.
          e.words[2 + 2 * i] = kWords[(i + n) % 13][0];
          e.words[3 + 2 * i] = kWords[(i + n) % 13][1];
        }
        const Decoded d = read(e);
        ASSERT_EQ(d.status, 0) << n;
        ASSERT_EQ(d.k.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
          // int is needed because std::abs(-32768) does not fit 16 bits. With ymin 40 and scale 3,
          // (200, -3) is kind 15 at x = 199 * 3 = 597 and y = (2 + 40) * 3 = 126. The pair (0, 0)
          // has no negative sign, so it is kind 14 with x = -scale.
          const int X = kWords[(i + n) % 13][0], Y = kWords[(i + n) % 13][1];
          const short kind = X < 0 ? (Y < 0 ? 13 : 12) : (Y < 0 ? 15 : 14);
          EXPECT_EQ(d.k[i], kind) << scale << " " << n << " " << i;
          EXPECT_EQ(d.x[i], static_cast<float>((std::abs(X) - 1) * scale)) << scale << " " << n << " " << i;
          EXPECT_EQ(d.y[i], static_cast<float>((std::abs(Y) - 1 + ymin) * scale))
              << scale << " " << ymin << " " << n << " " << i;
        }
      }
    }
  }
}

TEST(QKCoding, DamagedEntriesAreRefused) {
  Glyph g;
  g.square(0, 0, 100);
  g.make_header();
  Entry e = write(g);
  ASSERT_EQ(e.status, 0);
  Entry bad = e;
  bad.h[2] = 40;  // block-1 length that runs off the header
  EXPECT_EQ(read(bad).status, 3);
  bad = e;
  // The last word of a contour is its point count; 3000 points would need 6002 words where the
  // point area's pair says 12.
  bad.area[2 + 5] = 3000;  // more points than the point area holds
  EXPECT_EQ(read(bad).status, 3);
  bad = e;
  bad.area[1] = 30000;  // contour area longer than its room
  bad.area.resize(100);
  EXPECT_EQ(read(bad).status, 3);
}

TEST(QKCoding, ROKeepsNegativeKindsRaw) {
  Glyph g;
  g.square(100, 100, 100);
  g.add(-1, 7, 33);  // a point that takes no part
  g.make_header();
  // make_header() counted the extra point and gave xmin 7 and ymin 33, so the square's own extents
  // are put back.
  g.h[12] = 100, g.h[13] = 200, g.h[14] = 100;
  Entry e = write(g, Coding::kRO);
  ASSERT_EQ(e.status, 0);
  // A coded point of the square has a size of at least 1, which sets the 0 here apart. The x of 7
  // is not kept, and y 33 is stored as it is, without taking off ymin or adding one.
  EXPECT_EQ(e.words[2 + 2 * 5], 0);
  EXPECT_EQ(e.words[3 + 2 * 5], 33);
  EXPECT_EQ(e.h[16], 1);
  Decoded d = read(e, Coding::kRO);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.k[5], -1);
  EXPECT_EQ(d.x[5], 0);
  EXPECT_EQ(d.y[5], 33);
  EXPECT_EQ(d.x[0], 0);
}

TEST(QKCoding, SBHasNoContours) {
  Glyph g;
  g.square(0, 0, 100);
  g.make_header();
  Entry e = write(g, Coding::kSB);
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(char_geometry::get_pair(e.area.data()), 2);
  EXPECT_EQ(e.h[0] * 2048 + e.h[1], 2 + 12 + 12 + 3 + 2);  // C, P, block 2, block 1, pair
  Decoded d = read(e, Coding::kSB);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.h[7], 5);
  EXPECT_EQ(d.k, g.k);
  EXPECT_EQ(d.x, g.x);
}

TEST(QKCoding, CommandsChooseTheDirection) {
  Glyph g;
  g.square(10, 10, 100);
  g.make_header();
  std::vector<std::int16_t> area(100), words(100);
  float h[17];
  std::copy(g.h, g.h + 17, h);
  int status = -1;
  // The trailing 5 is the length of the command text.
  code_points_qk_("write", words.data(), 100, h, area.data(), 100, g.k.data(), g.x.data(),
                  g.y.data(), g.n(), status, 5);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(h[16], 1);
  EXPECT_EQ(char_geometry::get_pair(words.data()), 12);
  std::vector<short> k(10);
  std::vector<float> x(10), y(10);
  // The blank pads the command to that length. h, area and words still hold the entry just
  // written, so this call has to come second.
  code_points_qk_("read ", words.data(), 100, h, area.data(), 100, k.data(), x.data(), y.data(),
                  10, status, 5);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(x[1], 100);
  EXPECT_EQ(y[1], 10);
}

// Random glyphs: contours of random kinds and whole-number coordinates.
Glyph random_glyph(std::mt19937& rng) {
  Glyph g;
  // Zero contours gives the empty character. Coordinates from -3000 to 70000 allow widths up to
  // 73000, so scaled entries can occur beside unscaled ones.
  std::uniform_int_distribution<int> contours(0, 6), points(1, 30), coord(-3000, 70000),
      kind(13, 15);
  const int c = contours(rng);
  for (int j = 0; j < c; ++j) {
    const int m = points(rng);
    const float x0 = static_cast<float>(coord(rng)), y0 = static_cast<float>(coord(rng));
    g.add(12, x0, y0);
    for (int i = 1; i < m; ++i)
      g.add(static_cast<short>(kind(rng)), static_cast<float>(coord(rng)),
            static_cast<float>(coord(rng)));
    g.add(static_cast<short>(kind(rng)), x0, y0);
  }
  g.make_header(static_cast<float>(coord(rng) % 500), static_cast<float>(coord(rng) % 500));
  return g;
}

TEST(QKCoding, RandomGlyphsRoundTrip) {
  std::mt19937 rng(1234);
  for (int t = 0; t < 300; ++t) {
    Glyph g = random_glyph(rng);
    Entry e = write(g);
    ASSERT_EQ(e.status, 0) << t;
    Decoded d = read(e);
    ASSERT_EQ(d.status, 0) << t;
    const int s = static_cast<int>(e.h[16]);
    ASSERT_EQ(d.k, g.k) << t;
    for (int i = 0; i < g.n(); ++i) {
      // x is rounded once, but y is rebuilt from two stored values, its size and ymin, so it gets
      // twice the room: at scale 2, 1 for x and 2 for y.
      EXPECT_NEAR(d.x[i], g.x[i] - g.h[12], s / 2.0 + 0.01) << t << " point " << i;
      EXPECT_NEAR(d.y[i], g.y[i], s) << t << " point " << i;
    }
    // the contour headers of the entry are those of the decoded points
    std::vector<std::int16_t> again(e.area.size());
    int n = d.h[7], cap = static_cast<int>(again.size()), st = -1;
    fkhqk_(d.k.data(), d.x.data(), d.y.data(), n, again.data(), cap, st);
    ASSERT_EQ(st, 0);
    const int length = char_geometry::get_pair(e.area.data());
    // At scale 1 whole-number points come back exact apart from the x shift, so the headers must
    // match word for word. Rounding at a larger scale can move points, so only the length, and
    // with it the number of contours, is compared.
    if (s == 1) {
      EXPECT_TRUE(std::equal(again.begin(), again.begin() + length, e.area.begin())) << t;
    } else {
      EXPECT_EQ(char_geometry::get_pair(again.data()), length) << t;
    }
  }
}

}  // namespace
