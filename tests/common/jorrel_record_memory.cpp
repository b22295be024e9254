// Record files held in memory: the same commands give the same characters and the same
// bytes as on the disk, in every buffer mode, and nothing reaches the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "record_test_util.h"

using namespace record_test;

namespace {

// A font of a few characters, one longer than a record, written and flushed.
std::map<int, Glyph> fill(Unit& u) {
  std::map<int, Glyph> glyphs;
  for (int i = 0; i < 12; ++i) {
    const int number = 40 + 17 * i;
    glyphs[number] = make_glyph(number, i == 5 ? 1800 : 20 + 9 * i, i);
    EXPECT_EQ(u.write("WRITE", glyphs[number], number), 0) << number;
  }
  EXPECT_EQ(u.flush(), 0);
  return glyphs;
}

// The commands of an editing session on an open font: every character read, one
// rewritten longer, one new, one deleted, then a flush.
void edit(Unit& u, std::map<int, Glyph>& glyphs, bool read_only) {
  for (const auto& [n, g] : glyphs) {
    Glyph r;
    ASSERT_EQ(u.read(n, r), 0) << n;
    EXPECT_EQ(r, g) << n;
  }
  if (read_only) return;
  glyphs[57] = make_glyph(57, 400, 9);
  ASSERT_EQ(u.write("WRITE", glyphs[57], 57), 0);
  glyphs[3000] = make_glyph(3000, 30, 4);
  ASSERT_EQ(u.write("NEW", glyphs[3000], 3000), 0);
  Glyph gone;
  int number = 74;
  ASSERT_EQ(u.command("DEL", number, gone), 0);
  glyphs.erase(74);
  ASSERT_EQ(u.flush(), 0);
}

struct Way {
  const char* name;
  bool force_b;
  bool read_only;
};

class MemoryFiles : public ::testing::TestWithParam<Way> {
 protected:
  void TearDown() override { record_file::drop_memory_file(name); }
  TempDir dir;
  const std::string name = dir.file("held.qk");  // never made on the disk
};

TEST_P(MemoryFiles, SameCharactersAndBytesAsOnTheDisk) {
  const Way way = GetParam();
  const std::string disk = dir.file("disk.qk");
  std::map<int, Glyph> glyphs;
  {
    Unit u(41);
    ASSERT_EQ(u.create(disk), 0);
    glyphs = fill(u);
  }
  const std::vector<unsigned char> before = read_bytes(disk);
  record_file::put_memory_file(name, before.data(), before.size());

  std::map<int, Glyph> on_disk = glyphs, in_memory = glyphs;
  {
    Unit u(42, 3 * 2048 + 100);  // small enough that a longer write goes to mode b
    ASSERT_EQ(u.open(disk, way.force_b, way.read_only), 0);
    edit(u, on_disk, way.read_only);
  }
  {
    Unit u(43, 3 * 2048 + 100);
    ASSERT_EQ(u.open(name, way.force_b, way.read_only), 0);
    if (way.force_b) EXPECT_EQ(u.mode(), 'b');
    edit(u, in_memory, way.read_only);
  }
  EXPECT_FALSE(std::filesystem::exists(name));
  const auto* held = record_file::memory_file(name);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(*held, read_bytes(disk));
  // And it opens again as written.
  Unit u(44);
  ASSERT_EQ(u.open(name), 0);
  for (const auto& [n, g] : in_memory) {
    Glyph r;
    ASSERT_EQ(u.read(n, r), 0) << n;
    EXPECT_EQ(r, g) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, MemoryFiles,
                         ::testing::Values(Way{"whole", false, false}, Way{"header_only", true, false},
                                           Way{"read_only", false, true},
                                           Way{"read_only_header_only", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryFile, CreateFailuresDiagnosisAndLifetime) {
  TempDir dir;
  const std::string name = dir.file("made.qk"), disk = dir.file("made_on_disk.qk");
  const unsigned char junk[] = {1, 2, 3};
  record_file::put_memory_file(name, junk, sizeof junk);
  EXPECT_NE(record_file::diagnose_file(name.c_str(), "QK"), "");
  std::map<int, Glyph> glyphs;
  {
    // A name held without a file: nothing to open or diagnose, until it is created.
    record_file::hold_memory_name(name);
    Unit u(45);
    EXPECT_EQ(u.open(name), record_file::kFileMissing);
    EXPECT_EQ(record_file::diagnose_file(name.c_str(), "QK"), "was not found");
    EXPECT_EQ(record_file::memory_file(name), nullptr);
    ASSERT_EQ(u.create(name), 0);
    fill(u);
    EXPECT_NE(record_file::memory_file(name), nullptr);
    EXPECT_FALSE(std::filesystem::exists(name));
  }
  record_file::put_memory_file(name, junk, sizeof junk);
  {
    // A create empties the file held; the font written goes to memory only.
    Unit u(45), v(46);
    ASSERT_EQ(u.create(name), 0);
    glyphs = fill(u);
    ASSERT_EQ(v.create(disk), 0);
    fill(v);
  }
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ(*record_file::memory_file(name), read_bytes(disk));
  EXPECT_EQ(record_file::diagnose_file(name.c_str(), "QK"), "");

  // Damaged bytes are named as they are for a file on the disk.
  std::vector<unsigned char> cut = read_bytes(disk);
  cut.resize(cut.size() / 2 + 2);  // the characters cut off
  write_bytes(disk, cut);
  record_file::put_memory_file(name, cut.data(), cut.size());
  EXPECT_EQ(record_file::diagnose_file(name.c_str(), "QK"), record_file::diagnose_file(disk.c_str(), "QK"));
  EXPECT_NE(record_file::diagnose_file(name.c_str(), "QK"), "");
  {
    Unit u(47);
    EXPECT_EQ(u.open(name), record_file::kReadError);
  }

  // An open unit keeps its bytes when others are put under the name or it is dropped.
  std::vector<unsigned char> whole;
  {
    Unit w(48);
    ASSERT_EQ(w.create(disk), 0);
    glyphs = fill(w);
    whole = read_bytes(disk);
  }
  record_file::put_memory_file(name, whole.data(), whole.size());
  {
    Unit u(49);
    ASSERT_EQ(u.open(name), 0);
    record_file::put_memory_file(name, junk, sizeof junk);
    record_file::drop_memory_file(name);
    for (const auto& [n, g] : glyphs) {
      Glyph r;
      ASSERT_EQ(u.read(n, r), 0) << n;
      EXPECT_EQ(r, g) << n;
    }
    EXPECT_EQ(u.flush(), 0);
  }
  EXPECT_EQ(record_file::memory_file(name), nullptr);
  // Dropped: the name is a file on the disk again, and there is none.
  Unit u(50);
  EXPECT_EQ(u.open(name), record_file::kFileMissing);

  // Failed writes fail on memory files too.
  record_file::put_memory_file(name, whole.data(), whole.size());
  ASSERT_EQ(u.open(name), 0);
  ASSERT_EQ(u.write("WRITE", make_glyph(9000, 2500, 3), 9000), 0);
  record_file::fail_writes_after(0);
  EXPECT_EQ(u.flush(), record_file::kWriteError);
  record_file::fail_writes_after(-1);
  u.close();
  record_file::drop_memory_file(name);
}

}  // namespace
