// SC font files on the file-access objects.
#include "gorsel.h"

#include <cstring>

#include "heptal.h"
#include "quellin.h"
#include "record_file.h"

namespace {
// Words of the access record's buffer the engine may use: never more than the block holds.
int buffer_words(const KorrinFileAccessParam* a) {
  const SIZE_T held = a->m_hIOBuffer ? GlobalSize(a->m_hIOBuffer) / 2 : 0;
  return static_cast<SIZE_T>(a->m_nBufferLength) > held ? static_cast<int>(held)
                                                         : a->m_nBufferLength;
}

int file_command(KorrinFileAccessParam* a, int command, std::int16_t* buffer) {
  int status = 0;
  int length = buffer_words(a);
  rws_(command, a->m_nUnit, a->m_szFileName, buffer, length, &a->m_cMode, status,
       a->m_nNameLength);
  return status;
}

constexpr int kHeaderFloats = 100;
constexpr int kContourWords = 100;
}  // namespace

void Gorsel_OpenFont(KorrinFileAccessParam* access, std::int16_t* font_header) {
  if (!access->m_hIOBuffer) {
    access->m_nStatus = record_file::kFull;
    return;
  }
  HandleClass io(access->m_hIOBuffer, 1);
  auto* buffer = static_cast<std::int16_t*>(io.Lock());
  access->m_nStatus = file_command(access, access->m_nCommandCode, buffer);
  if (font_header) Quellin_UpdateFontHeader(font_header, buffer);
}

void Gorsel_GetRecIndex(KorrinFileAccessParam* access, const std::int16_t* font_header,
                        HGLOBAL* index) {
  const int count = font_header ? static_cast<std::uint16_t>(font_header[58]) : 0;
  file_access::ReadRecIndex(*access, count, index);
}

void Gorsel_GetChar(KorrinFileAccessParam* access, int number, SCCharData* character) {
  if (!character) return;
  character->FreeBlocks();
  GetMemory(&character->m_hRuns, SCCharData::kRunBytes);
  GetMemory(&character->m_hLines, SCCharData::kLineBytes);
  GetTempBuffer header_block(kHeaderFloats * sizeof(float));
  auto* header = static_cast<float*>(header_block.Lock());
  int status = record_file::kFull;
  {
    HandleClass runs_view(character->m_hRuns, 1), lines_view(character->m_hLines, 1);
    auto* runs = static_cast<std::int16_t*>(runs_view.Lock());
    auto* lines = static_cast<std::int32_t*>(lines_view.Lock());
    if (access->m_hIOBuffer) {
      HandleClass io(access->m_hIOBuffer, 1);
      auto* buffer = static_cast<std::int16_t*>(io.Lock());
      GetTempBuffer contour_block(kContourWords * sizeof(std::int16_t));
      GetTempBuffer packed_block(sc_records::kPackedWords * sizeof(std::int16_t));
      int n = number;
      int length = buffer_words(access);
      rwbsc_(access->m_szCommand, access->m_nUnit, n, &access->m_cMode, buffer, length, header, static_cast<std::int16_t*>(contour_block.Lock()),
             kContourWords, static_cast<std::int16_t*>(packed_block.Lock()),
             sc_records::kPackedWords, runs, sc_records::kRunWords, lines, status, 5, 1);
    }
    character->m_lRunWords = status != 0 ? 0 : lines[0];
    character->m_lLines = status != 0 ? 0 : lines[1];
  }
  if (status != 0) {
    // Nothing half-read stays behind: fresh cleared blocks (cheaper than clearing the
    // 2 MB of runs, whose untouched pages a new block does not even map).
    GetMemory(&character->m_hRuns, SCCharData::kRunBytes);
    GetMemory(&character->m_hLines, SCCharData::kLineBytes);
  }
  Quellin_UpdateCharHeader(character, header);
}

void Gorsel_SaveChar(KorrinFileAccessParam* access, int /*number*/, SCCharData* /*character*/) {
  if (!access->m_hIOBuffer) return;
  HandleClass io(access->m_hIOBuffer, 1);
  io.Lock();
}

void Gorsel_CloseFont(KorrinFileAccessParam* access) {
  if (!access->m_hIOBuffer) return;
  {
    HandleClass io(access->m_hIOBuffer, 1);
    file_command(access, record_file::kClose, static_cast<std::int16_t*>(io.Lock()));
  }
  FreeHandle(&access->m_hIOBuffer);
}
