// The glyph outline record and its loaders: byte-order readers, layout and sizing, "BS"
// and "QS" glyphs and composites, QI glyphs with their hint types, and the outline
// geometry routines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "font_source.h"
#include "glyph_loaders.h"
#include "glyph_outline.h"
#include "outline_geometry.h"
#include "qi_builder.h"
#include "qi_glyphs.h"
#include "qi_source.h"
#include "sarnet_state.h"
#include "suite_glyph_files.h"
#include "type1_font.h"
#include "type1_glyph.h"

namespace {
using suitetest::BsPoint;
using suitetest::EdgeSpec;
using suitetest::GroupSpec;

struct Loaded {
  FontSource s;
  int open = -1;
  std::vector<unsigned char> buffer = std::vector<unsigned char>(256000);
  GlyphOutline* o = reinterpret_cast<GlyphOutline*>(buffer.data());
  std::size_t header_end = 0, total = 0;
  Loaded(const qitest::TempDir& dir, const std::vector<std::uint8_t>& bytes, const char* name = "f.bin") {
    qitest::WriteFile(dir / name, bytes);
    open = open_font_source((dir / name).c_str(), 1, &s);
  }
  ~Loaded() { close_font_source(&s); }
  int Load(int glyph, std::size_t size = 256000) {
    GlyphLoad g;
    g.glyph = glyph;
    return load_outline_of_kind(&s, g, o, size, &header_end, &total);
  }
  std::vector<std::tuple<int, int, int>> Points() const {
    std::vector<std::tuple<int, int, int>> p;
    for (int i = 0; i < o->point_count; ++i) p.emplace_back(o->kinds[i], o->x.coord[i], o->y.coord[i]);
    return p;
  }
};

std::vector<BsPoint> Square(int x0, int y0, int w, int h) {
  return {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
}

TEST(SarnetGlyphs, ByteOrderReaders) {
  const unsigned char b[4] = {0x12, 0x34, 0x56, 0x78}, m[2] = {0xFF, 0xFE};
  EXPECT_EQ(get_u32(b, 0), 0x12345678u);
  EXPECT_EQ(get_u32(b, 1), 0x78563412u);
  EXPECT_EQ(get_u16(b, 0), 0x1234);
  EXPECT_EQ(get_u16(b, 1), 0x3412);
  EXPECT_EQ(get_i16(m, 0), -2);
  EXPECT_EQ(get_i16(m, 1), -257);
}

TEST(SarnetGlyphs, LayoutSizesTheRecord) {
  std::vector<unsigned char> buffer(65536);
  auto* o = reinterpret_cast<GlyphOutline*>(buffer.data());
  // "QS" and QI glyphs get room for 2P - 1 points (the arcs), "BS" glyphs for P.
  for (auto [kind, want] : {std::pair{kSourceQS, 19}, {kSourceQI, 19}, {kSourceBS, 10}, {kSourceTrueType, 10}}) {
    OutlineSizing z;
    z.P = 10, z.C = 2, z.K = 1, z.A = 3, z.B = 4, z.H = 5;
    std::size_t he = 0, total = 0;
    ASSERT_EQ(layout_outline_record(o, kind, 0, buffer.size(), &he, &total, &z), 0);
    EXPECT_EQ(o->point_capacity, want) << kind;
    EXPECT_EQ(z.E, 4);
    EXPECT_EQ(o->y.edge_capacity, 7);
    // Exactly the total fits; one byte less is refused and leaves the outputs alone.
    OutlineSizing again = {};
    again.P = 10, again.C = 2, again.K = 1, again.A = 3, again.B = 4, again.H = 5;
    std::size_t he2 = 77, total2 = 77;
    EXPECT_EQ(layout_outline_record(o, kind, 0, total, &he2, &total2, &again), 0);
    EXPECT_EQ(total2, total);
    again = {};
    again.P = 10, again.C = 2, again.K = 1, again.A = 3, again.B = 4, again.H = 5;
    he2 = total2 = 77;
    EXPECT_EQ(layout_outline_record(o, kind, 0, total - 1, &he2, &total2, &again), 5000);
    EXPECT_EQ(he2, 77u);
    EXPECT_EQ(total2, 77u);
  }
  // The reference edges go into every list once.
  OutlineSizing z;
  z.P = 4, z.C = 1, z.K = 2, z.B = 1;
  ASSERT_EQ(layout_outline_record(o, kSourceBS, 0, buffer.size(), nullptr, nullptr, &z), 0);
  o->group_count = 2;
  o->y.groups[0].count = 1;
  o->y.groups[0].edges[0] = Edge{100, 0, -1, kEdgeAbsolute};
  o->y.groups[1].count = 0;
  ReferenceEdges r;
  r.count = 4;
  r.values[0] = 0, r.values[1] = 100, r.values[2] = 700;
  add_reference_edges(o, &r);
  EXPECT_EQ(o->y.groups[0].count, 3);
  EXPECT_EQ(o->y.groups[1].count, 3);
  EXPECT_EQ(o->y.groups[1].edges[2].flags, 0x8002);
  EXPECT_EQ(o->y.groups[1].edges[0].flags, 0x8000);
  add_reference_edges(o, &r);
  EXPECT_EQ(o->y.groups[0].count, 3);
  EXPECT_EQ(o->y.groups[1].count, 3);
}

TEST(SarnetGlyphs, BsSquareInBothByteOrders) {
  qitest::TempDir dir;
  for (bool big : {false, true}) {
    SCOPED_TRACE(big);
    suitetest::File f;
    f.big = big;
    suitetest::Glyph g;
    g.code = 65, g.advance = 600, g.lsb = 50, g.width = 300, g.ymax = 400;
    g.contours = {Square(0, 0, 300, 400)};
    g.groups = {GroupSpec{1, {EdgeSpec{0}, EdgeSpec{1, 1, 0}}, {EdgeSpec{0, 0, 254}, EdgeSpec{3, 2, 0}}}};
    f.glyphs = {g};
    Loaded l(dir, f.Build(), big ? "be.bs" : "le.bs");
    ASSERT_EQ(l.open, 0);
    ASSERT_EQ(l.Load(65), 0);
    const GlyphOutline& o = *l.o;
    EXPECT_EQ(o.point_count, 5);
    EXPECT_EQ(o.contour_count, 1);
    EXPECT_EQ(o.contour_ends[0], 4);
    EXPECT_EQ(l.Points(), (std::vector<std::tuple<int, int, int>>{{1, 0, 0}, {1, 300, 0}, {1, 300, 400}, {1, 0, 400}, {1, 0, 0}}));
    EXPECT_EQ(o.advance, 600);
    EXPECT_EQ(o.rsb, 250);
    EXPECT_EQ(o.xmax, 300);
    // Zones: 0, the three header values, then the listed ones.
    ASSERT_EQ(o.y.zone_count, 7);
    EXPECT_EQ(o.y.zones[1], 1400);
    EXPECT_EQ(o.y.zones[6], 30);
    // Edges resolved: absolute x at 0, x 300 relative to it; y relative to zone 1, then 400.
    ASSERT_EQ(o.x.groups[0].count, 2);
    EXPECT_EQ(o.x.groups[0].edges[0].value, 0);
    EXPECT_EQ(o.x.groups[0].edges[1].value, 300);
    EXPECT_EQ(o.x.groups[0].edges[1].reference, 0);
    ASSERT_EQ(o.y.groups[0].count, 2);
    EXPECT_EQ(o.y.groups[0].edges[0].flags & kEdgeZoneReference, kEdgeZoneReference);
    EXPECT_EQ(o.y.groups[0].edges[0].reference, 1);
    EXPECT_EQ(o.y.groups[0].edges[0].value, -1400);
    EXPECT_EQ(o.y.groups[0].edges[1].value, 400);
    EXPECT_EQ(o.y.groups[0].edges[1].flags & 3, 2);
  }
}

TEST(SarnetGlyphs, BsGlyphFailures) {
  qitest::TempDir dir;
  struct Case {
    const char* name;
    suitetest::Glyph g;
    int want;
  };
  std::vector<Case> cases;
  {
    suitetest::Glyph g;
    g.raw = true;
    g.raw_stream = {255, 5, 10, 20};  // flag bits 1 and 4 together
    g.header_points = 1;
    cases.push_back({"bad flag", g, 100});
  }
  {
    suitetest::Glyph g;
    g.contours = {Square(0, 0, 100, 100)};
    g.groups = {GroupSpec{1, {EdgeSpec{1, 0, 2}, EdgeSpec{2, 0, 3}}, {}}};
    cases.push_back({"no anchored edge", g, 113});
  }
  {
    suitetest::Glyph g;
    g.contours = {Square(0, 0, 100, 100)};
    g.groups = {GroupSpec{1, {EdgeSpec{0}, EdgeSpec{1, 0, 2}, EdgeSpec{2, 0, 1}}, {}}};
    cases.push_back({"edges referring to each other", g, 113});
  }
  {
    suitetest::Glyph g;
    g.raw = true;
    g.raw_stream = {255, 0, 10};  // a point without its y byte
    g.header_points = 1;
    cases.push_back({"stream past its block", g, 100});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    suitetest::File f;
    f.glyphs = {c.g};
    Loaded l(dir, f.Build());
    ASSERT_EQ(l.open, 0);
    EXPECT_EQ(l.Load(65), c.want);
  }
}

TEST(SarnetGlyphs, BsZoneReferencesAndHints) {
  qitest::TempDir dir;
  suitetest::File f;
  suitetest::Glyph g;
  g.header_points = 40;
  std::vector<BsPoint> c = Square(0, 0, 200, 300);
  c[0].hint = 8 | 64, c[0].ref = 250;  // zone 5 of a one-byte reference glyph
  c[1].off = true;
  c[2].off = true;
  c.push_back({50, 300});
  g.contours = {c};
  g.groups = {GroupSpec{1, {}, {EdgeSpec{2, 0, 250}}}};
  f.glyphs = {g};
  ASSERT_TRUE(f.one_byte(g));
  Loaded l(dir, f.Build());
  ASSERT_EQ(l.open, 0);
  ASSERT_EQ(l.Load(65), 0);
  const GlyphOutline& o = *l.o;
  ASSERT_GE(o.hint_total, 1);
  EXPECT_EQ(o.hints[0].point, 0);
  EXPECT_EQ(o.hints[0].flags & kRecordZone, kRecordZone);
  EXPECT_EQ(o.hints[0].reference, 5);
  EXPECT_EQ(o.hints[0].flags & kRecordRunStart, kRecordRunStart);  // the off-curve point after it
  EXPECT_EQ(o.y.groups[0].edges[0].reference, 5);
  EXPECT_EQ(o.y.groups[0].edges[0].value, 300 - 20);  // y of point 2 minus zone 5
  // The run ends at point 3 (on-curve, followed by an on-curve point).
  bool end3 = false;
  for (int i = 0; i < o.hint_total; ++i) end3 = end3 || (o.hints[i].point == 3 && (o.hints[i].flags & kRecordRunEnd));
  EXPECT_TRUE(end3);
}

TEST(SarnetGlyphs, QsCurveRuns) {
  qitest::TempDir dir;
  for (bool big : {false, true}) {
    SCOPED_TRACE(big);
    suitetest::File f;
    f.qs = true;
    f.big = big;
    suitetest::Glyph corners, curve;
    corners.code = 70;
    corners.qs = {{{0, 0, 12}, {100, 0, 13}, {100, 100, 13}, {0, 100, 13}, {0, 0, 12}}};
    curve.code = 71;
    curve.qs = {{{0, 0, 12}, {100, 0, 13}, {150, 50, 14}, {100, 100, 14}, {0, 100, 15}, {0, 0, 12}}};
    f.glyphs = {corners, curve};
    Loaded l(dir, f.Build(), big ? "be.qs" : "le.qs");
    ASSERT_EQ(l.open, 0);
    ASSERT_EQ(l.Load(70), 0);
    EXPECT_EQ(l.o->point_count, 5);
    EXPECT_EQ(l.o->contour_ends[0], 4);
    EXPECT_EQ(l.o->hint_total, 0);
    ASSERT_EQ(l.Load(71), 0);
    EXPECT_EQ(l.o->kinds[2], kQkCurve);
    ASSERT_EQ(l.o->hint_total, 2);
    EXPECT_EQ(l.o->hints[0].point, 1);  // the corner before the curve opens the run
    EXPECT_EQ(l.o->hints[0].flags, kRecordRunStart);
    EXPECT_EQ(l.o->hints[1].point, 4);  // the tangent point ends it
    EXPECT_EQ(l.o->hints[1].flags, kRecordRunEnd);
    EXPECT_EQ(l.Load(99), 101);
  }
}

TEST(SarnetGlyphs, Composites) {
  qitest::TempDir dir;
  for (bool qs : {false, true}) {
    SCOPED_TRACE(qs);
    suitetest::File f;
    f.qs = qs;
    suitetest::Glyph base;
    base.code = 65, base.width = 100, base.ymax = 200;
    if (qs) base.qs = {{{0, 0, 12}, {100, 0, 13}, {100, 200, 13}, {0, 200, 13}, {0, 0, 12}}};
    else base.contours = {Square(0, 0, 100, 200)};
    auto composite = [&](int code, suitetest::Component c) {
      suitetest::Glyph g;
      g.code = code, g.advance = 700;
      g.components = {c};
      return g;
    };
    f.glyphs = {base, composite(66, {65, 0, 0, 0, 0, -3}), composite(67, {65, 0, 0, 0, 0, 9000}),
                composite(68, {65, 100, 0, 2048, 0, 0}), composite(69, {65, 30, 40, 0, 0, 4500})};
    Loaded l(dir, f.Build(), qs ? "c.qs" : "c.bs");
    ASSERT_EQ(l.open, 0);
    ASSERT_EQ(l.Load(66), 0);
    const auto mirrored = l.Points();
    EXPECT_EQ(std::get<1>(mirrored[0]), 100);
    EXPECT_EQ(std::get<2>(mirrored[0]), 200);
    EXPECT_EQ(l.o->xmin, 0);
    EXPECT_EQ(l.o->xmax, 100);
    EXPECT_EQ(l.o->component_count, 1);
    ASSERT_EQ(l.Load(67), 0);
    EXPECT_EQ(l.Points(), mirrored);  // half a turn, placed at the origin
    ASSERT_EQ(l.Load(68), 0);
    EXPECT_EQ(l.o->xmin, 100);
    EXPECT_EQ(l.o->xmax, 150);
    EXPECT_EQ(l.o->advance, 700);
    ASSERT_EQ(l.Load(69), 0);  // a quarter turn: 200 wide, 100 high, at (30, 40)
    EXPECT_EQ(l.o->xmin, 30);
    EXPECT_EQ(l.o->xmax, 230);
    EXPECT_EQ(l.o->ymin, 40);
    EXPECT_EQ(l.o->ymax, 140);
  }
  // "BS" components with different reference codings.
  suitetest::File f;
  suitetest::Glyph small, large, mixed;
  small.code = 65, small.contours = {Square(0, 0, 100, 100)};
  large.code = 66;
  std::vector<BsPoint> many;
  for (int i = 0; i < 300; ++i) many.push_back({i, (i % 2) * 10});
  large.contours = {many};
  mixed.code = 67;
  mixed.components = {{65}, {66}};
  f.glyphs = {small, large, mixed};
  Loaded l(dir, f.Build(), "mixed.bs");
  ASSERT_EQ(l.open, 0);
  EXPECT_EQ(l.Load(66), 0);
  EXPECT_EQ(l.o->point_count, 301);
  EXPECT_EQ(l.Load(67), 100);
}

TEST(SarnetGlyphs, ExactBufferSizes) {
  qitest::TempDir dir;
  suitetest::File bs;
  suitetest::Glyph sq, comp;
  sq.code = 65, sq.contours = {Square(0, 0, 100, 100), Square(20, 20, 50, 50)};
  comp.code = 66, comp.components = {{65, 10, 10}, {65, 200, 0}};
  bs.glyphs = {sq, comp};
  Loaded l(dir, bs.Build());
  ASSERT_EQ(l.open, 0);
  for (int code : {65, 66}) {
    SCOPED_TRACE(code);
    ASSERT_EQ(l.Load(code), 0);
    const std::size_t need = l.total;
    EXPECT_EQ(l.Load(code, need), 0);
    EXPECT_EQ(l.Load(code, need - 1), 5000);
  }
}

// QI glyph records made byte by byte: contours of coded points and hint records.
qitest::Record QiRecord(std::uint32_t key, std::vector<std::pair<std::int16_t, std::int16_t>> points,
                        std::int16_t ymin = 100, std::int16_t scale = 1) {
  qitest::Record r;
  r.key = key;
  r.tw = 600, r.lsb = 20, r.xmin = 0, r.xmax = 500, r.ymin = ymin, r.ymax = 700, r.scale = scale;
  r.contours = {{1, 0, 0, static_cast<std::int16_t>(points.size())}};
  r.points = std::move(points);
  return r;
}

struct QiLoaded {
  qitest::TempDir dir;
  Loaded* l = nullptr;
  explicit QiLoaded(const std::vector<qitest::Record>& records, bool big = false) {
    qitest::File f;
    f.big = big;
    f.records = records;
    f.fort = {{140, 0}, {90, 0}};
    auto bytes = f.Build();
    if (big) bytes[2] = bytes[3] = 0;  // the big-endian marker
    l = new Loaded(dir, bytes, "t.qi");
  }
  ~QiLoaded() { delete l; }
};

TEST(SarnetGlyphs, QiPointsAndMetrics) {
  for (auto [scale, big] : {std::pair{1, false}, {2, false}, {1, true}}) {
    SCOPED_TRACE(scale * 10 + big);
    QiLoaded q({QiRecord(65, {{-11, 0}, {-21, -5}, {31, 7}, {-11, 0}}, 100, static_cast<std::int16_t>(scale))}, big);
    ASSERT_EQ(q.l->open, 0);
    ASSERT_EQ(q.l->Load(65), 0);
    const auto p = q.l->Points();
    const int s = scale;
    EXPECT_EQ(p[0], std::make_tuple(12, 10 * s, 99 * s));
    EXPECT_EQ(p[1], std::make_tuple(13, 20 * s, 104 * s));
    EXPECT_EQ(p[2], std::make_tuple(14, 30 * s, 106 * s));
    EXPECT_EQ(q.l->o->advance, 600 * s);
    EXPECT_EQ(q.l->o->ymin, 100 * s);
    EXPECT_EQ(q.l->o->rsb, 600 * s - 20 * s - 500 * s);
    ASSERT_EQ(q.l->o->y.zone_count, 6);
    EXPECT_EQ(q.l->o->y.zones[1], 10000);
    EXPECT_EQ(q.l->o->y.zones[5], 90);
    EXPECT_EQ(q.l->Load(66), 101);
  }
}

TEST(SarnetGlyphs, QiExtremumMarksWithoutHints) {
  // A closed curve: start, then curve points around, back to the start.
  QiLoaded q({QiRecord(65, {{-1, 51}, {51, 1}, {101, 51}, {51, 101}, {1, 51}, {-1, 51}})});
  ASSERT_EQ(q.l->Load(65), 0);
  const GlyphOutline& o = *q.l->o;
  std::vector<std::pair<int, int>> marks;
  for (int i = 0; i < o.hint_total; ++i)
    if (o.hints[i].hint) marks.emplace_back(o.hints[i].point, o.hints[i].hint);
  // Points 2 (x maximum) and 3 (y maximum) lie between curve points; 1 and 4 touch the start.
  EXPECT_EQ(marks, (std::vector<std::pair<int, int>>{{2, 4 | 64}, {3, 64}}));
}

TEST(SarnetGlyphs, QiHintTypes) {
  sarnet::reset_state();
  qitest::Record r = QiRecord(65, {{-1, 1}, {-101, 1}, {-101, -201}, {-51, -251}, {-1, -201}, {-1, 1},
                                    {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {-1, 1}});
  r.contours = {{1, 0, 0, 6}, {1, 0, 0, 6}};
  r.hints = {{15, {1, 4, 0, 1}},        // stem from point 1 to 4: 2 and 3 freed
             {1, {0}},                  // absolute y edge at point 0
             {3, {2, 0}},               // y edge of point 2 against stem value 0
             {4, {5, 0, 7,              // y of point 5 relative to the edge at y(0)
                  3, 3, 8}},            // no edge at y(3): absolute
             {5, {2, 1, 3}},            // no x edge yet: absolute, with the kind bits
             {6, {6}}, {7, {7}}, {8, {8, 1}},
             {9, {9, 6, 0}}, {10, {10, 7, 0}},
             {20, {0}}, {11, {0, 0, 0}}};
  QiLoaded q({r});
  ASSERT_EQ(q.l->open, 0);
  ASSERT_EQ(q.l->Load(65), 0);
  const GlyphOutline& o = *q.l->o;
  auto record = [&](int p) -> const HintRecord* {
    for (int i = 0; i < o.hint_total; ++i)
      if (o.hints[i].point == p) return &o.hints[i];
    return nullptr;
  };
  ASSERT_NE(record(1), nullptr);
  EXPECT_EQ(record(1)->hint, 8 | 32);
  EXPECT_EQ(record(1)->flags & kRecordZone, kRecordZone);
  EXPECT_EQ(record(1)->reference, 5);
  EXPECT_EQ(record(4)->hint, 4 | 32);
  EXPECT_EQ(record(2), nullptr);
  EXPECT_EQ(record(3), nullptr);
  const EdgeGroup& y = o.y.groups[0];
  ASSERT_EQ(y.count, 4);
  EXPECT_EQ(y.edges[0].flags, kEdgeAbsolute | 2);  // point 0 is listed in type 20
  EXPECT_EQ(y.edges[0].value, 100);
  EXPECT_EQ(y.edges[1].flags, kEdgeZoneReference | 1);
  EXPECT_EQ(y.edges[1].reference, 4);
  EXPECT_EQ(y.edges[1].value, 300 - 140);
  EXPECT_EQ(y.edges[2].value, 0);
  EXPECT_EQ(y.edges[3].value, 350);
  EXPECT_EQ(y.edges[2].reference, 0);
  EXPECT_EQ(y.edges[2].stem_class, 7);
  EXPECT_EQ(y.edges[2].flags, 1);
  EXPECT_EQ(y.edges[3].flags, kEdgeAbsolute);  // unlinked: no kind bits
  EXPECT_EQ(o.x.groups[0].edges[0].flags, kEdgeAbsolute | 1);
  EXPECT_EQ(record(6)->hint, 64);
  EXPECT_EQ(record(7)->hint, 4 | 64);
  EXPECT_EQ(record(8)->flags & kRecordZone, kRecordZone);
  EXPECT_EQ(record(9)->hint, 64 | 8);   // linked to the y edge hint of 6
  EXPECT_EQ(record(9)->reference, 6);
  EXPECT_EQ(record(10)->hint, 4 | 64 | 8);
  EXPECT_EQ(record(0), nullptr);  // type 20 marks only points already in use
  EXPECT_EQ(q.l->s.qi->warning, 2);    // type 11 is outside the handled set
  // The warning goes to the first typeface only.
  QiLoaded again({r});
  ASSERT_EQ(again.l->Load(65), 0);
  EXPECT_EQ(again.l->s.qi->warning, 0);
  sarnet::reset_state();
}

TEST(SarnetGlyphs, OutlineGeometry) {
  // Square roots by bisection.
  for (auto [v, s, want, status] : {std::tuple{0, 1, 1, 0}, {1, 1, 2, 0}, {4, 1, 2, 0}, {100, 1, 10, 0}, {101, 1, 10, 0},
                                    {65536, 1, 256, 0}, {0x40000000, 2, 32767, 1}}) {
    std::int32_t root = -1;
    EXPECT_EQ(bisect_sqrt(v, s, &root), status) << v;
    EXPECT_EQ(root, want) << v;
  }
  // Arc flattening at the thresholds.
  FlattenParameters p;
  p.min_bulge = 10, p.threshold[0] = 100, p.threshold[1] = 200, p.threshold[2] = 400, p.bulge_scale = 65536;
  std::int32_t x[16], y[16];
  for (auto [bulge, n] : {std::pair{10, 0}, {-10, 0}, {11, 1}, {100, 1}, {101, 3}, {200, 3}, {201, 7}, {400, 7}, {401, 15}}) {
    EXPECT_EQ(flatten_arc(p, bulge, 0, 0, 1000, 0, x, y), n) << bulge;
    EXPECT_EQ(x[0], 0);
  }
  // The 15 points run from the start to the end side, all bulging one way.
  ASSERT_EQ(flatten_arc(p, 1000, 0, 0, 1000, 0, x, y), 15);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_GT(x[i], x[i - 1]) << i;
    EXPECT_NE(y[i], 0) << i;
    EXPECT_EQ(y[i] > 0, y[8] > 0) << i;
  }
  EXPECT_EQ(x[8], 500);
  double value = 0;
  EXPECT_EQ(arc_sagitta(0, 0, 10, 0, 4, &value), 1);
  ASSERT_EQ(arc_sagitta(0, 0, 10, 0, 5, &value), 0);
  EXPECT_DOUBLE_EQ(value, 20);
  // Point transformation: a half scale and a shift, rounded half away from zero.
  std::int16_t px[2] = {3, -3}, py[2] = {10, 10};
  const std::int32_t m[6] = {32768, 0, 0, 65536, 65536, 0};
  transform_points(m, 2, px, py);
  EXPECT_EQ(px[0], 3);   // 1.5 + 1 = 2.5 -> 3
  EXPECT_EQ(px[1], -1);  // -1.5 + 1 = -0.5 -> -1
  // Zone gaps: the narrowest white space of the band, or the value as it was.
  const std::int32_t P[6] = {50, 40, 30, 40, 50, 60}, Q[6] = {10, 10, 5, 10, 10, 10};
  EXPECT_EQ(zone_gap(0, 5, 1, 3, P, Q, 100, 0), 100 - 35);
  EXPECT_EQ(zone_gap(0, 5, 7, 9, P, Q, 100, 12), 12);
  PairGapInput in;
  in.lo = 0, in.hi = 5;
  in.Z[0] = 1, in.Z[1] = 2, in.Z[2] = 4, in.Z[3] = 2;
  in.g1 = 100, in.g2 = 100;
  EXPECT_EQ(pair_gap(in, P, Q, 0), 100 - 35);
  in.g2 = 300;
  in.flag1[0] = in.flag1[1] = 1;  // both glyphs carry the first flag: the upper band keeps g1
  in.top[0] = in.top[1] = 9;
  const std::int32_t with_flag = pair_gap(in, P, Q, 0);
  in.flag1[1] = 0;
  EXPECT_GE(pair_gap(in, P, Q, 0), with_flag);
}
}  // namespace
