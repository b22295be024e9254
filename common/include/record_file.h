// The record-file engine under the QK, BE and SC font files.
//
// A record file is a random-access file of 4096-byte records (2048 signed 16-bit
// words): a header record with the font-wide data and the character index, then the
// characters, each a contiguous run of words that may span records. Every argument is
// passed by reference; texts come with their lengths as trailing arguments.
//
// Statuses: 0 done, 1 no access, 2 file missing or not opened, 3 read error or bad
// entry, 4 write error, 5 bad unit or file not created, 17 buffer, capacity, header or
// numbering exhausted, 18 character not found, 19 "NEW" of a present character,
// 25 the folder cannot hold the save journal (nothing written).
// A file whose header blocks do not describe a record file (or whose index points
// outside its data) is refused with status 3; an unknown command or index operation
// gives status 2.
#pragma once
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace record_file {
constexpr int kRecordWords = 2048;
constexpr int kRecordBytes = 4096;
constexpr int kStandardBufferWords = 500000;

enum Status : int {
  kOk = 0,
  kNoAccess = 1,
  kFileMissing = 2,
  kReadError = 3,
  kWriteError = 4,
  kBadUnit = 5,
  kFull = 17,
  kNotFound = 18,
  kAlreadyPresent = 19,
  kNoJournal = 25,  // the folder cannot hold the save journal
};

enum FileCommand : int {
  kOpen = 1,
  kCreate = 2,
  kFlush = 3,
  kOpenReadOnly = 4,
  kClose = 5,
};

// Index operations of record_index_op_.
enum IndexOp : int {
  kFind = 1,
  kNextNumber = 2,
  kSetOrAdd = 3,
  kSetEnd = 4,
  kFirstInFile = 5,
  kDelete = 6,
  kGetEnd = 7,
  kShift = 8,
  kNextInFile = 9,
  kPreviousNumber = 10,
  kNumberForAppend = 11,
};

// What the engine has written and read since the last reset (all units together).
struct IoCounters {
  std::uint64_t bytes_written = 0;
  std::uint64_t records_written = 0;  // 4096-byte records (partial writes counted whole)
  std::uint64_t write_calls = 0;
  std::uint64_t bytes_read = 0;
};
IoCounters io_counters();
void reset_io_counters();

// A flush writes only the records that changed since the previous one; with this switch
// on it writes every record as well (the file content is the same either way).
void set_flush_writes_all(bool on);
// Test hook: the next n writes succeed and every later one fails (n < 0: never fail).
// The writes of the save journal count as well.
void fail_writes_after(long n);

// Saves of a unit's file go through a rollback journal beside it ("<file>.jnl", see
// save_journal.h): a flush, with the writes of mode b since the one before, leaves the
// old or the new file whole whatever moment it is cut off at, and a failed write puts
// the file back as it was at the last flush. A file whose folder cannot hold the journal
// is refused with status 25 until its saves are allowed without one (after the user has
// been told), for the open unit.
void allow_unprotected_saves(int unit, bool on);

// Reads the open unit's file into the buffer again, as it stands on the disk, dropping
// what the buffer holds beyond it (writes since the last flush, or those of a flush that
// failed, are undone on the disk first). The unit stays open on the same file, in the
// same mode. 0, or the open's statuses (the unit is then closed); status 2 for a unit
// that is not open or whose file holds nothing yet.
int reload_unit(int unit, std::int16_t* buffer, int buffer_length);

// Why a file cannot be opened as a record file of the given two-letter kind ("QK"), in
// words a user reads after the file's name: empty when nothing is wrong with it. Checks
// the header, the index and every character's data (its parts must add up to its
// length); a file of another of the suite's kinds ("BE", "SC") is refused. The number
// of the first character whose data is damaged goes to bad_number (else -1). Reads the
// file only.
std::string diagnose_file(const char* path, const char* kind, int* bad_number = nullptr);

// Files held in memory. Under a name given to put_memory_file the engine opens, creates,
// reads, writes, flushes and diagnoses the bytes held in this process instead of a file
// of that name on the disk, until the name is dropped: for a font that is already in
// memory and need not pass through the disk. The bytes are the file as it would stand on
// the disk. A unit open on the file keeps its bytes while it is open; bytes put under the
// name of an open file are a new file that the next open reads.
void put_memory_file(const std::string& name, const unsigned char* bytes, std::size_t size);
// Holds the name in memory with no file under it (a file held under it goes): an open
// finds none, and the file the engine creates under the name is made in memory.
void hold_memory_name(const std::string& name);
// The bytes of the file held under that name as they stand now; null when none is held.
const std::vector<unsigned char>* memory_file(const std::string& name);
void drop_memory_file(const std::string& name);
// Whether the engine holds the name in memory (with or without a file under it).
bool held_in_memory(const std::string& name);
}  // namespace record_file

// File command: 1 open for reading and writing, 2 create (or empty), 3 flush, 4 open
// for reading only, 5 close. The mode letter (one character, in and out) is blank
// before the first open, then 's' (whole file in the buffer) or 'b' (header only),
// upper case for a byte-swapped file; 'b' or 'B' on entry to an open forces mode b.
void rws_(int& command, int& unit, const char* name, std::int16_t* buffer, int& buffer_length,
          char* mode, int& status, int name_length);

// Character command: "READ", "NEXT", "PREV", "WRITE", "OVER", "APP", "NEW", "DEL".
// For reading, header, contour area and point area are outputs and the capacities the
// room in words; for writing they are inputs whose lengths come from their own length
// words.
void rwb_(const char* command, int& unit, int& char_number, char* mode, std::int16_t* buffer,
          int& buffer_length, float* header, std::int16_t* contour_area, int& contour_capacity,
          std::int16_t* point_area, int& point_capacity, int& status, int command_length);

// Builds the header record of a new file in the buffer.
void new_file_header_(std::int16_t* buffer, const char* name, const char* kind, int name_length,
                      int kind_length);

// The character numbers of the header's index, ascending; status 1 when there is no
// character, 2 when there are more than the maximum.
void get_char_numbers_(const std::int16_t* header, int& maximum, int& count, int* numbers,
                       int& status);

// Index operations on the header in memory (see record_file::IndexOp).
void record_index_op_(int& operation, int& char_number, int& record, int& word,
                      std::int16_t* header, int& shift, int& status);

// Moves the characters of a mode-s buffer together behind the header, sorted by number.
void compact_records_(std::int16_t* buffer, int& status);

// result 0 when the character is stored and equal to the given header and areas.
void compare_char_record_(int& char_number, const char* mode, const std::int16_t* buffer,
                          const float* header, const std::int16_t* contour_area,
                          const std::int16_t* point_area, int& result);

// Low-level record input and output (swapping in modes 'S' and 'B').
void read_record_(std::FILE* file, int& record, int& n, std::int16_t* words, const char* mode,
                  int& status);
void write_record_(std::FILE* file, int& record, std::int16_t* words, const char* mode,
                   int& status);
void swap_bytes_(int& n, std::int16_t* words);
// n > 0 copies forward, n < 0 copies |n| words backward (for overlapping moves).
void copy_words_(const std::int16_t* from, int& n, std::int16_t* to);
void sort_ints_(int* values, int& n);
// Day 1-31, month 0-11, four-digit year, from the local clock.
void current_date_(int& day, int& month, int& year);
