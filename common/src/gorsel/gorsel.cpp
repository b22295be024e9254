// SC font files on the file-access objects.
#include "gorsel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The header, contour and packed words a character read works in, kept for the thread
// and cleared for each read: the packed words alone are 1 MB, which made and freed for
// every character cost more than most reads.
struct ReadAreas {
  std::vector<float> header = std::vector<float>(kHeaderFloats);
  std::vector<std::int16_t> contour = std::vector<std::int16_t>(kContourWords);
  std::vector<std::int16_t> packed = std::vector<std::int16_t>(sc_records::kPackedWords);
};

ReadAreas& cleared_read_areas() {
  thread_local ReadAreas a;
  std::fill(a.header.begin(), a.header.end(), 0.0f);
  std::memset(a.contour.data(), 0, a.contour.size() * sizeof(std::int16_t));
  std::memset(a.packed.data(), 0, a.packed.size() * sizeof(std::int16_t));
  return a;
}

// After a failed read, the run words and line table entries the run decoder wrote. It
// writes both in order and ends every decode, finished or not, by putting the number of
// run words in entry 0 of the table and the number of lines in entry 1; the lines' start
// entries follow from entry 2. Nothing else writes the blocks.
void clear_decoded(std::int16_t* runs, SIZE_T run_bytes, std::int32_t* lines, SIZE_T line_bytes) {
  const SIZE_T line_room = line_bytes / sizeof(std::int32_t), run_room = run_bytes / sizeof(std::int16_t);
  if (line_room < 2) {
    std::memset(lines, 0, line_bytes);
    std::memset(runs, 0, run_bytes);
    return;
  }
  const auto bounded = [](std::int64_t n, SIZE_T room) {
    return n < 0 ? SIZE_T{0} : std::min(static_cast<SIZE_T>(n), room);
  };
  const SIZE_T words = bounded(lines[0], run_room);
  const SIZE_T entries = bounded(static_cast<std::int64_t>(lines[1]) + 2, line_room);
  std::memset(runs, 0, words * sizeof(std::int16_t));
  std::memset(lines, 0, entries * sizeof(std::int32_t));
}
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
  ReadAreas& areas = cleared_read_areas();
  float* header = areas.header.data();
  int status = record_file::kFull;
  {
    HandleClass runs_view(character->m_hRuns, 1), lines_view(character->m_hLines, 1);
    auto* runs = static_cast<std::int16_t*>(runs_view.Lock());
    auto* lines = static_cast<std::int32_t*>(lines_view.Lock());
    if (access->m_hIOBuffer) {
      HandleClass io(access->m_hIOBuffer, 1);
      auto* buffer = static_cast<std::int16_t*>(io.Lock());
      int n = number;
      int length = buffer_words(access);
      rwbsc_(access->m_szCommand, access->m_nUnit, n, &access->m_cMode, buffer, length, header, areas.contour.data(),
             kContourWords, areas.packed.data(), sc_records::kPackedWords, runs, sc_records::kRunWords, lines,
             status, 5, 1);
    }
    character->m_lRunWords = status != 0 ? 0 : lines[0];
    character->m_lLines = status != 0 ? 0 : lines[1];
    // Nothing half-read stays behind: the blocks are as cleared as new ones.
    if (status != 0) clear_decoded(runs, SCCharData::kRunBytes, lines, SCCharData::kLineBytes);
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
