// The KFM companion text of a QI file: reading, printing, rewriting over an existing text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "qi_builder.h"
#include "qi_file.h"
#include "qi_glyphs.h"

using namespace qitest;

namespace {
// Binary mode keeps CR, LF and control bytes exactly as the tests spell them, and truncation lets
// a test reuse one path for several texts. The stream closes on return, so the next call sees the
// whole text.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  o << text;
}
// A file that cannot be opened gives an empty string, so a comparison with an expected text fails
// instead of throwing.
std::string ReadText(const std::string& path) {
  std::ifstream i(path, std::ios::binary);
  std::stringstream s;
  s << i.rdbuf();
  return s.str();
}
std::string Printed(const QI_FINF& items) {
  char* buf = nullptr;
  std::size_t size = 0;
  // The memory stream sets buf and size reliably only once it is flushed or closed, so fclose has
  // to come before the copy. The buffer is allocated by the stream and belongs to the caller,
  // hence the free. Copying by size keeps zero bytes visible to the tests.
  std::FILE* m = open_memstream(&buf, &size);
  EXPECT_EQ(qifile_print_keys(items, m), 0);
  std::fclose(m);
  std::string s(buf, size);
  std::free(buf);
  return s;
}
// Looks an item up by id and falls back to one shared default item, so a test can check an absent
// item for length 0 or empty text without a null test. The result refers into the table, so a
// later read into the same table can change what it shows.
const QI_INFO& Item(const QI_FINF& t, int id) {
  static QI_INFO none;
  const QI_INFO* it = t.Find(id);
  return it ? *it : none;
}
}  // namespace

TEST(QiKfm, EveryKeywordSurvivesWriteAndRead) {
  TempDir dir;
  QI_FINF items;
  ASSERT_TRUE(items.Grow(qi::kInfoSlots));
  int k = 0;
  for (const QI_ITEM_NAME& n : qifile_item_names()) {
    // Ids count from 1 and slots from 0: item 20 sits in items[19]. The table must have been grown
    // first, or this index has no slot.
    QI_INFO& it = items.items[n.id - 1];
    ++k;
    if (n.kind == qi::kNumber) {
      // The family class packs two numbers into one, the first in the upper 16 bits: 3 * 65536 + 7
      // is printed as "3 7". The other numbers alternate in sign and differ from each other (-11,
      // 26, -33 for k = 1, 2, 3), so a value landing under the wrong keyword shows up.
      it.kind = qi::kNumber, it.number = n.id == qi::kFamilyClass ? 3 * 65536 + 7 : (k % 2 ? -k * 11 : k * 13);
      it.length = 4;
    } else if (n.id == qi::kComment || n.id == qi::kTTName) {
      // Both items hold several lines in one text, each ended by a newline that counts in the
      // length. In the KFM text every such line gets its keyword again.
      it.kind = n.id == qi::kTTName ? qi::kLines : qi::kText;
      it.text = n.id == qi::kTTName ? "1 3 1 1033 \"Korrin\"\n4 3 1 1033 \"Korrin Sans Bold\"\n"
                                    : "first line\nsecond line\n";
      it.length = static_cast<std::uint16_t>(it.text.size());
    } else {
      it.kind = qi::kText;
      it.text = std::string(n.keyword) + " value " + std::to_string(k);
      it.length = static_cast<std::uint16_t>(it.text.size());
    }
  }
  ASSERT_EQ(qifile_write_kfm(items, 0, (dir / "f.kfm").c_str()), 0);
  const std::string text = ReadText(dir / "f.kfm");
  EXPECT_EQ(text.rfind("StartFontMetrics\n", 0), 0u);
  EXPECT_NE(text.find("\nEndFontMetrics\n"), std::string::npos);
  // The newline before and the blank after pin the keyword to a whole word at a line start, so a
  // keyword that is part of a longer one cannot pass for it.
  for (const QI_ITEM_NAME& n : qifile_item_names())
    EXPECT_NE(text.find(std::string("\n") + n.keyword + " "), std::string::npos) << n.keyword;
  EXPECT_NE(text.find("\nFamilyClass 3 7\n"), std::string::npos);
  EXPECT_NE(text.find("\nTTName 4 3 1 1033 \"Korrin Sans Bold\"\n"), std::string::npos);
  EXPECT_NE(text.find("\nComment second line\n"), std::string::npos);
  // A fresh table, so whatever it holds after the read came from the text.
  QI_FINF back;
  ASSERT_EQ(qifile_read_kfm((dir / "f.kfm").c_str(), 0, back), 0);
  for (const QI_ITEM_NAME& n : qifile_item_names()) {
    SCOPED_TRACE(n.keyword);
    const QI_INFO &a = Item(items, n.id), &b = Item(back, n.id);
    EXPECT_EQ(b.length, a.length);
    if (n.kind == qi::kNumber) EXPECT_EQ(b.number, a.number);
    else EXPECT_EQ(b.text, a.text);
  }
  EXPECT_EQ(Printed(back), Printed(items));
  // Without replace an existing text is not overwritten.
  EXPECT_EQ(qifile_write_kfm(items, 0, (dir / "f.kfm").c_str()), 6);
}

TEST(QiKfm, ReadingRules) {
  TempDir dir;
  const std::string path = dir / "r.kfm";
  // The literal is split after \x01 because c and d are hex digits and would otherwise become part
  // of the escape. The text also mixes CR LF with plain LF line ends.
  WriteText(path,
            "Ascender 750\r\n"
            "StartFontMetrics 2.0\r\n"
            "  FontName Korrin\x01Sans   \r\n"
            "JPNFontName ab\x01" "cd\n"
            "FamilyClass 8 1\n"
            "Descender -250xyz\n"
            "UniqueID\n"
            "Bogus 12\n"
            "\n"
            "abc\n"
            "\x80\x81Weight Bold\n"
            "Comment one\n"
            "Comment two\n"
            "Comment three\n"
            "EndFontMetrics\n"
            "CapHeight 700\n");
  QI_FINF t;
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, t), 0);
  EXPECT_EQ(Item(t, 16).length, 0) << "Ascender before the section is not an item";
  EXPECT_EQ(Item(t, 20).text, "Korrin Sans") << "control character read as a blank, trailing blanks cut";
  EXPECT_EQ(Item(t, 276).text, "ab\x01" "cd") << "double-byte names keep their bytes";
  // Both numbers of the line go into one value: 8 * 65536 + 1 = 524289.
  EXPECT_EQ(Item(t, 257).number, 524289);
  // The number ends at the first character that cannot belong to it, so "-250xyz" still gives a
  // value.
  EXPECT_EQ(Item(t, 29).number, -250);
  EXPECT_EQ(Item(t, 33).length, 0) << "an empty value is ignored";
  EXPECT_EQ(Item(t, 27).length, 0) << "a keyword that does not match exactly";
  EXPECT_EQ(Item(t, 17).text, "one\ntwo\nthree\n");
  EXPECT_EQ(Item(t, 30).length, 0) << "lines after the section";
  const std::string printed = Printed(t);
  EXPECT_NE(printed.find("FamilyClass 8 1\n"), std::string::npos);
  EXPECT_NE(printed.find("Comment one\nComment two\nComment three\n"), std::string::npos);

  // Inside the section Ascender is read.
  WriteText(path, "StartFontMetrics\nAscender 750\nComment again\nStartCharMetrics 3\nDescender 5\n");
  // This reads into the table already filled above. Ascender was still empty there and is taken
  // now, while the filled comment is kept. The section also opens without a version after its
  // keyword.
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, t), 0);
  EXPECT_EQ(Item(t, 16).number, 750);
  EXPECT_EQ(Item(t, 17).text, "one\ntwo\nthree\n") << "without replace the old comment stays";
  EXPECT_EQ(Item(t, 29).number, -250) << "StartCharMetrics ends the section";
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 1, t), 0);
  EXPECT_EQ(Item(t, 17).text, "again\n") << "with replace the comment is replaced";

  // Errors.
  WriteText(path, "StartFontMetrics\nAscender 750");
  // The status is 3 although keyword and value are both complete; a missing file gives 2 and an
  // empty name 21.
  EXPECT_EQ(qifile_read_kfm(path.c_str(), 1, t), 3) << "a last line without line end";
  EXPECT_EQ(qifile_read_kfm((dir / "none.kfm").c_str(), 1, t), 2);
  EXPECT_EQ(qifile_read_kfm("", 1, t), 21);
}

// Lines end with CR, LF or CR LF, and a line may be of any length (here across the
// reader's blocks of 256 characters, and exactly one block).
TEST(QiKfm, LineEndsOfEveryKindAndLongLines) {
  TempDir dir;
  const std::string path = dir / "ends.kfm";
  std::string notice;
  // With its keyword and blank the line has 620 characters, more than two blocks of 256. The
  // alphabet repeats every 26 letters, which does not divide 256, so blocks joined in the wrong
  // order would change the text.
  for (int i = 0; i < 613; ++i) notice += static_cast<char>('a' + i % 26);
  const std::string name(256 - 9, 'K');  // "FontName " and the name: one block
  // The FontName line fills 256 characters exactly, so its CR LF comes just after the block. The
  // lone CR after the Notice line makes an empty line, and the last CR has no following character
  // to tell it from a CR LF.
  WriteText(path, "StartFontMetrics 2.0\r"
                  "FontName " + name + "\r\n"
                  "Notice " + notice + "\n"
                  "\r"
                  "Weight Bold\r"
                  "Ascender 750\r\n"
                  "EndFontMetrics\r");
  QI_FINF t;
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, t), 0);
  EXPECT_EQ(Item(t, 20).text, name);
  EXPECT_EQ(Item(t, 23).text, notice);
  EXPECT_EQ(Item(t, 27).text, "Bold");
  EXPECT_EQ(Item(t, 16).number, 750);
}

TEST(QiKfm, TTNameLinesAreNotDuplicatedByRereading) {
  TempDir dir;
  const std::string path = dir / "t.kfm";
  WriteText(path, "StartFontMetrics\nTTName 1 3 1 1033 \"Korrin\"\nTTName 2 3 1 1033 \"Bold\"\nEndFontMetrics\n");
  QI_FINF t;
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, t), 0);
  // A copy, not a reference, because the reads below work on the same item and would change both
  // sides of the comparison.
  const std::string once = Item(t, 285).text;
  EXPECT_EQ(once, "1 3 1 1033 \"Korrin\"\n2 3 1 1033 \"Bold\"\n");
  // TTName lines already in the item are not added again, with or without replace.
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, t), 0);
  EXPECT_EQ(Item(t, 285).text, once);
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 1, t), 0);
  EXPECT_EQ(Item(t, 285).text, once);
  // A second text adds its own lines to those from KFM texts.
  WriteText(dir / "u.kfm", "StartFontMetrics\nTTName 5 3 1 1033 \"Version 1.0\"\nEndFontMetrics\n");
  ASSERT_EQ(qifile_read_kfm((dir / "u.kfm").c_str(), 0, t), 0);
  EXPECT_EQ(Item(t, 285).text, once + "5 3 1 1033 \"Version 1.0\"\n");
  // A value that came from FINF is kept without replace and replaced with it.
  QI_INFO& it = t.items[284];
  it.text = "9 9 9 9 \"old\"\n";
  it.length = static_cast<std::uint16_t>(it.text.size());
  // This flag decides whether lines are merged. While it is true, a read without replace adds new
  // lines, as with the second text above; once it is false, the same read leaves the item alone.
  it.from_kfm = false;
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, t), 0);
  EXPECT_EQ(Item(t, 285).text, "9 9 9 9 \"old\"\n");
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 1, t), 0);
  EXPECT_EQ(Item(t, 285).text, once);
}

TEST(QiKfm, RewriteKeepsForeignLinesAndReplacesKnownOnes) {
  TempDir dir;
  const std::string path = dir / "w.kfm";
  WriteText(path,
            "Comment written by another tool\n"
            "StartFontMetrics 4.1\n"
            "FontName Old-Name\n"
            "MyOwnKey some value\n"
            "Ascender 700\n"
            "x\n"
            "Vendor-Note keep me\n"
            "EndFontMetrics\n"
            "TrailingLine 1\n"
            "TrailingLine 2\n");
  QI_FINF t;
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, t), 0);
  // Slot 19 is item 20, FontName. Text and length are separate fields and have to be changed
  // together; "New-Name" has 8 characters.
  QI_INFO& name = t.items[19];
  name.text = "New-Name";
  name.length = 8;
  ASSERT_EQ(qifile_write_kfm(t, 1, path.c_str()), 0);
  // The known items come first in the section, so Ascender moves ahead of MyOwnKey, and the
  // foreign lines follow in their old order. The version after StartFontMetrics and the line "x"
  // are not carried over. Lines outside the section stay as they are, even one that starts with
  // the known keyword Comment.
  EXPECT_EQ(ReadText(path),
            "Comment written by another tool\n"
            "StartFontMetrics\n"
            "FontName New-Name\n"
            "Ascender 700\n"
            "MyOwnKey some value\n"
            "Vendor-Note keep me\n"
            "EndFontMetrics\n"
            "TrailingLine 1\n"
            "TrailingLine 2\n");
  // The new text is built in a temporary beside the target, which must be gone after a successful
  // rewrite.
  EXPECT_FALSE(Exists(path + "_REO"));
  // Character metrics inside the section keep their opening line and the closing line.
  WriteText(path, "StartFontMetrics\nAscender 700\nStartCharMetrics 1\nC 65 ; WX 600 ; N A ;\nEndCharMetrics\nEndFontMetrics\n");
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 1, t), 0);
  ASSERT_EQ(qifile_write_kfm(t, 1, path.c_str()), 0);
  const std::string text = ReadText(path);
  // Items have to stand before StartCharMetrics: the reader ends the section there, so an Ascender
  // written after it would be lost on the next read.
  EXPECT_NE(text.find("Ascender 700\nStartCharMetrics 1\nC 65 ; WX 600 ; N A ;\nEndCharMetrics\nEndFontMetrics\n"),
            std::string::npos)
      << text;
  QI_FINF again;
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, again), 0);
  EXPECT_EQ(Item(again, 16).number, 700);
}

TEST(QiKfm, FailedRewriteLeavesOldTextWhole) {
  TempDir dir;
  const std::string path = dir / "w.kfm";
  const std::string old = "StartFontMetrics\nFontName Old\nEndFontMetrics\n";
  WriteText(path, old);
  // A leftover temporary that cannot be removed (a folder with something in it).
  ASSERT_EQ(mkdir((path + "_REO").c_str(), 0755), 0);
  WriteText(path + "_REO/x", "x");
  QI_FINF t;
  // A new table has no slots until it is grown, so this must come before items[19] is touched.
  ASSERT_TRUE(t.Grow(qi::kInfoSlots));
  t.items[19].text = "New", t.items[19].length = 3;
  // The temporary's name is blocked, so the rewrite stops with 9 before the old text is replaced.
  EXPECT_EQ(qifile_write_kfm(t, 1, path.c_str()), 9);
  EXPECT_EQ(ReadText(path), old);
  EXPECT_EQ(qifile_write_kfm(t, 1, ""), 21);
  // A text that cannot be written at all (its folder is missing) leaves nothing behind.
  EXPECT_EQ(qifile_write_kfm(t, 1, (dir / "no/such.kfm").c_str()), 5);
}

TEST(QiKfm, CompanionOfAQiFileAndSetKey) {
  TempDir dir;
  QI_FILE* f = nullptr;
  // Starting from -1 makes a command that leaves the status alone fail the check for 0.
  int st = -1;
  qifile_command(qi::kCreate, f, (dir / "font.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(qifile_set_key(f, 20, 0, "Korrin-Regular", 0), 0);
  // Without replace a filled item is refused with 19 and keeps its value; the next call shows the
  // same item being overwritten with replace.
  EXPECT_EQ(qifile_set_key(f, 20, 0, "Other", 0), 19);
  EXPECT_EQ(qifile_set_key(f, 20, 0, "Korrin-Bold", 1), 0);
  // Number items take their value from the third argument, so the text may be null.
  EXPECT_EQ(qifile_set_key(f, 16, 812, nullptr, 0), 0);
  EXPECT_EQ(qifile_set_key(f, 0, 1, "x", 1), 0);
  // An id above the named ones is accepted and the table grows to hold it. Having no keyword, it
  // does not appear in the KFM text checked below, but it is still saved in the QI file.
  EXPECT_EQ(qifile_set_key(f, 300, 0, "beyond the named slots", 0), 0);
  EXPECT_GE(f->finf.Slots(), 300);
  // Operation 3 writes the companion and 4 reads it. Its path is that of the QI file with the
  // ending changed, font.qi to font.kfm.
  EXPECT_EQ(qifile_kfm_io(3, 0, f), 0);
  EXPECT_EQ(ReadText(dir / "font.kfm"), "StartFontMetrics\nFontName Korrin-Bold\nAscender 812\nEndFontMetrics\n");
  EXPECT_EQ(qifile_kfm_io(5, 0, f), 0) << "other operations do nothing";
  WriteText(dir / "font.kfm", "StartFontMetrics\nCapHeight 690\nFontName Read-Back\nEndFontMetrics\n");
  // Without replace the read fills only what is empty: CapHeight is taken, while FontName keeps
  // its value until the read with replace.
  EXPECT_EQ(qifile_kfm_io(4, 0, f), 0);
  EXPECT_EQ(f->finf.Find(30)->number, 690);
  EXPECT_EQ(f->finf.Find(20)->text, "Korrin-Bold");
  EXPECT_EQ(qifile_kfm_io(4, 1, f), 0);
  EXPECT_EQ(f->finf.Find(20)->text, "Read-Back");
  // Items reach the FINF chunk at the next save.
  long n = 1;
  Glyph g = BoxGlyph();
  qifile_char_op(qi::kWrite, f, n, g.h, g.area.data(), 4000, g.kinds.data(), g.x.data(), g.y.data(), 10, st);
  ASSERT_EQ(st, 0);
  qifile_command(qi::kSave, f, "", 0, st);
  ASSERT_EQ(st, 0);
  qifile_command(qi::kClose, f, "", 0, st);
  // Reopening after the close makes sure the values below come from the saved file and not from
  // the table in memory.
  qifile_command(qi::kOpenReadOnly, f, (dir / "font.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(f->finf.Find(30)->number, 690);
  // Only the start is compared, because a text read back from the file can carry zero padding
  // after its 9 characters.
  EXPECT_EQ(f->finf.Find(20)->text.substr(0, 9), "Read-Back");
  EXPECT_EQ(f->finf.Find(300)->text.substr(0, 6), "beyond");
  const std::string printed = Printed(f->finf);
  EXPECT_NE(printed.find("FontName Read-Back\n"), std::string::npos) << "padding is not printed";
  qifile_command(qi::kClose, f, "", 0, st);
}

// Reading one item back: a text without its zero padding and its length, a number in
// the length; 18 for an item that is absent, empty, or beyond the table.
TEST(QiKfm, GetKeyGivesTextsAndNumbers) {
  // No file is opened here; setting and getting keys works on the item table alone.
  QI_FILE f;
  ASSERT_EQ(qifile_set_key(&f, 20, 0, "Korrin-Regular", 1), 0);
  ASSERT_EQ(qifile_set_key(&f, 16, -812, nullptr, 1), 0);
  ASSERT_EQ(qifile_set_key(&f, 18, 0, "", 1), 0);
  // Item 23 was not set before, so this relies on the calls above having grown the table past its
  // slot; Find could otherwise return null. Six letters and four zero bytes give the stored length
  // 10, from which the getter must report 6.
  f.finf.Find(23)->text = std::string("Padded", 6) + std::string(4, '\0');
  f.finf.Find(23)->length = 10;
  f.finf.Find(23)->kind = qifile_item_kind(23);
  // For a number item the length column holds the value itself, so item 16 expects -812 with an
  // empty text. Item 18 was set successfully, but to an empty text, and therefore reads as absent.
  struct Case {
    int id;
    int status;
    long length;
    const char* text;
  } cases[] = {{20, 0, 14, "Korrin-Regular"}, {16, 0, -812, ""}, {23, 0, 6, "Padded"},
               {18, 18, 0, ""},               {30, 18, 0, ""},    {5000, 18, 0, ""}};
  for (const Case& c : cases) {
    // Fresh outputs for each case, so a result from the case before cannot satisfy the next one.
    long length = 0;
    std::string text;
    EXPECT_EQ(qifile_get_key(&f, c.id, &length, &text), c.status) << c.id;
    EXPECT_EQ(length, c.length) << c.id;
    EXPECT_EQ(text, c.text) << c.id;
  }
  EXPECT_EQ(qifile_get_key(nullptr, 20, nullptr, nullptr), 18);
}

// The tracing program's key set: the keys 286 to 307 read with their kinds only when the
// options ask for them; a rewrite prints them after the others and replaces their lines.
TEST(QiKfm, ExtendedKeysBehindTheirOption) {
  TempDir dir;
  const std::string path = dir / "x.kfm";
  WriteText(path,
            "StartFontMetrics\nAscender 700\nPCLT_Style 1\nPCLT_Typeface Korrin Sans\nUnicoderange_0 3\n"
            "LineGapVHEA 90\nEndFontMetrics\n");
  QI_FINF plain, ranges, extended;
  // With default options the keys from 286 on are passed over, and the read still succeeds.
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, plain), 0);
  EXPECT_EQ(Item(plain, 293).length, 0);
  EXPECT_EQ(Item(plain, 286).length, 0);
  QI_OPTIONS o;
  o.range_keys_as_numbers = true;
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, ranges, o), 0);
  EXPECT_EQ(Item(ranges, 286).number, 3);
  EXPECT_EQ(Item(ranges, 293).length, 0);
  // Resetting the options shows that extended_keys alone also covers item 286, which the range
  // option admitted above.
  o = QI_OPTIONS{};
  o.extended_keys = true;
  ASSERT_EQ(qifile_read_kfm(path.c_str(), 0, extended, o), 0);
  EXPECT_EQ(Item(extended, 286).number, 3);
  EXPECT_EQ(Item(extended, 293).kind, qi::kNumber);
  EXPECT_EQ(Item(extended, 293).number, 1);
  EXPECT_EQ(Item(extended, 295).kind, qi::kText);
  EXPECT_EQ(Item(extended, 295).text, "Korrin Sans");
  EXPECT_EQ(Item(extended, 307).number, 90);
  EXPECT_EQ(qifile_range_item_name(293), nullptr);
  EXPECT_STREQ(qifile_extended_item_name(298)->keyword, "PCLT_Filename");
  EXPECT_EQ(qifile_extended_item_name(308), nullptr);
  EXPECT_EQ(Printed(extended),
            "Ascender 700\nUnicoderange_0 3\nPCLT_Style 1\nPCLT_Typeface Korrin Sans\nLineGapVHEA 90\n");
  // Merged over the file: each key once, the table's value in place of the old line; the
  // keys the plain table does not hold stay as the file's own lines.
  extended.items[292].number = 2;
  ASSERT_EQ(qifile_write_kfm(extended, 1, path.c_str()), 0);
  EXPECT_EQ(ReadText(path),
            "StartFontMetrics\nAscender 700\nUnicoderange_0 3\nPCLT_Style 2\nPCLT_Typeface Korrin Sans\n"
            "LineGapVHEA 90\nEndFontMetrics\n");
  // The plain table holds Ascender but none of the extended keys, so PCLT_Style stays at 2 from
  // the previous rewrite. Replace does not delete lines for items the table lacks.
  ASSERT_EQ(qifile_write_kfm(plain, 1, path.c_str()), 0);
  EXPECT_EQ(ReadText(path),
            "StartFontMetrics\nAscender 700\nUnicoderange_0 3\nPCLT_Style 2\nPCLT_Typeface Korrin Sans\n"
            "LineGapVHEA 90\nEndFontMetrics\n");
}
