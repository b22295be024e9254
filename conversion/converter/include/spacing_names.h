// The glyph names of a spacing file (AFM or TFM) matched to a layout table by their
// character: the metrics files of the TrueType import name a character the standard
// layout lacks after its code point (UNI01c6), where a user's layout calls it uni01C6.
#pragma once
#include <map>
#include <set>
#include <string>

#include "afx_string.h"

class SpacingNames {
 public:
  explicit SpacingNames(const CString& chaPath);
  // The layout's name of the glyph: the name itself when the table has it or when it
  // names no code point (uniXXXX or uXXXX to uXXXXXX, hexadecimal digits in either case)
  // that a row of the table holds.
  std::string operator()(const std::string& name) const;
  // The KPX lines of a spacing file rewritten with the layout's names, in place (every
  // other byte kept): the number of names changed, or -1 when the file cannot be read or
  // written.
  int RenamePairs(const CString& path) const;

 private:
  std::set<std::string> names_;
  std::map<long, std::string> by_code_;
};
