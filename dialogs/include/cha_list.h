// Character layout tables (CHA files) and code groups, as far as the dialog objects use
// them: the table's column names and the key lookup, the group-string normal form and
// parser. The full layout reader belongs to the conversion front end.
#pragma once
#include <cstdint>

struct ChaColumn {
  int code;        // 0 for INDEX, else the column's position from 1
  char* name;      // the column header, owned
};

struct CHALIST {
  char* pszFile;
  std::int16_t sNoOfKeys;
  ChaColumn* pChaColomn;
};

CHALIST* chalist_init(CHALIST* table);
// 0 read; 1 the file cannot be opened; 2 out of memory; 3 not a layout file.
std::int16_t chalist_read(const char* path, CHALIST* table);
void chalist_free(CHALIST* table);
std::int16_t chalist_key_count(const CHALIST& table);
// The column code of the column with that name (case-sensitive); 0 for "INDEX"; -1 when none.
int chalist_find_key(const CHALIST& table, const char* name);

struct CharGroups {
  std::int32_t lMin, lMax;
  std::int32_t lCount;
  std::int32_t* plCodes;   // ascending, owned
  unsigned char* pbMarks;  // 1 given singly, 2 from a range; owned
};

void chargroups_init(CharGroups* groups, std::int32_t minCode, std::int32_t maxCode);
void chargroups_free(CharGroups* groups);
// The normal form of a group string, newly allocated (free with std::free); null when
// memory runs out.
char* chargroups_normalize(const char* text);
// 0 success; 1 out of memory; 2 syntax or range error (the set is then empty).
int chargroups_parse(CharGroups* groups, const char* text, int countOnly);
