// The typeface files of an engine run: opening, reading, writing and closing the source
// and target typefaces (QK record files and QI typefaces), the status texts of
// characters and the contour order of QK characters.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "char_geometry.h"
#include "contour_replacement.h"
#include "engine_commands.h"
#include "engine_groups.h"
#include "engine_messages.h"
#include "engine_runs.h"
#include "qkbe_font_converter.h"
#include "engine_typefaces.h"
#include "engine_values.h"
#include "file_access.h"
#include "lodrix.h"
#include "qi_access.h"
#include "qk_records.h"
#include "record_file.h"

namespace {

constexpr int kSourceUnit = 8;
constexpr int kTargetUnit = 10;
constexpr long kQIBuffer = 300000;

std::string trim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

TypefaceSlot& slot(int k) { return engine().slots[static_cast<std::size_t>(k - 1)]; }

std::string name_ext(const TypefaceSlot& s) {
  std::string t = s.name.substr(0, 10);
  t.resize(10, ' ');
  t += s.extension.substr(0, 2);
  t.resize(12, ' ');
  return t;
}

// Message 215 at level 1: the typeface and the character just read or written.
void character_line(const TypefaceSlot& s, long number) {
  std::string text = name_ext(s);
  std::string n = std::to_string(number);
  n.insert(0, n.size() < 10 ? 10 - n.size() : 0, ' ');
  text += n;
  text.resize(80, ' ');
  engine_message_(215, -1, {}, {}, text);
}

bool path_of(int k, std::string& path) {
  const TypefaceSlot& s = slot(k);
  return build_typeface_path_(s.archive, s.name, s.extension, path) == 0;
}

int record_command(int command, int unit, const std::string& path, std::int16_t* buffer, char& mode) {
  EngineTypefaceFiles& t = engine_files();
  int st = 0;
  rws_(command, unit, path.c_str(), buffer, t.buffer_length, &mode, st, static_cast<int>(path.size()));
  return st;
}

int qi_command(int command, QI_FILE*& file, const std::string& path) {
  int st = 0;
  long memory = kQIBuffer;
  rwsqi_(command, file, path.c_str(), memory, st, static_cast<int>(path.size()));
  return st;
}

// The font header of an open QI file in the words of a record file's header.
void fill_header_from_qi(const QI_FILE* f, std::int16_t* words) {
  QKFontHeader h{};
  qifile_fill_font_header(f, &h);
  const auto& fohd = f->chunk[qi::kFOHD].data;
  std::memcpy(h.m_szFontName, fohd.data(), std::min<std::size_t>(78, fohd.size()));
  h.m_szFontName[79] = '\0';
  std::memcpy(words, &h, sizeof h);
}

void free_text_for(int status, int k) {
  std::string text;
  typeface_status_text_(status, slot(k).archive, slot(k).name, text);
  engine_free_text_(text);
}

// The character buffers for a record-switch call.
struct Switch {
  EngineTypefaceFiles& t = engine_files();
  QKCharacterBuffers& c = t.character;
  int area_capacity = c.area_capacity;
  int point_words = static_cast<int>(t.point_words.size());
  int points = c.point_capacity;
};

}  // namespace

void EngineTypefaceFiles::Ensure() {
  if (source_buffer.size() != static_cast<std::size_t>(kBufferWords)) {
    source_buffer.assign(static_cast<std::size_t>(kBufferWords), 0);
    target_buffer.assign(static_cast<std::size_t>(kBufferWords), 0);
  }
  int points = 30000;
  if (character.point_capacity != points) {
    character.Fit(points);
    point_words.assign(2 * static_cast<std::size_t>(points) + 4, 0);
  }
  if (be.point_capacity != points) be.Fit(points);
}

EngineTypefaceFiles& engine_files() {
  static EngineTypefaceFiles files;
  return files;
}

void copy_font_header_to_qi_file(const std::int16_t* words, QI_FILE& f) {
  QKFontHeader h{};
  std::memcpy(&h, words, sizeof h);
  auto& fohd = f.chunk[qi::kFOHD].data;
  if (fohd.size() < 132) fohd.resize(132, 0);
  const char* name = reinterpret_cast<const char*>(words) + 20;  // words 10 to 48
  std::memcpy(fohd.data(), name, 78);
  QI_METRICS& m = f.metrics;
  m.cap_height = h.Word(QKFontHeader::kCapHeight);
  const int body = h.Word(QKFontHeader::kBodySize);
  m.em_size = body > 0 ? body : 15000;
  m.x_height = h.Word(QKFontHeader::kXHeight);
  m.distance = std::abs(static_cast<int>(h.Word(QKFontHeader::kDistance)));
  m.angle = m.value2 = h.Word(QKFontHeader::kAngle);
  auto& scal = f.chunk[qi::kSCAL];
  if (scal.length >= 10 && scal.data.size() >= 10) f.Put16(&scal.data[8], static_cast<std::uint16_t>(h.Word(QKFontHeader::kStem)));
  // The four global zones.
  if (f.fogl.capacity < 4) {
    f.fogl.capacity = 4;
    f.fogl.first.resize(4);
    f.fogl.second.resize(4);
  }
  const std::int16_t zones[4] = {static_cast<std::int16_t>(m.cap_height), static_cast<std::int16_t>(m.x_height), 0,
                                 static_cast<std::int16_t>(-m.distance)};
  for (int k = 0; k < 4; ++k) f.fogl.first[static_cast<std::size_t>(k)] = zones[k], f.fogl.second[static_cast<std::size_t>(k)] = 0;
  f.fogl.count = std::max(f.fogl.count, 4);
}

void open_qi_source_font_(QI_FILE*& source, int& same_file, int& status) {
  EngineTypefaceFiles& t = engine_files();
  t.Ensure();
  EngineRunRecord& run = engine().run;
  const TypefaceSlot &s = slot(1), &d = slot(3);
  build_file_path_(s.archive, s.name, s.extension, run.source_path);
  build_file_path_(d.archive, d.name, d.extension, run.target_path);
  source = nullptr;
  status = qi_command(qi::kOpenUpdate, source, run.source_path);
  same_file = 0;
  t.reading_position = 0;
  if (status != 0) {
    source = nullptr;
    free_text_for(status, 1);
    return;
  }
  t.source_qi = source;
  fill_header_from_qi(source, t.SourceHeader());
  if (run.target_path == run.source_path) {
    same_file = 1;
    t.target_qi = source;
  }
  t.same_file = same_file != 0;
}

void open_qk_source_font_(int& status) {
  EngineTypefaceFiles& t = engine_files();
  t.Ensure();
  std::string path;
  if (!path_of(1, path)) {
    status = 5;
    return;
  }
  t.source_mode = ' ';
  status = record_command(record_file::kOpen, kSourceUnit, path, t.SourceHeader(), t.source_mode);
  if (status != 0) {
    rwserr_(slot(1).name, slot(1).extension, kSourceUnit, status);
    return;
  }
  t.source_open = true;
  t.reading_position = 0;
}

void open_qi_target_typeface_(int& status) {
  EngineTypefaceFiles& t = engine_files();
  EngineRunRecord& run = engine().run;
  const TypefaceSlot &s = slot(1), &d = slot(3);
  build_file_path_(s.archive, s.name, s.extension, run.source_path);
  build_file_path_(d.archive, d.name, d.extension, run.target_path);
  status = 0;
  if (run.target_path == run.source_path) {
    std::copy(t.source_buffer.begin(), t.source_buffer.begin() + 72, t.target_buffer.begin());
    t.target_qi = t.source_qi;
    t.same_file = true;
    return;
  }
  QI_FILE* f = nullptr;
  status = qi_command(qi::kOpenUpdate, f, run.target_path);
  if (status == 2) {
    f = nullptr;
    status = qi_command(qi::kCreate, f, run.target_path);
    if (status == 0) copy_font_header_to_qi_file(t.SourceHeader(), *f);
  } else if (status != 0) {
    rwserr_(d.name, d.extension, kTargetUnit, status);
  }
  if (status != 0) {
    free_text_for(status, 3);
    return;
  }
  t.target_qi = f;
  fill_header_from_qi(f, t.TargetHeader());
}

void open_qk_target_typeface_(int& status) {
  EngineTypefaceFiles& t = engine_files();
  std::string path;
  if (!path_of(3, path)) {
    status = 5;
    return;
  }
  t.target_mode = ' ';
  status = record_command(record_file::kOpen, kTargetUnit, path, t.TargetHeader(), t.target_mode);
  if (status == 2) {
    status = record_command(record_file::kCreate, kTargetUnit, path, t.TargetHeader(), t.target_mode);
    if (status == 0) {
      // A new record-file header with the font values of the source.
      const std::string file = trim(slot(3).name) + "." + trim(slot(3).extension);
      new_file_header_(t.TargetHeader(), file.c_str(), "QK", static_cast<int>(file.size()), 2);
      for (int w = 59; w <= 67; ++w) t.target_buffer[static_cast<std::size_t>(w)] = t.source_buffer[static_cast<std::size_t>(w)];
    }
  }
  if (status != 0) {
    rwserr_(slot(3).name, slot(3).extension, kTargetUnit, status);
    return;
  }
  t.target_open = true;
}

void close_qi_typeface_(int k, int save) {
  EngineTypefaceFiles& t = engine_files();
  QI_FILE*& f = k == 1 ? t.source_qi : (t.same_file ? t.source_qi : t.target_qi);
  if (!f) return;
  const std::string path = f->path;
  if (save == 1) {
    copy_font_header_to_qi_file(k == 1 ? t.SourceHeader() : t.TargetHeader(), *f);
    const int st = qi_command(qi::kSave, f, path);
    if (st != 0) free_text_for(st, k);
  }
  qi_command(qi::kClose, f, path);
  f = nullptr;
  if (k == 3) {
    if (t.same_file) t.source_qi = nullptr;
    t.target_qi = nullptr;
    t.same_file = false;
  }
}

void close_qk_typeface_(int k, int save) {
  EngineTypefaceFiles& t = engine_files();
  bool& open = k == 1 ? t.source_open : t.target_open;
  if (!open) return;
  std::string path;
  path_of(k, path);
  std::int16_t* header = k == 1 ? t.SourceHeader() : t.TargetHeader();
  char& mode = k == 1 ? t.source_mode : t.target_mode;
  const int unit = k == 1 ? kSourceUnit : kTargetUnit;
  if (save == 1) {
    const int st = record_command(record_file::kFlush, unit, path, header, mode);
    if (st != 0) rwserr_(slot(k).name, slot(k).extension, unit, st);
  }
  record_command(record_file::kClose, unit, path, header, mode);
  open = false;
}

namespace {

// The next number to ask for, or false when the selection is read through.
bool next_request(bool qi, long& number, const char*& command) {
  EngineTypefaceFiles& t = engine_files();
  const CharacterSelection& s = engine().selection;
  if (t.reading_position == 0)
    t.current_number = (s.mode == 4 && !s.main.empty()) ? s.main[0] - 1 : (qi ? 0 : -1);
  ++t.reading_position;
  if (s.mode == 1) {
    if (t.reading_position > static_cast<long>(s.main.size())) return false;
    number = s.main[static_cast<std::size_t>(t.reading_position - 1)];
    command = qi ? "read" : "READ";
    return true;
  }
  number = t.current_number;
  command = qi ? "next" : "NEXT";
  return true;
}

int switch_qi(const char* command, QI_FILE* f, long& number) {
  Switch w;
  int st = 0;
  qi_current_file = f;
  rwbqi_(command, f, number, w.c.header.data(), w.c.area.data(), w.area_capacity, w.c.kinds.data(),
         w.c.x.data(), w.c.y.data(), w.points, st, static_cast<int>(std::strlen(command)));
  return st;
}

int switch_qk(const char* command, int unit, std::int16_t* buffer, char& mode, long& number) {
  Switch w;
  int st = 0;
  int n = static_cast<int>(number);
  rwbqk_(command, unit, n, &mode, "QK", buffer, w.t.buffer_length, w.c.header.data(), w.c.area.data(),
         w.area_capacity, w.t.point_words.data(), w.point_words, w.c.kinds.data(), w.c.x.data(), w.c.y.data(),
         w.points, st, static_cast<int>(std::strlen(command)), 1, 2);
  number = n;
  return st;
}

// Reorders a taken QK character by nesting when its scale is above 1; false when it
// cannot be (reported; the character is taken as it is).
void order_if_scaled(long number) {
  QKCharacterBuffers& c = engine_files().character;
  if (c.header[16] <= 1) return;
  int result = 0;
  order_qk_contours_by_nesting_(c, result);
  if (result != 0) {
    engine_free_text_("character " + std::to_string(number) +
                      " has more than 10000 points: its contours keep their order");
  }
}

}  // namespace

namespace {

// The request loop of a character read: the next number asked for (or the next
// character) is read and the character selection decides; a missing character asked
// for by number reads on. `read` reads one character, `taken` prepares a character
// before it is handed out, `failed` reports a read that failed.
template <class Read, class Taken, class Failed>
void read_requested_character(bool qi, const TypefaceSlot& s, long& number, int& mode, Read read, Taken taken,
                              Failed failed) {
  EngineTypefaceFiles& t = engine_files();
  const char next = qi ? 'n' : 'N';
  for (;;) {
    const char* command = nullptr;
    long n = 0;
    if (!next_request(qi, n, command)) {
      mode = -1;
      return;
    }
    const int st = read(command, n);
    if (st == 18 && command[0] == next) {
      mode = -1;
      return;
    }
    if (st == 0) {
      if (command[0] == next) t.current_number = n;
      int verdict = 0;
      select_character_(n, verdict);
      if (verdict == 2) {
        mode = -1;
        return;
      }
      if (verdict == 1) {
        if (command[0] == next) t.current_number = n;
        continue;
      }
      if (!taken(n)) continue;
      number = n;
      character_line(s, n);
      mode = 0;
      return;
    }
    failed(st, n);
    if (st == 18) continue;
    mode = -1;
    return;
  }
}

}  // namespace

void read_qi_character_(long& number, int& mode) {
  EngineTypefaceFiles& t = engine_files();
  const TypefaceSlot& s = slot(1);
  if (mode == kReadKeyCharacter) {
    const int st = switch_qi("read", t.source_qi, number);
    mode = st == 0 ? 0 : -1;
    return;
  }
  read_requested_character(
      true, s, number, mode, [&](const char* command, long& n) { return switch_qi(command, t.source_qi, n); },
      [](long) { return true; },
      [&](int st, long n) {
        int status = st;
        std::string text;
        character_status_text_(status, s.archive, s.name, n, text);
        engine_free_text_(text);
      });
}

void read_qk_character_(long& number, int& mode) {
  EngineTypefaceFiles& t = engine_files();
  if (t.source_be) {
    read_be_character_(number, t.be_scale, mode);
    return;
  }
  const TypefaceSlot& s = slot(1);
  if (mode == kReadKeyCharacter) {
    const int st = switch_qk("READ", kSourceUnit, t.SourceHeader(), t.source_mode, number);
    mode = st == 0 ? 0 : -1;
    if (st == 0) order_if_scaled(number);
    return;
  }
  read_requested_character(
      false, s, number, mode,
      [&](const char* command, long& n) { return switch_qk(command, kSourceUnit, t.SourceHeader(), t.source_mode, n); },
      [](long n) {
        order_if_scaled(n);
        return true;
      },
      [&](int st, long n) {
        engine().protocol.report_record_io_error_(name_ext(s).substr(0, 10), s.extension, static_cast<int>(n), 0, st);
        if (st != 18) close_qk_typeface_(1, 0);
      });
}

namespace {

int switch_be(const char* command, long& number) {
  EngineTypefaceFiles& t = engine_files();
  QKCharacterBuffers& c = t.character;
  int unit = kSourceUnit, n = static_cast<int>(number), length = t.buffer_length;
  int area = c.area_capacity, points = t.be.point_capacity, st = 0;
  const int body = t.SourceHeader()[QKFontHeader::kBodySize];
  const int body_size = body > 0 ? body : 15000;
  be_char_record_switch_(command, unit, n, &t.source_mode, "BE", body_size, t.SourceHeader(), length,
                         c.header.data(), c.area.data(), area, t.be.kinds.data(), t.be.x.data(), t.be.y.data(),
                         points, st, static_cast<int>(std::strlen(command)), 1, 2);
  number = n;
  return st;
}

// Prepares the BE character just read; false when it cannot be analysed (reported).
bool prepare_taken_be(float scale) {
  EngineTypefaceFiles& t = engine_files();
  QKCharacterBuffers& c = t.character;
  int count = 0, st = 0;
  prepare_be_character(c.header.data(), c.area.data(), c.area_capacity, scale, t.be, c.kinds.data(), c.x.data(),
                       c.y.data(), c.point_capacity, count, st);
  return st == 0;
}

}  // namespace

void read_be_character_(long& number, float scale, int& mode) {
  const TypefaceSlot& s = slot(1);
  if (mode == kReadKeyCharacter) {
    const int st = switch_be("READ ", number);
    mode = st == 0 && prepare_taken_be(scale) ? 0 : -1;
    return;
  }
  // A character that cannot be prepared is skipped (its message is written); the
  // reading goes on with the next one.
  read_requested_character(
      false, s, number, mode, [&](const char* command, long& n) { return switch_be(command[0] == 'R' ? "READ " : "NEXT ", n); },
      [&](long) { return prepare_taken_be(scale); },
      [&](int st, long n) {
        engine().protocol.report_record_io_error_(name_ext(s).substr(0, 10), s.extension, static_cast<int>(n), 0, st);
        if (st != 18) close_qk_typeface_(1, 0);
      });
}

void write_qi_character_(long number, int& status) {
  EngineTypefaceFiles& t = engine_files();
  const TypefaceSlot& d = slot(3);
  QI_FILE* f = t.same_file ? t.source_qi : t.target_qi;
  long n = number;
  int st = switch_qi("write", f, n);
  if (st != 0) {
    std::string text;
    character_status_text_(st, d.archive, d.name, number, text);
    engine_free_text_(text);
    status = -1;
    return;
  }
  character_line(d, number);
  status = 0;
}

void write_qk_character_(long number, int& status) {
  EngineTypefaceFiles& t = engine_files();
  const TypefaceSlot& d = slot(3);
  long n = number;
  const int st = switch_qk("WRITE", kTargetUnit, t.TargetHeader(), t.target_mode, n);
  if (st != 0) {
    engine().protocol.report_record_io_error_(name_ext(d).substr(0, 10), d.extension, static_cast<int>(number), 0, st);
    close_qk_typeface_(3, 0);
    status = -1;
    return;
  }
  character_line(d, number);
  status = 0;
}

int character_status_text_(int& status, std::string_view code, std::string_view name, long number,
                           std::string& text) {
  text = "arc " + trim(code) + ", typ " + trim(name) + ".qi, char ";
  if (status < 0) {
    status = -status;
    const unsigned long u = static_cast<unsigned long>(number) & 0xFFFFFFFFul;
    text += std::to_string(u / 65536) + ";" + std::to_string(u & 0xFFFF);
  } else {
    text += std::to_string(number);
  }
  text += " :";
  std::string s;
  record_file_status_text_(status, s, 80);
  text += " " + trim(s);
  text.resize(std::max<std::size_t>(text.size(), 80), ' ');
  return 0;
}

int order_qk_contours_by_nesting_(QKCharacterBuffers& c, int& result) {
  result = 0;
  const long length = 2048L * c.area[0] + c.area[1];
  if (length < 2 || length > c.area_capacity) return 0;
  const int contours = static_cast<int>((length - 2) / 6);
  if (contours == 0) return 0;
  int sense = 0, level = 0, first = 0, last = 0, st = 0;
  qk4poi_(c.area.data(), contours, sense, level, first, last, st);
  if (st != 0) return 0;
  if (last > 10000) {
    result = 1;
    return 0;
  }
  const int n = std::min(last, c.point_capacity);
  int placed = 0, points = 0;
  gather_contours_by_level_(-1, c.area.data(), c.area_capacity, c.kinds.data(), c.x.data(), c.y.data(), n,
                            placed, points);
  for (int L = 0; L < 64; ++L) {
    gather_contours_by_level_(L, c.area.data(), c.area_capacity, c.kinds.data(), c.x.data(), c.y.data(), n,
                              placed, points);
    if (placed >= contours) break;
    bool deeper = false;
    for (int j = placed + 1; j <= contours; ++j) {
      qk4poi_(c.area.data(), j, sense, level, first, last, st);
      if (st == 0 && level == L + 2) deeper = true;
    }
    if (!deeper) break;
  }
  return 0;
}
