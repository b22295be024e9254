// Output fonts made beside their target and renamed over it.
#include "output_font.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "record_file.h"
#include "whole_file.h"

OutputFont::OutputFont(const char* target, bool keep_old) {
  const std::string t = target ? target : "";
  // A target held in memory, or one that may not be written, is left to the record
  // engine (which refuses the latter as it always did).
  if (t.empty() || record_file::held_in_memory(t) ||
      (::access(t.c_str(), F_OK) == 0 && ::access(t.c_str(), W_OK) != 0)) {
    path_ = t;
    return;
  }
  struct stat st {};
  fresh_ = !keep_old || ::stat(t.c_str(), &st) != 0;
  replacement_ = std::make_unique<whole_file::Replacement>(t, keep_old && !fresh_);
  path_ = replacement_->path();
}

OutputFont::~OutputFont() = default;

bool OutputFont::ok() const { return !path_.empty(); }

std::string OutputFont::failure() const {
  if (ok()) return {};
  const int e = replacement_ ? replacement_->error() : ENOENT;
  return "no temporary font can be made beside \"" + (replacement_ ? replacement_->target() : std::string()) +
         "\" (" + std::strerror(e) + ")";
}

bool OutputFont::commit() { return !replacement_ || replacement_->commit(); }

void OutputFont::discard() {
  if (replacement_) replacement_->discard();
}
