// Saves that survive a kill or a full disk, over the four kinds of font written in place:
// QK and BE record files (Lodrix, Kerbol), SC record files (the SC record switch) and QI
// typefaces (Lodrix over the QI library). A child process saves characters in a loop and
// is killed at random moments; every write of a save is made to fail in turn. Each time
// the font is opened again and every character read with the project's own readers: it
// stands as before the save or as after it, never damaged.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file_access.h"
#include "heptal.h"
#include "kerbol.h"
#include "kerbol_test_glyph.h"
#include "lodrix.h"
#include "qi_file.h"
#include "qk_char_data.h"
#include "record_file.h"
#include "save_journal.h"
#include "sc_records.h"
#include "scoped_temp_dir.h"

namespace {

enum class Kind { kQK, kBE, kSC, kQI };
const char* name_of(Kind k) {
  switch (k) {
    case Kind::kQK: return "QK";
    case Kind::kBE: return "BE";
    case Kind::kSC: return "SC";
    default: return "QI";
  }
}
const char* extension(Kind k) {
  switch (k) {
    case Kind::kQK: return ".qk";
    case Kind::kBE: return ".be";
    case Kind::kSC: return ".sc";
    default: return ".qi";
  }
}

std::vector<unsigned char> bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Character n in version v: a box 200 + n wide and 300 + v high (QK, BE, QI); in an SC
// font 3 + n % 5 scan lines of one run from 2 to 10 + v.
constexpr int kVersions = 97;
int width_of(int n) { return 200 + n; }
int height_of(int v) { return 300 + v % kVersions; }

void box_glyph(QKCharData& g, int n, int v) {
  const float w = static_cast<float>(width_of(n)), h = static_cast<float>(height_of(v));
  kerbol_test::Points p{{12, 13, 13, 13, 13}, {0, w, w, 0, 0}, {0, 0, h, h, 0}};
  kerbol_test::make_glyph(g, p, n, -50, width_of(n) + 60);
}

// The glyph's box as read: true when it is character n in some version.
bool box_of(const QKCharData& g, int n) {
  const int count = g.m_header[7];
  if (count != 5 || !g.m_hX || !g.m_hY) return false;
  HandleClass vx(g.m_hX, 1), vy(g.m_hY, 1);
  const auto* x = static_cast<const float*>(vx.Lock());
  const auto* y = static_cast<const float*>(vy.Lock());
  const auto [x0, x1] = std::minmax_element(x, x + count);
  const auto [y0, y1] = std::minmax_element(y, y + count);
  const int w = static_cast<int>(*x1 - *x0), h = static_cast<int>(*y1 - *y0);
  return w == width_of(n) && h >= 300 && h < 300 + kVersions;
}

struct ScPayload {
  std::vector<std::int16_t> runs = std::vector<std::int16_t>(sc_records::kRunWords, 0);
  std::vector<std::int32_t> table = std::vector<std::int32_t>(sc_records::kLineTableEntries, 0);
  std::vector<float> h = std::vector<float>(100, 0.0f);
  std::vector<std::int16_t> area = std::vector<std::int16_t>(100, 0);
  std::vector<std::int16_t> packed = std::vector<std::int16_t>(sc_records::kPackedWords, 0);
};

void sc_char(ScPayload& p, int n, int v) {
  const int lines = 3 + n % 5, end = 10 + v % kVersions;
  int next = 1;
  p.table[1] = 0;
  for (int i = 0; i < lines; ++i) {
    p.table[2 + p.table[1]++] = next;
    p.runs[next++ - 1] = 2;
    p.runs[next++ - 1] = static_cast<std::int16_t>(end);
    p.runs[next++ - 1] = sc_records::kTerminator;
  }
  p.table[0] = next - 1;
  std::fill(p.h.begin(), p.h.end(), 0.0f);
  p.h[2] = 3, p.h[3] = static_cast<float>(n), p.h[5] = 12;
  p.h[8] = static_cast<float>(end + 30), p.h[9] = 10, p.h[10] = static_cast<float>(end), p.h[11] = 20;
  p.h[12] = 1, p.h[13] = static_cast<float>(end), p.h[14] = 1, p.h[15] = static_cast<float>(lines), p.h[16] = 1;
}

bool sc_is(const ScPayload& p, int n) {
  const int lines = 3 + n % 5;
  if (p.table[1] != lines) return false;
  const int end = p.runs[p.table[2] - 1 + 1];
  if (end < 10 || end >= 10 + kVersions) return false;
  for (int i = 0; i < lines; ++i) {
    const int at = p.table[2 + i] - 1;
    if (p.runs[at] != 2 || p.runs[at + 1] != end || p.runs[at + 2] != sc_records::kTerminator) return false;
  }
  return true;
}

// One font open for writing, of any of the four kinds.
class Writer {
 public:
  Writer(Kind kind, const std::string& path) : kind_(kind), path_(path) {
    if (kind == Kind::kSC) {
      int command = exists(path) ? record_file::kOpen : record_file::kCreate;
      rws(command);
      if (command == record_file::kCreate && status_ == 0)
        new_file_header_(buffer_.data(), path.c_str(), "SC", static_cast<int>(path.size()), 2);
      return;
    }
    param_.m_nContainerKind = kind == Kind::kQI ? KorrinFileAccessParam::kQIFile
                              : kind == Kind::kBE ? KorrinFileAccessParam::kRecordFileBE
                                                  : KorrinFileAccessParam::kRecordFileQK;
    std::snprintf(param_.m_szFileName, sizeof param_.m_szFileName, "%s", path.c_str());
    param_.m_nUnit = 31;
    param_.m_nCommandCode = kind == Kind::kQI && !exists(path) ? 2 : 1;
    param_.AllocIOBuffer();
    if (kind == Kind::kBE) Kerbol_OpenFont(&param_, &header_);
    else Lodrix_OpenFont(&param_, &header_);
    status_ = param_.m_nStatus;
  }
  ~Writer() { close(); }
  int status() const { return status_; }
  QI_FILE* qi() const { return param_.m_pQIFile; }
  // Lodrix's fonts: the buffer read again from the file; the status.
  int drop_buffer() { return Lodrix_DropBuffer(&param_, &header_); }
  // The height of character n as read now (-1 when it does not read).
  int height(int n) {
    QKCharData g;
    std::memcpy(param_.m_szCommand, "read ", 5);
    if (Lodrix_GetCharKXYStatus(&param_, n, &g) != 0 || !box_of(g, n)) return -1;
    HandleClass vy(g.m_hY, 1);
    const auto* y = static_cast<const float*>(vy.Lock());
    const auto [y0, y1] = std::minmax_element(y, y + g.m_header[7]);
    return static_cast<int>(*y1 - *y0);
  }

  // Writes the character and saves the font: the first failing status.
  int save(int n, int v) {
    if (kind_ == Kind::kSC) {
      sc_char(sc_, n, v);
      char cmd[6] = "write";
      int number = n, st = 0;
      rwbsc_(cmd, unit_, number, &mode_, buffer_.data(), length_, sc_.h.data(), sc_.area.data(), 100,
             sc_.packed.data(), sc_records::kPackedWords, sc_.runs.data(), sc_records::kRunWords,
             sc_.table.data(), st, 5, 1);
      if (st) return st;
      rws(record_file::kFlush);
      return status_;
    }
    QKCharData g;
    box_glyph(g, n, v);
    int written = 0, flushed = 0;
    if (kind_ == Kind::kBE) Kerbol_SaveCharKXY_New(0, &param_, n, &g, &written, &flushed);
    else Lodrix_SaveCharKXY_New(0, &param_, n, &g, &written, &flushed);
    return written ? written : flushed;
  }
  int save_font() {
    if (kind_ == Kind::kSC) {
      rws(record_file::kFlush);
      return status_;
    }
    if (kind_ == Kind::kBE) {
      int st = 0, command = record_file::kFlush, unit = param_.m_nUnit;
      HandleClass view(param_.m_hIOBuffer, 1);
      rws_(command, unit, param_.m_szFileName, static_cast<std::int16_t*>(view.Lock()),
           param_.m_nBufferLength, &param_.m_cMode, st, static_cast<int>(std::strlen(param_.m_szFileName)));
      return st;
    }
    return Lodrix_SaveFontStatus(&param_);
  }
  void close() {
    if (closed_) return;
    closed_ = true;
    if (kind_ == Kind::kSC) {
      rws(record_file::kFlush);
      rws(record_file::kClose);
    } else if (kind_ == Kind::kBE) {
      Kerbol_CloseFont(&param_);
    } else {
      Lodrix_CloseFont(&param_);
    }
  }

 private:
  void rws(int command) {
    rws_(command, unit_, path_.c_str(), buffer_.data(), length_, &mode_, status_, static_cast<int>(path_.size()));
  }
  Kind kind_;
  std::string path_;
  KorrinFileAccessParam param_;
  QKFontHeader header_{};
  // SC: the record engine's own arguments.
  int unit_ = 32, length_ = record_file::kStandardBufferWords, status_ = 0;
  char mode_ = ' ';
  std::vector<std::int16_t> buffer_ = std::vector<std::int16_t>(length_);
  ScPayload sc_;
  bool closed_ = false;
};

// Opens the font read-only with the project's readers and checks every character of its
// index: the numbers it holds (each read whole as its character), or -1 when one is
// damaged or the font does not open.
std::vector<int> characters(Kind kind, const std::string& path, std::string* why) {
  std::vector<int> numbers;
  if (kind == Kind::kSC) {
    std::vector<std::int16_t> buffer(record_file::kStandardBufferWords);
    int length = static_cast<int>(buffer.size()), unit = 33, st = 0, command = record_file::kOpenReadOnly;
    char mode = ' ';
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
    if (st) {
      *why = "open status " + std::to_string(st);
      return {-1};
    }
    int max = 65535, count = 0;
    std::vector<int> list(65535);
    get_char_numbers_(buffer.data(), max, count, list.data(), st);
    ScPayload p;
    for (int i = 0; i < count; ++i) {
      char cmd[6] = "read ";
      int number = list[i];
      rwbsc_(cmd, unit, number, &mode, buffer.data(), length, p.h.data(), p.area.data(), 100, p.packed.data(),
             sc_records::kPackedWords, p.runs.data(), sc_records::kRunWords, p.table.data(), st, 5, 1);
      if (st || !sc_is(p, list[i])) {
        *why = "character " + std::to_string(list[i]) + " status " + std::to_string(st);
        numbers.push_back(-1);
      } else {
        numbers.push_back(list[i]);
      }
    }
    command = record_file::kClose;
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
    return numbers;
  }
  KorrinFileAccessParam p;
  p.m_nContainerKind = kind == Kind::kQI ? KorrinFileAccessParam::kQIFile
                       : kind == Kind::kBE ? KorrinFileAccessParam::kRecordFileBE
                                           : KorrinFileAccessParam::kRecordFileQK;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nUnit = 34;
  p.m_nCommandCode = 4;
  std::memcpy(p.m_szCommand, "read ", 5);
  p.AllocIOBuffer();
  QKFontHeader h{};
  if (kind == Kind::kBE) Kerbol_OpenExistingFont(&p, &h);
  else Lodrix_OpenExistingFont(&p, &h);
  if (p.m_nStatus) {
    *why = "open status " + std::to_string(p.m_nStatus);
    FreeHandle(&p.m_hIOBuffer);
    return {-1};
  }
  HGLOBAL index = nullptr;
  if (kind == Kind::kBE) Kerbol_GetRecIndex(&p, &h, &index);
  else Lodrix_GetRecIndex(&p, &h, &index);
  const int count = static_cast<std::uint16_t>(h.Word(QKFontHeader::kCharCount));
  std::vector<int> list;
  {
    HandleClass view(index, 1);
    const auto* w = static_cast<const std::int16_t*>(view.Lock());
    for (int i = 0; w && i < count; ++i) list.push_back(static_cast<std::uint16_t>(w[3 * i]));
  }
  FreeHandle(&index);
  for (int n : list) {
    QKCharData g;
    int st = 0;
    if (kind == Kind::kBE) Kerbol_GetCharKXY(&p, n, &g);
    else st = Lodrix_GetCharKXYStatus(&p, n, &g);
    if (st || !box_of(g, n)) {
      *why = "character " + std::to_string(n) + " status " + std::to_string(st);
      numbers.push_back(-1);
    } else {
      numbers.push_back(n);
    }
  }
  if (kind == Kind::kBE) Kerbol_CloseFont(&p);
  else Lodrix_CloseFont(&p);
  return numbers;
}

// The characters 1 .. m, each whole: m; else -1.
int whole_prefix(const std::vector<int>& numbers) {
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] != static_cast<int>(i) + 1) return -1;
  return static_cast<int>(numbers.size());
}

constexpr int kCharacters = 30;

// The child's loop: every character saved again and again, each save on its own.
[[noreturn]] void save_loop(Kind kind, const std::string& path, int first_version) {
  Writer w(kind, path);
  for (int v = first_version;; ++v)
    for (int n = 1; n <= kCharacters; ++n)
      if (w.save(n, v) != 0) _exit(3);
}

bool full_run() {
  const char* full = std::getenv("KORRIN_FULL_FONTS");
  return full && *full && std::strcmp(full, "0") != 0;
}

class KilledSaves : public ::testing::TestWithParam<Kind> {};

// A save loop killed with SIGKILL at random moments: the font opens after each kill (an
// interrupted save undone first), every character it holds reads whole, and none that
// an earlier run had saved is lost.
TEST_P(KilledSaves, LeaveTheOldOrTheNewFont) {
  const Kind kind = GetParam();
  ScopedTempDir dir;
  const std::string path = dir / (std::string("loop") + extension(kind));
  const int kills = full_run() ? 200 : 50;
  std::mt19937 random(1234 + static_cast<int>(kind));
  int saved = 0, undone = 0;
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE(std::string(name_of(kind)) + " kill " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) save_loop(kind, path, round * 7 + 1);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(3000, 60000)(random)));
    ::kill(child, SIGKILL);
    int how = 0;
    ::waitpid(child, &how, 0);
    ASSERT_TRUE(WIFSIGNALED(how)) << "the save loop ended by itself: status " << WEXITSTATUS(how);
    if (!exists(path)) {
      ASSERT_EQ(saved, 0) << "the font is gone";
      continue;
    }
    if (exists(save_journal::path_of(path))) ++undone;
    std::string note;
    save_journal::recover(path, &note);
    EXPECT_FALSE(exists(save_journal::path_of(path)));
    if (kind == Kind::kQI && exists(path)) {
      const auto b = bytes_of(path);
      ASSERT_GE(b.size(), 12u);
      const std::uint32_t length = b[8] | b[9] << 8 | b[10] << 16 | static_cast<std::uint32_t>(b[11]) << 24;
      EXPECT_EQ(length, b.size()) << "no bytes past the typeface's length";
    }
    if (!exists(path)) {
      ASSERT_EQ(saved, 0) << "the font is gone";
      continue;
    }
    std::string why;
    const int now = whole_prefix(characters(kind, path, &why));
    ASSERT_GE(now, 0) << "damaged: " << why;
    EXPECT_GE(now, saved) << "characters lost";
    saved = std::max(saved, now);
  }
  EXPECT_GT(saved, 0);
  RecordProperty("journals_undone", undone);
  std::printf("%s: %d kills, %d with a save undone, %d characters whole\n", name_of(kind), kills, undone, saved);
}

INSTANTIATE_TEST_SUITE_P(JournalKinds, KilledSaves, ::testing::Values(Kind::kQK, Kind::kBE, Kind::kSC, Kind::kQI),
                         [](const auto& info) { return std::string(name_of(info.param)); });

class FullDisk : public ::testing::TestWithParam<Kind> {};

// A font of 19 characters takes a 20th on a disk that is full from the n-th write of the
// save on, for every n: the save reports the failure, the later saves of the font too,
// and the font reads back byte for byte as before; past the last write the save goes
// through and the font holds 20.
TEST_P(FullDisk, FailsTheSaveAndKeepsTheFont) {
  const Kind kind = GetParam();
  ScopedTempDir dir;
  const std::string path = dir / (std::string("full") + extension(kind));
  {
    Writer w(kind, path);
    ASSERT_EQ(w.status(), 0);
    for (int n = 1; n <= 19; ++n) ASSERT_EQ(w.save(n, 1), 0);
  }
  const auto before = bytes_of(path);
  bool through = false;
  for (long cut = 0; cut < 100 && !through; ++cut) {
    SCOPED_TRACE(std::string(name_of(kind)) + ", writes before the disk is full: " + std::to_string(cut));
    {
      Writer w(kind, path);
      ASSERT_EQ(w.status(), 0);
      if (kind == Kind::kQI) w.qi()->options.writes_before_failure = cut;
      else record_file::fail_writes_after(cut);
      const int st = w.save(20, 2);
      through = st == 0;
      if (!through) {
        EXPECT_NE(w.save(21, 2), 0) << "a later save fails too";
        EXPECT_NE(w.save_font(), 0) << "the font's save reports the failure";
      }
      w.close();
      record_file::fail_writes_after(-1);
    }
    std::string why;
    const auto numbers = characters(kind, path, &why);
    const int now = whole_prefix(numbers);
    if (through) {
      EXPECT_EQ(now, 20) << why;
    } else if (kind == Kind::kQI && now == 20) {
      // (The character's write is a save of its own: it went through, the typeface's
      // save after it failed.)
    } else {
      EXPECT_EQ(now, 19) << why;
      EXPECT_TRUE(bytes_of(path) == before) << "the font as before";
    }
    EXPECT_FALSE(exists(save_journal::path_of(path)));
  }
  EXPECT_TRUE(through);
}

INSTANTIATE_TEST_SUITE_P(JournalKinds, FullDisk, ::testing::Values(Kind::kQK, Kind::kBE, Kind::kSC, Kind::kQI),
                         [](const auto& info) { return std::string(name_of(info.param)); });

// A character whose write fails on a full disk is dropped from the font library's buffer
// (QK record files and QI typefaces): reads give the character the font holds, the index
// has no character the font lacks, and a later save that goes through does not carry the
// failed one into the file.
TEST(SaveJournal, ADroppedBufferForgetsAFailedWrite) {
  for (const Kind kind : {Kind::kQK, Kind::kQI}) {
    SCOPED_TRACE(name_of(kind));
    ScopedTempDir dir;
    const std::string path = dir / (std::string("drop") + extension(kind));
    {
      Writer w(kind, path);
      ASSERT_EQ(w.status(), 0);
      for (int n = 1; n <= 19; ++n) ASSERT_EQ(w.save(n, 1), 0);
    }
    Writer w(kind, path);
    ASSERT_EQ(w.status(), 0);
    for (const int n : {5, 20}) {  // a character the font holds, and a new one
      if (kind == Kind::kQI) w.qi()->options.writes_before_failure = 0;
      else record_file::fail_writes_after(0);
      EXPECT_NE(w.save(n, 2), 0);
      record_file::fail_writes_after(-1);
      ASSERT_EQ(w.drop_buffer(), 0);
      EXPECT_EQ(w.height(n), n == 5 ? height_of(1) : -1);
    }
    ASSERT_EQ(w.save(6, 3), 0);
    w.close();
    std::string why;
    EXPECT_EQ(whole_prefix(characters(kind, path, &why)), 19) << why;
    Writer again(kind, path);
    EXPECT_EQ(again.height(5), height_of(1));
    EXPECT_EQ(again.height(6), height_of(3));
  }
}

// A folder that cannot hold the journal (its name taken by a folder): the save is refused
// with status 25 and the font stays as it was, until saves without the journal are
// allowed for the open font.
TEST(SaveJournal, AFolderThatCannotHoldTheJournalRefusesTheSave) {
  for (Kind kind : {Kind::kQK, Kind::kQI}) {
    SCOPED_TRACE(name_of(kind));
    ScopedTempDir dir;
    const std::string path = dir / (std::string("f") + extension(kind));
    {
      Writer w(kind, path);
      ASSERT_EQ(w.save(1, 1), 0);
    }
    const auto before = bytes_of(path);
    ::mkdir(save_journal::path_of(path).c_str(), 0755);
    EXPECT_FALSE(save_journal::folder_holds_journal(path));
    Writer w(kind, path);
    ASSERT_EQ(w.status(), 0);
    EXPECT_EQ(w.save(2, 1), save_journal::kNoJournal);
    EXPECT_TRUE(bytes_of(path) == before);
    if (kind == Kind::kQI) w.qi()->options.unprotected_saves = true;
    else record_file::allow_unprotected_saves(31, true);
    EXPECT_EQ(w.save(2, 1), 0);
    w.close();
    std::string why;
    EXPECT_EQ(whole_prefix(characters(kind, path, &why)), 2) << why;
  }
}

// A record file made anew (command 2) over an existing font: the old font stands until
// the first flush has written the new one whole, whichever write of that flush fails.
TEST(SaveJournal, ARecordFileMadeOverAnOldOneKeepsItUntilTheNewOneIsWhole) {
  ScopedTempDir dir;
  const std::string path = dir / "over.qk";
  {
    Writer w(Kind::kQK, path);
    for (int n = 1; n <= 5; ++n) ASSERT_EQ(w.save(n, 1), 0);
  }
  const auto before = bytes_of(path);
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords);
  int length = static_cast<int>(buffer.size()), unit = 35, st = 0;
  char mode = ' ';
  auto rws = [&](int command) {
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
    return st;
  };
  ASSERT_EQ(rws(record_file::kCreate), 0);
  rws(record_file::kClose);
  EXPECT_TRUE(bytes_of(path) == before) << "closed without a flush";
  bool whole = false;
  for (long cut = 0; cut < 20 && !whole; ++cut) {
    SCOPED_TRACE("writes before the failure: " + std::to_string(cut));
    ASSERT_EQ(rws(record_file::kCreate), 0);
    new_file_header_(buffer.data(), path.c_str(), "QK", static_cast<int>(path.size()), 2);
    record_file::fail_writes_after(cut);
    whole = rws(record_file::kFlush) == 0;
    record_file::fail_writes_after(-1);
    rws(record_file::kClose);
    std::string why;
    const int now = whole_prefix(characters(Kind::kQK, path, &why));
    if (whole) {
      EXPECT_EQ(now, 0) << why;
    } else {
      EXPECT_EQ(now, 5) << why;
      EXPECT_TRUE(bytes_of(path) == before);
    }
  }
  EXPECT_TRUE(whole);
}

// The journal's own recovery: an interrupted save is undone and said so; a journal cut
// off before the font was touched is dropped; one a live save holds is left alone.
TEST(SaveJournal, RecoveryUndoesDropsOrLeavesAlone) {
  ScopedTempDir dir;
  const std::string font = dir.Write("a.qk", "0123456789");
  const int fd = ::open(font.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  {
    save_journal::Journal j;
    j.attach(font, fd, nullptr);
    ASSERT_EQ(j.before_write(2, 12), 0);
    ASSERT_EQ(::pwrite(fd, "abcdefghijkl", 12, 2), 12);  // eight bytes changed, four more
    std::string note;
    EXPECT_EQ(save_journal::recover(font, &note), save_journal::Recovery::kBusy) << "a live save";
    j.abandon();  // the process dies: the journal stays
  }
  std::string note;
  EXPECT_EQ(save_journal::recover(font, &note), save_journal::Recovery::kRolledBack);
  EXPECT_NE(note.find("undone"), std::string::npos);
  EXPECT_EQ(save_journal::take_note(font), note);
  EXPECT_EQ(save_journal::take_note(font), "") << "taken";
  const auto back = bytes_of(font);
  EXPECT_EQ(std::string(back.begin(), back.end()), "0123456789");
  EXPECT_FALSE(exists(save_journal::path_of(font)));
  // Cut off in its own head: dropped, the font untouched.
  dir.Write("a.qk.jnl", "KORJNL01\x0a");
  EXPECT_EQ(save_journal::recover(font, &note), save_journal::Recovery::kDiscarded);
  EXPECT_FALSE(exists(save_journal::path_of(font)));
  EXPECT_EQ(bytes_of(font), back);
  ::close(fd);
}

}  // namespace
