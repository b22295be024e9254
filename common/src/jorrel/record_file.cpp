// The record-file engine: file commands (rws_) and character commands (rwb_).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "record_file_internal.h"

namespace record_file::detail {

void close_unit(int unit) {
  // Writes since the last flush are undone (a flush is what makes a state of the file);
  // a journal that cannot be undone now stays for the next open.
  if (auto& j = record_units[unit].journal; j && (j->active() || j->broken())) j->rollback();
  if (fp_rwsrwb[unit]) {
    std::fclose(fp_rwsrwb[unit]);
    fp_rwsrwb[unit] = nullptr;
  }
  record_units[unit] = UnitState{};
}

namespace {

// Whether the header words of record r differ from those on the disk.
bool header_record_differs(const UnitState& u, const i16* buffer, int h, int r) {
  const i64 a = static_cast<i64>(r - 1) * kRecordWords;
  const i64 b = std::min<i64>(static_cast<i64>(r) * kRecordWords, h);
  if (static_cast<i64>(u.disk_header.size()) < b) return true;
  return std::memcmp(buffer + a, u.disk_header.data() + a, static_cast<std::size_t>(b - a) * 2) != 0;
}

// Writes records first..last of a mode-s buffer; the record of the end of data holds
// the words up to it and zeros beyond.
int write_buffer_records(const Store& io, const UnitState& u, const i16* buffer, int first, int last,
                         i64 end) {
  std::vector<unsigned char> raw(static_cast<std::size_t>(last - first + 1) * kRecordBytes, 0);
  for (int r = first; r <= last; ++r) {
    const i64 start = static_cast<i64>(r - 1) * kRecordWords;
    const int n = r == record_of(end) ? word_of(end) : kRecordWords;
    words_to_disk(buffer + start, start, static_cast<std::size_t>(n), u.swapped,
                  raw.data() + static_cast<std::size_t>(r - first) * kRecordBytes);
  }
  return write_bytes(io, static_cast<i64>(first - 1) * kRecordBytes, raw.data(), raw.size());
}

}  // namespace

int begin_writes(int unit) {
  UnitState& u = record_units[unit];
  if (!u.journal) return kOk;
  const int st = u.journal->begin();
  return st == save_journal::kNoJournal ? st : st != 0 ? kWriteError : kOk;
}

void undo_writes(int unit, i16* buffer, i64 buffer_length) {
  UnitState& u = record_units[unit];
  if (!u.journal) return;
  u.journal->rollback();  // when that fails too, the next write or open tries again
  u.all_dirty = true;
  if (u.mode != 'b' || u.disk_header.empty()) return;
  // The header as the disk holds it again: the characters written since are gone.
  Layout now;
  const i64 h = parse_layout(buffer, buffer_length, true, now) ? now.header_length : 0;
  const i64 old_h = static_cast<i64>(u.disk_header.size());
  if (old_h > buffer_length) return;
  std::copy(u.disk_header.begin(), u.disk_header.end(), buffer);
  const i64 end = std::min(std::max(h, old_h), buffer_length);
  if (end > old_h) std::memset(buffer + old_h, 0, static_cast<std::size_t>(end - old_h) * sizeof(i16));
  u.index.valid = false;
  u.held_position = 0;
  u.held_length = 0;
}

int flush_unit(int unit, i16* buffer, i64 buffer_length) {
  UnitState& u = record_units[unit];
  std::FILE* file = fp_rwsrwb[unit];
  if (!u.open || !file) return kFileMissing;
  Layout lay;
  if (!parse_layout(buffer, buffer_length, true, lay)) return kReadError;
  if (u.mode == 's' && lay.end > buffer_length) return kReadError;
  int day, month, year;
  current_date_(day, month, year);
  buffer[kWordChanged] = static_cast<i16>(day);
  buffer[kWordChanged + 1] = static_cast<i16>(month);
  buffer[kWordChanged + 2] = static_cast<i16>(year);

  const Store io = unit_store(unit);
  const int h = lay.header_length;
  const int header_records = (h + kRecordWords - 1) / kRecordWords;
  const bool all = u.all_dirty || record_flush_all || !u.on_disk;
  int status = kOk;
  // The records to write, in the order they are written (runs of records, first and
  // last); their old bytes go into the journal before the first of them is written.
  std::vector<std::pair<int, int>> runs;
  if (u.mode == 's') {
    // Records past the old end first, then the changed data records, and the header
    // records last (record 1 at the very end), so that until the last write the header
    // on the disk still describes data that is there.
    const int last = record_of(lay.end);
    const int old_last = all ? 0 : record_of(u.flushed_end);
    const bool end_moved = lay.end != u.flushed_end;
    auto needed = [&](int r) {
      return all || r > old_last || u.is_dirty(r) ||
             (end_moved && (r == last || r == old_last)) ||
             (r <= header_records && header_record_differs(u, buffer, h, r));
    };
    auto plan_runs = [&](int from, int to) {
      for (int r = from; r <= to;) {
        if (!needed(r)) {
          ++r;
          continue;
        }
        int s = r;
        while (s + 1 <= to && needed(s + 1)) ++s;
        runs.emplace_back(r, s);
        r = s + 1;
      }
    };
    plan_runs(std::max(header_records + 1, old_last + 1), last);
    plan_runs(header_records + 1, std::min(last, old_last));
    for (int r = header_records; r >= 1; --r)
      if (needed(r)) runs.emplace_back(r, r);
  } else {
    for (int r = header_records; r >= 1; --r)
      if (all || header_record_differs(u, buffer, h, r)) runs.emplace_back(r, r);
  }
  if (!runs.empty() || u.empty_at_flush) status = begin_writes(unit);
  if (status == kOk && u.empty_at_flush) {
    // The file made anew over an existing one is emptied now, within this save.
    if (u.journal && u.journal->before_truncate(0) != 0) status = kWriteError;
    else if (io.fd >= 0 && ::ftruncate(io.fd, 0) != 0) status = kWriteError;
  }
  if (status != kOk) {
    if (status == kWriteError) undo_writes(unit, buffer, buffer_length);
    u.all_dirty = true;
    return status;
  }
  if (u.journal)
    for (const auto& [a, b] : runs)
      if (u.journal->note(static_cast<std::uint64_t>(a - 1) * kRecordBytes,
                          static_cast<std::uint64_t>(b - a + 1) * kRecordBytes) != 0)
        status = kWriteError;
  if (status != kOk) {
  } else if (u.mode == 's') {
    for (const auto& [a, b] : runs)
      if (status == kOk && write_buffer_records(io, u, buffer, a, b, lay.end) != 0) status = kWriteError;
  } else {
    // Mode b: the header records only; a last one that is not full keeps the character
    // data that shares it on the disk.
    unsigned char raw[kRecordBytes];
    for (const auto& run : runs) {
      if (status != kOk) break;
      const int r = run.first;
      const i64 start = static_cast<i64>(r - 1) * kRecordWords;
      const int n = r == header_records ? static_cast<int>(h - start) : kRecordWords;
      std::memset(raw, 0, sizeof raw);
      if (n < kRecordWords && read_bytes(io, start * 2, kRecordBytes, raw, true) != 0) {
        status = kReadError;
        break;
      }
      words_to_disk(buffer + start, start, static_cast<std::size_t>(n), u.swapped, raw);
      if (write_bytes(io, start * 2, raw, kRecordBytes) != 0) status = kWriteError;
    }
  }
  if (status == kOk && u.journal) status = u.journal->commit() == 0 ? kOk : kWriteError;
  if (status != kOk) {
    undo_writes(unit, buffer, buffer_length);
    u.all_dirty = true;
    if (status == kWriteError && !u.on_disk) close_unit(unit);
    return status;
  }
  std::fill(u.dirty.begin(), u.dirty.end(), 0);
  u.empty_at_flush = false;
  u.all_dirty = false;
  u.on_disk = true;
  u.flushed_end = lay.end;
  u.disk_header.assign(buffer, buffer + h);
  return kOk;
}

}  // namespace record_file::detail

using namespace record_file;
using namespace record_file::detail;

namespace {

// Zeros words [from, to) of a buffer (nothing when the range is empty).
void clear_words(i16* buffer, i64 from, i64 to) {
  if (from < to) std::memset(buffer + from, 0, static_cast<std::size_t>(to - from) * sizeof(i16));
}

std::string file_name(const char* name, int length) {
  if (!name || length <= 0) return {};
  std::string s(name, static_cast<std::size_t>(length));
  const auto nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Largest file that a read-only open in mode b holds in memory.
constexpr i64 kMaxImageBytes = i64{1} << 30;

// Reads the header (and in mode s the whole data) of a file just opened.
int load_file(UnitState& u, const Store& fd, i16* buffer, i64 buffer_length, bool force_b) {
  unsigned char raw[kRecordBytes];
  if (read_bytes(fd, 0, kRecordBytes, raw) != 0) return kReadError;
  const unsigned probe = raw[2] | (raw[3] << 8);
  if (probe == 0x3700) {
    u.swapped = true;
  } else if (probe != kNameBlockLength) {
    return kReadError;  // not a record file
  }
  disk_to_words(raw, 0, kRecordWords, u.swapped, buffer);
  Layout lay;
  if (!parse_layout(buffer, kRecordWords, false, lay)) return kReadError;
  if (file_size(fd) < lay.end * 2) return kReadError;  // data cut off
  const i64 h = lay.header_length;
  const int last = record_of(lay.end);
  auto read_words = [&](i64 from, i64 to) {  // words [from, to) of the file
    if (to <= from) return 0;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(to - from) * 2);
    if (read_bytes(fd, from * 2, bytes.size(), bytes.data()) != 0) return 1;
    disk_to_words(bytes.data(), from, static_cast<std::size_t>(to - from), u.swapped,
                  buffer + from);
    return 0;
  };
  if (static_cast<i64>(last) * kRecordWords < buffer_length && !force_b) {
    u.mode = 's';
    if (read_words(kRecordWords, lay.end) != 0) return kReadError;
    clear_words(buffer, lay.end, buffer_length);
    // A flush writes the last record with zeros after the end of data: rewrite it then
    // unless it already stands so on the disk.
    const i64 tail = static_cast<i64>(last) * kRecordWords - lay.end;
    if (tail > 0) {
      std::vector<unsigned char> bytes(static_cast<std::size_t>(tail) * 2);
      if (read_bytes(fd, lay.end * 2, bytes.size(), bytes.data(), true) != 0 ||
          std::any_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b != 0; }))
        u.mark(lay.end, lay.end);
    }
  } else {
    u.mode = 'b';
    if (h > buffer_length) return kFull;
    if (read_words(kRecordWords, h) != 0) return kReadError;
    // Read-only: the characters are read from one copy of the file taken now (a file
    // held in memory is read in place).
    const i64 size = file_size(fd);
    if (u.read_only && !u.memory && size > 0 && size <= kMaxImageBytes) {
      u.image.resize(static_cast<std::size_t>(size));
      if (read_bytes(fd, 0, u.image.size(), u.image.data()) != 0) u.image.clear();
    }
  }
  if (!parse_layout(buffer, buffer_length, true, lay) || !entries_in_data(buffer, lay))
    return kReadError;
  u.on_disk = true;
  u.all_dirty = false;
  u.flushed_end = lay.end;
  u.disk_header.assign(buffer, buffer + h);
  return kOk;
}

int open_file(int unit, bool read_only, const std::string& path, i16* buffer,
              i64 buffer_length, char* mode) {
  std::shared_ptr<MemoryBytes>* slot = path.empty() ? nullptr : memory_slot(path);
  if (slot && !*slot) return kFileMissing;  // held in memory, not made yet
  std::shared_ptr<MemoryBytes> memory = slot ? *slot : nullptr;
  // A save of the font that was cut off is undone first.
  if (!memory && !path.empty()) save_journal::recover(path);
  if (!memory) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return kFileMissing;
    if (::access(path.c_str(), R_OK) != 0) return kNoAccess;
    if (!read_only && ::access(path.c_str(), W_OK) != 0) return kNoAccess;
  }
  const bool force_b = mode && (mode[0] == 'b' || mode[0] == 'B');
  close_unit(unit);  // a unit still in use is given up first
  std::FILE* file = memory ? open_memory_stream(memory) : std::fopen(path.c_str(), read_only ? "rb" : "r+b");
  if (!file) return kFileMissing;
  fp_rwsrwb[unit] = file;
  UnitState& u = record_units[unit];
  u.open = true;
  u.read_only = read_only;
  u.memory = std::move(memory);
  if (!read_only && !u.memory) {
    u.journal = std::make_unique<save_journal::Journal>();
    u.journal->attach(path, fileno(file), &record_writes_left);
  }
  const int status = load_file(u, unit_store(unit), buffer, buffer_length, force_b);
  if (status != kOk) {
    close_unit(unit);
    return status;
  }
  if (mode) *mode = mode_letter(u);
  return kOk;
}

int reload_file(int unit, i16* buffer, i64 buffer_length) {
  UnitState& u = record_units[unit];
  if (!u.open || !fp_rwsrwb[unit] || !u.on_disk || u.empty_at_flush) return kFileMissing;
  if (u.journal && (u.journal->active() || u.journal->broken())) u.journal->rollback();
  // The state of the file as an open finds it; what belongs to the open itself stays.
  UnitState fresh;
  fresh.open = true;
  fresh.read_only = u.read_only;
  fresh.memory = std::move(u.memory);
  fresh.journal = std::move(u.journal);
  fresh.unprotected_ok = u.unprotected_ok;
  const bool force_b = u.mode == 'b';
  u = std::move(fresh);
  forget_index(buffer);
  const int status = load_file(u, unit_store(unit), buffer, buffer_length, force_b);
  if (status != kOk) close_unit(unit);
  return status;
}

int create_file(int unit, const std::string& path, i16* buffer, i64 buffer_length,
                char* mode) {
  if (path.empty()) return kBadUnit;
  close_unit(unit);
  std::shared_ptr<MemoryBytes>* slot = memory_slot(path);
  std::shared_ptr<MemoryBytes> memory;
  if (slot) {
    // Emptied, as a file on the disk is; bytes a unit still holds open stay its own.
    if (!*slot || slot->use_count() > 1) *slot = std::make_shared<MemoryBytes>();
    (*slot)->clear();
    memory = *slot;
  }
  // On the disk an existing file is emptied by the first flush, as the first step of
  // its save (until then it stands as it was); a file made new goes again if its first
  // save is cut off.
  std::unique_ptr<save_journal::Journal> journal;
  bool existing = false;
  if (!memory) {
    save_journal::recover(path);
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists || S_ISREG(st.st_mode)) {
      journal = std::make_unique<save_journal::Journal>();
      journal->attach(path, -1, &record_writes_left);
      existing = exists;
      // (Where no journal can be made, the first flush says so.)
      if (!exists && journal->begin(true) == save_journal::kWriteFailed) return kBadUnit;
    }
  }
  std::FILE* file = memory ? open_memory_stream(memory)
                            : std::fopen(path.c_str(), existing ? "r+b" : "w+b");
  if (file && journal) journal->set_fd(fileno(file));
  if (!file) {
    if (journal) journal->rollback();
    return kBadUnit;
  }
  fp_rwsrwb[unit] = file;
  UnitState& u = record_units[unit];
  u.open = true;
  u.memory = std::move(memory);
  u.journal = std::move(journal);
  u.empty_at_flush = existing;
  u.mode = 's';
  clear_words(buffer, 0, buffer_length);
  if (mode) *mode = 's';
  return kOk;
}

}  // namespace

namespace record_file {
int reload_unit(int unit, std::int16_t* buffer, int buffer_length) {
  if (unit < 1 || unit > kMaxUnit) return kBadUnit;
  if (!buffer || buffer_length < kRecordWords) return kFull;
  try {
    return reload_file(unit, buffer, buffer_length);
  } catch (const std::bad_alloc&) {
    return kFull;
  }
}
}  // namespace record_file

void rws_(int& command, int& unit, const char* name, std::int16_t* buffer, int& buffer_length,
          char* mode, int& status, int name_length) {
  status = kOk;
  try {
    if (unit < 1 || unit > kMaxUnit) {
      status = kBadUnit;
      return;
    }
    if (command == kClose) {
      close_unit(unit);
      return;
    }
    if (!buffer || buffer_length < kRecordWords) {
      status = kFull;
      return;
    }
    switch (command) {
      case kOpen:
      case kOpenReadOnly:
        status = open_file(unit, command == kOpenReadOnly, file_name(name, name_length), buffer,
                           buffer_length, mode);
        break;
      case kCreate:
        status = create_file(unit, file_name(name, name_length), buffer, buffer_length, mode);
        break;
      case kFlush:
        status = flush_unit(unit, buffer, buffer_length);
        if (mode && record_units[unit].open) *mode = mode_letter(record_units[unit]);
        break;
      default:
        status = kFileMissing;
        break;
    }
  } catch (const std::bad_alloc&) {
    status = kFull;
  }
}

namespace {

enum class Command { kRead, kNext, kPrev, kWrite, kOver, kApp, kNew, kDel, kUnknown };

Command parse_command(const char* text, int length) {
  if (!text || length <= 0) return Command::kUnknown;
  // The text up to a NUL, without trailing blanks; only its first five letters (the
  // longest name) are compared, in capitals.
  std::size_t size = 0;
  while (size < static_cast<std::size_t>(length) && text[size] != '\0') ++size;
  while (size > 0 && text[size - 1] == ' ') --size;
  if (size < 3) return Command::kUnknown;
  char t[5];
  const std::size_t letters = std::min<std::size_t>(size, sizeof t);
  for (std::size_t i = 0; i < letters; ++i)
    t[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  static const struct {
    const char* name;
    Command command;
  } names[] = {{"READ", Command::kRead},   {"NEXT", Command::kNext}, {"PREV", Command::kPrev},
               {"WRITE", Command::kWrite}, {"OVER", Command::kOver}, {"APP", Command::kApp},
               {"NEW", Command::kNew},     {"DEL", Command::kDel}};
  for (const auto& n : names) {
    // Compared on as many letters as both have (at least 3, at most the name's).
    const std::size_t len = std::min(size, std::strlen(n.name));
    if (std::memcmp(t, n.name, len) == 0) return n.command;
  }
  return Command::kUnknown;
}

bool valid_number(int n) { return n >= 0 && n <= 65534; }

// One character command on an open unit.
struct Call {
  int unit;
  UnitState& u;
  Store fd;
  i16* buffer;
  i64 length;
  Layout lay;

  bool in_memory() const { return u.mode == 's'; }

  bool check() {
    if (!parse_layout(buffer, length, true, lay) || (in_memory() && lay.end > length)) return false;
    if (u.index.current(buffer, lay)) return true;
    return u.index.build(buffer, lay);
  }

  // An entry the cache gives, checked against the words it stands for.
  bool entry_ok(int k, int stored) const {
    if (k < 0 || k >= lay.entries) return false;
    const i16* e = buffer + lay.first_entry + 3 * k;
    if (stored != kAnyNumber && e[0] != stored) return false;
    if (e[1] < 1 || e[2] < 1 || e[2] > kRecordWords) return false;
    const i64 pos = position(e[1], e[2]);
    return pos > lay.header_length && pos <= lay.end;
  }
  static constexpr int kAnyNumber = 1 << 20;

  // Look-ups through the cache; a cache that no longer matches its words is built
  // again (and the plain search is used when the words are damaged).
  template <class Lookup, class Plain>
  int lookup(Lookup&& cached, Plain&& plain) {
    const int k = cached();
    if (k < 0 || entry_ok(k, kAnyNumber)) return k;
    if (!u.index.build(buffer, lay)) return plain();
    return cached();
  }
  int find(int stored) {
    const int k = u.index.find(stored);
    if (k < 0) return -1;
    if (entry_ok(k, stored)) return k;
    if (!u.index.build(buffer, lay)) return find_entry(buffer, lay, stored);
    return u.index.find(stored);
  }
  int next(int stored) {
    return lookup([&] { return u.index.next(stored); }, [&] { return next_number(buffer, lay, stored); });
  }
  int previous(int stored) {
    return lookup([&] { return u.index.previous(stored); },
                  [&] { return previous_number(buffer, lay, stored); });
  }
  int first() {
    const int k = u.index.first_slot;
    if (entry_ok(k, kAnyNumber)) return k;
    return first_in_file(buffer, lay);
  }
  int number_for_append(int given, int& result) const {
    if (!u.index.valid) return detail::number_for_append(buffer, lay, given, result);
    const int largest = std::max({given, -1, u.index.largest_real()});
    if (largest >= 65534) return kFull;
    result = largest + 1;
    return kOk;
  }
  // The cache follows a write that only appended or repointed entries.
  void keep_index(bool added, int stored) {
    if (!u.index.valid || u.index.buffer != buffer) return;
    if (added) {
      u.index.add(stored, lay.entries - 1);
      if (lay.entries == 1) u.index.first_slot = 0;
    }
    u.index.lay = lay;
  }

  void to_mode_b() {
    u.mode = 'b';
    u.held_position = 0;
    u.held_length = 0;
  }

  // n bytes at a file offset: from the image of a read-only unit, else from the disk.
  int read_at(i64 offset, std::size_t n, unsigned char* out) const {
    if (u.image.empty()) return read_bytes(fd, offset, n, out);
    if (offset < 0 || static_cast<std::uint64_t>(offset) + n > u.image.size()) return 1;
    std::memcpy(out, u.image.data() + offset, n);
    return 0;
  }

  // The entry at pos: in place (mode s) or read from the disk after the header (mode b).
  int load_entry(i64 pos, EntryView& v) {
    if (in_memory()) return view_entry(buffer + pos - 1, lay.end - pos + 1, v);
    u.held_position = 0;
    u.held_length = 0;
    const i64 h = lay.header_length;
    if (pos + kMinEntryWords - 1 > lay.end) return kReadError;
    unsigned char raw[4];
    i16 w[2];
    if (read_at((pos - 1) * 2, 4, raw) != 0) return kReadError;
    disk_to_words(raw, pos - 1, 2, u.swapped, w);
    const i64 n = static_cast<i64>(w[0]) * kRecordWords + w[1];
    if (n < kMinEntryWords) return kReadError;
    if (h + n > length) return kFull;
    if (pos + n - 1 > lay.end) return kReadError;
    if (!u.image.empty()) {
      if (static_cast<std::uint64_t>((pos - 1 + n) * 2) > u.image.size()) return kReadError;
      disk_to_words(u.image.data() + (pos - 1) * 2, pos - 1, static_cast<std::size_t>(n),
                    u.swapped, buffer + h);
    } else {
      std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * 2);
      if (read_bytes(fd, (pos - 1) * 2, bytes.size(), bytes.data()) != 0) return kReadError;
      disk_to_words(bytes.data(), pos - 1, static_cast<std::size_t>(n), u.swapped, buffer + h);
    }
    const int status = view_entry(buffer + h, n, v);
    if (status == kOk) {
      u.held_position = pos;
      u.held_length = n;
    }
    return status;
  }

  bool unchanged(int k, const float* header, const i16* contour, const i16* points) {
    const i64 pos = entry_position(buffer, lay, k);
    EntryView v;
    if (in_memory()) {
      if (view_entry(buffer + pos - 1, lay.end - pos + 1, v) != kOk) return false;
    } else {
      if (u.held_position != pos ||
          view_entry(buffer + lay.header_length, u.held_length, v) != kOk)
        return false;
    }
    return entry_equals(buffer, v, header, contour, points);
  }

  // Room for one more index entry: the data moves one record when the grown header
  // would reach the first character.
  int make_room() {
    const i64 h = lay.header_length;
    if (h + 3 > kMaxHeaderWords || h + 3 > length) return kFull;
    if (lay.entries == 0) {
      if (lay.end < h + 3) {
        lay.end = h + 3;
        set_end(buffer, lay, lay.end);
        if (in_memory()) u.mark(h + 1, h + 3);
      }
      return kOk;
    }
    const i64 first = entry_position(buffer, lay, this->first());
    if (first >= h + 4) return kOk;
    if (in_memory()) {
      i64 shift = kRecordWords;
      if (h + kRecordWords >= 65536) shift = 65536 - h;
      if (record_of(lay.end + shift) > kMaxRecord) return kFull;
      if (lay.end + shift <= length) {
        std::memmove(buffer + first - 1 + shift, buffer + first - 1,
                     static_cast<std::size_t>(lay.end - first + 1) * 2);
        std::fill(buffer + first - 1, buffer + first - 1 + shift, 0);
        const int status = shift_entries(buffer, lay, shift);
        u.mark(first, lay.end);
        return status;
      }
      const int status = flush_unit(unit, buffer, length);
      if (status != kOk) return status;
      to_mode_b();
    }
    // On the disk, from the last record back to the first character's record: each
    // record's data moves into the next record at the same word.
    if (record_of(lay.end + kRecordWords) > kMaxRecord) return kFull;
    const int first_record = record_of(first);
    const int last_record = record_of(lay.end);
    unsigned char raw[kRecordBytes];
    for (int r = last_record; r >= first_record; --r) {
      const int from = r == first_record ? word_of(first) : 1;
      const int to = r == last_record ? word_of(lay.end) : kRecordWords;
      std::memset(raw, 0, sizeof raw);
      if (read_bytes(fd, static_cast<i64>(r - 1) * kRecordBytes + (from - 1) * 2,
                     static_cast<std::size_t>(to - from + 1) * 2, raw + (from - 1) * 2) != 0)
        return kReadError;
      if (write_bytes(fd, static_cast<i64>(r) * kRecordBytes, raw, kRecordBytes) != 0)
        return kWriteError;
    }
    clear_words(buffer, h, length);
    u.held_position = 0;
    u.held_length = 0;
    return shift_entries(buffer, lay, kRecordWords);
  }

  // Appends the entry after the end of data and points the index at it.
  int append(int stored, float* header, const i16* contour, i64 contour_length,
             const i16* points, i64 point_length, i64 n, bool is_new) {
    // A new number that the index (matching the words) does not hold is added without a
    // search of the entries: adding characters one by one stays linear.
    const bool absent = is_new && u.index.current(buffer, lay) && u.index.find(stored) < 0;
    i64 pos = lay.end + 1;
    if (in_memory() && pos - 1 + n > length) {
      i64 lowest = 0, highest = 0;
      u.index.valid = false;  // the entries are sorted anew
      int status = compact(buffer, length, lowest, highest);
      if (status != kOk) return status;
      u.mark(lowest, highest);
      if (!parse_layout(buffer, length, true, lay)) return kReadError;
      pos = lay.end + 1;
      if (pos - 1 + n > length) {
        status = flush_unit(unit, buffer, length);
        if (status != kOk) return status;
        to_mode_b();
      }
    }
    const i64 h = lay.header_length;
    if (!in_memory() && h + n > length) return kFull;
    if (record_of(pos + n - 1) > kMaxRecord) return kFull;
    if (header[3] > 32767) header[3] -= 65535;
    i16* dst = in_memory() ? buffer + pos - 1 : buffer + h;
    for (int i = 0; i < 17; ++i) dst[i] = float_to_word(header[i]);
    std::copy(contour, contour + contour_length, dst + 17);
    std::copy(points, points + point_length, dst + 17 + contour_length);
    if (in_memory()) {
      u.mark(pos, pos + n - 1);
    } else {
      u.held_position = 0;
      u.held_length = 0;
      const int first_record = record_of(pos);
      const int offset = word_of(pos) - 1;
      const i64 records = (offset + n + kRecordWords - 1) / kRecordWords;
      std::vector<unsigned char> raw(static_cast<std::size_t>(records) * kRecordBytes, 0);
      const i64 at = static_cast<i64>(first_record - 1) * kRecordBytes;
      if (offset > 0 && read_bytes(fd, at, static_cast<std::size_t>(offset) * 2, raw.data()) != 0)
        return kReadError;
      words_to_disk(dst, pos - 1, static_cast<std::size_t>(n), u.swapped,
                    raw.data() + static_cast<std::size_t>(offset) * 2);
      if (write_bytes(fd, at, raw.data(), raw.size()) != 0) return kWriteError;
    }
    lay.end = pos + n - 1;
    set_end(buffer, lay, lay.end);
    bool held = !in_memory();
    if (held && is_new) {
      // The index grows into the held entry's first words: move it behind.
      if (h + 3 + n <= length)
        std::memmove(buffer + h + 3, buffer + h, static_cast<std::size_t>(n) * 2);
      else
        held = false;
    }
    const int before = lay.entries;
    const int status = set_or_add(buffer, lay, stored, pos, absent);
    if (status != kOk) {
      u.index.valid = false;
      return status;
    }
    keep_index(lay.entries > before, stored);
    if (held) {
      u.held_position = pos;
      u.held_length = n;
    }
    return kOk;
  }
};

}  // namespace

void rwb_(const char* command, int& unit, int& char_number, char* mode, std::int16_t* buffer,
          int& buffer_length, float* header, std::int16_t* contour_area, int& contour_capacity,
          std::int16_t* point_area, int& point_capacity, int& status, int command_length) {
  status = kOk;
  if (unit < 1 || unit > kMaxUnit) {
    status = kBadUnit;
    return;
  }
  UnitState& u = record_units[unit];
  if (!u.open || !fp_rwsrwb[unit]) {
    status = kFileMissing;
    return;
  }
  try {
    if (!buffer || buffer_length < kRecordWords) {
      status = kFull;
      return;
    }
    Call c{unit, u, unit_store(unit), buffer, buffer_length, {}};
    const Command cmd = parse_command(command, command_length);
    if (cmd == Command::kUnknown) {
      status = kFileMissing;
    } else if (!c.check()) {
      status = kReadError;
    } else if (cmd == Command::kDel) {
      if (!valid_number(char_number)) {
        status = kNotFound;
      } else {
        const int stored = stored_number(char_number);
        const int k = c.find(stored);
        const i64 pos = k >= 0 ? entry_position(buffer, c.lay, k) : 0;
        u.index.valid = false;
        const i64 old_h = c.lay.header_length;
        bool was_last = false;
        status = delete_entry(buffer, c.lay, stored, was_last);
        if (status == kOk) {
          const i64 h = c.lay.header_length;
          if (c.in_memory()) {
            u.mark(h + 1, old_h);
          } else if (u.held_position == pos) {
            u.held_position = 0;
            u.held_length = 0;
          } else if (u.held_position != 0) {
            std::memmove(buffer + h, buffer + old_h, static_cast<std::size_t>(u.held_length) * 2);
          }
        }
      }
    } else if (cmd == Command::kRead || cmd == Command::kNext || cmd == Command::kPrev) {
      int k = -1;
      if (cmd == Command::kRead) {
        if (valid_number(char_number)) k = c.find(stored_number(char_number));
      } else if (cmd == Command::kNext) {
        k = c.next(char_number == -1 ? -33000 : stored_number(char_number));
      } else {
        k = c.previous(char_number == -1 ? 33000 : stored_number(char_number));
      }
      EntryView v;
      // NEXT and PREV give the number found even when its entry cannot be read, so
      // that a walk can step over a damaged character.
      if (k >= 0 && cmd != Command::kRead)
        char_number = real_number(entry_number(buffer, c.lay, k));
      if (k < 0) {
        status = kNotFound;
      } else if ((status = c.load_entry(entry_position(buffer, c.lay, k), v)) == kOk) {
        for (int i = 0; i < 17; ++i) header[i] = v.words[i];
        if (header[3] < 0) header[3] += 65535;
        if (!contour_area || v.contour_length > contour_capacity) {
          status = kFull;
        } else {
          std::copy(v.words + 17, v.words + 17 + v.contour_length, contour_area);
          if (!point_area || v.point_length > point_capacity) {
            status = kFull;
          } else {
            std::copy(v.words + 17 + v.contour_length, v.words + v.length, point_area);
          }
        }
      }
    } else {
      // WRITE, OVER, APP, NEW: the lengths come from the length words.
      const i64 n = static_cast<i64>(float_to_word(header[0])) * kRecordWords +
                    float_to_word(header[1]);
      const i64 cl = contour_area
                         ? static_cast<i64>(contour_area[0]) * kRecordWords + contour_area[1]
                         : 0;
      const i64 pl =
          point_area ? static_cast<i64>(point_area[0]) * kRecordWords + point_area[1] : 0;
      if (cl < 2 || pl < 2 || n != 17 + cl + pl) {
        status = kReadError;
      } else if ((contour_capacity > 0 && cl > contour_capacity) ||
                 (point_capacity > 0 && pl > point_capacity)) {
        status = kFull;
      } else if (cmd != Command::kApp && !valid_number(char_number)) {
        status = kFull;
      } else {
        // A character written under a number carries that number in its header (h3),
        // also when the caller's header still holds the number it was read under.
        if (cmd != Command::kApp) header[3] = static_cast<float>(char_number);
        int k = cmd == Command::kApp ? -1 : c.find(stored_number(char_number));
        if (cmd == Command::kWrite && k >= 0 && c.unchanged(k, header, contour_area, point_area)) {
          // stored and unchanged: nothing is written
        } else {
          if (cmd == Command::kApp) {
            int number = 0;
            status = c.number_for_append(char_number, number);
            if (status == kOk) {
              header[3] = static_cast<float>(number);
              char_number = number;
              k = c.find(stored_number(number));
            }
          }
          if (status == kOk && k >= 0 && cmd == Command::kNew) status = kAlreadyPresent;
          // In mode b the writes reach the file at once: they are part of the save that
          // the next flush ends, and a failed one undoes them all.
          const std::uint64_t writes = record_io.write_calls;
          if (status == kOk && !c.in_memory()) status = begin_writes(unit);
          if (status == kOk && k < 0) status = c.make_room();
          if (status == kOk)
            status = c.append(stored_number(char_number), header, contour_area, cl, point_area,
                              pl, n, k < 0);
          if (status != kOk && status != save_journal::kNoJournal && record_io.write_calls != writes)
            undo_writes(unit, buffer, buffer_length);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    status = kFull;
  }
  if (mode && u.open) *mode = mode_letter(u);
}
