// Translation between the columns of a CHA layout table: a text character code to a
// character number, a character number to a PostScript glyph name, a glyph name back
// to a character number. The metrics editor addresses characters by number and
// kerning pairs by glyph name; each metrics view owns one map.
#pragma once
#include <cstdint>
#include <string>

#include "cha_list.h"

class ChaNameMap {
 public:
  ChaNameMap();
  ~ChaNameMap();
  ChaNameMap(const ChaNameMap&) = delete;
  ChaNameMap& operator=(const ChaNameMap&) = delete;

  // Reads the layout table (the previous one is dropped first): 0 read, 1 the file
  // cannot be opened, 2 no memory, 3 not a layout table. The map counts as loaded
  // afterwards whatever the result (a failed read leaves an empty table).
  int LoadChaTable(const char* path);
  int IsLoaded() const { return m_bLoaded; }
  void SetSourceColumn(const char* column);
  void SetTargetColumn(const char* column);
  // Looks the key up in the source column and stores the value of the target column of
  // the first row that has one: 1 when a value was stored, else 0 (the output is then
  // left as it was). The key is an int32_t for a numeric source column, the text for a
  // text column; the output an int32_t for a numeric target column, a const char*
  // (into the table, valid while it stays loaded) for a text column.
  int Translate(const void* key, void* out);

  // The same for the usual pairs of columns (they set both column names).
  // Character number -> glyph name; false (name left) when the number has none.
  bool NameOfNumber(std::int32_t number, std::string& name);
  // ANSI Latin-1 code -> character number.
  bool NumberOfCode(std::int32_t code, std::int32_t& number);
  // Character number -> ANSI Latin-1 code.
  bool CodeOfNumber(std::int32_t number, std::int32_t& code);

  CHALIST m_chaList;
  std::int32_t m_bLoaded = 0;
  char m_szSourceColumn[256] = {};
  char m_szTargetColumn[256] = {};
};
