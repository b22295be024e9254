// Fuzz target: the editor's road into a QK font. The first byte chooses the way:
//   bit 0: the container: clear a QK record file, set a QI typeface;
//   bit 1: set opens read-only (as a read-only document), clear for update;
//   bit 2: set opens a record file through FileIORoutine (OpenFont, GetRecIndex)
//          instead of Lodrix_OpenExistingFont and Lodrix_GetRecIndex;
// the rest is the font file. Every character of the index is read (the first kReads:
// a character read costs its contour nesting), the font is walked with "next " a few
// steps (kSteps), and, opened for update, the first character is written back under a
// new number and the last deleted before the font is closed.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "file_access.h"
#include "fuzz_support.h"
#include "record_file.h"
#include "heptal.h"
#include "lodrix.h"
#include "qk_char_data.h"

namespace {

constexpr std::size_t kReads = 6;
constexpr int kSteps = 3;

std::vector<int> index_numbers(HGLOBAL index, int count) {
  std::vector<int> numbers;
  if (!index) return numbers;
  HandleClass view(index, 1);
  const auto* entries = static_cast<const std::int16_t*>(view.Lock());
  const std::size_t held = GlobalSize(index) / 6;
  for (std::size_t i = 0; i < held && i < static_cast<std::size_t>(count > 0 ? count : 0) && i < kReads; ++i)
    numbers.push_back(static_cast<std::uint16_t>(entries[3 * i]));
  return numbers;
}

void read_font(KorrinFileAccessParam& access, const std::vector<int>& numbers, bool update) {
  QKCharData glyph;
  std::memcpy(access.m_szCommand, "read ", 5);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    Lodrix_GetCharKXYStatus(&access, numbers[i], &glyph);
    if (i == 0 && update) {
      // The first character written back as a new one (the reads after it see the grown
      // index).
      int written = 0, flushed = 0;
      Lodrix_SaveCharKXY_New(1, &access, (numbers[i] + 1) & 0x7fff, &glyph, &written, &flushed);
    }
  }
  std::memcpy(access.m_szCommand, "next ", 5);
  for (int step = 0, n = 0; step < kSteps; ++step) {
    if (Lodrix_GetCharKXYStatus(&access, n, &glyph) != 0) break;
    const int next = static_cast<std::uint16_t>(glyph.m_header[3]);
    if (next == n) break;
    n = next;
  }
  std::memcpy(access.m_szCommand, "read ", 5);
  if (update && !numbers.empty()) Lodrix_DeleteCharStatus(&access, numbers.back());
  glyph.FreeArrays();
}

void setup(KorrinFileAccessParam& p, const std::string& path, bool qi, bool read_only) {
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nContainerKind = qi ? KorrinFileAccessParam::kQIFile : KorrinFileAccessParam::kRecordFileQK;
  p.m_nCommandCode = read_only ? 4 : 1;
  p.m_nUnit = 23;
  p.m_nBufferLength = fuzz_support::kIOBufferWords;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 18)) return 0;
  const bool qi = data[0] & 1, read_only = data[0] & 2, routine = (data[0] & 4) && !qi;
  // A QK font is held in memory (see record_file.h); a QI file is read from the disk.
  static const std::string qk_path = "fuzz-input.qk";
  static const std::string qi_path = fuzz_support::scratch_path("input.qi");
  const std::string& path = qi ? qi_path : qk_path;
  if (qi) {
    if (!fuzz_support::write_file(path, data + 1, size - 1)) return 0;
  } else {
    record_file::put_memory_file(path, data + 1, size - 1);
  }

  if (routine) {
    FileIORoutine io;
    setup(io.m_Param, path, qi, read_only);
    io.m_Param.AllocIOBuffer();
    if (io.OpenFont() == 0) {
      io.GetRecIndex();
      const int count = static_cast<std::uint16_t>(io.m_Param.m_FontHeader.Word(QKFontHeader::kCharCount));
      read_font(io.m_Param, index_numbers(io.m_Param.m_hRecIndex, count), !read_only);
      io.SaveFont();
    }
    io.CloseFont();
    FreeHandle(&io.m_Param.m_hRecIndex);
    FreeHandle(&io.m_Param.m_hIOBuffer);
    return 0;
  }

  KorrinFileAccessParam access;
  setup(access, path, qi, read_only);
  access.AllocIOBuffer();
  QKFontHeader header{};
  Lodrix_OpenExistingFont(&access, &header);
  if (access.m_nStatus != 0) {
    // As the editor does with a font it could not open: the buffer goes without a flush.
    FreeHandle(&access.m_hIOBuffer);
    return 0;
  }
  HGLOBAL index = nullptr;
  Lodrix_GetRecIndex(&access, &header, &index);
  read_font(access, index_numbers(index, static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount))),
            !read_only);
  FreeHandle(&index);
  Lodrix_CloseFont(&access);
  return 0;
}
