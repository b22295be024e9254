// Record files held in memory: the look-up of names and their bytes, and the stream a unit
// open on such a file keeps in the unit table (a stream over the same bytes, so that
// whoever holds the table's stream can read and write it as a file).
#include <stdio.h>

#include <algorithm>
#include <cstring>

#include "record_file_internal.h"

namespace record_file::detail {

namespace {

// The stream's position over the bytes it keeps.
struct Cookie {
  std::shared_ptr<MemoryBytes> bytes;
  off64_t at = 0;
};

ssize_t cookie_read(void* c, char* out, size_t n) {
  auto* k = static_cast<Cookie*>(c);
  const auto size = static_cast<off64_t>(k->bytes->size());
  if (k->at >= size) return 0;
  const auto got = static_cast<std::size_t>(std::min<off64_t>(static_cast<off64_t>(n), size - k->at));
  std::memcpy(out, k->bytes->data() + k->at, got);
  k->at += static_cast<off64_t>(got);
  return static_cast<ssize_t>(got);
}

ssize_t cookie_write(void* c, const char* in, size_t n) {
  auto* k = static_cast<Cookie*>(c);
  const auto end = static_cast<std::size_t>(k->at) + n;
  if (k->bytes->size() < end) k->bytes->resize(end, 0);
  if (n) std::memcpy(k->bytes->data() + k->at, in, n);
  k->at += static_cast<off64_t>(n);
  return static_cast<ssize_t>(n);
}

int cookie_seek(void* c, off64_t* offset, int whence) {
  auto* k = static_cast<Cookie*>(c);
  const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? k->at : static_cast<off64_t>(k->bytes->size());
  const off64_t to = base + *offset;
  if (to < 0) return -1;
  k->at = to;
  *offset = to;
  return 0;
}

int cookie_close(void* c) {
  delete static_cast<Cookie*>(c);
  return 0;
}

}  // namespace

std::shared_ptr<MemoryBytes>* memory_slot(const std::string& name) {
  if (memory_files.empty()) return nullptr;
  const auto it = memory_files.find(name);
  return it == memory_files.end() ? nullptr : &it->second;
}

std::FILE* open_memory_stream(const std::shared_ptr<MemoryBytes>& bytes) {
  auto* cookie = new Cookie{bytes, 0};
  const cookie_io_functions_t io{cookie_read, cookie_write, cookie_seek, cookie_close};
  std::FILE* f = ::fopencookie(cookie, "r+", io);
  if (!f) delete cookie;
  return f;
}

Store unit_store(int unit) {
  const UnitState& u = record_units[unit];
  if (u.memory) return Store::memory(u.memory.get());
  return Store::disk(fp_rwsrwb[unit] ? fileno(fp_rwsrwb[unit]) : -1, u.journal.get());
}

}  // namespace record_file::detail

namespace record_file {

void put_memory_file(const std::string& name, const unsigned char* bytes, std::size_t size) {
  auto& slot = detail::memory_files[name];
  // Bytes no open unit holds are taken over in place (their room is kept for the next
  // file of the name); an open unit keeps the bytes it has.
  if (!slot || slot.use_count() > 1) slot = std::make_shared<detail::MemoryBytes>();
  slot->assign(bytes, bytes + size);
}

void hold_memory_name(const std::string& name) { detail::memory_files[name] = nullptr; }

const std::vector<unsigned char>* memory_file(const std::string& name) {
  const auto it = detail::memory_files.find(name);
  return it == detail::memory_files.end() ? nullptr : it->second.get();
}

void drop_memory_file(const std::string& name) { detail::memory_files.erase(name); }

bool held_in_memory(const std::string& name) { return detail::memory_files.count(name) > 0; }

}  // namespace record_file
