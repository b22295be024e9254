// Internals of the record-file engine shared by its source files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "heptal.h"
#include "record_file.h"
#include "save_journal.h"
#include "uncleared_allocator.h"

namespace record_file::detail {

using i16 = std::int16_t;
using i64 = std::int64_t;

// Word indexes (from 0) of the fixed part of the header record.
constexpr int kWordHeaderLength = 0;
constexpr int kWordNameBlock = 1;  // 55, also the byte-order probe
constexpr int kNameBlockLength = 55;
constexpr int kFirstTextWord = 3;  // words 3 to 49 of record 1 hold text
constexpr int kLastTextWord = 49;
constexpr int kWordKind = 49;
constexpr int kWordCreated = 50;
constexpr int kWordChanged = 53;
constexpr int kWordFontBlock = 56;
constexpr int kMaxHeaderWords = 65535;
constexpr int kMinEntryWords = 21;  // 17 header words and two empty areas
// Largest record number a position word can hold.
constexpr i64 kMaxRecord = 32767;

// Linear positions: word p (from 1) of the file is word ((p - 1) mod 2048) + 1 of record
// ((p - 1) div 2048) + 1; buffer index p - 1 in mode s.
inline i64 position(i64 record, i64 word) { return (record - 1) * kRecordWords + word; }
inline int record_of(i64 pos) { return static_cast<int>((pos - 1) / kRecordWords + 1); }
inline int word_of(i64 pos) { return static_cast<int>((pos - 1) % kRecordWords + 1); }

inline int unsigned_word(i16 w) { return static_cast<std::uint16_t>(w); }
// Character numbers 0 to 65534 as the index stores them, and back.
inline int stored_number(int n) { return n > 32767 ? n - 65535 : n; }
inline int real_number(int s) { return s < 0 ? s + 65535 : s; }
// A float as the engine stores it in a word: truncated toward zero, wrapped to 16 bits.
i16 float_to_word(float v);

// Where the blocks of a header lie (word indexes from 0).
struct Layout {
  int header_length = 0;  // H
  int count_word = 0;     // number of characters (third word of the font block)
  int index_word = 0;     // index length word; the end of data follows it
  int index_length = 0;
  int first_entry = 0;    // first word of the first 3-word entry
  int entries = 0;
  i64 end = 0;            // end of data as a linear position
};

// Reads the block chain of a header of which `avail` words are at hand. With
// need_all, the whole header (H words) must be at hand. False when the blocks do not
// describe a record-file header.
bool parse_layout(const i16* hdr, i64 avail, bool need_all, Layout& lay);
// Every index entry points into the data: after the header, up to the end of data.
bool entries_in_data(const i16* hdr, const Layout& lay);
inline i64 entry_position(const i16* hdr, const Layout& lay, int k) {
  const i16* e = hdr + lay.first_entry + 3 * k;
  return position(e[1], e[2]);
}
inline int entry_number(const i16* hdr, const Layout& lay, int k) {
  return hdr[lay.first_entry + 3 * k];
}
void set_end(i16* hdr, const Layout& lay, i64 pos);

// Index operations on a parsed header; numbers in stored form. Each returns a status
// and keeps `lay` up to date.
int find_entry(const i16* hdr, const Layout& lay, int stored);  // entry or -1
int next_number(const i16* hdr, const Layout& lay, int stored);
int previous_number(const i16* hdr, const Layout& lay, int stored);
int first_in_file(const i16* hdr, const Layout& lay);
int next_in_file(const i16* hdr, const Layout& lay, i64 pos);
// Points the entry of that number at pos, or adds one; absent: the caller knows there is
// none (its look-up of the index said so), and the entries are not searched.
int set_or_add(i16* hdr, Layout& lay, int stored, i64 pos, bool absent = false);
// Removes an entry; `was_last` tells whether it ended the data (the end then moved).
int delete_entry(i16* hdr, Layout& lay, int stored, bool& was_last);
int shift_entries(i16* hdr, Layout& lay, i64 shift);
int number_for_append(const i16* hdr, const Layout& lay, int given, int& result);

// Compaction of a mode-s buffer of `avail` words; `lowest`/`highest` give the range of
// linear positions it may have changed.
int compact(i16* buffer, i64 avail, i64& lowest, i64& highest);

// Entry found at its place: the words and their number.
struct EntryView {
  const i16* words = nullptr;
  i64 length = 0;
  i64 contour_length = 0;
  i64 point_length = 0;
};
// Checks that the `avail` words at e hold a whole entry whose parts add up.
int view_entry(const i16* e, i64 avail, EntryView& v);
// Compares a stored entry with the words a write of (header, areas) would store.
bool entry_equals(const i16* hdr, const EntryView& v, const float* header,
                  const i16* contour_area, const i16* point_area);

// Byte order. A file word at linear index i (from 0) goes to and from the disk as
// little-endian, byte-swapped for a swapped file, except the text words of record 1,
// which keep their bytes.
void words_to_disk(const i16* words, i64 first_index, std::size_t n, bool swapped,
                   unsigned char* out);
void disk_to_words(const unsigned char* in, i64 first_index, std::size_t n, bool swapped,
                   i16* words);
// The bytes of a file held in memory (see record_file::put_memory_file).
using MemoryBytes = std::vector<unsigned char>;
// The files held in memory by name (a name with no file yet holds null).
extern std::map<std::string, std::shared_ptr<MemoryBytes>> memory_files;
// The slot of a name held in memory (its file, null when it has none yet), or null when
// the name is not held.
std::shared_ptr<MemoryBytes>* memory_slot(const std::string& name);

// Where the bytes of a file are: a file on the disk (its descriptor) or a file held in
// memory.
// A unit's file on the disk carries the journal that every write of it goes through.
struct Store {
  int fd = -1;
  MemoryBytes* bytes = nullptr;
  save_journal::Journal* journal = nullptr;
  static Store disk(int fd, save_journal::Journal* j = nullptr) { return Store{fd, nullptr, j}; }
  static Store memory(MemoryBytes* b) { return Store{-1, b, nullptr}; }
};

// Raw input and output at a byte offset: 0 on success, 1 on failure. With zero_fill a
// read that reaches the end of the file fills the rest with zeros. A write to a unit's
// file first puts the bytes it overwrites into the unit's journal.
int read_bytes(const Store& s, i64 offset, std::size_t n, unsigned char* out, bool zero_fill = false);
int write_bytes(const Store& s, i64 offset, const unsigned char* in, std::size_t n);
i64 file_size(const Store& s);

inline bool same_layout(const Layout& a, const Layout& b) {
  return a.header_length == b.header_length && a.count_word == b.count_word &&
         a.index_word == b.index_word && a.index_length == b.index_length &&
         a.first_entry == b.first_entry && a.entries == b.entries && a.end == b.end;
}

// The character index of a unit's header as the engine last checked it: every entry
// points into the data (checked once, when the header is loaded or rebuilt, not on
// every command), and the entries sorted by stored number for look-ups and for the
// next and previous numbers. The index words belong to the engine between calls; the
// public index operations on a unit's buffer drop the cache.
struct IndexCache {
  bool valid = false;
  const i16* buffer = nullptr;
  Layout lay;
  std::vector<std::pair<int, int>> by_number;  // (stored number, entry), ascending
  int first_slot = -1;                         // first entry in file order

  // Checks the entries and builds the sorted list; false when an entry points
  // outside the data.
  bool build(const i16* hdr, const Layout& l);
  bool current(const i16* hdr, const Layout& l) const {
    return valid && buffer == hdr && same_layout(lay, l);
  }
  // The first entry of that stored number, or -1.
  int find(int stored) const;
  int next(int stored) const;      // smallest number above
  int previous(int stored) const;  // largest number below
  // Largest character number (0 to 65534) in the index, or -1.
  int largest_real() const;
  void add(int stored, int slot);
};

// State of one open unit, beside the table of open streams `fp_rwsrwb`.
struct UnitState {
  bool open = false;
  bool read_only = false;
  bool swapped = false;
  char mode = ' ';        // 's' or 'b'
  bool on_disk = false;   // record 1 exists on the disk (read at open or flushed)
  bool all_dirty = true;  // the next flush writes every record
  i64 flushed_end = 0;    // end of data as last flushed or read
  std::vector<unsigned char> dirty;  // mode s: records changed since the last flush
  std::vector<i16> disk_header;      // the header words as they stand on the disk
  i64 held_position = 0;  // mode b: file position of the entry held after the header
  i64 held_length = 0;
  IndexCache index;
  // A read-only unit in mode b: the whole file as read once at the open (empty when
  // the characters are read from the disk; not cleared before the file is read into it).
  std::vector<unsigned char, UnclearedAllocator<unsigned char>> image;
  // A file held in memory: its bytes (null for a file on the disk).
  std::shared_ptr<MemoryBytes> memory;
  // A file on the disk opened for writing: the rollback journal of its saves. A
  // transaction runs from the first write after a flush to the end of the next flush.
  std::unique_ptr<save_journal::Journal> journal;
  // Saves without a journal allowed (the user was told the folder cannot hold one).
  bool unprotected_ok = false;
  // Made anew (command 2) over an existing file: the first flush empties it.
  bool empty_at_flush = false;

  void mark(i64 from_pos, i64 to_pos);  // records of the positions changed
  bool is_dirty(int record) const {
    return record >= 0 && static_cast<std::size_t>(record) < dirty.size() && dirty[record];
  }
};

// The engine's process-wide state, declared in this one place.
extern UnitState record_units[kMaxUnit + 1];
extern IoCounters record_io;
extern bool record_flush_all;
extern long record_writes_left;  // < 0: writes never fail

// Drops the index caches of the units whose buffer holds this header.
void forget_index(const i16* hdr);

// The bytes of an open unit: its file held in memory, else its stream's file.
Store unit_store(int unit);
// A stream over the bytes of a file held in memory (for the unit table); null when none
// can be made.
std::FILE* open_memory_stream(const std::shared_ptr<MemoryBytes>& bytes);

// Flush of an open unit (command 3).
int flush_unit(int unit, i16* buffer, i64 buffer_length);
// Starts the journal's transaction before a unit's file is written (0, 4, or
// save_journal::kNoJournal when the folder cannot hold the journal).
int begin_writes(int unit);
// After a write of the unit failed: the file goes back to its last flush. In mode b the
// header in the buffer goes back with it (the characters written since are gone).
void undo_writes(int unit, i16* buffer, i64 buffer_length);
void close_unit(int unit);
inline char mode_letter(const UnitState& u) {
  const char c = u.mode == 'b' ? 'b' : 's';
  return u.swapped ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace record_file::detail
