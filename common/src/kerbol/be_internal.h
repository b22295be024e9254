// Small helpers shared by the sources of the BE font library.
#pragma once
#include <cctype>
#include <cmath>
#include <string>

namespace be_internal {

// Rounds half away from zero; values that are not finite give 0.
inline double round_whole(double v) {
  if (!std::isfinite(v)) return 0;
  return std::round(v);
}

// The command text without its trailing blanks (or zero bytes), in upper case.
inline std::string command_word(const char* command, int length) {
  std::string s;
  for (int i = 0; i < length && command[i] != '\0'; ++i)
    s += static_cast<char>(std::toupper(static_cast<unsigned char>(command[i])));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Commands that write a character, and so encode the point arrays first.
inline bool encodes(const char* command, int length) {
  const std::string c = command_word(command, length);
  return c == "WRITE" || c == "NEW" || c == "OVER" || c == "APP";
}

}  // namespace be_internal

namespace be_internal {
// bewink_ on points first .. last of the arrays (1-based): the fall-back to the second
// control point never looks outside that range.
float turning_angle(const short* kinds, const float* x, const float* y, int p, int q, int first,
                    int last);
}  // namespace be_internal
