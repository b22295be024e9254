// What Ostrel's sheet tests answer and read: the file dialog's answer of given paths and
// the texts of the message boxes shown.
#pragma once
#include <string>
#include <vector>

#include "ui_services.h"

namespace ostrel_test {
inline FileDialogAnswer answer(std::vector<std::string> paths) {
  FileDialogAnswer a;
  a.paths = std::move(paths);
  return a;
}

inline std::vector<std::string> texts(const ScriptedUi& ui) {
  std::vector<std::string> out;
  for (const auto& s : ui.shown) out.push_back(s.text);
  return out;
}
}  // namespace ostrel_test
