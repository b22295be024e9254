// The PAR file: the 1.06 layout byte by byte, a 1.05 file, rescaling, the kerning data
// source, and files that are truncated, foreign or missing.
#include <gtest/gtest.h>

#include <cstring>

#include "conversion_test.h"
#include "kfm_info.h"

namespace {
// Appends v low byte first whatever the byte order of the host, so 2048 (0x800) becomes 00 08 00
// 00.
void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putf(std::string& s, float f) {
  // Copying the bits keeps the float's exact pattern, where a cast would convert the value: 25.0f
  // is 0x41C80000 and goes out as 00 00 C8 41.
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(s, v);
}
// Appends a length prefix, then the characters without a terminator. The byte 0xFF marks the long
// form, so a length of 255 already needs it; 300 (0x12C) is written as FF 2C 01. The two length
// bytes hold at most 65535.
void puts_(std::string& s, const std::string& t) {
  if (t.size() < 255) {
    s += static_cast<char>(t.size());
  } else {
    s += '\xff';
    s += static_cast<char>(t.size() & 0xFF);
    s += static_cast<char>(t.size() >> 8);
  }
  s += t;
}

// The file of a default object, built item by item.
std::string DefaultPar(int body, const std::string& feature, bool v106 = true) {
  std::string s;
  puts_(s, v106 ? "HVX Skelda Conversion Parameter File V 1.06" : "HVX Skelda Conversion Parameter File V 1.05");
  put32(s, static_cast<std::uint32_t>(body));
  put32(s, 2048);
  putf(s, 25.0f);
  putf(s, 10.0f);
  putf(s, 500.0f);
  put32(s, 0);
  putf(s, 0.0f);
  puts_(s, "");
  put32(s, 0);
  put32(s, 36);
  putf(s, 0.0f);
  putf(s, 0.0f);
  putf(s, 0.75f);
  putf(s, 0.75f);
  put32(s, 1);
  put32(s, 1);
  put32(s, 0);
  put32(s, 0);
  puts_(s, feature);
  puts_(s, "");
  puts_(s, "");
  put32(s, 3);
  put32(s, 0);
  if (v106)
    for (const char* k : {"", "O", "x", "o", "", "", "H", "O", "p", "five", "zero", "underscore"}) puts_(s, k);
  return s;
}

TEST(PARFile, DefaultObjectByteExact) {
  UseDataFolder();
  ScopedTempDir tmp;
  KFMMFCInfo a;
  const std::string path = tmp / "font.par";
  ASSERT_EQ(a.WritePARFile(path.c_str()), 0);
  EXPECT_EQ(ReadAll(path), DefaultPar(15000, a.ConvParams.FeatureFile.str()));
  KFMMFCInfo b;
  // Values unlike those in the file show that the read replaces them, even with an empty string.
  b.ConvParams.CurveTolerance = 1;
  b.ConvParams.BaselineChar = "zz";
  ASSERT_EQ(b.ReadPARFile(path.c_str()), 0);
  EXPECT_FLOAT_EQ(b.ConvParams.CurveTolerance, 25.0f);
  EXPECT_TRUE(b.ConvParams.BaselineChar.IsEmpty());
  EXPECT_EQ(b.ConvParams.UnderlineChar, "underscore");
  // a long feature path takes the three-byte prefix
  a.ConvParams.FeatureFile = CString('f', 300);
  ASSERT_EQ(a.WritePARFile(path.c_str()), 0);
  EXPECT_EQ(ReadAll(path), DefaultPar(15000, std::string(300, 'f')));
  ASSERT_EQ(b.ReadPARFile(path.c_str()), 0);
  EXPECT_EQ(b.ConvParams.FeatureFile.GetLength(), 300);
}

TEST(PARFile, Version105AndRescaling) {
  UseDataFolder();
  ScopedTempDir tmp;
  const std::string old = tmp.Write("old.par", DefaultPar(1000, "f.txt", false));
  KFMMFCInfo a;
  a.ConvParams.DescenderChar = "q";
  ASSERT_EQ(a.ReadPARFile(old.c_str()), 0);
  EXPECT_EQ(a.ConvParams.DescenderChar, "q");  // 1.05 has no key characters
  // Lengths grow by 15000 / 1000 = 15, so 25 becomes 375, 10 becomes 150 and 500 becomes 7500. The
  // ppem and the cut-in ratio below are not lengths in font units and stay as stored, and the
  // object keeps its own body size.
  EXPECT_FLOAT_EQ(a.ConvParams.CurveTolerance, 375.0f);
  EXPECT_FLOAT_EQ(a.ConvParams.StemTolerance, 150.0f);
  EXPECT_FLOAT_EQ(a.ConvParams.MinLineStemLength, 7500.0f);
  EXPECT_EQ(a.ConvParams.DropoutPpem, 36);
  EXPECT_FLOAT_EQ(a.ConvParams.SingleWidthCutInVertical, 0.75f);
  EXPECT_EQ(a.FontInfo.Bodysize, 15000);
  EXPECT_EQ(a.ConvParams.FeatureFile, "f.txt");

  KFMMFCInfo small(1000);
  small.ConvParams.KerningLimit = 2.0f;
  const std::string s = tmp / "small.par";
  ASSERT_EQ(small.WritePARFile(s.c_str()), 0);
  KFMMFCInfo big;
  ASSERT_EQ(big.ReadPARFile(s.c_str()), 0);
  // The factor of 15 works on defaults too: an object made for 1000 units stores about 1.667 here,
  // which comes back as 25 only within rounding.
  EXPECT_NEAR(big.ConvParams.CurveTolerance, 25.0f, 1e-3);
  EXPECT_NEAR(big.ConvParams.KerningLimit, 30.0f, 1e-4);

  const std::string zero = tmp.Write("zero.par", DefaultPar(0, "f.txt"));
  KFMMFCInfo z;
  ASSERT_EQ(z.ReadPARFile(zero.c_str()), 0);
  EXPECT_FLOAT_EQ(z.ConvParams.CurveTolerance, 25.0f);  // a body size of 0 counts as 15000
}

TEST(PARFile, KerningDataSource) {
  UseDataFolder();
  ScopedTempDir tmp;
  const std::string afm = tmp.Write("font.afm", "StartFontMetrics\n");
  KFMMFCInfo w;
  w.ConvParams.SpacingFile = afm.c_str();
  const std::string path = tmp / "font.par";
  ASSERT_EQ(w.WritePARFile(path.c_str()), 0);
  KFMMFCInfo r;
  ASSERT_EQ(r.ReadPARFile(path.c_str()), 0);
  EXPECT_EQ(r.ConvParams.SpacingFile, afm.c_str());
  std::remove(afm.c_str());
  r.ConvParams.SpacingFile = "mine.afm";
  ASSERT_EQ(r.ReadPARFile(path.c_str()), 0);
  EXPECT_EQ(r.ConvParams.SpacingFile, "mine.afm");  // a vanished file is not taken over
  // An empty path differs from a vanished one: it is taken over and clears "mine.afm".
  w.ConvParams.SpacingFile.Empty();
  ASSERT_EQ(w.WritePARFile(path.c_str()), 0);
  ASSERT_EQ(r.ReadPARFile(path.c_str()), 0);
  EXPECT_TRUE(r.ConvParams.SpacingFile.IsEmpty());
}

TEST(PARFile, BadFiles) {
  UseDataFolder();
  ScopedTempDir tmp;
  const std::string full = DefaultPar(15000, "f.txt");
  // The header with its length byte takes 1 + 43 = 44 bytes, hence the cuts at 44. The truncated
  // file loses only half of "underscore", so all items before it are readable and still none may
  // be applied.
  struct Case {
    const char* name;
    std::string content;
    // Status 0 does not mean that values were loaded: a well-formed but different header gives 0
    // and leaves the object as it was.
    int status;
  } cases[] = {
      {"truncated.par", full.substr(0, full.size() - 5), 1},
      {"header-only.par", full.substr(0, 44), 1},
      {"alien.par", "StartFontMetrics\nAscender 1\n", 1},  // its first byte is read as a length
      {"other.par", std::string("\x13Some Other File V 2") + full.substr(44), 0},
      {"empty.par", "", 1},
      {"binary.par", std::string("\xff\xff\xff\xff\xff\xff\xff", 7), 1},
  };
  for (const Case& c : cases) {
    const std::string path = tmp.Write(c.name, c.content);
    KFMMFCInfo a;
    a.ConvParams.CurveTolerance = 3.0f;
    a.ConvParams.DescenderChar = "q";
    EXPECT_EQ(a.ReadPARFile(path.c_str()), c.status) << c.name;
    EXPECT_FLOAT_EQ(a.ConvParams.CurveTolerance, 3.0f) << c.name;  // unchanged
    EXPECT_EQ(a.ConvParams.DescenderChar, "q") << c.name;
  }
  KFMMFCInfo a;
  EXPECT_EQ(a.ReadPARFile((tmp / "missing.par").c_str()), 1);
  EXPECT_EQ(a.WritePARFile((tmp / "no/folder/x.par").c_str()), 1);
  // a failed write leaves the old file
  const std::string dirTarget = tmp / "adir";
  // A folder with something in it can be neither replaced by a renamed file nor removed by a plain
  // delete, so the write has to fail at its target.
  std::filesystem::create_directories(dirTarget + "/inside");
  EXPECT_EQ(a.WritePARFile(dirTarget.c_str()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dirTarget + "/inside"));
}
}  // namespace
