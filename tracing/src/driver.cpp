// The entry points and the driver: the loop over the SC characters with its record-file
// calls, the scale factors and font parameters, the per-character hub and the statuses
// with their messages.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "brannoc.h"
#include "glyph_header.h"
#include "exact_contours.h"
#include "module_state.h"
#include "qk_records.h"
#include "record_file.h"
#include "sc_records.h"
#include "string_table.h"
#include "tracer_state.h"
#include "ui_services.h"
#include "zio.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
// The library's string table: string 1 is the success text, 2 .. 12 the statuses 1 .. 11.
AFX_MODULE_STATE& module_state() {
  // Built on first use and kept until the program ends, so text pointers handed out from it stay
  // valid.
  static AFX_MODULE_STATE state(
      "Brannoc",
      {{1, "SC->QK: conversion done successfully"},
       {2, "SC->QK: malloc failed"},
       {3, "SC->QK: cannot open a new QK file"},
       {4, "SC->QK: cannot open already existing QK file"},
       {5, "SC->QK: cannot open the input SC file"},
       {6, "SC->QK: error during read an input SC character"},
       {7, "SC->QK: cannot find the SC character specified in single character mode"},
       {8, "SC->QK: conversion SC -> QK failed"},
       {9, "SC->QK: Error during write output QK character"},
       {10, "SC->QK: Error during write QK file to disc"},
       {11, "SC->QK: Error during close QK file"},
       {12, "SC->QK: WARNING: at least one QK character has not been overwritten"}});
  return state;
}

constexpr int kContourAreaWords = 60000;
constexpr int kExtensionWords = 10;

// Halves move away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
float round_half_away(double v) { return static_cast<float>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// The driver's working storage (some 200 KB), made on the first call and kept for the
// next (a conversion runs one at a time, as the tracer's own state does); each call
// starts from cleared areas.
struct Storage {
  std::vector<std::int16_t> extension;
  std::vector<float> sc_header, qk_header;
  std::vector<std::int32_t> index, counts;
  std::vector<std::int16_t> contour_area;
  // A failed allocation is turned into false, so no exception leaves the C entry points from here.
  bool allocate() {
    try {
      cleared(extension, kExtensionWords);
      cleared(sc_header, 100);
      cleared(qk_header, 100);
      cleared(index, kLineIndexEntries);
      // Room for the two empty lines the tracer adds around the scan lines.
      cleared(counts, kLineIndexEntries);
      cleared(contour_area, kContourAreaWords);
    } catch (...) {
      return false;
    }
    return true;
  }
  template <class T>
  static void cleared(std::vector<T>& v, std::size_t n) {
    // The sizes are fixed, so after the first call this just clears. The bytewise clearing holds
    // for the plain number types stored here.
    if (v.size() != n) v.resize(n);
    std::memset(static_cast<void*>(v.data()), 0, n * sizeof(T));
  }
};

Storage& kept_storage() {
  static Storage storage;
  return storage;
}

// The replaceable record calls. An entry left null falls back to the built-in routine where it is
// used.
BrannocRecordCalls& calls() {
  static BrannocRecordCalls c;
  return c;
}

void file_command(int command, int unit, const char* path, std::int16_t* buffer, int length,
                  char* mode, int& status) {
  // Local copies are passed, so a change made by the called routine does not reach the caller's
  // values. The path length follows as a trailing argument.
  int c = command, u = unit, l = length;
  (calls().rws ? calls().rws : rws_)(c, u, path, buffer, l, mode, status,
                                     static_cast<int>(std::strlen(path)));
}
}  // namespace

short sctoqk(const TraceParams* params, const SCScanBlock* sc, double x_scale, double y_scale,
             QKIntChar* qk) {
  *qk = QKIntChar();
  // Shared way out for failures: both working areas are released and the error is reported. The
  // caller's result is still the empty character set at the start.
  auto fail = [](short position, short e) {
    clrVfMem();
    clrmemQK(&ts::qk.block);
    erro_io(position, "sctoqk", 0, 0, e, 0, 0, "");
    return e;
  };
  // Written as a negation so that NaN is refused together with zero and negative scales.
  if (!(x_scale > 0) || !(y_scale > 0)) return fail(1, kBadScale);
  ts::sc = *sc;
  ts::qk.block = QKIntChar();
  ts::qk.capacity = ts::qk.used_points = ts::qk.used_contours = 0;
  // A character with ink is turned into vectors first and then into QK points; the vectors are not
  // needed afterwards. One without run words, such as a blank, gets an initialised character
  // without tracing.
  if (ts::sc.run_words != 0) {
    if (const short e = sctove(params ? params->dust_limit : 0)) return fail(4, e);
    if (const short e = vetoqk(params, x_scale, y_scale)) return fail(8, e);
    clrVfMem();
  } else {
    if (const short e = ini_qkchar(0, 0, x_scale, y_scale)) return fail(3, e);
  }
  *qk = ts::qk.block;
  // The caller owns the tables now.
  ts::qk.block = QKIntChar();
  // The shared block is emptied without freeing it, since its tables now belong to the result. The
  // caller releases them with clrmemQK.
  ts::qk.capacity = ts::qk.used_points = ts::qk.used_contours = 0;
  return 0;
}

void brannoc_set_record_calls(const BrannocRecordCalls& c) { calls() = c; }

const char* brannoc_status_text(int status) {
  // Status s is string s + 1, because string 1 is the success text: status 4 finds string 5. Other
  // values give an empty text, not null.
  if (status < 1 || status > 11) return "";
  const auto& table = module_state().strings;
  auto it = table.find(static_cast<UINT>(status + 1));
  return it == table.end() ? "" : it->second.c_str();
}

extern "C" void convert_sc_to_qk(const char* sc_path, const char* qk_path, const char* typeface,
                                 int mode, int overwrite, int first, int last,
                                 const TraceParams* params, std::int16_t* sc_buffer,
                                 std::int16_t* record_buffer, std::int16_t* qk_buffer, float* x,
                                 float* y, std::int16_t* kinds, std::int16_t* run_words,
                                 int* status_out) {
  int scratch_status = 0;
  // The status pointer is optional; the rest of the function writes through this reference either
  // way.
  int& status = status_out ? *status_out : scratch_status;
  status = 0;
  ErrorStructureScope errors(ts::errors);
  if (!sc_path || !qk_path || !params) {
    // The missing argument decides the status: parameters 1, the QK path 2, the SC path 4.
    status = !params ? 1 : (!qk_path ? 2 : 4);
    return;
  }
  if (mode < 0 || mode > 2) {
    status = 5;
    return;
  }
  Storage& storage = kept_storage();
  if (!sc_buffer || !record_buffer || !qk_buffer || !x || !y || !kinds || !run_words ||
      !storage.allocate()) {
    status = 1;
    return;
  }
  char qk_mode[2] = " ", sc_mode[2] = " ";
  bool qk_open = false, sc_open = false, kept = false;
  int rc = 0;

  // The common way out once files may be open. The flags make it close just what was opened, so it
  // also serves the early failures.
  auto closing = [&]() {
    if (qk_open) {
      int s = 0;
      file_command(record_file::kFlush, brannoc::kQkUnit, qk_path, qk_buffer, brannoc::kQkBufferWords,
                   qk_mode, s);
      // A failed flush or close replaces an earlier status, and a failed close replaces that of
      // the flush.
      if (s != 0) status = 9;
      file_command(record_file::kClose, brannoc::kQkUnit, qk_path, qk_buffer, brannoc::kQkBufferWords,
                   qk_mode, s);
      if (s != 0) status = 10;
    }
    if (sc_open) {
      int s = 0;
      file_command(record_file::kClose, brannoc::kScUnit, sc_path, sc_buffer, brannoc::kScBufferWords,
                   sc_mode, s);
    }
    // Characters left in place are a warning, reported when nothing else went wrong.
    if (kept && status == 0) status = 11;
  };

  // The QK font: opened, or created with a fresh header.
  file_command(record_file::kOpen, brannoc::kQkUnit, qk_path, qk_buffer, brannoc::kQkBufferWords,
               qk_mode, rc);
  // A missing file is the normal case for a new font; other open errors end the run.
  if (rc == record_file::kFileMissing) {
    file_command(record_file::kCreate, brannoc::kQkUnit, qk_path, qk_buffer, brannoc::kQkBufferWords,
                 qk_mode, rc);
    if (rc != 0) {
      std::printf("cannot open qk file\n");
      status = 2;
      return closing();
    }
    char name[11];
    // The name is cut or padded with blanks to exactly ten characters, the length passed to the
    // header routine.
    std::snprintf(name, sizeof name, "%-10.10s", typeface ? typeface : "");
    new_file_header_(qk_buffer, name, "qk", 10, 2);
  } else if (rc != 0) {
    std::printf("cannot open qk file\n");
    status = 3;
    return closing();
  }
  // Set after both the open and the create path, so a failure before this point does not flush a
  // file that is not open.
  qk_open = true;

  file_command(record_file::kOpenReadOnly, brannoc::kScUnit, sc_path, sc_buffer, brannoc::kScBufferWords,
               sc_mode, rc);
  if (rc != 0) {
    status = 4;
    return closing();
  }
  sc_open = true;

  // QK units per pixel, times 10: an em of the SC font's resolution becomes 15000 units.
  double x_scale = 0, y_scale = 0;
  // Separate resolutions for x and y are preferred, and the common one serves when either is
  // missing. A resolution of 1000 gives 150, that is 15 units per pixel. With none the scales stay
  // 0, and sctoqk refuses them.
  if (sc_buffer[70] > 0 && sc_buffer[71] > 0) {
    x_scale = 150000.0 / sc_buffer[70];
    y_scale = 150000.0 / sc_buffer[71];
  } else if (sc_buffer[60] != 0) {
    x_scale = y_scale = 150000.0 / sc_buffer[60];
  }

  // Font parameters of the QK font. A font that has a body keeps it (its characters are
  // drawn on it); a new one, or one without a body, gets 15000 units. The em of the scan
  // becomes the body: the tracer works on the em of 15000 units, its characters are then
  // set on the font's body (a factor of 1 on a body of 15000).
  std::int16_t* h = qk_buffer;
  // The body is stored in a signed word but read as unsigned: 40000 is held as -25536 and must not
  // become a negative factor.
  const int body = static_cast<std::uint16_t>(h[60]) != 0 ? static_cast<std::uint16_t>(h[60]) : 15000;
  h[60] = static_cast<std::int16_t>(body);
  const double to_body = body / 15000.0;
  if (h[58] == 0) h[62] = static_cast<std::int16_t>(body / 4);
  if (h[59] == 0) h[59] = static_cast<std::int16_t>(body * 3 / 4);
  // The multiplication comes first so that the integer division loses little; a body of 15000
  // gives 6950.
  if (h[61] == 0) h[61] = static_cast<std::int16_t>(6950 * body / 15000);
  if (h[62] == 0) h[62] = static_cast<std::int16_t>(body / 4);

  // Mode 1 reads one character by its number. Mode 2 asks for the next one after first - 1, so
  // first itself is included, and mode 0 begins below number 0.
  int number = mode == 1 ? first : (mode == 2 ? first - 1 : -1);
  char command[6];
  // The command is five characters long, padded with a blank, to match the length passed with it.
  std::snprintf(command, sizeof command, "%s", mode == 1 ? "read " : "next ");

  for (;;) {
    int unit = brannoc::kScUnit, length = brannoc::kScBufferWords, s = 0;
    // The loop below rewrites the index in place, so what the previous character left must go
    // before the next read.
    std::memset(storage.index.data(), 0, storage.index.size() * sizeof(std::int32_t));
    rwbsc_(command, unit, number, sc_mode, sc_buffer, length, storage.sc_header.data(),
           storage.extension.data(), kExtensionWords, record_buffer, brannoc::kRecordBufferWords,
           run_words, brannoc::kRunWordCapacity, storage.index.data(), s, 5, 1);
    if (mode == 0) {
      // When going through the whole font, running out of characters is the normal end and leaves
      // the status alone.
      if (s == record_file::kNotFound) break;
      if (s != 0) {
        status = 5;
        break;
      }
    } else if (mode == 1) {
      // Here the one requested character is missing, which is an error of its own.
      if (s == record_file::kNotFound) {
        status = 6;
        break;
      }
      if (s != 0) {
        status = 5;
        break;
      }
    } else {
      // The range ends at the first number beyond last, or at the end of the font; that character
      // is read but not converted.
      if (s == record_file::kNotFound || (s == 0 && number > last)) break;
      if (s != 0) {
        status = 5;
        break;
      }
    }
    std::printf("typeface %s character %d \n", sc_path, number);
    // The scale is units per pixel times 10, hence the division. An offset of 4 pixels at a scale
    // of 150 is 60 units on a body of 15000.
    const double y_offset = storage.sc_header[14] * y_scale / 10 * to_body;

    SCScanBlock block;
    // The first two index entries are the run word count and the line count. They must be taken
    // out before the line starts are moved over them.
    block.run_words = storage.index[0];
    block.lines = storage.index[1];
    // The counts come from the file and drive the loops and array accesses that follow, so they
    // are checked before use.
    if (block.lines < 0 || block.lines > kMaxLines || block.run_words < 0 ||
        block.run_words > brannoc::kRunWordCapacity) {
      status = 5;
      break;
    }
    // The line starts counted from 0; the tracer reads those of the block's lines only.
    std::int32_t* starts = storage.index.data();
    // Moving down by two in place works because each entry is read before it is overwritten. An
    // index of 12, 3, 1, 5, 9 means 12 run words and 3 lines, and the starts become 0, 4, 8.
    for (int k = 0; k < block.lines; ++k) starts[k] = starts[k + 2] - 1;
    block.runs = run_words;
    block.line_starts = storage.index.data();
    block.line_counts = storage.counts.data();
    block.run_capacity = brannoc::kRunWordCapacity;
    block.line_capacity = kLineIndexEntries;

    QKIntChar traced;
    const short e = sctoqk(params, &block, x_scale, y_scale, &traced);
    // A character in which nothing was traced is not a failure: the result is empty, and it is
    // written with no points.
    if (e != 0 && e != kNothingTraced) {
      status = 7;
      break;
    }
    const int n = traced.point_count;
    if (n < 0 || n > brannoc::kPointCapacity) {
      // The traced tables belong to this loop now, so they are released before leaving it.
      clrmemQK(&traced);
      status = 7;
      break;
    }
    for (int i = 0; i < n; ++i) {
      // The points go into the caller's separate arrays. Both axes are set on the font's body; y
      // also gets the vertical offset of the scan.
      kinds[i] = traced.points[i].kind;
      x[i] = static_cast<float>(traced.points[i].x * to_body);
      y[i] = static_cast<float>(traced.points[i].y * to_body + y_offset);
    }
    std::vector<float>& q = storage.qk_header;
    std::memset(q.data(), 0, q.size() * sizeof(float));
    q[2] = 3;
    q[3] = static_cast<float>(number);
    q[5] = 12;
    q[6] = 1;
    q[7] = static_cast<float>(n);
    q[8] = round_half_away(storage.sc_header[8] * x_scale / 10 * to_body);
    q[9] = round_half_away(storage.sc_header[9] * x_scale / 10 * to_body);
    q[11] = round_half_away(storage.sc_header[11] * x_scale / 10 * to_body);
    q[16] = 1;
    int count = n;
    coord_extent_(kinds, x, count, q[12], q[13]);
    coord_extent_(kinds, y, count, q[14], q[15]);
    // The order matters: the width comes from the extents, then the left extent is added to q[9],
    // then q[11] takes the rest, so q[9] + q[10] + q[11] = q[8]. With q[8] = 1000, extents 100 and
    // 700 and q[9] = 0, they are 100, 600 and 300.
    q[10] = q[13] - q[12];
    q[9] = q[12] + q[9];
    q[11] = q[8] - q[10] - q[9];
    int area_status = 0;
    fkhqk_exact_(kinds, x, y, count, storage.contour_area.data(), kContourAreaWords, area_status);
    // Released before the status is checked, so both outcomes free the tables; the points were
    // copied above.
    clrmemQK(&traced);
    if (area_status != 0) {
      status = 8;
      break;
    }
    int qunit = brannoc::kQkUnit, qlength = brannoc::kQkBufferWords, area_capacity = kContourAreaWords;
    int record_capacity = brannoc::kRecordBufferWords, point_capacity = brannoc::kPointCapacity;
    int written = 0;
    char write_command[6];
    // "new  " leaves a character that already exists, while "write" replaces it. Both have the
    // five characters announced in the call.
    std::snprintf(write_command, sizeof write_command, "%s", overwrite ? "write" : "new  ");
    char kind[3] = "qk";
    (calls().rwbqk ? calls().rwbqk : rwbqk_)(write_command, qunit, number, qk_mode, kind, qk_buffer, qlength, q.data(),
           storage.contour_area.data(), area_capacity, record_buffer, record_capacity, kinds, x, y,
           point_capacity, written, 5, 1, 2);
    // Not an error for the run: the loop goes on, and the warning is given at the end.
    if (written == record_file::kAlreadyPresent) {
      kept = true;
    } else if (written != 0) {
      status = 8;
      break;
    }
    std::printf("typeface %s character %d #digitizations %d\n", qk_path, number, n);
    // Without this, mode 1 would go on reading the same number.
    if (mode == 1) break;
  }
  closing();
}

extern "C" void SCtoQK(const char* sc_path, const char* qk_path, const char* typeface, int mode,
                       int overwrite, int first, int last, const TraceParams* params,
                       std::int16_t* sc_buffer, std::int16_t* record_buffer,
                       std::int16_t* qk_buffer, float* x, float* y, std::int16_t* kinds,
                       std::int16_t* run_words, int* status) {
  // Makes this library's string table the current one until the return, so that the message box
  // finds its texts here.
  AFX_MANAGE_STATE(&module_state());
  int local = 0;
  // The message depends on the status, so it is collected even when the caller passes no pointer.
  int* out = status ? status : &local;
  convert_sc_to_qk(sc_path, qk_path, typeface, mode, overwrite, first, last, params, sc_buffer,
                   record_buffer, qk_buffer, x, y, kinds, run_words, out);
  if (*out >= 1 && *out <= 11) AfxMessageBox(static_cast<UINT>(*out + 1), MB_OK);
}
