// Real scans through an SC font: glyph bitmaps rendered by FreeType from DejaVu Sans,
// turned into scan lines, packed into an SC font by the SC record switch and read back
// through the Gorsel functions.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "file_access.h"
#include "gorsel.h"
#include "heptal.h"
#include "record_file.h"
#include "sc_char_data.h"
#include "sc_records.h"
#include "scoped_temp_dir.h"

namespace {

using Line = std::vector<int>;

struct Scan {
  int number = 0;
  std::vector<Line> lines;  // from the top row down
  int advance = 0, left = 0, width = 0;
};

// Run positions of each bitmap row: the first black column and the first white column
// after it, both counted from 1.
std::vector<Line> lines_of(const FT_Bitmap& b) {
  // A row starts white, and a position is noted at each change of colour. The row 0110 changes at
  // columns 2 and 4 and gives {2, 4}; a white row gives an empty line.
  std::vector<Line> out;
  for (unsigned r = 0; r < b.rows; ++r) {
    // pitch is the distance in bytes between rows and may include padding or be negative, so the
    // row is found with signed arithmetic and not from the width.
    const unsigned char* row = b.buffer + static_cast<long>(r) * b.pitch;
    Line line;
    bool black = false;
    // The loop goes one column past the bitmap, where on is false, so a run touching the right
    // edge is closed and positions come in pairs: 0111 gives {2, 5}. The width test stands first
    // to keep that extra column from being read.
    for (unsigned c = 0; c <= b.width; ++c) {
      const bool on = c < b.width && (row[c / 8] & (0x80 >> (c % 8)));
      if (on != black) line.push_back(static_cast<int>(c) + 1);
      black = on;
    }
    out.push_back(line);
  }
  return out;
}

// Failures leave characters out of the result instead of stopping; round_trip compares the number
// of scans with the text to notice them.
std::vector<Scan> render(const char* path, int pixels, const std::string& text) {
  std::vector<Scan> scans;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return scans;
  FT_Face face;
  if (FT_New_Face(library, path, 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    for (unsigned char ch : text) {
      // Monochrome rendering gives one bit per pixel with the leftmost pixel in the highest bit,
      // the layout that lines_of reads.
      if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
        continue;
      // The next load reuses this slot, so what is needed is copied into s.
      const FT_GlyphSlot slot = face->glyph;
      Scan s;
      s.number = ch;
      s.lines = lines_of(slot->bitmap);
      // The advance comes in 64ths of a pixel: 1856 becomes 29.
      s.advance = static_cast<int>(slot->advance.x >> 6);
      s.left = slot->bitmap_left;
      s.width = static_cast<int>(slot->bitmap.width);
      scans.push_back(s);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return scans;
}

// Writes the scans into a new SC font as the scan converters do (rwbsc_ "write").
void write_font(const std::string& path, const std::vector<Scan>& scans, int& packed_words) {
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords);
  int length = record_file::kStandardBufferWords, unit = 61, status = 0;
  char mode = ' ';
  int command = record_file::kCreate;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status,
       static_cast<int>(path.size()));
  ASSERT_EQ(status, 0);
  new_file_header_(buffer.data(), path.c_str(), "SC", static_cast<int>(path.size()), 2);
  packed_words = 0;
  std::vector<std::int16_t> runs(sc_records::kRunWords), packed(sc_records::kPackedWords);
  std::vector<std::int32_t> table(sc_records::kLineTableEntries);
  for (const Scan& s : scans) {
    // Cleared for each character because table[1] counts its lines below. The run words need no
    // clearing: they are written from word 1 on, and each line brings its own terminator.
    std::fill(table.begin(), table.end(), 0);
    int next = 1;
    for (const Line& line : s.lines) {
      table[2 + table[1]++] = next;
      for (int v : line) runs[next++ - 1] = static_cast<std::int16_t>(v);
      runs[next++ - 1] = sc_records::kTerminator;
    }
    table[0] = next - 1;
    std::vector<float> h(100, 0.0f);
    h[2] = 3;
    h[3] = static_cast<float>(s.number);
    h[5] = 12;
    h[8] = static_cast<float>(s.advance);
    h[9] = static_cast<float>(s.left);
    h[10] = static_cast<float>(s.width);
    // What remains of the advance, so that h[9], h[10] and h[11] add up to h[8]. It is negative
    // when the glyph reaches past its advance.
    h[11] = static_cast<float>(s.advance - s.left - s.width);
    h[12] = 1;
    h[13] = static_cast<float>(s.width);
    h[14] = 1;
    h[15] = static_cast<float>(s.lines.size());
    h[16] = 1;
    std::int16_t area[100] = {};
    char write[6] = "write";
    int number = s.number;
    rwbsc_(write, unit, number, &mode, buffer.data(), length, h.data(), area, 100, packed.data(),
           sc_records::kPackedWords, runs.data(), sc_records::kRunWords, table.data(), status, 5,
           1);
    ASSERT_EQ(status, 0) << s.number;
    // The packed data begins with its own length in two words, themselves included: 1, 52 stands
    // for 2048 + 52 = 2100 words.
    packed_words += 2048 * packed[0] + packed[1];
  }
  command = record_file::kFlush;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status,
       static_cast<int>(path.size()));
  ASSERT_EQ(status, 0);
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status,
       static_cast<int>(path.size()));
}

std::vector<Line> lines_of(const SCCharData& c) {
  std::vector<Line> out;
  HandleClass rv(c.m_hRuns, 1), lv(c.m_hLines, 1);
  const auto* runs = static_cast<const std::int16_t*>(rv.Lock());
  const auto* table = static_cast<const std::int32_t*>(lv.Lock());
  for (int i = 1; i <= table[1]; ++i) {
    Line line;
    for (int w = table[i + 1]; runs[w - 1] != sc_records::kTerminator; ++w)
      line.push_back(runs[w - 1]);
    out.push_back(line);
  }
  return out;
}

void round_trip(int pixels) {
  const std::string text =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%#?!()[]{}$ .,;:";
  const std::vector<Scan> scans =
      render("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", pixels, text);
  // A font file that cannot be opened gives no scans at all and stops the test here.
  ASSERT_EQ(scans.size(), text.size());
  ScopedTempDir dir;
  const std::string path = dir / "dejavu.sc";
  int packed_words = 0;
  write_font(path, scans, packed_words);
  // A failed ASSERT in write_font leaves just that function, so the failure has to be checked
  // before the file is read.
  if (::testing::Test::HasFatalFailure()) return;

  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_nCommandCode = record_file::kOpenReadOnly;
  access.m_nUnit = 18;
  access.AllocIOBuffer();
  SCFontHeader header = {};
  Gorsel_OpenFont(&access, header);
  ASSERT_EQ(access.m_nStatus, 0);
  // The characters of the text are all different, so the font holds as many as the text has.
  EXPECT_EQ(header[58], static_cast<int>(text.size()));
  std::size_t run_words = 0;
  for (const Scan& s : scans) {
    SCCharData c;
    Gorsel_GetChar(&access, s.number, &c);
    EXPECT_EQ(lines_of(c), s.lines) << "character " << s.number << " at " << pixels << " pixels";
    EXPECT_EQ(c.m_header[8], s.advance);
    EXPECT_EQ(c.m_header[9], s.left);
    EXPECT_EQ(c.m_header[15], static_cast<int>(s.lines.size()));
    run_words += static_cast<std::size_t>(c.m_lRunWords);
  }
  Gorsel_CloseFont(&access);
  // Identical lines (stems, bars) are stored once: the packed data is far smaller than
  // the run words.
  EXPECT_LT(static_cast<std::size_t>(packed_words), run_words / 2);
}

TEST(GorselRealFont, FreeTypeBitmapsRoundTrip) {
  // The larger size brings differences above 127, such as the bar of the T, which need two bytes.
  round_trip(48);
  round_trip(400);
}

TEST(GorselRealFont, LargeScansRoundTrip) {
  round_trip(3000);  // thousands of lines, differences in two bytes
}

}  // namespace
