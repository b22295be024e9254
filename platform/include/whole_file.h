// Whole files written safely. A writer that makes a whole file writes it under a
// temporary name in the target's folder; once it is complete the file is synced to the
// disk and renamed over the target in one step, so that at every moment the target is
// either the old file or the new one, whole, whatever moment the process dies at or
// whichever write fails. A failure at any step removes the temporary file and leaves the
// old target as it was.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace whole_file {

class Replacement {
 public:
  // Makes the temporary file beside the target (a symbolic link is followed: the file it
  // names is replaced, the link stays). With copy_old the temporary file starts as a copy
  // of the existing target (for writers that update a file as a whole); without an old
  // target it starts empty. ok() is false when the folder cannot take the file.
  explicit Replacement(const std::string& target, bool copy_old = false);
  // Removes the temporary file unless it was committed.
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  bool ok() const { return fd_ >= 0; }
  // The target as given, and the temporary file to write (an empty text after a failed
  // start).
  const std::string& target() const { return target_; }
  const std::string& path() const { return temp_; }
  // The open descriptor of the temporary file (-1 when none); the replacement closes it.
  int fd() const { return fd_; }
  // A stdio stream over the temporary file, positioned at its end (made at the first
  // call; the replacement closes it).
  std::FILE* stream();
  // Writes every byte at the end of the file; false on a failed or short write.
  bool write(const void* data, std::size_t size);
  bool write(const std::string& text) { return write(text.data(), text.size()); }
  // Flushes the stream, syncs the file to the disk, gives it the rights of the old target
  // (or the usual rights of a new file), closes it and renames it over the target, then
  // syncs the folder. False, with the temporary file removed and the target untouched,
  // when a write failed earlier or any of these steps fails. A writer that wrote the
  // temporary file through a path of its own closes its own handles first. With
  // replace false an existing target is refused (EEXIST) and stays.
  bool commit(bool replace = true);
  // The rights the new file gets instead (a copy keeps those of its source).
  void set_mode(unsigned mode) { mode_ = static_cast<int>(mode & 07777); }
  // Gives the new file up: the temporary file goes, the target stays as it was.
  void discard();
  // The system error (errno) of the first failure, 0 when none.
  int error() const { return error_; }

 private:
  void fail(int error);
  std::string target_, final_, temp_;
  int fd_ = -1;
  std::FILE* stream_ = nullptr;
  int error_ = 0;
  int mode_ = -1;
  bool committed_ = false;
};

// A set of files made together (a font and the metrics files beside it). Each file of
// the set is written under its target's own name in a hidden folder beside the targets
// (so that files named after one another, such as "x.kfm" after "x.be", stay so); when
// the whole set is complete, each is synced and renamed over its target, and the targets
// the set did not make are removed. Until then, and after any failure, every target
// stays as it was. The renames come one after another: a process that dies between two
// of them leaves some targets new and the others old, but every one of them whole. The
// folder of a set that a dead process left is removed by the next set of that target.
class FileSet {
 public:
  // The folder is made beside the first target; ok() is false when it cannot be.
  explicit FileSet(const std::string& first_target);
  // Removes the folder and what it holds unless committed.
  ~FileSet();
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  bool ok() const { return !folder_.empty(); }
  int error() const { return error_; }
  // The path the set's file for that target is written at.
  std::string staged(const std::string& target) const;
  // Puts the set in place: every target whose staged file exists gets it (in the order
  // given, so that the one the others describe comes last), the other targets are
  // removed when `remove_absent` says so. False when a staged file cannot be synced or
  // renamed (the targets not reached yet stay as they were).
  bool commit(const std::vector<std::string>& targets,
              const std::function<bool(const std::string&)>& remove_absent = nullptr);
  // Gives the set up: the folder goes, the targets stay.
  void discard();

 private:
  std::string folder_;
  int error_ = 0;
  int lock_ = -1;  // the folder's lock while the set lives
};

// Writes the bytes (or what fill writes into the stream; fill answers false to give the
// file up) as the whole file at the path through a Replacement. False leaves the old file
// as it was.
bool write_file(const std::string& path, const void* data, std::size_t size);
bool write_file(const std::string& path, const std::function<bool(std::FILE*)>& fill);
// The bytes of a whole file: false (and bytes empty) when it cannot be read.
bool read_file(const std::string& path, std::string& bytes);
// Copies a file as a whole onto the target through a Replacement: false when the source
// cannot be read or the target not written (the old target is then as it was).
bool copy_file(const std::string& from, const std::string& to);

// Whether files are synced to the disk before they replace the old ones (on by default;
// the fuzz targets turn it off, their files never outlive the process).
void set_sync(bool on);
bool sync();

}  // namespace whole_file
