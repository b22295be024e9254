// The TrueType hinting back end against outside tools. fontTools disassembles our
// programs into the expected instruction lists and reads our .notdef glyph; a font of
// DejaVu Sans glyphs (our quadratic conversion of its QK glyphs, test hint tables made by
// tests/conversion/check_tt_hinting.py, our glyph programs, the test font program) loads
// every glyph in FreeType with hinting and FT_LOAD_PEDANTIC at 8 to 72 ppem under the
// interpreters 35 and 40 (and so does our .notdef glyph), ftlint finds nothing, and in the hinted outlines the points of
// an edge group share their y and every stem link with a control value has its rounded
// width.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hint_source.h"
#include "real_glyphs.h"
#include "scoped_temp_dir.h"
#include "section_fits.h"
#include "stem_analysis.h"
#include "tt_hint_fixture.h"
#include "tt_instructions.h"
#include "tt_programs.h"

using namespace tthint_test;

namespace {


// The high half of each byte comes first, so 0x4F becomes "4f".
std::string hex(const std::vector<std::uint8_t>& b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::uint8_t v : b) {
    s += digits[v >> 4];
    s += digits[v & 15];
  }
  return s;
}

// Standard error is merged into the result, so that a script's traceback also breaks the tests
// that expect empty output.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

}  // namespace

// Each case pairs program bytes with the instruction text expected from them. The script compares
// them all in one call and must print nothing.
TEST(TrueTypeHintingOutside, FontToolsDisassemblesOurPrograms) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> code;
    std::string expected;
  };
  std::vector<Case> cases;
  // With an empty instruction list, assemble yields the push instructions alone.
  auto push = [](const std::vector<int>& v) {
    std::vector<std::int16_t> a(v.begin(), v.end());
    return assemble(a, {});
  };
  // Values are pushed last to first, which leaves the first one on top of the stack; the expected
  // texts therefore count down. Twenty values need NPUSHB, since PUSHB can push no more than
  // eight.
  std::vector<int> twenty, three_hundred;
  std::string twenty_text = "NPUSHB[]", big_text = "NPUSHB[]", rest_text = "NPUSHB[]";
  for (int i = 0; i < 20; ++i) twenty.push_back(i * 3);
  for (int i = 19; i >= 0; --i) twenty_text += " " + std::to_string(i * 3);
  for (int i = 0; i < 300; ++i) three_hundred.push_back(i % 200);
  // NPUSHB counts in one byte, so 300 values need two instructions: indices 299 to 45 are the
  // first 255 values, 44 to 0 the other 45.
  for (int i = 299; i >= 45; --i) big_text += " " + std::to_string(i % 200);
  for (int i = 44; i >= 0; --i) rest_text += " " + std::to_string(i % 200);
  cases.push_back({"20 bytes", push(twenty), twenty_text});
  cases.push_back({"8 bytes", push({1, 2, 3, 4, 5, 6, 7, 8}), "PUSHB[] 8 7 6 5 4 3 2 1"});
  cases.push_back({"300 bytes", push(three_hundred), big_text + " " + rest_text});
  // 300 does not fit a byte, so the run is split around it: a byte push for 7, a word push for 300
  // and a byte push for 5.
  cases.push_back({"mixed", push({5, 300, 7}), "PUSHB[] 7 PUSHW[] 300 PUSHB[] 5"});
  {
    HintWorkLists w(10);
    w.edges.add({3, 0});
    InstructionStreams s(100, 100);
    EXPECT_EQ(emit_edge_groups(w, s), 0);
    std::vector<std::uint8_t> code;
    ASSERT_EQ(s.finish(100, code), 0);
    // CALL takes the function number 0 from the top. Function 0 then reads the count of further
    // points, here 0, and the point 3.
    cases.push_back({"edge group", code, "PUSHB[] 3 0 0 CALL[]"});
  }
  {
    HintWorkLists w(10);
    for (int g = 0; g < 3; ++g) w.edges.add({g, g});
    // A row holds the point in column 0, its own number in column 2, the reference's number in
    // column 3 and the control value in column 4. The edge rows above supply reference points for
    // the numbers 0 to 2.
    for (int k = 0; k < 3; ++k) w.stems.add({4 + k, 1, 3 + k, k, 7});
    InstructionStreams s(100, 100);
    EXPECT_EQ(emit_stem_links(w, s, 0, 0), 0);
    std::vector<std::uint8_t> code;
    ASSERT_EQ(s.finish(100, code), 0);
    // LOOPCALL takes function 8 and the count 3. Each pass then takes a reference point, a control
    // value and a point: 0, 7, 4 first, then 1, 7, 5 and 2, 7, 6.
    cases.push_back({"stem links", code, "NPUSHB[] 6 7 2 5 7 1 4 7 0 3 8 LOOPCALL[]"});
  }
  {
    // A rectangle with a y edge and a y stem, H = 0: the x points touched, SVTCA[y].
    HintOutline o = make_outline({{{100, 0}, {100, 700}, {400, 700}, {400, 0}}});
    Hints h;
    h.add(1, {0}).add(4, {1, 0, 0}).add(20, {1});
    o.hints = h.table.get();
    GlyphEntry entry;
    std::vector<std::uint8_t> code;
    ASSERT_EQ(build_glyph_program(make_cv({}, {700}), o, code, entry), 0);
    // Read from the top of the stack, the four MDAP touch points 0 to 3. CALL runs function 0 with
    // one further point, aligning 3 to 0. LOOPCALL runs function 4 once: reference 0, one further
    // point, control value 0, point 1, and 2 aligned to it.
    cases.push_back({"glyph", code,
                     "NPUSHB[] 2 1 0 1 0 1 4 3 0 1 0 3 2 1 0 "
                     "MDAP[0] MDAP[0] MDAP[0] MDAP[0] SVTCA[0] CALL[] LOOPCALL[] IUP[1] IUP[0]"});
  }
  {
    GlyphMap* map = nullptr;
    ASSERT_EQ(new_glyph_map(map, 1), 0);
    ASSERT_EQ(build_notdef_glyph(*map, 500, 700, false), 0);
    const auto& d = map->notdef->data;
    // The instructions start after the 10-byte glyph header, two contour ends of 2 bytes each and
    // the 2-byte length, 16 bytes in all. The 35 bytes are NPUSHB with its count, 16 values and 17
    // instructions; a change to the program changes this length.
    cases.push_back({".notdef", std::vector<std::uint8_t>(d.begin() + 16, d.begin() + 16 + 35),
                     "NPUSHB[] 5 6 2 1 4 7 3 0 5 4 2 3 6 7 1 0 "
                     "MDAP[1] ALIGNRP[] MDRP[11100] ALIGNRP[] MDAP[1] ALIGNRP[] MDRP[11100] ALIGNRP[] "
                     "SVTCA[0] "
                     "MDAP[1] ALIGNRP[] MDRP[11100] ALIGNRP[] MDAP[1] ALIGNRP[] MDRP[11100] ALIGNRP[]"});
    free_glyph_map(map);
  }
  cases.push_back({"prep", control_value_program(), "PUSHB[] 68 SCVTCI[] SVTCA[1]"});
  // SMD takes 64ths of a pixel, so 32 sets a minimum distance of half a pixel, and only where the
  // GETINFO test gives a nonzero result.
  cases.push_back({"grey minimum distance", grey_minimum_distance(),
                   "PUSHB[] 96 GETINFO[] PUSHW[] 12288 AND[] IF[] PUSHB[] 32 SMD[] EIF[]"});
  {
    // The numbers are pushed downwards so that the first FDEF takes 0; the position in bodies is
    // therefore the function number the glyph programs call. Reordering the list would break those
    // calls.
    std::string f = "NPUSHB[] 14 13 12 11 10 9 8 7 6 5 4 3 2 1 0";
    const char* bodies[] = {"SLOOP[] MDAP[1] ALIGNRP[]", "MDAP[1] ALIGNRP[]", "SRP1[] SRP2[] IP[]",
                            "SRP1[] SRP2[] SLOOP[] IP[]", "SRP0[] SLOOP[] MIRP[11101] ALIGNRP[]",
                            "SRP0[] SLOOP[] MIRP[10100] ALIGNRP[]", "SRP0[] SLOOP[] MDRP[11101] ALIGNRP[]",
                            "SRP0[] SLOOP[] MDRP[10100] ALIGNRP[]", "SRP0[] MIRP[11101]",
                            "SRP0[] MIRP[10100]", "SRP0[] MDRP[11101]", "SRP0[] MDRP[10100]",
                            "MDRP[00100]", "MDRP[00000]"};
    for (const char* b : bodies) f += std::string(" FDEF[] ") + b + " ENDF[]";
    // Function 14 depends on the number of heights, here 2. It switches to the twilight zone,
    // places point 1 at control value 1 and point 0 at control value 0, and returns to the glyph
    // zone.
    f += " FDEF[] PUSHB[] 1 0 0 1 1 0 SVTCA[0] SZPS[] MIAP[1] MIAP[1] SZPS[] ENDF[]";
    cases.push_back({"font program", font_program(2), f});
  }
  ScopedTempDir tmp;
  const std::string list = tmp / "programs.txt";
  {
    std::ofstream out(list);
    for (const Case& c : cases) out << c.name << "\t" << hex(c.code) << "\t" << c.expected << "\n";
  }
  const std::string output = run(script("disasm '" + list + "'"));
  EXPECT_EQ(output, "");
}

TEST(TrueTypeHintingOutside, NotdefGlyphInFontTools) {
  GlyphMap* map = nullptr;
  ASSERT_EQ(new_glyph_map(map, 1), 0);
  ASSERT_EQ(build_notdef_glyph(*map, 500, 700, false), 0);
  EXPECT_EQ(run(script("notdef " + hex(map->notdef->data) + " 500 700")), "");
  free_glyph_map(map);
}

namespace {

// The glyphs are divided into this many test instances, which can run separately.
constexpr int kShards = 6;

struct TestGlyph : HintedGlyph {
  std::vector<std::uint8_t> program;
  // The program's instruction_counter; the largest one over all glyphs enters the font's stack
  // size.
  int pushed = 0;
  std::vector<std::vector<int>> edge_groups;       // glyph point numbers
  std::vector<std::array<int, 3>> stem_links;      // reference point, point, width
};

// The y edge groups and the stem links with a control value, as the glyph program places
// them.
void expected_placements(TestGlyph& g, const ControlValueRecord& cv) {
  HintOutline& o = g.outline;
  // The order matters: the points are classified first, and the stem links refer to numbers given
  // to zones and edges before them. The marks are cleared at the end so that the outline is left
  // without them.
  classify_hint_points(o);
  HintWorkLists w(o.count);
  const HintCounts counts{cv.stems.count, cv.heights.count};
  find_zone_anchors(o, HintAxis::y, counts, w);
  find_edge_groups(o, HintAxis::y, w);
  find_stem_links(o, HintAxis::y, counts, w);
  // Rows of a group are adjacent, and a change in column 1 opens the next group: rows (0,0),
  // (3,0), (5,1) give the groups {0, 3} and {5}.
  for (int e = 0; e < w.edges.count; ++e) {
    if (e == 0 || w.edges.at(e, 1) != w.edges.at(e - 1, 1)) g.edge_groups.emplace_back();
    g.edge_groups.back().push_back(w.edges.at(e, 0));
  }
  for (int e = 0; e < w.stems.count; ++e) {
    // Adjacent rows with the same number belong to one link; its first point stands for the rest.
    if (e > 0 && w.stems.at(e, 2) == w.stems.at(e - 1, 2)) continue;
    const int cvt = w.stems.at(e, 4);
    // A negative index means the link has no control value, so there is no width to check it
    // against.
    if (cvt < 0) continue;
    const int number = w.stems.at(e, 3);
    // The reference is the first point carrying the wanted number, sought among the edges, then
    // the stems, then the zones. A link whose reference is not found is dropped.
    int ref = -1;
    for (int f = 0; f < w.edges.count && ref < 0; ++f)
      if (w.edges.at(f, 1) == number) ref = w.edges.at(f, 0);
    for (int f = 0; f < w.stems.count && ref < 0; ++f)
      if (w.stems.at(f, 2) == number) ref = w.stems.at(f, 0);
    for (int f = 0; f < w.zones.count && ref < 0; ++f)
      if (w.zones.at(f, 1) == number) ref = w.zones.at(f, 0);
    // Heights come before stems in the control values, so their count is subtracted: with 3
    // heights, control value 5 is the stem at index 2.
    if (ref >= 0)
      g.stem_links.push_back({ref, w.stems.at(e, 0), cv.stems.first[std::size_t(cvt - cv.heights.count)]});
  }
  clear_hint_marks(o);
}

class TrueTypeHintingDejaVu : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(TrueTypeHintingDejaVu, HintedGlyphsLoadPedanticAndKeepTheirEdges) {
  std::string error;
  const auto& font = real_glyphs::dejavu_sans(&error);
  if (font.empty()) GTEST_SKIP() << error;
  ScopedTempDir tmp;
  std::vector<TestGlyph> glyphs;
  // Every second glyph of the shard (every glyph with KORRIN_FULL_FONTS=1).
  const std::size_t per = (font.size() + kShards - 1) / kShards, step = real_glyphs::sample_step(2);
  // The shard size is rounded up so that no glyph at the end is lost: 100 glyphs make shards of
  // 17, and the last one takes 85 to 99.
  for (std::size_t i = GetParam() * per; i < font.size() && i < (GetParam() + 1) * per; i += step) {
    if (font[i].n() < 4) continue;
    TestGlyph g;
    g.name = font[i].name;
    if (!quadratic_outline(font[i], g.outline)) continue;
    glyphs.push_back(std::move(g));
  }
  ASSERT_GT(glyphs.size(), 100u);
  std::vector<int> heights, stems;
  ASSERT_TRUE(make_test_hints(glyphs, tmp.path(), heights, stems));
  ASSERT_EQ(heights.size(), 3u);
  const ControlValueRecord cv = make_cv(heights, stems);
  const int H = int(heights.size());
  int most_pushed = 0, hinted = 0;
  for (TestGlyph& g : glyphs) {
    // A glyph without hints keeps an empty program but still goes into the font and is loaded
    // below.
    if (!g.hints) continue;
    GlyphEntry entry;
    // Messages on standard error are captured and dropped; the status alone decides.
    testing::internal::CaptureStderr();
    const int status = build_glyph_program(cv, g.outline, g.program, entry);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << g.name;
    g.pushed = entry.instruction_counter;
    most_pushed = std::max(most_pushed, g.pushed);
    if (!g.program.empty()) ++hinted;
    testing::internal::CaptureStderr();
    expected_placements(g, cv);
    testing::internal::GetCapturedStderr();
  }
  EXPECT_GT(hinted, int(glyphs.size()) / 2);
  const std::string fontfile = tmp / "hinted.ttf";
  {
    std::ofstream out(tmp / "glyphs.txt");
    for (const TestGlyph& g : glyphs) {
      out << "glyph " << g.name << "\np";
      const HintOutline& o = g.outline;
      int first = 0, points = 0;
      std::vector<int> ends;
      // Each entry of contour_ends is the index of a closing point, which is not written. With the
      // ends 4 and 9, points 0 to 3 and 5 to 8 are written and renumbered, so the font's contour
      // ends are 3 and 7.
      for (int closing : o.contour_ends) {
        for (int i = first; i < closing; ++i)
          out << " " << o.x[std::size_t(i)] << " " << o.y[std::size_t(i)] << " "
              << ((o.flags[std::size_t(i)] & POINT_KIND) == 14 ? 0 : 1);
        points += closing - first;
        ends.push_back(points - 1);
        first = closing + 1;
      }
      out << "\ne";
      for (int e : ends) out << " " << e;
      out << "\ni " << hex(g.program) << " " << g.pushed << "\n";
    }
    // Heights first, then stems: the same order that expected_placements relies on when it turns a
    // control value index into a stem width.
    std::vector<int> cvt(heights);
    cvt.insert(cvt.end(), stems.begin(), stems.end());
    // Our .notdef glyph in place of the font's.
    GlyphMap* map = nullptr;
    ASSERT_EQ(new_glyph_map(map, 1), 0);
    ASSERT_EQ(build_notdef_glyph(*map, 600, 1400, false), 0);
    out << "notdef " << hex(map->notdef->data) << "\n";
    free_glyph_map(map);
    out << "fpgm " << hex(font_program(H)) << "\nprep " << hex(control_value_program()) << "\ncvt";
    for (int v : cvt) out << " " << v;
    // The twilight zone needs one point for each height. The stack covers the largest glyph
    // program, the font program's own need and 16 spare entries.
    out << "\ntwilight " << H << "\nstack " << most_pushed + font_program_stack(H) + 16 << "\n";
  }
  ASSERT_EQ(std::system(script("build '" + std::string(real_glyphs::font_path()) + "' '" + tmp.path() +
                               "' '" + fontfile + "'").c_str()),
            0);
  // ftlint finds nothing.
  for (int ppem : {8, 12, 17, 24, 36, 72}) {
    const std::string lint = run("ftlint -q " + std::to_string(ppem) + " '" + fontfile + "'");
    // Its report is the font's file name and "<name>:  OK." alone.
    std::istringstream lines(lint);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
      if (!line.empty()) ++count;
    EXPECT_TRUE(count == 2 && lint.find(":  OK.") != std::string::npos)
        << ppem << " ppem:\n" << lint.substr(0, 2000);
  }
  FT_Library lib = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  int failures = 0, edge_faults = 0, stem_faults = 0, checked_stems = 0;
  // The face is opened anew for each interpreter version, so the font program runs again under the
  // version just set.
  for (FT_UInt version : {35u, 40u}) {
    ASSERT_EQ(FT_Property_Set(lib, "truetype", "interpreter-version", &version), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(lib, fontfile.c_str(), 0, &face), 0);
    for (int ppem = 8; ppem <= 72; ++ppem) {
      ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem)), 0);
      // Font units to 64ths of a pixel: at 16 ppem with 2048 units per em the factor is 0.5.
      const double scale = ppem * 64.0 / face->units_per_EM;
      const FT_Error notdef = FT_Load_Glyph(face, 0, FT_LOAD_PEDANTIC | FT_LOAD_NO_BITMAP);
      if (notdef && ++failures <= 20)
        ADD_FAILURE() << ".notdef at " << ppem << " ppem, interpreter " << version
                      << ": FreeType error " << notdef;
      else if (face->glyph->outline.n_points != 8 || face->glyph->outline.n_contours != 2)
        ADD_FAILURE() << ".notdef is not ours: " << face->glyph->outline.n_points << " points";
      for (const TestGlyph& g : glyphs) {
        const FT_UInt index = FT_Get_Name_Index(face, const_cast<char*>(g.name.c_str()));
        // Index 0 means the font has no glyph of this name, so there is nothing to compare.
        if (index == 0) continue;
        const FT_Error err = FT_Load_Glyph(face, index, FT_LOAD_PEDANTIC | FT_LOAD_NO_BITMAP);
        if (err) {
          if (++failures <= 20)
            ADD_FAILURE() << g.name << " at " << ppem << " ppem, interpreter " << version
                          << ": FreeType error " << err;
          continue;
        }
        const FT_Outline& out = face->glyph->outline;
        // A point number beyond the loaded outline gives -1 instead of reading past its array.
        auto y = [&](int p) { return p < out.n_points ? long(out.points[p].y) : -1L; };
        for (const auto& group : g.edge_groups)
          for (int p : group)
            if (y(p) != y(group[0]) && ++edge_faults <= 20)
              ADD_FAILURE() << g.name << " at " << ppem << ": edge point " << p << " at " << y(p)
                            << ", its group at " << y(group[0]);
        for (const auto& link : g.stem_links) {
          const long d = std::labs(y(link[1]) - y(link[0]));
          const double exact = link[2] * scale;
          // Widths round to whole pixels, but at least one. One 64th of tolerance either way
          // covers scaling error near a rounding boundary: an exact 96 gives 95 and 97, which
          // round to 64 and 128, and both are accepted. An exact 20 would round to 0 and is raised
          // to 64.
          const long low = std::max(64L, (long(exact - 1) + 32) & ~63L);
          const long high = std::max(64L, (long(exact + 1) + 32) & ~63L);
          ++checked_stems;
          // The counter rises only on a mismatch, and the first 20 are reported in full; this
          // keeps the log readable when one cause affects many sizes.
          if (d != low && d != high && ++stem_faults <= 20)
            ADD_FAILURE() << g.name << " at " << ppem << ": stem " << link[0] << "-" << link[1]
                          << " of " << link[2] << " units is " << d << "/64 px, not " << low;
        }
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  EXPECT_EQ(failures, 0);
  // Guards against passing with hardly any stem links found, in which case the loops above would
  // have compared almost nothing.
  EXPECT_GT(checked_stems, 1000);
}

INSTANTIATE_TEST_SUITE_P(Shards, TrueTypeHintingDejaVu, ::testing::Range(0, kShards));
