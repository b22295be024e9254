// Damaged variants of real fonts, made here from the packaged ones (DejaVu Sans cut to
// Latin, TeX Gyre Heros, Latin Modern): each import says what is damaged (a table that
// fails its checksum or lies outside the file, a directory that does not fit, a Type 1
// font that breaks off before its last character) with the status the road gives.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cff_import.h"
#include "conversion_test.h"
#include "cut_fonts.h"
#include "fault_child.h"
#include "qkbe_test.h"
#include "scoped_temp_dir.h"
#include "truetype_import.h"
#include "truetype_reader.h"
#include "type1_import.h"

namespace {
using Bytes = std::string;
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";
const char* const kLmr10 = "/usr/share/fonts/X11/Type1/lmr10.pfb";

// A function rather than a constant, so the data folder is asked for when a test runs and not
// while static objects are being set up.
std::string cha() { return DataFolder() + "korrinotf.cha"; }

// Each byte passes through unsigned char first: where plain char is signed, a byte of 0x80 or more
// would widen to a negative number and fill the higher bits with ones. The bytes 00 00 07 B8 give
// 0x7B8 = 1976.
std::uint32_t be32(const Bytes& b, std::size_t at) {
  const auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
  return (u(at) << 24) | (u(at + 1) << 16) | (u(at + 2) << 8) | u(at + 3);
}
// Overwrites four bytes in place, highest byte first (shifts 24, 16, 8, 0), so the file keeps its
// length and the other tables stay where they are.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
// The directory entry of a tag (its byte position), 0 when the font has none.
std::size_t entry(const Bytes& f, const char* tag) {
  // The count of tables is the big-endian number in bytes 4 and 5. The entries follow the 12-byte
  // header at 16 bytes each: tag at +0, checksum at +4, offset at +8, length at +12. The variants
  // below therefore add 8 to change an offset and 12 to change a length.
  const unsigned n = (static_cast<unsigned char>(f[4]) << 8) | static_cast<unsigned char>(f[5]);
  for (unsigned i = 0; i < n; ++i)
    if (f.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
  // 0 cannot be mistaken for an entry, as the first one starts at 12. A variant must name a tag
  // its font has, because 0 + 8 would point into the header.
  return 0;
}

// The road picks both the source font and the import function in the test below.
enum class Road { kTrueType, kCff, kType1 };

// One case: damage changes the font's bytes in memory, status must match exactly, and each text of
// said must occur somewhere in the log, in no particular order.
struct Variant {
  const char* what;
  Road road;
  std::function<void(Bytes&)> damage;
  int status;
  std::vector<const char*> said;  // texts the log holds
};

// The numbers in the texts belong to these very font files. In the case cut at 64112 bytes, 'hmtx'
// begins exactly where the file now ends, so none of its 4354 bytes is left. Where an offset is
// moved, the checksum in the entry stays as it was and no longer fits the bytes found there.
const Variant kVariants[] = {
    {"hmtx offset moved 50 bytes", Road::kTrueType, [](Bytes& f) { put32(f, entry(f, "hmtx") + 8, be32(f, entry(f, "hmtx") + 8) + 50); },
     0, {"the checksum of the table 'hmtx' does not match"}},
    {"name offset on the head table", Road::kTrueType,
     [](Bytes& f) { put32(f, entry(f, "name") + 8, be32(f, entry(f, "head") + 8)); },
     0, {"the checksum of the table 'name' does not match", "cannot read NAME Table (status 7015)"}},
    {"hhea offset past the end", Road::kTrueType,
     [](Bytes& f) { put32(f, entry(f, "hhea") + 8, static_cast<std::uint32_t>(f.size()) + 100); }, 7004,
     {"the table 'hhea' (offset", "lies outside the file"}},
    {"cut at 64112 bytes", Road::kCff, [](Bytes& f) { f.resize(64112); }, 0,
     {"the table 'hmtx' (offset 64112, length 4354) lies outside the file of 64112 bytes",
      "the KFM lines are taken from the tables that lie inside the file"}},
    {"numTables 0xFFFF", Road::kCff, [](Bytes& f) { f[4] = f[5] = '\xFF'; }, 0,
     {"the table directory declares 65535 tables"}},
    {"head tag no text", Road::kCff, [](Bytes& f) { f[entry(f, "head")] = '\x01'; }, 0,
     {"has the tag '\\x01ead', which is no text", "the font's 'head' table cannot be found"}},
    {"cmap longer than the file", Road::kCff,
     [](Bytes& f) { put32(f, entry(f, "cmap") + 12, static_cast<std::uint32_t>(f.size())); }, 0,
     {"the table 'cmap' (offset 1976, length 133600) lies outside",
      "the KFM lines are taken from the tables that lie inside the file"}},
    {"a byte of OS/2 changed", Road::kCff, [](Bytes& f) { f[be32(f, entry(f, "OS/2") + 8) + 40] ^= 0x10; }, 0,
     {"the checksum of the table 'OS/2' does not match"}},
    {"a bit of the eexec section flipped", Road::kType1, [](Bytes& f) { f[f.size() * 6 / 10] ^= 0x04; }, 0,
     {"the font declares 821 characters, only", "its data are damaged after the character"}},
};

TEST(DamagedFonts, SayWhatIsDamaged) {
  ScopedTempDir tmp;
  const std::string latin = tmp / "latin.ttf";
  const bool have_dejavu = cut_fonts::latin(kDejaVu, latin);
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.what);
    const char* source = v.road == Road::kTrueType ? kDejaVu : v.road == Road::kCff ? kHeros : kLmr10;
    // Read anew for each variant, so that one damage never adds to another.
    Bytes font = fault_child::bytes_of(v.road == Road::kTrueType ? latin : source);
    // A missing font counts as a failure here, not as a skip, and the remaining variants still
    // run.
    if (font.empty() || (v.road == Road::kTrueType && !have_dejavu)) {
      ADD_FAILURE() << source << " is not installed, or fontTools cannot cut it";
      continue;
    }
    v.damage(font);
    const std::string damaged = tmp / "damaged.font", out = tmp / "out.be", kfm = tmp / "out.kfm";
    // The unnamed stream is closed at the end of this statement, so the whole font is on disk
    // before the import opens it.
    std::ofstream(damaged, std::ios::binary) << font;
    // The variants share these file names; a KFM left by the one before could otherwise satisfy
    // the checks at the end of the loop.
    std::remove(out.c_str());
    std::remove(kfm.c_str());
    // The log lines are shared by all imports, so texts of an earlier variant must go first.
    qkbe_test::Log::lines().clear();
    char kind[3] = "be";
    // No variant expects -1, so a status that was never set cannot pass.
    int status = -1;
    if (v.road == Road::kTrueType)
      status = tt_to_be_font(damaged.c_str(), out.c_str(), cha().c_str(), kfm.c_str(), "", 1000, kind,
                             &qkbe_test::Log::proc);
    else if (v.road == Road::kCff)
      status = cff_to_qkbe_font(damaged.c_str(), cha().c_str(), out.c_str(), kfm.c_str(), "be", 1000,
                                &qkbe_test::Log::proc);
    else
      status = import_type1_font_logged(damaged.c_str(), out.c_str(), cha().c_str(), kfm.c_str(), 1000, kind,
                                        &qkbe_test::Log::proc);
    EXPECT_EQ(status, v.status);
    // The newline after each line keeps a text from matching across two log lines.
    std::string log;
    for (const auto& l : qkbe_test::Log::lines()) log += l + "\n";
    for (const char* text : v.said) EXPECT_NE(log.find(text), std::string::npos) << "not said: " << text << "\n" << log.substr(0, 4000);
    // Only imports that end with 0 are held to this; the Type 1 road is left out.
    if (v.status == 0 && v.road != Road::kType1) {
      // What the font still gives is kept: the KFM holds its start and end and, where the
      // information tables could be read, their lines.
      const std::string k = fault_child::bytes_of(kfm);
      EXPECT_NE(k.find("EndFontMetrics"), std::string::npos);
      if (log.find("the KFM file gets none") == std::string::npos)
        EXPECT_NE(k.find("Descender"), std::string::npos) << k;
    }
  }
}

// The counterpart of the test above: undamaged fonts must yield no damage line at all, which
// guards against false alarms.
TEST(DamagedFonts, SoundFontsSayNothingOfDamage) {
  for (const char* font : {kDejaVu, kHeros, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"}) {
    // A font that is not installed is passed over.
    if (fault_child::bytes_of(font).empty()) continue;
    const auto lines = sfnt_damage_of_file(font);
    EXPECT_TRUE(lines.empty()) << font << ": " << (lines.empty() ? "" : lines[0]);
  }
}
}  // namespace
