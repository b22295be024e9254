// Layout tables: reading, queries, the dump, the export check, translation maps, the
// line reader and code groups.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "cha_list.h"
#include "conversion_test.h"

namespace {
// Checks the layout-table functions against a small fixture, deliberately damaged files and the
// shipped tables, pinning exact values, statuses and message texts. A table passes from
// initialization through reading to queries and is freed at scope end, so a test only has to check
// the stored status before it touches the columns. Several tests draw their numbers from the same
// small.cha rows, so editing a row there moves results in all of them. The export tests also share
// one message list, which has to be emptied before each new expectation.
struct Table {
  CHALIST t;
  std::int16_t status;
  // The status is kept, not asserted, because a constructor cannot hand a failure back to the
  // test; tests that need columns stop on it with ASSERT_EQ before using the table.
  explicit Table(const std::string& path) {
    chalist_init(&t);
    status = chalist_read(path.c_str(), &t);
  }
  // Runs after failed reads too, so chalist_free has to accept whatever chalist_read leaves behind
  // with status 1 or 3.
  ~Table() { chalist_free(&t); }
};

TEST(ChaList, ReadsColumnsAndValues) {
  Table tab(Fixture("small.cha"));
  ASSERT_EQ(tab.status, 0);
  const CHALIST& t = tab.t;
  EXPECT_EQ(chalist_key_count(t), 7);
  EXPECT_EQ(chalist_entry_count(t), 6);  // comment rows, a line without ';' and rows after Endtable left out
  EXPECT_EQ(t.file, nullptr);
  // Code 68 stands twice because every header name outside the name table becomes a column of its
  // own called UNKNOWN. A code therefore does not identify one column, and the order here is the
  // order in the header.
  const int codes[] = {4, 1, 11, 68, 68, 28, 3};
  const char* names[] = {"PSName", "KorrinNum", "UNINum", "UNKNOWN", "UNKNOWN", "LSB", "PSNum"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(t.pChaColomn[i].code, codes[i]);
    EXPECT_STREQ(t.pChaColomn[i].name, names[i]);
  }
  struct Query {
    const char* name;
    int code;
  } keys[] = {{"PSName", 4}, {"INDEX", 0}, {"Extra", -1}, {"UNKNOWN", 68}, {"LSB", 28}, {"CID", -1}};
  // INDEX answers 0 although none of the seven columns has that code, since it means the row
  // number. "Extra" gives -1: the stored name of an unknown column is UNKNOWN, so its header text
  // can't be searched for.
  for (const Query& q : keys) EXPECT_EQ(chalist_find_key(t, q.name), q.code) << q.name;

  // The caller has to cast to the element type that belongs to the code: 32-bit numbers for 1, 11
  // and 28, 16-bit numbers for 3 and text pointers for 68. With two UNKNOWN columns the call gives
  // the first one, which here holds "0" and "1" and not "alpha".
  const auto* korrin = static_cast<const std::int32_t*>(chalist_column_data(t, 1));
  const auto* uni = static_cast<const std::int32_t*>(chalist_column_data(t, 11));
  const auto* lsb = static_cast<const std::int32_t*>(chalist_column_data(t, 28));
  const auto* ps = static_cast<const std::int16_t*>(chalist_column_data(t, 3));
  const auto* text = static_cast<char* const*>(chalist_column_data(t, 68));
  const std::int32_t k[] = {101, 102, 103, 104, 105, 0};   // "0x20" reads 0
  const std::int32_t u[] = {65, -1, 66, -1, 12, 70};      // x41, empty, text after a number
  // An empty LSB is INT32_MIN, not the -1 of the other number columns, because bearings such as -5
  // are real values in this column and -1 could be one as well.
  const std::int32_t l[] = {10, INT32_MIN, -5, INT32_MIN, 0, INT32_MIN};
  const std::int16_t p[] = {65, 66, 65, -1, 127, -1};     // x7F
  const char* idx[] = {"0", "1", "", "", "", ""};
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(korrin[r], k[r]) << r;
    EXPECT_EQ(uni[r], u[r]) << r;
    EXPECT_EQ(lsb[r], l[r]) << r;
    EXPECT_EQ(ps[r], p[r]) << r;
    EXPECT_STREQ(text[r], idx[r]) << r;
  }
  // Row numbers are not stored as an array, so code 0 has no data to point to; 36 is simply not in
  // this file. Both give a null pointer, so callers must test the result before indexing.
  EXPECT_EQ(chalist_column_data(t, 0), nullptr);
  EXPECT_EQ(chalist_column_data(t, 36), nullptr);

  // Empty fields are left out of the value count, but a stored 0 counts: KorrinNum has 6 values
  // including the 0 of the last row, UNINum only 65, 66, 12 and 70. Code 68 adds up both its
  // columns, "0" and "1" plus three texts, giving 5. The maximum is -1 for text columns and absent
  // codes, and for code 0 it is the last row number, 5.
  struct Count {
    int code;
    int keys, values, max;
  } counts[] = {{0, 1, 6, 5},   {1, 1, 6, 105}, {11, 1, 4, 70}, {68, 2, 5, -1}, {28, 1, 3, 10},
                {3, 1, 4, 127}, {4, 1, 6, -1},  {36, 0, 0, -1}, {-1, 0, 0, -1}};
  for (const Count& c : counts) {
    EXPECT_EQ(chalist_count_key(t, c.code), c.keys) << c.code;
    EXPECT_EQ(chalist_count_values(t, c.code), c.values) << c.code;
    EXPECT_EQ(chalist_max_value(t, c.code), c.max) << c.code;
  }
  // Kind 0 is text, 1 a 16-bit number and 2 a 32-bit number. Codes outside the table, such as 99,
  // fall back to 2.
  EXPECT_EQ(chalist_value_kind(3), 1);
  EXPECT_EQ(chalist_value_kind(14), 0);
  EXPECT_EQ(chalist_value_kind(27), 2);
  EXPECT_EQ(chalist_value_kind(0), 2);
  EXPECT_EQ(chalist_value_kind(99), 2);
}

// The arguments are the code to search, the code to return, a pointer to the searched value, then
// the count, the output and its capacity. The types behind the two untyped pointers follow from
// the two codes, so changing a code in a call usually means changing the variable too.
TEST(ChaList, Lookups) {
  Table tab(Fixture("small.cha"));
  ASSERT_EQ(tab.status, 0);
  const CHALIST& t = tab.t;
  std::int16_t count = -1;
  std::int32_t out[8] = {};
  const std::int16_t ps65 = 65;
  // PSNum is 65 in rows 0 and 2, so the KorrinNum values of these rows come back in row order: 101
  // and 103.
  EXPECT_EQ(chalist_lookup(t, 3, 1, &ps65, &count, out, 8), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(out[0], 101);
  EXPECT_EQ(out[1], 103);
  EXPECT_EQ(chalist_lookup(t, 3, 1, &ps65, &count, out, 1), 1);  // stops at the capacity
  EXPECT_EQ(count, 1);
  EXPECT_EQ(chalist_lookup(t, 3, 0, &ps65, &count, out, 8), 0);  // row numbers
  ASSERT_EQ(count, 2);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(chalist_lookup(t, 4, 1, "A2", &count, out, 8), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(out[0], 103);
  // With search code 0 the value is a zero-based 32-bit row number. Row 9 lies past the six rows
  // and is no error: the status stays 0 and the count becomes 0.
  const std::int32_t row1 = 1, row9 = 9;
  EXPECT_EQ(chalist_lookup(t, 0, 11, &row1, &count, out, 8), 0);
  EXPECT_EQ(count, 0);  // the empty UNINum of row 1 is skipped
  const char* names[4];
  EXPECT_EQ(chalist_lookup(t, 0, 4, &row1, &count, names, 4), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(names[0], "B");
  EXPECT_EQ(chalist_lookup(t, 0, 4, &row9, &count, names, 4), 0);
  EXPECT_EQ(count, 0);
  // "alpha" stands in the second UNKNOWN column, so a search that stopped at the first column with
  // code 68 would miss it.
  EXPECT_EQ(chalist_lookup(t, 68, 4, "alpha", &count, names, 4), 0);  // both UNKNOWN columns searched
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(names[0], "A");
  const std::int32_t empty = -1;
  // Emptiness is treated differently on the two sides: an empty result is skipped, but an empty
  // key compares like any number. UNINum is -1 in rows 1 and 3, whose KorrinNum values 102 and 104
  // are both filled, hence a count of 2.
  EXPECT_EQ(chalist_lookup(t, 11, 1, &empty, &count, out, 8), 0);
  EXPECT_EQ(count, 2);  // an empty key value matches the empty rows
  // Code -1 is what chalist_find_key returns for a name it can't find, so this is how a failed
  // name search shows up here. The count is still reset, so a caller that reads only the count
  // sees no results.
  EXPECT_EQ(chalist_lookup(t, -1, 1, &empty, &count, out, 8), 1);
  EXPECT_EQ(count, 0);
}

TEST(ChaList, DumpText) {
  ScopedTempDir tmp;
  Table tab(Fixture("small.cha"));
  ASSERT_EQ(tab.status, 0);
  const std::string out = tmp / "dump.txt";
  EXPECT_EQ(chalist_dump(out.c_str(), "small", tab.t), 0);
  // The whole file is compared, so spacing matters. Empty numbers are written as their markers, -1
  // or -2147483648, while an empty text leaves nothing between its separators, as in " ;  ; ".
  const std::string expected = "********  small  ********\n\npchName: " + Fixture("small.cha") +
                               "\nsNoOfKeys: 7\nlNoOfEntries: 6\npChaColomn: \n"
                               "4 ; 1 ; 11 ; 68 ; 68 ; 28 ; 3\n"
                               "PSName ; KorrinNum ; UNINum ; UNKNOWN ; UNKNOWN ; LSB ; PSNum\n"
                               "A ; 101 ; 65 ; 0 ; alpha ; 10 ; 65\n"
                               "B ; 102 ; -1 ; 1 ; beta ; -2147483648 ; 66\n"
                               "A2 ; 103 ; 66 ;  ; gamma ; -5 ; 65\n"
                               "D ; 104 ; -1 ;  ;  ; -2147483648 ; -1\n"
                               "E ; 105 ; 12 ;  ;  ; 0 ; 127\n"
                               "F ; 0 ; 70 ;  ;  ; -2147483648 ; -1\n";
  EXPECT_EQ(ReadAll(out), expected);
  // A null title goes with a path whose folders do not exist: the dump does not create them and
  // reports 1.
  EXPECT_EQ(chalist_dump((tmp / "no/such/folder/x").c_str(), nullptr, tab.t), 1);
}

TEST(ChaList, BadFiles) {
  ScopedTempDir tmp;
  // Status 3 means the file opened but is no complete table: a version line, Starttable, a header
  // row and a later Endtable are all needed. The version may stand anywhere, even last. An
  // Endtable on the Starttable line does not end the table, and one in a comment row starting with
  // "C " does not count. The binary case gives its length, 11, because its leading zero byte would
  // otherwise end the string at once.
  struct Case {
    const char* name;
    std::string content;
    int status;
  } cases[] = {
      {"noend", ReadAll(Fixture("noend.cha")), 3},
      {"noversion", "Starttable;;\nA;B\n1;2\nEndtable;;\n", 3},
      {"nostart", "Version 002.000;;\nA;B\n1;2\nEndtable;;\n", 3},
      {"noheader", "Version 002.000;;\nStarttable;;\nEndtable;;\n", 3},
      {"commented", "Version 002.000;;\nStarttable;;\nA;B\nC Endtable;;\n", 3},
      {"binary", std::string("\x00\xff\x01;\r\r\n\x80;;;", 11), 3},
      {"empty", "", 3},
      {"versionlast", "Starttable;;\nPSName;UNINum\nA;1\nEndtable;;\nVersion 002.000\n", 0},
      {"endbeforeheader", "Version 002.000\nStarttable Endtable\nPSName\nA;\nEndtable\n", 0},
  };
  for (const Case& c : cases) {
    const std::string path = tmp.Write(c.name, c.content);
    Table tab(path);
    EXPECT_EQ(tab.status, c.status) << c.name;
    // The reader must not keep the file open, whether it succeeded or gave up halfway.
    EXPECT_EQ(tab.t.file, nullptr) << c.name;
  }
  Table missing(tmp / "none.cha");
  EXPECT_EQ(missing.status, 1);
  // a row far longer than a line: the rest is read as further lines, never past the buffer
  std::string longRow = "Version 002.000\nStarttable\nPSName;UNINum\n" + std::string(600, 'a') + ";5\nEndtable\n";
  // The pieces cut from the run of 600 letters hold no ';' and so are no rows; only the last
  // piece, which carries ";5", becomes an entry. That is why one overlong row still counts as 1.
  Table longTable(tmp.Write("long.cha", longRow));
  EXPECT_EQ(longTable.status, 0);
  EXPECT_EQ(chalist_entry_count(longTable.t), 1);
  // a freed table may be read again
  chalist_free(&longTable.t);
  // No new chalist_init is made here, so chalist_free has to leave the structure as ready for
  // reading as the first initialization did. The destructor then frees this second content.
  EXPECT_EQ(chalist_read(Fixture("small.cha").c_str(), &longTable.t), 0);
}

// The flags can be added: 1 checks that the file can be read, 2 that the key exists, 4 looks for
// repeated values and 8 for empty ones. 12 therefore asks for both value checks. The results are
// 1002 for a missing key and 1003 for bad values, while a file that can't be read gives the
// reader's own status.
TEST(ChaList, CheckMessagesAndStatuses) {
  const std::string path = Fixture("small.cha");
  // For value checks the general line comes first, then repeated values, then empty ones. Rows in
  // messages count from 1: the empty PSNum fields of rows 3 and 5 in memory are reported as 4 and
  // 6. "Anything" with flag 1 passes because the key is not looked up for that check.
  struct Case {
    const char* key;
    int flags;
    int result;
    std::vector<std::string> lines;
  } cases[] = {
      {"Anything", 0, 0, {}},
      {"Anything", 1, 0, {}},
      {"PSNum", 2, 0, {}},
      {"Nope", 2, 1002, {"0:*** error: encoding key \"Nope\" not in layout file \"" + path + "\" ***"}},
      {"PSNum", 12, 1003,
       {"0:*** warning: missing or multiple used character codes found in layout file \"" + path + "\" ***",
        "0:*** warning: value \"65 (0x0041)\" is used 2 times for key \"PSNum\" ***",
        "0:*** warning: empty value found for key \"PSNum\" in row 4 ***",
        "0:*** warning: empty value found for key \"PSNum\" in row 6 ***"}},
      {"PSName", 12, 0, {}},
      {"KorrinNum", 2, 0, {}},
      {"KorrinNum", 4, 0, {}},
      {"UNINum", 8, 1003,
       {"0:*** warning: missing or multiple used character codes found in layout file \"" + path + "\" ***",
        "0:*** warning: empty value found for key \"UNINum\" in row 2 ***",
        "0:*** warning: empty value found for key \"UNINum\" in row 4 ***"}},
      {"LSB", 12, 1003,
       {"0:*** warning: missing or multiple used character codes found in layout file \"" + path + "\" ***",
        "0:*** warning: empty value found for key \"LSB\" in row 2 ***",
        "0:*** warning: empty value found for key \"LSB\" in row 4 ***",
        "0:*** warning: empty value found for key \"LSB\" in row 6 ***"}},
      {"INDEX", 12, 0, {}},
  };
  for (const Case& c : cases) {
    // The message procedure appends to a shared list, so without this the lines of the previous
    // case would be compared again.
    Messages::lines().clear();
    EXPECT_EQ(chalist_check(path.c_str(), c.key, Messages::proc, c.flags), c.result) << c.key << " " << c.flags;
    EXPECT_EQ(Messages::lines(), c.lines) << c.key << " " << c.flags;
  }
  ScopedTempDir tmp;
  // x7fffffff and 2147483647 are the same number in two spellings. They must be reported as a
  // repetition, which shows that parsed values are compared and not the field texts.
  const std::string texts = tmp.Write("texts.cha", "Version 002.000\nStarttable\nPSName;KorrinNum\nA;2\nA;2\nB;x7fffffff\nB;2147483647\nEndtable\n");
  Messages::lines().clear();
  EXPECT_EQ(chalist_check(texts.c_str(), "PSName", Messages::proc, 4), 1003);
  // Entry 0 is the general warning, so details start at 1. Texts are shown without a hexadecimal
  // form; 16-bit numbers get four digits and 32-bit ones eight.
  EXPECT_EQ(Messages::lines().at(1), "0:*** warning: value \"A\" is used 2 times for key \"PSName\" ***");
  Messages::lines().clear();
  EXPECT_EQ(chalist_check(texts.c_str(), "KorrinNum", Messages::proc, 4), 1003);
  EXPECT_EQ(Messages::lines().at(1), "0:*** warning: value \"2 (0x00000002)\" is used 2 times for key \"KorrinNum\" ***");
  EXPECT_EQ(Messages::lines().at(2),
            "0:*** warning: value \"2147483647 (0x7fffffff)\" is used 2 times for key \"KorrinNum\" ***");
  Messages::lines().clear();
  const std::string noend = Fixture("noend.cha");
  EXPECT_EQ(chalist_check(noend.c_str(), "PSNum", Messages::proc, 1), 3);
  EXPECT_EQ(Messages::lines(),
            std::vector<std::string>{"0:*** error: character layout file \"" + noend + "\" missing or invalid ***"});
  // Flag 1 is not set and no message procedure is given, yet the unreadable file still comes back
  // as status 1.
  EXPECT_EQ(chalist_check((tmp / "none").c_str(), "PSNum", nullptr, 12), 1);
}

// The export road's four checks on the shipped tables with their standard keys.
TEST(ChaList, ShippedTablesPassTheExportChecks) {
  struct Case {
    const char* file;
    const char* key;
  } cases[] = {{"quintra.cha", "ANNumLat1"}, {"korrinotf.cha", "PSNum"}, {"korrinotf.cha", "ANNum"}};
  for (const Case& c : cases) {
    const std::string path = DataFolder() + c.file;
    Messages::lines().clear();
    // The list is not cleared between these calls, so the final emptiness test covers all six
    // checks for the file.
    EXPECT_EQ(chalist_check(path.c_str(), c.key, Messages::proc, 1), 0) << c.file;
    EXPECT_EQ(chalist_check(path.c_str(), c.key, Messages::proc, 2), 0) << c.file;
    EXPECT_EQ(chalist_check(path.c_str(), "KorrinNum", Messages::proc, 2), 0) << c.file;
    EXPECT_EQ(chalist_check(path.c_str(), "PSName", Messages::proc, 12), 0) << c.file;
    EXPECT_EQ(chalist_check(path.c_str(), c.key, Messages::proc, 4), 0) << c.file << " " << c.key;
    EXPECT_EQ(chalist_check(path.c_str(), "KorrinNum", Messages::proc, 12), 0) << c.file;
    EXPECT_TRUE(Messages::lines().empty()) << c.file;
  }
  // the numbers the font information and the command files rely on
  Table tab(DataFolder() + "korrinotf.cha");
  ASSERT_EQ(tab.status, 0);
  const int uni = chalist_find_key(tab.t, "UNINum"), korrin = chalist_find_key(tab.t, "KorrinNum");
  // Each pair is searched by UNINum with room for one result. If a table edit moves one of these
  // glyphs to another number, the pair names the code that changed.
  struct Number {
    std::int32_t unicode, korrin;
  } numbers[] = {{'A', 101}, {'Z', 126}, {'a', 301}, {'z', 326}, {'0', 510}, {'9', 519}, {0x64, 304},
                 {0x5F, 1154}, {0x2017, 1155}, {0x2080, 596}, {0x2070, 584}, {0xEA11, 701}, {0xA8, 751},
                 {0x70, 316}, {0x48, 108}, {0x78, 324}, {0x0401, 1701}};
  for (const Number& n : numbers) {
    std::int16_t count = 0;
    std::int32_t k = 0;
    chalist_lookup(tab.t, uni, korrin, &n.unicode, &count, &k, 1);
    EXPECT_EQ(count, 1) << n.unicode;
    EXPECT_EQ(k, n.korrin) << n.unicode;
  }
  const std::int32_t strike = 1426;
  std::int16_t count = 0;
  const char* name = nullptr;
  chalist_lookup(tab.t, korrin, 4, &strike, &count, &name, 1);
  EXPECT_EQ(count, 1);
  int inRange = 0;
  const auto* k = static_cast<const std::int32_t*>(chalist_column_data(tab.t, korrin));
  for (std::int32_t r = 0; r < chalist_entry_count(tab.t); ++r)
    if (k[r] >= 1701 && k[r] <= 1794) ++inRange;
  // The range holds 1794 - 1701 + 1 = 94 numbers, and the check above has already refused repeated
  // KorrinNum values in this file. 94 rows in the range therefore mean that every number in it is
  // present exactly once.
  EXPECT_EQ(inRange, 94);
}

TEST(ChaList, TranslationTables) {
  unsigned char map[256];
  const std::string quintra = DataFolder() + "quintra.cha";
  EXPECT_EQ(chalist_translation_table(quintra.c_str(), "ANNumLat1", "QDNumLat1", map), 0);
  EXPECT_EQ(map[0x41], 0x41);
  EXPECT_EQ(map[0xE9], 0x8E);  // e acute
  EXPECT_EQ(map[0x99], 0xAA);  // trade mark
  EXPECT_EQ(map[0x81], 0x81);  // no character: itself
  EXPECT_EQ(chalist_translation_table(quintra.c_str(), "QDNumLat1", "ANNumLat1", map), 0);
  EXPECT_EQ(map[0x8E], 0xE9);
  // A missing column gives -1 and an identity map, so text translated with it comes out unchanged.
  EXPECT_EQ(chalist_translation_table(quintra.c_str(), "ANNumLat1", "ANNumGr", map), -1);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(map[i], i);
  EXPECT_EQ(chalist_translation_table("/no/such.cha", "ANNumLat1", "QDNumLat1", map), 1);
  char out[8];
  // This builds on the identity map left by the calls above: only 'a' is altered, so 'b' and 'n'
  // stay themselves. The limit 5 includes the terminating zero, so "banana" is cut to four
  // characters, "bana", and becomes "bbnb".
  map[static_cast<unsigned char>('a')] = 'b';
  EXPECT_STREQ(translate_string(out, "banana", map, 5), "bbnb");
  EXPECT_STREQ(translate_string(out, "", map, 5), "");
}

TEST(ChaList, LineReader) {
  ScopedTempDir tmp;
  const std::string path = tmp.Write("lines", "AB\r\nCD");
  // Binary mode hands the carriage returns to the reader as they are, which is the point of the
  // test: CR LF and a lone CR both have to come out as one line feed.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[8];
  ASSERT_NE(cha_read_line(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "AB\n");
  ASSERT_NE(cha_read_line(buf, sizeof buf, f), nullptr);
  // The last line has no line end in the file and gets none added; only the next call returns
  // null.
  EXPECT_STREQ(buf, "CD");
  EXPECT_EQ(cha_read_line(buf, sizeof buf, f), nullptr);
  std::fclose(f);
  const std::string longer = tmp.Write("long", "ABCDEFGHIJ\rK\n");
  f = std::fopen(longer.c_str(), "rb");
  ASSERT_NE(cha_read_line(buf, 5, f), nullptr);
  EXPECT_STREQ(buf, "ABCD");  // n - 1 characters, no line feed
  // The reading goes on exactly where the cut happened. Six letters, the line feed and the
  // terminating zero fill the eight bytes completely.
  ASSERT_NE(cha_read_line(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "EFGHIJ\n");
  ASSERT_NE(cha_read_line(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "K\n");
  std::fclose(f);
}

TEST(ChaList, CodeGroups) {
  CharGroups g;
  // The upper bound comes before the lower one.
  chargroups_init(&g, 255, 0);
  EXPECT_EQ(g.lMin, 0);
  EXPECT_EQ(g.lMax, 255);
  // The name before the colon is skipped. 65-90 gives 26 codes and 97 one more, so 27. A mark of 2
  // shows a code that came from a range, 1 a code given alone.
  EXPECT_EQ(chargroups_parse(&g, "Latin: 65-90, 97", 0), 0);
  ASSERT_EQ(g.lCount, 27);
  EXPECT_EQ(g.plCodes[0], 65);
  EXPECT_EQ(g.pbMarks[0], 2);
  EXPECT_EQ(g.plCodes[26], 97);
  EXPECT_EQ(g.pbMarks[26], 1);
  // A refused text also throws away the 27 codes of the call before, so no stale group survives. A
  // range running backwards and a code above lMax get the same status, 2.
  EXPECT_EQ(chargroups_parse(&g, "90-65", 0), 2);
  EXPECT_EQ(g.lCount, 0);
  EXPECT_EQ(chargroups_parse(&g, "300", 0), 2);
  EXPECT_EQ(g.lCount, 0);
  EXPECT_EQ(chargroups_parse(&g, nullptr, 0), 0);
  chargroups_free(&g);
  // Empty items and surplus blanks are dropped and one blank is put after the colon and each
  // comma. The result is a new string that the caller releases with std::free.
  char* n = chargroups_normalize("  Latin  : 32-126 ,  160-255,, ");
  ASSERT_NE(n, nullptr);
  EXPECT_STREQ(n, "Latin: 32-126, 160-255");
  std::free(n);
}
}  // namespace
