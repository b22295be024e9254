// A random run of every point and contour edit (and the selection and finding calls,
// which change nothing) on a glyph; after each one the glyph's headers must equal a
// fresh fkhqk_ of its points, and calls with numbers outside the glyph must change
// nothing at all.
#pragma once
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "corvex_find.h"
#include "corvex_glyphs.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "ui_services.h"

namespace corvex_test {

// Drives one glyph through a seeded random sequence of edits and checks it after each one that
// ran. Every step re-reads the point and contour counts, draws an operation and applies it to the
// glyph the previous steps left, so damage can build up across steps. Calls that must leave the
// outline alone are bracketed by two snapshots, which hold copies of points, contour area,
// selection and header words and compare exactly. Steps that reach the end of the loop body are
// also checked against freshly built headers.
struct Snapshot {
  Points p;
  std::vector<std::int16_t> area;
  std::vector<int> sel;
  std::int16_t header[17];
  explicit Snapshot(const TestGlyph& t) : p(t.points()), area(t.area()), sel(t.selection()) {
    std::copy(t.g.m_header, t.g.m_header + 17, header);
  }
  bool operator==(const Snapshot& o) const {
    return p.k == o.p.k && p.x == o.p.x && p.y == o.p.y && area == o.area && sel == o.sel &&
           std::equal(header, header + 17, o.header);
  }
};

inline int contour_count(const TestGlyph& t) { return t.g.m_nContours; }

// Runs `steps` random edits; returns false (with gtest failures) at the first fault.
inline bool run_edit_properties(TestGlyph& t, std::mt19937& rnd, int steps,
                                const std::string& what) {
  ScriptedUi ui;  // the refusal of Corvex_SelectPoints shows a message box
  // Both bounds are inclusive and lo must not exceed hi, which is why the branches drawing from 0
  // to n - 1 or contours - 1 first require a count above zero.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
  for (int step = 0; step < steps; ++step) {
    const int n = t.g.PointCount();
    const int contours = contour_count(t);
    const int op = pick(0, 8);
    std::string name;
    if (op == 0 && n > 0) {
      name = "SetStartPoint";
      Corvex_SetStartPoint(&t.g, pick(0, n - 1));
    } else if (op == 1 && n > 0) {
      name = "ToggolPoint";
      Corvex_ToggolPoint(&t.g, pick(0, n - 1));
    } else if (op == 2 && n > 0) {
      name = "DeleteQKSelPoints";
      std::vector<int> s(n, 0);
      for (int i = 0; i < n; ++i) s[i] = pick(0, 9) == 0 ? 1 : 0;
      // One time in four nothing is selected, so deletion with an empty selection is exercised as
      // well.
      if (pick(0, 3) == 0) s.assign(n, 0);
      t.select(s);
      Corvex_DeleteQKSelPoints(&t.g);
    } else if (op == 3) {
      name = "AddContour";
      Points c;
      // The centre is at most 25000 and the radius 300, so x stays at or below 25300 and fits the
      // signed 16-bit extent words of the header.
      const float x0 = static_cast<float>(20000 + pick(0, 5000)), y0 = static_cast<float>(pick(-500, 500));
      const int corners = pick(3, 7);
      std::vector<std::pair<float, float>> pts;
      for (int k = 0; k < corners; ++k) {
        const double a = 6.2831853 * k / corners;
        pts.push_back({x0 + static_cast<float>(std::round(300 * std::cos(a))),
                       y0 + static_cast<float>(std::round(300 * std::sin(a)))});
      }
      c.polygon(pts);
      // Point 0 keeps the start kind that polygon gave it; a 13 to 15 there would not open a new
      // contour.
      for (int k = 1; k < c.n() - 1; ++k) c.k[k] = static_cast<short>(pick(13, 15));
      c.k.back() = static_cast<short>(pick(13, 15));
      Corvex_AddContour(&t.g, c.k.data(), c.x.data(), c.y.data(), c.n());
    } else if (op == 4 && contours > 0) {
      name = "InsertPoints";
      const int k = pick(0, contours - 1);
      const int first = Corvex_FindStartPoint(&t.g, k), last = Corvex_FindEndPoint(&t.g, k);
      // A contour of one point has no section to insert into, and pick(first + 1, last) would get
      // an empty range.
      if (last - first < 1) continue;
      // Starting at first + 1 keeps at - 1 inside the same contour, so the new points lie on one
      // of its own sections.
      const int at = pick(first + 1, last);
      const Points p = t.points();
      const int m = pick(1, 3);
      std::vector<short> kinds(m);
      std::vector<float> xs(m), ys(m);
      for (int j = 0; j < m; ++j) {
        // Spaces the m points evenly between the two neighbours: with m = 3 and x running from 0
        // to 100 they land on 25, 50 and 75.
        const float f = static_cast<float>(j + 1) / (m + 1);
        kinds[j] = static_cast<short>(pick(13, 15));
        xs[j] = std::round(p.x[at - 1] + f * (p.x[at] - p.x[at - 1]));
        ys[j] = std::round(p.y[at - 1] + f * (p.y[at] - p.y[at - 1]));
      }
      Corvex_InsertPoints(&t.g, kinds.data(), xs.data(), ys.data(), at, m);
    } else if (op == 5 && contours > 0) {
      name = "ChangeSenseOfRotation";
      Corvex_ChangeSenseOfRotation(&t.g, pick(0, contours - 1));
    } else if (op == 6 && n > 0) {
      name = "selection and finding";
      Snapshot before(t);
      Corvex_SelectPoints(&t.g, pick(0, n - 1), pick(0, n - 1));
      Corvex_SelectPointsInRect(&t.g, -2000, -2000, pick(-1000, 3000), pick(-1000, 3000));
      // The upper bound is contours itself, so a number one past the last contour is drawn too.
      Corvex_ToggolSelectPointsOfContour(&t.g, pick(0, contours));
      int c, pt;
      float tol = 10;
      Corvex_FindQKPoint(&t.g, static_cast<float>(pick(-100, 1000)), static_cast<float>(pick(-100, 1000)), &c, &pt);
      Corvex_FindQKPointFromContour(&t.g, static_cast<float>(pick(-100, 1000)), static_cast<float>(pick(-100, 1000)), &c, &pt);
      Corvex_IsClickOnPoint(&tol, &t.g, 5, 5, &c, &pt);
      Snapshot after(t);
      // Only the flags and the header's extents and bearings (refreshed by
      // Corvex_SelectPoints) may change.
      after.sel = before.sel;
      // Masking the header here loses little, because the check after the branches still compares
      // the point count and the extents with the points.
      std::copy(before.header, before.header + 17, after.header);
      if (!(after == before)) {
        ADD_FAILURE() << what << ": selection or finding changed the glyph at step " << step;
        return false;
      }
    } else if (op == 7) {
      // Has no guard on n or contours, so it also runs on an empty glyph, where index 0 is already
      // outside.
      name = "out of range";
      Snapshot before(t);
      short kinds[1] = {13};
      float xs[1] = {1}, ys[1] = {1};
      Corvex_SetStartPoint(&t.g, n + pick(0, 5));
      Corvex_SetStartPoint(&t.g, -1 - pick(0, 5));
      Corvex_ToggolPoint(&t.g, n);
      Corvex_ToggolPoint(&t.g, -1);
      Corvex_ChangeSenseOfRotation(&t.g, contours + pick(0, 3));
      Corvex_ChangeSenseOfRotation(&t.g, -1);
      Corvex_InsertPoints(&t.g, kinds, xs, ys, n + 1, 1);
      Corvex_InsertPoints(&t.g, kinds, xs, ys, -1, 1);
      // These expectations are non-fatal: a miss fails the test, but the step goes on to the
      // snapshot comparison.
      EXPECT_EQ(Corvex_SelectPoint(&t.g, n), 0);
      EXPECT_EQ(Corvex_DeSelectPoint(&t.g, -1), 0);
      EXPECT_EQ(Corvex_ToggolSelectPoint(&t.g, n + 3), 0);
      EXPECT_EQ(Corvex_FindStartPoint(&t.g, contours), -1);
      EXPECT_EQ(Corvex_FindEndPoint(&t.g, contours), -1);
      EXPECT_EQ(Corvex_IsContourSelected(&t.g, contours), 0);
      Corvex_SelectContour(&t.g, contours);
      Corvex_DeSelectContour(&t.g, -1);
      float gx = 5, gy = 5;
      // A marker value: it must still be 5 after the refused read.
      short gk = 5;
      Corvex_GetQKPoint(&t.g, &gx, &gy, &gk, n);
      EXPECT_EQ(gk, 5);
      Corvex_SetQKPoint(&t.g, &gx, &gy, &gk, n);
      // Nothing is masked this time, so selection flags and all 17 header words must be unchanged
      // too.
      if (!(Snapshot(t) == before)) {
        ADD_FAILURE() << what << ": a call outside the glyph changed it at step " << step;
        return false;
      }
    } else {
      // Reached by operation 8 and by operations whose guard failed; the step still counts towards
      // steps.
      continue;
    }
    const auto result = HeadersMatchPoints(t);
    if (!result) {
      ADD_FAILURE() << what << ": after " << name << " (step " << step << "): " << result.message();
      return false;
    }
  }
  return true;
}

}  // namespace corvex_test
