// What every Corvex glyph operation shares: the exported message callback of the QK
// checks. (The call frame itself — locks, current-glyph pointers, temporary areas and
// edit guards — is the library's own business.)
#pragma once

// Message callback: a level and a NUL-terminated text; the result is ignored.
using CorvexMessageProcedure = int (*)(int level, const char* text);

// Where the QK checks deliver their messages (level 256); null delivers none. Keeps its
// last value between calls.
extern CorvexMessageProcedure p_msg_procedure;
