// The run interface of the metrics library: the parameter block, the result lines and the
// runs that fail before any font is read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "kern_truetype.h"
#include "sarnet.h"
#include "sarnet_run.h"
#include "sarnet_state.h"
#include "scoped_temp_dir.h"
#include "sfnt_font.h"
#include "ttc_file.h"

namespace {
TEST(RunParams, InitDefaultsAndExit) {
  // Init has to supply every default and an empty, allocated string for each buffer, so a caller
  // sets only what its run needs.
  RunzvsubParams p;
  ASSERT_EQ(0, runzvsub_init(&p));
  EXPECT_EQ(12.0f, p.point_size);
  EXPECT_EQ(12.0f, p.reference_size);
  EXPECT_EQ(100.0f, p.kerning_percentage);
  EXPECT_EQ(1000, p.pair_limit);
  EXPECT_EQ(-1, p.collection_font);
  EXPECT_EQ(0, p.kana);
  EXPECT_EQ(SARNET_MESSAGE_CAPACITY, p.message_capacity);
  for (int c : p.path_capacity) EXPECT_EQ(SARNET_PATH_CAPACITY, c);
  for (char* b : {p.source, p.extra, p.kfm, p.pfb_target, p.pfm_target, p.metrics_target, p.ttf_target, p.sp_target,
                  p.cha, p.encoding_column, p.kerning, p.class_path, p.message}) {
    ASSERT_NE(nullptr, b);
    EXPECT_EQ('\0', b[0]);
  }
  // A path as long as Linux allows fits.
  std::memset(p.source, 'a', SARNET_PATH_CAPACITY);
  // Exit sets the buffer pointers to null, which is why the second call below can succeed without
  // releasing anything twice.
  EXPECT_EQ(0, runzvsub_exit(&p));
  EXPECT_EQ(nullptr, p.source);
  EXPECT_EQ(nullptr, p.message);
  EXPECT_EQ(0, runzvsub_exit(&p));
}

// Each path differs from the others, so a result line that picks the wrong field fails the
// comparison. The collection number 3 shows up in the line for result 27.
ResultPaths Paths() {
  ResultPaths p;
  p.source = "/f/src.ttf";
  p.kfm = "/f/a.kfm";
  p.pfb = "/f/o.pfb";
  p.pfm = "/f/o.pfm";
  p.metrics = "/f/o.afm";
  p.ttf = "/f/o.ttf";
  p.sp = "/f/o.sp";
  p.cha = "/f/l.cha";
  p.kerning = "/f/k.krn";
  p.collection_font = 3;
  return p;
}

TEST(ResultLines, ErrorTable) {
  // The number is padded to four digits after any minus sign: 7 gives f0007, -1 gives f-0001 and
  // 7002 stays as it is. Codes without a text of their own, such as 30 and 7002, fall back to
  // "unknown error".
  const ResultPaths p = Paths();
  const std::pair<int, const char*> cases[] = {
      {1, "!f0001! IO error !"},
      {2, "!f0002! syntax error in type 1 file : /f/src.ttf !"},
      {3, "!f0003! no memory available !"},
      {4, "!f0004! cannot find critical characters in /f/src.ttf !"},
      {5, "!f0005! cannot open source file : /f/src.ttf !"},
      {6, "!f0006! cannot read source file : /f/src.ttf !"},
      {7, "!f0007! cannot open .cha file : /f/l.cha !"},
      {8, "!f0008! cannot read .cha file : /f/l.cha !"},
      {9, "!f0009! cannot close .cha file : /f/l.cha !"},
      {10, "!f0010! syntax error in .cha file : /f/l.cha !"},
      {11, "!f0011! cannot open .krn file : /f/k.krn !"},
      {12, "!f0012! cannot read .krn file : /f/k.krn !"},
      {13, "!f0013! cannot close .krn file : /f/k.krn !"},
      {14, "!f0014! syntax error in .krn file : /f/k.krn !"},
      {15, "!f0015! cannot compute kerning values !"},
      {16, "!f0016! cannot open or write target PFB : /f/o.pfb !"},
      {17, "!f0017! cannot decrypt type 1 file : /f/src.ttf !"},
      {18, "!f0018! cannot get character information from /f/src.ttf !"},
      {19, "!f0019! cannot open KFM : /f/a.kfm !"},
      {20, "!f0020! cannot open or write target PFM : /f/o.pfm !"},
      {21, "!f0021! cannot open or write target AFM : /f/o.afm !"},
      {22, "!f0022! syntax error in truetype file : /f/src.ttf !"},
      {23, "!f0023! cannot open or write target TTF : /f/o.ttf !"},
      {24, "!f0024! cannot get spacing information for : /f/o.sp !"},
      {25, "!f0025! cannot open or write target SP : /f/o.sp !"},
      {26, "!f0026! unknown error !"},
      {27, "!f0027! /f/o.ttf : cannot find directory no 3!"},
      {28, "!f0028! syntax error in TTC file : /f/src.ttf !"},
      {29, "!f0029! cannot open or write target TTC : /f/o.ttf !"},
      {30, "!f0030! unknown error !"},
      {-1, "!f-0001! unknown error !"},
      {7002, "!f7002! unknown error !"},
  };
  for (const auto& [result, line] : cases) EXPECT_EQ(line, result_line(result, p)) << result;
}

TEST(ResultLines, SuccessRules) {
  // The rows fix an order of precedence: an SP target hides everything else, and a TTF target
  // hides the PFB and PFM. Beside a TTF the metrics are always listed as ".tfm", even for m.afm. A
  // PFB without a PFM gives an empty line, with or without metrics. A collection number of 2 is
  // shown as "(2)", while -1 shows nothing.
  struct Case {
    const char *metrics, *pfb, *pfm, *ttf, *sp;
    long font;
    const char* line;
  } cases[] = {
      {"m.afm", "b.pfb", "b.pfm", "", "", -1, "m.afm, .pfb, .pfm OK !"},
      {"", "b.pfb", "b.pfm", "", "", -1, "b.pfb, .pfm OK !"},
      {"m.afm", "", "", "", "", -1, "m.afm OK !"},
      {"m.afm", "b.pfb", "", "", "", -1, ""},
      {"", "b.pfb", "", "", "", -1, ""},
      {"", "", "", "t.ttf", "", -1, "t.ttf OK !"},
      {"m.tfm", "", "", "t.ttf", "", -1, "t.ttf, .tfm OK !"},
      {"", "", "", "t.ttc", "", 2, "t.ttc (2) OK !"},
      {"m.tfm", "", "", "t.ttc", "", 2, "t.ttc, .tfm (2) OK !"},
      {"m.afm", "b.pfb", "b.pfm", "t.ttf", "", -1, "t.ttf, .tfm OK !"},
      {"m.afm", "", "", "t.ttf", "s.sp", -1, "s.sp OK !"},
      {"", "", "", "", "", -1, ""},
  };
  for (const Case& c : cases) {
    // A fresh object per row keeps the paths of one case out of the next.
    ResultPaths p;
    p.metrics = c.metrics, p.pfb = c.pfb, p.pfm = c.pfm, p.ttf = c.ttf, p.sp = c.sp, p.collection_font = c.font;
    EXPECT_EQ(c.line, result_line(0, p)) << c.line;
  }
}

TEST(ResultLines, MessageIsCutAndTrimmed) {
  // The capacity does not count the terminator, so 31 is the most this buffer of 32 can take. With
  // capacity 4, "0123456789" becomes "0123" and the NUL goes to index 4.
  char buffer[32];
  struct Case {
    std::string line;
    int capacity;
    const char* message;
  } cases[] = {
      {"abc !", 31, "abc !"},
      {"abc   ", 31, "abc"},
      {"0123456789 abcdef", 11, "0123456789"},  // the cut ends in a blank, which goes too
      {"0123456789", 4, "0123"},
      {"", 31, ""},
      {"   ", 31, ""},
  };
  for (const Case& c : cases) {
    // Filling the buffer with x first makes a missing terminator visible, also for the lines that
    // end up empty.
    std::memset(buffer, 'x', sizeof buffer);
    put_result_message(c.line, buffer, c.capacity);
    EXPECT_STREQ(c.message, buffer) << c.line;
  }
}

// Each test gets newly initialised parameters and its own directory. TearDown frees the buffers
// and resets the library state, so nothing a run leaves there reaches the next test.
class Runs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, runzvsub_init(&p)); }
  void TearDown() override {
    runzvsub_exit(&p);
    sarnet::reset_state();
  }
  // Nothing checks the length, so the string and its terminator must fit the target buffer. A
  // second call on the same buffer replaces the earlier path.
  static void Set(char* buffer, const std::string& s) { std::strcpy(buffer, s.c_str()); }
  RunzvsubParams p;
  ScopedTempDir dir;
};

TEST_F(Runs, MissingLayoutAndColumns) {
  // The source is a single header line and no complete font. The results expected below are
  // nevertheless those of the layout file, which must therefore be reported first.
  Set(p.source, dir.Write("s.t1.pfa", "%!PS-AdobeFont-1.0\n"));
  Set(p.cha, dir / "none.cha");
  Set(p.pfb_target, dir / "o.pfb");
  EXPECT_EQ(7, runzvsub(&p, nullptr));
  EXPECT_EQ("!f0007! cannot open .cha file : " + (dir / "none.cha") + " !", std::string(p.message));
  // A layout without "UNINum": 10 even for a PFB alone.
  Set(p.cha, dir.Write("l.cha", "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum\n101;A;65\nEndtable;;\n"));
  EXPECT_EQ(10, runzvsub(&p, nullptr));
  EXPECT_EQ("!f0010! syntax error in .cha file : " + (dir / "l.cha") + " !", std::string(p.message));
  // The percentage stays as the caller set it.
  EXPECT_EQ(100.0f, p.kerning_percentage);
  // A run that stops at the layout must not have created its target.
  EXPECT_FALSE(std::ifstream(dir / "o.pfb").good());
}

TEST_F(Runs, CollectionErrors) {
  // This layout has the UNINum column, so the run gets past it and the results below come from the
  // collection itself.
  Set(p.cha, dir.Write("l.cha", "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;UNINum;ANNum\n101;A;x41;65\nEndtable;;\n"));
  Set(p.ttf_target, dir / "o.ttc");
  p.collection_font = 1;
  // The explicit length 12 is needed because the bytes contain NULs, at which a plain C string
  // would end. The file starts with "true" where a collection has "ttcf", which gives 28.
  Set(p.source, dir.Write("s.ttc", std::string("true\0\0\0\0\0\0\0\0", 12)));
  EXPECT_EQ(28, runzvsub(&p, nullptr));
  EXPECT_EQ("!f0028! syntax error in TTC file : " + (dir / "s.ttc") + " !", std::string(p.message));
  Set(p.source, dir / "none.ttc");
  EXPECT_EQ(5, runzvsub(&p, nullptr));
  // A header that declares more fonts than the file holds.
  Set(p.source, dir.Write("t.ttc", std::string("ttcf\0\1\0\0\0\0\0\x0b", 12)));
  // The count field is 0x0b, so eleven offsets should follow, but the file ends after its 12
  // header bytes. That is a read error, 6, and not the syntax error 28.
  EXPECT_EQ(6, runzvsub(&p, nullptr));
  // Neither the target nor an .inp file of the same stem may remain after the failed runs.
  EXPECT_FALSE(std::ifstream(dir / "o.ttc").good());
  EXPECT_FALSE(std::ifstream(dir / "o.inp").good());
}
}  // namespace

namespace {
// A small TrueType font of the fuzz seeds, copied n times into one collection.
TEST(Collection, ElevenFontsShareTheirTables) {
  ScopedTempDir dir;
  const std::string seed = std::string(KORRIN_SOURCE_DIR) + "/fuzz/corpus/fuzz_kern_truetype/seed_kern.ttf";
  const int n = 11;
  // The collection is built by hand with calloc, so its counts and pointers start at zero. It is
  // released later through free_ttc, and the table data replaced below goes through std::free.
  auto* c = static_cast<TrueTypeCollection*>(std::calloc(1, sizeof(TrueTypeCollection)));
  c->font_count = n;
  c->fonts = static_cast<SfntFont**>(std::calloc(n, sizeof(SfntFont*)));
  c->offsets = static_cast<std::uint32_t*>(std::calloc(n, sizeof(std::uint32_t)));
  ASSERT_EQ(0, sarnet::read_sfnt_font(&c->fonts[0], seed.c_str()));
  // The others share every table of the first but their own 'name'.
  for (int i = 1; i < n; ++i) {
    ASSERT_EQ(0, sarnet::read_sfnt_font(&c->fonts[i], seed.c_str()));
    SfntDirectory* d = c->fonts[i]->directory;
    for (std::uint16_t k = 0; k < d->numTables; ++k)
      if (d->tables[k].tag != sfnt_tag("name")) {
        // The font's own copy is freed before its pointer is redirected, or it would leak. From
        // here on one block of data stands in eleven fonts, so free_ttc must release it only once.
        std::free(d->tables[k].data);
        d->tables[k].data = c->fonts[0]->directory->tables[k].data;
      }
  }
  const std::string path = dir / "eleven.ttc";
  ASSERT_EQ(0, write_ttc_file(c, path.c_str()));
  // The sums read the tables of the first font and must be finished before free_ttc. Each length
  // is rounded up to a multiple of four, the padding in the file: 10 becomes 12, and 12 stays 12.
  std::uint32_t own = 0, shared = 0, name_length = 0;
  for (std::uint16_t k = 0; k < c->fonts[0]->directory->numTables; ++k) {
    const SfntTable& t = c->fonts[0]->directory->tables[k];
    (t.tag == sfnt_tag("name") ? name_length : shared) += (t.length + 3u) & ~3u;
  }
  // The 'name' tables have equal contents, as all fonts come from the same seed, yet they count
  // eleven times. Sharing goes by the data pointer, not by comparing bytes.
  own = n * name_length;
  free_ttc(&c);
  // Opening at the end makes tellg return the file size. The seek back to 0 is needed before the
  // header is read.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  const auto size = static_cast<std::uint32_t>(f.tellg());
  f.seekg(0);
  unsigned char head[8];
  f.read(reinterpret_cast<char*>(head), 8);
  EXPECT_EQ(0, std::memcmp(head, "ttcf\0\1\0\0", 8));  // version 1.0: no signature fields
  TrueTypeCollection* back = nullptr;
  ASSERT_EQ(0, read_ttc_file(&back, path.c_str()));
  ASSERT_EQ(static_cast<std::uint32_t>(n), back->font_count);
  // The collection header is 12 bytes plus a 4-byte offset per font, 56 for eleven fonts. Each
  // font then adds a directory of 12 bytes plus 16 per table, so directories are repeated even
  // where the table data is shared.
  std::uint32_t header = 12 + 4 * n;
  for (int i = 0; i < n; ++i) header += 12 + 16 * back->fonts[i]->directory->numTables;
  // Shared tables stand once in the file, and the reader shares them again.
  EXPECT_EQ(header + shared + own, size);
  SfntTable *a = nullptr, *b = nullptr;
  ASSERT_TRUE(find_sfnt_table(back->fonts[0], sfnt_tag("glyf"), &a));
  // Index 10 is the last font. Equal pointers, not just equal bytes, prove that the reader joined
  // the tables again.
  ASSERT_TRUE(find_sfnt_table(back->fonts[10], sfnt_tag("glyf"), &b));
  EXPECT_EQ(a->data, b->data);
  free_ttc(&back);
  EXPECT_EQ(nullptr, back);
}

TEST(Collection, ReadErrors) {
  // The count is the big-endian number in bytes 8 to 11. In the first case the only offset is
  // 0x10, which is 16 and so exactly the length of the data, leaving no room for a font. Data that
  // ends too early gives 7004 and a wrong tag 7006, while a count of zero is accepted.
  const std::pair<std::string, int> cases[] = {
      {std::string("ttcf\0\1\0\0\0\0\0\1\0\0\0\x10", 16), 7004},  // a font outside the file
      {std::string("ttcf\0\1\0\0\0\0\0\2", 12), 7004},             // offsets missing
      {std::string("OTTO\0\1\0\0\0\0\0\0", 12), 7006},
      {std::string("ttcf\0\1\0\0\0\0\0\0", 12), 0},                // no font
      {std::string("ttc", 3), 7004},
  };
  for (const auto& [bytes, status] : cases) {
    TrueTypeCollection* c = nullptr;
    // The size is passed separately since the bytes contain NULs.
    EXPECT_EQ(status, read_ttc_memory(&c, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), "m"))
        << bytes.size();
    // This runs after failed reads too, so free_ttc has to cope with whatever c holds then.
    free_ttc(&c);
  }
}
}  // namespace
