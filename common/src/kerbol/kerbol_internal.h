// Character reading and writing shared by the Kerbol functions and the Kerbol class.
#pragma once
#include <cstring>

#include "file_access.h"

class QKCharData;

namespace kerbol_internal {

inline void set_command(KorrinFileAccessParam* a, const char* command) {
  std::memcpy(a->m_szCommand, command, 5);
}

// Reads one character with the record's command into the glyph; a missing character gives
// the placeholder and status 0. After any other failure the glyph is left as it was.
// A missing character reads as the placeholder (status 0) unless placeholder is false
// (status 18, the glyph left as it was).
int read_char(KorrinFileAccessParam* a, int number, QKCharData* glyph, bool placeholder = true);

// Writes (or, with "del  ", deletes) the glyph as the character and flushes; the statuses
// of the record command and of the flush come back separately.
void write_char(KorrinFileAccessParam* a, const char* command, int number, QKCharData* glyph,
                int& write_status, int& flush_status, bool flush = true);

}  // namespace kerbol_internal
