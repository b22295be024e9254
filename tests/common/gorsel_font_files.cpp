// SC font files: written through the SC record switch, read through the Gorsel functions
// and our SC common library into SCCharData holders.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_access.h"
#include "gorsel.h"
#include "heptal.h"
#include "quellin.h"
#include "record_file.h"
#include "sc_char_data.h"
#include "sc_records.h"
#include "scoped_temp_dir.h"

namespace {

using Line = std::vector<int>;

// A character as a test states it: lines holds the rising positions of each scan line, and an
// empty entry is a blank line. The side values stay 10 and 20 unless a test sets them.
struct ScChar {
  int number;
  std::vector<Line> lines;
  int lsb = 10, rsb = 20;
};

// Run words and line table of the given lines.
void fill_runs(const std::vector<Line>& lines, std::vector<std::int16_t>& runs,
               std::vector<std::int32_t>& table) {
  // Positions count from 1, so accesses to runs subtract 1. For {3, 9} and a blank line the runs
  // become 3, 9, terminator, terminator and the table 4, 2, 1, 4: words used, number of lines,
  // then the start of each line.
  runs.assign(sc_records::kRunWords, 0);
  table.assign(sc_records::kLineTableEntries, 0);
  int next = 1;
  for (const Line& line : lines) {
    // table[1] is the running line count, so the start is stored before the count goes up.
    table[2 + table[1]] = next;
    ++table[1];
    for (int v : line) runs[next++ - 1] = static_cast<std::int16_t>(v);
    runs[next++ - 1] = sc_records::kTerminator;
  }
  table[0] = next - 1;
}

std::vector<float> header_for(const ScChar& c) {
  std::vector<float> h(100, 0.0f);
  h[2] = 3;
  h[3] = static_cast<float>(c.number);
  h[5] = 12;
  // Positions in a line rise, so its last one is the largest. Lines {3, 9} and {1, 300} give a
  // width of 300, and with 10 and 20 at the sides h[8] is 330; blank lines leave the width at 0.
  int width = 0;
  for (const Line& l : c.lines)
    if (!l.empty() && l.back() > width) width = l.back();
  h[8] = static_cast<float>(c.lsb + width + c.rsb);
  h[9] = static_cast<float>(c.lsb);
  h[10] = static_cast<float>(width);
  h[11] = static_cast<float>(c.rsb);
  h[12] = 1;
  h[13] = static_cast<float>(width);
  h[14] = 1;
  h[15] = static_cast<float>(c.lines.size());
  h[16] = 1;
  return h;
}

// An SC font of the given characters, written with the record engine and rwbsc_.
class ScWriter {
 public:
  // Creates the file first, then builds the file header in the buffer that the later record calls
  // share. The closing integer arguments are the lengths of the strings passed before them.
  ScWriter(const std::string& path, int unit = 41) : path_(path), unit_(unit) {
    int create = record_file::kCreate;
    rws_(create, unit_, path_.c_str(), buffer_.data(), length_, &mode_, status_,
         static_cast<int>(path_.size()));
    new_file_header_(buffer_.data(), path_.c_str(), "SC", static_cast<int>(path_.size()), 2);
  }
  ~ScWriter() { close(); }

  // Returns the status that rwbsc_ sets, 0 for success; the start value -1 keeps an unset status
  // from passing as success. The command needs at least five characters, blanks included, because
  // five bytes are copied without a terminator.
  int write(const ScChar& c, const char* command = "write") {
    std::vector<std::int16_t> runs;
    std::vector<std::int32_t> table;
    fill_runs(c.lines, runs, table);
    std::vector<float> h = header_for(c);
    std::vector<std::int16_t> area(100, 0), packed(sc_records::kPackedWords, 0);
    char cmd[5];
    std::memcpy(cmd, command, 5);
    int number = c.number, status = -1;
    rwbsc_(cmd, unit_, number, &mode_, buffer_.data(), length_, h.data(), area.data(), 100,
           packed.data(), sc_records::kPackedWords, runs.data(), sc_records::kRunWords,
           table.data(), status, 5, 1);
    // The call can change its command argument, so the text it leaves behind is kept for the
    // tests.
    last_command_ = std::string(cmd, 5);
    return status;
  }
  // Flushes while the unit is still open, then closes it. The flag makes a repeated call return at
  // once. Tests end the writer's scope before they open the file for reading, since the destructor
  // does this work.
  void close() {
    if (closed_) return;
    closed_ = true;
    int flush = record_file::kFlush, close = record_file::kClose;
    rws_(flush, unit_, path_.c_str(), buffer_.data(), length_, &mode_, status_,
         static_cast<int>(path_.size()));
    rws_(close, unit_, path_.c_str(), buffer_.data(), length_, &mode_, status_,
         static_cast<int>(path_.size()));
  }
  std::string last_command_;

 private:
  std::string path_;
  int unit_;
  std::vector<std::int16_t> buffer_ = std::vector<std::int16_t>(record_file::kStandardBufferWords);
  int length_ = record_file::kStandardBufferWords;
  char mode_ = ' ';
  int status_ = 0;
  bool closed_ = false;
};

// The editors' way in: read-only on unit 18.
class ScFont {
 public:
  // Name, command, unit and buffer must be set before the open call uses them. The outcome stays
  // in access.m_nStatus for the test to look at.
  explicit ScFont(const std::string& path) {
    std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
    access.m_nCommandCode = record_file::kOpenReadOnly;
    access.m_nUnit = 18;
    access.AllocIOBuffer();
    Gorsel_OpenFont(&access, header);
  }
  // Runs after a failed open and after an explicit close too, so Gorsel_CloseFont has to accept
  // both.
  ~ScFont() { Gorsel_CloseFont(&access); }

  KorrinFileAccessParam access;
  SCFontHeader header = {};
};

std::vector<Line> lines_of(const SCCharData& c) {
  std::vector<Line> out;
  if (!c.m_hRuns || !c.m_hLines) return out;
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

const std::vector<ScChar>& sample() {
  // The characters cover repeated lines with a blank one, blank lines alone, a number above 32767
  // with the largest difference of 16383, and no lines at all. Number 7 comes last so that the
  // order of writing differs from the order of numbers.
  static const std::vector<ScChar> chars = {
      {65, {{3, 9}, {3, 9}, {3, 9}, {}, {2, 5, 8, 12}, {1, 300}}},
      {66, {{}, {}, {}, {}, {}}},
      {40000, {{1, 16384}, {200, 400}}},
      {7, {}},
  };
  return chars;
}

TEST(GorselFile, CharactersReadBackThroughTheHolder) {
  ScopedTempDir dir;
  const std::string path = dir / "scan.sc";
  {
    ScWriter w(path);
    for (const ScChar& c : sample()) ASSERT_EQ(w.write(c), 0) << c.number;
  }
  ScFont font(path);
  ASSERT_EQ(font.access.m_nStatus, 0);
  EXPECT_EQ(font.header[58], 4);    // characters
  EXPECT_EQ(font.header[56], 19);   // the font block of an SC font
  EXPECT_EQ(font.header[60], 15000);  // body size 0 shown as 15000
  EXPECT_EQ(std::memcmp(&font.header[49], "SC", 2), 0);

  HGLOBAL index = nullptr;
  Gorsel_GetRecIndex(&font.access, font.header, &index);
  // An entry is 6 bytes or three words, so the numbers stand at e[0], e[3], e[6] and e[9]. They
  // are in rising order although 7 was written last.
  ASSERT_EQ(GlobalSize(index), 4u * 6);
  {
    HandleClass view(index, 1);
    const auto* e = static_cast<const std::int16_t*>(view.Lock());
    EXPECT_EQ(e[0], 7);
    EXPECT_EQ(e[3], 65);
    EXPECT_EQ(e[6], 66);
    // As a signed word 40000 reads as -25536; the cast brings the number back.
    EXPECT_EQ(static_cast<std::uint16_t>(e[9]), 40000);
    EXPECT_EQ(e[1], 0);
    EXPECT_EQ(e[2], 0);
  }
  FreeHandle(&index);

  for (const ScChar& c : sample()) {
    SCCharData holder;
    Gorsel_GetChar(&font.access, c.number, &holder);
    ASSERT_TRUE(holder.HoldsCharacter());
    EXPECT_EQ(GlobalSize(holder.m_hRuns), SCCharData::kRunBytes);
    EXPECT_EQ(GlobalSize(holder.m_hLines), SCCharData::kLineBytes);
    EXPECT_EQ(lines_of(holder), c.lines) << c.number;
    EXPECT_EQ(holder.m_lLines, static_cast<int>(c.lines.size()));
    const std::vector<float> h = header_for(c);
    EXPECT_EQ(static_cast<std::uint16_t>(holder.m_header[3]), c.number);
    for (int i = 8; i <= 15; ++i) EXPECT_EQ(holder.m_header[i], h[i]) << c.number << " " << i;
    EXPECT_EQ(holder.m_header[17], static_cast<int>(c.lines.size()));
  }
}

TEST(GorselFile, MissingCharacterLeavesEmptyBlocks) {
  ScopedTempDir dir;
  const std::string path = dir / "scan.sc";
  { ScWriter w(path); ASSERT_EQ(w.write(sample()[0]), 0); }
  ScFont font(path);
  SCCharData holder;
  // The holder gets six lines first, so that the lookup of a missing number has old content to
  // clear.
  Gorsel_GetChar(&font.access, 65, &holder);
  ASSERT_EQ(holder.m_lLines, 6);
  Gorsel_GetChar(&font.access, 99, &holder);
  EXPECT_EQ(holder.m_lLines, 0);
  EXPECT_EQ(holder.m_lRunWords, 0);
  EXPECT_TRUE(lines_of(holder).empty());
  EXPECT_EQ(holder.m_header[3], 0);
}

TEST(GorselFile, DamagedPackedDataIsRefused) {
  ScopedTempDir dir;
  const std::string path = dir / "scan.sc";
  { ScWriter w(path); ASSERT_EQ(w.write(ScChar{65, {{3, 9}, {4, 9}}}), 0); }
  // The entry starts at word 1025; its packed words follow 17 header words and the empty
  // contour area: the length pair 0, 5, then the words (2, 6) (0, 3) (5, 0) of the stream
  // 2, 6, 0 | 3, 5, 0. Words are little-endian on disk.
  std::vector<unsigned char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // 1024 words before the entry, 17 header words and 2 contour words make 1043 words, or 2086
  // bytes.
  const std::size_t packed = 2 * (1024 + 17 + 2);
  // These checks pin the layout, so a changed format stops the test here before some other byte is
  // damaged.
  ASSERT_EQ(bytes[packed + 2], 5);
  ASSERT_EQ(bytes[packed + 4], 6);
  ASSERT_EQ(bytes[packed + 5], 2);
  ASSERT_EQ(bytes[packed + 8], 0);
  bytes[packed + 8] = 7;  // the 0 that ends line 2 becomes a value: the stream ends inside it
  { std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size())); }
  ScFont font(path);
  SCCharData holder;
  Gorsel_GetChar(&font.access, 65, &holder);
  EXPECT_EQ(holder.m_lLines, 0);
  EXPECT_TRUE(lines_of(holder).empty());
  // Line 1 was decoded before the stream ended: none of it stays in the blocks.
  ASSERT_EQ(GlobalSize(holder.m_hRuns), SCCharData::kRunBytes);
  ASSERT_EQ(GlobalSize(holder.m_hLines), SCCharData::kLineBytes);
  HandleClass runs(holder.m_hRuns, 1), lines(holder.m_hLines, 1);
  const auto* r = static_cast<const unsigned char*>(runs.Lock());
  const auto* l = static_cast<const unsigned char*>(lines.Lock());
  // The whole blocks are scanned because lines_of stops at the line count and would miss
  // leftovers.
  EXPECT_TRUE(std::all_of(r, r + SCCharData::kRunBytes, [](unsigned char b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(l, l + SCCharData::kLineBytes, [](unsigned char b) { return b == 0; }));
}

TEST(GorselFile, WwrfWritesEveryLineAndLeavesWrite) {
  ScopedTempDir dir;
  const std::string path = dir / "scan.sc";
  const ScChar same{9, {{3, 9}, {3, 9}, {3, 9}}};
  {
    ScWriter w(path);
    ASSERT_EQ(w.write(same, "wwrf "), 0);
    EXPECT_EQ(w.last_command_, "write");
  }
  ScFont font(path);
  SCCharData holder;
  Gorsel_GetChar(&font.access, 9, &holder);
  EXPECT_EQ(lines_of(holder), same.lines);
}

TEST(GorselFile, WriterRefusesWhatNoReaderTakes) {
  ScopedTempDir dir;
  // One writer takes all three characters: after two refusals the next write must still succeed on
  // the same unit.
  ScWriter w(dir / "scan.sc");
  EXPECT_EQ(w.write(ScChar{1, {{1, 16386}}}), 21);          // a difference beyond 16383
  ScChar wide{2, {{1, 5}}};
  wide.lsb = 40000;                                         // a metric beyond one word
  EXPECT_EQ(w.write(wide), 21);
  std::vector<Line> many(sc_records::kMaxLines, Line{});
  EXPECT_EQ(w.write(ScChar{3, many}), 0);                   // 15000 lines are fine
}

TEST(GorselFile, SaveCharWritesNothing) {
  ScopedTempDir dir;
  const std::string path = dir / "scan.sc";
  { ScWriter w(path); ASSERT_EQ(w.write(sample()[0]), 0); }
  std::ifstream before_in(path, std::ios::binary);
  const std::string before(std::istreambuf_iterator<char>(before_in), {});
  {
    ScFont font(path);
    SCCharData holder;
    Gorsel_GetChar(&font.access, 65, &holder);
    Gorsel_SaveChar(&font.access, 65, &holder);
  }
  // The font is closed before this second read, so a write made at closing time would show as
  // well.
  std::ifstream after_in(path, std::ios::binary);
  const std::string after(std::istreambuf_iterator<char>(after_in), {});
  EXPECT_EQ(before, after);
}

TEST(GorselFile, CloseFreesTheBufferAndTheUnit) {
  ScopedTempDir dir;
  const std::string path = dir / "scan.sc";
  { ScWriter w(path); ASSERT_EQ(w.write(sample()[0]), 0); }
  ScFont font(path);
  // Slot 18 matches the unit set in ScFont; it is filled by the open and must be empty after the
  // close.
  ASSERT_NE(fp_rwsrwb[18], nullptr);
  Gorsel_CloseFont(&font.access);
  EXPECT_EQ(fp_rwsrwb[18], nullptr);
  EXPECT_EQ(font.access.m_hIOBuffer, nullptr);
  Gorsel_CloseFont(&font.access);  // a second close does nothing
}

TEST(GorselFile, OpeningAMissingFileKeepsItsStatus) {
  ScopedTempDir dir;
  // The open fails, yet later calls still run on this access: the lookup must give an empty holder
  // and the destructor must cope with a unit that was not opened.
  ScFont font(dir / "missing.sc");
  EXPECT_EQ(font.access.m_nStatus, 2);
  EXPECT_EQ(font.header[58], 0);
  SCCharData holder;
  Gorsel_GetChar(&font.access, 1, &holder);
  EXPECT_EQ(holder.m_lLines, 0);
}

TEST(ScCharData, CopiesAreIndependent) {
  ScopedTempDir dir;
  const std::string path = dir / "scan.sc";
  { ScWriter w(path); ASSERT_EQ(w.write(sample()[0]), 0); }
  ScFont font(path);
  SCCharData a;
  Gorsel_GetChar(&font.access, 65, &a);
  SCCharData b, c;
  // Copies in a chain, then frees the source: b and c must keep their lines, which fails if a copy
  // shares the handles.
  b.CopyFrom(a);
  c.Copy(b);
  a.FreeBlocks();
  EXPECT_EQ(lines_of(b), sample()[0].lines);
  EXPECT_EQ(lines_of(c), sample()[0].lines);
  EXPECT_NE(b.m_hRuns, c.m_hRuns);
  EXPECT_EQ(b.m_header[3], 65);
  // From an empty holder: no blocks, the header words copied.
  SCCharData empty, d;
  empty.m_header[3] = 12;
  // d gets real blocks first, so that copying from the empty holder has something to drop.
  d.CopyFrom(b);
  d.CopyFrom(empty);
  EXPECT_FALSE(d.HoldsCharacter());
  EXPECT_EQ(d.m_hLines, nullptr);
  EXPECT_EQ(d.m_header[3], 12);
  EXPECT_STREQ(SCCharData::classSCCharData.m_lpszClassName, "SCCharData");
}

TEST(Quellin, FontHeaderOfATwelveWordBlock) {
  // The filling of 7 tells copied words from cleared ones. A block of 12 words from 60 ends at 60
  // + 12 - 1 = 71. The header array is uninitialised, so the zeros from 72 on have to come from
  // the call.
  std::vector<std::int16_t> record(2048, 7);
  record[56] = 12;
  record[60] = 0;
  std::int16_t header[quellin::kFontHeaderWords];
  Quellin_UpdateFontHeader(header, record.data());
  EXPECT_EQ(header[60], 15000);
  EXPECT_EQ(header[71], 7);  // end of data of a 12-word block
  EXPECT_EQ(header[72], 0);
  EXPECT_EQ(header[78], 0);
}

}  // namespace
