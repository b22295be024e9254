// The QK and BE font files turned into QI typefaces.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "be_records.h"
#include "be_special_points.h"
#include "file_access.h"
#include "qi_file.h"
#include "qk_records.h"
#include "record_file.h"
#include "sarnet.h"

namespace {
constexpr int kUnit = 10;
constexpr int kRecordWords = 100000;
constexpr int kPointWords = 100000;
constexpr int kContourWords = 30002;
constexpr int kPoints = 30000;
constexpr long kQiSize = 300000;

// Working space for one character at a time, kept on the heap because of its size. The qk_ arrays
// take the outline converted from a BE character, while the plain ones hold it as read.
struct Buffers {
  std::vector<std::int16_t> record, point_words, contours, kinds, qk_kinds;
  std::vector<float> x, y, qk_x, qk_y;
  float header[17] = {};
  // Turns a failed allocation into false, so that no exception leaves the C entry point.
  bool Allocate() {
    try {
      record.assign(kRecordWords, 0);
      point_words.assign(kPointWords, 0);
      contours.assign(kContourWords, 0);
      kinds.assign(kPoints, 0);
      x.assign(kPoints, 0);
      y.assign(kPoints, 0);
      qk_kinds.assign(kPoints, 0);
      qk_x.assign(kPoints, 0);
      qk_y.assign(kPoints, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
};

// Closes the record file where the export has already failed, so the status of the closing is
// dropped. The successful end makes the same call itself because it needs that status.
void close_source(Buffers& b, char* mode) {
  int command = 5, unit = kUnit, length = kRecordWords, st = 0;
  rws_(command, unit, "", b.record.data(), length, mode, st, 0);
}
}  // namespace

// The font name and font parameters of the record file's header into the QI font header.
void copy_font_title(const std::int16_t* header_record, QI_FILE* file) {
  QKFontHeader h{};
  // The caller must supply enough words for the header struct and for the name, which reaches to
  // word 48; the export passes 72.
  std::memcpy(&h, header_record, sizeof h);
  auto& fohd = file->chunk[qi::kFOHD].data;
  // Only ever enlarged: a longer chunk keeps its size and the bytes behind the name.
  if (fohd.size() < 132) fohd.resize(132, 0);
  // The 78 characters of header words 10 to 48.
  std::memcpy(fohd.data(), header_record + 10, 78);
  QI_METRICS& m = file->metrics;
  m.cap_height = h.Word(QKFontHeader::kCapHeight);
  const int body = h.Word(QKFontHeader::kBodySize);
  // A body size of zero or less is replaced by 15000, so the em size is positive.
  m.em_size = body >= 1 ? body : 15000;
  m.x_height = h.Word(QKFontHeader::kXHeight);
  // Widened to int before the sign is dropped, so that -32768 becomes 32768 instead of
  // overflowing.
  m.distance = std::abs(static_cast<int>(h.Word(QKFontHeader::kDistance)));
  m.angle = h.Word(QKFontHeader::kAngle);
  auto& scal = file->chunk[qi::kSCAL];
  // The stem value fills bytes 8 and 9; a chunk too short for them is left unchanged.
  if (scal.length >= 10 && scal.data.size() >= 10)
    file->Put16(&scal.data[8], static_cast<std::uint16_t>(h.Word(QKFontHeader::kStem)));
}

// Opens the record file, creates the typeface, copies one character per turn of the loop, then
// saves and closes both. The status is 0 on success, 1000 without memory, 1001 if the source
// cannot be opened and 1 for failures after that.
extern "C" void qkbe_to_qi(const char* fontPath, int kind, const char* qiPath, int* status) {
  int dummy = 0;
  // Callers that pass no status pointer get the result written to a local instead.
  int& result = status ? *status : dummy;
  result = 0;
  Buffers b;
  if (!b.Allocate()) {
    result = 1000;
    return;
  }
  // Kind 2 selects BE; other values are read as QK.
  const bool be = kind == 2;
  char mode[2] = {' ', 0};
  int command = 4, unit = kUnit, length = kRecordWords, st = 0;
  const char* font_path = fontPath ? fontPath : "";
  // The last argument is the length of the path, as Fortran-style routines take it; the 5, 1 and 2
  // closing the reading calls below are string lengths too.
  rws_(command, unit, font_path, b.record.data(), length, mode, st, static_cast<int>(std::strlen(font_path)));
  if (st != 0) {
    result = 1001;
    return;
  }
  std::int16_t header_words[72];
  // Takes the header out of the record buffer, which the reading loop uses again for the
  // characters.
  std::memcpy(header_words, b.record.data(), sizeof header_words);
  // An existing target goes first; one that cannot be removed ends the export.
  struct stat info;
  // With lstat a symbolic link counts as existing even if it leads nowhere, and unlink removes the
  // link itself, not the file behind it.
  if (!qiPath || !*qiPath || (lstat(qiPath, &info) == 0 && unlink(qiPath) != 0)) {
    close_source(b, mode);
    result = 1;
    return;
  }
  QI_FILE* qi = nullptr;
  QI_OPTIONS options;
  options.skip_access_tests = true;
  qifile_command(qi::kCreate, qi, qiPath, kQiSize, st, options);
  if (st != 0 || !qi) {
    close_source(b, mode);
    result = 1;
    return;
  }
  copy_font_title(header_words, qi);
  int number = 0;
  bool failed = false;
  long written = 0;
  while (true) {
    // Set again for each character, so that nothing a call may leave in these arguments reaches
    // the next one.
    int record_length = kRecordWords, contour_cap = kContourWords, word_cap = kPointWords, cap = kPoints, spare = 0;
    st = 0;
    if (be)
      rwbbe_("next ", unit, number, mode, "be", spare, b.record.data(), record_length, b.header, b.contours.data(),
             contour_cap, b.point_words.data(), word_cap, b.kinds.data(), b.x.data(), b.y.data(), cap, st, 5, 1, 2);
    else
      rwbqk_("next ", unit, number, mode, "qk", b.record.data(), record_length, b.header, b.contours.data(),
             contour_cap, b.point_words.data(), word_cap, b.kinds.data(), b.x.data(), b.y.data(), cap, st, 5, 1, 2);
    // Running out of characters is the normal end of the loop; other non-zero statuses fail the
    // export.
    if (st == record_file::kNotFound) break;
    if (st != 0) {
      failed = true;
      break;
    }
    std::int16_t* kinds = b.kinds.data();
    float* x = b.x.data();
    float* y = b.y.data();
    if (be) {
      float scale = 1.0f;
      specbeqk2_(b.header, b.contours.data(), contour_cap, scale, b.kinds.data(), b.x.data(), b.y.data(),
                 b.qk_kinds.data(), b.qk_x.data(), b.qk_y.data(), cap, st);
      if (st != 0) {
        failed = true;
        break;
      }
      // From here the writer gets the converted outline; for QK the pointers keep to the arrays as
      // read.
      kinds = b.qk_kinds.data(), x = b.qk_x.data(), y = b.qk_y.data();
    }
    // A copy in the type the QI call takes, which keeps number, by which the reader goes on to the
    // next character, out of its reach.
    long qi_number = number;
    qifile_char_op(qi::kWrite, qi, qi_number, b.header, b.contours.data(), kContourWords, kinds, x, y, kPoints, st);
    if (st != 0) {
      failed = true;
      break;
    }
    ++written;
  }
  if (!failed) {
    // A font without characters leaves the typeface as created: its header alone.
    qifile_command(qi::kSave, qi, qiPath, 0, st);
    // Saving without data is accepted only when no character was written; after a written
    // character the same status is a failure.
    if (st != 0 && !(st == qi::kNoData && written == 0)) failed = true;
  }
  if (failed) {
    // Nothing of a failed export stays on disk.
    qifile_command(qi::kDiscard, qi, qiPath, 0, st);
    // The discarding may leave no typeface to close, hence the test.
    if (qi) qifile_command(qi::kClose, qi, qiPath, 0, st);
    unlink(qiPath);
    close_source(b, mode);
    result = 1;
    return;
  }
  // The QI library leaves no new file behind that never received a character, unless it
  // is kept as a file of the font's information (its name): the typeface of an empty font
  // is such a file.
  if (written == 0) qi->open_type = 1;
  qifile_command(qi::kClose, qi, qiPath, 0, st);
  // Kept apart because closing the record file below overwrites st, and both results count.
  int closed = st;
  struct stat kept;
  // A close that reports success still fails the export if no file is at the target path.
  if (closed == 0 && stat(qiPath, &kept) != 0) closed = 1;
  int close_command = 5, close_length = kRecordWords;
  rws_(close_command, unit, "", b.record.data(), close_length, mode, st, 0);
  if (closed != 0 || st != 0) result = 1;
}
