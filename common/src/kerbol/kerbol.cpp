// BE font files on the file-access objects.
#include "kerbol.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "be_records.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"
#include "kerbol_internal.h"
#include "record_file.h"

namespace {
// Words of the access record's buffer the engine may use: never more than the block holds.
int buffer_words(const KorrinFileAccessParam* a) {
  const SIZE_T held = a->m_hIOBuffer ? GlobalSize(a->m_hIOBuffer) / 2 : 0;
  return static_cast<SIZE_T>(a->m_nBufferLength) > held ? static_cast<int>(held)
                                                         : a->m_nBufferLength;
}


// A file command of the record engine on the access record's fields.
int file_command(KorrinFileAccessParam* a, int command, std::int16_t* buffer) {
  int status = 0;
  int length = buffer_words(a);
  rws_(command, a->m_nUnit, a->m_szFileName, buffer, length, &a->m_cMode, status,
       a->m_nNameLength);
  return status;
}

// The work areas of the character calls, kept for the thread instead of made (and the
// 1 MB point area cleared) for every character. They are filled before they are read:
// the record engine copies a record's header, contour and point words by the record's
// own lengths, and the decoder (or the placeholder) writes each point before anything
// reads it and reads no word past those lengths; the encoder writes every point word of
// the record it makes. Only the header area and, for a write, the part of the contour
// area the glyph's contour header may leave unwritten are cleared.
struct WorkAreas {
  std::vector<float> header;
  std::vector<std::int16_t> contours;
  std::vector<std::int16_t> points;
  std::vector<short> kinds;
  std::vector<float> x, y;
  int contour_capacity() const { return static_cast<int>(contours.size()); }
};

WorkAreas& work_areas(const KorrinFileAccessParam* a) {
  thread_local WorkAreas w;
  if (w.points.empty()) {
    w.points.resize(kerbol::kPointAreaWords);
    w.kinds.resize(kerbol::kReadPoints);
    w.x.resize(kerbol::kReadPoints);
    w.y.resize(kerbol::kReadPoints);
  }
  w.header.assign(kerbol::kHeaderFloats, 0.0f);
  w.contours.resize(static_cast<std::size_t>(12) * (a->m_nContourRoom > 0 ? a->m_nContourRoom : 1));
  return w;
}

int points_held(HGLOBAL h, SIZE_T bytes_a_point) {
  if (!h) return 0;
  const SIZE_T n = GlobalSize(h) / bytes_a_point;
  return n > 2147483647u ? 2147483647 : static_cast<int>(n);
}

}  // namespace

namespace kerbol_internal {

int read_char(KorrinFileAccessParam* a, int number, QKCharData* glyph, bool placeholder) {
  if (!a->m_hIOBuffer || !glyph) return record_file::kFull;
  HandleClass io(a->m_hIOBuffer, 1);
  auto* buffer = static_cast<std::int16_t*>(io.Lock());
  WorkAreas& w = work_areas(a);
  float* const header = w.header.data();
  std::int16_t* const contours = w.contours.data();
  int contour_capacity = w.contour_capacity();
  int point_capacity = kerbol::kPointAreaWords;
  short* const kinds = w.kinds.data();
  float* const x = w.x.data();
  float* const y = w.y.data();
  int capacity = kerbol::kReadPoints;

  int n = number;
  int spare = 0;
  int status = 0;
  int length = buffer_words(a);
  rwbbe_(a->m_szCommand, a->m_nUnit, n, &a->m_cMode, "BE", spare, buffer, length,
         header, contours, contour_capacity, w.points.data(), point_capacity, kinds, x, y,
         capacity, status, 5, 1, 2);
  if (status == record_file::kNotFound && placeholder) {
    // The placeholder, as large as the font's body.
    const int body = buffer[60];
    default_be_char_(kinds, x, y, contours, contour_capacity, header, body);
    const float identity[7] = {0, 0, 3, static_cast<float>(number), 0, 12, 1};
    std::memcpy(header, identity, sizeof identity);
    status = 0;
  }
  if (status != 0) return status;

  const int p = static_cast<int>(header[7]);
  if (p < 0 || p > capacity) return record_file::kFull;

  // Header, cell edges and contour headers.
  Jorrel_UpdateCharHeader(glyph, header);
  Jorrel_UpdateContourHeader(glyph, contours);

  // Points with the kinds the record holds: the record keeps every kind, so a read
  // decides nothing anew and a read and save without edits changes no point.
  const SIZE_T np = static_cast<SIZE_T>(p);
  GetMemory(&glyph->m_hKinds, np * sizeof(short));
  GetMemory(&glyph->m_hX, np * sizeof(float));
  GetMemory(&glyph->m_hY, np * sizeof(float));
  GetMemory(&glyph->m_hSelect, np * sizeof(int));
  HandleClass gk(glyph->m_hKinds, 1), gx(glyph->m_hX, 1), gy(glyph->m_hY, 1);
  auto* glyph_kinds = static_cast<short*>(gk.Lock());
  auto* glyph_x = static_cast<float*>(gx.Lock());
  auto* glyph_y = static_cast<float*>(gy.Lock());
  if (p > 0) {
    std::memcpy(glyph_x, x, np * sizeof(float));
    std::memcpy(glyph_y, y, np * sizeof(float));
    std::memcpy(glyph_kinds, kinds, np * sizeof(short));
  }
  pk = glyph_kinds;
  pfx = glyph_x;
  pfy = glyph_y;
  return 0;
}

// Writes (or deletes, with "del  ") the glyph as the character and flushes. The statuses
// of the record command and of the flush come back separately.
void write_char(KorrinFileAccessParam* a, const char* command, int number, QKCharData* glyph,
                int& write_status, int& flush_status, bool flush) {
  write_status = flush_status = record_file::kFull;
  if (!a->m_hIOBuffer || !glyph) return;
  set_command(a, command);
  HandleClass io(a->m_hIOBuffer, 1);
  auto* buffer = static_cast<std::int16_t*>(io.Lock());
  WorkAreas& w = work_areas(a);
  int contour_capacity = w.contour_capacity();
  int point_capacity = kerbol::kPointAreaWords;

  write_status = 0;
  if (glyph->AreaLength() > contour_capacity) {
    write_status = record_file::kFull;  // more contours than a record can be built from
  } else {
    // The words the area's length claims, which a short contour list leaves unwritten.
    std::fill_n(w.contours.begin(), std::max(glyph->AreaLength(), 2), std::int16_t{0});
    Jorrel_CopyContourHeader(glyph, w.contours.data());
    Jorrel_CopyCharHeader(glyph, w.header.data());
    HandleClass gk(glyph->m_hKinds, 1), gx(glyph->m_hX, 1), gy(glyph->m_hY, 1);
    auto* kinds = static_cast<short*>(gk.Lock());
    auto* x = static_cast<float*>(gx.Lock());
    auto* y = static_cast<float*>(gy.Lock());
    pk = kinds;
    pfx = x;
    pfy = y;
    int capacity = points_held(glyph->m_hKinds, sizeof(short));
    if (points_held(glyph->m_hX, sizeof(float)) < capacity)
      capacity = points_held(glyph->m_hX, sizeof(float));
    if (points_held(glyph->m_hY, sizeof(float)) < capacity)
      capacity = points_held(glyph->m_hY, sizeof(float));
    short no_kind = 0;
    float no_coordinate = 0;
    int n = number;
    int spare = 0;
    int length = buffer_words(a);
  rwbbe_(a->m_szCommand, a->m_nUnit, n, &a->m_cMode, "BE", spare, buffer, length,
           w.header.data(), w.contours.data(), contour_capacity, w.points.data(), point_capacity,
           kinds ? kinds : &no_kind, x ? x : &no_coordinate, y ? y : &no_coordinate, capacity,
           write_status, 5, 1, 2);
  }
  flush_status = flush ? file_command(a, record_file::kFlush, buffer) : 0;
}

}  // namespace kerbol_internal

namespace {

// Opening, with or without creating the file.
int open_font(KorrinFileAccessParam* a, QKFontHeader* font_header, bool create) {
  if (!a->m_hIOBuffer) return record_file::kFull;
  HandleClass io(a->m_hIOBuffer, 1);
  auto* buffer = static_cast<std::int16_t*>(io.Lock());
  a->m_nContainerKind = KorrinFileAccessParam::kRecordFileBE;
  if (font_header) file_access::ClearFontHeaderNames(*font_header);
  int status = file_command(a, a->m_nCommandCode, buffer);
  if (create && status == record_file::kFileMissing) {
    status = file_command(a, record_file::kCreate, buffer);
    new_file_header_(buffer, a->m_szFileName, "BE", a->m_nNameLength, 2);
  }
  if (font_header && (create || status == 0)) file_access::FillFontHeader(buffer, *font_header);
  return status;
}

}  // namespace

void Kerbol_OpenFont(KorrinFileAccessParam* access, QKFontHeader* font_header) {
  // The status is stored whatever it is, so that a success is not hidden behind the
  // failure of an earlier open.
  access->m_nStatus = open_font(access, font_header, true);
}

void Kerbol_OpenExistingFont(KorrinFileAccessParam* access, QKFontHeader* font_header) {
  access->m_nStatus = open_font(access, font_header, false);
}

void Kerbol_GetRecIndex(KorrinFileAccessParam* access, QKFontHeader* font_header, HGLOBAL* index) {
  const int count = font_header ? static_cast<std::uint16_t>(font_header->Word(58)) : 0;
  file_access::ReadRecIndex(*access, count, index);
}

void Kerbol_GetCharKXY(KorrinFileAccessParam* access, int number, QKCharData* glyph) {
  kerbol_internal::read_char(access, number, glyph);
}

void Kerbol_SaveCharKXY(KorrinFileAccessParam* access, int number, QKCharData* glyph) {
  int write_status = 0, flush_status = 0;
  kerbol_internal::write_char(access, "write", number, glyph, write_status, flush_status);
  kerbol_internal::set_command(access, "read ");
}

void Kerbol_SaveCharKXY_New(int new_flag, KorrinFileAccessParam* access, int number,
                            QKCharData* glyph, int* write_status, int* flush_status) {
  int ws = 0, fs = 0;
  kerbol_internal::write_char(access, new_flag == 1 ? "new  " : "write", number, glyph, ws, fs);
  kerbol_internal::set_command(access, "read ");
  if (write_status) *write_status = ws;
  if (flush_status) *flush_status = fs;
}

void Kerbol_SaveFont(KorrinFileAccessParam* access) {
  if (!access->m_hIOBuffer) return;
  HandleClass io(access->m_hIOBuffer, 1);
  file_command(access, record_file::kFlush, static_cast<std::int16_t*>(io.Lock()));
}

void Kerbol_CloseFont(KorrinFileAccessParam* access) {
  if (!access->m_hIOBuffer) return;  // closed already: the buffer goes with the file
  {
    HandleClass io(access->m_hIOBuffer, 1);
    auto* buffer = static_cast<std::int16_t*>(io.Lock());
    file_command(access, record_file::kFlush, buffer);
    file_command(access, record_file::kClose, buffer);
  }
  FreeHandle(&access->m_hIOBuffer);
}

void Kerbol_DeleteChar(KorrinFileAccessParam* access, int number, QKCharData* glyph) {
  int write_status = 0, flush_status = 0;
  kerbol_internal::write_char(access, "del  ", number, glyph, write_status, flush_status);
  kerbol_internal::set_command(access, "read ");
}

int Kerbol_GetCharKXYStatus(KorrinFileAccessParam* access, int number, QKCharData* glyph) {
  return kerbol_internal::read_char(access, number, glyph);
}

int Kerbol_GetCharKXYExact(KorrinFileAccessParam* access, int number, QKCharData* glyph) {
  return kerbol_internal::read_char(access, number, glyph, false);
}

int Kerbol_SaveCharKXYStatus(KorrinFileAccessParam* access, int number, QKCharData* glyph) {
  int write_status = 0, flush_status = 0;
  kerbol_internal::write_char(access, "write", number, glyph, write_status, flush_status);
  kerbol_internal::set_command(access, "read ");
  return write_status != 0 ? write_status : flush_status;
}

int Kerbol_DeleteCharStatus(KorrinFileAccessParam* access, int number) {
  QKCharData scratch;
  int write_status = 0, flush_status = 0;
  kerbol_internal::write_char(access, "del  ", number, &scratch, write_status, flush_status);
  kerbol_internal::set_command(access, "read ");
  return write_status != 0 ? write_status : flush_status;
}

int Kerbol_SaveFontStatus(KorrinFileAccessParam* access) {
  if (!access->m_hIOBuffer) return record_file::kFull;
  HandleClass io(access->m_hIOBuffer, 1);
  return file_command(access, record_file::kFlush, static_cast<std::int16_t*>(io.Lock()));
}

int Kerbol_WriteCharKXYStatus(KorrinFileAccessParam* access, int number, QKCharData* glyph) {
  int write_status = 0, flush_status = 0;
  kerbol_internal::write_char(access, "write", number, glyph, write_status, flush_status, false);
  kerbol_internal::set_command(access, "read ");
  return write_status;
}
