/*
 * Joins strings into indented, comma-separated lines of up to eight items.
 */
#include "listing_lines.h"

std::vector<std::string> listing_lines(const std::vector<std::string>& items) {
  constexpr std::size_t kPerLine = 8;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Index 0 opens a line, so back() always has one.
    if (i % kPerLine == 0) lines.emplace_back("  ");
    else lines.back() += ", ";
    lines.back() += items[i];
  }
  return lines;
}
