// Output files written beside the target and renamed over it.
#include "output_file.h"

#include "whole_file.h"

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() = default;

bool output_open(OutputFile* out, const char* path) {
  out->file = nullptr;
  out->replacement.reset();
  if (!path || !*path) return false;
  out->replacement = std::make_unique<whole_file::Replacement>(path);
  out->file = out->replacement->stream();
  if (!out->file) out->replacement.reset();
  return out->file != nullptr;
}

bool output_commit(OutputFile* out) {
  if (!out->file) return false;
  out->file = nullptr;
  const bool ok = out->replacement->commit();
  out->replacement.reset();
  return ok;
}

void output_discard(OutputFile* out) {
  out->file = nullptr;
  out->replacement.reset();  // the temporary file goes with it
}
