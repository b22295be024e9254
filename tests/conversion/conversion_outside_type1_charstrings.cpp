// Type 1 charstrings read back by outside tools: glyphs of DejaVu Sans prepared as QK
// outlines, a composite Adieresis drawn from subroutines, and a character with hint
// replacement are written by the charstring writer into a small font (our Subrs and
// CharStrings texts as they are, eexec around them). t1utils' t1disasm must read every
// charstring and subroutine as we disassemble them, t1lint must be silent, and fontTools'
// t1Lib must draw every glyph as the prepared outline it came from.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_command.h"
#include "real_glyphs.h"
#include "scoped_temp_dir.h"
#include "type1_charstring_test.h"
#include "type1_fixture.h"
#include "type1_parts_test.h"

namespace {

using Record = t1parts::Record;

int run(const std::string& cmd, std::string* out = nullptr) { return run_command(cmd, out); }

Record prepare_qi(const CharacterRecord& c, float scale) {
  Record r(new_character_record(64, 64), free_character_record);
  EXPECT_EQ(prepare_qi_outline(c, 4.0f, scale, *r), 0);
  return r;
}

// The prepared outline in character space (x from lsb + x - xmin) as expected lines.
std::string expected_lines(const std::string& name, const CharacterRecord& r) {
  std::ostringstream out;
  out << "glyph " << name << "\n";
  const int lsb = static_cast<int>(r.lsb), xmin = static_cast<int>(r.xmin);
  for (int s = 0; s < r.points.count;) {
    int e = s + 1;
    while (e < r.points.count && r.points.kind[std::size_t(e)] != 12) ++e;
    out << "contour";
    for (int i = s; i < e; ++i)
      out << " " << r.points.kind[std::size_t(i)] << " " << lsb + static_cast<int>(r.points.x[std::size_t(i)]) - xmin
          << " " << static_cast<int>(r.points.y[std::size_t(i)]);
    out << "\n";
    s = e;
  }
  return out.str();
}

// The font around our texts: the clear part of the test fonts, the Private dict with
// the Subrs and CharStrings texts unchanged, eexec, the zeros.
std::vector<unsigned char> font_of(const T1EntryText& subrs, const T1EntryText& charstrings) {
  type1_fixture::Font f;
  f.name = "KorrinCharstrings";
  std::string p = "abcddup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}executeonly def\n"
                  "/ND{noaccess def}executeonly def\n/NP{noaccess put}executeonly def\n"
                  "/BlueValues [-20 0 700 720] def\n/password 5839 def\n/MinFeature {16 16} def\n";
  p += "/Subrs " + std::to_string(subrs.entries) + " array\n" + subrs.bytes + "ND\n";
  p += "2 index /CharStrings " + std::to_string(charstrings.entries) + " dict dup begin\n" + charstrings.bytes;
  p += "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile closefile\n";
  std::vector<unsigned char> priv(p.begin(), p.end());
  type1_fixture::encrypt(priv, 55665);
  return type1_fixture::Font::pfb_of(f.clear(), priv, type1_fixture::Font::trailer());
}

// The tokens of t1disasm's text of one charstring ("/name {" or "dup n {" up to "}").
std::string disasm_tokens(const std::string& text, const std::string& head) {
  const std::size_t at = text.find(head + " {");
  if (at == std::string::npos) return "(missing " + head + ")";
  const std::size_t end = text.find('}', at);
  std::istringstream in(text.substr(at + head.size() + 2, end - at - head.size() - 2));
  std::string w, out;
  while (in >> w) out += (out.empty() ? "" : " ") + w;
  return out;
}

TEST(Type1CharstringsOutside, Type1ToolsReadAndDrawOurCharstrings) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  const float scale = 1000.0f / 2048.0f;
  ScopedTempDir dir;
  T1EntryText cs(kT1CharStringsTextMax), subrs(kT1SubrsTextMax);
  T1CharstringState state;
  T1EngineWords engine;
  engine.font[58] = 729;
  engine.font[59] = 547;
  engine.font[60] = -236;
  engine.font[62] = 1000;
  const T1HintSettings hinting{true, false, false};
  std::string expected;

  // The composite first, as the run treats composites before the other characters.
  const auto* ga = real_glyphs::find(glyphs, "A");
  const auto* gd = real_glyphs::find(glyphs, "dieresis");
  ASSERT_TRUE(ga && gd);
  Record a = prepare_qi(*t1parts::qk_record(*ga), scale);
  Record d = prepare_qi(*t1parts::qk_record(*gd), scale);
  // Adieresis: A's contours and the dieresis moved by (35, 190).
  Record both(new_character_record(64, 64), free_character_record);
  {
    Record src(new_character_record(64, 64), free_character_record);
    const int n = a->points.count + d->points.count;
    grow_point_arrays(src->points, static_cast<std::uint32_t>(n));
    src->points.count = n;
    for (int i = 0; i < n; ++i) {
      const bool first = i < a->points.count;
      const CharacterRecord& from = first ? *a : *d;
      const std::size_t k = std::size_t(first ? i : i - a->points.count);
      src->points.kind[std::size_t(i)] = from.points.kind[k];
      src->points.x[std::size_t(i)] = from.points.x[k] + (first ? 0 : 35);
      src->points.y[std::size_t(i)] = from.points.y[k] + (first ? 0 : 190);
    }
    src->advance = a->advance;
    src->lsb = a->lsb;
    delete src->hints;
    src->hints = nullptr;
    ASSERT_EQ(prepare_qb_outline(*src, 1.0f, *both), 0);
  }
  int bx = 0, by = 0, ax = 0, ay = 0;
  ASSERT_EQ(match_component_contours(*both, *a, bx, by), 0);
  ASSERT_EQ(match_component_contours(*both, *d, ax, ay), 0);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(ax, -35);
  EXPECT_EQ(ay, -190);
  auto pc = t1parts::make_part(*both, 300);
  auto pa = t1parts::make_part(*a, 1);
  auto pd = t1parts::make_part(*d, 2);
  pa->part.x_offset = bx, pa->part.y_offset = by;
  pd->part.x_offset = ax, pd->part.y_offset = ay;
  ASSERT_EQ(convert_character_t1(pc->part, pa->part, pd->part, engine, cs, subrs, "Adieresis", true, hinting, {},
                                 state, 4),
            0);
  expected += expected_lines("Adieresis", *both);
  expected += expected_lines("A", *a);
  expected += expected_lines("dieresis", *d);
  ASSERT_EQ(convert_character_t1(pa->part, pa->part, pa->part, engine, cs, subrs, "A", false, hinting, {}, state, 4),
            0);
  ASSERT_EQ(convert_character_t1(pd->part, pd->part, pd->part, engine, cs, subrs, "dieresis", false, hinting, {},
                                 state, 4),
            0);

  // Ordinary characters of every kind of outline, with and without pruning.
  int number = 10;
  for (const char* name : {"O", "g", "e", "s", "B", "percent", "eight", "at", "period"}) {
    const auto* g = real_glyphs::find(glyphs, name);
    ASSERT_TRUE(g) << name;
    Record r = prepare_qi(*t1parts::qk_record(*g), scale);
    auto p = t1parts::make_part(*r, number++);
    const T1HintSettings settings{true, number % 2 == 0, false};
    ASSERT_EQ(convert_character_t1(p->part, p->part, p->part, engine, cs, subrs, name, false, settings, {}, state, 4),
              0)
        << name;
    expected += expected_lines(name, *r);
  }

  // Overlapping stems (0..100 and 50..150) from the hint table: hint replacement.
  {
    Record src(new_character_record(16, 64), free_character_record);
    hint_test::add_rect(*src, 0, 0, 300, 100);
    hint_test::add_rect(*src, 400, 50, 500, 150);
    hint_test::add_hint(*src, 4, {0, 3, 0});
    hint_test::add_hint(*src, 4, {5, 8, 0});
    hint_test::add_hint(*src, 5, {0, 1, 0});
    hint_test::add_hint(*src, 5, {5, 6, 0});
    src->advance = 600;
    src->lsb = 20;
    Record r(new_character_record(16, 64), free_character_record);
    ASSERT_EQ(prepare_qb_outline(*src, 1.0f, *r), 0);
    auto p = t1parts::make_part(*r, 50);
    ASSERT_EQ(convert_qb_character_t1(p->part, p->part, p->part, engine, cs, subrs, "replaced", false, hinting, {},
                                      state, 4),
              0);
    expected += expected_lines("replaced", *r);
    EXPECT_NE(t1cs_test::disassemble_all(cs.bytes)["replaced"].find("4 callsubr"), std::string::npos);
  }
  Record empty(new_character_record(4, 4), free_character_record);
  auto pn = t1parts::make_part(*empty, 1);
  ASSERT_EQ(convert_character_t1(pn->part, pn->part, pn->part, engine, cs, subrs, ".notdef", false, hinting, {},
                                 state, 4),
            0);

  const std::string font = dir / "charstrings.pfb";
  ASSERT_TRUE(type1_fixture::write_file(font, font_of(subrs, cs)));
  const std::string expected_path = dir.Write("expected.txt", expected);

  // t1disasm reads every entry as we do.
  std::string text;
  ASSERT_EQ(run("t1disasm " + font, &text), 0) << text;
  for (const auto& [name, ours] : t1cs_test::disassemble_all(cs.bytes))
    EXPECT_EQ(disasm_tokens(text, "/" + name), ours) << name;
  for (const auto& [n, ours] : t1cs_test::disassemble_all(subrs.bytes))
    EXPECT_EQ(disasm_tokens(text, "dup " + n), ours) << "subr " << n;
  EXPECT_NE(text.find("4 callsubr"), std::string::npos);
  // lcdf-typetools' t1lint finds nothing to say (when it is installed).
  if (run("command -v t1lint") == 0) {
    std::string lint;
    EXPECT_EQ(run("t1lint " + font, &lint), 0) << lint;
    EXPECT_EQ(lint, "");
  }

  if (const char* keep = std::getenv("KORRIN_KEEP_FONT")) type1_fixture::write_file(keep, font_of(subrs, cs));
  // fontTools draws every glyph as its prepared outline.
  std::string out;
  EXPECT_EQ(run(std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/conversion/check_type1_charstrings.py " +
                    font + " " + expected_path,
                &out),
            0)
      << out;
}

}  // namespace
