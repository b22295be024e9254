// The column scan-line builder: the decoders' changes (column, position), found from the
// top row down, are collected in a coordinate store, counted per column and then read
// back from the last to the first, which puts every column's positions in ascending
// order. The store keeps one block of pairs in memory; full blocks go to a work file.
//
// The work file is a unique temporary file of this process (mkstemp in the temporary
// folder), unlinked as soon as it is created: nothing else can open or replace it, and
// no file is left behind whatever the outcome.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "ambrix.h"
#include "ambrix_internal.h"
#include "zio.h"

namespace ambrix {
namespace {
// Packs per-column lists of changes, whose lengths are unknown beforehand, into one array of scan
// lines around a single coordinate store in the library state. inko_cv opens the store, puko_cv
// adds a pair and counts it in the caller's counters, and build_picture turns those counts into
// line starts, drains the store into the transitions and closes it. storepic comes last, because
// it measures the finished picture. Store and picture exist once, so one picture is built at a
// time, and a new inko_cv drops whatever the store still held.
CoordinateStore& store() { return state.store; }

// The byte count is passed on as 16 bits, so one call can carry at most 16,383 pairs of 4 bytes;
// alloc_piece keeps the block within that. An empty block succeeds without touching the file.
short write_pairs(const std::int16_t* pairs, long n) {
  const long bytes = n * 4;
  if (bytes == 0) return kOk;
  if (state.fail_work_file_writes) return zio::kWriteFailed;
  return ziowrite(store().file, pairs, static_cast<std::uint16_t>(bytes));
}

// Loads the block holding pair number `pair` from the work file.
short load_block(long pair) {
  CoordinateStore& s = store();
  // Pairs lie back to back in the file, 4 bytes each, so rounding down to a multiple of the
  // capacity finds the block. With a capacity of 10,000 and 25,000 pairs in the file, pair 24,999
  // gives first 20,000, n 5,000 and byte offset 80,000.
  const long first = pair / s.capacity * s.capacity;
  const long n = std::min(s.capacity, s.in_file - first);
  if (first < 0 || n <= 0) return kCoordinateError;
  if (zioseek(s.file, first * 4) != 0) return kCoordinateError;
  std::uint16_t got = 0;
  if (zioread(s.file, s.block.data(), static_cast<std::uint16_t>(n * 4), got) != 0 || got != n * 4)
    return kCoordinateError;
  s.block_first = first;
  s.fill = n;
  return kOk;
}
}  // namespace

void set_pair_block_for_tests(int pairs) { state.pair_block_for_tests = std::max(0, pairs); }
void fail_work_file_writes_for_tests(bool on) { state.fail_work_file_writes = on; }
long work_files_created() { return state.work_files; }

short inko_cv(int direction, long pairs) {
  CoordinateStore& s = store();
  if (s.file >= 0) clko_cv();
  s = CoordinateStore();
  s.direction = direction;
  std::string name = (std::filesystem::temp_directory_path() / "kovw-XXXXXX").string();
  // mkstemp replaces the six X characters in place, so it needs the string's own writable buffer,
  // and the unlink below relies on the name it leaves there.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return failed("inko_cv", kNoMemory);
  ::unlink(name.c_str());
  s.file = fd;
  ++state.work_files;
  long per = 0;
  // The returned buffer is a probe; what counts is the number of pairs per piece left in per. At
  // least one pair is asked for, because alloc_piece reports 0 for an empty request and that would
  // look like a lack of memory.
  std::vector<std::uint8_t> probe = alloc_piece(std::max(pairs, 1L), 1000, 4, per);
  if (per <= 0) return failed("inko_cv", kNoMemory);
  if (state.pair_block_for_tests > 0) per = state.pair_block_for_tests;
  try {
    s.block.assign(static_cast<std::size_t>(per) * 2, 0);
  } catch (const std::bad_alloc&) {
    return failed("inko_cv", kNoMemory);
  }
  s.capacity = per;
  return kOk;
}

short wrtko_cv(int column, int position) {
  CoordinateStore& s = store();
  if (s.freed || s.capacity <= 0) return kCoordinateError;
  // A full block is written when the next pair arrives, not when it fills up. The newest pairs
  // therefore stay in memory, where reading starts, and a picture that fits into one block never
  // reaches the work file.
  if (s.fill == s.capacity) {
    if (const short e = write_pairs(s.block.data(), s.fill)) return e;
    s.in_file += s.fill;
    s.block_first += s.fill;
    s.fill = 0;
  }
  s.block[static_cast<std::size_t>(2 * s.fill)] = static_cast<std::int16_t>(column);
  s.block[static_cast<std::size_t>(2 * s.fill + 1)] = static_cast<std::int16_t>(position);
  ++s.fill;
  ++s.total;
  return kOk;
}

short puko_cv(int column, int position, std::vector<std::int32_t>& counters) {
  if (store().total >= kMaxPairs) return failed("puko_cv", kTooLarge);
  if (column < 0 || static_cast<std::size_t>(column) >= counters.size()) return failed("puko_cv", kCoordinateError);
  if (wrtko_cv(column, position) != 0) return failed("puko_cv", kCoordinateError);
  // Counted only once the pair is stored: kosc_cv later demands that counts and stored pairs agree
  // exactly for each column.
  ++counters[static_cast<std::size_t>(column)];
  return kOk;
}

// Writes the partly filled last block too, so that the file holds all pairs. Afterwards wrtko_cv
// refuses new pairs until irdko_cv has set up a block again. When the write fails, the block and
// its bookkeeping stay as they were.
short clrko_cv() {
  CoordinateStore& s = store();
  if (s.freed) return kOk;
  if (const short e = write_pairs(s.block.data(), s.fill)) return e;
  s.in_file += s.fill;
  s.block_first = s.in_file;
  s.fill = 0;
  s.block = {};
  s.freed = true;
  s.block_written = true;
  return kOk;
}

short irdko_cv() {
  CoordinateStore& s = store();
  if (s.freed) {
    // The new block may be smaller than the old one. That does no harm, since load_block computes
    // block limits from the current capacity and the pairs have no gaps in the file.
    long per = 0;
    std::vector<std::uint8_t> probe = alloc_piece(std::max(s.total, 1L), 1000, 4, per);
    if (per <= 0) return kNoMemory;
    if (state.pair_block_for_tests > 0) per = state.pair_block_for_tests;
    try {
      s.block.assign(static_cast<std::size_t>(per) * 2, 0);
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
    s.capacity = per;
    s.freed = false;
    s.fill = 0;
    s.block_first = s.total;  // nothing in memory: the first read loads
  }
  // Reading starts behind the last pair.
  s.direction = 1;
  return kOk;
}

// Takes the last pair off the store. The call that delivers the final pair returns kEndMark
// instead of kOk, and its column and position are valid, so the caller has to use them before it
// stops. An already empty store is an error.
short getko_cv(int& column, int& position) {
  CoordinateStore& s = store();
  if (s.total <= 0) return kCoordinateError;
  const long pair = s.total - 1;
  if (pair < s.block_first || pair >= s.block_first + s.fill)
    if (load_block(pair) != 0) return kCoordinateError;
  const std::size_t at = static_cast<std::size_t>(2 * (pair - s.block_first));
  column = s.block[at];
  position = s.block[at + 1];
  --s.total;
  return s.total == 0 ? kEndMark : kOk;
}

short clko_cv() {
  CoordinateStore& s = store();
  short status = kOk;
  if (s.file >= 0 && zioclose(s.file) != 0) status = kCoordinateError;
  // Cleared even when closing failed, so a second call does not close the same descriptor again.
  // The capacity of 0 set below makes wrtko_cv refuse pairs until inko_cv has run.
  s.file = -1;
  s.block = {};
  s.capacity = s.fill = 0;
  return status;
}

// Replaces each count by the index of the column's first entry, reserving one more entry per
// column for its end mark. Counts 2, 0, 3 become starts 0, 3, 4 with a total of 8, so an empty
// column still owns one entry.
short ibu2_cv(std::vector<std::int32_t>& counters, int columns, long& total) {
  total = 0;
  for (int c = 0; c < columns; ++c) {
    const long n = counters[static_cast<std::size_t>(c)];
    counters[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(total);
    total += n + 1;
  }
  try {
    state.picture.transitions.assign(static_cast<std::size_t>(total) + 3, 0);
    return kOk;
  } catch (const std::bad_alloc&) {
  }
  // Give up the block buffer first, then try again.
  if (clrko_cv() != 0) return kNoMemory;
  try {
    state.picture.transitions.assign(static_cast<std::size_t>(total), 0);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return kOk;
}

short kosc_cv(std::vector<std::int32_t>& starts, int columns, long total) {
  std::vector<std::int16_t>& t = state.picture.transitions;
  // The slot of every column's end mark (just before the next column's start).
  std::vector<std::int32_t> ends;
  try {
    ends.assign(static_cast<std::size_t>(columns), 0);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // Computed before the starts begin to move. For starts 0, 3, 4 and a total of 8 the end marks
  // belong at 2, 3 and 7.
  for (int c = 0; c < columns; ++c)
    ends[static_cast<std::size_t>(c)] = c + 1 < columns ? starts[static_cast<std::size_t>(c) + 1] - 1
                                                        : static_cast<std::int32_t>(total - 1);
  if (irdko_cv() != 0) return kCoordinateError;
  // A picture without any change is valid, but getko_cv reports an empty store as an error, so the
  // loop is passed over and each column gets just its end mark.
  if (store().total > 0) {
    short s = kOk;
    do {
      int column = 0, position = 0;
      s = getko_cv(column, position);
      if (s != kOk && s != kEndMark) return kCoordinateError;
      if (column < 0 || column >= columns) return kCoordinateError;
      std::int32_t& slot = starts[static_cast<std::size_t>(column)];
      // A column with more pairs than were counted would run over its end mark and into the next
      // column.
      if (slot >= ends[static_cast<std::size_t>(column)]) return kCoordinateError;
      t[static_cast<std::size_t>(slot++)] = static_cast<std::int16_t>(position);
    } while (s == kOk);
  }
  // Every column must be exactly full here; fewer pairs than counted is an error as well. In the
  // example the starts have moved to 2, 3, 7 and become 3, 4, 8 behind the marks; shifting them up
  // one column, from the last down, restores 0, 3, 4.
  for (int c = 0; c < columns; ++c) {
    std::int32_t& slot = starts[static_cast<std::size_t>(c)];
    if (slot != ends[static_cast<std::size_t>(c)]) return kCoordinateError;
    t[static_cast<std::size_t>(slot++)] = static_cast<std::int16_t>(kEndMark);
  }
  // The starts point past each column's end mark: one column up gives the line starts.
  for (int c = columns - 1; c > 0; --c) starts[static_cast<std::size_t>(c)] = starts[static_cast<std::size_t>(c) - 1];
  if (columns > 0) starts[0] = 0;
  return kOk;
}

// Works in place: the caller's counts are line starts afterwards. The store is closed on success
// and on failure alike, and the status of that close is not reported.
short build_picture(std::vector<std::int32_t>& counters, int columns) {
  long total = 0;
  short s = ibu2_cv(counters, columns, total);
  if (s == kOk) s = kosc_cv(counters, columns, total);
  if (s == kOk) {
    ScanLinePicture& p = state.picture;
    try {
      p.line_starts.assign(counters.begin(), counters.begin() + columns);
    } catch (const std::bad_alloc&) {
      s = kNoMemory;
    }
    p.total = static_cast<std::int32_t>(total);
    p.lines = columns;
  }
  clko_cv();
  return s ? failed("build_picture", s) : kOk;
}

short storepic() {
  ScanLinePicture& p = state.picture;
  int lowest = kEndMark, highest = 0;
  for (std::int32_t i = 0; i < p.total; ++i) {
    const int v = p.transitions[static_cast<std::size_t>(i)];
    lowest = std::min(lowest, v);
    if (v < kEndMark) highest = std::max(highest, v);
  }
  highest = std::max(highest - 1, 1);
  auto length = [&](int line) {
    const std::int32_t start = p.line_starts[static_cast<std::size_t>(line)];
    const std::int32_t next = line + 1 < p.lines ? p.line_starts[static_cast<std::size_t>(line) + 1] : p.total;
    return next - start;
  };
  // Line numbers count from 1, which leaves 0 to mean that no line was found. A length of 1 is a
  // line holding only its end mark. For starts 0, 3, 4 and a total of 8 the lengths are 3, 1, 4,
  // so first is 1 and last is 3.
  int first = 0, last = 0;
  for (int l = 0; l < p.lines; ++l)
    if (length(l) > 1) {
      first = l + 1;
      break;
    }
  for (int l = p.lines - 1; l >= 0; --l)
    if (length(l) > 1) {
      last = l + 1;
      break;
    }
  // Without any change, lowest would still be kEndMark; a picture of one line and one position
  // stands in for the empty one.
  if (first == 0) first = last = lowest = highest = 1;
  std::int16_t* e = p.extents;
  e[0] = e[2] = static_cast<std::int16_t>(last - first);
  e[1] = e[3] = 0;
  e[4] = static_cast<std::int16_t>(first);
  e[5] = static_cast<std::int16_t>(last);
  e[6] = static_cast<std::int16_t>(lowest);
  e[7] = static_cast<std::int16_t>(highest);
  return kOk;
}

}  // namespace ambrix
