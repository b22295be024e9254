// A new QK record font written with Lodrix for tests and benchmarks: made with its body
// size and Distance, each character written under its number, then saved and closed.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "file_access.h"
#include "heptal.h"
#include "lodrix.h"
#include "qk_char_data.h"

namespace qk_new_font {

// An access record for the font at path, opened for update on unit 20, its buffer
// allocated.
inline void Prepare(KorrinFileAccessParam& p, const std::string& path) {
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 20;
  p.AllocIOBuffer();
}

inline bool Write(const std::string& path, int body, int distance, const std::vector<std::pair<int, QKCharData*>>& chars) {
  KorrinFileAccessParam p;
  Prepare(p, path);
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  h.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(body);
  h.Word(QKFontHeader::kDistance) = static_cast<std::int16_t>(distance);
  {
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  for (const auto& [number, glyph] : chars) {
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, number, glyph);
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return true;
}

}  // namespace qk_new_font
