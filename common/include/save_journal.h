// The rollback journal of the font files written in place (QK, BE and SC record files,
// QI typefaces).
//
// A save that changes a font in place first writes, beside the font, the bytes it is
// about to overwrite and the font's old length into "<font>.jnl" and syncs that file;
// only then is the font touched. When the save is complete the font is synced and the
// journal removed. An open that finds a journal (left by a process that died, or by a
// save whose writes failed) puts the old bytes back and cuts the font to its old length
// first, and says so on the error stream. So whatever moment a save is cut off at, the
// font stands whole as it was before the save or as it is after it, and a save of one
// character costs the bytes it changes, not the font's size.
//
// A journal that a live save holds is locked (flock): an open beside it leaves it be.
// KORRIN_JOURNAL_SYNC=0 in the environment leaves the syncs out (safe against a killed
// process, not against a machine losing power).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace save_journal {

// Status of a save refused because the font's folder cannot hold its journal (nothing
// is written; the user is told, and may then allow unprotected saves of that font).
constexpr int kNoJournal = 25;
// Status of a write that failed (the font is back as it was before the save).
constexpr int kWriteFailed = 4;

// "<font>.jnl".
std::string path_of(const std::string& font);

enum class Recovery {
  kNothing,     // no journal beside the font
  kRolledBack,  // the font was put back as it stood before an interrupted save
  kDiscarded,   // a journal cut off before the font was touched: removed
  kBusy,        // a live save holds the journal
  kFailed,      // the font could not be put back (the journal stays)
};
// Rolls the font back from a journal beside it, if there is one. The line that says
// what was done (empty when nothing) goes to the error stream and into `note`.
Recovery recover(const std::string& font, std::string* note = nullptr);
// The line of the last recovery of that font that did something, for a program to show
// (empty when none); taken and cleared.
std::string take_note(const std::string& font);

// Whether a journal can be made beside the font (its folder takes a new file of that
// name); makes and removes one.
bool folder_holds_journal(const std::string& font);

// Leaves out the syncs of every journal of the calling thread while it lives, as
// KORRIN_JOURNAL_SYNC=0 does: for runs on working files that are removed afterwards (a
// save then survives the process being killed, not the machine losing power).
class UnsyncedScope {
 public:
  UnsyncedScope();
  ~UnsyncedScope();
  UnsyncedScope(const UnsyncedScope&) = delete;
  UnsyncedScope& operator=(const UnsyncedScope&) = delete;
};

// Syncs the file of a descriptor unless syncs are left out (KORRIN_JOURNAL_SYNC=0 or an
// unsynced scope of the calling thread): for a whole rewrite of a font beside its
// journal. 0, or -1 with errno as fsync leaves it.
int sync_unless_unsynced(int fd);
// Syncs a finished file and its folder's entries once (only KORRIN_JOURNAL_SYNC=0 leaves
// it out): what a run that wrote the file unsynced does at its end for the file it keeps.
void sync_finished(const std::string& path);

// The journal of one font open for writing: one transaction at a time, from the first
// write after a commit to the next commit or rollback.
class Journal {
 public:
  Journal() = default;
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  // A journal still open is left on the disk for the next open to roll back.
  ~Journal();

  // The font this journal protects and its descriptor; `fail_counter` (may be null) is
  // the writer's test hook: the number of writes that succeed before every later one
  // fails (negative: none fails), counted for the journal's own writes as well.
  void attach(const std::string& font, int font_fd, long* fail_counter);
  void set_fd(int font_fd) { fd_ = font_fd; }
  int fd() const { return fd_; }
  // Saves without a journal, once the user has been told that the folder cannot hold
  // one.
  void allow_unprotected(bool on) { unprotected_ok_ = on; }
  bool unprotected() const { return unprotected_ok_; }

  bool active() const { return active_; }
  // Whether the transaction has written (or was about to write) the font.
  bool touched() const { return touched_; }
  // A rollback that could not be done is tried again before the next write.
  bool broken() const { return broken_; }

  // Starts a transaction when none runs (0, kNoJournal, kWriteFailed). `created` marks
  // a font that does not exist yet: rolling back removes it.
  int begin(bool created = false);
  // Before bytes [offset, offset + n) of the font are written: their old bytes go into
  // the journal, which is synced. 0 or a status.
  int before_write(std::uint64_t offset, std::uint64_t n);
  // The same without the sync, for bytes a save will write soon (the next before_write
  // syncs them all at once).
  int note(std::uint64_t offset, std::uint64_t n);
  // Before the font is cut to n bytes.
  int before_truncate(std::uint64_t n);
  // Counts one write against the test hook: false when it must fail.
  bool count_write();

  // The font synced, the journal removed (0, or kWriteFailed after a rollback).
  int commit();
  // The font put back as it was when the transaction began, the journal removed (0); on
  // a failure the journal stays (kWriteFailed) and the next open, or the next write
  // here, rolls back.
  int rollback();
  // Closes the journal without removing it (a journal that names a save cut off).
  void abandon();

 private:
  int append(const void* data, std::size_t n);
  int cover(std::uint64_t from, std::uint64_t to);
  int sync();
  void end();

  std::string font_, path_;
  int fd_ = -1;
  long* fail_ = nullptr;
  int jfd_ = -1;
  bool active_ = false, created_ = false, unsynced_ = false, synced_once_ = false;
  bool broken_ = false, unprotected_ok_ = false, without_file_ = false, touched_ = false;
  std::uint64_t old_length_ = 0, written_ = 0;
  // The old bytes kept, by offset (sorted, not overlapping): the rollback writes them back.
  std::vector<std::pair<std::uint64_t, std::vector<unsigned char>>> saved_;
};

}  // namespace save_journal
