// The font an import or a conversion writes, made as a whole: the record engine writes a
// temporary font in the target's folder (for an import into an existing font, a copy of
// it), which replaces the target in one step when the run is complete. Until then, and
// after any failure, the target stays as it was. A target the record engine holds in
// memory, or one that may not be written, is given to the record engine as it is.
#pragma once
#include <memory>
#include <string>

namespace whole_file {
class Replacement;
}

class OutputFont {
 public:
  // keep_old: the run adds to an existing target, so the temporary font starts as its copy.
  OutputFont(const char* target, bool keep_old);
  ~OutputFont();
  OutputFont(const OutputFont&) = delete;
  OutputFont& operator=(const OutputFont&) = delete;

  // False when the target's folder cannot take the temporary font; why, as a text for
  // the log.
  bool ok() const;
  std::string failure() const;
  // The path the record engine opens and writes.
  const char* path() const { return path_.c_str(); }
  // Whether the font at path() starts empty, to be created (there was no old font to add to).
  bool fresh() const { return fresh_; }
  // The run is complete and its font unit closed: the temporary font replaces the target.
  // False (the target untouched) when that fails.
  bool commit();
  // The run failed: the temporary font goes and the target stays as it was.
  void discard();

 private:
  std::unique_ptr<whole_file::Replacement> replacement_;
  std::string path_;
  bool fresh_ = false;
};
