// Output files of a metrics run: written beside the target under a temporary name and
// renamed over it once complete (whole_file::Replacement), so that a failed write leaves
// an earlier target as it was.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace whole_file {
class Replacement;
}

struct OutputFile {
  OutputFile();
  ~OutputFile();
  std::FILE* file = nullptr;
  std::unique_ptr<whole_file::Replacement> replacement;
};

// Creates the temporary file beside the path (binary or text mode alike on Linux). False,
// with nothing created, when the folder cannot take it or the path is empty.
bool output_open(OutputFile* out, const char* path);
// Closes the file and renames it over the target. False (and the temporary file removed)
// when a write or the close failed or the rename is refused.
bool output_commit(OutputFile* out);
// Closes and removes the temporary file (no-op when none is open).
void output_discard(OutputFile* out);
