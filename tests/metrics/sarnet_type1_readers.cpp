// The one Type 1 font-file reader through both of its callers: the Type 1 import's parser
// and the metrics library's font source. Each damaged font gives each caller its own
// status; the fonts both take give both the same charstrings.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "font_source.h"
#include "qi_glyphs.h"
#include "sarnet_state.h"
#include "sarnet_test_fonts.h"
#include "type1_font.h"
#include "type1_import.h"

namespace {
using Glyphs = std::vector<std::pair<std::string, std::string>>;  // name, plain charstring

struct Read {
  int importStatus = -1, metricsStatus = -1;
  Glyphs imported, opened;
};

Read ReadBoth(const qitest::TempDir& dir, const std::string& bytes) {
  const std::string path = dir / "font.pfb";
  t1test::Save(path, bytes);
  Read r;
  std::vector<unsigned char> buffer;
  std::size_t length = 0;
  r.importStatus = read_font_file(path.c_str(), buffer, length);
  type1::ParsedFont font;
  if (r.importStatus == 0) r.importStatus = parse_type1_font(buffer.data(), length, font, nullptr);
  if (r.importStatus == 0)
    for (const type1::CharString& g : font.glyphs)
      r.imported.emplace_back(g.name, std::string(reinterpret_cast<const char*>(g.data), g.length));
  sarnet::reset_state();
  FontSource s;
  r.metricsStatus = open_font_source(path.c_str(), 1, &s);
  if (r.metricsStatus == 0 && s.type1)
    for (int i = 0; i < s.type1->charstrings_count; ++i) {
      const CharStringEntry& e = s.type1->charstrings[i];
      if (e.name[0] != '.') r.opened.emplace_back(e.name, std::string(reinterpret_cast<const char*>(e.data), e.length));
    }
  close_font_source(&s);
  return r;
}

// The font as PFB segments: the clear text up to its eexec line, the private part, the
// trailer, the end marker.
std::string Pfb(const std::string& font) {
  const std::size_t binary = font.find("eexec\n") + 6;
  const std::size_t trailer = font.rfind("\n0000000000") + 1;
  std::string out;
  auto segment = [&](int type, const std::string& body) {
    const std::size_t n = body.size();
    out += static_cast<char>(0x80);
    out += static_cast<char>(type);
    for (int k = 0; k < 4; ++k) out += static_cast<char>(n >> (8 * k) & 0xff);
    out += body;
  };
  segment(1, font.substr(0, binary));
  segment(2, font.substr(binary, trailer - binary));
  segment(1, font.substr(trailer));
  return out + "\x80\x03";
}

// The font with its private part in hexadecimal digits, 64 a line.
std::string Hex(const std::string& font) {
  const std::size_t e = font.find("eexec\n") + 6;
  const std::size_t trailer = font.rfind("\n0000000000");
  std::string out = font.substr(0, e);
  char b[3];
  for (std::size_t i = e; i < trailer; ++i) {
    std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(font[i]));
    out += b;
    if ((i - e) % 32 == 31) out += "\n";
  }
  return out + t1test::Trailer();
}

t1test::Font WithGlyphs(const std::string& glyphs) {
  t1test::Font f;
  f.glyphs = "2 index /CharStrings 2 dict dup begin\n" + glyphs + "end\n";
  return f;
}

TEST(SarnetType1Readers, EachCallerKeepsItsStatus) {
  const std::string body = "\x8b\xf7";  // the small font's "A"
  const Glyphs a = {{"A", body}};
  t1test::Font plain;  // charstrings not encrypted, no prefix
  plain.priv = "dup /Private 8 dict dup begin\n/lenIV -1 def\n";
  plain.glyphs = "2 index /CharStrings 1 dict dup begin\n/A 2 RD " + body + " ND\nend\n";
  std::string cut = Pfb(t1test::Font().Build());
  cut.resize(cut.find("eexec\n") + 6 + 6 + 50);
  std::string badDigit = Hex(t1test::Font().Build());
  badDigit[badDigit.find("eexec\n") + 20] = 'x';
  const struct Case {
    const char* what;
    std::string bytes;
    int importStatus, metricsStatus;
    Glyphs glyphs;  // what both list when both take the font
  } cases[] = {
      {"a binary font", t1test::Font().Build(), 0, 0, a},
      {"the font as a PFB", Pfb(t1test::Font().Build()), 0, 0, a},
      {"the font in hexadecimal digits", Hex(t1test::Font().Build()), 0, 0, a},
      {"a PFB cut inside its binary segment", cut, 1, 1, {}},
      {"a hexadecimal section with a bad digit", badDigit, 5208, 5208, {}},
      {"a charstring running past the section", WithGlyphs("/A 99999 RD abcd ND\n").Build(), 2003, 1, {}},
      {"an entry without its length", WithGlyphs("/A RD abcd ND\n").Build(), 2002, 1, {}},
      {"a charstring shorter than its prefix", WithGlyphs("/A 3 RD abc ND\n").Build(), 2003, 1, {}},
      // The import takes a charstring of its prefix alone; the metrics library wants a byte more.
      {"a charstring of its prefix alone", WithGlyphs("/A 4 RD abcd ND\n").Build(), 0, 1, {{"A", ""}}},
      {"CharStrings without RD tokens", WithGlyphs("/A 5 XX abcde ND\n").Build(), 0, 0, {}},
      {"lenIV -1: plain charstrings", plain.Build(), 0, 0, a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qitest::TempDir dir;
    const Read r = ReadBoth(dir, c.bytes);
    EXPECT_EQ(r.importStatus, c.importStatus);
    EXPECT_EQ(r.metricsStatus, c.metricsStatus);
    if (c.importStatus == 0) EXPECT_EQ(r.imported, c.glyphs);
    if (c.metricsStatus == 0) EXPECT_EQ(r.opened, c.glyphs);
  }
}
}  // namespace
