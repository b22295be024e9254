// The SC character writer: opens the SC font on unit 10 (creating it with a fresh header
// and the image's resolution words), checks an existing font's pixel size, builds the
// character header and hands the scan lines to the SC record switch. A character whose
// pixel size differs from the font's is not written (status 1006).
#include <cctype>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "ambrix.h"
#include "ambrix_internal.h"
#include "record_file.h"
#include "sc_records.h"

namespace ambrix {
namespace {
// In 16-bit words, so the header buffer and the work buffer take 4 MB each.
constexpr int kTiffBufferWords = 2000000;

// Meant for positive values only, since the cast cuts towards zero; round_half_away also handles
// negative ones, turning -2.5 into -3.
int round_half_up(double v) { return static_cast<int>(v + 0.5); }
long round_half_away(double v) { return static_cast<long>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// The file-name field's name: after the last folder separator, before the last dot, at
// most 10 characters, padded with blanks to 10.
std::string name_field(const char* path) {
  // The folder is cut off first, so a dot in a folder name does no harm: "fonts.old/logo.v2.sc"
  // gives "logo.v2" and three blanks.
  std::string p = path ? path : "";
  const std::size_t slash = p.find_last_of("\\:/");
  if (slash != std::string::npos) p = p.substr(slash + 1);
  const std::size_t dot = p.rfind('.');
  if (dot != std::string::npos) p = p.substr(0, dot);
  p = p.substr(0, 10);
  p.resize(10, ' ');
  return p;
}

// The record-file calls on unit 10.
struct ScFile {
  // Owns neither the buffer nor the path; both must outlive it, and path must not be null because
  // file_command measures it.
  std::int16_t* buffer;
  int length;
  const char* path;
  char mode = ' ';
  int unit = kScUnit;
  short file_command(int command) {
    int c = command, status = 0;
    rws_(c, unit, path, buffer, length, &mode, status, static_cast<int>(std::strlen(path)));
    return static_cast<short>(status);
  }
  // Opens the font: 0 it exists, 1 it does not, else the failure status.
  short open() {
    // The result 1 means a missing font and is not an error, so callers test for values above 1 to
    // detect failure.
    const short s = file_command(record_file::kOpen);
    if (s == record_file::kFileMissing) return 1;
    if (s != 0) return kScAccess;
    // Only an SC font takes SC characters.
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(buffer[49] & 0xFF)));
    const char b = static_cast<char>(std::tolower(static_cast<unsigned char>((buffer[49] >> 8) & 0xFF)));
    // The two letters share one 16-bit word and are accepted in either order and either case. A
    // font of another type is closed again before the failure is returned.
    if (!((a == 's' && b == 'c') || (a == 'c' && b == 's'))) {
      file_command(record_file::kClose);
      return kScAccess;
    }
    return 0;
  }
  // The callers put their resolution words into the buffer after this call, because the header is
  // filled in here.
  short create() {
    if (file_command(record_file::kCreate) != 0) return kScCreate;
    const std::string name = name_field(path);
    new_file_header_(buffer, name.c_str(), "sc", 10, 2);
    return kOk;
  }
};

// Entries before each line's end mark, an empty line counting 1; a large sum is stored
// as the negative tenth.
std::int16_t number_of_points(const std::int16_t* transitions, const std::int32_t* index) {
  // Line starts in index count from 1, hence transitions[w - 1].
  long sum = 0;
  for (std::int32_t l = 0; l < index[1]; ++l) {
    long n = 0;
    for (std::int32_t w = index[2 + l]; transitions[w - 1] != kEndMark; ++w) ++n;
    sum += n ? n : 1;
  }
  if (sum < 32768) return static_cast<std::int16_t>(sum);
  // 40000 entries are stored as -4000. From 327685 on even the tenth no longer fits 16 bits, and 0
  // is stored instead.
  const long v = -round_half_away(static_cast<double>(sum) / 10.0);
  return v < -32768 || v > 32767 ? 0 : static_cast<std::int16_t>(v);
}

// Writes the character and the header and closes the font.
short store_character(ScFile& f, int number, bool append_as_one, float* header,
                      std::int16_t* work, int work_words, std::int16_t* transitions,
                      int transition_entries, std::int32_t* index) {
  // Number 0 appends, any other number writes under that number. Both command words have five
  // characters, "app" being filled up with blanks, to match the length 5 passed to rwbsc_.
  char command[6];
  std::memcpy(command, number == 0 ? "app  " : "write", 6);
  int n = number == 0 ? (append_as_one ? 1 : 0) : number;
  std::int16_t area[16] = {};
  int status = 0;
  rwbsc_(command, f.unit, n, &f.mode, f.buffer, f.length, header, area, 16, work, work_words,
         transitions, transition_entries, index, status, 5, 1);
  if (status != 0) {
    f.file_command(record_file::kClose);
    return kScWrite;
  }
  // The character is written first, then the header is flushed, then the font is closed. Each step
  // has its own failure status, and the font is also closed when one of the first two fails.
  if (f.file_command(record_file::kFlush) != 0) {
    f.file_command(record_file::kClose);
    return kScHeader;
  }
  if (f.file_command(record_file::kClose) != 0) return kScClose;
  return kOk;
}

// A work area of the given size, all zeros (memset: an element-wise fill of megabytes is
// slow in instrumented builds).
template <typename T>
void cleared(std::vector<T>& v, std::size_t count) {
  // On later calls from the same thread the size already fits, so only the memset is left to do.
  if (v.size() != count) v.resize(count);
  std::memset(v.data(), 0, count * sizeof(T));
}

// The eight extents land in h[8] to h[15] in the order trim() uses: total, left space, width,
// right space, first line, last line, lowest and highest position.
void fill_header(float* h, int number, std::int16_t points, const int extents[8]) {
  std::fill(h, h + 100, 0.0f);
  h[2] = 3;
  h[3] = static_cast<float>(number);
  h[5] = 12;
  h[6] = 1;
  h[7] = points;
  for (int i = 0; i < 8; ++i) h[8 + i] = static_cast<float>(extents[i]);
  h[16] = 1;
}
}  // namespace

// Words 0 and 1 are the pixel's width and height in thousandths of a millimetre, words 2 and 3 the
// vertical and horizontal pixels per centimetre times 15. At 300 pixels per inch in both
// directions they are 85, 85, 1772 and 1772. convert() calls this before decoding, so an unusable
// resolution is rejected early.
bool tiff_pixel_words(const TiffParameters& p, int words[4]) {
  const double x = p.x_resolution, y = p.y_resolution;
  if (!std::isfinite(x) || !std::isfinite(y) || x <= 0 || y <= 0) return false;
  double w[4];
  if (p.resolution_unit == 3) {
    w[0] = 10000 / x; w[1] = 10000 / y; w[2] = y * 15; w[3] = x * 15;
  } else {
    w[0] = 25400 / x; w[1] = 25400 / y; w[2] = y / 2.54 * 15; w[3] = x / 2.54 * 15;
  }
  for (int i = 0; i < 4; ++i) {
    // The range is tested before the cast, so each word ends up between 1 and 32767 and fits the
    // 16-bit font header. On failure words may be partly filled.
    if (!(w[i] + 0.5 < 32768.0)) return false;
    words[i] = round_half_up(w[i]);
    if (words[i] < 1) return false;
  }
  return true;
}

short write_tiff_character(const char* sc_path, int number, ScanLinePicture& picture,
                           const TiffParameters& params) {
  // The 8 MB of work areas are made once for the thread and cleared for each character.
  thread_local std::vector<std::int16_t> buffer, work;
  thread_local std::vector<std::int32_t> index;
  try {
    cleared(buffer, kTiffBufferWords);
    cleared(work, kTiffBufferWords);
    cleared(index, kIndexEntries);
  } catch (const std::bad_alloc&) {
    return failed("sctif", kScNoMemory);
  }
  int words[4] = {};
  if (!tiff_pixel_words(params, words)) return failed("sctif", kDefective);
  ScFile f{buffer.data(), kTiffBufferWords, sc_path};
  const short opened = f.open();
  if (opened > 1) return failed("sctif", opened);
  if (opened == 1) {
    if (const short s = f.create()) return failed("sctif", s);
    // Only a new font takes its resolution from the image; an existing one keeps its own words,
    // which are compared below.
    buffer[68] = static_cast<std::int16_t>(words[0]);
    buffer[69] = static_cast<std::int16_t>(words[1]);
    buffer[60] = static_cast<std::int16_t>(words[2]);
    buffer[70] = static_cast<std::int16_t>(words[3]);
    buffer[71] = buffer[60];
  } else if (buffer[68] != words[0] || buffer[69] != words[1]) {
    // The rounded words must match exactly: an image at 300 pixels per inch (85) is refused by a
    // font made at 600 (42).
    f.file_command(record_file::kClose);
    return failed("sctif", kScPixelSize);
  }
  index[0] = picture.total;
  index[1] = picture.lines;
  // The picture's line starts count from 0, those in index from 1. convert() has already limited
  // the number of lines to kMaxColumns.
  for (int i = 0; i < picture.lines; ++i) index[static_cast<std::size_t>(2 + i)] = picture.line_starts[static_cast<std::size_t>(i)] + 1;
  const std::int16_t points = number_of_points(picture.transitions.data(), index.data());
  int extents[8];
  for (int i = 0; i < 8; ++i) extents[i] = picture.extents[i];
  float header[100];
  fill_header(header, number, points, extents);
  const short s = store_character(f, number, true, header, work.data(), kTiffBufferWords,
                                  picture.transitions.data(),
                                  static_cast<int>(picture.transitions.size()), index.data());
  return s ? failed("sctif", s) : kOk;
}

short write_bitmap_character(const char* sc_path, int number, int width, int /*height*/,
                             int x_per_metre, int y_per_metre, std::int16_t* header_buffer,
                             std::int16_t* work_buffer, std::int32_t* index,
                             std::int16_t* transitions) {
  ScFile f{header_buffer, kBitmapBufferWords, sc_path};
  // The same measure as the TIFF path's word 60, taken from pixels per metre: 11811 gives 1772.
  // bmptosc admits 31 to 218446 per metre, which keeps this and the pixel sizes below within 16
  // bits.
  const long body = round_half_away(0.15 * y_per_metre);
  const short opened = f.open();
  if (opened > 1) return opened;
  if (opened == 1) {
    if (const short s = f.create()) return s;
    std::int16_t* w = header_buffer;
    w[0] = 79;
    w[1] = 55;
    w[56] = 19;
    w[57] = 1;
    w[68] = static_cast<std::int16_t>(round_half_away(1000000.0 / x_per_metre));
    w[69] = static_cast<std::int16_t>(round_half_away(1000000.0 / y_per_metre));
    w[60] = static_cast<std::int16_t>(body);
    w[70] = static_cast<std::int16_t>(round_half_away(0.15 * x_per_metre));
    w[71] = w[60];
    w[72] = 21;
    // These words derive from w[60], which must be set before them; 1772 gives 443 for w[62] and
    // 1181 for w[59], fractions being cut off.
    w[61] = w[60];
    w[62] = static_cast<std::int16_t>(w[60] / 4);
    w[59] = static_cast<std::int16_t>(w[60] * 2 / 3);
  } else if (header_buffer[60] != body) {
    // The comparison here is on word 60, the vertical resolution, where the TIFF path compares the
    // pixel sizes in words 68 and 69.
    f.file_command(record_file::kClose);
    return kScPixelSize;
  }
  // The character is as wide as the bitmap, with no space on either side. scminima supplies the
  // other four values and has to run before fill_header.
  int extents[8] = {width, 0, width, 0, 0, 0, 0, 0};
  scminima(transitions, index, &extents[4], &extents[5], &extents[6], &extents[7]);
  const std::int16_t points = number_of_points(transitions, index);
  float header[100];
  fill_header(header, number, points, extents);
  return store_character(f, number, false, header, work_buffer, kBitmapBufferWords, transitions,
                         kTransitionEntries, index);
}

}  // namespace ambrix

int scminima(const short* transitions, int* index, int* first, int* last, int* lowest, int* highest) {
  if (index[1] < 1) {
    index[0] = 0;
    *first = *last = *lowest = *highest = 0;
    return 0;
  }
  // Lines count from 1, so f == 0 means that no line with entries has been found yet.
  int f = 0, l = 0, lo = ambrix::kEndMark, hi = 0;
  for (int line = 1; line <= index[1]; ++line) {
    const int start = index[1 + line];
    if (transitions[start - 1] == ambrix::kEndMark) continue;
    if (f == 0) f = line;
    l = line;
    // Each line must be ascending, as only its first and last entries are looked at. Lines {}, {3,
    // 7} and {2, 5} give first 2, last 3, lowest 2 and highest 7.
    lo = std::min<int>(lo, transitions[start - 1]);
    int w = start;
    while (transitions[w] != ambrix::kEndMark) ++w;
    hi = std::max<int>(hi, transitions[w - 1]);
  }
  // Lines exist but all are empty: the four results become 1, whereas a character without lines
  // gets 0.
  if (f == 0) {
    *first = *last = *lowest = *highest = 1;
    return 0;
  }
  *first = f;
  *last = l;
  *lowest = lo;
  *highest = hi;
  return 0;
}
