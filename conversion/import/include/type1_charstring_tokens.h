// The tokens of a decrypted Type 1 charstring, read one at a time for every charstring
// interpreter: numbers in their four encodings and commands, escaped commands as 32 plus
// their second byte.
#pragma once
#include <cstdint>

#include "byte_reader.h"

namespace type1_tokens {

enum TokenKind : int { kCommand = 0, kNumber = 1 };

// The token at d[at] of a charstring of n bytes: a number or a command, at moved behind
// it. False at the end and for a number or escape cut off by the end.
inline bool next_token(const unsigned char* d, int n, int& at, int& kind, std::int32_t& value) {
  if (at >= n) return false;
  const int v = d[at++];
  if (v >= 32) {
    kind = kNumber;
    if (v <= 246) {
      value = v - 139;
    } else if (v <= 250) {
      if (at >= n) return false;
      value = (v - 247) * 256 + d[at++] + 108;
    } else if (v <= 254) {
      if (at >= n) return false;
      value = -((v - 251) * 256) - d[at++] - 108;
    } else {
      if (at + 4 > n) return false;
      value = static_cast<std::int32_t>(byteio::load_u32be(d + at));
      at += 4;
    }
    return true;
  }
  kind = kCommand;
  if (v == 12) {
    if (at >= n) return false;
    value = 32 + d[at++];
  } else {
    value = v;
  }
  return true;
}

}  // namespace type1_tokens
