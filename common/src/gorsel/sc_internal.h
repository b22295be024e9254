// Small helpers shared by the sources of the SC font library.
#pragma once
#include <cctype>
#include <string>

namespace sc_internal {

// The command text without its trailing blanks (or zero bytes), in upper case.
inline std::string command_word(const char* command, int length) {
  std::string s;
  for (int i = 0; i < length && command[i] != '\0'; ++i)
    s += static_cast<char>(std::toupper(static_cast<unsigned char>(command[i])));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Commands that write a character, and so pack the run data first.
inline bool packs(const std::string& c) {
  return c == "WRITE" || c == "NEW" || c == "APP" || c == "OVER" || c == "WWRF";
}

}  // namespace sc_internal
