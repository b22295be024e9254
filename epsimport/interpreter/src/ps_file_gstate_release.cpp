#include "ps_item.h"

// No file object or graphics-state record can be made yet (their units bring the
// creators), so there is no record behind such an object to give back.
void PS_Free_File_Value(PS_Environment* /*env*/, PS_Item* item) {
    if (item != nullptr) {
        item->value.record = nullptr;
    }
}

void PS_Free_GState_Value(PS_Environment* /*env*/, PS_Item* item) {
    if (item != nullptr) {
        item->value.record = nullptr;
    }
}
