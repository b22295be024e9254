// Quintra's layout tables: its 68 column names over the shared reader, the queries and
// the shipped table.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "cha_table.h"
#include "conversion_test.h"

namespace {
// Runs Quintra's own functions over the same table structure as the suite and shows where its list
// of 68 names makes a file read differently. Tables are initialized, read and later freed by a
// scoped holder, and the tests then query columns by code. The main difference is the last code:
// 67 is the unknown text column here but the number column UPRESS for the suite, so codes must not
// be carried from one set of functions to the other. Most expectations come from the six rows of
// quintra_columns.cha.
struct QuintraTable {
  CHALIST t;
  int status;
  explicit QuintraTable(const std::string& path) {
    chalist_init(&t);
    status = read_cha_table(path.c_str(), &t);
  }
  ~QuintraTable() { chalist_free(&t); }
};

TEST(QuintraChaTable, NameTableEndsWithTheUnknownColumn) {
  const ChaKeyNames& keys = cha_table_keys();
  // Codes are positions in this list and UNKNOWN has to stay last, at 67. A name inserted before
  // it would shift the codes that the other tests use as plain numbers.
  ASSERT_EQ(keys.count, 68);
  EXPECT_STREQ(keys.names[0], "INDEX");
  EXPECT_STREQ(keys.names[11], "UNINum");
  EXPECT_STREQ(keys.names[61], "ANNumUzbek");
  EXPECT_STREQ(keys.names[66], "MACPSName");
  EXPECT_STREQ(keys.names[67], "UNKNOWN");
  // 0 is text, 1 a 16-bit and 2 a 32-bit number. Code 66 counts as a number although its name
  // speaks of names, and 68, one past the list, falls back to 2.
  struct Kind {
    int code, kind;
  } kinds[] = {{3, 1}, {5, 1}, {6, 1}, {4, 0}, {14, 0}, {67, 0}, {26, 2}, {29, 2},
               {66, 2}, {0, 2}, {1, 2}, {11, 2}, {68, 2}};
  for (const Kind& k : kinds) EXPECT_EQ(cha_table_value_kind(k.code), k.kind) << k.code;
  // The suite's own table goes on with "UPRESS", a number column.
  EXPECT_EQ(chalist_value_kind(67), 2);
}

TEST(QuintraChaTable, ReadsColumnsKindsEmptyValuesAndDumps) {
  QuintraTable tab(Fixture("quintra_columns.cha"));
  ASSERT_EQ(tab.status, 0);
  const CHALIST& t = tab.t;
  EXPECT_EQ(t.file, nullptr);
  EXPECT_STREQ(t.pchName, Fixture("quintra_columns.cha").c_str());
  ASSERT_EQ(cha_table_key_count(t), 8);
  EXPECT_EQ(cha_table_entry_count(t), 6);
  // Two header names are not in Quintra's list, so both columns get code 67 and stay apart only by
  // their position, 5 and 6.
  const int codes[] = {1, 43, 4, 3, 28, 67, 67, 66};
  const char* names[] = {"KorrinNum", "ANNumLat1", "PSName", "PSNum", "LSB", "UNKNOWN", "UNKNOWN", "MACPSName"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(t.pChaColomn[i].code, codes[i]) << i;
    EXPECT_STREQ(t.pChaColomn[i].name, names[i]) << i;
  }
  const auto* korrin = static_cast<const std::int32_t*>(cha_table_column_data(t, 1));
  const auto* lat1 = static_cast<const std::int32_t*>(cha_table_column_data(t, 43));
  const auto* psName = static_cast<char* const*>(cha_table_column_data(t, 4));
  const auto* psNum = static_cast<const std::int16_t*>(cha_table_column_data(t, 3));
  const auto* lsb = static_cast<const std::int32_t*>(cha_table_column_data(t, 28));
  const auto* upress = static_cast<char* const*>(cha_table_column_data(t, 67));  // the first unknown column
  const auto* macName = static_cast<const std::int32_t*>(cha_table_column_data(t, 66));
  // The casts above don't check anything; a missing column would give null here and stop the test
  // before the row loop reads through it.
  ASSERT_TRUE(korrin && lat1 && psName && psNum && lsb && upress && macName);
  // One line for each row, in file order, with the values after conversion: x41 is stored as 65
  // and x10 as 16. Empty fields appear as "", -1 or, for LSB, INT32_MIN.
  struct Row {
    std::int32_t korrin, lat1;
    const char* psName;
    std::int16_t psNum;
    std::int32_t lsb;
    const char* upress;
  } rows[] = {
      {65, 65, "A", 65, 10, "up"},              // x41
      {66, 66, "", -1, INT32_MIN, ""},          // every field empty
      {67, 67, "C", 67, -3, "u3"},              // X43
      {101, -1, "D", -5, 16, ""},               // x10
      {102, 66, "E", 66, 0, "u5"},
      {103, 66, "F", -1, INT32_MIN, "u6"},
  };
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(korrin[r], rows[r].korrin) << r;
    EXPECT_EQ(lat1[r], rows[r].lat1) << r;
    EXPECT_STREQ(psName[r], rows[r].psName) << r;
    EXPECT_EQ(psNum[r], rows[r].psNum) << r;
    EXPECT_EQ(lsb[r], rows[r].lsb) << r;
    EXPECT_STREQ(upress[r], rows[r].upress) << r;
    EXPECT_EQ(macName[r], -1) << r;  // a number column: its texts read as empty numbers
  }
  EXPECT_EQ(cha_table_column_data(t, 0), nullptr);
  EXPECT_EQ(cha_table_column_data(t, -1), nullptr);
  EXPECT_EQ(cha_table_column_data(t, 11), nullptr);

  // Names are compared with their case, so "korrinnum" is not found. UPRESS stands in the header
  // but was stored as UNKNOWN, so it gives -1 as well.
  struct Key {
    const char* name;
    int code;
  } keys[] = {{"INDEX", 0}, {"UNKNOWN", 67}, {"UPRESS", -1}, {"MACPSName", 66},
              {"KorrinNum", 1}, {"korrinnum", -1}, {"CID", -1}, {"LSB", 28}};
  for (const Key& k : keys) EXPECT_EQ(cha_table_find_key(t, k.name), k.code) << k.name;

  // PSNum stores -5 in row 3, yet only 65, 67 and 66 count as values, so negative numbers are
  // passed over there. LSB is counted differently: 10, -3, 16 and 0 make 4, and only INT32_MIN is
  // empty. Code 67 takes four texts from its first column and "i0" from the second, 5 together.
  struct Count {
    int code, keys, values, max;
  } counts[] = {{0, 1, 6, 5},   {1, 1, 6, 103}, {43, 1, 5, 67}, {4, 1, 5, -1}, {3, 1, 3, 67},
                {28, 1, 4, 16}, {67, 2, 5, -1}, {66, 1, 0, -1}, {36, 0, 0, -1}, {-1, 0, 0, -1}};
  for (const Count& c : counts) {
    EXPECT_EQ(cha_table_count_key(t, c.code), c.keys) << c.code;
    EXPECT_EQ(cha_table_count_values(t, c.code), c.values) << c.code;
    EXPECT_EQ(cha_table_max_value(t, c.code), c.max) << c.code;
  }

  // The dump: the unknown columns under code 67 with their texts, the numbers of the others.
  ScopedTempDir tmp;
  const std::string dump = tmp / "dump.txt";
  ASSERT_EQ(cha_table_dump(dump.c_str(), "columns", t), 0);
  const std::string text = ReadAll(dump);
  // Every part starts and ends with a line feed, so only whole lines match. The second row line
  // shows an empty INDEX text between two separators and an empty LSB written as its marker.
  for (const char* part : {"\nsNoOfKeys: 8\nlNoOfEntries: 6\n", "\n1 ; 43 ; 4 ; 3 ; 28 ; 67 ; 67 ; 66\n",
                           "\nKorrinNum ; ANNumLat1 ; PSName ; PSNum ; LSB ; UNKNOWN ; UNKNOWN ; MACPSName\n",
                           "\n65 ; 65 ; A ; 65 ; 10 ; up ; i0 ; -1\n", "\n103 ; 66 ; F ; -1 ; -2147483648 ; u6 ;  ; -1\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << text;
  // The dump does not create missing folders; it reports 1.
  EXPECT_EQ(cha_table_dump((tmp / "no/such/folder/x").c_str(), nullptr, t), 1);
}

TEST(QuintraChaTable, SuiteNamesReadTheSameFileOtherwise) {
  // The same header through the suite's names: "UPRESS" is a known number column there.
  CHALIST t;
  // This test handles the structure without the scoped holder because it needs chalist_read and
  // not read_cha_table, so initialization and freeing are written out.
  chalist_init(&t);
  ASSERT_EQ(chalist_read(Fixture("quintra_columns.cha").c_str(), &t), 0);
  EXPECT_EQ(t.pChaColomn[5].code, 67);
  EXPECT_STREQ(t.pChaColomn[5].name, "UPRESS");
  EXPECT_EQ(t.pChaColomn[5].kind, CHA_LONG);
  EXPECT_EQ(t.pChaColomn[6].code, 68);
  EXPECT_STREQ(t.pChaColomn[6].name, "UNKNOWN");
  // Under the suite's names the UPRESS fields are read as numbers. Texts such as "up" are none, so
  // all six rows are empty and the count is 0, where Quintra keeps the texts.
  EXPECT_EQ(chalist_count_values(t, 67), 0);
  chalist_free(&t);
}

TEST(QuintraChaTable, FindEntry) {
  QuintraTable tab(Fixture("quintra_columns.cha"));
  ASSERT_EQ(tab.status, 0);
  const CHALIST& t = tab.t;
  // Room for results of each kind; count is what a search stored.
  std::int32_t longs[8] = {};
  const char* texts[8] = {};
  std::int16_t shorts[8] = {}, count = -1;
  // By row number: the sixth row.
  const std::int32_t row5 = 5, row1 = 1, row6 = 6, rowMinus = -1;
  EXPECT_EQ(cha_table_find_entry(t, 0, 4, &row5, &count, texts, 8), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(texts[0], "F");
  EXPECT_EQ(cha_table_find_entry(t, 0, 1, &row5, &count, longs, 8), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(longs[0], 103);
  // Both unknown columns can deliver a result for one row. Row 5 has "u6" in the first and nothing
  // in the second, so only one is stored.
  EXPECT_EQ(cha_table_find_entry(t, 0, 67, &row5, &count, texts, 8), 0);
  ASSERT_EQ(count, 1);  // the empty INDEX text is not counted
  EXPECT_STREQ(texts[0], "u6");
  EXPECT_EQ(cha_table_find_entry(t, 0, 28, &row1, &count, longs, 8), 0);
  EXPECT_EQ(count, 0);  // an empty LSB
  for (const std::int32_t* outside : {&row6, &rowMinus}) {
    EXPECT_EQ(cha_table_find_entry(t, 0, 1, outside, &count, longs, 8), 0);
    EXPECT_EQ(count, 0);
  }
  // By value, every matching row in order; max 1 stops at the first and says so.
  const std::int32_t lat66 = 66;
  EXPECT_EQ(cha_table_find_entry(t, 43, 1, &lat66, &count, longs, 8), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(longs[0], 66);
  EXPECT_EQ(longs[1], 102);
  EXPECT_EQ(longs[2], 103);
  // The previous search left 102 in this place. Setting it to 0 makes it visible if the search
  // with room for one writes a second result.
  longs[1] = 0;
  EXPECT_EQ(cha_table_find_entry(t, 43, 1, &lat66, &count, longs, 1), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(longs[0], 66);
  EXPECT_EQ(longs[1], 0);  // nothing stored past the room
  // Return code 0 gives the matching row numbers, 1, 4 and 5, in place of a column's values.
  EXPECT_EQ(cha_table_find_entry(t, 43, 0, &lat66, &count, longs, 8), 0);  // row numbers
  ASSERT_EQ(count, 3);
  EXPECT_EQ(longs[0], 1);
  EXPECT_EQ(longs[2], 5);
  EXPECT_EQ(cha_table_find_entry(t, 4, 0, "D", &count, longs, 8), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(longs[0], 3);
  // Both unknown columns are searched, texts compared exactly.
  EXPECT_EQ(cha_table_find_entry(t, 67, 1, "i0", &count, longs, 8), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(longs[0], 65);
  EXPECT_EQ(cha_table_find_entry(t, 67, 1, "U5", &count, longs, 8), 0);
  EXPECT_EQ(count, 0);
  const std::int16_t ps67 = 67;
  EXPECT_EQ(cha_table_find_entry(t, 3, 4, &ps67, &count, texts, 8), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(texts[0], "C");
  const std::int32_t k66 = 66;
  EXPECT_EQ(cha_table_find_entry(t, 1, 3, &k66, &count, shorts, 8), 0);
  EXPECT_EQ(count, 0);  // row 1's PSNum is empty
  // No key column at all.
  count = 7;
  EXPECT_EQ(cha_table_find_entry(t, -1, 1, &k66, &count, longs, 8), 1);
  EXPECT_EQ(count, 0);
  // Code 36 is a possible code that this file has no column for. Unlike -1 it is no error: the
  // search just finds nothing and returns 0.
  EXPECT_EQ(cha_table_find_entry(t, 36, 1, &k66, &count, longs, 8), 0);
  EXPECT_EQ(count, 0);
}

TEST(QuintraChaTable, SmallFilesAndStatuses) {
  ScopedTempDir tmp;
  {
    // The smallest complete table: version line, start, header, one row and end.
    QuintraTable tab(tmp.Write("three.cha", "Version 002.000\nStarttable\nKorrinNum;ANNumLat1;PSName\n65;x41;A\nEndtable\n"));
    ASSERT_EQ(tab.status, 0);
    ASSERT_EQ(cha_table_entry_count(tab.t), 1);
    EXPECT_EQ(static_cast<const std::int32_t*>(cha_table_column_data(tab.t, 1))[0], 65);
    EXPECT_EQ(static_cast<const std::int32_t*>(cha_table_column_data(tab.t, 43))[0], 65);
    EXPECT_STREQ(static_cast<char* const*>(cha_table_column_data(tab.t, 4))[0], "A");
  }
  // In "endfirst" the only Endtable comes before Starttable and so can't close the table. The
  // unknown column in "upress" shows that blanks around a text are trimmed while those inside it
  // stay.
  struct Case {
    const char* name;
    std::string content;
    int status;
  } cases[] = {
      {"endfirst", "Version 002.000\nEndtable\nStarttable\nKorrinNum;PSName\n65;A\n", 3},
      {"noversion", "Starttable\nKorrinNum;PSName\n65;A\nEndtable\n", 3},
      {"noheader", "Version 002.000\nStarttable\nEndtable\n", 3},
      {"upress", "Version 002.000\nStarttable\nUPRESS;KorrinNum\n  spaced text  ;5\nEndtable\n", 0},
  };
  for (const Case& c : cases) {
    QuintraTable tab(tmp.Write(c.name, c.content));
    EXPECT_EQ(tab.status, c.status) << c.name;
    EXPECT_EQ(tab.t.file, nullptr) << c.name;
  }
  // Opens the file that the last case of the loop wrote; files stay in the temporary folder until
  // the test ends.
  QuintraTable upress(tmp / "upress");
  ASSERT_EQ(upress.status, 0);
  EXPECT_STREQ(upress.t.pChaColomn[0].name, "UNKNOWN");
  EXPECT_STREQ(static_cast<char* const*>(cha_table_column_data(upress.t, 67))[0], "spaced text");
  // What the font administration window reports as "Sorry, cannot open ": a missing
  // file, and a folder in place of a file.
  QuintraTable missing(tmp / "none.cha");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.t.sNoOfKeys, 0);
  std::filesystem::create_directory(tmp / "folder.cha");
  QuintraTable folder(tmp / "folder.cha");
  // Only a nonzero status is asked for, because systems differ in whether a folder fails on
  // opening or on the first read.
  EXPECT_NE(folder.status, 0);
  EXPECT_EQ(folder.t.file, nullptr);
  // A null path reports 1, the same as a file that can't be opened; a null table has a status of
  // its own, 2.
  EXPECT_EQ(read_cha_table(nullptr, &folder.t), 1);
  EXPECT_EQ(read_cha_table(Fixture("quintra_columns.cha").c_str(), nullptr), 2);
}

TEST(QuintraChaTable, ShippedTable) {
  // The table installed beside the programs, as Quintra finds it.
  const std::string path = std::string(KORRIN_BINARY_DIR) + "/share/tarsel/quintra.cha";
  ASSERT_TRUE(std::filesystem::exists(path));
  QuintraTable tab(path);
  ASSERT_EQ(tab.status, 0);
  const CHALIST& t = tab.t;
  // A lower bound and not an exact number, so rows can be added to the table without touching the
  // test.
  EXPECT_GT(cha_table_entry_count(t), 600);
  // No column may be unknown, so a misspelled or new header name in the shipped file shows up here
  // before its values are quietly read as text.
  EXPECT_EQ(cha_table_count_key(t, 67), 0);
  const int korrin = cha_table_find_key(t, "KorrinNum"), an = cha_table_find_key(t, "ANNum"),
            ps = cha_table_find_key(t, "PSName"), uni = cha_table_find_key(t, "UNINum");
  ASSERT_EQ(korrin, 1);
  ASSERT_EQ(an, 6);
  ASSERT_EQ(ps, 4);
  ASSERT_EQ(uni, 11);
  // Equal counts mean that no row lacks its KorrinNum.
  EXPECT_EQ(cha_table_count_values(t, korrin), cha_table_entry_count(t));
  std::int16_t count = 0;
  std::int32_t number = 0;
  const char* name = nullptr;
  // ANNum has code 6, a 16-bit column, so the searched value must be 16 bits wide; the KorrinNum
  // search below needs 32.
  const std::int16_t a = 65;
  // There is room for one result and it gets filled, so the status is 1. Here that is the expected
  // outcome and not a failure.
  EXPECT_EQ(cha_table_find_entry(t, an, korrin, &a, &count, &number, 1), 1);
  EXPECT_EQ(number, 101);
  EXPECT_EQ(cha_table_find_entry(t, an, ps, &a, &count, &name, 1), 1);
  EXPECT_STREQ(name, "A");
  const std::int32_t k101 = 101;
  EXPECT_EQ(cha_table_find_entry(t, korrin, uni, &k101, &count, &number, 1), 1);
  EXPECT_EQ(number, 0x41);
}
}  // namespace
