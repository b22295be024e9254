/*
 * Turns operands into plain values: text for strings and names, a single-precision number for
 * integers and reals, and an empty or zero result for null or another type.
 */
#include "ps_operand_values.h"

LIB_String PS_Item_To_Text(const PS_Item* item) {
    if (item == nullptr) return LIB_String();
    if (item->type == PS_TYPE_STRING) return PS_String_Text(item);
    if (item->type == PS_TYPE_NAME && item->value.name != nullptr) {
        return LIB_String(*item->value.name, 0);
    }
    return LIB_String();
}

float PS_Item_Number_Value(const PS_Item* item) {
    if (item == nullptr) return 0.0f;
    if (item->type == PS_TYPE_INTEGER) return static_cast<float>(item->value.integer);
    if (item->type == PS_TYPE_REAL) return item->value.real;
    return 0.0f;
}

// The caller must pass a string item that has a view; nothing is checked here.
int32_t PS_String_Item_Offset(const PS_Item* item) { return item->value.view->start; }
