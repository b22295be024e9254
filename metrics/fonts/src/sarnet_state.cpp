// The process-wide state of the font metrics run library.
#include "sarnet_state.h"

#include "kern_pairs.h"

namespace sarnet {
int hires_lookup_toggle = 1;
int qi_unknown_hint_seen = 0;
unsigned source_serial = 0;
unsigned long last_layout_need = 0;
long last_layout_points = 0;
MessageProc message_proc = nullptr;
ClassSubstitution class_substitution;
KernReading* kern_reading = nullptr;

void reset_state() {
  hires_lookup_toggle = 1;
  qi_unknown_hint_seen = 0;
}
}  // namespace sarnet
