// Glyph loading against outside tools: Type 1 charstrings of a font assembled by t1asm,
// small TrueType fonts made by fontTools, and QI typefaces that the QI library writes from
// the DejaVu Sans glyphs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "font_source.h"
#include "glyph_loaders.h"
#include "qi_file.h"
#include "qi_glyphs.h"
#include "qi_source.h"
#include "real_glyphs.h"
#include "sfnt_directory.h"
#include "truetype_glyph.h"
#include "type1_font.h"
#include "type1_glyph.h"

namespace {
using Points = std::vector<std::tuple<int, int, int>>;

struct Font {
  FontSource s;
  int open = -1;
  std::vector<unsigned char> buffer = std::vector<unsigned char>(256000);
  GlyphOutline* o = reinterpret_cast<GlyphOutline*>(buffer.data());
  std::size_t header_end = 0, total = 0;
  explicit Font(const std::string& path) { open = open_font_source(path.c_str(), 1, &s); }
  ~Font() { close_font_source(&s); }
  int Load(int glyph, bool by_index = false, std::size_t size = 256000) {
    GlyphLoad g;
    g.glyph = glyph;
    g.by_index = by_index;
    g.y_size = 1000;
    return load_outline_of_kind(&s, g, o, size, &header_end, &total);
  }
  int Named(const char* name) {
    int index = -1;
    if (find_type1_charstring(s.type1, -1, name, &index) != 0) return -1;
    return Load(index, true);
  }
  Points Pts() const {
    Points p;
    for (int i = 0; i < o->point_count; ++i) p.emplace_back(o->kinds[i], o->x.coord[i], o->y.coord[i]);
    return p;
  }
  std::vector<std::pair<int, int>> Edges(char axis, int group) const {
    const EdgeGroup& g = (axis == 'x' ? o->x : o->y).groups[group];
    std::vector<std::pair<int, int>> e;
    for (int i = 0; i < g.count; ++i) e.emplace_back(g.edges[i].value, g.edges[i].flags);
    return e;
  }
};

TEST(SarnetOutsideGlyphs, CharstringCases) {
  qitest::TempDir dir;
  const std::string out = dir / "cases.pfb";
  ASSERT_EQ(std::system(("t1asm -b '" KORRIN_TEST_DATA "/sarnet_charstring_cases.t1txt' '" + out + "'").c_str()), 0);
  Font f(out);
  ASSERT_EQ(f.open, 0);
  // seac: the base glyph, then the accent at (adx, ady) in its own group.
  ASSERT_EQ(f.Named("Aacute"), 0);
  EXPECT_EQ(f.Pts(), (Points{{1, 0, 0}, {1, 300, 700}, {1, 600, 0}, {1, 0, 0},
                             {1, 150, 680}, {1, 250, 780}, {1, 150, 780}, {1, 150, 680}}));
  EXPECT_EQ(f.o->advance, 600);
  EXPECT_EQ(f.o->lsb, 20);
  EXPECT_EQ(f.o->group_count, 2);
  EXPECT_EQ(f.o->contour_count, 2);
  EXPECT_EQ(f.Named("Adieresis"), 338);
  EXPECT_EQ(f.Named("Bacute"), 333);
  // Flex: two curves, the reference point dropped.
  ASSERT_EQ(f.Named("flex"), 0);
  EXPECT_EQ(f.Pts(), (Points{{1, 0, 0}, {1, 100, 0}, {0, 130, 20}, {0, 170, 20}, {1, 200, 20}, {0, 230, 20},
                             {0, 270, 20}, {1, 250, 0}, {1, 350, 0}, {1, 350, 100}, {1, 0, 0}}));
  // Hint replacement: a second group from point 2, with its record.
  ASSERT_EQ(f.Named("hints"), 0);
  EXPECT_EQ(f.o->group_count, 2);
  ASSERT_EQ(f.o->hint_total, 1);
  EXPECT_EQ(f.o->hints[0].point, 2);
  EXPECT_EQ(f.o->hints[0].flags, kRecordNextGroup);
  EXPECT_EQ(f.o->contour_hints[0], 1);
  EXPECT_EQ(f.Edges('y', 0), (std::vector<std::pair<int, int>>{{0, 0x4000}, {0, 0x2200}, {0, 0x100}, {50, 2}}));
  EXPECT_EQ(f.Edges('x', 0), (std::vector<std::pair<int, int>>{{0, 0x4000}, {100, 0x201}, {60, 2}}));
  EXPECT_EQ(f.Edges('y', 1), (std::vector<std::pair<int, int>>{{0, 0x4000}, {300, 0x201}, {40, 2}}));
  // vstem3 reordered by position, then the chain values.
  ASSERT_EQ(f.Named("stems3"), 0);
  EXPECT_EQ(f.Edges('x', 0), (std::vector<std::pair<int, int>>{
                                 {0, 0x4000}, {100, 0x201}, {50, 2}, {150, 1}, {50, 2}, {150, 1}, {50, 2}}));
  EXPECT_EQ(f.o->x.groups[0].edges[3].reference, 2);
  EXPECT_EQ(f.o->x.groups[0].edges[5].reference, 4);
  // div by zero keeps the dividend; callsubr -1 is ignored; two moves make one start.
  ASSERT_EQ(f.Named("divide"), 0);
  EXPECT_EQ(std::get<1>(f.Pts()[0]), 10);
  EXPECT_EQ(std::get<2>(f.Pts()[0]), 20);
  ASSERT_EQ(f.Named("moves"), 0);
  EXPECT_EQ(f.Pts(), (Points{{1, 15, 25}, {1, 115, 25}, {1, 15, 25}}));
  // Limits of the interpreter.
  EXPECT_EQ(f.Named("operands"), 330);
  EXPECT_EQ(f.Named("deep"), 332);
  // Overshoot marks: below the suppression size the zone edge is marked suppressed.
  GlyphLoad small;
  ASSERT_EQ(find_type1_charstring(f.s.type1, -1, "hints", &small.glyph), 0);
  small.by_index = true;
  small.y_size = 10;
  ASSERT_EQ(load_type1_outline(&f.s, small, f.o, f.buffer.size(), &f.header_end, &f.total), 0);
  EXPECT_EQ(f.o->y.groups[0].edges[2].flags & kEdgeOvershootSuppressed, kEdgeOvershootSuppressed);
  // Sized exactly it loads; a byte less is refused.
  int index = -1;
  ASSERT_EQ(find_type1_charstring(f.s.type1, -1, "flex", &index), 0);
  ASSERT_EQ(f.Load(index, true), 0);
  EXPECT_EQ(f.Load(index, true, f.total), 0);
  EXPECT_EQ(f.Load(index, true, f.total - 1), 5000);
  // Reference stems from "D" for a font that declares none; lists already set stay.
  build_reference_stems(&f.s, f.buffer.data(), f.buffer.size());
  ASSERT_EQ(f.s.type1->stem_snap_v_count, 2);
  EXPECT_EQ(f.s.type1->StemSnapV[0], 80);
  EXPECT_EQ(f.s.type1->StemSnapV[1], 90);
  ASSERT_EQ(f.s.type1->stem_snap_h_count, 1);
  EXPECT_EQ(f.s.type1->StemSnapH[0], 20);
  f.s.type1->StemSnapV[0] = 55;
  f.s.type1->stem_snap_v_count = 1;
  build_reference_stems(&f.s, f.buffer.data(), f.buffer.size());
  EXPECT_EQ(f.s.type1->stem_snap_v_count, 1);
  EXPECT_EQ(f.s.type1->StemSnapV[0], 55);
  // The counting pass of an empty charstring.
  Type1Font empty;
  CharStringEntry e;
  empty.charstrings = &e;
  empty.charstrings_count = 1;
  OutlineSizing z;
  EXPECT_EQ(count_charstring(&empty, 0, &z), 201);
  empty.charstrings = nullptr;
}

// Small TrueType fonts made by fontTools' FontBuilder.
const char* kMakeFonts = R"PY(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent, USE_MY_METRICS

def poly(*contours):
    pen = TTGlyphPen(None)
    for c in contours:
        pen.moveTo(c[0])
        for p in c[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()

def comp(name, x, y, flags=0):
    c = GlyphComponent()
    c.glyphName, c.x, c.y, c.flags = name, x, y, flags
    return c

names = [".notdef", "space", "tri", "two", "ten", "twenty", "pair", "offset", "metrics"]
glyphs = {
    ".notdef": poly([(0, 0), (400, 0), (400, 600)]),
    "space": Glyph(),
    "tri": poly([(40, 0), (400, 0), (200, 500)]),
    "two": poly([(0, 0), (300, 0), (150, 400)], [(500, 0), (800, 0), (650, 400)]),
    "ten": poly([(i * 10, (i % 2) * 50) for i in range(10)]),
    "twenty": poly([(i * 10, 0) for i in range(10)], [(i * 10, 100) for i in range(10)]),
}
for name, parts in (("pair", [comp("ten", 0, 0), comp("twenty", 0, 300)]),
                    ("offset", [comp("tri", -1, 2)]),
                    ("metrics", [comp("tri", 0, 0), comp("two", 10, 0, USE_MY_METRICS)])):
    g = Glyph()
    g.numberOfContours = -1
    g.components = parts
    glyphs[name] = g
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(names)
fb.setupCharacterMap({0x41: "tri"})
fb.setupGlyf(glyphs)
advances = {".notdef": 500, "space": 250, "tri": 700, "two": 900, "ten": 700, "twenty": 700,
            "pair": 700, "offset": 700, "metrics": 700}
fb.setupHorizontalMetrics({n: (advances[n], 0) for n in names})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupOS2()
fb.setupPost()
fb.setupNameTable({"familyName": "Probe", "styleName": "Regular"})
fb.save(sys.argv[1])
)PY";

TEST(SarnetOutsideGlyphs, SmallTrueTypeFonts) {
  qitest::TempDir dir;
  const std::string script = dir / "make.py", path = dir / "probe.ttf";
  std::ofstream(script) << kMakeFonts;
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + path + "'").c_str()), 0);
  Font f(path);
  ASSERT_EQ(f.open, 0);
  EXPECT_EQ(f.s.tt.glyphs, 9);
  // numberOfHMetrics: the advances that repeat at the end are stored once.
  EXPECT_EQ(f.s.tt.hmetrics, 5);
  ASSERT_EQ(f.Load(1), 0);  // the empty glyph: metrics, no points, zero box
  EXPECT_EQ(f.o->point_count, 0);
  EXPECT_EQ(f.o->advance, 250);
  EXPECT_EQ(f.o->xmax, 0);
  EXPECT_EQ(f.Load(9), 5013);
  ASSERT_EQ(f.Load(2), 0);  // a triangle shifted to x min 0: four points
  EXPECT_EQ(f.Pts(), (Points{{1, 0, 0}, {1, 360, 0}, {1, 160, 500}, {1, 0, 0}}));
  EXPECT_EQ(f.o->contour_ends[0], 3);
  EXPECT_EQ(f.o->advance, 700);
  EXPECT_EQ(f.o->lsb, 0);  // as hmtx has it
  ASSERT_EQ(f.Load(3), 0);
  EXPECT_EQ(f.o->contour_ends[0], 3);
  EXPECT_EQ(f.o->contour_ends[1], 7);
  // A composite of 10 and 20 points (1 and 2 contours) needs 33 points and 3 contours.
  const unsigned char* d = nullptr;
  std::size_t n = 0;
  ASSERT_EQ(locate_truetype_glyph(&f.s, 6, &d, &n), 0);
  int points = 0, contours = 0;
  ASSERT_EQ(count_truetype_glyph(&f.s, d, n, &points, &contours), 0);
  EXPECT_EQ(points, 33);
  EXPECT_EQ(contours, 3);
  ASSERT_EQ(f.Load(6), 0);
  EXPECT_EQ(f.o->point_count, 33);
  EXPECT_EQ(f.o->contour_ends[2], 32);
  // Byte offsets -1 and 2 move the component.
  ASSERT_EQ(f.Load(7), 0);
  EXPECT_EQ(f.o->ymin, 2);
  EXPECT_EQ(std::get<2>(f.Pts()[2]), 502);
  // The second component's metrics (use-my-metrics) give the advance.
  ASSERT_EQ(f.Load(8), 0);
  EXPECT_EQ(f.o->advance, 900);
  EXPECT_EQ(f.o->metrics_from_component, 1);
  // Sized exactly it loads; a byte less is refused.
  ASSERT_EQ(f.Load(6), 0);
  EXPECT_EQ(f.Load(6, false, f.total), 0);
  EXPECT_EQ(f.Load(6, false, f.total - 1), 5000);
  // A composite that contains itself fails instead of recursing; the checksum is mended so
  // that the font still opens.
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> img((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = static_cast<std::size_t>(d - f.s.image);
  img[at + 12] = 0, img[at + 13] = 6;  // the first component is glyph 6 itself
  const std::uint32_t glyf = f.s.tt.offset[kTTGlyf], glyf_len = f.s.tt.length[kTTGlyf];
  const std::uint32_t sum = sfnt_table_checksum(img.data() + glyf, glyf_len);
  const std::size_t tables = img[4] << 8 | img[5];
  for (std::size_t t = 0; t < tables; ++t) {
    unsigned char* rec = img.data() + 12 + 16 * t;
    if (std::memcmp(rec, "glyf", 4) == 0)
      for (int k = 0; k < 4; ++k) rec[4 + k] = static_cast<unsigned char>(sum >> (24 - 8 * k));
  }
  const std::string bad = dir / "recursive.ttf";
  std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(img.data()), static_cast<std::streamsize>(img.size()));
  Font r(bad);
  ASSERT_EQ(r.open, 0);
  EXPECT_EQ(r.Load(6), 7011);
  EXPECT_EQ(r.Load(2), 0);
}

TEST(SarnetOutsideGlyphs, QiTypefacesFromRealGlyphs) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  qitest::TempDir dir;
  // Units as they are; then advance widths beyond 16 bits, which make the library store
  // the doubled format.
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    const std::string path = dir / (wide ? "b.qi" : "a.qi");
    QI_FILE* file = nullptr;
    int st = -1;
    qifile_command(qi::kCreate, file, path.c_str(), 0, st);
    ASSERT_EQ(st, 0);
    std::vector<long> written;
    for (std::size_t i = 0; i < glyphs.size() && written.size() < 400; i += 7) {
      const auto& g = glyphs[i];
      if (g.n() < 2) continue;
      qitest::Glyph q;
      for (int k = 0; k < g.n(); ++k) q.Add(g.kinds[k], g.x[k], g.y[k]);
      q.Finish(wide ? 40000.0f : static_cast<float>(g.advance), static_cast<float>(g.lsb));
      long number = static_cast<long>(written.size()) + 32;
      qifile_char_op(qi::kWrite, file, number, q.h, q.area.data(), static_cast<int>(q.area.size()), q.kinds.data(),
                     q.x.data(), q.y.data(), q.Points(), st);
      ASSERT_EQ(st, 0) << g.name;
      written.push_back(number);
    }
    qifile_command(qi::kSave, file, nullptr, 0, st);
    ASSERT_EQ(st, 0);
    Font f(path);
    ASSERT_EQ(f.open, 0);
    int doubled = 0;
    for (long number : written) {
      SCOPED_TRACE(number);
      qitest::Glyph back;
      back.kinds.resize(4000), back.x.resize(4000), back.y.resize(4000);
      long n = number;
      qifile_char_op(qi::kRead, file, n, back.h, back.area.data(), static_cast<int>(back.area.size()),
                     back.kinds.data(), back.x.data(), back.y.data(), 4000, st);
      ASSERT_EQ(st, 0);
      ASSERT_EQ(f.Load(static_cast<int>(number)), 0);
      const int count = static_cast<int>(back.h[7]);
      ASSERT_EQ(f.o->point_count, count);
      doubled += get_i16_le(f.s.qi->glyph.header + 22) == 2;  // the format word
      for (int k = 0; k < count; ++k) {
        ASSERT_EQ(f.o->kinds[k], back.kinds[k]) << k;
        ASSERT_EQ(f.o->x.coord[k], std::lround(back.x[k] - back.h[12])) << k;
        ASSERT_EQ(f.o->y.coord[k], std::lround(back.y[k])) << k;
      }
      if (!wide) { EXPECT_EQ(f.o->advance, std::lround(back.h[8])); }
    }
    if (wide) EXPECT_EQ(doubled, static_cast<int>(written.size()));
    else EXPECT_EQ(doubled, 0);
    qifile_command(qi::kClose, file, nullptr, 0, st);
  }
}
}  // namespace
