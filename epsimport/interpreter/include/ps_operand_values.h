// Values of operand objects as the operators read them: numbers, texts and the window of
// a string object.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

// The value of an INTEGER (rounded to single precision) or REAL object; 0.0 for a null
// object or any other type.
float PS_Item_Number_Value(const PS_Item* item);
// The characters of a STRING object's window or the text of a NAME object (empty for
// any other object).
LIB_String PS_Item_To_Text(const PS_Item* item);
// The start (counted from 1) of the window a STRING object has on its text body. The
// object must be a STRING object; nothing is checked.
int32_t PS_String_Item_Offset(const PS_Item* item);
