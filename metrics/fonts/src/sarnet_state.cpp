// The process-wide state of the font metrics run library.
#include "sarnet_state.h"

namespace sarnet {
int hires_lookup_toggle = 1;

void reset_state() { hires_lookup_toggle = 1; }
}  // namespace sarnet
