// The rollback journal of the fonts written in place.
//
// Journal file: a 32-byte head ("KORJNL01", the font's old length, flags, a check sum
// of the head), then one entry for each run of old bytes (offset, length, the bytes, a
// check sum of the entry), all little-endian. Entries are only appended; an entry cut
// off (or damaged) ends the list: its bytes were never overwritten in the font, since a
// write waits until the entries before it are synced.
#include "save_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace save_journal {
namespace {

// The font and the line of the last recovery, for a program to show (process-wide
// state of the journal, declared here only).
std::string last_recovery_font, last_recovery_note;

constexpr char kMagic[8] = {'K', 'O', 'R', 'J', 'N', 'L', '0', '1'};
constexpr std::uint64_t kCreatedFlag = 1;
constexpr std::size_t kHeadBytes = 32;

// KORRIN_JOURNAL_SYNC=0 in the environment leaves out the syncs (the journal still goes
// before the font and is removed after it): a save then survives the process being
// killed, not the machine losing power. For runs that save many fonts many times.
bool syncs() {
  // The variable is read once, at the first call, so changing it later has no effect. Unset, or
  // set to anything but "0", it leaves the syncs on.
  static const bool on = [] {
    const char* v = std::getenv("KORRIN_JOURNAL_SYNC");
    return !(v && std::strcmp(v, "0") == 0);
  }();
  return on;
}
// The unsynced scopes open in this thread.
thread_local int unsynced_scopes = 0;
// With syncs left out this returns 0, so callers carry on as after a real sync. The scope count is
// per thread: a scope open in one thread does not stop the syncs of another.
int sync_file(int fd, bool data_only) {
  if (!syncs() || unsynced_scopes > 0) return 0;
  return data_only ? ::fdatasync(fd) : ::fsync(fd);
}

// Both constants are part of the journal format. If they changed, recover() would find the head of
// an existing journal damaged and remove it without undoing the save.
std::uint64_t fnv(const unsigned char* p, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
void put64(unsigned char* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint64_t get64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// Goes on after a short write and repeats an interrupted one. A write of 0 bytes counts as a
// failure, so the loop cannot spin.
int write_all(int fd, const void* data, std::size_t n, std::uint64_t at) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pwrite(fd, p + done, n - done, static_cast<off_t>(at + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return -1;
    done += static_cast<std::size_t>(r);
  }
  return 0;
}

// "x/a.ttf" gives "x", "/a.ttf" gives "/" and "a.ttf" gives ".".
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entries (a new or removed file) on the disk.
void sync_folder(const std::string& path) {
  if (!syncs() || unsynced_scopes > 0) return;
  const int d = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

void say(const std::string& font, const std::string& line, std::string* note) {
  std::fprintf(stderr, "%s\n", line.c_str());
  last_recovery_font = font;
  last_recovery_note = line;
  if (note) *note = line;
}

}  // namespace

UnsyncedScope::UnsyncedScope() { ++unsynced_scopes; }
UnsyncedScope::~UnsyncedScope() { --unsynced_scopes; }

int sync_unless_unsynced(int fd) { return sync_file(fd, false); }

// Looks at the environment switch but not at the unsynced scopes, so it still syncs inside one.
// Failures are not reported.
void sync_finished(const std::string& path) {
  if (!syncs()) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
  const int d = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

std::string path_of(const std::string& font) { return font + ".jnl"; }

// Hands a line out once: the swap empties it. The path must be spelled as it was in recover(), and
// only the latest recovery is kept.
std::string take_note(const std::string& font) {
  std::string n;
  if (font != last_recovery_font) return n;
  n.swap(last_recovery_note);
  last_recovery_font.clear();
  return n;
}

bool folder_holds_journal(const std::string& font) {
  const std::string p = path_of(font);
  struct stat st {};
  if (::lstat(p.c_str(), &st) == 0) return S_ISREG(st.st_mode) && ::access(folder_of(p).c_str(), W_OK) == 0;
  // O_EXCL makes sure that the file unlinked below is the one made here and not a journal that
  // appeared since the lstat.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(p.c_str());
  return true;
}

// Locks the journal, reads it whole and checks its head, then either removes a half-made font or
// writes the old bytes back, cuts the font to its old length and drops the journal. On kBusy and
// kFailed the journal stays where it is.
Recovery recover(const std::string& font, std::string* note) {
  if (note) note->clear();
  const std::string path = path_of(font);
  const int jfd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (jfd < 0) return Recovery::kNothing;
  struct stat st {};
  if (::fstat(jfd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(jfd);
    return Recovery::kNothing;
  }
  // begin() holds the same lock for as long as its journal is open, so a save still running shows
  // as busy. The lock of a killed process is gone, which leaves its journal free to be undone.
  if (::flock(jfd, LOCK_EX | LOCK_NB) != 0) {
    ::close(jfd);
    return Recovery::kBusy;
  }
  std::vector<unsigned char> j(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < j.size()) {
    const ssize_t r = ::pread(jfd, j.data() + got, j.size() - got, static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  j.resize(got);
  // The name is removed before the descriptor is closed, so the lock is held until the journal can
  // no longer be found.
  auto drop_journal = [&] {
    ::unlink(path.c_str());
    ::close(jfd);
    sync_folder(path);
  };
  if (j.size() < kHeadBytes || std::memcmp(j.data(), kMagic, 8) != 0 ||
      get64(j.data() + 24) != fnv(j.data(), 24)) {
    // Cut off before the font was touched.
    drop_journal();
    say(font, font + ": the journal of a save cut off before it changed the font was removed.", note);
    return Recovery::kDiscarded;
  }
  const std::uint64_t old_length = get64(j.data() + 8);
  const std::uint64_t flags = get64(j.data() + 16);
  if (flags & kCreatedFlag) {
    ::unlink(font.c_str());
    drop_journal();
    say(font, font + ": a font whose making was cut off was removed (it did not exist before).", note);
    return Recovery::kRolledBack;
  }
  const int fd = ::open(font.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    // With the font gone there is nothing to put back, so the journal goes too. After other errors
    // it is kept, since the old bytes may still be needed.
    if (errno == ENOENT) {
      drop_journal();
      return Recovery::kDiscarded;
    }
    ::close(jfd);
    say(font, font + ": a save was cut off, and the font cannot be put back as it was (" +
            std::strerror(errno) + "); it is read as it stands.", note);
    return Recovery::kFailed;
  }
  bool ok = true;
  std::uint64_t restored = 0;
  // An entry takes 24 + n bytes. One of 100 bytes at 32 has its check sum at 148, and the next
  // entry starts at 156.
  for (std::size_t pos = kHeadBytes; pos + 16 <= j.size();) {
    const std::uint64_t at = get64(j.data() + pos), n = get64(j.data() + pos + 8);
    // n is compared alone first, so a huge damaged length cannot wrap the sum after it.
    if (n > j.size() || pos + 24 + n > j.size()) break;
    if (get64(j.data() + pos + 16 + n) != fnv(j.data() + pos, 16 + static_cast<std::size_t>(n))) break;
    if (write_all(fd, j.data() + pos + 16, static_cast<std::size_t>(n), at) != 0) ok = false;
    restored += n;
    pos += 24 + static_cast<std::size_t>(n);
  }
  if (ok && ::ftruncate(fd, static_cast<off_t>(old_length)) != 0) ok = false;
  // The font must be on the disk before the journal is dropped, or a power cut could leave it half
  // restored with nothing to finish from. Repeating a failed undo does no harm: the same bytes go
  // to the same places.
  if (ok && sync_file(fd, false) != 0) ok = false;
  ::close(fd);
  if (!ok) {
    ::close(jfd);
    say(font, font + ": a save was cut off, and putting the font back failed; it is tried again at the next open.", note);
    return Recovery::kFailed;
  }
  drop_journal();
  say(font, font + ": a save that was cut off has been undone; the font stands as before it (" +
          std::to_string(restored) + " bytes put back, " + std::to_string(old_length) + " bytes long).",
      note);
  return Recovery::kRolledBack;
}

Journal::~Journal() { abandon(); }

// The font's descriptor is borrowed: end() closes only the journal's own.
void Journal::attach(const std::string& font, int font_fd, long* fail_counter) {
  abandon();
  font_ = font;
  path_ = path_of(font);
  fd_ = font_fd;
  fail_ = fail_counter;
}

// A counter that is null or negative lets every write through. One of 2 lets two pass and fails
// the third, and it stays at 0, so later ones fail too.
bool Journal::count_write() {
  if (!fail_ || *fail_ < 0) return true;
  if (*fail_ == 0) return false;
  --*fail_;
  return true;
}

void Journal::end() {
  if (jfd_ >= 0) ::close(jfd_);
  jfd_ = -1;
  active_ = created_ = unsynced_ = without_file_ = broken_ = touched_ = false;
  old_length_ = written_ = 0;
  saved_.clear();
}

// Neither restores the font nor unlinks the journal. A save that was not committed or rolled back
// therefore stays on the disk for recover() to undo.
void Journal::abandon() { end(); }

// written_ moves on only after the whole block is out, so the next append starts over the remains
// of a failed one.
int Journal::append(const void* data, std::size_t n) {
  if (!count_write() || write_all(jfd_, data, n, written_) != 0) return kWriteFailed;
  written_ += n;
  unsynced_ = true;
  return 0;
}

// Starts the journal at the first call and does nothing while it is active, so each of the calls
// before a change can make it. A rollback that failed earlier is tried again first.
int Journal::begin(bool created) {
  if (broken_ && rollback() != 0) return kWriteFailed;
  if (active_) return 0;
  if (font_.empty()) return 0;
  struct stat st {};
  old_length_ = !created && fd_ >= 0 && ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  created_ = created;
  // A journal of an earlier save still there (one that could not be undone at the open):
  // undone now, or nothing is written over it.
  struct stat old {};
  if (::lstat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    recover(font_);
    if (::lstat(path_.c_str(), &old) == 0) return kWriteFailed;
    // recover() may have changed the font's length, so it is measured again before it goes into
    // the head.
    if (!created && fd_ >= 0 && ::fstat(fd_, &st) == 0) old_length_ = static_cast<std::uint64_t>(st.st_size);
  }
  jfd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (jfd_ < 0) {
    const int e = errno;
    // A full or failing disk is a failed write even where unprotected saves are allowed. Other
    // errors, such as a folder that cannot be written, may lead to a save without a journal, which
    // rollback() cannot undo.
    if (e == ENOSPC || e == EDQUOT || e == EIO) return kWriteFailed;
    if (!unprotected_ok_) return kNoJournal;
    active_ = without_file_ = true;
    return 0;
  }
  ::flock(jfd_, LOCK_EX | LOCK_NB);
  active_ = true;
  unsigned char head[kHeadBytes];
  std::memcpy(head, kMagic, 8);
  put64(head + 8, old_length_);
  put64(head + 16, created ? kCreatedFlag : 0);
  put64(head + 24, fnv(head, 24));
  if (append(head, sizeof head) != 0) {
    ::unlink(path_.c_str());
    end();
    return kWriteFailed;
  }
  return 0;
}

// Bytes past the old length are not saved, as undoing cuts them off. A range already saved is not
// read again, because the font may hold new bytes there by now.
int Journal::cover(std::uint64_t from, std::uint64_t to) {
  to = std::min(to, old_length_);
  if (created_ || from >= to) return 0;
  // The runs of [from, to) that no saved run holds yet.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> gaps;
  std::uint64_t at = from;
  auto it = std::upper_bound(saved_.begin(), saved_.end(), from,
                             [](std::uint64_t v, const auto& s) { return v < s.first; });
  if (it != saved_.begin()) {
    const auto& p = *std::prev(it);
    at = std::max(at, p.first + p.second.size());
  }
  // With [100, 200) and [250, 300) saved, a request for [50, 400) in a longer font leaves the gaps
  // [50, 100), [200, 250) and [300, 400).
  for (; at < to; ++it) {
    const std::uint64_t next = it == saved_.end() ? to : std::min(it->first, to);
    if (next > at) gaps.emplace_back(at, next);
    if (it == saved_.end()) break;
    at = std::max(at, it->first + it->second.size());
  }
  for (const auto& [a, b] : gaps) {
    std::vector<unsigned char> entry(24 + static_cast<std::size_t>(b - a));
    put64(entry.data(), a);
    put64(entry.data() + 8, b - a);
    std::size_t got = 0;
    const std::size_t n = static_cast<std::size_t>(b - a);
    while (got < n) {
      const ssize_t r = ::pread(fd_, entry.data() + 16 + got, n - got, static_cast<off_t>(a + got));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return kWriteFailed;
      if (r == 0) break;  // past the end on the disk: those bytes go back as zeros
      got += static_cast<std::size_t>(r);
    }
    put64(entry.data() + 16 + n, fnv(entry.data(), 16 + n));
    if (int st = append(entry.data(), entry.size())) return st;
    // rollback() works from this copy in memory, recover() from the one in the file.
    std::vector<unsigned char> old(entry.begin() + 16, entry.begin() + 16 + static_cast<std::ptrdiff_t>(n));
    const auto pos = std::upper_bound(saved_.begin(), saved_.end(), a,
                                      [](std::uint64_t v, const auto& s) { return v < s.first; });
    saved_.emplace(pos, a, std::move(old));
  }
  return 0;
}

int Journal::sync() {
  if (!unsynced_) return 0;
  if (sync_file(jfd_, true) != 0) return kWriteFailed;
  // The journal's name must reach the disk as well as its bytes. Once is enough, since later
  // entries only lengthen the same file.
  if (!synced_once_) sync_folder(path_);
  synced_once_ = true;
  unsynced_ = false;
  return 0;
}

// To be called before the font's bytes change, and the write may go ahead only on 0.
int Journal::before_write(std::uint64_t offset, std::uint64_t n) {
  if (int st = begin()) return st;
  touched_ = true;
  if (without_file_ || font_.empty()) return 0;
  if (int st = cover(offset, offset + n)) return st;
  return sync();
}

// Saves the range without syncing it, so several ranges can share the sync of the next
// before_write() or before_truncate(). One of those must still come before the font is changed.
int Journal::note(std::uint64_t offset, std::uint64_t n) {
  if (int st = begin()) return st;
  if (without_file_ || font_.empty()) return 0;
  return cover(offset, offset + n);
}

int Journal::before_truncate(std::uint64_t n) {
  if (int st = begin()) return st;
  touched_ = true;
  if (without_file_ || font_.empty()) return 0;
  // Cutting a font of 1000 bytes to 600 saves bytes 600 to 999; making it longer saves nothing.
  if (n < old_length_)
    if (int st = cover(n, old_length_)) return st;
  return sync();
}

int Journal::commit() {
  if (!active_) return 0;
  // The font is synced before its journal is unlinked, for after that nothing can undo the save.
  // If nothing was synced to the journal, no write was announced and the sync is left out.
  if (without_file_ || synced_once_ || created_) {
    if (fd_ >= 0 && sync_file(fd_, false) != 0) {
      rollback();
      return kWriteFailed;
    }
  }
  if (!without_file_) {
    ::unlink(path_.c_str());
    // If this journal came back after a power cut, its created flag would make recover() delete
    // the finished font.
    if (created_) sync_folder(path_);
  }
  synced_once_ = false;
  end();
  return 0;
}

int Journal::rollback() {
  if (!active_ && !broken_) return 0;
  if (without_file_) {
    end();
    return 0;
  }
  bool ok = true;
  for (const auto& [at, bytes] : saved_)
    if (!count_write() || write_all(fd_, bytes.data(), bytes.size(), at) != 0) ok = false;
  if (ok && fd_ >= 0) {
    if (!count_write() || ::ftruncate(fd_, static_cast<off_t>(old_length_)) != 0) ok = false;
    if (ok && sync_file(fd_, false) != 0) ok = false;
  }
  if (ok && created_) ::unlink(font_.c_str());
  if (!ok) {
    // The saved runs and the journal file are kept, so begin() can try again, or recover() at a
    // later open.
    broken_ = true;
    return kWriteFailed;
  }
  ::unlink(path_.c_str());
  synced_once_ = false;
  end();
  return 0;
}

}  // namespace save_journal
