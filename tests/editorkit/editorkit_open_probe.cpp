// The checks before a font file opens, shared by the editors: the message for a file
// that cannot be opened, read-only files, the write lock a document holds and the
// write probe.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "open_probe.h"
#include "scoped_temp_dir.h"

namespace {

TEST(OpenProbe, EachKindOfPathGetsItsMessageOrNone) {
  ScopedTempDir dir;
  const std::string font = dir.Write("font.qk", "data"), folder = dir.Mkdir("folder");
  const std::string fifo = dir / "pipe";
  // Opening a pipe for reading normally waits for a writer, so OpenProblem has to recognise the
  // kind of file without such an open, or the test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string readOnly = dir.Write("ro.qk", "data");
  // Replaces the whole mode, so no write permission is left for anyone.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  struct Case {
    std::string path, message;
    bool readOnly;
    editorkit::WriteProbe probe;
  };
  using P = editorkit::WriteProbe;
  const bool root = ::geteuid() == 0;  // root may open any file for writing
  const Case cases[] = {
      {font, "", false, P::Opened},
      {dir / "none.qk", dir / "none.qk was not found.", false, P::Missing},
      {dir / "none/inner.qk", dir / "none/inner.qk was not found.", false, P::Missing},
      {"", " was not found.", false, P::Missing},
      {folder, folder + " is a folder, not a font file.", false, P::Refused},
      {readOnly, "", true, root ? P::Opened : P::Refused},
  };
  // An empty message means the file can be opened. The read-only answer for ro.qk is true even for
  // root, whose probe succeeds, so it cannot be found by trying to write.
  for (const Case& c : cases) {
    EXPECT_EQ(editorkit::OpenProblem(c.path), c.message) << c.path;
    EXPECT_EQ(editorkit::IsReadOnlyFile(c.path), c.readOnly) << c.path;
    EXPECT_EQ(editorkit::ProbeForWriting(c.path), c.probe) << c.path;
  }
  EXPECT_EQ(editorkit::OpenProblem(fifo), fifo + " is not a regular file: it holds no font.");
}

TEST(OpenProbe, ALockedFontRefusesASecondWriterUntilItsLockGoes) {
  ScopedTempDir dir;
  const std::string font = dir.Write("font.qk", "data");
  // Asking about the lock must not keep it, or the LockForWriting below would fail.
  EXPECT_EQ(editorkit::WriteLockProblem(font), "");
  int held = editorkit::LockForWriting(font);
  ASSERT_GE(held, 0);
  // Both attempts come from one process, so the lock has to conflict between two opens. A record
  // lock owned by the process, as fcntl gives, would let the second through.
  EXPECT_EQ(editorkit::LockForWriting(font), -1) << "one writer at a time";
  EXPECT_EQ(editorkit::WriteLockProblem(font), "Sharing violation while accessing " + font + ".");
  // Takes the descriptor by reference and sets it to -1, which turns a repeated release into a
  // no-op.
  editorkit::ReleaseWriteLock(held);
  EXPECT_EQ(held, -1);
  editorkit::ReleaseWriteLock(held);  // nothing to give back
  EXPECT_EQ(editorkit::WriteLockProblem(font), "");
  // A missing file gets the access message, not the sharing one.
  EXPECT_EQ(editorkit::WriteLockProblem(dir / "none.qk"), "Access to " + (dir / "none.qk") + " was denied.");
  EXPECT_EQ(editorkit::LockForWriting(dir / "none.qk"), -1);
}

}  // namespace
