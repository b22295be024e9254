// TIFF files and bitmaps to SC characters: the statuses of damaged and unsupported files,
// the trimming and extents, the font header of a new font, appending, the work file, the
// bitmap road and the texts of the statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ambrix.h"
#include "ambrix_support.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

namespace {
using namespace ambrix_test;
namespace fs = std::filesystem;

// A scan with ink that does not touch the borders.
Image sample_image() {
  // 29 columns take 4 bytes a row and leave 3 padding bits, which the padding variants further
  // down depend on. The ink spans columns 4 to 25 and rows 3 to 20.
  Image im(29, 23);
  im.rect(4, 3, 9, 17);
  im.rect(12, 10, 20, 12);
  im.set(25, 20);
  im.rect(14, 5, 14, 15);
  return im;
}

// The input file is overwritten by each call, while the font stays: a second call with the same
// folder and font name adds to the font that the first one made.
short convert(const ScopedTempDir& dir, const Tiff& t, const std::string& sc = "out.sc", int number = 65,
              const std::string& name = "in.tif") {
  const std::string path = dir / name;
  write_file(path, tiff_bytes(t));
  return TiffToScan(path.c_str(), (dir / sc).c_str(), number);
}

Character read_back(const ScopedTempDir& dir, int number, const std::string& sc = "out.sc") {
  ScFont f(dir / sc);
  return f.get(number);
}

// PackBits rows of an image (one literal run of each row's bytes, or repeats).
std::vector<std::uint8_t> packbits_rows(const Image& im, bool black_is_zero) {
  const auto rows = pack_rows(im, black_is_zero);
  const int per_row = (im.w + 7) / 8;
  std::vector<std::uint8_t> out;
  for (int r = 0; r < im.h; ++r) {
    const std::uint8_t* row = rows.data() + static_cast<std::size_t>(r) * per_row;
    // Both branches stop at the end of the row, so no run crosses into the next one, and i moves
    // on by the number of bytes just coded.
    for (int i = 0; i < per_row;) {
      int same = 1;
      while (i + same < per_row && same < 128 && row[i + same] == row[i]) ++same;
      if (same >= 2) {
        // The count byte for a repeat is 257 - same: 4 equal bytes give 253, which is -3 as a
        // signed byte. With 2 to 128 repeats the value stays within 255 to 129, so 128 is not
        // written.
        out.push_back(static_cast<std::uint8_t>(257 - same));
        out.push_back(row[i]);
        i += same;
      } else {
        // A literal run ends just before the next pair of equal bytes, so that the pair can start
        // a repeat. The bytes A B C C C become a literal of 2 (count byte 1) and a repeat of 3
        // (count byte 254).
        int n = 1;
        while (i + n < per_row && n < 128 && (i + n + 1 >= per_row || row[i + n] != row[i + n + 1])) ++n;
        out.push_back(static_cast<std::uint8_t>(n - 1));
        out.insert(out.end(), row + i, row + i + n);
        i += n;
      }
    }
  }
  return out;
}

// CCITT modified Huffman bits of runs (white first), each row padded to a byte.
struct BitWriter {
  std::vector<std::uint8_t> bytes;
  // Bits used in the last byte; 8 means that it is full or that there is none yet, so the next bit
  // opens a new byte.
  int bit = 8;
  void put(const std::string& bits) {
    for (char c : bits) {
      if (bit == 8) {
        bytes.push_back(0);
        bit = 0;
      }
      // Bits go in from the high end, and the new byte starts as 0, so just the ones have to be
      // set.
      if (c == '1') bytes.back() |= static_cast<std::uint8_t>(0x80 >> bit);
      ++bit;
    }
  }
  // Marks the current byte as full without adding one. Its unused bits stay 0, and a second call
  // in a row changes nothing.
  void end_row() { bit = 8; }
};

// ---------------------------------------------------------------------------------------

TEST(AmbrixStatus, DamagedAndUnsupportedFilesGetTheirStatus) {
  const Image im = sample_image();
  struct Case {
    const char* name;
    short status;
    // The damage done to a valid file; a case that needs several tags changed does it all in this
    // one function.
    std::function<void(Tiff&)> change;
  };
  // Apart from the named damage the file is the valid one of basic_tiff, so the status can be
  // traced to that damage. Where a change touches several tags, as in the PackBits and CCITT
  // cases, the extra ones are needed to reach the decoder or the check in question.
  const std::vector<Case> cases = {
      {"byte-order bytes differ", 128, [](Tiff& t) { t.order = "IM"; }},
      {"byte-order bytes unknown", 116, [](Tiff& t) { t.order = "XX"; }},
      {"version 43", 137, [](Tiff& t) { t.version = 43; }},
      {"directory offset below 8", 118, [](Tiff& t) { t.directory_offset = 4; }},
      {"two directory entries", 119, [](Tiff& t) { t.tags.resize(2); }},
      {"BitsPerSample count 3", 122, [](Tiff& t) { t.set(258, 3, {1, 1, 1}); }},
      {"three samples per pixel", 122, [](Tiff& t) { t.set(277, 3, {3}); }},
      {"RGB photometric", 122, [](Tiff& t) { t.set(262, 3, {2}); }},
      {"MinSampleValue count 2", 122, [](Tiff& t) { t.set(280, 3, {0, 0}); }},
      {"8 bits per sample", 123, [](Tiff& t) { t.set(258, 3, {8}); }},
      {"thresholding 4", 123, [](Tiff& t) { t.set(263, 3, {4}); }},
      {"MinSampleValue 2", 123, [](Tiff& t) { t.set(280, 3, {2}); }},
      {"LZW compression", 125, [](Tiff& t) { t.set(259, 3, {5}); }},
      {"fill order 2", 126, [](Tiff& t) { t.set(266, 3, {2}); }},
      {"orientation 3", 127, [](Tiff& t) { t.set(274, 3, {3}); }},
      {"XResolution as LONG", 128, [](Tiff& t) { t.set(282, 4, {300}); }},
      {"width 0", 128, [](Tiff& t) { t.set(256, 3, {0}); }},
      {"width count 2", 128, [](Tiff& t) { t.set(256, 3, {29, 29}); }},
      {"no strip offsets", 128, [](Tiff& t) { t.remove(273); }},
      {"MinSampleValue 0 with MaxSampleValue 0", 128, [](Tiff& t) { t.set(281, 3, {0}); }},
      {"width as RATIONAL", 121, [](Tiff& t) { t.set(256, 5, {29, 1}); }},
      {"resolution denominator 0", 136, [](Tiff& t) { t.set(282, 5, {300, 0}); }},
      {"eleven resolution values", 136,
       [](Tiff& t) { t.set(282, 5, std::vector<std::uint32_t>(22, 1)); }},
      {"resolution 0", 128, [](Tiff& t) { t.set(283, 5, {0, 1}); }},
      {"packbits data of size 0", 128, [](Tiff& t) { t.set(259, 3, {32773}); t.set(279, 4, {0, 0}); t.set(273, 4, {8, 8}); }},
      {"packbits, two strips and one byte count", 128,
       [](Tiff& t) { t.set(259, 3, {32773}); t.set(273, 4, {8, 20}); }},
      {"strip offsets beyond the file", 115, [](Tiff& t) { t.set(273, 4, {1u << 30}); }},
      {"more than 31998 rows", 138, [](Tiff& t) { t.set(257, 4, {32000}); }},
      {"a single row", 120, [](Tiff& t) { t.set(257, 3, {1}); }},
      {"a CCITT end-of-line code", 135,
       [](Tiff& t) { t.set(259, 3, {2}); t.data = {0x00, 0x10, 0x00, 0x10}; t.set(279, 4, {4}); }},
      {"a CCITT run beyond the width", 135,
       [](Tiff& t) { t.set(259, 3, {2}); t.data = {0xD8, 0x00, 0x00, 0x00}; t.set(279, 4, {4}); }},
  };
  for (const Case& c : cases) {
    // A new folder for each case, because a font left by an earlier case would spoil the check
    // that no font exists.
    ScopedTempDir dir;
    Tiff t = basic_tiff(im);
    c.change(t);
    EXPECT_EQ(convert(dir, t), c.status) << c.name;
    // A refused scan leaves no character (and no new font).
    EXPECT_FALSE(fs::exists(dir / "out.sc")) << c.name;
  }
}

TEST(AmbrixStatus, FilesThatCannotBeReadOrWritten) {
  ScopedTempDir dir;
  const Tiff t = basic_tiff(sample_image());
  write_file(dir / "in.tif", tiff_bytes(t));
  EXPECT_EQ(TiffToScan((dir / "missing.tif").c_str(), (dir / "a.sc").c_str(), 1), 113);
  // The byte order mark is valid but the version word is cut after its first byte, so the status
  // is the read error 115 and not 116 or 137.
  write_file(dir / "short.tif", {'I', 'I', 42});
  EXPECT_EQ(TiffToScan((dir / "short.tif").c_str(), (dir / "a.sc").c_str(), 1), 115);
  // Not an SC font: a file of junk, and a QK font.
  write_file(dir / "junk.sc", std::vector<std::uint8_t>(5000, 'x'));
  EXPECT_EQ(TiffToScan((dir / "in.tif").c_str(), (dir / "junk.sc").c_str(), 1), 1001);
  // The refused file has to keep its bytes: a font that fails to open must not be replaced by a
  // new one.
  EXPECT_EQ(read_file(dir / "junk.sc"), std::vector<std::uint8_t>(5000, 'x'));
  EXPECT_EQ(TiffToScan((dir / "in.tif").c_str(), (dir / "no/such/folder/a.sc").c_str(), 1), 1002);
  // A column whose positions are farther apart than the SC format can store.
  Image tall(1, 20000);
  tall.set(0, 0);
  // The bottom pixel gives the positions 1 and 2, the top one 20000 and 20001, so the gap within
  // the column is 19998. The 20000 rows themselves are below the limit that gives 138, which
  // leaves the failure to the writing of the character.
  tall.set(0, 19999);
  EXPECT_EQ(convert(dir, basic_tiff(tall), "tall.sc"), 1003);
}

TEST(AmbrixStatus, FailedHeaderWriteKeepsTheFontReadable) {
  ScopedTempDir dir;
  const Image im = sample_image();
  // Character 10 is written while writes still work; it is the one that has to survive the
  // failure.
  ASSERT_EQ(convert(dir, basic_tiff(im), "out.sc", 10), 0);
  record_file::fail_writes_after(0);
  const short s = convert(dir, basic_tiff(im), "out.sc", 11);
  // The failure is switched off before anything is checked, since the setting outlasts the call
  // and would reach later writes too.
  record_file::fail_writes_after(-1);
  EXPECT_EQ(s, 1004);
  ScFont f(dir / "out.sc");
  // The status alone is not enough: the font must still open and give back the earlier character
  // unchanged.
  EXPECT_EQ(f.get(10), expected(im));
}

TEST(AmbrixStatus, TooWideAfterTrimming) {
  ScopedTempDir dir;
  // Ink in columns 0 and 15000 leaves nothing to trim, so the character stays 15001 columns wide.
  Image wide(15001, 2);
  wide.set(0, 0);
  wide.set(15000, 1);
  EXPECT_EQ(convert(dir, basic_tiff(wide)), ambrix::kTooLarge);
  // The file is wider than the refused one, but its ink runs from column 1 to 15000. That is 15000
  // columns after trimming, so the limit applies to the trimmed width and not to the width in the
  // file.
  Image fits(15003, 2);
  fits.set(1, 0);
  fits.set(15000, 1);
  EXPECT_EQ(convert(dir, basic_tiff(fits)), 0);
  EXPECT_EQ(read_back(dir, 65), expected(fits));
}

TEST(AmbrixText, EveryStatusShowsItsText) {
  // The texts are compared character for character, so spelling, spaces before the exclamation
  // mark and double spaces all count. The statuses 120 and 1000 share one text.
  const std::vector<std::pair<short, const char*>> table = {
      {0, "TIFF file successfully converted"},
      {113, "TIFF File could not be opened !"},
      {115, "Read error while reading TIFF file !"},
      {116, "Invalid byte order in TIFF file !"},
      {118, "Wrong offset to directory in TIFF file !"},
      {119, "Not enough tags in TIFF file !"},
      {120, "Cannot get enough memory !"},
      {121, "Wrong field type in TIFF file !"},
      {122, "Cannot convert color data - black and white images supported only !"},
      {123, "Cannot convert halftone data - black and white images supported only !"},
      {125, "Unsupported compression type in TIFF file !"},
      {126, "Bad byte fill order  in TIFF file !"},
      {127, "Bad scan direction in TIFF file !"},
      {128, "Defective TIFF file !"},
      {134, "Coordinate error in TIFF file !"},
      {135, "Error in CCITT Data in TIFF file !"},
      {136, "Error in rational data in TIFF file ! (devide by zero)"},
      {137, "Wrong version in TIFF file !"},
      {138, "TIFF image too large for an SC character !"},
      {1000, "Cannot get enough memory !"},
      {1001, "TIFF->SC: Access to SC File failed !"},
      {1002, "TIFF->SC: Unable to create new SC file !"},
      {1003, "TIFF->SC: An error occured while writing the SC character to SC file !"},
      {1004, "TIFF->SC: Error: Could not update (write) SC file to disk !"},
      {1005, "TIFF->SC: Close error on SC file !"},
      {1006, "The pixelsize of the TIFF file does not match the pixel size of the existing SC file - choose a different SC file name !"},
      {32000, "TIFF->SC: SC data error"},
  };
  const char* unknown = "An unknown error occured while converting TIFF to SC !";
  std::vector<std::pair<short, const char*>> all = table;
  // Numbers that are not in the table, among them gaps between known statuses such as 117 and 124
  // and a negative one, have to fall back to the general text.
  for (short s : {1, 2, 52, 100, 117, 124, 129, 130, 131, 132, 133, 164, -1}) all.push_back({s, unknown});
  for (const auto& [status, text] : all) {
    // A new recorder for each status, so that the count of one message below belongs to this call
    // alone.
    ScriptedUi ui;
    Display_Tiff_To_Scan_Error_Status(status);
    // This has to stop the test on failure, because the next lines read the first entry.
    ASSERT_EQ(ui.shown.size(), 1u) << status;
    EXPECT_EQ(ui.shown[0].text, text) << status;
    EXPECT_EQ(ui.shown[0].type, static_cast<UINT>(MB_OK)) << status;
    EXPECT_STREQ(ambrix_status_text(status), text) << status;
  }
}

// ---------------------------------------------------------------------------------------

TEST(AmbrixPicture, TrimmingAndExtents) {
  struct Case {
    const char* name;
    Image image;
  };
  Image lifted(17, 60);
  lifted.rect(3, 5, 8, 19);   // lowest ink 40 rows above the bottom
  Image margins(30, 12);
  margins.rect(7, 2, 20, 9);  // 7 blank columns left, 9 right
  Image top_left(9, 6);
  top_left.set(0, 0);
  Image full(11, 4);
  full.rect(0, 0, 10, 3);
  std::vector<Case> cases = {{"sample", sample_image()}, {"lifted", lifted}, {"margins", margins},
                             {"top-left pixel", top_left}, {"black everywhere", full},
                             {"white", Image(13, 7)}};
  // The full character is compared here; the checks after the loop then pin single header words to
  // fixed numbers, so that they do not rest on expected() alone.
  for (const Case& c : cases) {
    ScopedTempDir dir;
    ASSERT_EQ(convert(dir, basic_tiff(c.image)), 0) << c.name;
    const Character got = read_back(dir, 65);
    EXPECT_EQ(got, expected(c.image)) << c.name << ": " << got << " / " << expected(c.image);
  }
  // The named edge cases.
  ScopedTempDir dir;
  ASSERT_EQ(convert(dir, basic_tiff(lifted)), 0);
  Character c = read_back(dir, 65);
  // The lowest ink is in row 19 of 60, so its position from the bottom is 60 - 19 = 41.
  EXPECT_EQ(c.header[14], 41);
  // The stored positions are shifted down by 41 - 1 = 40, so the lowest one becomes 1 and the
  // header word keeps the lift.
  EXPECT_EQ(c.lines[0].front(), 1);
  ASSERT_EQ(convert(dir, basic_tiff(margins), "m.sc"), 0);
  c = read_back(dir, 65, "m.sc");
  // Words 8 to 11 add up: 7 blank columns, 14 with ink (7 to 20) and 9 blank ones make the width
  // of 30.
  EXPECT_EQ(c.header[8], 30);
  EXPECT_EQ(c.header[9], 7);
  EXPECT_EQ(c.header[10], 14);
  EXPECT_EQ(c.header[11], 9);
  ASSERT_EQ(convert(dir, basic_tiff(Image(13, 7)), "w.sc"), 0);
  c = read_back(dir, 65, "w.sc");
  // A white picture has no ink to measure, and its four extent words are 1 rather than 0. It still
  // gets one scan line, which is empty.
  for (int i = 12; i < 16; ++i) EXPECT_EQ(c.header[i], 1) << i;
  ASSERT_EQ(c.lines.size(), 1u);
  EXPECT_TRUE(c.lines[0].empty());
  // One black pixel at the top-left corner: positions height and height + 1 before the shift.
  ASSERT_EQ(convert(dir, basic_tiff(top_left), "t.sc"), 0);
  c = read_back(dir, 65, "t.sc");
  // Both words give the pixel's own row from the bottom, 6. Its transitions are 6 and 7 before the
  // shift by 5, which leaves the 1 and 2 checked below.
  EXPECT_EQ(c.header[14], 6);
  EXPECT_EQ(c.header[15], 6);
  EXPECT_EQ(c.lines[0], (std::vector<int>{1, 2}));
}

// The sample, and an image with whole black rows (a PackBits repeat over the whole row).
class AmbrixEncodings : public ::testing::TestWithParam<int> {};

TEST_P(AmbrixEncodings, EncodingsByteOrdersAndStripsGiveOneCharacter) {
  Image im = sample_image();
  if (GetParam() == 1) {
    im.rect(0, 0, im.w - 1, 1);
    im.rect(0, im.h - 1, im.w - 1, im.h - 1);
  }
  // One expected character serves for all the variants: they differ in how the file stores the
  // picture, not in the picture.
  const Character want = expected(im);
  std::vector<std::pair<const char*, Tiff>> variants;
  variants.push_back({"plain", basic_tiff(im)});
  Tiff big = basic_tiff(im);
  big.big = true;
  variants.push_back({"big-endian", big});
  Tiff black_is_zero = basic_tiff(im);
  black_is_zero.data = pack_rows(im, true, 0x00);   // padding bits 0: black in this photometric
  // The photometric tag has to change together with the inverted data; changing one alone would
  // turn black into white.
  black_is_zero.set(262, 3, {1});
  variants.push_back({"min-is-black with zero padding", black_is_zero});
  Tiff white_padding = basic_tiff(im);
  white_padding.data = pack_rows(im, false, 0xFF);  // padding bits 1: black in min-is-white
  variants.push_back({"min-is-white with set padding", white_padding});
  // Several strips one after another (block layout), and the strips stored backwards.
  const int per_row = (im.w + 7) / 8;
  Tiff strips = basic_tiff(im);
  // The 23 rows are split into 10, 10 and 3. With 4 bytes a row the strips start at 8, 48 and 88
  // and hold 40, 40 and 12 bytes.
  strips.set(273, 4, {8, static_cast<std::uint32_t>(8 + 10 * per_row), static_cast<std::uint32_t>(8 + 20 * per_row)});
  strips.set(279, 4, {static_cast<std::uint32_t>(10 * per_row), static_cast<std::uint32_t>(10 * per_row),
                      static_cast<std::uint32_t>(3 * per_row)});
  strips.set(278, 3, {10});
  variants.push_back({"three strips", strips});
  // Copied from the strips variant, so the byte counts and the rows per strip stay valid and just
  // the data and the offsets change.
  Tiff backwards = strips;
  {
    const auto rows = pack_rows(im, false);
    std::vector<std::uint8_t> d;
    d.insert(d.end(), rows.begin() + 20 * per_row, rows.end());
    d.insert(d.end(), rows.begin() + 10 * per_row, rows.begin() + 20 * per_row);
    d.insert(d.end(), rows.begin(), rows.begin() + 10 * per_row);
    backwards.data = d;
    // The last strip now comes first: its 12 bytes start at 8, the middle strip at 8 + 3 * 4 = 20
    // and the first one at 8 + 13 * 4 = 60. A reader that ignores the offsets would mix up the
    // rows.
    backwards.set(273, 4, {static_cast<std::uint32_t>(8 + 13 * per_row), static_cast<std::uint32_t>(8 + 3 * per_row), 8});
  }
  variants.push_back({"three strips stored backwards", backwards});
  for (bool zero : {false, true}) {
    Tiff pb = basic_tiff(im);
    pb.data = packbits_rows(im, zero);
    pb.set(259, 3, {32773});
    pb.set(262, 3, {zero ? 1u : 0u});
    // The byte count has to be that of the packed data, which differs from the plain size of 23
    // rows.
    pb.set(279, 4, {static_cast<std::uint32_t>(pb.data.size())});
    variants.push_back({zero ? "packbits min-is-black" : "packbits", pb});
  }
  // Takes the variant pushed last, the min-is-black one, so this has to stay directly after the
  // loop.
  Tiff pb_big = variants.back().second;
  pb_big.big = true;
  variants.push_back({"packbits big-endian", pb_big});
  Tiff edge = basic_tiff(im);
  edge.set(281, 3, {255});
  variants.push_back({"MaxSampleValue 255", edge});
  Tiff swapped = basic_tiff(im);
  // The swapped pair is accepted and does not invert the picture: the character has to equal that
  // of the plain file. Compare the status table, where a maximum of 0 with a minimum of 0 is
  // refused.
  swapped.set(280, 3, {1});
  swapped.set(281, 3, {0});
  variants.push_back({"MinSampleValue 1 and MaxSampleValue 0", swapped});
  for (auto& [name, tiff] : variants) {
    ScopedTempDir dir;
    ASSERT_EQ(convert(dir, tiff), 0) << name;
    EXPECT_EQ(read_back(dir, 65), want) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Images, AmbrixEncodings, ::testing::Values(0, 1));

TEST(AmbrixPicture, CcittRowsOfHandMadeCodes) {
  // Width 10, three rows: white 5 black 3 white 2; white 0 black 10; white 10.
  BitWriter b;
  // These 10 bits fill one byte and two bits of the next, 0xC9 0xC0; end_row leaves the other six
  // bits unused.
  b.put("1100"); b.put("10"); b.put("0111"); b.end_row();
  // A row starts with a white run, so an all-black row needs the code for a white run of length 0
  // first.
  b.put("00110101"); b.put("0000100"); b.end_row();
  b.put("00111"); b.end_row();
  Image im(10, 3);
  im.rect(5, 0, 7, 0);
  im.rect(0, 1, 9, 1);
  Tiff t = basic_tiff(im);
  t.data = b.bytes;
  t.set(259, 3, {2});
  // The three rows take 2, 2 and 1 bytes, so the strip has 5.
  t.set(279, 4, {static_cast<std::uint32_t>(t.data.size())});
  ScopedTempDir dir;
  ASSERT_EQ(convert(dir, t), 0);
  EXPECT_EQ(read_back(dir, 65), expected(im));
  // A make-up code and the extended make-up codes: a row of 2600 = 2560 + 40 white.
  BitWriter w;
  for (int r = 0; r < 2; ++r) {
    // The two codes have 12 and 8 bits, so a row takes 3 bytes after padding.
    w.put("000000011111"); w.put("00101001"); w.end_row();
  }
  Image blank(2600, 2);
  Tiff tw = basic_tiff(blank);
  tw.data = w.bytes;
  tw.set(259, 3, {2});
  tw.set(279, 4, {static_cast<std::uint32_t>(tw.data.size())});
  ASSERT_EQ(convert(dir, tw, "w.sc"), 0);
  EXPECT_EQ(read_back(dir, 65, "w.sc"), expected(blank));
}

TEST(AmbrixPicture, WorkFileSpillsAndNeverRemains) {
  ScopedTempDir dir;
  // The work files go to a folder of their own, so that the check for an empty folder at the end
  // sees no one else's files.
  const std::string tmp = dir.Mkdir("tmp");
  const char* old = std::getenv("TMPDIR");
  // The value is copied because the pointer from getenv may no longer be valid after setenv.
  // Afterwards old just tells whether the variable was set.
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  const Image im = sample_image();
  const long before = ambrix::work_files_created();
  ASSERT_EQ(convert(dir, basic_tiff(im), "large.sc"), 0);
  // The tiny block makes the pair store use its file after few pairs. It stays in force for the
  // conversions that follow, the failing ones included.
  ambrix::set_pair_block_for_tests(16);
  ASSERT_EQ(convert(dir, basic_tiff(im), "small.sc"), 0);
  Tiff pb = basic_tiff(im);
  pb.data = packbits_rows(im, false);
  pb.set(259, 3, {32773});
  pb.set(279, 4, {static_cast<std::uint32_t>(pb.data.size())});
  ASSERT_EQ(convert(dir, pb, "packbits.sc"), 0);
  // A failing conversion after the store was set up.
  Tiff bad = basic_tiff(im);
  bad.set(259, 3, {2});
  // The data opens with the bits 11011, the white make-up code for 64 pixels, which is more than
  // the 29 of the row. The conversion therefore fails while it is decoding.
  bad.data = {0xD8, 0x00, 0x00, 0x00};
  bad.set(279, 4, {4});
  EXPECT_EQ(convert(dir, bad, "bad.sc"), 135);
  // The work file cannot be written: the coordinate store fails.
  ambrix::fail_work_file_writes_for_tests(true);
  EXPECT_EQ(convert(dir, basic_tiff(im), "failed.sc"), 134);
  ambrix::fail_work_file_writes_for_tests(false);
  EXPECT_FALSE(fs::exists(dir / "failed.sc"));
  ambrix::set_pair_block_for_tests(0);
  // Five conversions have run since the count was taken: large, small, packbits, bad and failed.
  // Each accounts for one work file, whether it succeeds or not.
  EXPECT_EQ(ambrix::work_files_created() - before, 5);
  EXPECT_TRUE(fs::is_empty(tmp));
  // The block size must not show in the result: the character made with the tiny block has to
  // equal the one made with the usual block.
  EXPECT_EQ(read_back(dir, 65, "small.sc"), read_back(dir, 65, "large.sc"));
  EXPECT_EQ(read_back(dir, 65, "packbits.sc"), expected(im));
  // A variable that was not set before is removed again, since an empty TMPDIR is not the same as
  // none.
  if (old) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
}

// ---------------------------------------------------------------------------------------

TEST(AmbrixFont, HeaderWordsOfANewFont) {
  struct Case {
    const char* name;
    std::function<void(Tiff&)> change;
    int w68, w69, w60, w70;
  };
  // Words 68 and 69 are 25400 divided by the dots per inch and rounded: 25400 / 300 = 84.67 gives
  // 85, and 600 gives 42. The uneven case shows which direction goes where: 68 and 70 follow the X
  // resolution of 200, 69 and 60 the Y resolution of 100. 30000/254 per centimetre is 300 dpi
  // again, and a file without resolution gets the values of 300 dpi.
  const std::vector<Case> cases = {
      {"300 dpi", [](Tiff&) {}, 85, 85, 1772, 1772},
      {"600 dpi", [](Tiff& t) { t.set(282, 5, {600, 1}); t.set(283, 5, {600, 1}); }, 42, 42, 3543, 3543},
      {"per centimetre", [](Tiff& t) { t.set(282, 5, {30000, 254}); t.set(283, 5, {30000, 254}); t.set(296, 3, {3}); },
       85, 85, 1772, 1772},
      {"ResolutionUnit 1", [](Tiff& t) { t.set(296, 3, {1}); }, 85, 85, 1772, 1772},
      {"no resolution", [](Tiff& t) { t.remove(282); t.remove(283); }, 85, 85, 1772, 1772},
      {"200 by 100", [](Tiff& t) { t.set(282, 5, {200, 1}); t.set(283, 5, {100, 1}); }, 127, 254, 591, 1181},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    Tiff t = basic_tiff(sample_image());
    c.change(t);
    ASSERT_EQ(convert(dir, t, "abcdefghijkl.sc"), 0) << c.name;
    ScFont f(dir / "abcdefghijkl.sc");
    const std::int16_t* h = f.header;
    EXPECT_EQ(h[68], c.w68) << c.name;
    EXPECT_EQ(h[69], c.w69) << c.name;
    EXPECT_EQ(h[60], c.w60) << c.name;
    EXPECT_EQ(h[70], c.w70) << c.name;
    // Word 71 repeats word 60, so it has no column of its own in the table.
    EXPECT_EQ(h[71], c.w60) << c.name;
    // The field of 14 characters starts at word 3. The stem of 12 letters is cut to 10, then come
    // the extension and one space: 10 + 3 + 1 = 14.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 3), 14), "abcdefghij.sc ") << c.name;
  }
  // The name field without a dot, and in a path with dots in the folders.
  ScopedTempDir dir;
  // The dot in the folder name must not be taken for the start of an extension, which matters for
  // the first font, whose own name has no dot.
  const std::string folder = dir.Mkdir("x.y");
  Tiff t = basic_tiff(sample_image());
  write_file(dir / "in.tif", tiff_bytes(t));
  ASSERT_EQ(TiffToScan((dir / "in.tif").c_str(), (folder + "/abcdefghijklmn").c_str(), 1), 0);
  ASSERT_EQ(TiffToScan((dir / "in.tif").c_str(), (folder + "/ab.c.sc").c_str(), 1), 0);
  ScFont a(folder + "/abcdefghijklmn"), b(folder + "/ab.c.sc");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.header + 3), 14), "abcdefghij.sc ");
  // Just the last dot separates the extension, so the stem is ab.c; 7 characters and 7 spaces fill
  // the field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.header + 3), 14), "ab.c.sc       ");
}

TEST(AmbrixFont, AppendingReplacingAndPixelSize) {
  ScopedTempDir dir;
  Image a = sample_image(), b(12, 9), c(5, 5);
  b.rect(2, 2, 8, 6);
  c.set(2, 2);
  ASSERT_EQ(convert(dir, basic_tiff(a), "f.sc", 70), 0);
  ASSERT_EQ(convert(dir, basic_tiff(b), "f.sc", 12), 0);
  ASSERT_EQ(convert(dir, basic_tiff(c), "f.sc", 0), 0);   // after the highest number
  // 65536 + 12 = 65548 has 12 in its low 16 bits. The character made from b is replaced by the one
  // from c, and no fourth number appears.
  ASSERT_EQ(convert(dir, basic_tiff(c), "f.sc", 65536 + 12), 0);  // low 16 bits: replaces 12
  {
    // The font is read in a scope of its own, so that it is closed before the next conversion
    // opens the file.
    ScFont f(dir / "f.sc");
    // The numbers come back in ascending order although 70 was written first; 71 is the 0 from
    // above, placed after 70.
    EXPECT_EQ(f.numbers(), (std::vector<int>{12, 70, 71}));
    EXPECT_EQ(f.get(70), expected(a));
    EXPECT_EQ(f.get(71).lines, expected(c).lines);
    EXPECT_EQ(f.get(12).lines, expected(c).lines);
  }
  // Another pixel size: refused, and nothing is written.
  Tiff fine = basic_tiff(b, 600);
  EXPECT_EQ(convert(dir, fine, "f.sc", 80), 1006);
  ScFont f(dir / "f.sc");
  EXPECT_EQ(f.numbers(), (std::vector<int>{12, 70, 71}));
}

// ---------------------------------------------------------------------------------------

// A bitmap as bmptosc takes it: bottom row first, rows padded to 32 bits, 1 background.
std::vector<unsigned char> bitmap_bits(const Image& im) {
  // Rows are rounded up to whole 32-bit words: 37 columns give (37 + 31) / 32 * 4 = 8 bytes.
  const int stride = (im.w + 31) / 32 * 4;
  // Starting from 0xFF makes the padding bits background. At least one row is reserved, so that a
  // picture without rows still gives a valid pointer.
  std::vector<unsigned char> out(static_cast<std::size_t>(stride) * std::max(im.h, 1), 0xFF);
  for (int r = 0; r < im.h; ++r)
    for (int x = 0; x < im.w; ++x)
      if (im.at(x, im.h - 1 - r)) out[static_cast<std::size_t>(r) * stride + x / 8] &= static_cast<unsigned char>(~(0x80 >> (x % 8)));
  return out;
}

// The buffers that bmptosc expects from its caller, with the sizes that the library's constants
// name. They can be kept across calls when a test wants to read the lists afterwards.
struct BitmapAreas {
  std::vector<short> header = std::vector<short>(ambrix::kBitmapBufferWords);
  std::vector<short> work = std::vector<short>(ambrix::kBitmapBufferWords);
  std::vector<int> index = std::vector<int>(ambrix::kIndexEntries);
  std::vector<short> transitions = std::vector<short>(ambrix::kTransitionEntries);
};

// The resolution is in pixels per metre: 11811 is 300 dpi (300 / 0.0254 = 11811.02). The result is
// the status of bmptosc.
int bitmap_to_sc(const std::string& sc, int number, const Image& im, int ppm = 11811, BitmapAreas* areas = nullptr) {
  BitmapAreas own;
  BitmapAreas& a = areas ? *areas : own;
  const auto bits = bitmap_bits(im);
  // The height is passed as rows + 1. The status starts at -1, so that a call that fails to set it
  // cannot pass for the success value 0.
  int w = im.w, h = im.h + 1, x = ppm, y = ppm, status = -1;
  bmptosc(sc.c_str(), static_cast<unsigned short>(number), bits.data(), &w, &h, &x, &y, &status,
          a.header.data(), a.work.data(), a.index.data(), a.transitions.data());
  return status;
}

TEST(AmbrixBitmap, BitmapGivesTheScanLinesOfItsTiffTwin) {
  ScopedTempDir dir;
  Image im(37, 19);   // ink on the bottom and top rows too
  im.rect(1, 0, 5, 18);
  im.rect(9, 4, 30, 7);
  im.set(36, 0);
  ASSERT_EQ(bitmap_to_sc(dir / "b.sc", 7, im), 0);
  ASSERT_EQ(convert(dir, basic_tiff(im), "t.sc", 7), 0);
  const Character from_bitmap = read_back(dir, 7, "b.sc"), from_tiff = read_back(dir, 7, "t.sc");
  // The bitmap keeps every column and the rows where they are.
  const Character want = expected(im);
  // Nothing is trimmed on this road, so there is one line per column; the loop below indexes up to
  // that width.
  ASSERT_EQ(from_bitmap.lines.size(), static_cast<std::size_t>(im.w));
  for (int x = 0; x < im.w; ++x) {
    std::vector<int> line = from_bitmap.lines[static_cast<std::size_t>(x)];
    if (x >= want.header[9] && x < want.header[9] + want.header[10]) {
      // The TIFF road shifts the lowest position to 1 and the bitmap road does not, so the same
      // shift is applied before comparing. In this picture the ink reaches the bottom row and the
      // shift is 0.
      for (int& v : line) v -= want.header[14] - 1;
      EXPECT_EQ(line, from_tiff.lines[static_cast<std::size_t>(x - want.header[9])]) << x;
    } else {
      EXPECT_TRUE(line.empty());
    }
  }
  EXPECT_EQ(from_bitmap.header[8], im.w);
  EXPECT_EQ(from_bitmap.header[9], 0);
  EXPECT_EQ(from_bitmap.header[10], im.w);
  // Lines are counted from 1: the first ink is in column 1, so the word is 2, and the last one is
  // the final column, 37.
  EXPECT_EQ(from_bitmap.header[12], 2);
  EXPECT_EQ(from_bitmap.header[13], im.w);
  EXPECT_EQ(from_bitmap.header[14], 1);
  // A column black up to the top row 19 ends at position 20, and this word holds that end.
  EXPECT_EQ(from_bitmap.header[15], im.h + 1);
  ScFont f(dir / "b.sc");
  // The default resolution of the helper is 300 dpi, so words 68 and 60 match those of the 300 dpi
  // TIFF font.
  EXPECT_EQ(f.header[68], 85);
  EXPECT_EQ(f.header[60], 1772);
  EXPECT_EQ(f.header[61], 1772);
  EXPECT_EQ(f.header[62], 443);
  EXPECT_EQ(f.header[59], 1181);
  EXPECT_EQ(f.header[72], 21);
}

TEST(AmbrixBitmap, RefusalsAndAppending) {
  ScopedTempDir dir;
  Image im(8, 8);
  im.rect(2, 2, 5, 5);
  // A missing work area: status 1000 and no file.
  {
    BitmapAreas a;
    const auto bits = bitmap_bits(im);
    int w = 8, h = 9, x = 11811, y = 11811, status = -1;
    // The null pointer takes the place of the work buffer; the other areas are valid.
    bmptosc((dir / "none.sc").c_str(), 1, bits.data(), &w, &h, &x, &y, &status, a.header.data(), nullptr,
            a.index.data(), a.transitions.data());
    EXPECT_EQ(status, 1000);
    EXPECT_FALSE(fs::exists(dir / "none.sc"));
  }
  // One column or one row above 15000 is refused with status 1, and so is a resolution of 0.
  EXPECT_EQ(bitmap_to_sc(dir / "big.sc", 1, Image(15001, 2)), 1);
  EXPECT_EQ(bitmap_to_sc(dir / "big.sc", 1, Image(2, 15001)), 1);
  EXPECT_EQ(bitmap_to_sc(dir / "big.sc", 1, im, 0), 1);
  EXPECT_FALSE(fs::exists(dir / "big.sc"));
  // More transitions than the array holds: 1000 columns of 7500 runs.
  {
    // Each of the 100 columns has 7500 runs of one row, so 15000 changes and an end mark: 1500100
    // entries in all. The width and height are below the sizes refused above, which leaves the
    // length of the list as the reason.
    Image stripes(100, 15000);
    for (int r = 0; r < 15000; r += 2)
      for (int x = 0; x < 100; ++x) stripes.set(x, r);
    EXPECT_EQ(bitmap_to_sc(dir / "s.sc", 1, stripes), 1);
  }
  ASSERT_EQ(bitmap_to_sc(dir / "a.sc", 40, im), 0);
  // Number 0 takes the place after the highest one here too, so the character becomes 41.
  ASSERT_EQ(bitmap_to_sc(dir / "a.sc", 0, im), 0);
  // 23622 pixels per metre is 600 dpi, twice the resolution the font was started with.
  EXPECT_EQ(bitmap_to_sc(dir / "a.sc", 50, im, 23622), 1006);
  ScFont f(dir / "a.sc");
  EXPECT_EQ(f.numbers(), (std::vector<int>{40, 41}));
}

// The scan list a bitmap gives: for each column its changes of colour from the bottom row
// up (white below the first row), an odd count closed at the top, each column ended by
// the end mark; the index gives each column's first entry (from 1) and the list's length.
TEST(AmbrixBitmap, ScanListOfEveryColumn) {
  // The widths lie on both sides of 8 and 64 columns, where reading whole bytes or groups of eight
  // would go wrong first. The heights go down to a single row and to none.
  struct Case {
    const char* what;
    int w, h;        // h: rows + 1, as the caller passes it
    unsigned seed;   // 0: stripes every third row
    bool dirty_pad;  // the bits past the last column are 0 (ink) instead of 1
  };
  const std::vector<Case> cases = {
      {"one column", 1, 9, 11, true},        {"a byte short", 7, 20, 12, true},
      {"a byte over", 9, 33, 13, true},      {"eight bytes less one", 63, 17, 14, true},
      {"eight bytes", 64, 17, 15, false},    {"eight bytes and one", 65, 40, 16, true},
      {"several words", 200, 31, 17, true},  {"stripes", 70, 50, 0, true},
      {"one row", 40, 2, 18, true},          {"no rows", 40, 1, 19, true},
  };
  ScopedTempDir dir;
  // Shared by all the cases on purpose of the check: what a larger case leaves in the buffers must
  // not show in the list of a smaller one that follows.
  BitmapAreas a;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int stride = (c.w + 31) / 32 * 4, rows = c.h - 1;
    std::vector<unsigned char> bits(static_cast<std::size_t>(stride) * std::max(rows, 1), 0xFF);
    unsigned state = c.seed;
    // Each call with a seed moves the generator on, so the picture depends on the order of the
    // calls and is the same on every run. The expected list further down therefore reads the
    // finished bits and does not call ink again.
    auto ink = [&](int x, int r) {
      if (c.seed == 0) return r % 3 == 0;
      state = state * 1103515245u + 12345u;
      return ((state >> 16) & 7u) < 3u && (x + r) % 5 != 0;
    };
    for (int r = 0; r < rows; ++r)
      for (int x = 0; x < stride * 8; ++x)
        if (x < c.w ? ink(x, r) : c.dirty_pad)
          bits[static_cast<std::size_t>(r) * stride + x / 8] &= static_cast<unsigned char>(~(0x80 >> (x % 8)));
    std::vector<short> want;
    std::vector<int> starts;
    for (int x = 0; x < c.w; ++x) {
      // Taken before the column's entries are added, so it is the position of the first of them,
      // counted from 1; for a blank column that is its end mark.
      starts.push_back(static_cast<int>(want.size()) + 1);
      bool black = false;
      int n = 0;
      for (int r = 0; r < rows; ++r) {
        const bool b = (bits[static_cast<std::size_t>(r) * stride + x / 8] & (0x80 >> (x % 8))) == 0;
        if (b != black) {
          want.push_back(static_cast<short>(r + 1));
          ++n;
          black = b;
        }
      }
      // An odd count means that the column is still black at the top row. With 8 rows and ink in
      // rows 2, 3 and 7 the changes are 3, 5 and 8; the closing entry is 9, followed by the end
      // mark 32000.
      if (n % 2) want.push_back(static_cast<short>(c.h));
      want.push_back(32000);
    }
    int w = c.w, h = c.h, x = 11811, y = 11811, status = -1;
    bmptosc((dir / "l.sc").c_str(), 1, bits.data(), &w, &h, &x, &y, &status, a.header.data(), a.work.data(),
            a.index.data(), a.transitions.data());
    ASSERT_EQ(status, 0);
    // The length counts the end marks too: the case without rows has 40 blank columns and
    // therefore 40 entries.
    EXPECT_EQ(a.index[0], static_cast<int>(want.size()));
    EXPECT_EQ(a.index[1], c.w);
    EXPECT_EQ(std::vector<int>(a.index.begin() + 2, a.index.begin() + 2 + c.w), starts);
    EXPECT_EQ(std::vector<short>(a.transitions.begin(), a.transitions.begin() + static_cast<long>(want.size())), want);
    // The font is removed so that the next case starts a new one instead of replacing character 1
    // in this one.
    fs::remove(dir / "l.sc");
  }
}

TEST(AmbrixBitmap, NumberOfPoints) {
  // 1000 columns of 20 runs: 40000 entries, stored as -4000.
  ScopedTempDir dir;
  Image im(1000, 40);
  for (int r = 0; r < 40; r += 2)
    for (int x = 0; x < 1000; ++x) im.set(x, r);
  ASSERT_EQ(convert(dir, basic_tiff(im)), 0);
  // 40000 does not fit in a signed 16-bit word, so a tenth of it is stored with a minus sign. The
  // end marks are not counted; with them it would be 41000.
  EXPECT_EQ(read_back(dir, 65).header[7], -4000);
  Image small(3, 3);
  small.set(1, 1);
  ASSERT_EQ(convert(dir, basic_tiff(small), "s.sc"), 0);
  // A small count is stored as it is: one pixel gives two transitions.
  EXPECT_EQ(read_back(dir, 65, "s.sc").header[7], 2);
}

TEST(AmbrixBitmap, Scminima) {
  struct Case {
    const char* name;
    std::vector<std::vector<short>> lines;
    int first, last, lowest, highest;
  };
  const std::vector<Case> cases = {
      {"no lines", {}, 0, 0, 0, 0},
      {"empty lines", {{}, {}}, 1, 1, 1, 1},
      {"two inked lines", {{}, {4, 9}, {}, {2, 3, 7, 12}, {}}, 2, 4, 2, 12},
      {"one line", {{5, 6}}, 1, 1, 5, 6},
  };
  for (const Case& c : cases) {
    std::vector<short> t;
    std::vector<int> index(ambrix::kIndexEntries, 0);
    for (std::size_t l = 0; l < c.lines.size(); ++l) {
      index[2 + l] = static_cast<int>(t.size()) + 1;
      t.insert(t.end(), c.lines[l].begin(), c.lines[l].end());
      t.push_back(32000);
    }
    // One more end mark closes the whole list and is left out of the length: the case with two
    // inked lines has 6 positions and 5 line ends, so index[0] is 11 while 12 entries are stored.
    t.push_back(32000);
    index[0] = static_cast<int>(t.size()) - 1;
    index[1] = static_cast<int>(c.lines.size());
    // -1 is not an expected result in any case, so an output that the call leaves unset is
    // noticed.
    int f = -1, l = -1, lo = -1, hi = -1;
    EXPECT_EQ(scminima(t.data(), index.data(), &f, &l, &lo, &hi), 0);
    EXPECT_EQ(f, c.first) << c.name;
    EXPECT_EQ(l, c.last) << c.name;
    EXPECT_EQ(lo, c.lowest) << c.name;
    EXPECT_EQ(hi, c.highest) << c.name;
    if (c.lines.empty()) { EXPECT_EQ(index[0], 0); }
  }
}

}  // namespace
