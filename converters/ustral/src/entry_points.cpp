// The export's entry points: the driver over a QK font, one file of a prepared
// character, and one file of a character passed in arrays; the statuses' texts in the
// library's own string table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "afx_profile.h"
#include "afx_win.h"
#include "char_geometry.h"
#include "module_state.h"
#include "qk_checks.h"
#include "qk_records.h"
#include "record_file.h"
#include "ui_services.h"
#include "ustral_state.h"

namespace ustral {
// Turns characters read from a font file, or passed in arrays, into EPS files. qktoeps_interface
// reads one record after another, passes it through imqk1xx_ and stores it in state.glyph;
// Ustral_Convert_ZQ then opens the output, sets the options and lets per_file_core write body,
// preview and file. Ustral_Convert takes the same last steps for one character from the caller's
// arrays. The stages hand their data on through this one global state, so runs must not overlap,
// and the glyph has to be filled anew for the next file, because closing a file empties it.
State state;

// Built on the first call and kept until the program ends. The entry points make it current with
// AFX_MANAGE_STATE, and show() passes the numbers listed here, so a new message needs an entry in
// this table as well as a case where it is chosen.
AFX_MODULE_STATE& module_state() {
  static AFX_MODULE_STATE s(
      "Ustral",
      {{1, "QK->EPS: EPS file alreay exists - not superseeded"},
       {2, "QK->EPS: Open error on EPS file !"},
       {3, "QK->EPS: Could not allocate memory for EPS Buffer"},
       {5, "QK ->EPS: cannot open input qk file !"},
       {6, "QK->EPS: Not enough memory for QK -> EPS!"},
       {8, "QK->EPS: cannot close QK file !"},
       {9, "QK->EPS: Not enough memory !"},
       {10, "QK->EPS: No Data have been converted !"},
       {11, "QK->EPS: File  'Raster.tab' could not be found !"},
       {12, "QK->EPS: File 'RasterColor.tab' not found !"},
       {13, "QK->EPS: TIFF-Resolution is too high !"},
       {14, "QK->EPS: Unknown error "},
       {15, "QK->BE: read error in the QK file - no BE file written !"},
       {16, "QK->BE: write error in the BE file - no BE file written !"},
       {17, "QK->BE: the BE file could not be replaced !"}});
  return s;
}
}  // namespace ustral

namespace {
using ustral::module_state;
using ustral::state;

void show(UINT id) { AfxMessageBox(id, MB_OK); }

constexpr int kUnit = 10;
// Announced to rwbqk_ as the length of both io_buffer and point_buffer, so callers must supply at
// least 1,000,000 16-bit words for each.
constexpr int kBufferWords = 1000000;
// The caller's x, y and kinds must each hold this many entries; a larger count in a record is cut
// to it.
constexpr int kPointCapacity = 30000;
// Two words for the length pair plus 5,000 contour headers of six words: 2 + 6 * 5000 = 30002.
constexpr int kAreaWords = 30002;

// The table files where the editors keep them: the configuration folder, else the data
// folder installed beside the programs.
std::string table_path(const char* name) {
  // If the file is in neither place, the configuration path is returned, so the caller gets a path
  // in every case.
  const std::string written = platform::ConfigFolder() + name;
  if (std::filesystem::exists(written)) return written;
  const std::string data = platform::ExeFolder() + "../share/tarsel/" + name;
  return std::filesystem::exists(data) ? data : written;
}

void set_options(const float* p) {
  auto& o = state.options;
  o.max_width = p[0];
  o.max_height = p[1];
  const float r = p[2];
  // Limited before the cast because converting a float outside the target's range is undefined;
  // the fraction is dropped, so 300.7 becomes 300.
  o.resolution = static_cast<std::int16_t>(r > 32767.0f ? 32767 : (r < -32768.0f ? -32768 : static_cast<int>(r)));
  o.width_selector = 0;
}

// Size mode, preview and compression rules of the parameter block.
void apply_rules(const float* p) {
  // Has to run after set_options, which writes the same fields and would undo these rules. The
  // pair of -1 is what WriteEPSBody tests to leave the glyph unscaled, and resolution 0 makes
  // per_file_core skip the preview. In TIFF, compression 1 means none and 32773 PackBits.
  auto& o = state.options;
  if (p[3] == 0.0f) o.max_width = o.max_height = -1.0;
  if (p[4] == 0.0f) o.resolution = 0;
  o.compression = p[5] == 0.0f ? 1 : 32773;
}

// The header words of the one-character form.
void copy_header(QKInternalChar& g, const float* h) {
  // The point count in h[7] is left to the callers, which limit it first and store it in
  // point_count themselves.
  g.number = static_cast<std::int16_t>(h[3]);
  g.total_width = h[8];
  g.left_side_bearing = h[9];
  g.width = 0;
  g.right_side_bearing = h[11];
  g.xmin = h[12];
  g.xmax = h[13];
  g.ymin = h[14];
  g.ymax = h[15];
  g.scale = static_cast<std::int16_t>(h[16]);
}

int area_contours(const std::int16_t* area, int n) {
  const int length = char_geometry::get_pair(area);
  // The area starts with its own length in words, the two words of that pair included: a length of
  // 20 gives (20 - 2) / 6 = 3 contours. The inner max keeps the upper bound of the clamp from
  // falling below its lower one when n is negative.
  const int count = (length - 2) / 6;
  // Never more headers than the area can hold or than points to start them.
  return std::clamp(count, 0, std::min((kAreaWords - 2) / 6, std::max(n, 0)));
}

void one_character(const float* h, const std::int16_t* area, const float* x, const float* y,
                   const short* kinds, int n) {
  QKInternalChar& g = state.glyph;
  g = QKInternalChar();
  copy_header(g, h);
  // With n at 0 the arrays x, y and kinds are not touched and may be null.
  n = std::max(n, 0);
  g.point_count = n;
  const int nc = area_contours(area, n);
  g.contours.assign(area + 2, area + 2 + 6 * nc);
  g.points.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) g.points[static_cast<std::size_t>(i)] = {x[i], y[i], kinds[i]};
}

// One-file mode: adds a character, its levels raised to keep every character's fill
// parity, its start positions moved behind the points already collected.
void add_character(bool first, const float* h, const std::int16_t* area, const float* x,
                   const float* y, const short* kinds, int n) {
  QKInternalChar& g = state.glyph;
  n = std::max(n, 0);
  int level_offset = 0;
  if (first) {
    g = QKInternalChar();
    copy_header(g, h);
    state.highest_level = 0;
  } else {
    // An even offset leaves odd levels odd and even levels even, which is what decides between
    // hole and fill. A highest level of 2 gives 3, raised to 4; a highest level of 3 gives 4 at
    // once. Either way the new levels, from 0 up, lie above those already collected.
    level_offset = state.highest_level + 1;
    if (level_offset % 2 != 0) ++level_offset;
  }
  const int nc = area_contours(area, n);
  // Taken before any point is added: it is the index that this character's first point will get.
  const int offset = static_cast<int>(g.points.size());
  // Both reservations come before the appends, so these need no further memory and cannot stop
  // halfway with headers whose points are missing. If memory runs out, the character's contours
  // and points are left out entirely.
  try {
    g.points.reserve(g.points.size() + static_cast<std::size_t>(n));
    g.contours.reserve(g.contours.size() + static_cast<std::size_t>(6 * nc));
  } catch (const std::bad_alloc&) {
    AfxMessageBox("not enough heap memory", MB_OK);
    return;
  }
  // The box and total width grow to cover the added character; number, scale and side bearings
  // stay those of the first.
  if (!first) {
    g.total_width = std::max(g.total_width, h[8]);
    g.xmax = std::max(g.xmax, h[13]);
    g.ymax = std::max(g.ymax, h[15]);
    g.xmin = std::min(g.xmin, h[12]);
    g.ymin = std::min(g.ymin, h[14]);
  }
  g.point_count += n;
  for (int c = 0; c < nc; ++c) {
    std::int16_t w[6];
    std::copy(area + 2 + 6 * c, area + 8 + 6 * c, w);
    // Start positions count two words a point, so the shift is twice the point offset. With 100
    // points collected, a start of 3 becomes 203, which contour_span reads as (203 - 1) / 2 - 1 =
    // 100.
    const int p = char_geometry::get_pair(w) + 2 * offset;
    // A start of 1 yields index -1 in contour_span, which refuses the contour.
    char_geometry::put_pair(w, std::max(p, 1));
    w[3] = static_cast<std::int16_t>(w[3] + level_offset);
    // Tracks the level after raising, since the next character's offset is built on it.
    state.highest_level = std::max<int>(state.highest_level, w[3]);
    g.contours.insert(g.contours.end(), w, w + 6);
  }
  for (int i = 0; i < n; ++i) g.points.push_back({x[i], y[i], kinds[i]});
}

// Writes the file for the character in the internal record, the EPS file already open;
// the status, already told.
short per_file_core(const float* params, int point_model) {
  short status = 0;
  double llx = 0, lly = 0, urx = 0, ury = 0;
  // The fraction is dropped, so values between -1 and 1 select the opaque mode.
  const int transparent = static_cast<int>(params[6]);
  // The body goes first because it yields the bounding box that WriteEPSFile puts in the header;
  // the preview follows because its size is needed there too. Any failure on the way keeps
  // WriteEPSFile from marking the file complete.
  status = WriteEPSBody(state.options, llx, lly, urx, ury, point_model, transparent);
  if (status == 0) {
    if (state.options.resolution == 0) {
      status = WriteEPSFile(state.eps.path.c_str(), llx, lly, urx, ury, 0, 0, 1);
    } else {
      long tiff = 0;
      status = ustral::RenderPreview(state.options, tiff);
      if (status == 0)
        status = WriteEPSFile(state.eps.path.c_str(), llx, lly, urx, ury, tiff,
                              state.options.resolution, state.options.compression);
    }
  }
  // Runs after failures as well, and then drops the unfinished file. The first error is the one
  // reported; the closing status counts only if everything before it succeeded.
  const short closing = CloseEPSFile();
  if (status == 0) status = closing;
  ResetPaletteForFile();
  // Maps the status to a message number: 128, set by QKToPS when nothing was drawn, shows text 10.
  // Codes without a case, such as 106 for a contour with too many points, end in text 14.
  switch (status) {
    case 0: break;
    case 100: show(9); break;
    case 128: show(10); break;
    case 114: show(11); break;
    case 129: show(12); break;
    case 135: show(13); break;
    default: show(14); break;
  }
  return status;
}

int open_file(const std::string& path, int overwrite) {
  int fd = -1;
  const short s = OpenEPSFile(fd, overwrite, path.c_str());
  if (s == 0) return 0;
  if (s == 20) show(1);
  else if (s == 1) show(2);
  else if (s == 4) show(3);
  // CloseEPSFile, which otherwise empties the glyph, is not reached after a failed open, so the
  // glyph is emptied here.
  state.glyph = QKInternalChar();
  return s;
}
}  // namespace

QKInternalChar& UstralInternalChar() { return state.glyph; }

// Counts since the last start of qktoeps_interface, which resets it; Ustral_Convert does not add
// to it.
int Ustral_FilesNotWritten() { return state.files_not_written; }

// Expects the character in state.glyph already. The result is nonzero only for missing parameters
// or a failed open; a failure during conversion still returns 0 and shows up in files_not_written.
int Ustral_Convert_ZQ(const float* params, std::string eps_path, int overwrite,
                      std::string raster_table, std::string color_table, float*, float*,
                      short*, void*, void*, void*, void*, void*, void*, void*, void*, void*,
                      void*, int point_model) {
  AFX_MANAGE_STATE(&module_state());
  ErrorStructureScope errors(state.errors);
  if (!params) return 1;
  set_options(params);
  const int s = open_file(eps_path, overwrite);
  if (s != 0) {
    ++state.files_not_written;
    return s;
  }
  apply_rules(params);
  SetUstralTablePaths(raster_table, color_table);
  LoadColorTables();
  if (per_file_core(params, point_model) != 0) ++state.files_not_written;
  state.glyph = QKInternalChar();
  return 0;
}

int Ustral_Convert(float* x, float* y, short* kinds, void*, void*, void*, void*, void*, void*,
                   void*, void*, void*, void*, const float* params,
                   const std::int16_t* contour_area, const float* header, const char* eps_path,
                   const char* raster_table, const char* color_table, int point_model) {
  AFX_MANAGE_STATE(&module_state());
  ErrorStructureScope errors(state.errors);
  // Returns 0 here as on every other path, so callers cannot tell success from failure by the
  // result.
  if (!params || !contour_area || !header || !eps_path) return 0;
  set_options(params);
  int fd = -1;
  OpenEPSFile(fd, 1, eps_path);
  apply_rules(params);
  SetUstralTablePaths(raster_table ? raster_table : "", color_table ? color_table : "");
  const int n = static_cast<int>(header[7]);
  // A character without points may come with null arrays. Otherwise the file just opened is closed
  // without being marked complete, which discards it and leaves an existing target as it was.
  if (n > 0 && (!x || !y || !kinds)) {
    CloseEPSFile();
    return 0;
  }
  one_character(header, contour_area, x, y, kinds, n);
  LoadColorTables();
  per_file_core(params, point_model);
  FreeColorTables();
  state.glyph = QKInternalChar();
  return 0;
}

void qktoeps_interface(const char* qk_path, int selection, int one_file, int first, int last,
                       int overwrite, const char* out_path, const float* params,
                       std::int16_t* io_buffer, std::int16_t* point_buffer, float* x, float* y,
                       short* kinds, void* w1, void* w2, void* w3, void* w4, void* w5,
                       void* w6, void* w7, void* w8, void* w9, void* w60, int point_model,
                       int* status_out) {
  AFX_MANAGE_STATE(&module_state());
  ErrorStructureScope errors(state.errors);
  int status = 0;
  state.files_not_written = 0;
  const std::string raster_path = table_path("Raster.Tab");
  const std::string color_path = table_path("RasterColor.Tab");
  std::vector<std::int16_t> area(kAreaWords, 0);
  // Each way out calls this, so the caller's status is set on early returns too; a null status_out
  // is allowed.
  auto finish = [&] {
    if (status_out) *status_out = status;
  };
  if (!io_buffer || !point_buffer || !kinds || !x || !y || !params || !qk_path || !out_path) {
    status = 1000;
    show(6);
    finish();
    return;
  }
  int command = 1, unit = kUnit, length = kBufferWords, rs = 0;
  char mode = ' ';
  rws_(command, unit, qk_path, io_buffer, length, &mode, rs, static_cast<int>(std::strlen(qk_path)));
  if (rs != 0) {
    status = 1001;
    show(5);
    finish();
    return;
  }
  // "next " delivers the record after number, so a range starts one below its first: first 65
  // gives 64, and the read then moves on to 65 or the next one present.
  int number = selection == 0 ? -1 : (selection == 1 ? first : first - 1);
  const char* read = selection == 1 ? "read " : "next ";
  const std::string base = out_path;
  float header[17];
  std::vector<std::int16_t> labels(kPointCapacity);
  std::vector<float> mark_x(1000), mark_y(1000);
  std::vector<int> mark_code(1000);
  bool collected = false;
  for (;;) {
    // Cleared for each record, with the capacities below set again, so nothing carries over from
    // the previous read.
    std::fill(header, header + 17, 0.0f);
    int buffer_length = kBufferWords, area_capacity = kAreaWords, words = kBufferWords;
    int points = kPointCapacity, s = 0;
    // The closing 5, 1 and 2 match the lengths of the keyword, the mode and "qk", which is why
    // both keywords are padded to five characters.
    rwbqk_(read, unit, number, &mode, "qk", io_buffer, buffer_length, header, area.data(),
           area_capacity, point_buffer, words, kinds, x, y, points, s, 5, 1, 2);
    int n = 0;
    if (s == 0) {
      n = std::clamp(static_cast<int>(header[7]), 0, kPointCapacity);
      for (int i = 0; i < kPointCapacity; ++i) labels[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::min(i + 1, 32767));
      for (int item = 1; item <= 2; ++item) {
        int marks = 0;
        const float t = 0;
        imqk1xx_(number, n, kinds, x, y, kPointCapacity, area.data(), kAreaWords, labels.data(),
                 t, t, t, t, mark_x.data(), mark_y.data(), mark_code.data(), 1000, marks, 3,
                 item, 0);
      }
      // Limited again after the two passes, so the loops that copy points stay within the arrays,
      // and written back so that header and count agree.
      n = std::clamp(n, 0, kPointCapacity);
      header[7] = static_cast<float>(n);
    }
    char digits[16];
    // Number 65 gives "00065" and so the file name base_00065.eps.
    std::snprintf(digits, sizeof digits, "%05d", number);
    // A single character is read once and the loop left. Status 6 stands for code 18 from the
    // read, 5 for other read errors; a failed conversion does not change the status.
    if (selection == 1) {
      if (s == 18) status = 6;
      else if (s != 0) status = 5;
      else {
        one_character(header, area.data(), x, y, kinds, n);
        Ustral_Convert_ZQ(params, base + ".eps", overwrite, raster_path, color_path, x, y, kinds,
                          w1, w2, w3, w4, w5, w6, w7, w8, w9, w60, point_model);
      }
      break;
    }
    // Code 18 is the normal end here, as is passing last in a range. In one-file mode the
    // collected characters are written only at this point, and no file is made if there were none.
    if (s == 18 || (s == 0 && selection == 2 && number > last)) {
      status = 0;
      if (one_file && collected)
        Ustral_Convert_ZQ(params, base + ".eps", overwrite, raster_path, color_path, x, y, kinds,
                          w1, w2, w3, w4, w5, w6, w7, w8, w9, w60, point_model);
      break;
    }
    // Leaves without writing characters collected for one-file mode; single files already finished
    // stay.
    if (s != 0) {
      status = 5;
      break;
    }
    if (one_file) {
      add_character(!collected, header, area.data(), x, y, kinds, n);
      collected = true;
    } else {
      one_character(header, area.data(), x, y, kinds, n);
      Ustral_Convert_ZQ(params, base + "_" + digits + ".eps", overwrite, raster_path, color_path,
                        x, y, kinds, w1, w2, w3, w4, w5, w6, w7, w8, w9, w60, point_model);
    }
  }
  state.glyph = QKInternalChar();
  // Reached from every break of the loop, so the unit is closed after read errors too. A failed
  // close replaces any earlier status.
  command = 5;
  rws_(command, unit, qk_path, io_buffer, length, &mode, rs, static_cast<int>(std::strlen(qk_path)));
  if (rs != 0) {
    status = 1005;
    show(8);
  }
  finish();
}
