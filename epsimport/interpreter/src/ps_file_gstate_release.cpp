#include "ps_item.h"

// No graphics-state record can be made yet (the graphics state brings its creator), so
// there is no record behind such an object to give back.
void PS_Free_GState_Value(PS_Environment* /*env*/, PS_Item* item) {
    if (item != nullptr) {
        item->value.record = nullptr;
    }
}
