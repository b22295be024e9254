// Output files written beside the target and renamed over it.
#include "output_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool output_open(OutputFile* out, const char* path) {
  out->file = nullptr;
  if (!path || !*path) return false;
  out->path = path;
  out->temp = out->path + ".XXXXXX";
  const int fd = mkstemp(out->temp.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; an output gets the usual rights of a new file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  out->file = fdopen(fd, "w+b");
  if (!out->file) {
    close(fd);
    unlink(out->temp.c_str());
    return false;
  }
  return true;
}

bool output_commit(OutputFile* out) {
  if (!out->file) return false;
  const bool written = std::ferror(out->file) == 0;
  const bool closed = std::fclose(out->file) == 0;
  out->file = nullptr;
  if (!written || !closed || std::rename(out->temp.c_str(), out->path.c_str()) != 0) {
    unlink(out->temp.c_str());
    return false;
  }
  return true;
}

void output_discard(OutputFile* out) {
  if (!out->file) return;
  std::fclose(out->file);
  out->file = nullptr;
  unlink(out->temp.c_str());
}
