// Quintra's layout tables: its name table over the shared reader and queries.
#include "cha_table.h"

#include <algorithm>

namespace {
// Names 0 ("INDEX") to 66 ("MACPSName") are the suite's; the editor knows no further
// column, so its unknown code follows at once.
struct QuintraNames {
  const char* names[kChaTableKeyNames];
  ChaKeyNames keys;
  QuintraNames() : names{}, keys{names, kChaTableKeyNames} {
    static_assert(kChaTableUnknown == kChaTableKeyNames - 1 && kChaTableUnknown < kChaKeyNames);
    const char* const* standard = chalist_key_names();
    for (int c = 0; c < kChaTableUnknown; ++c) names[c] = standard[c];
    names[kChaTableUnknown] = "UNKNOWN";
  }
};
const QuintraNames& Names() {
  static const QuintraNames names;
  return names;
}
}  // namespace

const ChaKeyNames& cha_table_keys() { return Names().keys; }

int read_cha_table(const char* path, CHALIST* table) { return chalist_read_keys(path, table, Names().keys); }
int cha_table_entry_count(const CHALIST& table) { return chalist_entry_count(table); }
int cha_table_key_count(const CHALIST& table) { return chalist_key_count(table); }
int cha_table_find_key(const CHALIST& table, const char* name) { return chalist_find_key(table, name); }
int cha_table_count_key(const CHALIST& table, int code) { return chalist_count_key(table, code); }
int cha_table_count_values(const CHALIST& table, int code) { return chalist_count_values(table, code); }
int cha_table_max_value(const CHALIST& table, int code) { return chalist_max_value(table, code); }

int cha_table_find_entry(const CHALIST& table, int keyCode, int resultCode, const void* key,
                         std::int16_t* count, void* results, int max) {
  if (keyCode == -1) {
    if (count) *count = 0;
    return 1;
  }
  // The count is a 16-bit number: a larger room stores at most that many.
  const auto room = static_cast<std::int16_t>(std::clamp(max, 0, 32767));
  return chalist_lookup(table, keyCode, resultCode, key, count, results, room);
}

void* cha_table_column_data(const CHALIST& table, int code) { return chalist_column_data(table, code); }
int cha_table_value_kind(int code) { return chalist_value_kind_in(Names().keys, code); }
int cha_table_dump(const char* path, const char* title, const CHALIST& table) {
  return chalist_dump(path, title, table);
}
