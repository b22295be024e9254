// A PDF file as poppler reads it: its text (pdftotext, every run of blanks one space) and
// its page count (pdfinfo; -1 when it cannot be read).
#pragma once
#include <cctype>
#include <cstdlib>
#include <string>

#include "command_output.h"

inline std::string PdfText(const std::string& pdf) {
  const std::string raw = CommandOutput("pdftotext -layout '" + pdf + "' -");
  std::string out;
  for (char c : raw) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

inline int PdfPages(const std::string& pdf) {
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}
