// The process-wide state of the font metrics run library, declared in one place.
#pragma once

namespace sarnet {
// Lookup toggle of Type 1 fonts with the hires key: while 1, a lookup by name passes over
// the first match (initially 1).
extern int hires_lookup_toggle;

// Set by the first QI glyph with a hint type outside the handled set; that glyph's
// typeface gets the warning word 2, later ones do not (never reset in a run).
extern int qi_unknown_hint_seen;

// Puts every process-wide value back to its initial state (for tests).
void reset_state();
}  // namespace sarnet
