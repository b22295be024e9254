// The QK font-file functions over QK record files and QI typefaces.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "exact_contours.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_access.h"
#include "qk_char_data.h"
#include "qk_records.h"
#include "record_file.h"

namespace {
using lodrix::kTempPointWords;
using lodrix::kTempPoints;

bool is_qi(const KorrinFileAccessParam* p) {
  return p->m_nContainerKind == KorrinFileAccessParam::kQIFile;
}

// The value cut to a whole number and kept in 16 bits; 0 for what no 32-bit number holds
// (cut towards zero, as the conversion does: a whole bound is reached by the value
// exactly when it is reached by its whole part).
std::int16_t word_of(double v) {
  if (!(v < 2147483647.0 && v > -2147483648.0)) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(v)));
}

int name_length(const KorrinFileAccessParam* p) {
  const int field = std::clamp(p->m_nNameLength, 0, static_cast<int>(sizeof p->m_szFileName));
  return static_cast<int>(strnlen(p->m_szFileName, static_cast<std::size_t>(field)));
}

// The temporary areas of one call: the library's work areas (kept between calls, so
// that a character read allocates and clears nothing of their size), or areas of its
// own when a call is already using them. Only the header floats and the length words
// of the contour area are cleared for each call; the readers fill everything else they
// hand on (points past those filled are read as zeros, see `filled`).
struct TempAreas {
  int area_capacity;
  lodrix::WorkAreas* owned = nullptr;
  lodrix::WorkAreas* w;
  float* header;
  std::int16_t* area;
  std::int16_t* point_words;
  short* kinds;
  float *x, *y;
  int filled = 0;  // points the last read or take filled in kinds, x and y
  explicit TempAreas(const KorrinFileAccessParam* p, bool with_point_words = true)
      : area_capacity(12 * std::max(p->m_nContourRoom, 1)) {
    w = &lodrix::work_areas;
    if (w->busy) w = owned = new lodrix::WorkAreas;
    w->busy = true;
    w->fit(static_cast<std::size_t>(area_capacity), with_point_words);
    header = w->header.data();
    area = w->area.data();
    point_words = with_point_words ? w->point_words.data() : nullptr;
    kinds = w->kinds.data();
    x = w->x.data();
    y = w->y.data();
    std::fill(w->header.begin(), w->header.end(), 0.0f);
    area[0] = area[1] = 0;
  }
  ~TempAreas() {
    w->busy = false;
    delete owned;
  }
  TempAreas(const TempAreas&) = delete;
  TempAreas& operator=(const TempAreas&) = delete;
  // Points from `from` up to the count of the header floats read as zeros (a header
  // that claims more points than its caller filled).
  void clear_points_after(int from) {
    const float h7 = header[7];
    const int want = std::isfinite(h7) ? static_cast<int>(std::clamp(h7, 0.0f, float(kTempPoints))) : 0;
    for (int i = std::max(from, 0); i < want; ++i) kinds[i] = 0, x[i] = 0, y[i] = 0;
  }
};

// Points a QK read decoded: the sum of the contours' counts of its contour area.
int decoded_points(const std::int16_t* area, int capacity) {
  const int length = 2048 * area[0] + area[1];
  if (length < 2 || length > capacity) return 0;
  long long n = 0;
  for (int c = 0; c < (length - 2) / 6; ++c) n += static_cast<std::uint16_t>(area[2 + 6 * c + 5]);
  return static_cast<int>(std::min<long long>(n, kTempPoints));
}

// The record's input/output buffer, locked for the call (allocated when missing).
struct IOBuffer {
  HandleClass view;
  std::int16_t* words;
  explicit IOBuffer(KorrinFileAccessParam* p)
      : view(Ensure(p), 1), words(static_cast<std::int16_t*>(view.Lock())) {}
  static HGLOBAL Ensure(KorrinFileAccessParam* p) {
    if (!p->m_hIOBuffer) p->AllocIOBuffer();
    return p->m_hIOBuffer;
  }
};

int record_command(KorrinFileAccessParam* p, int command) {
  IOBuffer buf(p);
  int st = 0, unit = p->m_nUnit;
  rws_(command, unit, p->m_szFileName, buf.words, p->m_nBufferLength, &p->m_cMode, st, name_length(p));
  return st;
}

int qi_command(KorrinFileAccessParam* p, int command) {
  qi_current_file = p->m_pQIFile;
  int st = 0;
  long memory = 0;
  rwsqi_(command, qi_current_file, p->m_szFileName, memory, st, name_length(p));
  p->m_pQIFile = qi_current_file;
  return st;
}

void new_qk_header(KorrinFileAccessParam* p, std::int16_t* words) {
  new_file_header_(words, p->m_szFileName, "QK", name_length(p), 2);
}

void apply_defaults(std::int16_t* words) {
  const std::pair<int, std::int16_t> defaults[] = {{59, 11250}, {60, 15000}, {61, 6950}, {62, 3750}};
  for (auto [w, v] : defaults)
    if (words[w] == 0) words[w] = v;
}

void open_font(KorrinFileAccessParam* p, QKFontHeader* h, bool create) {
  file_access::ClearFontHeaderNames(*h);
  if (is_qi(p)) {
    QI_FILE* f = nullptr;
    int st = 0;
    long memory = 0;
    int command = p->m_nCommandCode;
    rwsqi_(command, f, p->m_szFileName, memory, st, name_length(p));
    p->m_nStatus = st;
    if (st != 0) return;
    std::memset(h, 0, sizeof *h);
    qifile_fill_font_header(f, h);
    const auto& fohd = f->chunk[qi::kFOHD].data;
    std::memcpy(h->m_szFontName, fohd.data(), std::min<std::size_t>(79, fohd.size()));
    h->m_szFontName[79] = '\0';
    std::memcpy(h->m_szKind, f->header.data.data(), 2);
    h->Word(QKFontHeader::kCharCount) = static_cast<std::int16_t>(f->char_count);
    p->m_pQIFile = f;
    qi_current_file = f;
    return;
  }
  IOBuffer buf(p);
  int st = 0, unit = p->m_nUnit, command = p->m_nCommandCode;
  const int len = name_length(p);
  rws_(command, unit, p->m_szFileName, buf.words, p->m_nBufferLength, &p->m_cMode, st, len);
  if (create) {
    if (st == record_file::kFileMissing) {
      command = record_file::kCreate;
      st = 0;
      rws_(command, unit, p->m_szFileName, buf.words, p->m_nBufferLength, &p->m_cMode, st, len);
      if (st == 0) {
        new_qk_header(p, buf.words);
        apply_defaults(buf.words);
      }
    } else if (st == 0 && buf.words[0] == 0) {
      new_qk_header(p, buf.words);
      apply_defaults(buf.words);
    }
  }
  p->m_nStatus = st;
  if (st == 0) file_access::FillFontHeader(buf.words, *h);
}

// One lock of a block for the scope (one lock and one unlock, as a locked view's).
struct BlockLock {
  HGLOBAL handle;
  void* data;
  explicit BlockLock(HGLOBAL h) : handle(h), data(GlobalLock(h)) {}
  ~BlockLock() { GlobalUnlock(handle); }
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;
};

// Loads the read character from the temporary areas into the glyph.
void load_glyph(QKCharData* g, TempAreas& t) {
  const float* h = t.header;
  int w = 0;
#if defined(__SSE2__)
  // Eight words a step: a float cut to 32 bits gives the word_of bits, since what no
  // 32-bit number holds (and what is not a number) comes out as 0x80000000, whose low
  // 16 bits are 0.
  for (; w + 8 <= 17; w += 8) {
    const __m128i a = _mm_cvttps_epi32(_mm_loadu_ps(h + w));
    const __m128i b = _mm_cvttps_epi32(_mm_loadu_ps(h + w + 4));
    const __m128i low = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                                        _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g->m_header + w), low);
  }
#endif
  for (; w < 17; ++w) g->m_header[w] = word_of(h[w]);
  g->m_wAreaLenHigh = t.area[0];
  g->m_wAreaLenLow = t.area[1];
  if (g->m_header[12] != 0) {
    g->m_header[13] = static_cast<std::int16_t>(g->m_header[13] - g->m_header[12]);
    g->m_header[12] = 0;
  }
  g->m_lLeftEdge = g->m_header[12] - g->m_header[9];
  g->m_lRightEdge = g->m_header[11] + g->m_header[13];
  const int area_len = std::clamp(2048 * t.area[0] + t.area[1], 2, t.area_capacity);
  const int contours = std::max(0, (area_len - 2) / 6);
  g->m_nContours = contours;
  // The contour block and the point arrays are filled whole below (only the selection
  // starts as zeros).
  GetMemoryUncleared(&g->m_hContours, static_cast<SIZE_T>(contours) * 6 * sizeof(std::int16_t));
  if (contours) {
    BlockLock c(g->m_hContours);
    std::memcpy(c.data, t.area + 2, static_cast<std::size_t>(contours) * 6 * sizeof(std::int16_t));
  }
  const double hn = h[7];
  const int n = std::isfinite(hn) ? std::clamp(static_cast<int>(hn), 0, kTempPoints) : 0;
  GetMemoryUncleared(&g->m_hX, static_cast<SIZE_T>(n) * sizeof(float));
  GetMemoryUncleared(&g->m_hY, static_cast<SIZE_T>(n) * sizeof(float));
  GetMemoryUncleared(&g->m_hKinds, static_cast<SIZE_T>(n) * sizeof(short));
  GetMemory(&g->m_hSelect, static_cast<SIZE_T>(n) * sizeof(int));
  BlockLock vx(g->m_hX), vy(g->m_hY), vk(g->m_hKinds);
  pfx = static_cast<float*>(vx.data);
  pfy = static_cast<float*>(vy.data);
  pk = static_cast<short*>(vk.data);
  const int filled = std::min(n, t.filled);
  {
    // (The glyph's blocks are its own: no work area lies in them.)
    float* __restrict gx = pfx;
    float* __restrict gy = pfy;
    short* __restrict gk = pk;
    const float* __restrict wx = t.x;
    const float* __restrict wy = t.y;
    const short* __restrict wk = t.kinds;
    std::memcpy(gx, wx, static_cast<std::size_t>(filled) * sizeof(float));
    std::memcpy(gy, wy, static_cast<std::size_t>(filled) * sizeof(float));
    int i = 0;
#if defined(__SSE2__)
    // Eight kinds a step, those outside 12 .. 15 put as 0.
    const __m128i eleven = _mm_set1_epi16(11), sixteen = _mm_set1_epi16(16);
    for (; i + 8 <= filled; i += 8) {
      const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wk + i));
      const __m128i keep = _mm_and_si128(_mm_cmpgt_epi16(k, eleven), _mm_cmpgt_epi16(sixteen, k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(gk + i), _mm_and_si128(k, keep));
    }
#endif
    for (; i < filled; ++i) {
      const short k = wk[i];
      gk[i] = static_cast<unsigned short>(k - 12) <= 3 ? k : short(0);
    }
    for (int i = filled; i < n; ++i) gx[i] = 0, gy[i] = 0, gk[i] = 0;
  }
  int st = 0;
  fkhqkgenau_(pk, pfx, pfy, n, t.area, t.area_capacity, st);
  if (st != 0) return;
  // The new headers go into the contour block taken above when their number is the same
  // (they fill it), else into a new one.
  g->m_wAreaLenHigh = t.area[0];
  g->m_wAreaLenLow = t.area[1];
  const int length = g->AreaLength();
  if ((length > 2 ? (length - 2) / 6 : 0) != contours) {
    Jorrel_UpdateContourHeader(g, t.area);
    return;
  }
  if (contours > 0) {
    BlockLock c(g->m_hContours);
    std::memcpy(c.data, t.area + 2, static_cast<std::size_t>(contours) * 6 * sizeof(std::int16_t));
  }
}

void empty_glyph(QKCharData* g) {
  g->FreeArrays();
  std::memset(g->m_header, 0, sizeof g->m_header);
  g->m_lLeftEdge = g->m_lRightEdge = 0;
  g->m_wAreaLenHigh = 0;
  g->m_wAreaLenLow = 2;
  g->m_nContours = 0;
  GetMemory(&g->m_hContours, 0);
  GetMemory(&g->m_hX, 0);
  GetMemory(&g->m_hY, 0);
  GetMemory(&g->m_hKinds, 0);
  GetMemory(&g->m_hSelect, 0);
}

// The glyph's header, contour area and points in the temporary areas for a write.
void take_glyph(QKCharData* g, int number, TempAreas& t) {
  Jorrel_CopyContourHeader(g, t.area);
  Jorrel_CopyCharHeader(g, t.header);
  t.header[3] = static_cast<float>(number);  // the entry carries the number it is stored under
  const int n = std::min(g->PointCount(), kTempPoints);
  HandleClass vx(g->m_hX, 1), vy(g->m_hY, 1), vk(g->m_hKinds, 1);
  const float* x = static_cast<const float*>(vx.Lock());
  const float* y = static_cast<const float*>(vy.Lock());
  const short* k = static_cast<const short*>(vk.Lock());
  int filled = 0;
  for (int i = 0; i < n && x && y && k; ++i, ++filled) t.x[i] = x[i], t.y[i] = y[i], t.kinds[i] = k[i];
  t.clear_points_after(filled);
}

int write_char(KorrinFileAccessParam* p, int number, QKCharData* g, const char* command) {
  // A glyph of more points than the work areas take is refused as a whole (as the QK
  // record switch refuses a point count beyond its arrays), never stored cut short.
  if (g->PointCount() > kTempPoints) return 17;
  TempAreas t(p, !is_qi(p));
  take_glyph(g, number, t);
  int st = 0, points = kTempPoints;
  const int command_length = static_cast<int>(std::strlen(command));
  if (is_qi(p)) {
    qi_current_file = p->m_pQIFile;
    long n = number;
    // The QI switch takes the commands in lower case without padding.
    std::string c(command);
    while (!c.empty() && c.back() == ' ') c.pop_back();
    rwbqi_(c.c_str(), qi_current_file, n, t.header, t.area, t.area_capacity,
           t.kinds, t.x, t.y, points, st, static_cast<int>(c.size()));
    return st;
  }
  IOBuffer buf(p);
  int unit = p->m_nUnit, words = kTempPointWords, num = number;
  rwbqk_(command, unit, num, &p->m_cMode, "QK", buf.words, p->m_nBufferLength, t.header,
         t.area, t.area_capacity, t.point_words, words, t.kinds, t.x,
         t.y, points, st, command_length, 1, 2);
  return st;
}

int save_file(KorrinFileAccessParam* p) {
  return is_qi(p) ? qi_command(p, qi::kSave) : record_command(p, record_file::kFlush);
}

void set_command(KorrinFileAccessParam* p, const char* c) { std::memcpy(p->m_szCommand, c, 5); }
}  // namespace

void qifile_fill_font_header(const QI_FILE* f, QKFontHeader* h) {
  const std::pair<int, int> fixed[] = {{0, 72}, {1, 55}, {56, 12}, {57, 1}, {68, 1}, {69, 3}, {70, 1}, {71, 1024}};
  for (auto [w, v] : fixed) h->Word(w) = static_cast<std::int16_t>(v);
  if (!f) return;
  const QI_METRICS& m = f->metrics;
  auto clamp16 = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
  h->Word(QKFontHeader::kCapHeight) = clamp16(m.cap_height);
  h->Word(QKFontHeader::kBodySize) = clamp16(m.em_size > 0 ? m.em_size : 15000);
  h->Word(QKFontHeader::kXHeight) = clamp16(m.x_height);
  h->Word(QKFontHeader::kDistance) = clamp16(m.distance);
  h->Word(QKFontHeader::kAngle) = m.angle;
  const auto& scal = f->chunk[qi::kSCAL];
  if (scal.length >= 10 && scal.data.size() >= 10)
    h->Word(QKFontHeader::kStem) = static_cast<std::int16_t>(f->Get16(&scal.data[8]));
}

void Lodrix_OpenFont(KorrinFileAccessParam* p, QKFontHeader* h) { open_font(p, h, true); }

void Lodrix_OpenExistingFont(KorrinFileAccessParam* p, QKFontHeader* h) { open_font(p, h, false); }

void Lodrix_GetRecIndex(KorrinFileAccessParam* p, QKFontHeader* h, HGLOBAL* index) {
  if (!index) return;
  const int count = static_cast<std::uint16_t>(h->Word(QKFontHeader::kCharCount));
  if (!is_qi(p)) {
    file_access::ReadRecIndex(*p, count, index);
    return;
  }
  FreeHandle(index);
  GetMemory(index, static_cast<SIZE_T>(count) * 3 * sizeof(std::int16_t));
  HandleClass view(*index, 1);
  auto* words = static_cast<std::int16_t*>(view.Lock());
  if (count == 0 || !words) return;
  int st = 0, got = 0;
  std::vector<long> numbers(static_cast<std::size_t>(count));
  qifile_char_numbers(p->m_pQIFile, 1, 0, 0, numbers.data(), count, got, st);
  if (st == 0)
    for (int i = 0; i < got; ++i) words[3 * i] = static_cast<std::int16_t>(numbers[i]);
}

void Lodrix_GetCharKXY(KorrinFileAccessParam* p, int number, QKCharData* g) { Lodrix_GetCharKXYStatus(p, number, g); }

int Lodrix_GetCharKXYStatus(KorrinFileAccessParam* p, int number, QKCharData* g) {
  TempAreas t(p, !is_qi(p));
  int st = 0, points = kTempPoints;
  char command[6] = {};
  std::memcpy(command, p->m_szCommand, 5);
  if (is_qi(p)) {
    qi_current_file = p->m_pQIFile;
    long n = number;
    rwbqi_(command, qi_current_file, n, t.header, t.area, t.area_capacity,
           t.kinds, t.x, t.y, points, st, 5);
    const float h7 = t.header[7];
    t.filled = std::isfinite(h7) ? static_cast<int>(std::clamp(h7, 0.0f, float(kTempPoints))) : 0;
  } else {
    IOBuffer buf(p);
    int unit = p->m_nUnit, words = kTempPointWords, num = number;
    rwbqk_(command, unit, num, &p->m_cMode, "QK", buf.words, p->m_nBufferLength, t.header,
           t.area, t.area_capacity, t.point_words, words, t.kinds, t.x,
           t.y, points, st, 5, 1, 2);
    t.filled = decoded_points(t.area, t.area_capacity);
    if (st == record_file::kNotFound) {
      lodrix::PlaceholderGlyph(buf.words[60], number, t.header, t.kinds, t.x,
                               t.y, t.area, t.area_capacity, st);
      t.filled = lodrix::kPlaceholderPoints;
      if (st == 0) {
        load_glyph(g, t);
        return record_file::kNotFound;
      }
    }
  }
  if (st != 0) {
    // A failed read leaves an empty glyph rather than stale data.
    empty_glyph(g);
    return st;
  }
  load_glyph(g, t);
  return 0;
}

void Lodrix_SaveCharKXY(KorrinFileAccessParam* p, int number, QKCharData* g) {
  set_command(p, "write");
  // A refused write leaves the file as it was: nothing is flushed or saved after it.
  if (write_char(p, number, g, "write") == 0) save_file(p);
  set_command(p, "read ");
}

void Lodrix_SaveCharKXY_New(int asNew, KorrinFileAccessParam* p, int number, QKCharData* g,
                            int* writeStatus, int* flushStatus) {
  const char* c = asNew == 1 ? "new  " : "write";
  set_command(p, c);
  const int ws = write_char(p, number, g, c);
  const int fs = ws == 0 ? save_file(p) : 0;
  if (writeStatus) *writeStatus = ws;
  if (flushStatus) *flushStatus = fs;
  set_command(p, "read ");
}

int Lodrix_WriteCharKXYStatus(KorrinFileAccessParam* p, int number, QKCharData* g) {
  if (is_qi(p)) {
    int write = 0, flush = 0;
    Lodrix_SaveCharKXY_New(0, p, number, g, &write, &flush);
    return write != 0 ? write : flush;
  }
  set_command(p, "write");
  const int st = write_char(p, number, g, "write");
  set_command(p, "read ");
  return st;
}

void Lodrix_DeleteChar(KorrinFileAccessParam* p, int number, int) { Lodrix_DeleteCharStatus(p, number); }

int Lodrix_DeleteCharStatus(KorrinFileAccessParam* p, int number) {
  set_command(p, "del  ");
  int st = 0;
  if (is_qi(p)) {
    qi_current_file = p->m_pQIFile;
    long n = number;
    int cap = 0, points = 0;
    rwbqi_("del", qi_current_file, n, nullptr, nullptr, cap, nullptr, nullptr, nullptr, points, st, 3);
  } else {
    TempAreas t(p);
    IOBuffer buf(p);
    int unit = p->m_nUnit, words = kTempPointWords, points = kTempPoints, num = number;
    rwbqk_("del  ", unit, num, &p->m_cMode, "QK", buf.words, p->m_nBufferLength, t.header,
           t.area, t.area_capacity, t.point_words, words, t.kinds, t.x,
           t.y, points, st, 5, 1, 2);
  }
  const int saved = save_file(p);
  set_command(p, "read ");
  return st != 0 ? st : saved;
}

void Lodrix_SaveFont(KorrinFileAccessParam* p) { save_file(p); }

int Lodrix_SaveFontStatus(KorrinFileAccessParam* p) { return save_file(p); }

void Lodrix_CloseFont(KorrinFileAccessParam* p) {
  if (is_qi(p)) {
    qi_command(p, qi::kSave);
    qi_command(p, qi::kClose);
    if (qi_current_file == p->m_pQIFile) qi_current_file = nullptr;
    p->m_pQIFile = nullptr;
    qi_current_file = nullptr;
  } else if (p->m_hIOBuffer) {
    record_command(p, record_file::kFlush);
    record_command(p, record_file::kClose);
  }
  FreeHandle(&p->m_hIOBuffer);
}

void Lodrix_AllowUnprotectedSaves(KorrinFileAccessParam* p) {
  if (is_qi(p)) {
    if (p->m_pQIFile) p->m_pQIFile->options.unprotected_saves = true;
  } else {
    record_file::allow_unprotected_saves(p->m_nUnit, true);
  }
}

int Lodrix_DropBuffer(KorrinFileAccessParam* p, QKFontHeader* h) {
  if (is_qi(p)) {
    const bool unprotected = p->m_pQIFile && p->m_pQIFile->options.unprotected_saves;
    // Closed without a save: the file holds what the last save left; opened again.
    if (p->m_pQIFile) qi_command(p, qi::kClose);
    if (qi_current_file == p->m_pQIFile) qi_current_file = nullptr;
    p->m_pQIFile = nullptr;
    open_font(p, h, false);
    if (p->m_nStatus == 0 && unprotected) Lodrix_AllowUnprotectedSaves(p);
    return p->m_nStatus;
  }
  IOBuffer buf(p);
  p->m_nStatus = record_file::reload_unit(p->m_nUnit, buf.words, p->m_nBufferLength);
  if (p->m_nStatus == 0) {
    file_access::ClearFontHeaderNames(*h);
    file_access::FillFontHeader(buf.words, *h);
  }
  return p->m_nStatus;
}
