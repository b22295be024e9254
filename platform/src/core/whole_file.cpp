// Whole files written beside their target and renamed over it.
#include "whole_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Process-wide: whether replacements are synced to the disk.
bool g_sync = true;

bool write_all(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path stands for: a symbolic link is followed to the file it names.
std::string final_path(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return path;  // a dangling link is replaced
  return resolved;
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void sync_folder(const std::string& folder) {
  const int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);  // not every file system syncs a folder; the rename stands either way
  ::close(d);
}

// Removes a folder of plain files (what a file set's writers left in it) and the folder.
void remove_folder(const std::string& folder) {
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(d);
  }
  ::rmdir(folder.c_str());
}

bool sync_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}
}  // namespace

namespace whole_file {

void set_sync(bool on) { g_sync = on; }
bool sync() { return g_sync; }

Replacement::Replacement(const std::string& target, bool copy_old) : target_(target) {
  if (target.empty()) {
    error_ = ENOENT;
    return;
  }
  final_ = final_path(target);
  std::string name = final_.substr(final_.rfind('/') == std::string::npos ? 0 : final_.rfind('/') + 1);
  std::string temp = folder_of(final_) + "/." + name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  fd_ = fd;
  temp_ = temp;
  if (!copy_old) return;
  const int in = ::open(final_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    if (errno != ENOENT) fail(errno);
    return;
  }
  char buf[65536];
  while (ok()) {
    const ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) fail(errno);
    if (r <= 0) break;
    if (!write_all(fd_, buf, static_cast<std::size_t>(r))) fail(errno);
  }
  ::close(in);
}

Replacement::~Replacement() {
  if (!committed_) discard();
}

void Replacement::fail(int error) {
  if (!error_) error_ = error ? error : EIO;
  discard();
}

std::FILE* Replacement::stream() {
  if (!stream_ && fd_ >= 0) {
    ::lseek(fd_, 0, SEEK_END);
    const int dup = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    stream_ = dup >= 0 ? ::fdopen(dup, "r+b") : nullptr;
    if (!stream_) {
      if (dup >= 0) ::close(dup);
      fail(errno);
    }
  }
  return stream_;
}

bool Replacement::write(const void* data, std::size_t size) {
  if (!ok()) return false;
  if (stream_) {
    if (std::fwrite(data, 1, size, stream_) == size) return true;
    fail(errno);
    return false;
  }
  ::lseek(fd_, 0, SEEK_END);
  if (write_all(fd_, data, size)) return true;
  fail(errno);
  return false;
}

bool Replacement::commit(bool replace) {
  if (!ok()) return false;
  if (stream_) {
    const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const int e = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written || !closed) {
      fail(written ? errno : e);
      return false;
    }
  }
  if (g_sync && ::fsync(fd_) != 0) {
    fail(errno);
    return false;
  }
  // The rights of the file replaced, else those of a new file (mkstemp keeps it private).
  struct stat old {};
  mode_t mode;
  if (mode_ >= 0) {
    mode = static_cast<mode_t>(mode_);
  } else if (::stat(final_.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) {
    fail(errno);
    return false;
  }
  // Without replacing, link refuses an existing name in the same one step.
  if (replace ? ::rename(temp_.c_str(), final_.c_str()) != 0 : ::link(temp_.c_str(), final_.c_str()) != 0) {
    fail(errno);
    return false;
  }
  if (!replace) ::unlink(temp_.c_str());
  committed_ = true;
  temp_.clear();
  if (g_sync) sync_folder(folder_of(final_));
  return true;
}

void Replacement::discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

namespace {
// The set folders beside a target that no live set holds (left by a process that died):
// each is locked before it goes, so that a live one is never touched.
void remove_stale_sets(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name).rfind(prefix, 0) == 0) names.push_back(e->d_name);
    ::closedir(d);
  }
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) remove_folder(path);
    ::close(fd);
  }
}
}  // namespace

FileSet::FileSet(const std::string& first_target) {
  if (first_target.empty()) {
    error_ = ENOENT;
    return;
  }
  const std::string final = final_path(first_target);
  const std::string prefix = "." + name_of(final) + ".set.";
  remove_stale_sets(folder_of(final), prefix);
  // Held locked while the set lives; a folder that a clean-up took between its making
  // and its lock is made again.
  for (int attempt = 0; attempt < 3 && folder_.empty(); ++attempt) {
    std::string folder = folder_of(final) + "/" + prefix + "XXXXXX";
    if (!::mkdtemp(folder.data())) {
      error_ = errno;
      return;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
      folder_ = folder;
      lock_ = fd;
    } else {
      error_ = fd < 0 ? errno : EAGAIN;
      if (fd >= 0) ::close(fd);
    }
  }
  if (ok()) error_ = 0;
}

FileSet::~FileSet() { discard(); }

std::string FileSet::staged(const std::string& target) const {
  return ok() ? folder_ + "/" + name_of(final_path(target)) : std::string();
}

bool FileSet::commit(const std::vector<std::string>& targets,
                     const std::function<bool(const std::string&)>& remove_absent) {
  if (!ok()) return false;
  // Every file of the set reaches the disk before the first one replaces its target.
  std::vector<bool> made(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    struct stat st {};
    made[i] = ::stat(staged(targets[i]).c_str(), &st) == 0;
    if (made[i] && g_sync && !sync_file(staged(targets[i]))) {
      error_ = errno ? errno : EIO;
      return false;
    }
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::string final = final_path(targets[i]);
    if (made[i]) {
      // The new file keeps the rights of the one it replaces.
      struct stat old {};
      if (::stat(final.c_str(), &old) == 0) ::chmod(staged(targets[i]).c_str(), old.st_mode & 07777);
      if (::rename(staged(targets[i]).c_str(), final.c_str()) != 0) {
        error_ = errno;
        return false;
      }
    } else if (remove_absent && remove_absent(targets[i])) {
      ::unlink(final.c_str());
    }
  }
  if (g_sync) sync_folder(folder_of(final_path(targets.empty() ? folder_ : targets.front())));
  discard();
  return true;
}

void FileSet::discard() {
  if (!folder_.empty()) remove_folder(folder_);
  folder_.clear();
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
}

bool write_file(const std::string& path, const void* data, std::size_t size) {
  Replacement r(path);
  return r.write(data, size) && r.commit();
}

bool write_file(const std::string& path, const std::function<bool(std::FILE*)>& fill) {
  Replacement r(path);
  std::FILE* f = r.stream();
  return f && fill(f) && r.commit();
}

}  // namespace whole_file

bool whole_file::read_file(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  if (!ok) bytes.clear();
  return ok;
}

bool whole_file::copy_file(const std::string& from, const std::string& to) {
  std::string bytes;
  return read_file(from, bytes) && write_file(to, bytes.data(), bytes.size());
}
