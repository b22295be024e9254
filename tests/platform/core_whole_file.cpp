// Whole files written beside their target and renamed over it: the old file stays
// byte for byte after a failed write (full disk), a kill in the middle of the write and a
// writer that gives up; rights, links and the copy that an updating writer starts from.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fault_child.h"
#include "scoped_temp_dir.h"
#include "whole_file.h"

namespace {
using fault_child::bytes_of;

TEST(WholeFile, ReplacesTheTargetOnlyWhenComplete) {
  ScopedTempDir tmp;
  const std::string target = tmp.Write("font.kfm", "old text\n");
  const std::string big(1 << 20, 'n');
  struct Case {
    const char* what;
    std::function<int()> write;
    bool replaced;
  } cases[] = {
      {"complete", [&] { return whole_file::write_file(target, big.data(), big.size()) ? 1 : 0; }, true},
      {"full disk", [&] { return whole_file::write_file(target, big.data(), big.size()) ? 1 : 0; }, false},
      {"given up", [&] {
         whole_file::Replacement r(target);
         r.write(big);
         return 0;  // never committed
       }, false},
      {"stream refused by its writer", [&] {
         return whole_file::write_file(target, [](std::FILE* f) {
                  std::fputs("x", f);
                  return false;
                }) ? 1 : 0;
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(whole_file::write_file(target, std::string("old text\n").data(), 9));
    const long limit = std::string(c.what) == "full disk" ? 65536 : 0;
    const int result = fault_child::run(c.write, limit);
    EXPECT_EQ(result, c.replaced ? 1 : 0);
    EXPECT_EQ(bytes_of(target), c.replaced ? big : "old text\n");
    EXPECT_EQ(fault_child::temporary_size(tmp.path()), -1) << "a temporary file was left";
  }
}

TEST(WholeFile, KillDuringTheWriteLeavesTheOldFile) {
  ScopedTempDir tmp;
  const std::string target = tmp.Write("scan.tif", std::string(5000, 'o'));
  const std::string old = bytes_of(target);
  int killed = 0;
  for (long after : {0L, 300L, 2000L}) {
    killed += fault_child::kill_while_writing(
        [&] {
          whole_file::Replacement r(target);
          for (int i = 0; i < 20000 && r.write(std::string(4096, 'n')); ++i) {
          }
          r.commit();
        },
        tmp.path(), 1, after);
    EXPECT_EQ(bytes_of(target), old);
    fault_child::remove_temporaries(tmp.path());
  }
  EXPECT_GT(killed, 0);
}

TEST(WholeFile, KeepsRightsFollowsLinksAndCopiesTheOld) {
  ScopedTempDir tmp;
  const std::string target = tmp.Write("a.qk", "0123456789");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const std::string link = tmp / "link.qk";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  {
    whole_file::Replacement r(link, true);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(bytes_of(r.path()), "0123456789");  // starts as the old file
    EXPECT_EQ(r.path().rfind(tmp.path() + "/.", 0), 0u) << "beside the target: " << r.path();
    std::fputs("+more", r.stream());
    ASSERT_TRUE(r.commit());
  }
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  EXPECT_EQ(bytes_of(target), "0123456789+more");
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A folder that cannot take the file: nothing starts, the target stays.
  whole_file::Replacement none(tmp / "missing/folder/x.afm");
  EXPECT_FALSE(none.ok());
  EXPECT_FALSE(none.write("abc"));
  EXPECT_FALSE(none.commit());
  EXPECT_NE(none.error(), 0);
  // A new file gets the usual rights of a new file.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(whole_file::write_file(tmp / "new.afm", "x", 1));
  ::umask(mask);
  ASSERT_EQ(::stat((tmp / "new.afm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A set of files made together: nothing of it reaches the targets until it is committed
// (a set given up leaves them and nothing of its own); then each file made replaces its
// target (keeping the target's rights and links), the targets the set did not make go
// where the caller says so, and the hidden folder goes.
TEST(WholeFile, ASetReplacesItsTargetsTogether) {
  ScopedTempDir tmp;
  const std::string real = tmp.Write("real.be", "old font"), font = tmp / "font.be";
  ASSERT_EQ(::symlink(real.c_str(), font.c_str()), 0);
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  const std::string kfm = tmp.Write("font.kfm", "old kfm"), tfm = tmp.Write("font.tfm", "old tfm"),
                    par = tmp.Write("font.par", "old par");
  auto make = [&](whole_file::FileSet& set) {
    EXPECT_TRUE(set.ok());
    EXPECT_TRUE(whole_file::write_file(set.staged(font), "new font", 8));
    EXPECT_TRUE(whole_file::write_file(set.staged(kfm), "new kfm", 7));
    EXPECT_EQ(set.staged(kfm).rfind(tmp.path() + "/.", 0), 0u) << set.staged(kfm);
  };
  {
    whole_file::FileSet given_up(font);
    make(given_up);
  }
  EXPECT_EQ(bytes_of(real), "old font");
  EXPECT_EQ(bytes_of(kfm), "old kfm");
  EXPECT_EQ(fault_child::temporary_size(tmp.path()), -1);
  whole_file::FileSet set(font);
  make(set);
  ASSERT_TRUE(set.commit({kfm, tfm, par, font}, [&](const std::string& t) { return t == tfm; }));
  EXPECT_EQ(bytes_of(real), "new font");
  struct stat st {};
  ASSERT_EQ(::lstat(font.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(bytes_of(kfm), "new kfm");
  EXPECT_NE(::access(tfm.c_str(), F_OK), 0) << "a target the set did not make, removed";
  EXPECT_EQ(bytes_of(par), "old par") << "a target the set did not make, kept";
  EXPECT_EQ(fault_child::temporary_size(tmp.path()), -1);
  // A folder that cannot take the set: nothing starts.
  whole_file::FileSet none(tmp / "missing/font.be");
  EXPECT_FALSE(none.ok());
  EXPECT_NE(none.error(), 0);
  EXPECT_FALSE(none.commit({tmp / "missing/font.be"}));
}

// The folder of a set whose process died (here: one that ends without giving it up) is
// removed by the next set of the same target; that of a live set stays.
TEST(WholeFile, ASetLeftByADeadProcessIsRemovedByTheNext) {
  ScopedTempDir tmp;
  const std::string font = tmp.Write("font.be", "old font");
  const pid_t pid = ::fork();
  if (pid == 0) {
    auto* left = new whole_file::FileSet(font);
    whole_file::write_file(left->staged(font), "half", 4);
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  auto sets = [&] {  // the hidden folders beside the font
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
      n += e.is_directory() && e.path().filename().string()[0] == '.';
    return n;
  };
  EXPECT_EQ(fault_child::temporary_size(tmp.path()), 4) << "the dead process's set is there";
  EXPECT_EQ(sets(), 1);
  {
    whole_file::FileSet live(font);
    ASSERT_TRUE(live.ok());
    ASSERT_TRUE(whole_file::write_file(live.staged(font), "live set", 8));
    EXPECT_EQ(sets(), 1) << "the dead one went, the live one is there";
    whole_file::FileSet next(font);
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(sets(), 2) << "the live one stays";
    EXPECT_EQ(fault_child::temporary_size(tmp.path()), 8);
  }
  EXPECT_EQ(fault_child::temporary_size(tmp.path()), -1);
  EXPECT_EQ(bytes_of(font), "old font");
}
}  // namespace
