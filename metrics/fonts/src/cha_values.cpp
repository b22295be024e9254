// Values of a layout table's rows by column code.
#include "cha_values.h"

// Scans the first sNoOfKeys columns in order, so the first column with a matching code wins; both
// accessors below reach their values through it. Codes of 0 or below have no column.
const ChaColumn* cha_column(const CHALIST& table, int code) {
  if (code <= 0) return nullptr;
  for (int i = 0; i < table.sNoOfKeys; ++i)
    if (table.pChaColomn[i].code == code) return &table.pChaColomn[i];
  return nullptr;
}

bool cha_number(const CHALIST& table, int code, std::int32_t row, std::int32_t* value) {
  if (row < 0 || row >= table.lNoOfEntries) return false;
  // Code 0 stands for the row number itself: row 7 gives 7 without any column being consulted.
  if (code == 0) {
    *value = row;
    return true;
  }
  const ChaColumn* c = cha_column(table, code);
  // When the column is missing or the cell is empty, *value stays untouched, so a caller's preset
  // default survives.
  if (!c || !chalist_value_present(*c, row)) return false;
  switch (chalist_value_kind(code)) {
    case CHA_SHORT: *value = static_cast<const std::int16_t*>(c->values)[row]; return true;
    case CHA_LONG: *value = static_cast<const std::int32_t*>(c->values)[row]; return true;
    default: return false;
  }
}

const char* cha_text(const CHALIST& table, int code, std::int32_t row) {
  if (row < 0 || row >= table.lNoOfEntries || chalist_value_kind(code) != CHA_STRING) return nullptr;
  const ChaColumn* c = cha_column(table, code);
  if (!c || !chalist_value_present(*c, row)) return nullptr;
  return static_cast<char* const*>(c->values)[row];
}
