// Statuses of the record-file engine, failed writes, and files that are not what they
// claim: truncated, random, damaged or of another kind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "record_test_util.h"

using namespace record_test;

namespace {

// A small valid font: a few characters, one longer than a record.
std::string make_font(const TempDir& dir, const std::string& name, int unit) {
  const std::string path = dir.file(name);
  Unit u(unit);
  EXPECT_EQ(u.create(path), 0);
  // Characters 60 to 65 get sizes 30, 530, 1030, 30, 530 and 1030. Tests below lean on this: 60
  // equals make_glyph(60, 30, 0), and 65 is the last one stored. EXPECT is used because ASSERT
  // needs a function that returns void.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(u.write("WRITE", make_glyph(60 + i, 30 + 500 * (i % 3), i), 60 + i), 0);
  EXPECT_EQ(u.flush(), 0);
  return path;
}

// Runs the open in a child without root rights when the tests run as root (root may
// read and write every file).
int open_status_as_user(const std::string& path, int command) {
  // The parent keeps its rights for the tests that follow. The child brings the status back as its
  // exit code, through _exit, which does not run the exit handlers copied from the parent.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first: after setuid the process may no longer change it. 99 is none of the
    // statuses expected here, so a failed change of rights cannot pass for a result.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    std::vector<std::int16_t> buffer(4096);
    int unit = 40, length = 4096, status = -1;
    char mode = ' ';
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status,
         static_cast<int>(path.size()));
    ::_exit(status);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

TEST(RecordStatus, NoAccess) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string path = make_font(dir, "locked.qk", 41);
  ::chmod(path.c_str(), 0000);
  EXPECT_EQ(open_status_as_user(path, record_file::kOpenReadOnly), 1) << "not readable";
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(open_status_as_user(path, record_file::kOpen), 1) << "not writable for update";
  EXPECT_EQ(open_status_as_user(path, record_file::kOpenReadOnly), 0);
}

TEST(RecordStatus, FileCommands) {
  TempDir dir;
  const std::string font = make_font(dir, "f.qk", 42);
  write_bytes(dir.file("text.qk"), std::vector<unsigned char>(5000, 'x'));
  write_bytes(dir.file("short.qk"), std::vector<unsigned char>(100, 0));
  // As the cases show, the commands are 1 open, 2 create, 3 flush, 4 open read-only and 5 close.
  // Units run from 1 to 99, so 0 and 100 are the first values outside. The close stands last
  // because the cases before it share unit 43.
  struct Case {
    const char* what;
    int command, unit, buffer;
    std::string name;
    int status;
  } cases[] = {
      {"open", 1, 43, 4096, font, 0},
      {"missing file", 1, 43, 4096, dir.file("none.qk"), 2},
      {"missing file read-only", 4, 43, 4096, dir.file("none.qk"), 2},
      {"folder", 1, 43, 4096, dir.path(), 2},
      {"unknown command", 9, 43, 4096, font, 2},
      {"flush of a free unit", 3, 44, 4096, "", 2},
      {"not a record file", 1, 43, 4096, dir.file("text.qk"), 3},
      {"shorter than a record", 4, 43, 4096, dir.file("short.qk"), 3},
      {"unit 0", 1, 0, 4096, font, 5},
      {"unit 100", 1, 100, 4096, font, 5},
      {"create in a missing folder", 2, 43, 4096, dir.file("no/such.qk"), 5},
      {"buffer below a record", 1, 43, 2047, font, 17},
      {"close", 5, 43, 0, "", 0},
  };
  for (const auto& c : cases) {
    std::vector<std::int16_t> buffer(std::max(c.buffer, 1));
    int command = c.command, unit = c.unit, length = c.buffer, status = -1;
    char mode = ' ';
    rws_(command, unit, c.name.c_str(), buffer.data(), length, &mode, status,
         static_cast<int>(c.name.size()));
    EXPECT_EQ(status, c.status) << c.what;
  }
}

TEST(RecordStatus, NameIsTakenWithItsLengthAndLosesTrailingBlanks) {
  TempDir dir;
  const std::string font = make_font(dir, "g.qk", 45);
  const std::string padded = font + "      ";
  // "garbage" lies past the length passed, which ends with the six blanks. A name taken up to the
  // zero byte would name a file that does not exist.
  std::string field = padded + "garbage";
  std::vector<std::int16_t> buffer(4096);
  int command = 1, unit = 45, length = 4096, status = -1;
  char mode = ' ';
  rws_(command, unit, field.c_str(), buffer.data(), length, &mode, status,
       static_cast<int>(padded.size()));
  EXPECT_EQ(status, 0);
  command = 5;
  rws_(command, unit, nullptr, buffer.data(), length, &mode, status, 0);
}

TEST(RecordStatus, CharacterCommands) {
  TempDir dir;
  const std::string font = make_font(dir, "c.qk", 46);
  Unit u(46);
  ASSERT_EQ(u.open(font), 0);
  Glyph g;
  int n = 60;
  EXPECT_EQ(u.command("READ", n, g), 0);
  n = 60;
  EXPECT_EQ(u.command("READ", n, g, 4), 17) << "contour area too small";
  EXPECT_EQ(g.h[3], 60.0f) << "the header is returned all the same";
  n = 60;
  // A character of size 30 needs 2 + 2 * 30 = 62 words for its points, so 10 are too few.
  EXPECT_EQ(u.command("READ", n, g, 100, 10), 17) << "point area too small";
  n = 61;
  EXPECT_EQ(u.command("READ", n, g), 0);
  n = 7;
  EXPECT_EQ(u.command("READ", n, g), 18);
  // 65535 is above the highest number. A READ finds nothing under it and gives 18, while the WRITE
  // further down gives 17.
  n = 65535;
  EXPECT_EQ(u.command("READ", n, g), 18) << "no such number";
  EXPECT_EQ(u.write("DEL", Glyph{}, 7), 18);
  n = 65;
  EXPECT_EQ(u.command("NEXT", n, g), 18);
  EXPECT_EQ(u.write("NEW", make_glyph(60, 3), 60), 19);
  EXPECT_EQ(u.write("FROB", make_glyph(60, 3), 60), 2);
  Glyph bad = make_glyph(70, 10);
  bad.h[1] += 1;  // total length does not match the areas
  EXPECT_EQ(u.write("WRITE", bad, 70), 3);
  bad = make_glyph(70, 10);
  bad.points[1] = 1;  // area length word below its two length words
  EXPECT_EQ(u.write("WRITE", bad, 70), 3);
  EXPECT_EQ(u.write("WRITE", make_glyph(70, 10), 65535), 17) << "number out of range";
  // 65534 is the highest number allowed. It must be stored before the APP, which then has no
  // number left above it and gives 17.
  EXPECT_EQ(u.write("WRITE", make_glyph(65534, 10), 65534), 0);
  EXPECT_EQ(u.write("APP", make_glyph(0, 10), 0), 17);

  Unit other(47);
  n = 60;
  EXPECT_EQ(other.command("READ", n, g), 2) << "unit not open";
  int unit = 0, len = 4096, st = -1, cap = 10;
  std::vector<std::int16_t> buf(4096);
  char mode = 's';
  rwb_("READ", unit, n, &mode, buf.data(), len, g.h, g.contour.data(), cap, g.points.data(),
       cap, st, 4);
  EXPECT_EQ(st, 5);
}

TEST(RecordStatus, ModeBLimits) {
  TempDir dir;
  const std::string path = dir.file("b.qk");
  {
    Unit u(48);
    ASSERT_EQ(u.create(path), 0);
    ASSERT_EQ(u.write("WRITE", make_glyph(1, 1500), 1), 0);  // about 3000 words
    // 701 characters with 3 index words each, added to the 72 words of an empty header, make 2175
    // words, just over one record of 2048.
    for (int i = 2; i < 702; ++i) ASSERT_EQ(u.write("WRITE", make_glyph(i, 2), i), 0);
    ASSERT_EQ(u.flush(), 0);
    EXPECT_GT(u.header_length(), 2048);
  }
  Unit tiny(49, 2048);
  EXPECT_EQ(tiny.open(path), 17) << "the header does not fit";
  // 4096 words hold the header of 2175 with 1921 to spare: enough for character 2, too little for
  // the 3000 or so words of character 1. That shows only when character 1 is used, not at the
  // open.
  Unit small(49, 4096);
  ASSERT_EQ(small.open(path), 0);
  EXPECT_EQ(small.mode(), 'b');
  Glyph g;
  int n = 1;
  EXPECT_EQ(small.command("READ", n, g), 17) << "the entry does not fit after the header";
  n = 2;
  EXPECT_EQ(small.command("READ", n, g), 0);
  EXPECT_EQ(small.write("WRITE", make_glyph(1, 1500, 3), 1), 17);
}

TEST(RecordStatus, FlushOfAReadOnlyFileFails) {
  TempDir dir;
  const std::string font = make_font(dir, "r.qk", 50);
  const auto before = read_bytes(font);
  Unit u(50);
  ASSERT_EQ(u.open(font, false, true), 0);
  // Without force_b the write changes memory only, so it succeeds even on a read-only file; the
  // refusal comes at the flush.
  ASSERT_EQ(u.write("WRITE", make_glyph(3, 10), 3), 0);
  EXPECT_EQ(u.flush(), 4);
  Unit b(51);
  ASSERT_EQ(b.open(font, true, true), 0);
  EXPECT_EQ(b.write("WRITE", make_glyph(3, 10), 3), 4) << "mode b writes at once";
  EXPECT_TRUE(read_bytes(font) == before);
}

TEST(RecordStatus, FailedFlushKeepsTheOldFileReadable) {
  TempDir dir;
  const std::string font = make_font(dir, "k.qk", 52);
  Unit u(52);
  ASSERT_EQ(u.open(font), 0);
  const Glyph big = make_glyph(200, 4000, 1);
  ASSERT_EQ(u.write("WRITE", big, 200), 0);
  ASSERT_EQ(u.write("OVER", make_glyph(60, 12, 9), 60), 0);
  // The new records past the old end are written; the header record then fails.
  record_file::fail_writes_after(1);
  EXPECT_EQ(u.flush(), 4);
  record_file::fail_writes_after(-1);
  {
    Unit v(53);
    ASSERT_EQ(v.open(font), 0);
    Glyph g;
    EXPECT_EQ(v.read(200, g), 18) << "the old header still stands";
    ASSERT_EQ(v.read(60, g), 0);
    EXPECT_EQ(g, make_glyph(60, 30, 0));
  }
  // No write command is repeated before this flush, so the failed one must have left the changes
  // marked as still to be written.
  ASSERT_EQ(u.flush(), 0) << "the unit stays open and the next flush writes it all";
  Unit v(54);
  ASSERT_EQ(v.open(font), 0);
  Glyph g;
  ASSERT_EQ(v.read(200, g), 0);
  EXPECT_EQ(g, big);
  ASSERT_EQ(v.read(60, g), 0);
  EXPECT_EQ(g, make_glyph(60, 12, 9));
}

TEST(RecordStatus, FailedWritesInModeBAndOfANewFile) {
  TempDir dir;
  const std::string font = make_font(dir, "w.qk", 55);
  const auto before = read_bytes(font);
  {
    Unit u(55);
    ASSERT_EQ(u.open(font, true), 0);
    // Word 58 of the header is the count of characters. It must not grow when the data could not
    // be written, or the index would lead to a character that is not in the file.
    const int count = u.buffer()[58];
    record_file::fail_writes_after(0);
    EXPECT_EQ(u.write("WRITE", make_glyph(90, 100), 90), 4);
    record_file::fail_writes_after(-1);
    EXPECT_EQ(u.buffer()[58], count) << "not indexed";
    Glyph g;
    EXPECT_EQ(u.read(90, g), 18);
  }
  EXPECT_TRUE(read_bytes(font) == before);

  Unit n(56);
  ASSERT_EQ(n.create(dir.file("new.qk")), 0);
  record_file::fail_writes_after(0);
  EXPECT_EQ(n.flush(), 4);
  record_file::fail_writes_after(-1);
  EXPECT_EQ(n.flush(), 2) << "a new file whose first flush failed is closed";

  Unit full(57);
  // /dev/full is a Linux device that can be opened but fails writes for lack of space. The
  // condition skips the check where it cannot be created.
  if (full.create("/dev/full") == 0) {
    EXPECT_EQ(full.flush(), 4);
  }
}

// Opens a file in both modes and runs every command over it; no status is expected,
// only that nothing breaks.
void exercise(const std::string& path, int unit) {
  for (bool force_b : {false, true}) {
    Unit u(unit, 20000);
    const int st = u.open(path, force_b);
    EXPECT_TRUE(st == 0 || st == 3 || st == 17) << st;
    if (st != 0) continue;
    int n = -1;
    std::vector<int> seen;
    // A damaged index might keep NEXT going without end, so the walk is bounded.
    for (int guard = 0; guard < 5000; ++guard) {
      Glyph g;
      const int s = u.command("NEXT", n, g);
      if (s == 18) break;
      EXPECT_TRUE(s == 0 || s == 3 || s == 17) << s;
      seen.push_back(n);
    }
    for (int k : seen) {
      Glyph g;
      u.read(k, g);
    }
    u.write("WRITE", make_glyph(5, 40), 5);
    if (!seen.empty()) u.write("DEL", Glyph{}, seen.front());
    u.write("APP", make_glyph(0, 10), 0);
    u.flush();
  }
}

TEST(RecordRobustness, TruncatedFiles) {
  TempDir dir;
  const std::string font = make_font(dir, "t.qk", 58);
  const auto bytes = read_bytes(font);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (std::size_t len = 0; len < bytes.size(); len += len < 4200 ? 601 : 1999) {
    const std::string cut = dir.file("cut.qk");
    write_bytes(cut, std::vector<unsigned char>(bytes.begin(), bytes.begin() + len));
    Unit u(59);
    const int st = u.open(cut);
    // With more than one record missing, the data must be short and the open gives 3. For a
    // smaller cut the status is left open here, and exercise still runs on the file.
    if (len + 4096 < bytes.size()) {
      EXPECT_EQ(st, 3) << len;  // data cut off
    }
    exercise(cut, 60);
  }
}

TEST(RecordRobustness, RandomAndDamagedFiles) {
  TempDir dir;
  const std::string font = make_font(dir, "d.qk", 61);
  const auto good = read_bytes(font);
  std::mt19937 rng(12345);
  const std::string path = dir.file("x.qk");
  for (int round = 0; round < 300; ++round) {
    std::vector<unsigned char> bytes;
    if (round % 3 == 0) {
      bytes.resize(rng() % 20000);
      for (auto& b : bytes) b = static_cast<unsigned char>(rng());
      // Word 1 is set to 55, the name block length of a real header, so that the noise is not
      // turned away for that word.
      if (bytes.size() > 4) bytes[2] = 55, bytes[3] = 0;
    } else {
      // a valid file with a few words changed, mostly in the header
      bytes = good;
      const int changes = 1 + rng() % 4;
      for (int c = 0; c < changes; ++c) {
        // A third of the rounds stay within the first 120 words, which take in the whole header:
        // 72 words and 6 index entries of 3 make 90. The last third may hit any word.
        const std::size_t w = round % 3 == 1 ? rng() % 120 : rng() % (bytes.size() / 2);
        const auto v = static_cast<std::uint16_t>(rng() % 5 == 0 ? rng() : rng() % 3000);
        bytes[2 * w] = static_cast<unsigned char>(v);
        bytes[2 * w + 1] = static_cast<unsigned char>(v >> 8);
      }
    }
    write_bytes(path, bytes);
    exercise(path, 62);
  }
}

TEST(RecordRobustness, DamagedEntriesGiveStatus3) {
  TempDir dir;
  const std::string font = make_font(dir, "e.qk", 63);
  auto bytes = read_bytes(font);
  // word 1025 (the first character) holds its length: make it longer than the data
  bytes[2 * 1024] = 0x40;
  write_bytes(font, bytes);
  for (bool force_b : {false, true}) {
    Unit u(63);
    // The open succeeds because the damage lies inside a character, not in the index. It shows at
    // the READ of 60, and 61 is still readable.
    ASSERT_EQ(u.open(font, force_b), 0);
    Glyph g;
    int n = 60;
    EXPECT_EQ(u.command("READ", n, g), 3) << force_b;
    n = 61;
    EXPECT_EQ(u.command("READ", n, g), 0) << force_b;
  }
  // an index entry that points before the data
  bytes = read_bytes(font);
  // An index entry is three words: number, record and word. The first entry starts at word 72, so
  // its last word is word 74. Characters begin after word 1024, and the open itself refuses the 0
  // put here.
  bytes[2 * 74] = 0;  // word of the first entry
  bytes[2 * 74 + 1] = 0;
  write_bytes(font, bytes);
  Unit u(64);
  EXPECT_EQ(u.open(font), 3);
}

}  // namespace
