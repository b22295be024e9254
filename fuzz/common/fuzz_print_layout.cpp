// Fuzz target: the character print layout over fonts from the input.
//   byte 0:      bit 0 the font is a QI typeface (else a QK record file); bit 1 the font
//                is set twice (two runs); bits 2-3 the routine: Lodrix_PrintPos_mfm mode
//                1, the same mode 0, Lodrix_PrintPos_mf, Lodrix_PrintPosition; bit 4
//                direction 2 (columns) instead of 1; bit 5 a direction the routines
//                refuse;
//   bytes 1-14:  the frame: left, bottom, right, top, extra line distance, extra
//                character distance and the size (tenths), 16-bit words;
//   byte 15:     n, the number of characters (up to 200);
//   then:        n character numbers (16-bit words: -1 a line break, 0 and other
//                negative numbers skipped), then the font file.
// The layout is checked for its shape (counts within the capacities, every placed
// character one of the list) and freed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "file_access.h"
#include "fuzz_support.h"
#include "heptal.h"
#include "lodrix.h"
#include "print_layout.h"

namespace {

constexpr std::size_t kHead = 16;

int word(const std::uint8_t* p) {
  std::int16_t w;
  std::memcpy(&w, p, 2);
  return w;
}

void check(const PrintLayout& layout, const std::set<int>& listed, int runs) {
  if (layout.nCount < 0 || layout.nCount > layout.nCapacity) __builtin_trap();
  for (int p = 0; p < layout.nCount; ++p) {
    const PrintPage& page = layout.pPages[p];
    if (page.nCount < 0 || page.nCount > page.nCapacity) __builtin_trap();
    for (int l = 0; l < page.nCount; ++l) {
      const PrintLine& line = page.pLines[l];
      if (line.nCount < 0 || line.nCount > line.nCapacity) __builtin_trap();
      for (int c = 0; c < line.nCount; ++c) {
        const PrintedChar& ch = line.pChars[c];
        if (!listed.count(ch.nChar) || ch.nFont < 0 || ch.nFont >= runs) __builtin_trap();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHead || size > (1u << 20)) return 0;
  const int flags = data[0];
  const bool qi = flags & 1, two = flags & 2;
  const int routine = (flags >> 2) & 3;
  int frame[10] = {};
  const int n = std::min<int>(data[15], 200);
  if (size < kHead + 2 * static_cast<std::size_t>(n)) return 0;
  frame[0] = n;
  for (int i = 0; i < 4; ++i) frame[1 + i] = word(data + 1 + 2 * i);
  frame[5] = flags & 32 ? 3 : (flags & 16 ? 2 : 1);
  frame[6] = word(data + 9);
  frame[7] = word(data + 11);
  float text_size = static_cast<float>(word(data + 13)) / 10.0f;
  std::vector<int> characters(static_cast<std::size_t>(n) + 1, 0);
  std::set<int> listed;
  for (int i = 0; i < n; ++i) {
    characters[static_cast<std::size_t>(i)] = word(data + kHead + 2 * i);
    if (characters[static_cast<std::size_t>(i)] > 0) listed.insert(characters[static_cast<std::size_t>(i)]);
  }
  const std::size_t at = kHead + 2 * static_cast<std::size_t>(n);

  static const std::string qk_path = fuzz_support::scratch_path("layout.qk");
  static const std::string qi_path = fuzz_support::scratch_path("layout.qi");
  const std::string& path = qi ? qi_path : qk_path;
  if (!fuzz_support::write_file(path, data + at, size - at)) return 0;

  KorrinFileAccessParam font;
  std::snprintf(font.m_szFileName, sizeof font.m_szFileName, "%s", path.c_str());
  font.m_nContainerKind = qi ? KorrinFileAccessParam::kQIFile : KorrinFileAccessParam::kRecordFileQK;
  font.m_nCommandCode = 4;
  font.m_nUnit = 24;
  font.m_nBufferLength = fuzz_support::kIOBufferWords;
  font.AllocIOBuffer();
  QKFontHeader header{};
  Lodrix_OpenExistingFont(&font, &header);
  if (font.m_nStatus != 0) {
    FreeHandle(&font.m_hIOBuffer);
    return 0;
  }
  font.m_FontHeader = header;
  KorrinFileAccessParam* further[1] = {&font};
  const int runs = two ? 2 : 1;
  PrintLayout layout{0, 0, nullptr};
  int status = -1;
  switch (routine) {
    case 0:
    case 1:
      Lodrix_PrintPos_mfm(&font, further, runs - 1, routine == 0 ? 1 : 0, characters.data(), &text_size, frame,
                          &layout, &status);
      break;
    case 2:
      Lodrix_PrintPos_mf(&font, further, runs - 1, characters.data(), &text_size, frame, &layout, &status);
      break;
    default:
      Lodrix_PrintPosition(&font, characters.data(), &text_size, frame, &layout, &status);
      break;
  }
  if (status != 0 && status != 1) __builtin_trap();
  check(layout, listed, routine == 3 ? 1 : runs);
  Lodrix_FreePrintLayout(&layout);
  Lodrix_CloseFont(&font);
  return 0;
}
