// The checks before a font file is opened.
#include "open_probe.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::string editorkit::OpenProblem(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    if (errno == EACCES) return "Access to " + path + " was denied.";
    return path + " was not found.";
  }
  if (S_ISDIR(st.st_mode)) return path + " is a folder, not a font file.";
  if (!S_ISREG(st.st_mode)) return path + " is not a regular file: it holds no font.";
  // access() answers for the current user; the mode test also refuses a file with no read bit at
  // all, which access() would let root read.
  if (::access(path.c_str(), R_OK) != 0 || (st.st_mode & 0444) == 0)
    return "You have no permission to read " + path + ".";
  return {};
}

bool editorkit::IsReadOnlyFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Root passes access() even on mode 0444, so a file without a single write bit counts as
  // read-only too.
  return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

std::string editorkit::WriteLockProblem(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return "Access to " + path + " was denied.";
  // The lock is tried without waiting and ends with the close() below: this call only reports,
  // while LockForWriting keeps the lock.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  if (locked) return "Sharing violation while accessing " + path + ".";
  return {};
}

int editorkit::LockForWriting(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  // The open descriptor carries the lock, so the caller has to keep it and pass it to
  // ReleaseWriteLock.
  return fd;
}

void editorkit::ReleaseWriteLock(int& fd) {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
  // With -1 a second release returns at once instead of closing a number that may be in use again.
  fd = -1;
}

editorkit::WriteProbe editorkit::ProbeForWriting(const std::string& path) {
  if (path.empty()) return WriteProbe::Missing;
  // Without O_CREAT and O_TRUNC the probe neither makes a missing file nor empties an existing
  // one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return WriteProbe::Opened;
  }
  return errno == ENOENT || errno == ENOTDIR ? WriteProbe::Missing : WriteProbe::Refused;
}
