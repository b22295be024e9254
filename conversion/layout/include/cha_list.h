// Character layout tables (".cha" files): a text table whose rows are the characters of
// a character set and whose columns are the numbers and names under which each is known
// (KorrinNum, PSName, UNINum, the code pages ...). The reader, the queries, the check
// an export runs on its table, byte translation between two code columns, the code
// groups of the code-range selector and the line reader the suite's text readers share.
//
// A plain C-style module: free functions on structures, status codes as results, all
// memory from the C heap and owned by the structure.
//
// File format: lines of at most 255 characters (the rest of a longer line is read as
// the next line); a line beginning with 'c' or 'C' is a comment wherever it stands.
// Four markers must be present, each a substring of a non-comment line: "Version
// 002.000", a line holding "Starttable", the header (the first line after it holding
// ';') and a line holding "Endtable" after the header. The rows are the ';' lines
// between header and end line; fields are separated by ';'.
#pragma once
#include <cstdint>
#include <cstdio>

// Column codes: the position of the name in chalist_key_names() (0 INDEX ... 68 UNKNOWN).
enum ChaKey : int {
  CHA_INDEX = 0, CHA_KorrinNum = 1, CHA_KorrinComp = 2, CHA_PSNum = 3, CHA_PSName = 4,
  CHA_QDNum = 5, CHA_ANNum = 6, CHA_UNINum = 11, CHA_KernClass = 14, CHA_SJISNum = 21,
  CHA_YMin = 26, CHA_YMax = 27, CHA_LSB = 28, CHA_RSB = 29, CHA_KorrinVNum = 34, CHA_CID = 36,
  CHA_ANNumLat1 = 43, CHA_QDNumLat1 = 44, CHA_UNKNOWN = 68,
};
constexpr int kChaKeyNames = 69;
// The canonical names of the codes 0 to 68.
const char* const* chalist_key_names();

// One column: its code, its canonical name and one value a row (int16_t for the short
// kind, char* for texts, int32_t otherwise). The kind is the one its code has in the name
// table the column was read with (see chalist_read_keys).
struct ChaColumn {
  std::int32_t code;
  char* name;     // owned
  void* values;   // owned; lNoOfEntries elements
  std::int32_t kind;  // ChaValueKind
};

struct CHALIST {
  char* pchName;            // copy of the path read, owned
  std::FILE* file;          // open only while reading (and after a failed read)
  std::int16_t sNoOfKeys;   // columns
  std::int32_t lNoOfEntries;  // rows
  ChaColumn* pChaColomn;    // owned, in file order
};

// Value kinds.
enum ChaValueKind : int { CHA_STRING = 0, CHA_SHORT = 1, CHA_LONG = 2 };
// The empty value of a metric column (YMin, YMax, LSB, RSB).
constexpr std::int32_t kChaNoMetric = INT32_MIN;

CHALIST* chalist_init(CHALIST* table);
void chalist_free(CHALIST* table);
// 0 read; 1 the file cannot be opened; 2 out of memory; 3 invalid (a marker missing).
// The table must be cleared (chalist_init or chalist_free) before.
std::int16_t chalist_read(const char* path, CHALIST* table);

// A table of column names a reader knows: names[0] is "INDEX" (the row number), the last
// one (code count - 1) the name and code every header name that is none of names 1 to
// count - 2 receives; that code's columns hold texts. The other kinds follow the codes
// as chalist_value_kind gives them.
struct ChaKeyNames {
  const char* const* names;
  int count;  // at least 2
};
// The table chalist_read uses (chalist_key_names(), kChaKeyNames).
const ChaKeyNames& chalist_standard_keys();
// The reader over another name table; statuses as chalist_read (2 as well for a name
// table of fewer than two names).
std::int16_t chalist_read_keys(const char* path, CHALIST* table, const ChaKeyNames& keys);
// The kind of a code in a name table.
int chalist_value_kind_in(const ChaKeyNames& keys, int code);

std::int32_t chalist_entry_count(const CHALIST& table);
std::int16_t chalist_key_count(const CHALIST& table);
// 0 for "INDEX"; the code of the first column with that (canonical) name; -1 when none.
int chalist_find_key(const CHALIST& table, const char* name);
std::int16_t chalist_count_key(const CHALIST& table, int code);
std::int32_t chalist_count_values(const CHALIST& table, int code);
std::int32_t chalist_max_value(const CHALIST& table, int code);
int chalist_value_kind(int code);
// Whether the value of row `row` of a column is present (not the empty value), by the
// column's own kind.
bool chalist_value_present(const ChaColumn& column, std::int32_t row);
// The values array of the first column with the code; null for code 0 or less or none.
void* chalist_column_data(const CHALIST& table, int code);

// The general query. key: an int16_t* for short key codes, the text for string key
// codes, an int32_t* otherwise (a row number for code 0). results: int16_t[], const
// char*[] (pointing into the table) or int32_t[] (row numbers for result code 0) by the
// result code's kind; count receives their number. 1 when a code is -1 or the capacity
// was reached, else 0.
std::int16_t chalist_lookup(const CHALIST& table, int keyCode, int resultCode, const void* key,
                            std::int16_t* count, void* results, std::int16_t capacity);

// The table as text for diagnosis: 0, or 1 when the file cannot be created.
int chalist_dump(const char* path, const char* title, const CHALIST& table);

// A 256-byte map from the column fromName to the column toName of the file (identity
// where the file maps nothing): the read status when reading fails, -1 when a column is
// missing (the map stays the identity), else 0.
std::int16_t chalist_translation_table(const char* path, const char* fromName, const char* toName,
                                       unsigned char map[256]);
// Copies at most dstSize - 1 bytes of src through the map and terminates dst.
char* translate_string(char* dst, const char* src, const unsigned char map[256], int dstSize);

// The suite's message callback (level, text).
using ChaMessageProc = int (*)(int level, char* text);
// Check of a layout file before an export; flags 0 nothing, 1 readable, 2 the encoding
// key exists, +4 duplicate values of the key, +8 empty values of the key. Messages go to
// the callback (level 0; may be null). 0 in order; the read status; 1001 out of memory;
// 1002 key missing; 1003 duplicates or empty values.
int chalist_check(const char* path, const char* encodingKey, ChaMessageProc callback, int flags);

// Reads one line of at most n - 1 characters (LF, CR or CR LF end it; the returned line
// keeps one "\n"); null at the end of the stream or when a pushed-back character is lost.
char* cha_read_line(char* buffer, int n, std::FILE* stream);

// A set of codes chosen from the range lMin..lMax.
struct CharGroups {
  std::int32_t lMin, lMax;
  std::int32_t lCount;
  std::int32_t* plCodes;   // ascending, owned
  unsigned char* pbMarks;  // 1 given singly, 2 from a range "a-b"; owned
};

void chargroups_init(CharGroups* groups, std::int32_t a, std::int32_t b);
void chargroups_free(CharGroups* groups);
// The normal form of a group string, newly allocated (free with std::free); null when
// memory runs out.
char* chargroups_normalize(const char* text);
// "label: 32-126, 160" -> the codes. 0 success; 1 out of memory; 2 syntax or range
// error (the set is then empty). With checkOnly set no arrays are built.
int chargroups_parse(CharGroups* groups, const char* text, int checkOnly);
