// Shared by the fuzz targets of the import roads: the layout table they number the
// characters through (written once into the process's scratch folder), a message
// callback that keeps the run quiet, and the outputs of the previous run removed.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "fuzz_support.h"

namespace import_fuzz {

// The roads write their diagnostics to standard output (a damaged table, a glyph left
// out): thousands of lines a second that only slow the run. libFuzzer reports on standard
// error.
inline const bool stdout_silenced = std::freopen("/dev/null", "w", stdout) != nullptr;

// A CHA table of a few letters, figures and signs (KorrinNum from 101 on, no components
// but one composite, the Unicode, QuickDraw and PostScript codes and the PostScript name):
// the characters of the seeds and some more. The imports look every glyph up in it, row by
// row, so it is kept short.
inline const std::string& layout_table() {
  static const std::string path = [] {
    std::string text = "Version 002.000;;\nStarttable;;\nKorrinNum;KorrinComp;KorrinComp;PSName;UNINum;QDNum;PSNum\n";
    auto row = [&text](int number, int comp1, int comp2, const std::string& name, int code) {
      char line[160];
      std::snprintf(line, sizeof line, "%d;%s;%s;%s;x%04X;%d;%d\n", number,
                    comp1 ? std::to_string(comp1).c_str() : "", comp2 ? std::to_string(comp2).c_str() : "",
                    name.c_str(), code, code, code);
      text += line;
    };
    int number = 101;
    for (const char* letter : {"A", "V", "o", "e", "n"}) row(number++, 0, 0, letter, letter[0]);
    row(number++, 0, 0, "zero", '0');
    row(number++, 0, 0, "space", ' ');
    row(number++, 0, 0, "period", '.');
    row(number++, 0, 0, "ring", 0x02DA);
    row(number, 101, number - 1, "Aring", 0xC5);
    text += "Endtable;;\n";
    const std::string file = fuzz_support::scratch_path("layout.cha");
    fuzz_support::write_file(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return file;
  }();
  return path;
}

inline int quiet(int, const char*) { return 0; }

// Removes the files a run left (an import that finds its output there takes another name
// or adds to it).
inline void remove_files(std::initializer_list<const std::string*> paths) {
  for (const std::string* p : paths) ::unlink(p->c_str());
}

}  // namespace import_fuzz
