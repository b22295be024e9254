// The text form of a key object without building a LIB_String (dictionary probes).
#pragma once

#include <cstdint>

#include "ps_item.h"

struct PS_Key_Text {
    const char* data = nullptr;
    uint32_t length = 0;
    char buffer[16] = {};
};

// False when the object is missing or of a type that is no key type; otherwise the text
// (possibly empty) is in out.
bool PS_Key_Text_Of(const PS_Item* key, PS_Key_Text& out);
