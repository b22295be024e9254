// Font sources on real fonts and outside tools: the sfnt lookup of installed TrueType and
// OpenType fonts whose checksums fontTools verifies, and a font made by t1asm that uses
// StandardEncoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "font_source.h"
#include "qi_builder.h"
#include "qi_glyphs.h"
#include "sfnt_directory.h"
#include "type1_font.h"

namespace {
std::vector<std::uint8_t> FileBytes(const char* path) { return qitest::ReadFile(path); }

// fontTools reads every table of the font with its checksum verified.
bool FontToolsVerifies(const char* path) {
  // `checkChecksums=2` makes a mismatch raise rather than only log, so python exits non-zero.
  // GlyphOrder is skipped because fontTools lists it as a key although no such table exists in the
  // file. The path sits in single quotes for the shell, so it must not contain one.
  const std::string cmd = std::string("/usr/bin/python3 -c \"import sys; from fontTools.ttLib import TTFont; "
                                      "f = TTFont(sys.argv[1], checkChecksums=2); [f.getTableData(t) for t in f.keys() if t != 'GlyphOrder']\" '") +
                          path + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST(SarnetOutside, SfntLookupOfRealFonts) {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                           "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf"}) {
    SCOPED_TRACE(path);
    auto img = FileBytes(path);
    ASSERT_FALSE(img.empty());
    // Checked first, so that a checksum failure from the lookup below can't be blamed on the font.
    ASSERT_TRUE(FontToolsVerifies(path));
    const std::size_t tables = img[4] << 8 | img[5];
    ASSERT_GT(tables, 5u);
    for (std::size_t t = 0; t < tables; ++t) {
      // The sfnt header takes 12 bytes and each directory record 16: tag, checksum, offset,
      // length, all big-endian. Record 2 thus starts at byte 44 and its table offset at byte 52.
      const std::uint8_t* rec = img.data() + 12 + 16 * t;
      const std::uint32_t tag = std::uint32_t{rec[0]} << 24 | rec[1] << 16 | rec[2] << 8 | rec[3];
      std::uint32_t off = 0, len = 0;
      EXPECT_EQ(find_sfnt_image_table(img.data(), img.size(), tag, &off, &len), 0)
          << std::string(reinterpret_cast<const char*>(rec), 4);
      EXPECT_EQ(off, std::uint32_t{rec[8]} << 24 | rec[9] << 16 | rec[10] << 8 | rec[11]);
    }
    std::uint32_t off = 0, len = 0;
    EXPECT_EQ(find_sfnt_image_table(img.data(), img.size(), sfnt_tag("XYZW"), &off, &len), 7000);
    // The offset of `head` found here places both edits below, hence the fatal assertion.
    ASSERT_EQ(find_sfnt_image_table(img.data(), img.size(), sfnt_tag("head"), &off, &len), 0);
    FontSource s;
    s.image = img.data();
    s.length = static_cast<long>(img.size());
    EXPECT_TRUE(is_truetype_image(&s));
    auto magic = img;
    // Byte 12 of `head` begins its magic number, so 0x5F becomes 0x5E.
    magic[off + 12] ^= 1;
    s.image = magic.data();
    EXPECT_FALSE(is_truetype_image(&s));
    auto changed = img;
    // Byte 20 lies in the creation date, past the magic number, so only the checksum betrays the
    // change: the table's sum of 32-bit words shifts by 0x40000000.
    changed[off + 20] ^= 0x40;
    EXPECT_EQ(find_sfnt_image_table(changed.data(), changed.size(), sfnt_tag("head"), &off, &len), 7002);
    // 40 bytes hold the header and one whole record, less than the directory of more than five
    // tables needs.
    EXPECT_EQ(find_sfnt_image_table(img.data(), 40, sfnt_tag("head"), &off, &len), 7001);
  }
}

TEST(SarnetOutside, T1asmFontWithStandardEncoding) {
  qitest::TempDir dir;
  // `-b` writes the binary PFB form and `-a` the hexadecimal PFA form; both must give the same
  // values.
  for (const char* form : {"-b", "-a"}) {
    SCOPED_TRACE(form);
    const std::string out = dir / (std::string("f") + form + ".font");
    const std::string cmd = std::string("t1asm ") + form + " '" KORRIN_TEST_DATA "/sarnet_standard_encoding.t1txt' '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    FontSource s;
    ASSERT_EQ(open_font_source(out.c_str(), 1, &s), 0);
    const Type1Font& f = *s.type1;
    EXPECT_EQ(std::string(f.FontName.text, f.FontName.length), "SeedFont");
    EXPECT_EQ(std::string(f.version.text, f.version.length), "001.000");
    EXPECT_EQ(f.ItalicAngle, -12);
    EXPECT_EQ(f.StdVW, 85);
    EXPECT_EQ(f.overshoot_size, 40);
    EXPECT_EQ(f.FontBBox[1], -200);
    EXPECT_EQ(s.char_count, 2);
    EXPECT_EQ(f.primary_set.count, 1);
    const char* name = nullptr;
    ASSERT_EQ(type1_code_name(&s, 65, &name), 0);
    EXPECT_STREQ(name, "A");
    // Compares addresses, not names: the source must point at the shared table itself, which it
    // therefore doesn't own.
    EXPECT_EQ(s.encoding, const_cast<const char**>(standard_encoding_table()));
    EXPECT_EQ(s.owns_encoding, 0);
    char* scheme = nullptr;
    ASSERT_EQ(type1_encoding_scheme(&s, &scheme), 0);
    EXPECT_STREQ(scheme, "AdobeStandardEncoding");
    // The scheme string is handed over to the caller, unlike the glyph name above.
    std::free(scheme);
    int index = -1;
    ASSERT_EQ(find_type1_charstring(s.type1, -1, "A", &index), 0);
    EXPECT_EQ(index, 1);
    close_font_source(&s);
  }
}
}  // namespace

namespace {
// Damaged copies of a real PFB: cut, with flipped bits and with over-long segment
// lengths, open with one of the statuses of the sources and never read out of bounds.
TEST(SarnetOutside, DamagedRealType1Fonts) {
  const auto good = FileBytes("/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb");
  // Also keeps the modulo by the size and the writes to bytes 2 to 5 below valid.
  ASSERT_GT(good.size(), 10000u);
  qitest::TempDir dir;
  const std::string path = dir / "d.pfb";
  auto open = [&](const std::vector<std::uint8_t>& bytes) {
    qitest::WriteFile(path, bytes);
    FontSource s;
    const int st = open_font_source(path.c_str(), 1, &s);
    if (st == 0 && s.kind == kSourceType1)
      for (int code = 0; code < 256; ++code) {
        const char* name = nullptr;
        type1_code_name(&s, code, &name);
      }
    // Runs after a failed open too, so closing has to cope with whatever state that leaves.
    close_font_source(&s);
    return st;
  };
  // 0 belongs here because a flipped bit may land where opening doesn't notice it.
  const int allowed[] = {0, 1, 22, 99, 5208};
  auto is_allowed = [&](int st) { return std::find(std::begin(allowed), std::end(allowed), st) != std::end(allowed); };
  // Gives at most 97 cuts, starting with an empty file and never reaching the full size; 10001
  // bytes would give steps of 104, the last cut at 9984.
  for (std::size_t cut = 0; cut < good.size(); cut += good.size() / 97 + 1) {
    std::vector<std::uint8_t> b(good.begin(), good.begin() + static_cast<long>(cut));
    EXPECT_TRUE(is_allowed(open(b))) << cut;
  }
  std::uint32_t seed = 12345;
  for (int i = 0; i < 60; ++i) {
    auto b = good;
    for (int k = 0; k < 8; ++k) {
      // Unsigned wraparound is intended. The fixed seed makes runs repeatable, but its state
      // carries over between copies, so copy `i` can only be rebuilt by running from the first.
      seed = seed * 1103515245u + 12345u;
      b[(seed >> 8) % b.size()] ^= static_cast<std::uint8_t>(1u << ((seed >> 3) % 8));
    }
    EXPECT_TRUE(is_allowed(open(b))) << i;
  }
  // Even the file size is too long, since the segment's data starts after a 6-byte header.
  // 0xFFFFFFFF plus those 6 bytes would wrap to 5 in 32-bit arithmetic.
  for (std::uint32_t length : {0xFFFFFFFFu, 0x7FFFFFFFu, static_cast<std::uint32_t>(good.size())}) {
    auto b = good;
    // A PFB segment header is a marker byte, a type byte and a little-endian length, so 0x7FFFFFFF
    // is stored as FF FF FF 7F.
    for (int k = 0; k < 4; ++k) b[2 + k] = static_cast<std::uint8_t>(length >> (8 * k));
    EXPECT_EQ(open(b), 1) << length;
  }
}
}  // namespace
