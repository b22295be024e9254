// The settings engine: one walker over a program's rows, read from and written to a
// real profile file; the colour and raster tables; the registry's string values.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <fstream>

#include "afx_profile.h"
#include "heptal.h"
#include "raster_tables.h"
#include "registry_access.h"
#include "scoped_temp_dir.h"
#include "settings_table.h"

namespace {
using namespace editorkit;

// A small program's settings: a few of every kind.
struct Small {
  // The rows made by Rows() are bound to these fields, so a Small has to stay in place for as long
  // as a table made from it is used.
  std::int32_t flag = 0;
  COLORREF color = 0;
  float real = 0, angle = 0;
  std::int32_t fixed = 7;
  char file[32] = {};
  std::int32_t number = 0;
  GuideLineList lines;
  // The factory copies: a row given one of these fills it in FillFactory() and restores from it.
  // The other rows restore their constant directly.
  std::int32_t factoryFlag = 0;
  COLORREF factoryColor = 0;
  // Read() allocates the line list but the Small owns it and frees it here. A copied Small would
  // hold the same handle and free it twice.
  ~Small() { FreeHandle(&lines.m_hLines); }

  // Builds a new table on each call. With clamp, a guide-line total that is too large is cut to
  // the limit instead of read as none; with asUnsigned, the stored angle is read as an unsigned
  // number.
  SettingsTable Rows(bool clamp = false, bool asUnsigned = false) {
    SettingRow guides = GuideSetting("G", "Total", "Line%d", lines);
    if (clamp) guides.ClampCount();
    SettingRow angleRow = IntRealSetting("G", "Angle", angle, 0).Factory(0.0);
    if (asUnsigned) angleRow.Unsigned();
    // The second list gives the order in which the keys are written, which differs from the order
    // of the rows. WrittenWith(file) ties Number to the file name: it is stored only when there is
    // a name.
    return SettingsTable({IntSetting("G", "Flag", flag, 1).Factory(0, &factoryFlag),
                          ColorSetting("C", "Color", color, 0xFF0000).Factory(0x8C0500, &factoryColor),
                          RealSetting("P", "Real", real, 10.0).Factory(15.0), angleRow,
                          FixedSetting(fixed, 0).Factory(3), TextSetting("B", "File", file, sizeof file),
                          IntSetting("B", "Number", number, 0).WrittenWith(file), guides},
                         {"Number", "File", "Color", "Flag", "Real", "Angle", "Total"});
  }
};

struct SettingsEngine : ::testing::Test {
  // Members are built in this order and destroyed in reverse, so the temporary config home is
  // there before the profile and outlasts it.
  ScopedConfigHome home;
  platform::ProgramProfile profile{"Small"};
  ProfileAccess access{profile};
  std::string Ini() const { return home.korrin() + "Small.ini"; }
  // Replaces the whole file without going through the profile object, as another program would.
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next read.
  void WriteIni(const std::string& text) {
    std::filesystem::create_directories(home.korrin());
    std::ofstream(Ini(), std::ios::binary) << text;
  }
  // Copies the lines out under a lock. A list that was not read has a null handle and gives an
  // empty vector.
  std::vector<std::int32_t> Lines(const Small& s) {
    std::vector<std::int32_t> out;
    if (!s.lines.m_hLines) return out;
    HandleClass lock(s.lines.m_hLines, 1);
    const auto* p = static_cast<const std::int32_t*>(lock.Lock());
    out.assign(p, p + s.lines.m_nCount);
    return out;
  }
};

TEST_F(SettingsEngine, MissingKeysGiveTheirDefaultsAndReadingWritesNothing) {
  Small s;
  s.Rows().Read(access);
  EXPECT_EQ(s.flag, 1);
  EXPECT_EQ(s.color, 0xFF0000u);
  EXPECT_FLOAT_EQ(s.real, 10.0f);
  // A fixed row has no key in the file: reading puts its 0 over the 7 the field starts with.
  EXPECT_EQ(s.fixed, 0);
  EXPECT_STREQ(s.file, "");
  EXPECT_EQ(s.lines.m_nCount, 0);
  EXPECT_EQ(s.lines.m_hLines, nullptr);
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(SettingsEngine, WritesInTheProgramsOrderAndFormatsAndReadsItBack) {
  const std::string file = home.path() + "/back.qk";
  // The file has to exist, because reading back drops a name that leads nowhere. Its path must
  // also fit the 32 bytes of Small::file, with the ending zero.
  std::ofstream(file) << "x";
  Small s;
  s.flag = 1, s.color = 0xFF0000, s.real = 2.0f, s.angle = 30.7f, s.number = 65;
  std::snprintf(s.file, sizeof s.file, "%s", file.c_str());
  // Two lines of four bytes each.
  GetMemory(&s.lines.m_hLines, 8);
  s.lines.m_nCount = 2;
  {
    // The lock lives in its own block, so it ends before Write() needs the list.
    HandleClass lock(s.lines.m_hLines, 1);
    auto* p = static_cast<std::int32_t*>(lock.Lock());
    p[0] = -250, p[1] = 7000;
  }
  s.Rows().Write(access);
  // A section appears where its first key was written, and later keys join it: Angle comes after
  // Real in the order but still lands in [G], ahead of [P]. The colour is stored in decimal,
  // 0xFF0000 being 16711680.
  EXPECT_EQ(ReadWholeFile(Ini()), "[B]\nNumber=65\nFile=" + file +
                                      "\n[C]\nColor=16711680\n[G]\nFlag=1\nAngle=30\nTotal=2\nLine0=-250\n"
                                      "Line1=7000\n[P]\nReal=2.000000\n");
  Small back;
  back.Rows().Read(access);
  EXPECT_EQ(back.flag, 1);
  EXPECT_EQ(back.color, 0xFF0000u);
  EXPECT_FLOAT_EQ(back.real, 2.0f);
  // The fraction of 30.7 is lost in the file, so only 30 comes back.
  EXPECT_FLOAT_EQ(back.angle, 30.0f);
  EXPECT_STREQ(back.file, file.c_str());
  EXPECT_EQ(back.number, 65);
  EXPECT_EQ(Lines(back), (std::vector<std::int32_t>{-250, 7000}));
}

TEST_F(SettingsEngine, StoredTextsReadAsTheirKind) {
  // A key that is present but empty or not a number reads as 0, not as its default: "Flag=" gives
  // 0 although the default is 1. Leading digits count, so "12xyz" is 12; quotes are dropped, and
  // the case of section and key names does not matter.
  struct Case {
    const char* ini;
    float real, angle, unsignedAngle;
    std::int32_t flag;
  } cases[] = {
      {"[P]\nReal=10\n[G]\nAngle=30\nFlag=2\n", 10.0f, 30.0f, 30.0f, 2},
      {"[P]\nReal=10.0\n[G]\nAngle=-30\nFlag=-1\n", 10.0f, -30.0f, 4294967266.0f, -1},
      {"[P]\nReal=abc\n[G]\nAngle=x\nFlag=\n", 0.0f, 0.0f, 0.0f, 0},
      {"[p]\nreal= 1.5e1 \n[g]\nANGLE=  12xyz\nflag=\"3\"\n", 15.0f, 12.0f, 12.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteIni(c.ini);
    // The same text is read twice, signed and unsigned: -30 becomes 2^32 - 30 = 4294967266 in the
    // second.
    Small s, u;
    s.Rows().Read(access);
    u.Rows(false, true).Read(access);
    EXPECT_FLOAT_EQ(s.real, c.real);
    EXPECT_FLOAT_EQ(s.angle, c.angle);
    EXPECT_FLOAT_EQ(u.angle, c.unsignedAngle);
    EXPECT_EQ(s.flag, c.flag);
  }
}

TEST_F(SettingsEngine, AnglesAreStoredAsTheirIntegerPartWithinTheStoredRange) {
  struct Case {
    float angle;
    bool asUnsigned;
    const char* stored;
  } cases[] = {
      {30.7f, false, "30"},
      {-30.7f, false, "-30"},
      {2147483647.0f, false, "2147483647"},  // the float is 2^31: held at the end
      {-1e30f, false, "-2147483648"},
      {4294967266.0f, true, "-1"},  // an unsigned read of -30 (2^32 as a float): held at the end
      {1e30f, true, "-1"},
      {std::numeric_limits<float>::infinity(), false, "2147483647"},
      {std::numeric_limits<float>::quiet_NaN(), true, "0"},
  };
  // The value is held within the range before it is turned into an integer, since the conversion
  // is undefined outside it. The unsigned end, 4294967295, has all bits set and is stored in its
  // signed form, -1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Small s;
    s.angle = c.angle;
    s.Rows(false, c.asUnsigned).Write(access);
    // A missing key gives an empty text, which matches none of the cases and so shows up as a
    // failure.
    EXPECT_EQ(platform::IniFile(Ini()).Get("G", "Angle").value_or(""), c.stored);
  }
}

TEST_F(SettingsEngine, GuideLineTotalsOutsideTheRangeReadAsNoneOrAreCut) {
  struct Case {
    const char* total;
    int none, clamped;
  } cases[] = {
      {"3", 3, 3},
      {"-1", 0, 0},
      {"-2147483648", 0, 0},
      {"100001", 0, SettingsTable::kMaxGuideLines},
      {"2147483647", 0, SettingsTable::kMaxGuideLines},
  };
  // A negative total means no lines in both tables. Only a total above the limit tells them apart:
  // the plain table takes none, the clamped one takes kMaxGuideLines, even though just four lines
  // are stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    WriteIni(std::string("[G]\nTotal=") + c.total + "\nLine0=5\nLine1=6\nLine2=7\nLine3=8\n");
    Small s, k;
    s.Rows().Read(access);
    k.Rows(true).Read(access);
    EXPECT_EQ(s.lines.m_nCount, c.none);
    EXPECT_EQ(k.lines.m_nCount, c.clamped);
    // No lines means a null handle, not an empty block.
    EXPECT_EQ(s.lines.m_hLines != nullptr, c.none > 0);
    // Three lines make 12 bytes: the block is exactly as large as its count says.
    if (c.none > 0) EXPECT_EQ(GlobalSize(s.lines.m_hLines), static_cast<SIZE_T>(c.none) * 4);
    if (c.none == 3) EXPECT_EQ(Lines(s), (std::vector<std::int32_t>{5, 6, 7}));  // Line3 stays unread
  }
}

TEST_F(SettingsEngine, ReadingAgainReleasesTheOldListThroughItsSlot) {
  WriteIni("[G]\nTotal=4\nLine0=1\nLine1=2\nLine2=3\nLine3=4\n");
  Small s;
  s.Rows().Read(access);
  ASSERT_NE(s.lines.m_hLines, nullptr);
  WriteIni("[G]\nTotal=1\nLine0=9\n");
  // The handle of the four-line list is still in the slot here. The new read has to release it and
  // put a block of one line, 4 bytes, in its place.
  s.Rows().Read(access);
  EXPECT_EQ(GlobalSize(s.lines.m_hLines), 4u);
  EXPECT_EQ(Lines(s), (std::vector<std::int32_t>{9}));
  // A total of 0 must clear the slot too, or the freed handle would stay there for the destructor
  // to free again.
  WriteIni("[G]\nTotal=0\n");
  s.Rows().Read(access);
  EXPECT_EQ(s.lines.m_hLines, nullptr);
}

TEST_F(SettingsEngine, AFileNameIsTakenOnlyWhenItExistsAndFits) {
  const std::string there = home.path() + "/a.be";
  std::ofstream(there) << "x";
  // This file exists, but its name alone has 43 characters and cannot fit the 32-byte field, so
  // only its length can reject it.
  const std::string tooLong = home.path() + "/" + std::string(40, 'n') + ".be";
  std::ofstream(tooLong) << "x";
  struct Case {
    std::string name;
    bool taken;
  } cases[] = {{there, true}, {home.path() + "/gone.be", false}, {tooLong, false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni("[B]\nFile=" + c.name + "\nNumber=12\n");
    Small s;
    // Fills the field without an ending zero. A refused name must therefore still write an empty
    // string, or the std::string below would read past the array.
    std::memset(s.file, 'z', sizeof s.file);
    s.Rows().Read(access);
    EXPECT_EQ(std::string(s.file), c.taken ? c.name : "");
    EXPECT_EQ(s.number, 12);  // the number as stored, taken or not
  }
}

TEST_F(SettingsEngine, AnEmptyFileNameLeavesTheStoredNameAndNumber) {
  WriteIni("[B]\nFile=/old/place.be\nNumber=44\n");
  Small s;
  // Differs from the stored 44, so the last check shows that the number is held back together with
  // the empty file name.
  s.number = 3;
  s.Rows().Write(access);
  platform::IniFile ini(Ini());
  EXPECT_EQ(ini.Get("B", "File").value_or(""), "/old/place.be");
  EXPECT_EQ(ini.Get("B", "Number").value_or(""), "44");
}

TEST_F(SettingsEngine, FactoryCopiesAndBackToDefault) {
  Small s;
  s.flag = 1, s.color = 0x123456, s.real = 99.0f, s.angle = 12.0f, s.fixed = 9;
  // The values set above are seen by the table because its rows refer to the fields; nothing is
  // copied when it is built.
  const SettingsTable rows = s.Rows();
  rows.FillFactory();
  EXPECT_EQ(s.factoryFlag, 0);
  EXPECT_EQ(s.factoryColor, 0x8C0500u);
  EXPECT_EQ(s.flag, 1);  // filling the copies changes no current value
  s.factoryColor = 0x00AA00;  // a copy is what Back to Default restores
  // The flag and the colour come from their factory copies, the real, the angle and the fixed
  // value from the constants in their rows.
  rows.RestoreFactory();
  EXPECT_EQ(s.flag, 0);
  EXPECT_EQ(s.color, 0x00AA00u);
  EXPECT_FLOAT_EQ(s.real, 15.0f);
  EXPECT_FLOAT_EQ(s.angle, 0.0f);
  EXPECT_EQ(s.fixed, 3);
  EXPECT_EQ(s.number, 0);  // no factory value: left as it was
}

TEST_F(SettingsEngine, HeldWritesGoToTheFileAtTheLastRelease) {
  WriteIni("[G]\nFlag=5\n");
  // Holds are counted, so two of them need two releases.
  profile.Hold();
  profile.Hold();
  profile.WriteInt("G", "Flag", 8);
  profile.WriteInt("G", "Other", 1);
  EXPECT_EQ(profile.GetInt("G", "Flag", 0), 8);  // reads inside a hold see its changes
  // The first release reports success although nothing is written yet, as the unchanged file
  // shows.
  EXPECT_TRUE(profile.Release());
  EXPECT_EQ(ReadWholeFile(Ini()), "[G]\nFlag=5\n");
  EXPECT_TRUE(profile.Release());
  // The changed key keeps its place and the new one goes to the end of its section.
  EXPECT_EQ(ReadWholeFile(Ini()), "[G]\nFlag=8\nOther=1\n");
  // Outside a hold a change made by someone else is read again.
  WriteIni("[G]\nFlag=9\n");
  EXPECT_EQ(profile.GetInt("G", "Flag", 0), 9);
}

TEST_F(SettingsEngine, BadProfilesGiveDefaultsWithoutACrash) {
  std::string random(4096, '\0');
  // The fixed seed makes the same bytes on every run, so a failure can be repeated. Unsigned
  // arithmetic wraps around by definition.
  unsigned seed = 12345;
  for (char& ch : random) ch = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  // Covers an empty file, noise, an unclosed section, a line cut before its equals sign, an empty
  // and an oversized number, a byte order mark with CR LF ends, and a zero byte. That last one is
  // built by length, since a literal would end at the zero.
  const std::string cases[] = {"", random, "[G", "[G]\nTotal=5\nLine0", "[G]\nTotal=3\nLine0=\nLine1=9999999999999\n",
                               "\xEF\xBB\xBF[G]\r\nFlag=\r\n", std::string(1, '\0') + "=[]"};
  for (const std::string& text : cases) {
    WriteIni(text);
    Small s;
    s.Rows().Read(access);
    EXPECT_GE(s.lines.m_nCount, 0);
    // 5 is the largest total spelled out in the cases.
    EXPECT_LE(s.lines.m_nCount, 5);
  }
}

// ------------------------------------------------------------------- tables

struct Tables : RasterTables {
  std::vector<std::string> reported;
  // Records the path instead of telling the user, so a test can see which tables were reported and
  // how often.
  void ReportRasterTableMissing(const std::string& path) override { reported.push_back(path); }
};

// Writes each word with its lowest byte first: 0xFF0000 becomes 00 00 FF 00.
std::string Bytes(std::initializer_list<std::uint32_t> words) {
  std::string out;
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(w >> (8 * i)));
  return out;
}
// Builds a raster file: a two-byte count, lowest byte first, then 256 fixed records of 12 bytes
// and the extra bytes. The fixed bytes repeat after 251, which is no multiple of 12, so
// neighbouring records differ and a wrong offset shows.
std::string RasterFile(std::int16_t m, std::size_t extraBytes) {
  std::string out;
  out.push_back(static_cast<char>(m & 0xFF));
  out.push_back(static_cast<char>((m >> 8) & 0xFF));
  for (int i = 0; i < 256 * 12; ++i) out.push_back(static_cast<char>(i % 251));
  out.append(extraBytes, '\x5A');
  return out;
}

TEST(RasterTablesTest, ColourTablesByContentAndPolicy) {
  ScopedTempDir dir;
  struct Case {
    const char* name;
    std::string content;  // none: the file is missing
    bool keepCount;
    int count;
    COLORREF first, last;
  } cases[] = {
      {"two", Bytes({2, 0xFF0000, 0x00FF00}), false, 2, 0xFF0000, 0x00FF00},
      {"missing", "", false, 256, 0, 0},
      {"tiny", "\x01\x00", true, 256, 0, 0},
      {"short strict", Bytes({3, 0xFF0000}), false, 256, 0, 0},
      {"short kept", Bytes({3, 0xFF0000}), true, 3, 0xFF0000, 0},
      {"huge kept", Bytes({0xFFFFFFFF, 1}), true, 0, 0, 0},
      {"huge strict", Bytes({0xFFFFFFFF, 1}), false, 256, 0, 0},
      {"empty table", Bytes({0}), true, 0, 0, 0},
  };
  // A colour file is a four-byte count and then the colours. If they run short, the strict policy
  // falls back to 256 zero colours, while the keeping one holds on to the count and leaves the
  // rest 0: three colours with one stored end in 0. A count of 0xFFFFFFFF is kept as an empty
  // table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tables t;
    t.m_bKeepColorCount = c.keepCount;
    t.m_strColorTablePath = std::string(c.name) == "missing" ? dir / "none.Tab" : dir.Write(c.name, c.content);
    t.m_strRasterTablePath = dir / "none.Tab";
    t.LoadRasterTables();
    // The global points into t, which lasts for one turn of the loop, so the pointer may not be
    // used beyond that.
    EXPECT_EQ(pColTable, &t.m_colorTable);
    ASSERT_EQ(t.m_colorTable.count, c.count);
    EXPECT_EQ(t.m_colorTable.colors == nullptr, c.count == 0);
    // An empty table has a null colour pointer, so it may be indexed only when the count is above
    // 0.
    if (c.count > 0) {
      EXPECT_EQ(t.m_colorTable.colors[0], c.first);
      EXPECT_EQ(t.m_colorTable.colors[c.count - 1], c.last);
    }
  }
  EXPECT_EQ(pColTable, nullptr);  // let go by the last table
}

TEST(RasterTablesTest, RasterTablesByContent) {
  ScopedTempDir dir;
  struct Case {
    const char* name;
    std::string content;
    bool read;
    int extra;
  } cases[] = {
      {"m2", RasterFile(2, 28), true, 2},
      {"m0", RasterFile(0, 0), true, 0},
      {"negative", RasterFile(-5, 0), true, -5},
      {"m2 short", RasterFile(2, 27), false, 0},
      {"no fixed", RasterFile(0, 0).substr(0, 3000), false, 0},
      {"empty", "", false, 0},
  };
  // 2 + 256 * 12 + 28 = 3102: the two extra records take 14 bytes each.
  ASSERT_EQ(RasterFile(2, 28).size(), 3102u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tables t;
    t.m_strColorTablePath = dir / "none.Tab";
    t.m_strRasterTablePath = dir.Write(c.name, c.content);
    t.LoadRasterTables();
    EXPECT_EQ(pRasterFile, &t.m_rasterTable);
    // The number of fixed rasters is the same whether the file could be read or not.
    EXPECT_EQ(t.m_nFixedRasters, 256);
    EXPECT_EQ(t.m_rasterTable.fixedRecords != nullptr, c.read);
    // A negative count is kept as stored, -5, but has no records behind it, so a loop over the
    // extras has to test the count or the pointer. One byte too few, 27 for two records, rejects
    // the whole file.
    EXPECT_EQ(t.m_rasterTable.extraCount, c.extra);
    EXPECT_EQ(t.m_rasterTable.extraRecords != nullptr, c.read && c.extra > 0);
    // Only the raster table is reported. The colour table is missing in every case here, and its
    // path is not in the list.
    EXPECT_EQ(t.reported, c.read ? std::vector<std::string>{} : std::vector<std::string>{t.m_strRasterTablePath});
    // Byte 13 of the pattern is 13, which holds only if the two count bytes are left out of the
    // records.
    if (c.read) EXPECT_EQ(t.m_rasterTable.fixedRecords[13], 13);
    if (c.extra > 0) EXPECT_EQ(t.m_rasterTable.extraRecords[27], 0x5A);
  }
}

TEST(RasterTablesTest, TheDataPathIsReadUntilTheKeptOneExists) {
  ScopedTempDir dir;
  Tables t;
  // Nothing exists under kept yet, so the first load has to take both tables from the data paths.
  t.m_strColorTablePath = dir / "kept/RasterColor.Tab";
  t.m_strColorTableData = dir.Write("data/RasterColor.Tab", Bytes({1, 0x112233}));
  t.m_strRasterTablePath = dir / "kept/Raster.Tab";
  t.m_strRasterTableData = dir.Write("data/Raster.Tab", RasterFile(0, 0));
  t.LoadRasterTables();
  EXPECT_EQ(t.m_colorTable.count, 1);
  EXPECT_TRUE(t.reported.empty());
  dir.Write("kept/RasterColor.Tab", Bytes({2, 1, 2}));
  // Loading again on the same object looks at the paths anew and replaces the first table: the
  // count goes from 1 to 2.
  t.LoadRasterTables();
  EXPECT_EQ(t.m_colorTable.count, 2);
}

// ------------------------------------------------------------------ registry

struct RegistryValues : ::testing::Test {
  ScopedConfigHome home;
  // The same key in two spellings: CRegistryAccess takes it without its root, platform::Registry
  // with it. A test can thus store values without using the class it checks.
  const std::string key = "SOFTWARE\\Test";
  const std::string machine = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Test";
};

TEST_F(RegistryValues, ListingValueNames) {
  // The first object limits the size of a value it will list, 512 bytes with the ending zero; the
  // second has no limit.
  const CRegistryAccess limited(512, 256), any;
  std::vector<std::string> names;
  EXPECT_EQ(limited.EnumValueNames(key, names), 0);  // no key
  EXPECT_EQ(any.EnumValueNames(key, names), 0);
  ASSERT_EQ(limited.CreateKey(key), 1);
  EXPECT_EQ(limited.EnumValueNames(key, names), 1);  // a key without values
  EXPECT_TRUE(names.empty());
  platform::Registry::SetString(machine, "A", "one");
  // 511 characters and the zero make exactly 512 bytes, the largest that still fits.
  platform::Registry::SetString(machine, "B", std::string(511, 'b'));
  EXPECT_EQ(limited.EnumValueNames(key, names), 1);
  // Names are added to the vector, not put in place of what it holds, so a caller who wants a
  // fresh list has to clear it.
  EXPECT_EQ(limited.EnumValueNames(key, names), 1);  // appended again
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "A", "B"}));
  platform::Registry::SetString(machine, "C", std::string(512, 'c'));  // 513 bytes with its zero
  platform::Registry::SetString(machine, "D", "after");
  names = {"kept"};
  // Listing stops at the first value that is too large. The names found before it stay in the
  // vector and D is not reached, so a result of 0 may come with a partial list.
  EXPECT_EQ(limited.EnumValueNames(key, names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "A", "B"}));
  names.clear();
  EXPECT_EQ(any.EnumValueNames(key, names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(RegistryValues, ReadingAndWritingStrings) {
  const CRegistryAccess reg;
  std::string out = "stale";
  // A failed read empties the output, so no stale text is left.
  EXPECT_EQ(reg.ReadString(key, "V", out), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(reg.WriteString(key, "V", "x"), 0);  // the key is not made
  EXPECT_FALSE(platform::Registry::KeyExists(machine));
  ASSERT_EQ(reg.CreateKey(key), 1);
  // The key exists now, but a missing value still gives 0.
  EXPECT_EQ(reg.ReadString(key, "V", out), 0);
  EXPECT_EQ(reg.WriteString(key, "V", "/fonts/a.cha"), 1);
  EXPECT_EQ(reg.ReadString(key, "V", out), 1);
  EXPECT_EQ(out, "/fonts/a.cha");
  EXPECT_EQ(reg.ReadString(key, "v", out), 0);  // names match exactly
  EXPECT_EQ(reg.WriteString(key, "V", ""), 1);
  out = "stale";
  // A stored empty string is a success: only the returned 1 tells it from a missing value, as the
  // text is empty in both.
  EXPECT_EQ(reg.ReadString(key, "V", out), 1);
  EXPECT_EQ(out, "");
}

TEST_F(RegistryValues, ABrokenRegistryFileReadsAsNoKey) {
  const std::string cases[] = {"", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test", std::string(3000, '\xFF'),
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n=\n==\nA\n"};
  for (const std::string& text : cases) {
    std::filesystem::create_directories(home.korrin());
    std::ofstream(home.korrin() + "registry.ini", std::ios::binary) << text;
    std::vector<std::string> names;
    std::string out;
    const CRegistryAccess reg(512, 256);
    // Any answer from 0 up passes, whether the text is taken as a key or not; what counts is that
    // the calls return on such input.
    EXPECT_GE(reg.EnumValueNames(key, names), 0);
    EXPECT_GE(reg.ReadString(key, "A", out), 0);
  }
}

}  // namespace
