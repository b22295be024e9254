/*
 * Checks the archive's binary format in both directions against a stored fixture, then its
 * behaviour on damaged input, wide strings and files that do not open. One function writes the
 * sequence of values, and the loading test reads them back in the same order. The archive holds no
 * type information, so a change to that sequence needs the same change in the loading test and in
 * the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "afx_file.h"
#include "scoped_temp_dir.h"

namespace {
const std::string kFixture = std::string(KORRIN_TEST_DATA) + "/platform/archive_values.bin";

const char* const kStrings[] = {"", "Abc"};
struct LongString {
  char c;
  int n;
  int prefix;  // bytes of the length prefix
};
// Lengths on both sides of each change of prefix. Below 255 one byte is enough; from 255 a 0xFF
// byte and a 16-bit length make 3. The 16-bit value 0xFFFE is the wide string marker, so 65534
// already needs the long form: 0xFF, 0xFFFF and a 32-bit length, 7 bytes.
const LongString kLong[] = {{'a', 254, 1}, {'b', 255, 3}, {'c', 65533, 3}, {'d', 65534, 7}, {'e', 70000, 7}};

void WriteSequence(CArchive& ar) {
  ar << 5 << -7 << 0xDEADBEEFu << 0.5f << -1.25e-3f << 3.141592653589793 << -2.5e300
     << static_cast<WORD>(0xBEEF) << static_cast<BYTE>(0x7F);
  for (const char* s : kStrings) ar << CString(s);
  for (const LongString& l : kLong) ar << CString(l.c, l.n);
}
}  // namespace

TEST(CArchive, StoresTheFixtureByteForByte) {
  ScopedTempDir dir;
  const std::string path = dir / "values.bin";
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    WriteSequence(ar);
    // The archive buffers its output, so it is closed before the file it writes to.
    ar.Close();
    f.Close();
  }
  const std::string got = ReadWholeFile(path), want = ReadWholeFile(kFixture);
  ASSERT_FALSE(want.empty());
  ASSERT_EQ(got.size(), want.size());
  // Compared as a plain truth value, so a mismatch does not print two strings of some 200,000
  // bytes each.
  EXPECT_TRUE(got == want);
}

TEST(CArchive, LoadsTheFixture) {
  CFile f(kFixture.c_str(), CFile::modeRead);
  CArchive ar(&f, CArchive::load);
  int a, b;
  unsigned u;
  float x, y;
  double d, e;
  WORD w;
  BYTE by;
  ar >> a >> b >> u >> x >> y >> d >> e >> w >> by;
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(u, 0xDEADBEEFu);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(y, -1.25e-3f);
  EXPECT_EQ(d, 3.141592653589793);
  EXPECT_EQ(e, -2.5e300);
  EXPECT_EQ(w, 0xBEEF);
  EXPECT_EQ(by, 0x7F);
  for (const char* s : kStrings) {
    CString t;
    ar >> t;
    EXPECT_EQ(t, s);
  }
  for (const LongString& l : kLong) {
    CString t;
    ar >> t;
    EXPECT_EQ(t.GetLength(), l.n);
    EXPECT_EQ(t, CString(l.c, l.n));
  }
  BYTE extra;
  // Nothing may be left after the last string, so reading one more byte has to fail.
  EXPECT_THROW(ar >> extra, CArchiveException);
}

TEST(CArchive, LengthPrefixSizes) {
  ScopedTempDir dir;
  for (const LongString& l : kLong) {
    const std::string path = dir / "one.bin";
    {
      CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&f, CArchive::store);
      ar << CString(l.c, l.n);
      ar.Close();
    }
    const std::string bytes = ReadWholeFile(path);
    // For length 255 the file has 3 + 255 = 258 bytes, and the first character comes directly
    // after the prefix.
    EXPECT_EQ(bytes.size(), static_cast<size_t>(l.n + l.prefix)) << l.n;
    EXPECT_EQ(bytes[static_cast<size_t>(l.prefix)], l.c);
  }
}

TEST(CArchive, TruncatedOrDamagedInputThrowsInsteadOfReadingPastTheEnd) {
  ScopedTempDir dir;
  // a string that claims 0x7FFFFFFF characters, followed by three
  const std::string bad = std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7) + "abc";
  const std::string path = dir.Write("bad.bin", bad);
  CFile f(path.c_str(), CFile::modeRead);
  CArchive ar(&f, CArchive::load);
  CString s;
  // The seven bytes are 0xFF, 0xFFFF and the little-endian length 0x7FFFFFFF, so the claim must
  // fail on the three characters that follow.
  EXPECT_THROW(ar >> s, CArchiveException);

  const std::string p2 = dir.Write("short.bin", std::string("\x01\x02", 2));
  CFile g(p2.c_str(), CFile::modeRead);
  CArchive ar2(&g, CArchive::load);
  int v;
  // Two bytes are too few for a four-byte int.
  EXPECT_THROW(ar2 >> v, CArchiveException);
}

TEST(CArchive, WideStringsAreReadAsUtf8) {
  ScopedTempDir dir;
  // 0xFF 0xFFFE marker, then length 2 and "é€" in UTF-16LE
  const std::string bytes = std::string("\xFF\xFE\xFF\x02\xE9\x00\xAC\x20", 8);
  const std::string path = dir.Write("wide.bin", bytes);
  CFile f(path.c_str(), CFile::modeRead);
  CArchive ar(&f, CArchive::load);
  CString s;
  ar >> s;
  EXPECT_EQ(s, "\xC3\xA9\xE2\x82\xAC");
}

TEST(CFile, OpenFailuresAndDirectories) {
  ScopedTempDir dir;
  CFile f;
  CFileException e;
  EXPECT_FALSE(f.Open((dir / "missing").c_str(), CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_FALSE(f.Open(dir.path().c_str(), CFile::modeRead, &e));
  // Open reports a failure by its result, the constructor by throwing.
  EXPECT_THROW(CFile((dir / "missing").c_str(), CFile::modeRead), CFileException);
  const std::string p = dir.Write("a.txt", "hello");
  ASSERT_TRUE(f.Open(p.c_str(), CFile::modeRead));
  EXPECT_EQ(f.GetLength(), 5u);
  char buf[8] = {};
  // Asking for 8 bytes of a 5-byte file returns 5. The zeroed buffer then supplies the terminator
  // for the string comparison.
  EXPECT_EQ(f.Read(buf, 8), 5u);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(f.GetFileName(), "a.txt");
}
