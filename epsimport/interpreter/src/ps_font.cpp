/*
 * Raises no error and only prints a message when env is null.
 */
#include "ps_font.h"

#include <iostream>

PS_Item* PS_Null_Function(PS_Environment* env) {
    if (env == nullptr) {
        std::cout << "(PS_Image_Font : PS_Null_Function) Environment NIL !!" << std::endl;
    }
    return nullptr;
}
