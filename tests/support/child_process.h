// Tests that run programs of their own: a child process with its environment, its exit
// status, a file it writes as its signal, and an X server of our own for two programs
// that share a display (and its clipboard).
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace child_process {

// Starts the program of args[0] (looked up in PATH) with this process's environment,
// the given variables replacing those of the same name; its standard output onto
// stdoutFd when one is given. The process id, or -1.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int stdoutFd = -1) {
  std::vector<std::string> e;
  for (char** p = environ; *p; ++p) {
    const std::string v = *p;
    const std::string key = v.substr(0, v.find('=') + 1);
    if (std::none_of(env.begin(), env.end(), [&key](const std::string& s) { return s.rfind(key, 0) == 0; }))
      e.push_back(v);
  }
  for (const std::string& s : env) e.push_back(s);
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (std::string& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// The exit status of the child, -1 when it did not exit normally.
inline int Wait(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the file appears within the seconds.
inline bool WaitFor(const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// An Xvfb server of 1280 x 1024: its process and display number ("" when it did not
// start).
inline pid_t StartXvfb(std::string& number) {
  number.clear();
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t xvfb = Spawn({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {}, fds[1]);
  ::close(fds[1]);
  char ch = 0;
  while (xvfb > 0 && ::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
  ::close(fds[0]);
  return xvfb;
}

// The path of the running test program.
inline std::string SelfPath() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  return self;
}

}  // namespace child_process
