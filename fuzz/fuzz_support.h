// Helpers shared by the fuzz targets: a scratch file on a memory file system and work
// areas made once per process.
//
// A target that hands its input to a routine reading a file writes the bytes to its
// scratch path (a private folder on /dev/shm where that is a memory file system, else
// under the temporary folder; removed with all it holds when the process ends). Nothing is synced: the
// file only has to be there for the next open.
//
// Large work areas are made once (Area) and cleared with memset for each run: a
// std::vector of a few hundred thousand words built for every run costs more than the
// routine under test, as the harness's own loops are instrumented too.
#pragma once
#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace fuzz_support {

// Words of the I/O buffer a font target gives a file-access object. The object allocates
// (and clears) the buffer afresh for every font it opens, and a large block costs a good
// part of each run: under the sanitizer's allocator one of more than 128 KiB is mapped
// anew each time and every page of it faults. Four records (16 KiB) hold every input of
// the length the fuzzer makes from the seeds (about 4 KiB); a longer input (-max_len)
// goes through the buffer's record mode, as large fonts do in the editor.
constexpr int kIOBufferWords = 4 * 2048;

// The folder for temporary folders: /dev/shm where it can be written and has 256 MiB
// free, else /tmp.
inline const std::string& temp_base() {
  static const std::string base = [] {
    struct stat st {};
    struct statvfs fs {};
    const bool shm = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0 &&
                     ::statvfs("/dev/shm", &fs) == 0 &&
                     static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= (256ull << 20);
    return std::string(shm ? "/dev/shm" : "/tmp");
  }();
  return base;
}

// The folder of this process's scratch files, made on first use.
inline const std::string& scratch_folder() {
  static const std::string folder = [] {
    std::string tmpl = temp_base() + "/korrin-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(tmpl.data());
    static std::string made = dir ? dir : "";
    std::atexit([] {
      if (made.empty()) return;
      // Everything below the folder (files and folders a target made), then the folder.
      ::nftw(made.c_str(), [](const char* path, const struct stat*, int, FTW*) { return ::remove(path); }, 16,
             FTW_DEPTH | FTW_PHYS);
    });
    return dir ? std::string(dir) : std::string("/tmp");
  }();
  return folder;
}

// The path of a scratch file of that name.
inline std::string scratch_path(const char* name) { return scratch_folder() + "/" + name; }

// Writes the bytes as the whole file; false when it cannot be written. The file is
// written over and then cut to the new length rather than emptied first: on a memory file
// system emptying gives its pages back, and the next input's write takes and clears them
// again.
inline bool write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t w = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  const bool cut = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  return done == size && cut;
}

// A work area of n elements of a trivial type, made once; zeroed() clears it for a run.
template <class T>
class Area {
 public:
  explicit Area(std::size_t n) : m_n(n), m_data(new T[n]) { zeroed(); }
  T* zeroed() {
    std::memset(static_cast<void*>(m_data.get()), 0, m_n * sizeof(T));
    return m_data.get();
  }
  T* data() { return m_data.get(); }
  T& operator[](std::size_t i) { return m_data[i]; }
  std::size_t size() const { return m_n; }
  int isize() const { return static_cast<int>(m_n); }

 private:
  std::size_t m_n;
  std::unique_ptr<T[]> m_data;
};

}  // namespace fuzz_support
