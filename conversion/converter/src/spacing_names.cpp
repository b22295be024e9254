// Spacing-file names matched to a layout table by their character.
#include "spacing_names.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "cha_list.h"
#include "whole_file.h"

namespace {
// The code point of uniXXXX or uXXXX..uXXXXXX (hexadecimal digits in either case); -1
// for any other name.
long code_of_name(const std::string& name) {
  std::size_t at = 0;
  // The seven-character uni form is tested first: uni0041 also starts with u, and the second test
  // would take n for its first digit and fail.
  if (name.size() == 7 && (name.compare(0, 3, "uni") == 0 || name.compare(0, 3, "UNI") == 0)) at = 3;
  else if (name.size() >= 5 && name.size() <= 7 && (name[0] == 'u' || name[0] == 'U')) at = 1;
  else return -1;
  long v = 0;
  for (std::size_t i = at; i < name.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return -1;
    v = v * 16 + (std::isdigit(static_cast<unsigned char>(name[i])) ? name[i] - '0'
                                                                      : std::tolower(static_cast<unsigned char>(name[i])) - 'a' + 10);
  }
  // At most six digits were read, so v cannot overflow; surrogates and values above 0x10FFFF count
  // as no code.
  return v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF) ? v : -1;
}
}  // namespace

SpacingNames::SpacingNames(const CString& chaPath) {
  CHALIST t;
  chalist_init(&t);
  if (chalist_read(chaPath, &t) == 0) {
    const int n = chalist_find_key(t, "PSName"), u = chalist_find_key(t, "UNINum");
    const auto* names = n > 0 ? static_cast<char* const*>(chalist_column_data(t, n)) : nullptr;
    const void* codes = u > 0 ? chalist_column_data(t, u) : nullptr;
    // Without a PSName column nothing is stored, and every name later comes back unchanged.
    for (std::int32_t row = 0; names && row < chalist_entry_count(t); ++row) {
      if (!names[row] || !*names[row]) continue;
      names_.insert(names[row]);
      long code = -1;
      if (codes && chalist_value_kind(u) == CHA_LONG) code = static_cast<const std::int32_t*>(codes)[row];
      else if (codes && chalist_value_kind(u) == CHA_SHORT) code = static_cast<const std::int16_t*>(codes)[row];
      // Only positive codes are stored, so the -1 of a name without a code finds no row in
      // operator().
      if (code > 0) by_code_.emplace(code, names[row]);
    }
  }
  chalist_free(&t);
}

std::string SpacingNames::operator()(const std::string& name) const {
  if (names_.count(name)) return name;
  // With a row of code 65 named A, uni0041 parses to 65 and becomes A, unless the table itself has
  // uni0041.
  const auto row = by_code_.find(code_of_name(name));
  return row != by_code_.end() ? row->second : name;
}

int SpacingNames::RenamePairs(const CString& path) const {
  // Binary mode keeps carriage returns, so line ends are written back as they were read.
  std::ifstream in(path.str(), std::ios::binary);
  if (!in) return -1;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::string out;
  out.reserve(text.size());
  int changed = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(at, end - at);
    at = end;
    if (line.compare(0, 4, "KPX ") == 0) {
      // KPX left right value: the two names in their places, blanks and value kept.
      std::size_t p = 4;
      for (int k = 0; k < 2; ++k) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
        std::size_t q = p;
        while (q < line.size() && !std::isspace(static_cast<unsigned char>(line[q]))) ++q;
        const std::string name = line.substr(p, q - p), renamed = (*this)(name);
        if (renamed != name) {
          line.replace(p, q - p, renamed);
          ++changed;
          // q must follow the new length: in "KPX uni0041 V -80" the first name spans 4 to 11, and
          // after A replaces it the search goes on from 5.
          q = p + renamed.size();
        }
        p = q;
      }
    }
    out += line;
  }
  // With no change the file is not rewritten; the count is of names, so one line can add two.
  if (changed == 0) return 0;
  return whole_file::write_file(path.str(), out.data(), out.size()) ? changed : -1;
}
