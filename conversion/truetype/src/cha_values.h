// Reading the values of a layout table's rows for the TrueType run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cha_list.h"

namespace tt_cha {

// The first column of a code, or null (code 0 and -1 have none).
inline const ChaColumn* column(const CHALIST& t, int code) {
  if (code <= 0) return nullptr;
  for (int i = 0; i < t.sNoOfKeys; ++i)
    if (t.pChaColomn[i].code == code) return t.pChaColomn + i;
  return nullptr;
}

// Every column of a code.
inline std::vector<const ChaColumn*> columns(const CHALIST& t, int code) {
  std::vector<const ChaColumn*> out;
  if (code <= 0) return out;
  for (int i = 0; i < t.sNoOfKeys; ++i)
    if (t.pChaColomn[i].code == code) out.push_back(t.pChaColomn + i);
  return out;
}

// The numeric value of a row, -1 when empty; the row number for code 0.
inline long value(const CHALIST& t, int code, std::int32_t row) {
  if (code == 0) return row;
  const ChaColumn* c = column(t, code);
  if (!c || row < 0 || row >= t.lNoOfEntries || !chalist_value_present(*c, row)) return -1;
  switch (chalist_value_kind(code)) {
    case CHA_SHORT: return static_cast<const std::int16_t*>(c->values)[row];
    case CHA_STRING: return -1;
    default: return static_cast<const std::int32_t*>(c->values)[row];
  }
}
inline long value(const ChaColumn* c, std::int32_t row) {
  if (!c || !chalist_value_present(*c, row)) return -1;
  if (chalist_value_kind(c->code) == CHA_SHORT) return static_cast<const std::int16_t*>(c->values)[row];
  if (chalist_value_kind(c->code) == CHA_STRING) return -1;
  return static_cast<const std::int32_t*>(c->values)[row];
}

// A Macintosh code: 16-bit columns as they stand, others kept to 16 bits; -1 when empty.
inline long mac_code(const CHALIST& t, int code, std::int32_t row) {
  const long v = value(t, code, row);
  if (v < 0) return -1;
  return static_cast<std::int16_t>(v);
}

inline std::string text(const CHALIST& t, int code, std::int32_t row) {
  const ChaColumn* c = column(t, code);
  if (!c || row < 0 || row >= t.lNoOfEntries || chalist_value_kind(code) != CHA_STRING) return {};
  const char* s = static_cast<char* const*>(c->values)[row];
  return s ? s : "";
}

}  // namespace tt_cha
