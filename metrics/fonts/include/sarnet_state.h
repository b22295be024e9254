// The process-wide state of the font metrics run library, declared in one place.
#pragma once

struct ClassSubstitution;
struct KernReading;

namespace sarnet {
// Lookup toggle of Type 1 fonts with the hires key: while 1, a lookup by name passes over
// the first match (initially 1).
extern int hires_lookup_toggle;

// Set by the first QI glyph with a hint type outside the handled set; that glyph's
// typeface gets the warning word 2, later ones do not (never reset in a run).
extern int qi_unknown_hint_seen;

// The last serial number given to an opened font source (never reset: serials stay unique).
extern unsigned source_serial;

// The size the last outline layout that did not fit its buffer needed (the glyph scaler
// reports it to its caller).
extern unsigned long last_layout_need;
extern long last_layout_points;

// The message callback of the running conversion (level, text; may be null).
using MessageProc = int (*)(int level, char* text);
extern MessageProc message_proc;

// The class pairs met by the kern pair files of the running conversion (kern_pairs.h).
extern ClassSubstitution class_substitution;

// The kern pair file being read (its class table and pair check list), while krn_read runs.
extern KernReading* kern_reading;

// Puts every process-wide value back to its initial state (for tests).
void reset_state();
}  // namespace sarnet
