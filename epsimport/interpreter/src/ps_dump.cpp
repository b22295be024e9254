#include "ps_item.h"

// The one-line form of an object for the diagnostic listings. Objects are not listed yet:
// an unbalanced release is freed without a listing.
void PS_Dump_Item(const PS_Item* /*item*/, int /*depth*/) {}
