// Values of a layout table's rows by column code, with the column's own kind (16-bit,
// 32-bit or text) and its empty values.
#pragma once
#include <cstdint>

#include "cha_list.h"

// The first column of the code, or null (also for code 0, the row number).
const ChaColumn* cha_column(const CHALIST& table, int code);
// The number in the row (row number for code 0); false when absent.
bool cha_number(const CHALIST& table, int code, std::int32_t row, std::int32_t* value);
// The text in the row, or null.
const char* cha_text(const CHALIST& table, int code, std::int32_t row);
