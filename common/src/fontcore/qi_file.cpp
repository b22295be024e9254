// The QI file library: open, create, check, update and save a chunked QI typeface.
#include "qi_file.h"

#include "byte_reader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>

namespace {
using namespace qi;

// The largest data chunk that a read-only object copies into memory at open.
constexpr std::uint64_t kMaxDataImage = std::uint64_t{1} << 30;

const char kTags[kChunkCount][5] = {"FDBL", "FOHD", "SCAL", "FINF", "FORT", "FOGL", "QKDR", "QKDT"};

// Rounds half away from zero.
double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

std::int16_t clamp16(double v) {
  if (!(v == v)) return 0;
  return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
}

void today(std::uint8_t* p, const QI_FILE& f) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  f.Put16(p, static_cast<std::uint32_t>(tm.tm_mday));
  f.Put16(p + 2, static_cast<std::uint32_t>(tm.tm_mon + 1));
  f.Put16(p + 4, static_cast<std::uint32_t>(tm.tm_year));
}

bool beyond_offsets(std::uint64_t pos, std::size_t n) {
  const auto most = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  return pos > most || n > most - pos;
}
// Every write of the library goes through here, straight to the descriptor (so that a
// full disk fails the write that meets it). A write of the typeface's own file first
// puts the bytes it overwrites into the save journal. The object's options can make
// writes fail after a given number (tests of interrupted writes).
int write_at(QI_FILE& f, std::FILE* fp, std::uint64_t pos, const void* data, std::size_t n) {
  if (beyond_offsets(pos, n)) return kSeekFailed;
  const int fd = fileno(fp);
  if (f.journal && fd == f.journal->fd())
    if (int st = f.journal->before_write(pos, n)) return st == save_journal::kNoJournal ? kNoJournal : kWriteError;
  if (f.options.writes_before_failure == 0) return kWriteError;
  if (f.options.writes_before_failure > 0) --f.options.writes_before_failure;
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t done = 0; done < n;) {
    const ssize_t r = ::pwrite(fd, p + done, n - done, static_cast<off_t>(pos + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return kWriteError;
    done += static_cast<std::size_t>(r);
  }
  return kOk;
}
int read_at(std::FILE* fp, std::uint64_t pos, void* data, std::size_t n) {
  if (beyond_offsets(pos, n)) return kSeekFailed;
  auto* p = static_cast<std::uint8_t*>(data);
  for (std::size_t done = 0; done < n;) {
    const ssize_t r = ::pread(fileno(fp), p + done, n - done, static_cast<off_t>(pos + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return kReadError;
    done += static_cast<std::size_t>(r);
  }
  return kOk;
}
std::uint64_t physical_size(std::FILE* fp) {
  struct stat sb {};
  if (fstat(fileno(fp), &sb) != 0) return 0;
  return static_cast<std::uint64_t>(sb.st_size);
}

// Copies n bytes inside a file or from one file to another through a bounded buffer.
int copy_bytes(QI_FILE& f, std::FILE* from, std::uint64_t src, std::FILE* to, std::uint64_t dst,
               std::uint64_t n) {
  if (n == 0) return kOk;
  std::vector<std::uint8_t> buf;
  std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(n, 1u << 20));
  while (true) {
    try {
      buf.resize(size);
      break;
    } catch (const std::bad_alloc&) {
      size /= 2;
      if (size < 8192) return kNoMemory;
    }
  }
  // A forward move onto an overlapping later position must copy from the end.
  const bool backward = from == to && dst > src && dst < src + n;
  std::uint64_t done = 0;
  while (done < n) {
    const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(size, n - done));
    const std::uint64_t at = backward ? n - done - k : done;
    if (int st = read_at(from, src + at, buf.data(), k)) return st;
    if (int st = write_at(f, to, dst + at, buf.data(), k)) return st;
    done += k;
  }
  return kOk;
}

struct Entry {
  std::uint32_t key, offset, length;
};

Entry get_entry(const QI_FILE& f, int i) {
  const std::uint8_t* p = f.chunk[kQKDR].data.data() + static_cast<std::size_t>(i) * f.EntryBytes();
  Entry e{};
  e.key = f.key_width == 4 ? f.Get32(p) : f.Get16(p);
  e.offset = f.Get32(p + f.key_width);
  e.length = f.Get32(p + f.key_width + 4);
  return e;
}
using OrderItem = std::pair<std::uint32_t, int>;

void mark_dirty(QI_FILE& f, int i) {
  f.dir_dirty_from = std::min(f.dir_dirty_from, static_cast<std::uint32_t>(i));
  f.dir_dirty_to = std::max(f.dir_dirty_to, static_cast<std::uint32_t>(i) + 1);
}

void order_erase(std::vector<OrderItem>& order, const OrderItem& item) {
  const auto it = std::lower_bound(order.begin(), order.end(), item);
  if (it != order.end() && *it == item) order.erase(it);
}
void order_insert(std::vector<OrderItem>& order, const OrderItem& item) {
  order.insert(std::upper_bound(order.begin(), order.end(), item), item);
}

void raw_put_entry(QI_FILE& f, int i, const Entry& e) {
  std::uint8_t* p = f.chunk[kQKDR].data.data() + static_cast<std::size_t>(i) * f.EntryBytes();
  if (f.key_width == 4) f.Put32(p, e.key); else f.Put16(p, e.key);
  f.Put32(p + f.key_width, e.offset);
  f.Put32(p + f.key_width + 4, e.length);
  mark_dirty(f, i);
}

// Sets a counted entry (i below the count); the sorted lists follow it.
void put_entry(QI_FILE& f, int i, const Entry& e) {
  const Entry old = get_entry(f, i);
  if (old.key != e.key) f.key_order_valid = false;
  if (old.offset != e.offset && f.offset_order_valid) {
    order_erase(f.offset_order, OrderItem(old.offset, i));
    order_insert(f.offset_order, OrderItem(e.offset, i));
  }
  raw_put_entry(f, i, e);
}

// The directory sorted by key (the first entry of a key first).
const std::vector<OrderItem>& key_order(QI_FILE& f) {
  if (!f.key_order_valid || f.key_order.size() != f.char_count) {
    f.key_order.resize(f.char_count);
    for (std::uint32_t i = 0; i < f.char_count; ++i)
      f.key_order[i] = {get_entry(f, static_cast<int>(i)).key, static_cast<int>(i)};
    std::sort(f.key_order.begin(), f.key_order.end());
    f.key_order_valid = true;
  }
  return f.key_order;
}

// The directory sorted by record offset (ties by entry).
const std::vector<OrderItem>& offset_order(QI_FILE& f) {
  if (!f.offset_order_valid || f.offset_order.size() != f.char_count) {
    f.offset_order.resize(f.char_count);
    for (std::uint32_t i = 0; i < f.char_count; ++i)
      f.offset_order[i] = {get_entry(f, static_cast<int>(i)).offset, static_cast<int>(i)};
    std::sort(f.offset_order.begin(), f.offset_order.end());
    f.offset_order_valid = true;
  }
  return f.offset_order;
}

// Every record offset reduced by `by`, entry `moved` (if any) set to `moved_to`: the
// sorted offsets keep their order (the moved record goes behind all others).
void shift_offsets(QI_FILE& f, std::uint32_t by, int moved, std::uint32_t moved_to) {
  const bool ordered = f.offset_order_valid && f.offset_order.size() == f.char_count;
  const std::uint32_t moved_from = moved >= 0 ? get_entry(f, moved).offset : 0;
  for (std::uint32_t i = 0; i < f.char_count; ++i) {
    Entry o = get_entry(f, static_cast<int>(i));
    o.offset = static_cast<int>(i) == moved ? moved_to : o.offset - by;
    raw_put_entry(f, static_cast<int>(i), o);
  }
  if (!ordered) {
    f.offset_order_valid = false;
    return;
  }
  if (moved >= 0) order_erase(f.offset_order, OrderItem(moved_from, moved));
  for (OrderItem& it : f.offset_order) it.first -= by;
  if (moved >= 0) order_insert(f.offset_order, OrderItem(moved_to, moved));
  f.offset_order_valid = std::is_sorted(f.offset_order.begin(), f.offset_order.end());
}

// A new entry behind the last; a sorted key list stays sorted (a font written in
// number order appends at its end), so that writing n characters is not n sorts.
int add_entry(QI_FILE& f, const Entry& e) {
  const bool keys = f.key_order_valid && f.key_order.size() == f.char_count;
  const bool offsets = f.offset_order_valid && f.offset_order.size() == f.char_count;
  const int idx = static_cast<int>(f.char_count);
  raw_put_entry(f, idx, e);
  ++f.char_count;
  if (keys) order_insert(f.key_order, OrderItem(e.key, idx));
  if (offsets) order_insert(f.offset_order, OrderItem(e.offset, idx));
  f.key_order_valid = keys;
  f.offset_order_valid = offsets;
  return idx;
}

// Takes entry idx out: the last entry moves into its slot, the last slot is cleared.
void remove_entry(QI_FILE& f, int idx) {
  const int last = static_cast<int>(f.char_count) - 1;
  const Entry gone = get_entry(f, idx), moved = get_entry(f, last);
  const bool offsets = f.offset_order_valid && f.offset_order.size() == f.char_count;
  raw_put_entry(f, idx, moved);
  raw_put_entry(f, last, Entry{0, 0, 0});
  --f.char_count;
  f.key_order_valid = false;
  if (offsets) {
    order_erase(f.offset_order, OrderItem(gone.offset, idx));
    if (last != idx) {
      order_erase(f.offset_order, OrderItem(moved.offset, last));
      order_insert(f.offset_order, OrderItem(moved.offset, idx));
    }
  }
  f.offset_order_valid = offsets;
}

int find_key(QI_FILE& f, std::uint32_t key) {
  const auto& order = key_order(f);
  const auto it = std::lower_bound(order.begin(), order.end(), std::pair<std::uint32_t, int>(key, -1));
  return it != order.end() && it->first == key ? it->second : -1;
}

// The entry of the smallest key above n, of the largest key below n (and above 0).
int next_key(QI_FILE& f, std::uint32_t n) {
  const auto& order = key_order(f);
  const auto it = std::upper_bound(order.begin(), order.end(),
                                   std::pair<std::uint32_t, int>(n, std::numeric_limits<int>::max()));
  return it != order.end() ? it->second : -1;
}
int previous_key(QI_FILE& f, std::uint32_t n) {
  const auto& order = key_order(f);
  auto it = std::lower_bound(order.begin(), order.end(), std::pair<std::uint32_t, int>(n, -1));
  if (it == order.begin()) return -1;
  const std::uint32_t k = std::prev(it)->first;
  if (k == 0) return -1;
  return std::lower_bound(order.begin(), order.end(), std::pair<std::uint32_t, int>(k, -1))->second;
}

int lowest_record(QI_FILE& f) {
  const auto& order = offset_order(f);
  return order.empty() ? -1 : order.front().second;
}

// The offset of the first record that starts after `offset`, ~0 when none does.
std::uint64_t next_record_offset(QI_FILE& f, std::uint32_t offset) {
  const auto& order = offset_order(f);
  const auto it = std::upper_bound(order.begin(), order.end(),
                                   OrderItem(offset, std::numeric_limits<int>::max()));
  return it == order.end() ? ~0ull : it->first;
}

std::uint32_t directory_length(const QI_FILE& f) {
  return std::max<std::uint32_t>(f.char_count, 1) * static_cast<std::uint32_t>(f.EntryBytes());
}

bool ensure_directory(QI_FILE& f, std::uint32_t entries) {
  const std::size_t need = static_cast<std::size_t>(std::max<std::uint32_t>(entries, 1)) * f.EntryBytes();
  auto& d = f.chunk[kQKDR].data;
  if (d.size() >= need) return true;
  try {
    std::size_t size = d.size();
    while (size < need) size += kDirectoryStep;
    d.resize(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// FOHD from the metrics and the count.
void store_fohd(QI_FILE& f) {
  auto& d = f.chunk[kFOHD].data;
  if (d.size() < 132) d.resize(132, 0);
  const QI_METRICS& m = f.metrics;
  f.Put32(&d[92], static_cast<std::uint32_t>(m.em_size > 0 ? m.em_size : 15000));
  f.Put32(&d[96], static_cast<std::uint32_t>(m.cap_height));
  f.Put32(&d[100], static_cast<std::uint32_t>(m.x_height));
  f.Put32(&d[104], static_cast<std::uint32_t>(m.distance));
  f.Put16(&d[108], static_cast<std::uint16_t>(m.angle));
  f.Put16(&d[110], static_cast<std::uint16_t>(m.value2));
  f.Put32(&d[112], static_cast<std::uint32_t>(m.xmin));
  f.Put32(&d[116], static_cast<std::uint32_t>(m.xmax));
  f.Put32(&d[120], static_cast<std::uint32_t>(m.ymin));
  f.Put32(&d[124], static_cast<std::uint32_t>(m.ymax));
  f.Put32(&d[128], f.char_count);
  f.chunk[kFOHD].length = static_cast<std::uint32_t>(d.size());
}

void build_header(QI_FILE& f) {
  auto& h = f.header.data;
  if (h.size() < kHeaderBytes) h.resize(kHeaderBytes, 0);
  f.Put32(&h[8], f.file_length);
  f.Put32(&h[12], 96);
  for (int i = 0; i < kChunkCount; ++i) {
    std::uint8_t* p = &h[16 + 12 * i];
    std::memcpy(p, kTags[i], 4);
    f.Put32(p + 4, f.chunk[i].offset);
    f.Put32(p + 8, f.chunk[i].length);
  }
}

// Keeps the image of the front bytes on the disk up to date with a write.
void note_write(QI_FILE& f, std::uint64_t pos, const void* data, std::size_t n) {
  auto& img = f.front_on_disk;
  if (pos >= img.size() || n == 0) return;
  const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, img.size() - pos));
  std::memcpy(img.data() + pos, data, k);
}

int write_noted(QI_FILE& f, std::uint64_t pos, const void* data, std::size_t n) {
  const int st = write_at(f, f.fp, pos, data, n);
  if (st == kOk) note_write(f, pos, data, n);
  else f.front_on_disk.clear();
  return st;
}

int write_header(QI_FILE& f) {
  build_header(f);
  return write_noted(f, 0, f.header.data.data(), kHeaderBytes);
}

// Writes n bytes at pos, or where the disk's bytes are known only the runs of them that
// differ (nothing when none does).
void find_runs(const std::uint8_t* now, const std::uint8_t* old, std::size_t n, std::size_t base,
               std::vector<std::pair<std::size_t, std::size_t>>& runs);
int write_changed(QI_FILE& f, std::uint64_t pos, const std::uint8_t* data, std::size_t n) {
  const std::vector<std::uint8_t>& img = f.front_on_disk;
  if (pos + n > img.size()) return write_noted(f, pos, data, n);
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  find_runs(data, img.data() + pos, n, static_cast<std::size_t>(pos), runs);
  for (const auto& r : runs)
    if (int st = write_noted(f, r.first, data + (r.first - pos), r.second)) return st;
  return kOk;
}

void build_finf(QI_FILE& f) {
  auto& d = f.chunk[kFINF].data;
  d.clear();
  for (std::size_t slot = 0; slot < f.finf.items.size(); ++slot) {
    const QI_INFO& it = f.finf.items[slot];
    const std::uint32_t id = static_cast<std::uint32_t>(slot + 1);
    if (it.length <= 0 || id > 0xFFFF) continue;
    std::size_t vlen = it.kind == kNumber ? 4 : it.text.size();
    vlen = std::min<std::size_t>(vlen, 65528);
    const std::size_t n = 4 + (vlen + 3) / 4 * 4;
    const std::size_t at = d.size();
    d.resize(at + n, 0);
    f.Put16(&d[at], id);
    f.Put16(&d[at + 2], static_cast<std::uint32_t>(n));
    if (it.kind == kNumber) f.Put32(&d[at + 4], static_cast<std::uint32_t>(it.number));
    else if (vlen) std::memcpy(&d[at + 4], it.text.data(), vlen);
  }
  if (d.size() <= 4) d.clear();
  f.chunk[kFINF].length = static_cast<std::uint32_t>(d.size());
}

void build_pairs(QI_FILE& f, int which, const QI_PAIRS& p) {
  auto& d = f.chunk[which].data;
  d.assign(static_cast<std::size_t>(p.count) * 4, 0);
  for (int i = 0; i < p.count; ++i) {
    f.Put16(&d[4 * i], static_cast<std::uint16_t>(p.first[i]));
    f.Put16(&d[4 * i + 2], static_cast<std::uint16_t>(p.second[i]));
  }
  f.chunk[which].length = static_cast<std::uint32_t>(d.size());
}

void read_pairs(const QI_FILE& f, int which, QI_PAIRS& p) {
  const auto& d = f.chunk[which].data;
  const int n = static_cast<int>(std::min<std::size_t>(f.chunk[which].length, d.size()) / 4);
  p.count = p.capacity = n;
  p.first.assign(n, 0);
  p.second.assign(n, 0);
  for (int i = 0; i < n; ++i) {
    p.first[i] = static_cast<std::int16_t>(f.Get16(&d[4 * i]));
    p.second[i] = static_cast<std::int16_t>(f.Get16(&d[4 * i + 2]));
  }
}

void default_fogl(QI_FILE& f) {
  const QI_METRICS& m = f.metrics;
  const std::int16_t firsts[4] = {clamp16(m.cap_height), clamp16(m.x_height), 0,
                                  clamp16(-static_cast<double>(m.distance))};
  f.fogl = QI_PAIRS{};
  f.fogl.count = f.fogl.capacity = 4;
  f.fogl.first.assign(firsts, firsts + 4);
  f.fogl.second.assign(4, 0);
}

void read_finf(QI_FILE& f) {
  const auto& d = f.chunk[kFINF].data;
  const std::size_t len = std::min<std::size_t>(f.chunk[kFINF].length, d.size());
  f.finf.Grow(kInfoSlots);
  std::size_t pos = 0;
  while (pos + 4 <= len) {
    const int id = f.Get16(&d[pos]);
    const std::size_t n = f.Get16(&d[pos + 2]);
    if (n < 4 || pos + n > len) break;  // a broken item ends the list
    if (id > 0 && f.finf.Grow(id)) {
      QI_INFO& it = f.finf.items[id - 1];
      it = QI_INFO{};
      it.id = static_cast<std::int16_t>(id);
      it.kind = qifile_item_kind(id);
      if (it.kind == kNumber && n >= 8) {
        it.number = static_cast<std::int32_t>(f.Get32(&d[pos + 4]));
        it.length = 4;
      } else {
        if (it.kind == kNumber) it.kind = kOther;
        it.text.assign(reinterpret_cast<const char*>(&d[pos + 4]), n - 4);
        it.length = static_cast<std::uint16_t>(n - 4);
        if (it.kind == kLines)
          it.lines = static_cast<std::uint16_t>(std::count(it.text.begin(), it.text.end(), '\n'));
      }
    }
    pos += n;
  }
}

void fill_front_chunks(QI_FILE& f) {
  today(&f.chunk[kFOHD].data[86], f);
  store_fohd(f);
  build_finf(f);
  build_pairs(f, kFORT, f.fort);
  build_pairs(f, kFOGL, f.fogl);
  f.chunk[kQKDR].length = directory_length(f);
  ensure_directory(f, f.char_count);
}

void free_front_buffers(QI_FILE& f) {
  for (int i : {kFINF, kFORT, kFOGL}) {
    f.chunk[i].data.clear();
    f.chunk[i].data.shrink_to_fit();
  }
}

// Lays the chunks before QKDT one after another from offset 112; returns their end.
std::uint64_t assign_front(QI_FILE& f) {
  std::uint64_t pos = kHeaderBytes;
  for (int i = 0; i < kQKDT; ++i) {
    f.chunk[i].offset = static_cast<std::uint32_t>(pos);
    pos += f.chunk[i].length;
  }
  return pos;
}

int write_front(QI_FILE& f) {
  for (int i = 0; i < kQKDT; ++i) {
    const QI_CHUNK& c = f.chunk[i];
    if (int st = write_at(f, f.fp, c.offset, c.data.data(), c.length)) return st;
  }
  return kOk;
}

int trim_file(QI_FILE& f) {
  f.copy_past_end = false;
  if (physical_size(f.fp) <= f.file_length) return kOk;
  if (f.journal)
    if (int st = f.journal->before_truncate(f.file_length)) return st == save_journal::kNoJournal ? kNoJournal : kWriteError;
  // (Bytes past the length are not part of the file: a cut that fails leaves them.)
  if (ftruncate(fileno(f.fp), static_cast<off_t>(f.file_length)) != 0) { /* kept */ }
  return kOk;
}

// Starts the save of a call that writes the file (0, or 25 when the folder cannot hold
// the journal); a call after a failed one gets that one's status.
int begin_save(QI_FILE& f) {
  if (f.failed) return f.failed;
  if (!f.journal) return kOk;
  f.journal->allow_unprotected(f.options.unprotected_saves);
  const int st = f.journal->begin();
  return st == save_journal::kNoJournal ? kNoJournal : st ? kWriteError : kOk;
}

// Ends the writes of a call: kept (the file synced, the journal removed) when the call
// succeeded, else undone, and the status stays with the object.
int finish_save(QI_FILE& f, int st) {
  save_journal::Journal* j = f.journal.get();
  if (!j || !(j->active() || j->broken())) return st;
  if (!j->touched() && !j->broken()) {
    j->commit();  // nothing written: the journal goes
    return st;
  }
  if (st == kOk && j->commit() == 0) {
    f.disk_count = f.char_count;
    return kOk;
  }
  if (st == kOk) st = kWriteError;
  j->rollback();  // when that fails too, the journal stays and the next open rolls back
  if (!f.failed && st != kNoJournal) f.failed = st;
  return st;
}

// Room for the directory in front of the data: its entries exactly (one zero entry in
// a file without characters, the 296-byte new file). The data follows the directory
// directly; a new entry on disk makes its room by moving the lowest record to the end.
std::uint64_t room_for(const QI_FILE& f, std::uint32_t count) {
  return static_cast<std::uint64_t>(std::max<std::uint32_t>(count, 1)) * f.EntryBytes();
}

// Makes the data start at `need` or later so that the directory ends in front of it.
// Unused bytes at the data's head are given up first; else the record lowest in the
// data is copied to the data's end, the data's start advances past its old place and
// every offset is reduced by the advance. A record is longer than a directory entry,
// so one move per new entry is the rule; the loop also covers records sharing an offset.
int make_directory_room(QI_FILE& f, std::uint64_t need) {
  QI_CHUNK& dt = f.chunk[kQKDT];
  QI_CHUNK& dr = f.chunk[kQKDR];
  bool moved = false;
  for (std::uint32_t round = 0; need > dt.offset; ++round) {
    const int low = lowest_record(f);
    if (low < 0 || round > f.char_count) {
      // No record in the way (the data holds only unused bytes): it starts later.
      if (low >= 0) return kDirectoryFull;
      const std::uint64_t skip = need - dt.offset;
      dt.length = skip < dt.length ? static_cast<std::uint32_t>(dt.length - skip) : 0;
      dt.offset = static_cast<std::uint32_t>(need);
      f.file_length = std::max<std::uint32_t>(f.file_length, dt.offset + dt.length);
      moved = true;
      break;
    }
    const Entry e = get_entry(f, low);
    if (static_cast<std::uint64_t>(dt.offset) + e.offset >= need) {
      // Unused bytes at the data's head make the room: nothing moves.
      const std::uint32_t drop = static_cast<std::uint32_t>(need - dt.offset);
      shift_offsets(f, drop, -1, 0);
      dt.length -= drop;
      dt.offset = static_cast<std::uint32_t>(need);
      moved = true;
      break;
    }
    std::uint64_t advance = static_cast<std::uint64_t>(e.offset) + e.length;
    const auto& order = offset_order(f);  // order[0] is the lowest record
    if (order.size() > 1) advance = std::min<std::uint64_t>(advance, order[1].first);
    const std::uint64_t end = static_cast<std::uint64_t>(dt.offset) + dt.length;
    if (end + e.length > 0xFFFFFFFFull) return kDirectoryFull;
    // The copy lands behind the data, outside the bytes in front of it.
    if (int st = copy_bytes(f, f.fp, static_cast<std::uint64_t>(dt.offset) + e.offset, f.fp, end, e.length)) {
      f.front_on_disk.clear();
      return st;
    }
    shift_offsets(f, static_cast<std::uint32_t>(advance), low, static_cast<std::uint32_t>(dt.length - advance));
    dt.length = static_cast<std::uint32_t>(dt.length + e.length - advance);
    dt.offset = static_cast<std::uint32_t>(dt.offset + advance);
    f.file_length = std::max<std::uint32_t>(f.file_length, dt.offset + dt.length);
    moved = true;
  }
  if (!moved) return kOk;
  // Every offset changed: the whole directory and the data's new start must reach the
  // disk together, in one write from the header to the directory's end when the bytes
  // between are known (else the directory, then the header).
  std::vector<std::uint8_t>& img = f.front_on_disk;
  const std::size_t entries = static_cast<std::size_t>(f.char_count) * f.EntryBytes();
  build_header(f);
  int st = kOk;
  if (img.size() >= dr.offset && dr.offset >= kHeaderBytes) {
    std::vector<std::uint8_t> front(img.begin(), img.begin() + dr.offset);
    std::memcpy(front.data(), f.header.data.data(), kHeaderBytes);
    front.insert(front.end(), dr.data.begin(), dr.data.begin() + static_cast<std::ptrdiff_t>(entries));
    st = write_noted(f, 0, front.data(), front.size());
  } else {
    if (entries > 0) st = write_noted(f, dr.offset, dr.data.data(), entries);
    if (!st) st = write_header(f);
  }
  if (st) return st;
  // The bytes now in front of the data that were data before, as the disk holds them.
  if (!img.empty() && img.size() < dt.offset) {
    const std::size_t old = img.size();
    img.resize(dt.offset);
    if (read_at(f.fp, old, img.data() + old, img.size() - old) != kOk) img.clear();
  }
  return kOk;
}

int write_zeros(QI_FILE& f, std::FILE* fp, std::uint64_t from, std::uint64_t to) {
  if (to <= from) return kOk;
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(to - from), 0);
  return write_at(f, fp, from, zeros.data(), zeros.size());
}

// kNotFound when a directory entry names bytes outside the data chunk (as a read of
// that character reports), else kOk.
int directory_status(const QI_FILE& f) {
  const std::uint64_t data = f.chunk[kQKDT].length;
  for (std::uint32_t i = 0; i < f.char_count; ++i) {
    const Entry e = get_entry(f, static_cast<int>(i));
    if (static_cast<std::uint64_t>(e.offset) + e.length > data) return kNotFound;
  }
  return kOk;
}

// Runs of bytes that differ between `now` and `old` (old == null: every byte differs)
// over n bytes placed at `base`, as (position, length); a run takes in unchanged
// stretches shorter than 64 bytes.
void find_runs(const std::uint8_t* now, const std::uint8_t* old, std::size_t n, std::size_t base,
               std::vector<std::pair<std::size_t, std::size_t>>& runs) {
  constexpr std::size_t kJoin = 64;
  const std::size_t first = runs.size();
  std::size_t i = 0;
  while (i < n) {
    if (old) {
      // Whole equal blocks are passed by memcmp.
      while (i + kJoin <= n && std::memcmp(now + i, old + i, kJoin) == 0) i += kJoin;
      while (i < n && now[i] == old[i]) ++i;
      if (i >= n) break;
    }
    std::size_t j = i + 1, same = 0;
    while (j < n && same < kJoin) {
      same = old && now[j] == old[j] ? same + 1 : 0;
      ++j;
    }
    const std::size_t end = j - same;
    if (runs.size() > first && runs.back().first + runs.back().second + kJoin > base + i)
      runs.back().second = base + end - runs.back().first;
    else
      runs.emplace_back(base + i, end - i);
    i = end;
  }
}

// The bytes in front of the data at `start` as they must stand after a save: the
// header, the chunks laid one after another, the directory's entries and zeros up to
// the data. Only what differs from the disk is written. With the layout unchanged
// since the disk was last known, only the chunks before the directory, the directory
// entries changed since and the zeros behind the directory are compared. Else the
// whole front is compared, the header written last, or where the data's start moves
// with the directory, header and directory in one write (a cut between them would
// leave every offset pointing at the wrong bytes).
int write_front_changes(QI_FILE& f, std::uint64_t start) {
  const QI_CHUNK& dr = f.chunk[kQKDR];
  std::vector<std::uint8_t>& img = f.front_on_disk;
  const std::uint8_t* head = f.header.data.data();
  const std::size_t entries = static_cast<std::size_t>(f.char_count) * f.EntryBytes();
  const std::size_t dir_end = dr.offset + entries;
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  // The chunk offsets (and the lengths of the chunks before the directory) as the disk
  // holds them: the directory entries are then where they were.
  bool same_layout = img.size() == start && img.size() >= kHeaderBytes && dir_end <= start;
  for (int i = 0; same_layout && i <= kQKDT; ++i) {
    const std::size_t at = 16 + 12 * static_cast<std::size_t>(i);
    if (std::memcmp(head + at, img.data() + at, i < kQKDR ? 12 : 8) != 0) same_layout = false;
  }
  if (same_layout) {
    // Each region compared and written from its own bytes.
    auto region = [&](const std::uint8_t* now, std::size_t at, std::size_t n) {
      runs.clear();
      find_runs(now, img.data() + at, n, at, runs);
      for (const auto& r : runs)
        if (int st = write_noted(f, r.first, now + (r.first - at), r.second)) return st;
      return static_cast<int>(kOk);
    };
    // A header that only lengthens the directory, the data or the file goes first (the
    // bytes it takes in are not yet named by any entry); then the entries, so that a
    // new one is there before the count in FOHD takes it in; then the other chunks;
    // a header that shortens something goes last.
    auto length_at = [&](const std::uint8_t* h, std::size_t at) { return f.Get32(h + at); };
    const bool grows = length_at(head, 8) >= length_at(img.data(), 8) &&
                       length_at(head, 96) >= length_at(img.data(), 96) &&
                       length_at(head, 108) >= length_at(img.data(), 108);
    if (grows)
      if (int st = region(head, 0, kHeaderBytes)) return st;
    const std::size_t from = std::min<std::size_t>(f.dir_dirty_from, f.char_count) * f.EntryBytes();
    const std::size_t to = std::min<std::size_t>(f.dir_dirty_to, f.char_count) * f.EntryBytes();
    if (from < to)
      if (int st = region(dr.data.data() + from, dr.offset + from, to - from)) return st;
    static const std::uint8_t zeros[4096] = {};
    for (std::size_t at = dir_end; at < start; at += sizeof zeros)
      if (int st = region(zeros, at, std::min<std::size_t>(sizeof zeros, start - at))) return st;
    for (int i = 0; i < kQKDR; ++i) {
      const QI_CHUNK& c = f.chunk[i];
      if (c.length)
        if (int st = region(c.data.data(), c.offset, c.length)) return st;
    }
    return grows ? static_cast<int>(kOk) : region(head, 0, kHeaderBytes);
  }
  std::vector<std::uint8_t> front(static_cast<std::size_t>(start), 0);
  std::memcpy(front.data(), head, kHeaderBytes);
  for (int i = 0; i < kQKDT; ++i) {
    const QI_CHUNK& c = f.chunk[i];
    if (c.length) std::memcpy(front.data() + c.offset, c.data.data(), c.length);
  }
  const bool known = img.size() >= kHeaderBytes;
  const std::size_t common = std::min(img.size(), front.size());
  // The data's start as the disk's header gives it, and as it will be.
  const bool data_moves = !known || std::memcmp(head + 104, img.data() + 104, 4) != 0;
  find_runs(front.data() + kHeaderBytes, known ? img.data() + kHeaderBytes : nullptr,
            common > kHeaderBytes ? common - kHeaderBytes : 0, kHeaderBytes, runs);
  if (front.size() > std::max<std::size_t>(common, kHeaderBytes)) {
    const std::size_t from = std::max<std::size_t>(common, kHeaderBytes);
    find_runs(front.data() + from, nullptr, front.size() - from, from, runs);
  }
  const bool header_changes = !known || std::memcmp(head, img.data(), kHeaderBytes) != 0;
  int st = kOk;
  if (data_moves && header_changes && !runs.empty()) {
    const std::size_t end = runs.back().first + runs.back().second;
    st = write_at(f, f.fp, 0, front.data(), end);
  } else {
    for (const auto& r : runs)
      if ((st = write_at(f, f.fp, r.first, front.data() + r.first, r.second))) break;
    if (!st && header_changes) st = write_at(f, f.fp, 0, front.data(), kHeaderBytes);
  }
  if (st) return st;
  img = std::move(front);
  return kOk;
}

// Whether the disk holds characters that a save cut off in place could damage (the
// character count of FOHD as last written; unknown counts as yes, but for the first
// save of a file just created).
bool disk_holds_characters(const QI_FILE& f) {
  const std::vector<std::uint8_t>& img = f.front_on_disk;
  const std::uint32_t at = f.chunk[kFOHD].offset + 128;
  if (img.empty() && f.open_type == 2 && f.file_length <= kNewFileBytes) return false;
  if (img.size() < kHeaderBytes || static_cast<std::uint64_t>(at) + 4 > img.size()) return true;
  return f.Get32(img.data() + at) > 0;
}

// Memory mode: the whole file (front up to `start`, then the data from memory) written
// to path + "_REO", which then takes the old file's place; a failure before that leaves
// the old file as it was (and the object on it).
int save_through_temp(QI_FILE& f, std::uint64_t start) {
  const QI_CHUNK& dt = f.chunk[kQKDT];
  const std::string temp = f.path + "_REO";
  std::FILE* t = std::fopen(temp.c_str(), "w+b");
  if (!t) return kCannotOpen;
  flock(fileno(t), LOCK_EX | LOCK_NB);  // the lock goes with the file that takes the path
  std::vector<std::uint8_t> front(static_cast<std::size_t>(start), 0);
  std::memcpy(front.data(), f.header.data.data(), kHeaderBytes);
  for (int i = 0; i < kQKDT; ++i) {
    const QI_CHUNK& c = f.chunk[i];
    if (c.length) std::memcpy(front.data() + c.offset, c.data.data(), c.length);
  }
  int st = write_at(f, t, 0, front.data(), front.size());
  if (!st && dt.length) st = write_at(f, t, start, dt.data.data(), dt.length);
  if (!st && std::fflush(t) != 0) st = kWriteError;
  if (!st && save_journal::sync_unless_unsynced(fileno(t)) != 0) st = kWriteError;
  // The old file is not touched by this save: its journal goes before the new file
  // takes the name (a journal left then would be rolled back over the new file).
  if (!st && f.journal) st = f.journal->commit() ? kWriteError : kOk;
  if (!st && std::rename(temp.c_str(), f.path.c_str()) != 0) st = kCannotRename;
  if (st) {
    std::fclose(t);
    std::remove(temp.c_str());
    return st;
  }
  std::fclose(f.fp);
  f.fp = t;
  if (f.journal) f.journal->set_fd(fileno(t));
  f.front_on_disk = std::move(front);
  return kOk;
}

// Save; a file without characters is saved only when allow_empty. The chunks are laid
// out from offset 112. In memory mode the data follows the directory directly, its
// lowest record first. On disk the data stays where it is: the records that the grown
// chunks in front would overwrite move to the data's end one by one, then the data
// starts at its lowest record.
int save(QI_FILE& f, bool allow_empty) {
  if (f.open_type == 4) return kReadOnly;
  if (f.refuse_writes) return f.refuse_writes;
  if (f.failed) return f.failed;
  if (f.char_count == 0 && !allow_empty) return kNoData;
  if (int st = begin_save(f)) return st;
  fill_front_chunks(f);
  QI_CHUNK& dt = f.chunk[kQKDT];
  const QI_CHUNK& dr = f.chunk[kQKDR];
  assign_front(f);
  const std::uint64_t front_end = static_cast<std::uint64_t>(dr.offset) + room_for(f, f.char_count);
  int st = kOk;
  if (f.mode == 0) {
    if (f.char_count == 0) dt.length = 0;
    for (std::uint32_t round = 0; f.char_count > 0 && round < f.char_count; ++round) {
      const int low = lowest_record(f);
      const Entry e = get_entry(f, low);
      if (static_cast<std::uint64_t>(dt.offset) + e.offset >= front_end) break;
      // The end of the data, or past the front chunks when all of the data lies under them.
      const std::uint64_t end = std::max<std::uint64_t>(static_cast<std::uint64_t>(dt.offset) + dt.length, front_end);
      if (end + e.length > 0xFFFFFFFFull) return kWriteError;
      f.front_on_disk.clear();
      if ((st = copy_bytes(f, f.fp, static_cast<std::uint64_t>(dt.offset) + e.offset, f.fp, end, e.length))) return st;
      put_entry(f, low, Entry{e.key, static_cast<std::uint32_t>(end - dt.offset), e.length});
      dt.length = static_cast<std::uint32_t>(end - dt.offset + e.length);
    }
  }
  std::uint32_t shift = 0;
  if (f.char_count > 0) shift = get_entry(f, lowest_record(f)).offset;
  const std::uint32_t length = f.char_count > 0 ? dt.length - shift : 0;
  const std::uint64_t start =
      f.mode == 0 && f.char_count > 0 ? static_cast<std::uint64_t>(dt.offset) + shift : front_end;
  if (start < front_end) return kWriteError;  // a record still lies under the front chunks
  if (start + length > 0xFFFFFFFFull) return kWriteError;
  if (f.mode == 1 && shift > 0) {
    std::memmove(dt.data.data(), dt.data.data() + shift, length);
    f.data_on_disk_at = ~0ull;
  }
  if (shift) shift_offsets(f, shift, -1, 0);
  dt.offset = static_cast<std::uint32_t>(start);
  dt.length = length;
  f.file_length = static_cast<std::uint32_t>(start + length);
  build_header(f);
  if (f.mode == 1 && f.data_on_disk_at != dt.offset && disk_holds_characters(f)) {
    // The data moves on the disk: written in place it would lie under the old
    // directory's offsets until the new header and directory are there, so the file
    // is written anew beside the old one and takes its place.
    if ((st = save_through_temp(f, start))) return st;
  } else {
  // In memory mode the data first (all of it when the disk does not hold it at this
  // offset, else the range written since the last save), so that no directory entry
  // on the disk names a record before the record is there.
  if (f.mode == 1 && dt.length) {
    std::uint64_t from = 0, to = dt.length;
    if (f.data_on_disk_at == dt.offset) {
      from = std::min<std::uint64_t>(f.data_dirty_from, dt.length);
      to = std::min<std::uint64_t>(f.data_dirty_to, dt.length);
    }
    if (from < to && (st = write_at(f, f.fp, dt.offset + from, dt.data.data() + from, to - from))) {
      f.front_on_disk.clear();
      return st;
    }
  }
  if ((st = write_front_changes(f, start))) {
    f.front_on_disk.clear();
    return st;
  }
  if ((st = trim_file(f))) return st;
  }
  free_front_buffers(f);
  f.data_on_disk_at = f.mode == 1 ? dt.offset : ~0ull;
  f.data_dirty_from = ~0ull;
  f.data_dirty_to = 0;
  f.dir_dirty_from = ~0u;
  f.dir_dirty_to = 0;
  return kOk;
}

// Writes the file anew through path + "_REO" and puts it in the old file's place.
int rewrite_through_temp(QI_FILE& f) {
  const std::string temp = f.path + "_REO";
  f.front_on_disk.clear();
  f.data_on_disk_at = ~0ull;
  std::FILE* t = std::fopen(temp.c_str(), "w+b");
  if (!t) return kCannotOpen;
  flock(fileno(t), LOCK_EX | LOCK_NB);  // the lock goes with the file that takes the path
  fill_front_chunks(f);
  QI_CHUNK& dt = f.chunk[kQKDT];
  const std::uint32_t old_data = dt.offset;
  assign_front(f);
  const QI_CHUNK& dr = f.chunk[kQKDR];
  const std::uint64_t front = static_cast<std::uint64_t>(dr.offset) + room_for(f, f.char_count);
  int st = kOk;
  if (front + dt.length > 0xFFFFFFFFull) st = kWriteError;
  std::FILE* old = f.fp;
  if (!st) {
    dt.offset = static_cast<std::uint32_t>(front);
    f.file_length = static_cast<std::uint32_t>(front + dt.length);
    f.fp = t;
    st = write_front(f);
    if (!st) st = write_zeros(f, t, static_cast<std::uint64_t>(dr.offset) + dr.length, front);
    if (!st) st = copy_bytes(f, old, old_data, t, dt.offset, dt.length);
    if (!st) st = write_header(f);
    if (!st && std::fflush(t) != 0) st = kWriteError;
    if (!st && save_journal::sync_unless_unsynced(fileno(t)) != 0) st = kWriteError;
    if (!st && f.journal) st = f.journal->commit() ? kWriteError : kOk;
  }
  if (st) {
    std::fclose(t);
    std::remove(temp.c_str());
    f.fp = old;
    dt.offset = old_data;
    return st;
  }
  // rename() replaces the old file in one step: no moment without a whole file.
  if (std::rename(temp.c_str(), f.path.c_str()) != 0) {
    // The old file is still whole under its name: drop the rewritten copy.
    std::fclose(t);
    std::remove(temp.c_str());
    f.fp = old;
    dt.offset = old_data;
    return kCannotRename;
  }
  std::fclose(old);
  if (f.journal) f.journal->set_fd(fileno(t));
  free_front_buffers(f);
  return kOk;
}

struct Span {
  std::uint64_t begin, end;
  int chunk;
};

// Layout check of a file opened for update; repairs it when needed.
int check_layout(QI_FILE& f) {
  const QI_CHUNK& dt = f.chunk[kQKDT];
  const QI_CHUNK& dr = f.chunk[kQKDR];
  const auto end = [](const QI_CHUNK& c) { return static_cast<std::uint64_t>(c.offset) + c.length; };
  bool data_last = true, dir_before = end(dr) <= dt.offset && dr.offset >= kHeaderBytes;
  for (int i = 0; i < kQKDT; ++i)
    if (f.chunk[i].length && end(f.chunk[i]) > dt.offset) data_last = false;
  for (int i = 0; i < kQKDR; ++i)
    if (f.chunk[i].length && end(f.chunk[i]) > dr.offset) dir_before = false;
  bool front_ok = true;
  std::vector<Span> spans;
  for (int i = 0; i < kQKDR; ++i)
    if (f.chunk[i].length) spans.push_back({f.chunk[i].offset, end(f.chunk[i]), i});
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (spans[i].begin < kHeaderBytes) front_ok = false;
    if (i + 1 < spans.size() && spans[i].end > spans[i + 1].begin) front_ok = false;
  }
  std::uint64_t first_group_end = 0, second_group_begin = ~0ull;
  for (const Span& s : spans) {
    if (s.chunk <= kSCAL) first_group_end = std::max(first_group_end, s.end);
    else second_group_begin = std::min(second_group_begin, s.begin);
  }
  if (first_group_end > second_group_begin) front_ok = false;
  if (data_last && dir_before && front_ok) {
    // Empty chunks take the position after the chunks before them.
    std::uint64_t pos = kHeaderBytes;
    for (int i = 0; i < kQKDR; ++i) {
      if (f.chunk[i].length == 0) f.chunk[i].offset = static_cast<std::uint32_t>(pos);
      else pos = end(f.chunk[i]);
    }
    // Empty data starts right behind the directory, wherever the header put it.
    if (f.chunk[kQKDT].length == 0) {
      f.chunk[kQKDT].offset = static_cast<std::uint32_t>(end(dr));
      f.file_length = f.chunk[kQKDT].offset;
    }
    // Written only where it differs from the disk's; where no journal can be made beside
    // the file, the next save writes it (and reports that first).
    build_header(f);
    std::uint8_t disk[kHeaderBytes];
    if (read_at(f.fp, 0, disk, kHeaderBytes) == kOk && std::memcmp(disk, f.header.data.data(), kHeaderBytes) == 0)
      return kOk;
    const int st = write_header(f);
    return st == kNoJournal ? kOk : st ? kBadLayout : kOk;
  }
  int st;
  if (!data_last || !dir_before || f.char_count < 5 || f.file_length < 10000)
    st = rewrite_through_temp(f);
  else
    st = save(f, true);
  return st ? kBadLayout : kOk;
}

void set_new_layout(QI_FILE& f) {
  f.header.data.assign(kHeaderBytes, 0);
  std::memcpy(f.header.data.data(), "QI", 2);
  f.Put16(&f.header.data[2], 257);
  f.fdbl[0] = 259, f.fdbl[1] = 4, f.fdbl[2] = 2, f.fdbl[3] = 28;
  f.key_width = 4;
  f.block_size = 28;
  auto& fd = f.chunk[kFDBL].data;
  fd.assign(8, 0);
  for (int i = 0; i < 4; ++i) f.Put16(&fd[2 * i], f.fdbl[i]);
  f.chunk[kFDBL].length = 8;
  auto& fo = f.chunk[kFOHD].data;
  fo.assign(132, 0);
  std::memset(fo.data(), ' ', 80);
  today(&fo[80], f);
  today(&fo[86], f);
  f.metrics = QI_METRICS{};
  auto& sc = f.chunk[kSCAL].data;
  sc.assign(16, 0);
  f.Put16(&sc[4], 15000);
  f.Put16(&sc[6], 15000);
  f.chunk[kSCAL].length = 16;
  default_fogl(f);
  f.fort = QI_PAIRS{};
  f.finf.items.clear();
  f.finf.Grow(kInfoSlots);
  f.chunk[kQKDR].data.assign(kDirectoryStep + 12, 0);
  f.char_count = 0;
  f.chunk[kQKDT].length = 0;
  f.chunk[kQKDT].offset = kNewFileBytes;
  f.file_length = kNewFileBytes;
}

bool file_exists(const std::string& p) {
  struct stat sb {};
  return stat(p.c_str(), &sb) == 0;
}

int do_open(QI_FILE& f, int command, long memory_size) {
  // A save of the typeface that was cut off is undone first.
  save_journal::recover(f.path);
  if (!f.options.skip_access_tests) {
    if (!file_exists(f.path)) return kMissing;
    if (access(f.path.c_str(), R_OK) != 0) return kNotReadable;
    if (command == kOpenUpdate && access(f.path.c_str(), W_OK) != 0) return kNotWritable;
  }
  f.fp = std::fopen(f.path.c_str(), command == kOpenUpdate ? "r+b" : "rb");
  if (!f.fp) return kCannotOpen;
  // A file open for writing is locked: a second writer is refused.
  if (command == kOpenUpdate && flock(fileno(f.fp), LOCK_EX | LOCK_NB) != 0) return kNotWritable;
  f.open_type = command == kOpenUpdate ? 1 : 4;
  if (command == kOpenUpdate) {
    f.journal = std::make_unique<save_journal::Journal>();
    f.journal->attach(f.path, fileno(f.fp), &f.options.writes_before_failure);
  }
  const std::uint64_t size = physical_size(f.fp);
  std::uint8_t start[16];
  if (size < 16) return kBadDirectory;
  if (int st = read_at(f.fp, 0, start, 16)) return st;
  f.big_endian = !(start[2] == 1 && start[3] == 1);
  const std::uint64_t dlen = f.Get32(start + 12);
  const std::uint64_t hlen = dlen + 16;
  if (hlen > size) return kBadDirectory;
  std::vector<std::uint8_t> raw;
  try {
    raw.resize(static_cast<std::size_t>(hlen));
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  if (int st = read_at(f.fp, 0, raw.data(), raw.size())) return st;
  bool seen[kChunkCount] = {};
  for (std::uint64_t pos = 16; pos + 12 <= hlen; pos += 12) {
    for (int i = 0; i < kChunkCount; ++i) {
      if (seen[i] || std::memcmp(&raw[pos], kTags[i], 4) != 0) continue;
      seen[i] = true;
      f.chunk[i].offset = f.Get32(&raw[pos + 4]);
      f.chunk[i].length = f.Get32(&raw[pos + 8]);
    }
  }
  const QI_CHUNK* c = f.chunk;
  if (c[kFDBL].offset < hlen || c[kFDBL].length < 8 || c[kFOHD].offset < hlen ||
      c[kFOHD].length < 132 || c[kQKDR].offset < hlen || c[kQKDT].offset < hlen)
    return kBadDirectory;
  std::uint64_t last_end = 0;
  for (int i = 0; i < kChunkCount; ++i) {
    const std::uint64_t e = static_cast<std::uint64_t>(c[i].offset) + c[i].length;
    if (c[i].length && e > size) return kBadDirectory;  // truncated file
    last_end = std::max(last_end, e);
  }
  f.header.data.assign(raw.begin(), raw.begin() + std::min<std::size_t>(12, raw.size()));
  f.header.data.resize(kHeaderBytes, 0);
  f.file_length = std::max<std::uint32_t>(static_cast<std::uint32_t>(last_end),
                                          std::min<std::uint32_t>(f.Get32(start + 8),
                                                                  static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFu))));
  try {
    for (int i = 0; i < kQKDT; ++i) {
      auto& d = f.chunk[i].data;
      d.assign(f.chunk[i].length, 0);
      if (int st = read_at(f.fp, f.chunk[i].offset, d.data(), d.size())) return st;
    }
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  const auto& fd = f.chunk[kFDBL].data;
  for (int i = 0; i < 4; ++i) f.fdbl[i] = f.Get16(&fd[2 * i]);
  if (f.fdbl[1] != 4 && f.fdbl[1] != 2) return kBadKeyWidth;
  f.key_width = f.fdbl[1];
  if (f.fdbl[3] != f.key_width + 24) return kBadKeyWidth;
  f.block_size = f.fdbl[3];
  const auto& fo = f.chunk[kFOHD].data;
  f.char_count = f.Get32(&fo[128]);
  if (static_cast<std::uint64_t>(f.char_count) * f.EntryBytes() > c[kQKDR].length) return kBadDirectory;
  QI_METRICS& m = f.metrics;
  m.em_size = static_cast<std::int32_t>(f.Get32(&fo[92]));
  if (m.em_size <= 0) m.em_size = 15000;
  m.cap_height = static_cast<std::int32_t>(f.Get32(&fo[96]));
  m.x_height = static_cast<std::int32_t>(f.Get32(&fo[100]));
  m.distance = static_cast<std::int32_t>(f.Get32(&fo[104]));
  m.angle = static_cast<std::int16_t>(f.Get16(&fo[108]));
  m.value2 = static_cast<std::int16_t>(f.Get16(&fo[110]));
  m.xmin = static_cast<std::int32_t>(f.Get32(&fo[112]));
  m.xmax = static_cast<std::int32_t>(f.Get32(&fo[116]));
  m.ymin = static_cast<std::int32_t>(f.Get32(&fo[120]));
  m.ymax = static_cast<std::int32_t>(f.Get32(&fo[124]));
  // The directory keeps only its counted entries (and room to grow).
  {
    auto& d = f.chunk[kQKDR].data;
    d.resize(static_cast<std::size_t>(f.char_count) * f.EntryBytes());
    if (!ensure_directory(f, f.char_count + 100)) return kNoMemory;
    std::fill(d.begin() + static_cast<std::ptrdiff_t>(f.char_count) * f.EntryBytes(), d.end(), 0);
    f.chunk[kQKDR].length = directory_length(f);
  }
  f.finf.items.clear();
  f.finf.Grow(kInfoSlots);
  if (c[kFINF].length > 4) read_finf(f);
  if (c[kFORT].length >= 4) read_pairs(f, kFORT, f.fort);
  else f.fort = QI_PAIRS{};
  if (c[kFOGL].length >= 4) read_pairs(f, kFOGL, f.fogl);
  else default_fogl(f);
  free_front_buffers(f);
  if (command == kOpenUpdate) {
    today(&f.chunk[kFOHD].data[86], f);
    // A directory that names records outside the data: the file stays as it is (no
    // layout check or repair), its good characters can be read, writes are refused.
    f.refuse_writes = directory_status(f);
    if (!f.refuse_writes)
      if (int st = check_layout(f)) return st;
  }
  QI_CHUNK& dt = f.chunk[kQKDT];
  if (memory_size > 0 && static_cast<std::uint64_t>(memory_size) >= dt.length) {
    try {
      dt.data.assign(static_cast<std::size_t>(memory_size), 0);
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
    if (int st = read_at(f.fp, dt.offset, dt.data.data(), dt.length)) return st;
    f.mode = 1;
    f.data_on_disk_at = dt.offset;
  }
  if (command == kOpenReadOnly && f.mode == 0 && dt.length > 0 && dt.length <= kMaxDataImage) {
    // Read-only: the characters are read from one copy of the data taken now.
    try {
      f.data_image.resize(dt.length);
      if (read_at(f.fp, dt.offset, f.data_image.data(), dt.length) != kOk) f.data_image.clear();
    } catch (const std::bad_alloc&) {
      f.data_image.clear();
    }
  }
  f.disk_count = f.char_count;
  if (command == kOpenUpdate) {
    // The bytes in front of the data as the disk holds them, for the saves to come (none
    // kept when the data is said to start past the end of the file).
    try {
      f.front_on_disk.clear();
      if (dt.offset <= physical_size(f.fp)) f.front_on_disk.assign(dt.offset, 0);
      if (read_at(f.fp, 0, f.front_on_disk.data(), f.front_on_disk.size()) != kOk)
        f.front_on_disk.clear();
    } catch (const std::bad_alloc&) {
      f.front_on_disk.clear();
    }
  }
  return kOk;
}

int do_create(QI_FILE& f, long memory_size) {
  save_journal::recover(f.path);
  const bool exists = file_exists(f.path);
  if (!f.options.skip_access_tests && exists) return kExists;
  // Making the file is the first save: cut off, the new file goes again (or the file
  // it replaces comes back).
  f.journal = std::make_unique<save_journal::Journal>();
  const int old_fd = exists ? ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  f.journal->attach(f.path, old_fd, &f.options.writes_before_failure);
  f.journal->allow_unprotected(f.options.unprotected_saves);
  if (const int st = exists ? f.journal->before_truncate(0) : f.journal->begin(true)) {
    if (old_fd >= 0) ::close(old_fd);
    f.journal->rollback();
    return st == save_journal::kNoJournal ? kNoJournal : kWriteError;
  }
  f.fp = std::fopen(f.path.c_str(), "w+b");
  if (old_fd >= 0) ::close(old_fd);
  if (!f.fp) return kCannotOpen;
  f.journal->set_fd(fileno(f.fp));
  flock(fileno(f.fp), LOCK_EX | LOCK_NB);
  f.open_type = 2;
  f.created_here = !exists;
  set_new_layout(f);
  if (memory_size > 0) {
    try {
      f.chunk[kQKDT].data.assign(static_cast<std::size_t>(memory_size), 0);
      f.mode = 1;
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
  }
  if (int st = write_header(f)) return st;
  return save(f, true);
}

bool holds_font_information(const QI_FILE& f) {
  for (const QI_INFO& it : f.finf.items)
    if (it.length > 0) return true;
  const auto& fo = f.chunk[kFOHD].data;
  for (std::size_t i = 0; i < 80 && i < fo.size(); ++i)
    if (fo[i] != ' ' && fo[i] != 0) return true;
  return false;
}

void close_file(QI_FILE* f, bool discard) {
  if (!f) return;
  bool remove = false;
  const bool undone = !(f->journal && f->journal->broken());  // the last failed save put back
  if (f->fp) {
    if (discard) {
      remove = f->open_type != 4;
    } else if (f->failed) {
      // After a failed save the file stands as the save before it left it: a new file
      // that holds no character then is not left behind.
      remove = f->open_type == 2 && f->disk_count == 0 && undone;
    } else if (f->char_count == 0 && (f->open_type == 1 || f->open_type == 2)) {
      // A new file that never received a character is not left behind. A file opened
      // for update whose characters were all deleted is kept when it still carries
      // font information (names, items), with its empty directory saved.
      if (f->open_type == 2 || !holds_font_information(*f)) remove = true;
      else finish_save(*f, save(*f, true));
    }
    if (!remove && !f->failed && f->copy_past_end && f->front_on_disk.size() >= kHeaderBytes) {
      // The copy of a record rewritten in its place lies past the file's length until
      // a save cuts it off; closing without a save cuts it off too, where the header on
      // the disk is the one in memory (its lengths name no byte past that length).
      build_header(*f);
      if (std::memcmp(f->front_on_disk.data(), f->header.data.data(), kHeaderBytes) == 0)
        finish_save(*f, trim_file(*f));
    }
    std::fclose(f->fp);
    f->fp = nullptr;
  }
  if (remove) {
    std::remove(f->path.c_str());
    // (A journal not undone names a file that is gone now.)
    if (!undone) {
      f->journal->abandon();
      std::remove(save_journal::path_of(f->path).c_str());
    }
  }
  delete f;
}

int read_record(QI_FILE& f, const Entry& e, const std::uint8_t*& bytes) {
  QI_CHUNK& dt = f.chunk[kQKDT];
  if (dt.length == 0) return kNoData;
  if (static_cast<std::uint64_t>(e.offset) + e.length > dt.length) return kNotFound;
  if (f.mode == 1) {
    bytes = dt.data.data() + e.offset;
    return kOk;
  }
  if (f.data_image.size() == dt.length) {
    bytes = f.data_image.data() + e.offset;
    return kOk;
  }
  try {
    f.stored.resize(e.length);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  if (int st = read_at(f.fp, static_cast<std::uint64_t>(dt.offset) + e.offset, f.stored.data(), e.length))
    return st;
  bytes = f.stored.data();
  return kOk;
}

int switch_to_disk(QI_FILE& f) {
  if (int st = save(f, true)) return st;
  f.mode = 0;
  f.chunk[kQKDT].data.clear();
  f.chunk[kQKDT].data.shrink_to_fit();
  return kOk;
}

void widen_bounds(QI_FILE& f, const std::vector<std::uint8_t>& rec) {
  const int kw = f.key_width;
  const std::int32_t s = static_cast<std::int16_t>(f.Get16(&rec[kw + 22]));
  auto word = [&](int at) { return static_cast<std::int32_t>(static_cast<std::int16_t>(f.Get16(&rec[kw + at]))); };
  QI_METRICS& m = f.metrics;
  m.xmin = std::min(m.xmin, s * word(14));
  m.xmax = std::max(m.xmax, s * word(16));
  m.ymin = std::min(m.ymin, s * word(18));
  m.ymax = std::max(m.ymax, s * word(20));
}

int store_record(QI_FILE& f, int op, long& number, std::uint32_t key, int idx);

int write_char(QI_FILE& f, int op, long& number, float* h, std::int16_t* area, int area_capacity,
               std::int16_t* kinds, float* x, float* y, int point_capacity) {
  if (f.open_type == 4) return kReadOnly;
  if (f.refuse_writes) return f.refuse_writes;
  if (f.failed) return f.failed;
  std::uint32_t key = static_cast<std::uint32_t>(number);
  if (f.key_width == 2 && op != kAppend && key > 0xFFFF) return kNotFound;
  int idx = op == kAppend ? -1 : find_key(f, key);
  if (op == kNew && idx >= 0) return kPresent;
  if (int st = qi::PackRecord(f, key, h, area, area_capacity, kinds, x, y, point_capacity, f.record))
    return st;
  return store_record(f, op, number, key, idx);
}

// Stores the packed block in f.record as the character key (directory index idx, -1
// when not present) and updates the directory, the bounds and the header.
int store_record(QI_FILE& f, int op, long& number, std::uint32_t key, int idx) {
  std::vector<std::uint8_t>& rec = f.record;
  const std::uint32_t rlen = static_cast<std::uint32_t>(rec.size());
  if (op == kWrite && idx >= 0) {
    const Entry e = get_entry(f, idx);
    const std::uint8_t* old = nullptr;
    if (e.length >= rlen - 4 && read_record(f, e, old) == kOk) {
      const std::size_t from = static_cast<std::size_t>(f.key_width) + 6;
      if (std::memcmp(old + from, rec.data() + from, rlen - 4 - from) == 0) return kOk;
    }
  }
  if (op == kAppend) {
    const auto& keys = key_order(f);
    const std::uint32_t largest = keys.empty() ? 0 : keys.back().first;
    const std::uint32_t limit = f.key_width == 4 ? 0xFFFFFFFEu : 0xFFFFu;
    if (largest >= limit) return kNoNumber;
    key = largest + 1;
    number = static_cast<long>(key);
    if (f.key_width == 4) f.Put32(rec.data(), key); else f.Put16(rec.data(), key);
  }
  const bool fresh = idx < 0;
  if (fresh) {
    if (!ensure_directory(f, f.char_count + 1)) {
      if (f.mode == 1) {
        if (int st = switch_to_disk(f)) return st;
        if (!ensure_directory(f, f.char_count + 1)) return kDirectoryFull;
      } else {
        return kDirectoryFull;
      }
    }
  }
  QI_CHUNK& dt = f.chunk[kQKDT];
  auto place = [&](void) -> std::uint64_t {
    if (fresh) return dt.length;
    const Entry e = get_entry(f, idx);
    const std::uint64_t next = next_record_offset(f, e.offset);
    if (next != ~0ull && next - e.offset < rlen) return dt.length;
    return e.offset;
  };
  if (f.mode == 1) {
    const std::uint64_t at = place();
    if (at + rlen <= dt.data.size()) {
      std::memcpy(dt.data.data() + at, rec.data(), rlen);
      f.data_dirty_from = std::min<std::uint64_t>(f.data_dirty_from, at);
      f.data_dirty_to = std::max<std::uint64_t>(f.data_dirty_to, at + rlen);
      if (fresh) idx = add_entry(f, Entry{key, static_cast<std::uint32_t>(at), rlen});
      else put_entry(f, idx, Entry{key, static_cast<std::uint32_t>(at), rlen});
      dt.length = static_cast<std::uint32_t>(std::max<std::uint64_t>(dt.length, at + rlen));
      f.chunk[kQKDR].length = directory_length(f);
      widen_bounds(f, rec);
      return kOk;
    }
    if (int st = switch_to_disk(f)) return st;
  }
  // Disk mode. The writes go in the order that keeps the file whole if any of them is
  // the last to reach the disk: the record (in unused space unless it takes its old
  // place), the header with the grown lengths (bytes past the old data are unused),
  // the directory entry (from here on the character reads as written), and last FOHD
  // with the count (a new entry counts from here) and the widened bounds.
  int st = begin_save(f);
  if (st) return st;
  QI_CHUNK& dr = f.chunk[kQKDR];
  if (fresh) {
    const std::uint64_t need = static_cast<std::uint64_t>(dr.offset) + room_for(f, f.char_count + 1);
    if ((st = make_directory_room(f, need))) return st;
  }
  const std::uint64_t at = place();
  if (static_cast<std::uint64_t>(dt.offset) + at + rlen > 0xFFFFFFFFull) return kWriteError;
  bool staged = false;
  if (!fresh && at == get_entry(f, idx).offset && get_entry(f, idx).length != rlen) {
    // The record keeps its place with a new length, which stands in the record and in
    // its entry: the entry first names a copy of the new record behind the data (then
    // taken into the data's length), the record is written in its place, the entry
    // named it, and the lengths go back. Every entry on the disk names a whole record.
    const std::uint64_t copy = std::max<std::uint64_t>(dt.length, at + rlen);
    // Where the copy cannot be written (a full disk), the record is written in place
    // as the format has it.
    if (static_cast<std::uint64_t>(dt.offset) + copy + rlen <= 0xFFFFFFFFull &&
        write_at(f, f.fp, static_cast<std::uint64_t>(dt.offset) + copy, rec.data(), rlen) == kOk) {
      const std::uint32_t data_length = dt.length, file_length = f.file_length;
      f.copy_past_end = true;
      put_entry(f, idx, Entry{key, static_cast<std::uint32_t>(copy), rlen});
      dt.length = static_cast<std::uint32_t>(copy + rlen);
      f.file_length = std::max(f.file_length, dt.offset + dt.length);
      build_header(f);
      if ((st = write_changed(f, 0, f.header.data.data(), kHeaderBytes))) return st;
      if ((st = write_changed(f, dr.offset + static_cast<std::uint64_t>(idx) * f.EntryBytes(),
                              dr.data.data() + static_cast<std::size_t>(idx) * f.EntryBytes(), f.EntryBytes())))
        return st;
      dt.length = data_length;
      f.file_length = file_length;
      staged = true;
    }
  }
  if ((st = write_noted(f, static_cast<std::uint64_t>(dt.offset) + at, rec.data(), rlen))) return st;
  if (fresh) idx = add_entry(f, Entry{key, static_cast<std::uint32_t>(at), rlen});
  else put_entry(f, idx, Entry{key, static_cast<std::uint32_t>(at), rlen});
  dr.length = directory_length(f);
  dt.length = static_cast<std::uint32_t>(std::max<std::uint64_t>(dt.length, at + rlen));
  f.file_length = std::max(f.file_length, dt.offset + dt.length);
  build_header(f);
  // After a staged copy the entry leaves the copy before the header gives its bytes up.
  if (!staged && (st = write_changed(f, 0, f.header.data.data(), kHeaderBytes))) return st;
  if ((st = write_changed(f, dr.offset + static_cast<std::uint64_t>(idx) * f.EntryBytes(),
                          dr.data.data() + static_cast<std::size_t>(idx) * f.EntryBytes(), f.EntryBytes())))
    return st;
  if (staged && (st = write_changed(f, 0, f.header.data.data(), kHeaderBytes))) return st;
  widen_bounds(f, rec);
  store_fohd(f);
  if ((st = write_changed(f, f.chunk[kFOHD].offset, f.chunk[kFOHD].data.data(), 132))) return st;
  return std::fflush(f.fp) == 0 ? kOk : kWriteError;
}

int delete_char(QI_FILE& f, long number) {
  if (f.open_type == 4) return kReadOnly;
  if (f.refuse_writes) return f.refuse_writes;
  if (f.failed) return f.failed;
  if (f.mode == 0)
    if (int st = begin_save(f)) return st;
  const int idx = find_key(f, static_cast<std::uint32_t>(number));
  if (idx < 0) return kNotFound;
  const int last = static_cast<int>(f.char_count) - 1;
  remove_entry(f, idx);
  QI_CHUNK& dr = f.chunk[kQKDR];
  dr.length = directory_length(f);
  if (f.mode == 1) return kOk;
  // The slot first (a cut after it leaves the last character named twice and the
  // deleted one gone), then the count, then the header with the shorter directory.
  int st = kOk;
  if (idx != last)
    st = write_changed(f, dr.offset + static_cast<std::uint64_t>(idx) * f.EntryBytes(),
                       dr.data.data() + static_cast<std::size_t>(idx) * f.EntryBytes(), f.EntryBytes());
  store_fohd(f);
  if (!st) st = write_changed(f, f.chunk[kFOHD].offset, f.chunk[kFOHD].data.data(), 132);
  if (!st) {
    build_header(f);
    st = write_changed(f, 0, f.header.data.data(), kHeaderBytes);
  }
  if (st) return st;
  return std::fflush(f.fp) == 0 ? kOk : kWriteError;
}

int read_char(QI_FILE& f, int op, long& number, float* h, std::int16_t* area, int area_capacity,
              std::int16_t* kinds, float* x, float* y, int point_capacity) {
  const std::uint32_t n = static_cast<std::uint32_t>(number);
  int idx = -1;
  if (op == kRead) {
    idx = find_key(f, n);
  } else if (op == kNext) {
    if (n >= 0xFFFFFFFEu) return kNotFound;
    idx = next_key(f, n);
  } else {
    if (number <= 1) return kNotFound;
    idx = previous_key(f, n);
  }
  if (idx < 0) return kNotFound;
  const Entry e = get_entry(f, idx);
  const std::uint8_t* bytes = nullptr;
  if (int st = read_record(f, e, bytes)) return st;
  if (int st = qi::UnpackRecord(f, bytes, e.length, h, area, area_capacity, kinds, x, y, point_capacity))
    return st;
  if (op != kRead) number = static_cast<long>(e.key);
  return kOk;
}
}  // namespace

std::uint16_t QI_FILE::Get16(const std::uint8_t* p) const {
  return byteio::load_u16(p, !big_endian);
}
std::uint32_t QI_FILE::Get32(const std::uint8_t* p) const {
  return byteio::load_u32(p, !big_endian);
}
void QI_FILE::Put16(std::uint8_t* p, std::uint32_t v) const {
  if (big_endian) p[0] = static_cast<std::uint8_t>(v >> 8), p[1] = static_cast<std::uint8_t>(v);
  else p[1] = static_cast<std::uint8_t>(v >> 8), p[0] = static_cast<std::uint8_t>(v);
}
void QI_FILE::Put32(std::uint8_t* p, std::uint32_t v) const {
  for (int i = 0; i < 4; ++i) p[big_endian ? 3 - i : i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t QI_FILE::Key(int index) const { return get_entry(*this, index).key; }

bool QI_FINF::Grow(int n) {
  if (n <= Slots()) return true;
  try {
    const int old = Slots();
    items.resize(static_cast<std::size_t>(n));
    for (int i = old; i < n; ++i) {
      items[i].id = static_cast<std::int16_t>(i + 1);
      items[i].kind = qifile_item_kind(i + 1);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
QI_INFO* QI_FINF::Find(int id) { return id >= 1 && id <= Slots() ? &items[id - 1] : nullptr; }
const QI_INFO* QI_FINF::Find(int id) const { return id >= 1 && id <= Slots() ? &items[id - 1] : nullptr; }

void qifile_command(int command, QI_FILE*& file, const char* path, long memory_size, int& status) {
  qifile_command(command, file, path, memory_size, status, QI_OPTIONS{});
}

void qifile_command(int command, QI_FILE*& file, const char* path, long memory_size, int& status,
                    const QI_OPTIONS& options) {
  switch (command) {
    case kOpenUpdate:
    case kOpenReadOnly:
    case kCreate: {
      QI_FILE* f = new (std::nothrow) QI_FILE;
      if (!f) {
        status = kNoMemory;
        file = nullptr;
        return;
      }
      int st;
      if (!path || !*path) {
        st = kEmptyPath;
      } else {
        try {
          f->options = options;
          f->path = path;
          st = command == kCreate ? do_create(*f, memory_size) : do_open(*f, command, memory_size);
        } catch (const std::bad_alloc&) {
          st = kNoMemory;
        }
        st = finish_save(*f, st);
      }
      if (st) {
        if (f->fp) std::fclose(f->fp);
        if (command == kCreate && f->created_here) std::remove(f->path.c_str());
        f->fp = nullptr;
        delete f;
        file = nullptr;
      } else {
        file = f;
      }
      status = st;
      return;
    }
    case kSave:
      if (!file) return;
      try {
        status = finish_save(*file, save(*file, false));
      } catch (const std::bad_alloc&) {
        status = finish_save(*file, kNoMemory);
      }
      return;
    case kClose:
    case kDiscard:
      close_file(file, command == kDiscard);
      file = nullptr;
      status = kOk;
      return;
    default:
      return;
  }
}

void qifile_char_op(int operation, QI_FILE*& file, long& char_number, float* header,
                    std::int16_t* contour_area, int contour_capacity, std::int16_t* kinds, float* x,
                    float* y, int point_capacity, int& status) {
  if (operation < kRead || operation > kPrevious) return;
  if (!file || !file->fp) {
    status = kNotFound;
    return;
  }
  try {
    switch (operation) {
      case kRead:
      case kNext:
      case kPrevious:
        status = read_char(*file, operation, char_number, header, contour_area, contour_capacity,
                           kinds, x, y, point_capacity);
        break;
      case kDelete:
        status = finish_save(*file, delete_char(*file, char_number));
        break;
      default:
        status = finish_save(*file, write_char(*file, operation, char_number, header, contour_area,
                                               contour_capacity, kinds, x, y, point_capacity));
        break;
    }
  } catch (const std::bad_alloc&) {
    status = finish_save(*file, kNoMemory);
  }
}

int qifile_read_block(QI_FILE* file, int operation, long& number) {
  if (!file || !file->fp) return kNotFound;
  QI_FILE& f = *file;
  f.block = QI_BLOCK{};
  const std::uint32_t n = static_cast<std::uint32_t>(number);
  int idx = -1;
  if (operation == kRead) {
    idx = find_key(f, n);
  } else if (operation == kNext) {
    if (n >= 0xFFFFFFFEu) return kNotFound;
    idx = next_key(f, n);
  } else if (operation == kPrevious) {
    idx = previous_key(f, n);
  } else {
    return kNotFound;
  }
  if (idx < 0) return kNotFound;
  const Entry e = get_entry(f, idx);
  const std::uint8_t* bytes = nullptr;
  try {
    if (int st = read_record(f, e, bytes)) return st;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // The parts must lie inside the block, one behind the other, up to its end.
  const std::uint64_t length = e.length, hb = static_cast<std::uint64_t>(f.block_size);
  if (length < hb + 12 || f.Get32(bytes + f.key_width) != length) return kBadRecord;
  const std::uint64_t cb = f.Get32(bytes + hb);
  if (cb < 4 || (cb - 4) % 12 != 0 || hb + cb + 8 > length) return kBadRecord;
  const std::uint64_t pb = f.Get32(bytes + hb + cb);
  if (pb < 4 || (pb - 4) % 4 != 0 || hb + cb + pb + 4 > length) return kBadRecord;
  const std::uint64_t tb = f.Get32(bytes + hb + cb + pb);
  if (tb < 4 || hb + cb + pb + tb != length) return kBadRecord;
  if (f.Get32(bytes + f.key_width + 6) != (pb - 4) / 4) return kBadRecord;
  f.block.header = bytes;
  f.block.length = e.length;
  f.block.contours = static_cast<std::uint32_t>(hb);
  f.block.points = static_cast<std::uint32_t>(hb + cb);
  f.block.hints = static_cast<std::uint32_t>(hb + cb + pb);
  f.block.hint_length = static_cast<std::uint32_t>(tb);
  if (operation != kRead) number = static_cast<long>(e.key);
  return kOk;
}

int qifile_store_block(QI_FILE* file, int operation, long& number) {
  if (!file || !file->fp) return kNotFound;
  QI_FILE& f = *file;
  if (f.open_type == 4) return kReadOnly;
  if (f.refuse_writes) return f.refuse_writes;
  if (f.failed) return f.failed;
  const std::uint32_t key = static_cast<std::uint32_t>(number);
  if (f.key_width == 2 && key > 0xFFFF) return kNotFound;
  if (f.record.size() < static_cast<std::size_t>(f.block_size) + 12) return kBadRecord;
  const int idx = find_key(f, key);
  if (operation == kNew && idx >= 0) return kPresent;
  if (operation == 5 && idx < 0) return kNotFound;
  if (f.key_width == 4) f.Put32(f.record.data(), key); else f.Put16(f.record.data(), key);
  f.Put32(f.record.data() + f.key_width, static_cast<std::uint32_t>(f.record.size()));
  try {
    return finish_save(f, store_record(f, operation == 5 ? kWrite : operation, number, key, idx));
  } catch (const std::bad_alloc&) {
    return finish_save(f, kNoMemory);
  }
}

int qifile_add_pair(std::int16_t first, std::int16_t second, QI_PAIRS& pairs, int& index) {
  for (int i = 0; i < pairs.count; ++i)
    if (pairs.first[i] == first && pairs.second[i] == second) {
      index = i;
      return kOk;
    }
  try {
    if (pairs.count >= pairs.capacity) {
      pairs.capacity = pairs.count + 10;
      pairs.first.resize(pairs.capacity);
      pairs.second.resize(pairs.capacity);
    }
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  pairs.first[pairs.count] = first;
  pairs.second[pairs.count] = second;
  index = pairs.count++;
  return kOk;
}

namespace qi {
int PackRecord(const QI_FILE& f, std::uint32_t key, float* h, const std::int16_t* area,
               int area_capacity, std::int16_t* kinds, float* x, float* y, int point_capacity,
               std::vector<std::uint8_t>& rec) {
  const double hn = h[7];
  if (!std::isfinite(hn) || hn < 0 || hn > point_capacity) return kCapacity;
  const int n = static_cast<int>(hn);
  if (area_capacity < 2) return kCapacity;
  const long clen = static_cast<long>(area[0]) * 2048 + area[1];
  if (clen < 2 || clen > area_capacity || (clen - 2) % 6 != 0) return kCapacity;
  const long c = (clen - 2) / 6;
  for (int i = 8; i <= 15; ++i)
    if (!std::isfinite(h[i])) return kCapacity;
  // Real extents of the points: the coding needs every point inside them.
  double xlo = h[12], xhi = h[13], ylo = h[14], yhi = h[15];
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return kCapacity;
    xlo = std::min<double>(xlo, x[i]), xhi = std::max<double>(xhi, x[i]);
    ylo = std::min<double>(ylo, y[i]), yhi = std::max<double>(yhi, y[i]);
  }
  const double xmin = std::floor(xlo), ymin = std::floor(ylo);
  // Scale: every stored metric and every coded point must fit a 16-bit word.
  double s = 1;
  auto candidate = [&](double v) {
    v = std::fabs(v);
    if (v > 32767) s = std::max(s, std::floor(v / 32767) + 1);
  };
  for (int i = 8; i <= 15; ++i) candidate(h[i]);
  candidate(xhi - xmin + 1);
  candidate(yhi - ymin + 1);
  candidate(ymin);
  candidate(yhi);
  if (s > 32767) return kCapacity;
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(x[i] - xmin);
  h[13] = static_cast<float>(xhi - xmin);
  h[12] = 0;
  h[14] = static_cast<float>(ymin);
  h[15] = static_cast<float>(yhi);
  const int kw = f.key_width;
  const std::size_t hb = static_cast<std::size_t>(kw) + 24;
  const std::size_t cb = 4 + 12 * static_cast<std::size_t>(c);
  const std::size_t pb = 4 + 4 * static_cast<std::size_t>(n);
  const std::size_t total = hb + cb + pb + 4;
  if (total > 0xFFFFFFFFull) return kCapacity;
  rec.assign(total, 0);
  std::uint8_t* p = rec.data();
  if (kw == 4) f.Put32(p, key); else f.Put16(p, key);
  f.Put32(p + kw, static_cast<std::uint32_t>(total));
  f.Put16(p + kw + 4, 0);
  f.Put32(p + kw + 6, static_cast<std::uint32_t>(n));
  const double vals[6] = {h[8], h[9], h[12], h[13], h[14], h[15]};
  for (int i = 0; i < 6; ++i) f.Put16(p + kw + 10 + 2 * i, static_cast<std::uint16_t>(clamp16(round_away(vals[i] / s))));
  f.Put16(p + kw + 22, static_cast<std::uint32_t>(s));
  p += hb;
  f.Put32(p, static_cast<std::uint32_t>(cb));
  std::uint32_t first = 0;
  for (long j = 0; j < c; ++j) {
    const std::int16_t* w = area + 2 + 6 * j;
    std::uint8_t* q = p + 4 + 12 * j;
    f.Put32(q, first);
    for (int k = 0; k < 4; ++k) f.Put16(q + 4 + 2 * k, static_cast<std::uint16_t>(w[2 + k]));
    first += static_cast<std::uint16_t>(w[5]);
  }
  p += cb;
  f.Put32(p, static_cast<std::uint32_t>(pb));
  const double ys = ymin;
  for (int i = 0; i < n; ++i) {
    long X = static_cast<long>(round_away(x[i] / s + 1));
    long Y = static_cast<long>(round_away((y[i] - ys) / s + 1));
    X = std::clamp(X, 1L, 32767L);
    Y = std::clamp(Y, 1L, 32767L);
    const int k = kinds[i];
    if (k == 12 || k == 13) X = -X;
    if (k == 13 || k == 15) Y = -Y;
    f.Put16(p + 4 + 4 * i, static_cast<std::uint16_t>(X));
    f.Put16(p + 6 + 4 * i, static_cast<std::uint16_t>(Y));
  }
  p += pb;
  f.Put32(p, 4);
  return kOk;
}

int UnpackRecord(const QI_FILE& f, const std::uint8_t* r, std::uint32_t length, float* h,
                 std::int16_t* area, int area_capacity, std::int16_t* kinds, float* x, float* y,
                 int point_capacity) {
  const int kw = f.key_width;
  const std::uint64_t hb = static_cast<std::uint64_t>(f.block_size);
  if (length < hb + 12) return kBadRecord;
  if (f.Get32(r + kw) != length) return kBadRecord;
  std::uint64_t pos = hb;
  const std::uint64_t cb = f.Get32(r + pos);
  if (cb < 4 || (cb - 4) % 12 != 0 || pos + cb + 8 > length) return kBadRecord;
  const std::uint8_t* cp = r + pos;
  pos += cb;
  const std::uint64_t pb = f.Get32(r + pos);
  if (pb < 4 || (pb - 4) % 4 != 0 || pos + pb + 4 > length) return kBadRecord;
  const std::uint8_t* pp = r + pos;
  pos += pb;
  const std::uint64_t tb = f.Get32(r + pos);
  if (pos + tb != length) return kBadRecord;
  const std::uint64_t c = (cb - 4) / 12, n = (pb - 4) / 4;
  if (f.Get32(r + kw + 6) != n) return kBadRecord;
  auto word = [&](int at) { return static_cast<std::int16_t>(f.Get16(r + kw + at)); };
  const double tw = word(10), lsb = word(12), xmin = word(14), xmax = word(16), ymin = word(18),
               ymax = word(20), s = word(22);
  if (s < 1) return kBadRecord;
  if (6 * c + 2 > static_cast<std::uint64_t>(std::max(area_capacity, 0))) return kCapacity;
  if (n > static_cast<std::uint64_t>(std::max(point_capacity, 0))) return kCapacity;
  const std::uint64_t alen = 6 * c + 2;
  area[0] = static_cast<std::int16_t>(alen / 2048);
  area[1] = static_cast<std::int16_t>(alen % 2048);
  for (std::uint64_t j = 0; j < c; ++j) {
    const std::uint8_t* q = cp + 4 + 12 * j;
    const std::uint64_t start = 2 * static_cast<std::uint64_t>(f.Get32(q)) + 3;
    std::int16_t* w = area + 2 + 6 * j;
    w[0] = static_cast<std::int16_t>(static_cast<std::uint16_t>(start / 2048));
    w[1] = static_cast<std::int16_t>(start % 2048);
    for (int k = 0; k < 4; ++k) w[2 + k] = static_cast<std::int16_t>(f.Get16(q + 4 + 2 * k));
  }
  for (std::uint64_t i = 0; i < n; ++i) {
    const int X = static_cast<std::int16_t>(f.Get16(pp + 4 + 4 * i));
    const int Y = static_cast<std::int16_t>(f.Get16(pp + 6 + 4 * i));
    kinds[i] = X < 0 ? (Y < 0 ? 13 : 12) : (Y < 0 ? 15 : 14);
    x[i] = static_cast<float>((std::abs(X) + xmin - 1) * s);
    y[i] = static_cast<float>((std::abs(Y) + ymin - 1) * s);
  }
  const double L = static_cast<double>(alen) + (2.0 * static_cast<double>(n) + 2) + 17;
  h[0] = static_cast<float>(std::floor(L / 2048));
  h[1] = static_cast<float>(L - 2048 * std::floor(L / 2048));
  h[2] = 3;
  h[3] = static_cast<float>(kw == 4 ? f.Get32(r) : f.Get16(r));
  h[4] = 0;
  h[5] = 12;
  h[6] = 1;
  h[7] = static_cast<float>(n);
  h[8] = static_cast<float>(tw * s);
  h[9] = static_cast<float>(lsb * s);
  h[12] = 0;
  h[13] = h[10] = static_cast<float>((xmax - xmin) * s);
  h[11] = static_cast<float>((tw - lsb - (xmax - xmin)) * s);
  h[14] = static_cast<float>(ymin * s);
  h[15] = static_cast<float>(ymax * s);
  h[16] = 1;
  return kOk;
}
}  // namespace qi
