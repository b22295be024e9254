// The AFM lines of Batch>Metrics: widths and glyph boxes measured from the glyph's origin
// (its left edge) and scaled to the 1000-unit em, wherever the outline lies; the font's
// box over the glyphs.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>

#include "velmora_batch_fixture.h"

namespace {
using namespace velmora_test;

// Each test gets a font of twelve characters, 60 to 71, and a layout table with a row for each of
// them. BatchTest::SetUp runs first because it sets the data folder that WriteLayout writes into.
struct AfmBoundsTest : BatchTest {
  void SetUp() override {
    BatchTest::SetUp();
    std::string layout = "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum\n";
    // A row such as "60;g60;60" names character 60 g60; the export test expects that name back in
    // the N field.
    for (int n = 60; n <= 71; ++n) layout += std::to_string(n) + ";g" + std::to_string(n) + ";" + std::to_string(n) + "\n";
    WriteLayout(layout + "Endtable;;\n");
    font = dir / "a.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 12, 60));  // 60 to 71
    ASSERT_NE(Open(font), nullptr);
  }
  std::string font;
};

// A glyph header alone: total width, LSB, xmin, xmax, ymin, ymax and a point count.
void Header(QKCharData& g, int total, int lsb, int xmin, int xmax, int ymin, int ymax, int points) {
  auto& h = g.m_header;
  h[3] = 65;
  h[7] = static_cast<std::int16_t>(points);
  h[8] = static_cast<std::int16_t>(total);
  h[9] = static_cast<std::int16_t>(lsb);
  // The width comes from the box and the right side bearing takes the rest, so the three add up to
  // the total: 600 with LSB 40 and x from 0 to 500 gives 500 and 60.
  h[10] = static_cast<std::int16_t>(xmax - xmin);
  h[11] = static_cast<std::int16_t>(total - lsb - (xmax - xmin));
  h[12] = static_cast<std::int16_t>(xmin);
  h[13] = static_cast<std::int16_t>(xmax);
  h[14] = static_cast<std::int16_t>(ymin);
  h[15] = static_cast<std::int16_t>(ymax);
}

TEST_F(AfmBoundsTest, CharacterLinesMeasureFromTheOrigin) {
  CVelmoraDoc* doc = frame->m_pFontDoc;
  const std::int16_t keptBody = doc->m_header.Word(QKFontHeader::kBodySize);
  // The left edge is the LSB and the right edge is LSB + xmax - xmin, so 300 to 800 with LSB 40
  // gives 40 to 540. Scaling multiplies by 1000 and divides by the body size: at 2000, 1203
  // becomes 601, -3 becomes -1 and the right edge 998 becomes 499.
  struct Case {
    const char* name;
    int body;
    int total, lsb, xmin, xmax, ymin, ymax, points;
    const char* line;
  } cases[] = {
      {"outline at the origin", 1000, 600, 40, 0, 500, -10, 700, 8, "C 65 ; WX 600 ; N A ; B 40 -10 540 700 ;\n"},
      {"outline placed to the right", 1000, 600, 40, 300, 800, -10, 700, 8, "C 65 ; WX 600 ; N A ; B 40 -10 540 700 ;\n"},
      {"outline placed to the left", 1000, 600, -25, -900, -400, 0, 650, 8, "C 65 ; WX 600 ; N A ; B -25 0 475 650 ;\n"},
      {"half scale cuts toward zero", 2000, 1203, -3, 50, 1051, -3, 1401, 8, "C 65 ; WX 601 ; N A ; B -1 -1 499 700 ;\n"},
      {"no body size: font units", 0, 1203, -3, 0, 1001, -3, 1401, 8, "C 65 ; WX 1203 ; N A ; B -3 -3 998 1401 ;\n"},
      {"a whole em stays whole", 1200, 1200, 120, 7, 967, -240, 960, 8, "C 65 ; WX 1000 ; N A ; B 100 -200 900 800 ;\n"},
      {"no points, no box", 1000, 250, 250, 0, 0, 0, 0, 0, "C 65 ; WX 250 ; N A ; B 0 0 0 0 ;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->m_header.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(c.body);
    const std::string path = dir / "line.afm";
    {
      // The inner block destroys the writer before Slurp reads the file, so nothing is left in its
      // buffers.
      MetricsFileWriter writer(doc, path);
      ASSERT_TRUE(writer.IsOpen());
      QKCharData g;
      Header(g, c.total, c.lsb, c.xmin, c.xmax, c.ymin, c.ymax, c.points);
      writer.WriteAFMCharLine(g, "A", 65);
    }
    EXPECT_EQ(Slurp(path), c.line);
  }
  doc->m_header.Word(QKFontHeader::kBodySize) = keptBody;
}

TEST_F(AfmBoundsTest, FontBoxIsTheUnionOfTheGlyphBoxes) {
  std::fill(std::begin(frame->m_bSelected), std::end(frame->m_bSelected), 0);
  const std::string afm = dir / "font.afm";
  EXPECT_TRUE(ExportMetrics(afm).empty());
  const std::string text = Slurp(afm);

  CVelmoraDoc* doc = frame->m_pFontDoc;
  // Read as unsigned, so a body size above 32767 does not turn negative.
  const int body = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize));
  ASSERT_GT(body, 0);
  auto scaled = [body](long v) { return v * 1000 / body; };
  // The limits start at opposite extremes, so the first glyph with points replaces all four. They
  // stay in font units and are scaled when compared.
  long expectedBox[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  std::map<int, std::vector<long>> expected;
  for (int n = 60; n <= 71; ++n) {
    const Stored s = Get(n);
    std::vector<long> b(4, 0);
    // A glyph without points keeps the box 0 0 0 0 and does not widen the font's box.
    if (s.h[7] > 0) {
      b = {scaled(s.h[9]), scaled(s.h[14]), scaled(s.h[9] + s.h[13] - s.h[12]), scaled(s.h[15])};
      expectedBox[0] = std::min(expectedBox[0], static_cast<long>(s.h[9]));
      expectedBox[1] = std::min(expectedBox[1], static_cast<long>(s.h[14]));
      expectedBox[2] = std::max(expectedBox[2], static_cast<long>(s.h[9] + s.h[13] - s.h[12]));
      expectedBox[3] = std::max(expectedBox[3], static_cast<long>(s.h[15]));
    }
    // The width goes last, at index 4, behind the four box values.
    b.push_back(scaled(static_cast<std::uint16_t>(s.h[8])));
    expected[n] = b;
  }
  const std::regex cLine("^C (\\d+) ; WX (-?\\d+) ; N (\\S+) ; B (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+) ;$");
  std::istringstream in(text);
  std::string line;
  long box[4] = {};
  // The count starts at -1, so a missing StartCharMetrics line fails the comparison with the
  // number of lines.
  int count = -1, lines = 0;
  bool haveBox = false;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::sscanf(line.c_str(), "StartCharMetrics %d", &count) == 1) continue;
    if (std::sscanf(line.c_str(), "FontBBox %ld %ld %ld %ld", &box[0], &box[1], &box[2], &box[3]) == 4) {
      haveBox = true;
      continue;
    }
    if (!std::regex_match(line, m, cLine)) continue;
    ++lines;
    const int n = std::stoi(m[1]);
    // Checked before the lookup: operator[] would insert an empty vector for an unknown number,
    // and e[4] would then read past its end.
    ASSERT_TRUE(expected.count(n)) << line;
    EXPECT_EQ(m[3].str(), "g" + std::to_string(n));
    const std::vector<long>& e = expected[n];
    EXPECT_EQ(std::stol(m[2]), e[4]) << line;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(std::stol(m[4 + k]), e[k]) << line << " value " << k;
  }
  // The loop checks the lines it meets; this count catches characters that have no line.
  EXPECT_EQ(lines, 12);
  EXPECT_EQ(count, lines);
  ASSERT_TRUE(haveBox) << text;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(box[k], scaled(expectedBox[k])) << k;
}
}  // namespace
