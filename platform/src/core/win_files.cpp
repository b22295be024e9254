/*
 * Carries Win32-style file calls out through POSIX. A failing call hands its errno to fail(),
 * which translates it with ErrorFromErrno, stores the result for the calling thread and returns
 * FALSE, so the detail is then read with GetLastError. Of the file calls, CopyFile alone resets
 * the stored code on success; after the others an older code can remain, so test the return value
 * first.
 */
#include "win_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "whole_file.h"

namespace {
thread_local DWORD t_lastError = 0;

BOOL fail(int error) {
  t_lastError = platform::ErrorFromErrno(error);
  return FALSE;
}
}  // namespace

DWORD platform::ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC: case EDQUOT: case EFBIG: return ERROR_DISK_FULL;
    default: return ERROR_GEN_FAILURE;
  }
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

BOOL CopyFile(const char* from, const char* to, BOOL failIfExists) {
  if (!from || !to || !*from || !*to) return fail(ENOENT);
  const int in = ::open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(errno);
  struct stat st {};
  if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    // st starts zeroed, so after a failed fstat the directory test is false and errno is taken. It
    // is saved before close, which may change errno.
    const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(in);
    return fail(e);
  }
  struct stat target {};
  if (::stat(to, &target) == 0) {
    if (failIfExists || S_ISDIR(target.st_mode)) {
      ::close(in);
      return fail(failIfExists ? EEXIST : EISDIR);
    }
  }
  whole_file::Replacement out(to);
  if (!out.ok()) {
    ::close(in);
    return fail(out.error());
  }
  char buf[65536];
  int error = 0;
  while (true) {
    const ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (r == 0) break;
    if (!out.write(buf, static_cast<size_t>(r))) {
      // EIO stands in when out gives no error number, because a zero here would count as success
      // below.
      error = out.error() ? out.error() : EIO;
      break;
    }
  }
  ::close(in);
  out.set_mode(st.st_mode);
  // The target must still not exist when failIfExists: the copy then takes a new name only.
  if (!error && !out.commit(!failIfExists)) error = out.error() ? out.error() : EIO;
  if (error) return fail(error);
  t_lastError = 0;
  return TRUE;
}

BOOL DeleteFile(const char* path) {
  if (!path || ::unlink(path) != 0) return fail(path ? errno : ENOENT);
  return TRUE;
}

BOOL SetFileAttributes(const char* path, DWORD attributes) {
  struct stat st {};
  if (!path || ::stat(path, &st) != 0) return fail(path ? errno : ENOENT);
  mode_t mode = st.st_mode & 07777;
  // Read-only takes write permission from everybody, while clearing it gives write back to the
  // owner alone: 0664 becomes 0444, then 0644.
  if (attributes & FILE_ATTRIBUTE_READONLY)
    mode &= ~static_cast<mode_t>(0222);
  else
    mode |= S_IWUSR;
  if (::chmod(path, mode) != 0) return fail(errno);
  return TRUE;
}

DWORD GetCurrentDirectory(DWORD size, char* buffer) {
  std::string path(4096, '\0');
  while (!::getcwd(path.data(), path.size())) {
    if (errno != ERANGE) {
      fail(errno);
      return 0;
    }
    path.resize(path.size() * 2);
  }
  path.resize(std::strlen(path.c_str()));
  // The size asked for includes the terminator, the length returned after a copy does not. For
  // "/tmp", size 4 returns 5 and copies nothing; size 5 copies and returns 4.
  if (!buffer || size < path.size() + 1) return static_cast<DWORD>(path.size() + 1);
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

BOOL SetCurrentDirectory(const char* path) {
  if (!path || !*path) return fail(ENOENT);
  if (::chdir(path) != 0) return fail(errno);
  return TRUE;
}
