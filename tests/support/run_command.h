// Runs a shell command for a test: its exit status, and what it printed (both streams).
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

inline int run_command(const std::string& cmd, std::string* out) {
  std::FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) text += buf;
  const int st = ::pclose(p);
  if (out) *out = text;
  return WEXITSTATUS(st);
}
