// The BE check engines, one small glyph a check: points, group, code and mode in;
// messages, problem entries and the points out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "be_checks.h"
#include "char_geometry.h"
#include "exact_contours.h"

namespace {

// Runs the two BE check engines on small outlines and compares the points, messages and problem
// entries that come back. An outline is a flat list of P in which kind 12 opens a contour; Glyph
// spreads it over parallel arrays and builds the area words from it. Glyph::run hands those arrays
// to an engine, which edits them in place, while record collects the message texts in the global
// g_messages. expect_messages and the comparisons of points() and problems() then judge that run.
// The "dig" numbers in messages count points from 1, so dig 1 is index 0.
struct P {
  short k;
  float x, y;
  bool operator==(const P& o) const { return k == o.k && x == o.x && y == o.y; }
};

// Shared by the whole file: record appends to it and a run empties it first, so expect_messages
// sees the texts of the latest run and not those of an earlier one.
std::vector<std::string> g_messages;
int record(int level, const char* text) {
  // A message with another level fails the test, but its text is still stored, so the message
  // lists stay comparable.
  EXPECT_EQ(level, 256);
  g_messages.emplace_back(text);
  return 0;
}

// Positions compare equal within 0.01, because the engines work in floats and some entries lie on
// computed points. The code must match exactly, since it tells whether a finding was corrected or
// just reported.
struct Problem {
  float x, y;
  int code;
  bool operator==(const Problem& o) const {
    return code == o.code && std::fabs(x - o.x) < 0.01f && std::fabs(y - o.y) < 0.01f;
  }
};

// A BE glyph in plain arrays with room for `extra` more points.
struct Glyph {
  // k, x, y and labels run in parallel and are allocated to room entries, not n, so that a check
  // can insert points without any reallocation.
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area;
  std::vector<short> labels;
  // n is the number of points in use and room the allocated length. The engines change n through
  // the reference they are given, so n after a run is the new point count.
  int n = 0, room = 0;
  // px, py and pc are the problem list, with count entries in use. Their length of 1000 equals the
  // default problemCapacity of run; a larger capacity would need longer vectors.
  std::vector<float> px = std::vector<float>(1000), py = std::vector<float>(1000);
  std::vector<int> pc = std::vector<int>(1000);
  int count = 0;

  // Copies the points, numbers the labels and builds the area words, so the glyph is ready to run.
  // With extra = 0 the arrays are exactly full and any insertion must be refused.
  Glyph(const std::vector<P>& pts, int extra = 64) {
    n = static_cast<int>(pts.size());
    room = n + extra;
    k.assign(room, 0);
    x.assign(room, 0);
    y.assign(room, 0);
    labels.resize(room);
    // Labels start as 1, 2, 3 and so on, the spare places included. After a reorder or a deletion
    // a label therefore still names the original position of its point.
    for (int i = 0; i < room; ++i) labels[i] = static_cast<short>(i + 1);
    for (int i = 0; i < n; ++i) {
      k[i] = pts[i].k;
      x[i] = pts[i].x;
      y[i] = pts[i].y;
    }
    // 254 words, far more than needed here: contours() counts two words plus six for each contour,
    // so two contours take 14.
    area.assign(6 * 40 + 14, 0);
    rebuild();
  }
  // Derives the area words from the current first n points. It must follow any change made to the
  // points by hand, or the area describes another outline than the arrays do.
  void rebuild() {
    int status = 0;
    fkhqk_exact_(k.data(), x.data(), y.data(), n, area.data(), static_cast<int>(area.size()),
                 status);
    EXPECT_EQ(status, 0);
  }
  // Copies just the first n entries; what lies in the spare places after a deletion does not reach
  // a comparison.
  std::vector<P> points() const {
    std::vector<P> out;
    for (int i = 0; i < n; ++i) out.push_back({k[i], x[i], y[i]});
    return out;
  }
  std::vector<Problem> problems() const {
    std::vector<Problem> out;
    for (int i = 0; i < count; ++i) out.push_back({px[i], py[i], pc[i]});
    return out;
  }
  // Inverts the layout of two words plus six a contour: a used length of 8 gives 1 contour, 14
  // gives 2.
  int contours() const { return (char_geometry::get_pair(area.data()) - 2) / 6; }
  // Runs one check (engine 1 or 2) with the tolerances extrem, curve, double, inflect, peak.
  void run(int engine, int group, int code, bool report, float tol = 1, int capacity = -1,
           float peak = 5, int problemCapacity = 1000) {
    // The length of the area vector is passed as its capacity, so an engine is told the real limit
    // of that buffer.
    const int spare = 101, areaCapacity = static_cast<int>(area.size());
    // A negative capacity stands for the allocated room. This limit on points is separate from
    // problemCapacity, which limits the problem list.
    const int reportOnly = report ? 1 : 0, cap = capacity < 0 ? room : capacity;
    const float loop = 0;
    // Messages are cleared here but count is not, so a second run on the same glyph appends its
    // entries after the old ones. Compare problems() before running again, or take a new Glyph.
    g_messages.clear();
    // The message hook is a global of the engines. It is set just for the duration of the call and
    // reset to null below, so nothing is recorded outside a run.
    mirvale_message_proc = record;
    // The same tol serves as all four tolerances. peak and loop go to the second engine alone, so
    // a peak passed together with engine 1 has no effect.
    if (engine == 1)
      imbe1xx_(spare, n, k.data(), x.data(), y.data(), area.data(), areaCapacity, labels.data(),
               tol, tol, tol, tol, px.data(), py.data(), pc.data(), problemCapacity, count, group,
               code, reportOnly, cap);
    else
      imbe2xx_(spare, n, k.data(), x.data(), y.data(), area.data(), areaCapacity, labels.data(),
               tol, tol, tol, tol, peak, loop, px.data(), py.data(), pc.data(), problemCapacity,
               count, group, code, reportOnly, cap);
    mirvale_message_proc = nullptr;
  }
};

// '*' in a pattern stands for any run of characters.
bool matches(const char* pattern, const char* text) {
  // The end of the pattern matches just the end of the text, so a pattern has to cover the whole
  // message and not a prefix of it.
  if (*pattern == 0) return *text == 0;
  // A star first tries to stand for nothing, then swallows one character and tries again. "angle
  // 4.9* [deg]" thus accepts any further digits, which keeps the tests free of exact float output.
  if (*pattern == '*')
    return matches(pattern + 1, text) || (*text != 0 && matches(pattern, text + 1));
  return *pattern == *text && matches(pattern + 1, text + 1);
}

// Compares the messages in order and in full, spelling and spacing included. The patterns have to
// follow the engines' texts letter by letter, apart from stars.
void expect_messages(const std::vector<std::string>& patterns) {
  // A wrong number of messages leaves this function before the loop, which indexes both lists
  // alike. It does not leave the calling test, whose later expectations still run. The lambda
  // builds the list of received messages for the failure text.
  ASSERT_EQ(g_messages.size(), patterns.size()) << [] {
    std::string all;
    for (const auto& m : g_messages) all += "[" + m + "]\n";
    return all;
  }();
  for (std::size_t i = 0; i < patterns.size(); ++i)
    EXPECT_TRUE(matches(patterns[i].c_str(), g_messages[i].c_str()))
        << "message " << i << ": [" << g_messages[i] << "] against [" << patterns[i] << "]";
}

// A square of side 100 (counter-clockwise) after the given points, as closing material.
const std::vector<P> kSquare = {{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100}, {13, 0, 0}};
// Both directions start at the lower left corner and repeat it as the closing point, so a reversed
// square equals the other variant point for point.
std::vector<P> square_at(float ox, float oy, float side = 100, bool clockwise = false) {
  if (clockwise)
    return {{12, ox, oy}, {13, ox, oy + side}, {13, ox + side, oy + side}, {13, ox + side, oy},
            {13, ox, oy}};
  return {{12, ox, oy}, {13, ox + side, oy}, {13, ox + side, oy + side}, {13, ox, oy + side},
          {13, ox, oy}};
}
// Appends b as further contours; its dig numbers then start after those of a. A point joined to
// kSquare, which has five points, is dig 6.
std::vector<P> join(std::vector<P> a, const std::vector<P>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// --- inflections, straight sections, extreme points -------------------------------

const std::vector<P> kS = {{12, 0, 0},      {14, 100, 100},   {14, 200, -100}, {13, 300, 0},
                           {13, 300, -300}, {13, 0, -300},    {13, 0, 0}};

TEST(MirvaleBEChecks, InflectionReportedRemovedOrSplit) {
  {
    // The controls lie 100 units off the chord, so tolerance 150 would allow their deletion. The
    // unchanged points show that report mode overrides it.
    Glyph g(kS);
    g.run(1, 1, 12, true, 150);
    expect_messages({"inflection after dig 1, dphi * [deg] dx 300 dy 0"});
    EXPECT_EQ(g.points(), kS);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100, 100, 1}, {200, -100, 1}}));
  }
  {  // controls within the tolerance of the chord: both go
    Glyph g(kS);
    g.run(1, 1, 12, false, 150);
    expect_messages({"inflection after dig 1, dphi * [deg] dx 300 dy 0",
                     "inflection removed by deleting points 2 and 3"});
    EXPECT_EQ(g.points(), (std::vector<P>{{12, 0, 0}, {13, 300, 0}, {13, 300, -300}, {13, 0, -300},
                                          {13, 0, 0}}));
    // Code 0 marks a finding that was removed, where the report run above gave code 1 for the same
    // two control points.
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100, 100, 0}, {200, -100, 0}}));
    EXPECT_EQ(g.contours(), 1);
  }
  {  // else the section is split at its inflection by a corner anchor
    Glyph g(kS);
    // With tolerance 1 the controls are too far from the chord to be dropped. The split is at t =
    // 0.5: halving the control polygon gives (50,50), (150,0), (250,-50), then (100,25),
    // (200,-25), and finally the new anchor (150,0).
    g.run(1, 1, 12, false, 1);
    expect_messages({"inflection after dig 1, dphi * [deg] dx 300 dy 0",
                     "    inflection removed by deviding the bezier section\n"});
    EXPECT_EQ(g.points(),
              (std::vector<P>{{12, 0, 0}, {14, 50, 50}, {14, 100, 25}, {13, 150, 0}, {14, 200, -25},
                              {14, 250, -50}, {13, 300, 0}, {13, 300, -300}, {13, 0, -300},
                              {13, 0, 0}}));
    // A split leaves no problem entry, unlike the deletion in the block above.
    EXPECT_EQ(g.count, 0);
  }
  {  // anchors too near the tangent at the split point (125 units, tolerance 260)
    // The controls are now 300 off the chord, beyond 260, so deletion is ruled out. The tangent at
    // the split point (150,0) runs along (100,-150) and passes the outer anchors at about 125,
    // below 260, which rules out the split as well.
    auto steep = kS;
    steep[1].y = 300;
    steep[2].y = -300;
    Glyph g(steep);
    g.run(1, 1, 12, false, 260);
    expect_messages({"inflection after dig 1, dphi * [deg] dx 300 dy 0",
                     "    inflection not removed because of too narrow points\n"});
    EXPECT_EQ(g.points(), steep);
  }
  {  // a split needs room for three points
    // Seven points plus two spare places make nine, but the split outline would have ten.
    Glyph g(kS, 2);
    g.run(1, 1, 12, false, 1);
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_NE(g_messages[1].find("array overflow"), std::string::npos);
    EXPECT_EQ(g.points(), kS);
  }
}

const std::vector<P> kFlat = {{12, 0, 0},      {14, 100, 2},  {14, 200, 2}, {13, 300, 0},
                              {13, 300, -300}, {13, 0, -300}, {13, 0, 0}};

TEST(MirvaleBEChecks, StraightSections) {
  {
    // Both controls lie 2 units off the chord and on the same side, so this is no inflection.
    // Tolerance 5 lets them go, tolerance 1 in the next block does not.
    Glyph g(kFlat);
    g.run(1, 1, 13, false, 5);
    expect_messages({"straight section after dig 1, dphi * [deg]",
                     "straight section removed by deleting points 2 and 3"});
    EXPECT_EQ(g.n, 5);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100, 2, 2}, {200, 2, 2}}));
  }
  {
    Glyph g(kFlat);
    g.run(1, 1, 13, false, 1);
    expect_messages({"straight section after dig 1, dphi * [deg]",
                     "straight section could NOT be removed automatically"});
    EXPECT_EQ(g.points(), kFlat);
    // Code 3 means the finding is still in the outline. A failed correction and a report run both
    // give it; the messages tell them apart.
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100, 2, 3}, {200, 2, 3}}));
  }
  {
    Glyph g(kFlat);
    g.run(1, 1, 13, true, 5);
    expect_messages({"straight section after dig 1, dphi * [deg]"});
    EXPECT_EQ(g.points(), kFlat);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100, 2, 3}, {200, 2, 3}}));
  }
}

TEST(MirvaleBEChecks, ExtremePointsAdjusted) {
  // A section turning about 116 degrees whose first handle is 0.5 off vertical.
  const std::vector<P> arch = {{12, 0, 0},   {14, 0.5f, 40}, {14, 60, 80}, {13, 100, 60},
                               {13, 100, 0}, {13, 0, 0}};
  {
    Glyph g(arch);
    g.run(1, 1, 14, false, 1);
    // The first handle points almost straight up at 89.3 degrees and the last one down at -26.6, a
    // turn of about -116 degrees, which the pattern -1* accepts.
    expect_messages({"extrem point violation at dig 1, dphi -1* [deg]", "control point adjusted, dig 2"});
    std::vector<P> want = arch;
    want[1].x = 0;
    EXPECT_EQ(g.points(), want);
    // After a correction the entry lies on the moved control point (0, 40). When nothing is
    // changed, as in the next two blocks, it lies on the anchor where the section starts and has
    // code 5.
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 40, 4}}));
  }
  {
    Glyph g(arch);
    g.run(1, 1, 14, true, 1);
    expect_messages({"extrem point violation at dig 1, dphi -1* [deg]"});
    EXPECT_EQ(g.points(), arch);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 5}}));
  }
  {  // handles too far off: not corrected
    Glyph g(arch);
    // The handle is 0.5 off vertical, within the tolerance of 1 used above but outside 0.1.
    g.run(1, 1, 14, false, 0.1f);
    expect_messages({"extrem point violation at dig 1, dphi -1* [deg]",
                     "could NOT be corrected automatically"});
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 5}}));
  }
  {  // a quarter arc with axis-parallel handles is no violation
    Glyph g({{12, 0, 0}, {14, 0, 55}, {14, 45, 100}, {13, 100, 100}, {13, 100, 0}, {13, 0, 0}});
    g.run(1, 1, 14, false, 1);
    expect_messages({});
  }
}

// --- aligned lines, short sections, double points ---------------------------------

TEST(MirvaleBEChecks, AlignedLines) {
  // Dig 2 lies 0.5 above the line from (0,0) to (100,0), within the tolerance of 1. Deleting it
  // leaves exactly kSquare.
  const std::vector<P> pts = {{12, 0, 0}, {13, 50, 0.5f}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100},
                              {13, 0, 0}};
  {
    Glyph g(pts);
    g.run(1, 1, 8, false, 1);
    expect_messages({"aligned straight lines at dig  1", "aligned straights removed deleting dig 2"});
    EXPECT_EQ(g.points(), kSquare);
    // Code 6 stands for the deleted point and 7, in the next block, for one that was just
    // reported.
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{50, 0.5f, 6}}));
  }
  {
    Glyph g(pts);
    g.run(1, 1, 8, true, 1);
    expect_messages({"aligned straight lines at dig  1"});
    EXPECT_EQ(g.points(), pts);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{50, 0.5f, 7}}));
  }
  {  // the middle point is a control point: not examined
    Glyph g({{12, 0, 0}, {14, 30, 0}, {14, 70, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100},
             {13, 0, 0}});
    g.run(1, 1, 8, false, 1);
    expect_messages({});
  }
}

// The section from dig 2 joins anchors about 0.71 apart, less than the tolerance of 1. All three
// points after its start anchor are deleted, and each gets its own entry.
TEST(MirvaleBEChecks, ShortBezierSections) {
  const std::vector<P> pts = {{12, 0, 0},     {13, 100, 0},   {14, 100.2f, 0.2f}, {14, 100.4f, 0.4f},
                              {13, 100.5f, 0.5f}, {13, 100, 100}, {13, 0, 100},     {13, 0, 0}};
  {
    Glyph g(pts);
    g.run(1, 1, 15, false, 1);
    expect_messages({"two narrow anchor points from one bezier section after dig 2",
                     "corrected by deleting the bezier section"});
    EXPECT_EQ(g.points(), (std::vector<P>{{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100},
                                          {13, 0, 0}}));
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100.2f, 0.2f, 8}, {100.4f, 0.4f, 8},
                                                  {100.5f, 0.5f, 8}}));
  }
  {
    Glyph g(pts);
    g.run(1, 1, 15, true, 1);
    EXPECT_EQ(g.points(), pts);
    EXPECT_EQ(g.count, 3);
  }
  {  // the last section: its start anchor goes, the closing point stays
    // Removing the three points after the start anchor, as above, would take away the closing
    // point. Digs 3 to 5 go instead, so the outline still ends on its start (0,0).
    const std::vector<P> last = {{12, 0, 0}, {13, 100, 0}, {13, 0.5f, 0.5f}, {14, 0.3f, 0.3f},
                                 {14, 0.1f, 0.1f}, {13, 0, 0}};
    Glyph g(last);
    g.run(1, 1, 15, false, 1);
    expect_messages({"two narrow anchor points from one bezier section after dig 3",
                     "corrected by deleting the bezier section"});
    EXPECT_EQ(g.points(), (std::vector<P>{{12, 0, 0}, {13, 100, 0}, {13, 0, 0}}));
  }
  {  // a contour of one section: only the message
    // This section is the whole contour, so even with correction on it is kept, and no entry is
    // written either.
    const std::vector<P> one = {{12, 0, 0}, {14, 0.3f, 0.3f}, {14, 0.1f, 0.1f}, {13, 0, 0}};
    Glyph g(one);
    g.run(1, 1, 15, false, 1);
    expect_messages({"two narrow anchor points from one bezier section after dig 1"});
    EXPECT_EQ(g.points(), one);
    EXPECT_EQ(g.count, 0);
  }
}

TEST(MirvaleBEChecks, DoublePoints) {
  const std::vector<P> pts = {{12, 0, 0},     {13, 100, 0}, {13, 100.5f, 0.3f}, {13, 100.5f, 0.6f},
                              {13, 100, 100}, {13, 0, 100}, {13, 0, 0}};
  {
    Glyph g(pts);
    g.run(1, 1, 6, false, 1);
    // Both findings name dig 2: once the first neighbour is deleted, (100.5, 0.6) moves up to dig
    // 3 and is compared with dig 2 again. It is 0.78 away, still within 1.
    expect_messages({"double points after dig 2", "corrected by deleting one anchor point",
                     "double points after dig 2", "corrected by deleting one anchor point"});
    EXPECT_EQ(g.points(), kSquare);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100.5f, 0.3f, 10}, {100.5f, 0.6f, 10}}));
  }
  {
    Glyph g(pts);
    g.run(1, 1, 6, true, 1);
    // Nothing is deleted here, so the second pair is dig 3 and dig 4, which are 0.3 apart.
    expect_messages({"double points after dig 2", "double points after dig 3"});
    EXPECT_EQ(g.points(), pts);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100.5f, 0.3f, 11}, {100.5f, 0.6f, 11}}));
  }
}

// --- whole contours -----------------------------------------------------------------

TEST(MirvaleBEChecks, SingleStartPoints) {
  const auto pts = join(kSquare, {{12, 500, 500}});
  for (bool report : {false, true}) {
    // A new glyph for each mode, because the correcting run changes the points and both runs would
    // otherwise share one problem list.
    Glyph g(pts);
    g.run(1, 1, 2, report);
    if (report) {
      expect_messages({"single startpoint at dig 6"});
      EXPECT_EQ(g.points(), pts);
      EXPECT_EQ(g.problems(), (std::vector<Problem>{{500, 500, 13}}));
    } else {
      expect_messages({"single startpoint at dig 6", "corrected by deleting single start point"});
      EXPECT_EQ(g.points(), kSquare);
      EXPECT_EQ(g.problems(), (std::vector<Problem>{{500, 500, 12}}));
      EXPECT_EQ(g.contours(), 1);
    }
  }
}

TEST(MirvaleBEChecks, OpenContours) {
  const std::vector<P> open = {{12, 0, 0}, {13, 100.4f, 0}, {13, 100, 100}, {13, 0, 100}};
  {
    // The lone start point is also open, but this check just points to the single start point
    // option and writes no entry for it. The correcting run also rounds coordinates, so 100.4
    // becomes 100.
    Glyph g(join(open, {{12, 500, 500}}));
    g.run(1, 1, 5, false);
    expect_messages({"open contour found at dig 1", "corrected by adding another point",
                     "open single start point contour found at dig 5",
                     "correction possible by single start point option"});
    EXPECT_EQ(g.points(), (std::vector<P>{{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100},
                                          {13, 0, 0}, {12, 500, 500}}));
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 14}}));
    EXPECT_EQ(g.contours(), 2);
  }
  {  // report only: found, nothing changes (no rounding either)
    Glyph g(open);
    g.run(1, 1, 5, true);
    expect_messages({"open contour found at dig 1"});
    EXPECT_EQ(g.points(), open);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 15}}));
  }
  {  // closed up to the rounding: no finding
    Glyph g({{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0.4f, -0.3f}});
    g.run(1, 1, 5, false);
    expect_messages({});
  }
  {  // a two-point contour gets a third point at its start
    Glyph g({{12, 0, 0}, {13, 100, 0}});
    g.run(1, 1, 5, false);
    EXPECT_EQ(g.points(), (std::vector<P>{{12, 0, 0}, {13, 100, 0}, {13, 0, 0}}));
  }
  {  // no room for the closing point
    // Four points in four places leave no room for the closing point. The entry has code 15, as in
    // a report run, not the 14 of a closed contour.
    Glyph g(open, 0);
    g.run(1, 1, 5, false);
    expect_messages({"open contour found at dig 1", "correction not possible because of array overflow"});
    EXPECT_EQ(g.n, 4);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 15}}));
  }
}

TEST(MirvaleBEChecks, IdenticalContours) {
  // The second square is shifted by half a unit, within the default tolerance of 1, so near copies
  // count as identical too.
  const auto two = join(kSquare, square_at(0, 0.5f));
  {
    Glyph g(two);
    g.run(1, 1, 4, false);
    expect_messages({"identical contours  dig 1 thru 5 and dig 6 thru 10",
                     "double contours corrected by deleting one contour"});
    EXPECT_EQ(g.points(), kSquare);
    ASSERT_EQ(g.count, 5);
    for (const auto& p : g.problems()) EXPECT_EQ(p.code, 16);
  }
  {  // three: the second and the third go; report mode finds each once
    const auto three = join(two, kSquare);
    Glyph c(three), r(three);
    c.run(1, 1, 4, false);
    EXPECT_EQ(c.points(), kSquare);
    r.run(1, 1, 4, true);
    EXPECT_EQ(r.points(), three);
    // Two surplus contours of five points give 10 entries. Reporting each matching pair would give
    // 15, as the second and third squares also match each other.
    ASSERT_EQ(r.count, 10);
    for (const auto& p : r.problems()) EXPECT_EQ(p.code, 17);
  }
  {  // another kind at one point: not identical
    auto other = square_at(0, 0);
    // The coordinates stay the same and just one kind differs, so the positions alone must not
    // decide.
    other[2].k = 15;
    Glyph g(join(kSquare, other));
    g.run(1, 1, 4, false);
    expect_messages({});
  }
}

TEST(MirvaleBEChecks, SequenceOfContours) {
  // The hole comes first on purpose; the expected order has the contour that encloses it in front.
  const auto hole = square_at(25, 25, 50, true);
  const auto outer = square_at(0, 0, 100);
  Glyph g(join(hole, outer));
  // Word 4 of a contour's six, after the two leading words, gets a different value in each
  // contour. The swap below shows that such words move with their contour.
  g.area[2 + 4] = 5;  // colour words
  g.area[2 + 6 + 4] = 7;
  auto before = g.points();
  g.run(1, 3, 1, true);
  expect_messages({"improper sequence of contours !", "new contour # 1 should be old contour # 2",
                   "new contour # 2 should be old contour # 1"});
  EXPECT_EQ(g.points(), before);
  g.run(1, 3, 1, false);
  expect_messages({"improper sequence of contours !", "new contour # 1 should be old contour # 2",
                   "new contour # 2 should be old contour # 1", "sequence of contours corrected"});
  EXPECT_EQ(g.points(), join(outer, hole));
  // The outer square started at dig 6, and that label now stands first.
  EXPECT_EQ(g.labels[0], 6);  // the labels follow their points
  EXPECT_EQ(g.area[2 + 4], 7);
  EXPECT_EQ(g.area[2 + 6 + 4], 5);
  // A second run finds nothing, so the corrected order is itself accepted.
  g.run(1, 3, 1, false);
  expect_messages({});
}

TEST(MirvaleBEChecks, SenseOfRotation) {
  const auto cw = square_at(0, 0, 100, true);
  {
    Glyph g(cw);
    g.run(1, 3, 2, true);
    expect_messages({"improper sense of rotation, contour # 1"});
    EXPECT_EQ(g.points(), cw);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 21}}));
  }
  {
    // Both contours turn the wrong way: the outer one should run counter-clockwise and the hole
    // inside it clockwise. The start points stay in place, as the comparison below shows.
    Glyph g(join(cw, square_at(25, 25, 50, false)));
    g.run(1, 3, 2, false);
    expect_messages({"improper sense of rotation, contour # 1", "corrected sense of rotation, contour # 1",
                     "improper sense of rotation, contour # 2", "corrected sense of rotation, contour # 2"});
    EXPECT_EQ(g.points(), join(square_at(0, 0, 100), square_at(25, 25, 50, true)));
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 20}, {25, 25, 20}}));
    int s, v, f, l, status;
    // The area words must agree with the turned points. The first value read back is 1 for the
    // outer contour and -1 for the hole.
    qk4poi_(g.area.data(), 1, s, v, f, l, status);
    EXPECT_EQ(s, 1);
    qk4poi_(g.area.data(), 2, s, v, f, l, status);
    EXPECT_EQ(s, -1);
    g.run(1, 3, 2, false);
    expect_messages({});
  }
  {
    // Neither the three points that do not return to their start nor the lone point has a
    // direction. Both keep code 21 although correction is on.
    Glyph g({{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {12, 500, 500}});
    g.run(1, 3, 2, false);
    expect_messages({"undefined sense of rotation for possibly open contour # 1",
                     "undefined sense of rotation could NOT be corrected automatically",
                     "undefined sense of rotation for single start point contour # 2",
                     "undefined sense of rotation could NOT be corrected automatically"});
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 21}, {500, 500, 21}}));
  }
  {  // the curve, not its control polygon, decides
    const std::vector<P> ccw = {{12, 0, 0}, {14, 55, 0}, {14, 100, 45}, {13, 100, 100}, {13, 0, 100},
                                {13, 0, 0}};
    Glyph g(ccw);
    g.run(1, 3, 2, false);
    expect_messages({});
    EXPECT_EQ(g.points(), ccw);
  }
}

TEST(MirvaleBEChecks, IntersectingAndSelfOverlappingContours) {
  {
    Glyph g(join(square_at(0, 0), square_at(50, 50)));
    const auto before = g.points();
    g.run(1, 2, 2, false);
    ASSERT_EQ(g_messages.size(), 3u);
    // The two crossings may be reported in either order, so just the first two messages are sorted
    // before they are compared; the closing message stays last.
    std::vector<std::string> sorted(g_messages.begin(), g_messages.begin() + 2);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted[0], "two intersecting contours at x 100 y 50");
    EXPECT_EQ(sorted[1], "two intersecting contours at x 50 y 100");
    EXPECT_EQ(g_messages[2], "intersecting contours could NOT be corrected automatically");
    EXPECT_EQ(g.count, 2);
    EXPECT_EQ(g.pc[0], 23);
    EXPECT_EQ(g.points(), before);
  }
  {
    Glyph g(join(square_at(0, 0), square_at(200, 0)));
    g.run(1, 2, 2, false);
    expect_messages({});
  }
  {
    // The edge y = x meets the edge from (100,0) to (0,50), which is y = 50 - x/2, at x = y =
    // 33.33. The message shows 33, while the entry keeps the fraction.
    const std::vector<P> bow = {{12, 0, 0}, {13, 100, 100}, {13, 100, 0}, {13, 0, 50}, {13, 0, 0}};
    Glyph g(bow);
    g.run(1, 2, 3, true);
    expect_messages({"selfoverlapping contour at x 33 y 33"});
    ASSERT_EQ(g.count, 1);
    EXPECT_EQ(g.pc[0], 22);
    EXPECT_NEAR(g.px[0], 33.33f, 0.1f);
    g.run(1, 2, 3, false);
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[1], "seloverlapping contours could NOT be corrected automatically");
    EXPECT_EQ(g.points(), bow);
  }
  {
    Glyph g(kSquare);
    g.run(1, 2, 3, false);
    expect_messages({});
  }
}

// --- second engine ------------------------------------------------------------------

TEST(MirvaleBEChecks, ControlPointsNearTheirAnchors) {
  // The first handle is 0.5 from its anchor, within the default tolerance of 1. Correction moves
  // it onto the anchor and puts the entry there, whereas a report puts it at the handle's old
  // place.
  const std::vector<P> pts = {{12, 0, 0},   {14, 0.5f, 0}, {14, 100, 50}, {13, 100, 100},
                              {13, 0, 100}, {13, 0, 0}};
  {
    Glyph g(pts);
    g.run(2, 2, 8, false);
    expect_messages({"very narrow control point after dig 1",
                     "corrected by shifting the control point onto the anchor point"});
    auto want = pts;
    want[1].x = 0;
    EXPECT_EQ(g.points(), want);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 24}}));
    g.run(2, 2, 8, false);  // now on the anchor: not reported
    expect_messages({});
  }
  {
    Glyph g(pts);
    g.run(2, 2, 8, true);
    expect_messages({"very narrow control point after dig 1"});
    EXPECT_EQ(g.points(), pts);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0.5f, 0, 25}}));
  }
  {  // towards the next anchor
    Glyph g({{12, 0, 0}, {14, 0, 50}, {14, 99.5f, 100}, {13, 100, 100}, {13, 0, 100}, {13, 0, 0}});
    g.run(2, 2, 8, false);
    expect_messages({"very narrow control point before dig 4",
                     "corrected by shifting the control point onto the anchor point"});
    EXPECT_EQ(g.x[2], 100);
  }
}

TEST(MirvaleBEChecks, SequenceOfPointsStartPoints) {
  {
    auto pts = kSquare;
    // Just the kind of the first point is wrong. The area still names one contour, so the check
    // can find the missing start and set it back to 12.
    pts[0].k = 13;
    Glyph g(pts);
    g.run(2, 2, 9, true);
    expect_messages({"startpoint missing at dig 1"});
    EXPECT_EQ(g.points(), pts);
    // Compared before the correcting run, because that run would append its own entry to the same
    // list.
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 13}}));
    g.run(2, 2, 9, false);
    expect_messages({"startpoint missing at dig 1", "correctet by setting label to 12 = startpoint"});
    EXPECT_EQ(g.points(), kSquare);
  }
  {  // the start lies inside a section (the contour ends on a control point)
    const std::vector<P> pts = {{12, 0, 0},     {14, 0, 20},   {13, 0, 100}, {13, 100, 100},
                                {13, 100, 0},   {14, 20, 0},   {14, 0, 0}};
    Glyph r(pts);
    r.run(2, 2, 9, true);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages[0], "improper startpoint at dig 1");
    EXPECT_EQ(r.points(), pts);
    Glyph g(pts);
    // The contour is turned round to begin at an anchor, here (0,100). The entry still marks the
    // old start (0,0), where the fault was found.
    g.run(2, 2, 9, false);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages[0], "corrected startpoint at dig 1");
    EXPECT_EQ(g.problems()[0], (Problem{0, 0, 12}));
    EXPECT_EQ(g.k[0], 12);
    EXPECT_EQ(g.x[0], 0);
    EXPECT_EQ(g.y[0], 100);  // the first corner anchor
  }
}

TEST(MirvaleBEChecks, SequenceOfPointsControlPointsInTwos) {
  // One row of the table below: an outline that breaks the rule of paired control points, its
  // repair, and what a report run counts. Every row is run four times, with different modes and
  // limits.
  struct Case {
    const char* what;
    std::vector<P> in;
    std::vector<std::string> messages;
    std::vector<P> out;
    Problem problem;
    int reported;  // entries of a report run (a run of control points grows on)
  };
  // The repairs differ. A long run of controls gets an anchor halfway between (60,20) and (80,60),
  // at (70,40); a single control gets a second one on the next anchor; an outline ending on
  // controls gets a corner on the last of them.
  const std::vector<Case> cases = {
      {"three control points in a row",
       {{12, 0, 0}, {14, 30, 0}, {14, 60, 20}, {14, 80, 60}, {14, 100, 80}, {13, 100, 100},
        {13, 0, 100}, {13, 0, 0}},
       {"odd control point at dig 4", "corrected by inserting one more anchorpoint"},
       {{12, 0, 0}, {14, 30, 0}, {14, 60, 20}, {15, 70, 40}, {14, 80, 60}, {14, 100, 80},
        {13, 100, 100}, {13, 0, 100}, {13, 0, 0}},
       {70, 40, 12},
       2},
      {"one control point between two anchors",
       {{12, 0, 0}, {14, 50, 0}, {13, 100, 50}, {13, 100, 100}, {13, 0, 100}, {13, 0, 0}},
       {"odd control point at dig 3", "corrected by inserting one more controlpoint"},
       {{12, 0, 0}, {14, 50, 0}, {14, 100, 50}, {13, 100, 50}, {13, 100, 100}, {13, 0, 100},
        {13, 0, 0}},
       {100, 50, 12},
       1},
      {"a contour ending on two control points",
       {{12, 0, 0}, {13, 100, 0}, {14, 100, 100}, {14, 0, 100}, {12, 500, 500}, {13, 600, 500},
        {13, 500, 500}},
       {"odd control point at dig 5", "corrected by inserting one more cornerpoint"},
       {{12, 0, 0}, {13, 100, 0}, {14, 100, 100}, {14, 0, 100}, {13, 0, 100}, {12, 500, 500},
        {13, 600, 500}, {13, 500, 500}},
       {0, 100, 12},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Glyph r(c.in);
    r.run(2, 2, 9, true);
    EXPECT_EQ(r.points(), c.in);
    // The count can differ from that of a correcting run: the third case reports no entry here,
    // yet its correction records one.
    ASSERT_EQ(r.count, c.reported);
    for (const auto& p : r.problems()) EXPECT_EQ(p.code, 13);
    Glyph g(c.in);
    g.run(2, 2, 9, false);
    expect_messages(c.messages);
    EXPECT_EQ(g.points(), c.out);
    EXPECT_EQ(g.problems(), std::vector<Problem>{c.problem});
    // Bounded by the room of the arrays, not by the problem list: no room, no insertion.
    Glyph full(c.in, 0);
    // No spare places and a problem list of one entry. The refusal must come from the room, with
    // the points unchanged and the entry left at code 13.
    full.run(2, 2, 9, false, 1, -1, 5, 1);
    EXPECT_EQ(full.points(), c.in);
    ASSERT_GE(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[1], "correction not possible because of array overflow");
    ASSERT_EQ(full.count, 1);
    EXPECT_EQ(full.pc[0], 13);
    // A problem list of one entry does not stop an insertion that has room.
    Glyph small(c.in);
    // Same list of one entry but 64 spare places, so a capacity taken from the wrong argument
    // would show up as a missing insertion.
    small.run(2, 2, 9, false, 1, -1, 5, 1);
    EXPECT_EQ(small.points(), c.out);
  }
  {  // a lone control point closing a contour becomes a corner
    Glyph g({{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {14, 0, 100}});
    g.run(2, 2, 9, false);
    expect_messages({"odd control point at dig 4", "corrected by setting label to cornerpoint"});
    // The point changes its kind in place and none is inserted, so the number of points stays at
    // four.
    EXPECT_EQ(g.k[3], 13);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 100, 12}}));
  }
}

// A smooth join with a 5 degree kink between two sections that turn gently the same way.
const std::vector<P> kKink = {{12, 0, 10},       {14, 40, 10},       {14, 60.61f, 6.95f},
                              {13, 100, 0},      {14, 138.64f, -10.35f}, {14, 170, -30},
                              {13, 206.25f, -46.9f}, {13, 206.25f, -100}, {13, 0, -100},
                              {13, 0, 10}};

TEST(MirvaleBEChecks, TangentContinuity) {
  {
    Glyph g(kKink);
    g.run(2, 1, 20, true);
    // The incoming handle falls at 10.0 degrees and the outgoing one at 15.0, which leaves a kink
    // of just under 5 degrees at dig 4.
    expect_messages({"bad tangent continuity dig 4 angle 4.9* [deg]- intended ?"});
    EXPECT_EQ(g.points(), kKink);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100, 0, 26}}));
  }
  {
    Glyph g(kKink);
    g.run(2, 1, 20, false);
    expect_messages({"bad tangent continuity dig 4 angle 4.9* [deg]- intended ?",
                     "bad tangent continuity at dig 4 corrected"});
    EXPECT_EQ(g.k[3], 13);
    // This pins down just that something moved, not where to. The second run below checks that the
    // join now passes.
    EXPECT_NE(g.points(), kKink);
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100, 0, 27}}));
    g.run(2, 1, 20, false);  // smooth now
    expect_messages({});
  }
  {  // a handle of 3 units: whole units alone can turn it by more than 5 degrees
    auto short_handle = kKink;
    // The handle keeps its direction of about -10 degrees but is 3 units long. One unit sideways
    // turns it by about 18 degrees, so the same kink is not reported here.
    short_handle[2] = {14, 97.05f, 0.52f};
    Glyph g(short_handle);
    g.run(2, 1, 20, false);
    expect_messages({});
    EXPECT_EQ(g.points(), short_handle);
  }
  {  // between a line and a curve the kink is not examined
    // The angles at (100,0) are the same as in kKink, but the first side is now a straight line.
    const std::vector<P> line = {{12, 0, 6.95f}, {13, 60.61f, 6.95f}, {13, 100, 0}, {14, 138.64f, -10.35f},
                                 {14, 170, -30}, {13, 206.25f, -46.9f}, {13, 206.25f, -100},
                                 {13, 0, -100}, {13, 0, 6.95f}};
    Glyph g(line);
    g.run(2, 1, 20, false);
    expect_messages({});
  }
}

TEST(MirvaleBEChecks, Peaks) {
  {  // the outline reverses by 176 degrees
    // The way back rises 6.99 over 100 units, which is an angle of 4.0 degrees, below the peak
    // limit of 5. In the second block 10.51 over 100 gives 6 degrees.
    Glyph g({{12, 0, 0}, {13, 100, 0}, {13, 0, 6.99f}, {13, 0, 0}});
    g.run(2, 2, 7, false);
    expect_messages({"peak at dig 2 angle is 3.99* [degrees]- by intention ?",
                     "peak(s) could NOT be corrected automatically"});
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{100, 0, 28}}));
    g.run(2, 2, 7, true);
    expect_messages({"peak at dig 2 angle is 3.99* [degrees]- by intention ?"});
  }
  {  // 174 degrees is no peak
    Glyph g({{12, 0, 0}, {13, 100, 0}, {13, 0, 10.51f}, {13, 0, 0}});
    g.run(2, 2, 7, false);
    expect_messages({});
  }
}

TEST(MirvaleBEChecks, EmptyContours) {
  // The first contour goes out to (100,0) and back and encloses nothing. The square follows as
  // digs 4 to 8 and the lone point as dig 9.
  const auto pts = join(join({{12, 0, 0}, {13, 100, 0}, {13, 0, 0}}, square_at(200, 0)),
                        {{12, 500, 500}});
  {
    Glyph g(pts);
    g.run(2, 2, 10, false);
    // The lone point is still called dig 9 after three points in front of it were removed, so
    // these numbers refer to the outline before the run.
    expect_messages({"empty contour with only 3 digs found, dig 1 thru dig 3",
                     "corrected by removing empty contour",
                     "empty single start point contour at dig 9",
                     "can be corrected by single start point option"});
    EXPECT_EQ(g.points(), join(square_at(200, 0), {{12, 500, 500}}));
    EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 29}, {500, 500, 29}}));
    EXPECT_EQ(g.contours(), 2);
    // Label 4 in first place shows that the labels were moved up together with the points.
    EXPECT_EQ(g.labels[0], 4);
  }
  {
    Glyph g(pts);
    g.run(2, 2, 10, true);
    expect_messages({"empty contour with only 3 digs found, dig 1 thru dig 3",
                     "empty single start point contour at dig 9"});
    EXPECT_EQ(g.points(), pts);
  }
}

TEST(MirvaleBEChecks, Zigzags) {
  // From (100,0) the outline steps back 0.58 units to (99.5, 0.3) and then goes on to the right.
  // This check has no repair, so a correcting run leaves the points alone as well.
  const std::vector<P> pts = {{12, 0, 0},     {13, 100, 0},   {13, 99.5f, 0.3f}, {13, 200, 0.3f},
                              {13, 200, 100}, {13, 0, 100},   {13, 0, 0}};
  Glyph g(pts);
  g.run(2, 1, 7, false);
  expect_messages({"zigzag at dig 2/3", "zigzag(s) could NOT be corrected automatically"});
  EXPECT_EQ(g.points(), pts);
  EXPECT_EQ(g.problems(), (std::vector<Problem>{{100, 0, 30}}));
  Glyph square(kSquare);
  square.run(2, 1, 7, false);
  expect_messages({});
}

TEST(MirvaleBEChecks, UnclosedContoursReturningToTheirStart) {
  // Two later points come within 0.71 and 0.54 of the start, and the outline then goes on to
  // (50,50). Each return is reported, both times at dig 1 and with the start's position.
  Glyph g({{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0.5f, 0.5f}, {13, -0.5f, 0.2f}, {13, 50, 50}});
  g.run(2, 1, 3, false);
  expect_messages({"unclosed contour (SNAIL) at dig 1", "unclosed contour (SNAIL) at dig 1"});
  EXPECT_EQ(g.problems(), (std::vector<Problem>{{0, 0, 31}, {0, 0, 31}}));
  // The closing point of a proper contour also lies on the start, but it must not count as such a
  // return.
  Glyph closed(kSquare);
  closed.run(2, 1, 3, false);
  expect_messages({});
}

// --- conventions ----------------------------------------------------------------------

TEST(MirvaleBEChecks, CodeZeroRunsTheGroupAndAFullListDropsEntries) {
  const auto pts = join(join(kSquare, {{12, 500, 500}}), square_at(1000, 0, 100, true));
  Glyph g(pts);
  // Pretends that 998 entries exist already. The new entry goes behind them at index 998, which
  // shows that an engine appends instead of starting the list afresh.
  g.count = 998;
  g.run(1, 1, 0, true);
  // the single start point (13) fits; more entries would not
  EXPECT_EQ(g.count, 999);
  EXPECT_EQ(g.pc[998], 13);
  Glyph all(pts);
  all.run(1, 3, 0, true);
  EXPECT_EQ(all.count, 2);  // the open single point and the clockwise outer contour
  EXPECT_EQ(all.points(), pts);
  // 1/0 in report mode leaves the glyph as it was
  Glyph rep(kS);
  rep.run(1, 1, 0, true);
  EXPECT_EQ(rep.points(), kS);
}

TEST(MirvaleBEChecks, TwentyArgumentFormInsertsNothing) {
  Glyph g({{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100}});
  // The call is written out because run() passes the point capacity as the last argument, which
  // this form leaves out.
  const int spare = 101, areaCapacity = static_cast<int>(g.area.size()), group = 1, code = 5,
            reportOnly = 0, problemCapacity = 1000;
  const float tol = 1;
  g_messages.clear();
  mirvale_message_proc = record;
  imbe1xx_(spare, g.n, g.k.data(), g.x.data(), g.y.data(), g.area.data(), areaCapacity,
           g.labels.data(), tol, tol, tol, tol, g.px.data(), g.py.data(), g.pc.data(),
           problemCapacity, g.count, group, code, reportOnly);
  mirvale_message_proc = nullptr;
  // The arrays do have 64 spare places, but this form is not told of them and so treats the
  // outline as full.
  EXPECT_EQ(g.n, 4);
  expect_messages({"open contour found at dig 1", "correction not possible because of array overflow"});
}

TEST(MirvaleBEChecks, AnAreaNamingMorePointsThanThereAreIsRefused) {
  Glyph g(kSquare);
  // Changed without rebuild() on purpose: the area still describes five points while the glyph
  // claims three. Both engines must then leave n and the problem list untouched.
  g.n = 3;
  g.run(1, 1, 0, false);
  g.run(2, 2, 0, false);
  EXPECT_EQ(g.n, 3);
  EXPECT_EQ(g.count, 0);
}

}  // namespace
