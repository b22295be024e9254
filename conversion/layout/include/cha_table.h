// Quintra's character layout tables: the layout reader of cha_list.h over the editor's
// own 68 column names, 0 "INDEX" to 66 "MACPSName" and 67 "UNKNOWN". A header name that
// is none of names 1 to 66 ("UPRESS" among them) reads as a text column of code 67 named
// "UNKNOWN". Tables are cleared and released with chalist_init and chalist_free.
//
// Results as the layout reader gives them: read_cha_table returns 0 when read, 1 when the
// file cannot be opened, 2 when memory runs out, 3 when the version line, "Starttable",
// the header or "Endtable" is missing (the caller reports it; the font administration
// window shows "Sorry, cannot open " and the path).
#pragma once
#include <cstdint>

#include "cha_list.h"

constexpr int kChaTableKeyNames = 68;
constexpr int kChaTableUnknown = 67;  // code of every column the name table does not know
// The editor's name table (names[code], count 68).
const ChaKeyNames& cha_table_keys();

int read_cha_table(const char* path, CHALIST* table);
int cha_table_entry_count(const CHALIST& table);
int cha_table_key_count(const CHALIST& table);
// 0 for "INDEX"; the code of the first column named exactly so; -1 when none.
int cha_table_find_key(const CHALIST& table, const char* name);
// Columns with the code (1 for code 0).
int cha_table_count_key(const CHALIST& table, int code);
// Non-empty values over all columns with the code; the rows for code 0; 0 for -1.
int cha_table_count_values(const CHALIST& table, int code);
// The largest value over the columns with the code; -1 for code -1 and text columns;
// rows - 1 for code 0.
int cha_table_max_value(const CHALIST& table, int code);
// key: an int16_t* for a short key code, the text for a text key code, an int32_t*
// otherwise (a row number for code 0). results: int16_t[] for a short result code,
// const char*[] (into the table) for a text one, int32_t[] otherwise (row numbers for
// result code 0); count receives their number. 1 when max results were stored or
// keyCode is -1, else 0.
int cha_table_find_entry(const CHALIST& table, int keyCode, int resultCode, const void* key,
                         std::int16_t* count, void* results, int max);
// The value array of the first column with the code; null for codes below 1 or none.
void* cha_table_column_data(const CHALIST& table, int code);
// 1 short (PSNum, QDNum, ANNum), 0 text (PSName, KernClass, unknown), 2 long otherwise.
int cha_table_value_kind(int code);
// The table as text: 0, or 1 when the file cannot be created.
int cha_table_dump(const char* path, const char* title, const CHALIST& table);
