// Faults nobody plans for, made in a child process: a write that fails as on a full disk
// (the child's file size limit), and a kill (-9) at a moment while the child writes.
#pragma once
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fault_child {

// Runs fn in a child process and gives back its result (-1 when the child did not end
// normally). With limit > 0 every write of the child past that many bytes of a file fails
// (EFBIG), as a write on a full disk does.
inline int run(const std::function<int()>& fn, long limit = 0) {
  int pipefd[2];
  if (::pipe(pipefd) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipefd[0]);
    if (limit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      ::setrlimit(RLIMIT_FSIZE, &r);
    }
    const int result = fn();
    (void)!::write(pipefd[1], &result, sizeof result);
    ::_exit(0);
  }
  ::close(pipefd[1]);
  int result = -1;
  if (pid < 0 || ::read(pipefd[0], &result, sizeof result) != sizeof result) result = -1;
  ::close(pipefd[0]);
  int st = 0;
  if (pid > 0) ::waitpid(pid, &st, 0);
  return result;
}

// While it lives, every write of this process past `bytes` bytes of a file fails (EFBIG),
// as a write on a full disk does; for tests that cannot run the write in a child.
class SizeLimit {
 public:
  explicit SizeLimit(long bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_signal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    r.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~SizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_signal_);
  }
  SizeLimit(const SizeLimit&) = delete;
  SizeLimit& operator=(const SizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t old_signal_ = SIG_DFL;
};

// The size of the largest file of the folder whose name starts with '.' (the temporary
// files of the suite's writers; for a folder of that name, such as the one a set of files
// is made in, the largest file in it), -1 when there is none.
inline long temporary_size(const std::string& folder, bool inside = false) {
  long largest = -1;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
      if (!inside && e->d_name[0] != '.') continue;
      const std::string path = folder + "/" + e->d_name;
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        if (!inside) largest = std::max(largest, temporary_size(path, true));
      } else {
        largest = std::max(largest, static_cast<long>(st.st_size));
      }
    }
    ::closedir(d);
  }
  return largest;
}

// Starts fn in a child and kills it (-9) `after` microseconds after a temporary file in
// the folder holds at least `bytes` bytes. True when the child was killed before it ended.
inline bool kill_while_writing(const std::function<void()>& fn, const std::string& folder, long bytes,
                               long after) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    fn();
    ::_exit(0);
  }
  if (pid < 0) return false;
  int st = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (temporary_size(folder) < bytes) {
    if (::waitpid(pid, &st, WNOHANG) == pid) return false;  // done before the moment came
    if (std::chrono::steady_clock::now() > give_up) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::this_thread::sleep_for(std::chrono::microseconds(after));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &st, 0);
  return WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL;
}

// Every byte of a file ("" when it cannot be read).
inline std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Removes the temporary files (and the folders of them) a killed child left in the
// folder; how many there were.
inline int remove_temporaries(const std::string& folder) {
  int n = 0;
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
    ::closedir(d);
  }
  for (const auto& name : names) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      std::vector<std::string> inside;
      if (DIR* d = ::opendir(path.c_str())) {
        while (const dirent* e = ::readdir(d))
          if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) inside.push_back(path + "/" + e->d_name);
        ::closedir(d);
      }
      for (const auto& f : inside) ::unlink(f.c_str());
      n += ::rmdir(path.c_str()) == 0;
    } else {
      n += ::unlink(path.c_str()) == 0;
    }
  }
  return n;
}

}  // namespace fault_child
