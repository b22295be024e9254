// Deleting BE points: merged sections, straightened sections, start points, lone controls.
#include <gtest/gtest.h>

#include <vector>

#include "be_delete.h"
#include "char_geometry.h"
#include "mirvale_glyph.h"

using mtest::P;

namespace {

// ASSERT_EQ returns from this helper when the counts differ, so the loop cannot index past the end
// of got. The calling test still goes on after that. Kinds must match exactly, coordinates only
// within tol.
void expect_points(const std::vector<P>& got, const std::vector<P>& want, float tol = 1e-3f) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].k, want[i].k) << "point " << i;
    EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
  }
}

// The arch (0, 0) (0, 100) (100, 100) (100, 0) split at t = 0.5, closed by a line.
const std::vector<P> kSplitArch = {{12, 0, 0},  {14, 0, 50},   {14, 25, 75}, {15, 50, 75},
                                   {14, 75, 75}, {14, 100, 50}, {13, 100, 0}, {13, 0, 0}};

std::vector<P> delete_selected(const std::vector<P>& pts, std::initializer_list<int> selected,
                               int mode, int* contours = nullptr) {
  QKCharData g;
  mtest::make(g, pts);
  mtest::select_points(g, selected);
  Mirvale_DeletePoints(&g, &mode);
  if (contours) *contours = g.m_nContours;
  return mtest::points(g);
}

// delete_be_points_ on a point list with the given flags.
std::vector<P> delete_flagged(const std::vector<P>& pts, const std::vector<int>& flags,
                              int mode = 0) {
  int n = static_cast<int>(pts.size());
  std::vector<short> k(n), ko(n);
  std::vector<float> x(n), y(n), xo(n), yo(n);
  for (int i = 0; i < n; ++i) {
    k[i] = pts[i].k;
    x[i] = pts[i].x;
    y[i] = pts[i].y;
  }
  // The area holds two leading words and six words a contour, here with room for eight contours.
  std::vector<std::int16_t> area(2 + 6 * 8, 0);
  int cap = static_cast<int>(area.size()), status = 0;
  // The headers must be built from the input points first, because delete_be_points_ takes the
  // filled area along with the lists.
  fkhqk_(k.data(), x.data(), y.data(), n, area.data(), cap, status);
  EXPECT_EQ(status, 0);
  std::vector<int> del = flags;
  // Callers may give fewer flags than points: {0, 0, 1} flags the third point and the rest are
  // padded with 0.
  del.resize(n, 0);
  // n goes in as the input count and comes back as the output count, which the loop below relies
  // on. The result goes to separate lists of the input's length.
  delete_be_points_(mode, n, k.data(), x.data(), y.data(), area.data(), cap, del.data(),
                    ko.data(), xo.data(), yo.data());
  std::vector<P> out;
  for (int i = 0; i < n; ++i) out.push_back({ko[i], xo[i], yo[i]});
  return out;
}

}  // namespace

// Deleting (50, 75) also drops the controls beside it, (25, 75) and (75, 75). The outer controls
// (0, 50) and (100, 50) stay and become those of the merged section, so eight points become five.
TEST(MirvaleDelete, AnchorBetweenTwoSectionsMergesThem) {
  expect_points(delete_selected(kSplitArch, {3}, 0),
                {{12, 0, 0}, {14, 0, 50}, {14, 100, 50}, {13, 100, 0}, {13, 0, 0}});
}

TEST(MirvaleDelete, MergedSectionIsRefittedInMode1) {
  const auto got = delete_selected(kSplitArch, {3}, 1);
  ASSERT_EQ(got.size(), 5u);
  // The two halves of one cubic: the refit comes back near that cubic (the fit stops
  // once every sample lies within 15 units), not at the kept controls (0, 50), (100, 50).
  EXPECT_NEAR(got[1].x, 0, 1.0f);
  EXPECT_NEAR(got[2].x, 100, 1.0f);
  // The kept controls have y = 50, so a value above 80 shows that the refit really replaced them.
  EXPECT_GT(got[1].y, 80);
  EXPECT_LE(got[1].y, 100);
  EXPECT_FLOAT_EQ(got[1].y, got[2].y);
  // With both anchors at y = 0 the two controls weigh 3/8 each at t = 0.5. Controls at y = 100
  // would give 75, the top of the split arch, while the kept controls would give only 37.5.
  const float mid = 0.75f * got[1].y;  // the curve point at t = 0.5, x = 50
  EXPECT_NEAR(mid, 75, 15);
  EXPECT_EQ(got[1].k, 14);
  EXPECT_EQ(got[2].k, 14);
  // A second deleted point: no refit.
  std::vector<P> more = kSplitArch;
  // The extra point lies on the closing line, before the end point, so deleting it leaves the
  // outline as it was and only the missing refit shows in the result.
  more.insert(more.begin() + 7, P{13, 50, 0});
  const auto two = delete_selected(more, {3, 7}, 1);
  expect_points(two, {{12, 0, 0}, {14, 0, 50}, {14, 100, 50}, {13, 100, 0}, {13, 0, 0}});
}

// Either control alone turns the whole section into a line. Both controls vanish, six points
// become four, and the end anchor changes from kind 15 to 13.
TEST(MirvaleDelete, OneFlaggedControlTakesItsPartner) {
  const std::vector<P> pts = {{12, 0, 0},   {13, 100, 0}, {14, 100, 50},
                              {14, 50, 100}, {15, 0, 100}, {13, 0, 0}};
  expect_points(delete_flagged(pts, {0, 0, 1}),
                {{12, 0, 0}, {13, 100, 0}, {13, 0, 100}, {13, 0, 0}});
  expect_points(delete_flagged(pts, {0, 0, 0, 1}),
                {{12, 0, 0}, {13, 100, 0}, {13, 0, 100}, {13, 0, 0}});
}

// Unlike delete_be_points_ above, this path keeps all six points: each control moves onto its
// nearer anchor, (100, 0) and (0, 100). The section is then straight but still stored as a
// section, and its end anchor becomes kind 13.
TEST(MirvaleDelete, SelectedControlStraightensItsSectionInPlace) {
  const std::vector<P> pts = {{12, 0, 0},   {13, 100, 0}, {14, 100, 50},
                              {14, 50, 100}, {15, 0, 100}, {13, 0, 0}};
  QKCharData g;
  mtest::make(g, pts);
  mtest::select_points(g, {3});
  int mode = 0;
  Mirvale_DeletePoints(&g, &mode);
  expect_points(mtest::points(g), {{12, 0, 0}, {13, 100, 0}, {14, 100, 0}, {14, 0, 100},
                                   {13, 0, 100}, {13, 0, 0}});
  EXPECT_EQ(mtest::selection(g)[2], 0);
  EXPECT_EQ(mtest::selection(g)[3], 0);
}

// The start is stored twice, as the first point and as the closing point. Deleting it makes (100,
// 0) the new start, and the closing point has to move there too, or the contour would no longer
// end where it begins.
TEST(MirvaleDelete, StartPointOfAClosedContour) {
  const std::vector<P> square = {{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100},
                                 {13, 0, 0}};
  const std::vector<P> triangle = {{12, 100, 0}, {13, 100, 100}, {13, 0, 100}, {13, 100, 0}};
  // The editor selects both ends of the start; either end alone deletes the point as well.
  expect_points(delete_selected(square, {0, 4}, 0), triangle);
  expect_points(delete_selected(square, {0}, 0), triangle);
  expect_points(delete_selected(square, {4}, 0), triangle);
}

// The merge runs across the end of the list: the controls next to (30, 0) survive, and the one
// section left starts and ends at that anchor.
TEST(MirvaleDelete, StartBetweenTwoSectionsMergesThemLikeAnyAnchor) {
  const std::vector<P> lens = {{12, 0, 0},    {14, 10, 10},   {14, 20, 10}, {13, 30, 0},
                               {14, 20, -10}, {14, 10, -10},  {15, 0, 0}};
  expect_points(delete_selected(lens, {0, 6}, 0),
                {{12, 30, 0}, {14, 20, -10}, {14, 20, 10}, {13, 30, 0}});
}

// No point is flagged here. A section needs two controls, so the single one at (50, 50) goes
// anyway, and its end anchor turns from kind 15 to 13.
TEST(MirvaleDelete, LoneControlIsRemoved) {
  const std::vector<P> pts = {{12, 0, 0}, {14, 50, 50}, {15, 100, 0}, {13, 100, 100},
                              {13, 0, 0}};
  expect_points(delete_flagged(pts, {}), {{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 0}});
}

TEST(MirvaleDelete, NothingSelectedAndWholeContours) {
  expect_points(delete_selected(kSplitArch, {}, 0), kSplitArch);
  std::vector<P> two = kSplitArch;
  for (const P& p : kSplitArch) two.push_back({p.k, p.x + 300, p.y});
  int contours = 0;
  // Selection indices run through the whole glyph, so 8 to 15 are the eight points of the second
  // contour, and the contour count must drop with them.
  const auto got = delete_selected(two, {8, 9, 10, 11, 12, 13, 14, 15}, 0, &contours);
  expect_points(got, kSplitArch);
  EXPECT_EQ(contours, 1);
}
