// The OpenType kit driver: the CFF conversion through makeotfexe, the features-only
// compilation through our compiler, the name-to-glyph-index table and the kerning
// feature of an AFM.
#include "hot_driver.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <sstream>
#include <vector>

#include "afx_win.h"
#include "byte_reader.h"
#include "process_runner.h"
#include "whole_file.h"

namespace {
constexpr char kDefaultKit[] = "/usr/libexec/afdko/makeotfexe";
constexpr char kDefaultPython[] = "/usr/bin/python3";
constexpr char kCompiler[] = "hatch_features.py";

struct GlyphEntry {
  std::string name;
  std::uint16_t gid;
};

// The driver's state (one kit run at a time).
struct HotDriver {
  std::string kit = kDefaultKit;
  std::string python = kDefaultPython;
  // The run in progress.
  std::string name = "HOT";
  std::string directory;
  // kit_message opens this file for each message, and run_kit gives it to the child process as its
  // output.
  std::string log;  // the log file, or empty when the log could not be made
  // The name-to-glyph-index table: by name (strcmp order) and by index.
  std::vector<GlyphEntry> by_name, by_gid;
  // While this is false both lookups answer "no glyph", whatever the vectors hold.
  bool loaded = false;
  // Where the table's notes go: the log during a run, else this stream (null: the
  // standard error).
  std::FILE* notes = nullptr;
  std::FILE* note_stream = nullptr;
};
HotDriver g_hot;

// The attribute lets the compiler check the arguments against the format string, which it cannot
// do for a plain variadic function.
void note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void note(const char* fmt, ...) {
  std::FILE* out = g_hot.notes ? g_hot.notes : g_hot.note_stream ? g_hot.note_stream : stderr;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(out, fmt, args);
  va_end(args);
}

// A message of the run in the kit's form, appended to the log (or the standard error).
void kit_message(const char* kind, const std::string& text) {
  const std::string line = g_hot.name + " [" + kind + "] " + text + "\n";
  // The log is opened for appending and closed again for each message, so the text is in the file
  // before a child process adds its own and the order of events is kept.
  std::FILE* f = g_hot.log.empty() ? nullptr : std::fopen(g_hot.log.c_str(), "a");
  std::fputs(line.c_str(), f ? f : stderr);
  if (f) std::fclose(f);
}

void send(HotCallback cb, int level, const std::string& text) {
  if (cb) cb(level, text.c_str());
}

// The log of a run: made empty at the start; the kit appends to it.
void begin_log(const char* logPath) {
  g_hot.log.clear();
  if (!logPath) return;
  std::FILE* f = std::fopen(logPath, "w");
  if (!f) return;
  std::fclose(f);
  // The path is stored only after the file could be created. Otherwise it stays empty, messages go
  // to the standard error and replay_log has nothing to read.
  g_hot.log = logPath;
}

// The log read back through the callback, each line in pieces of at most 255 characters.
void replay_log(HotCallback cb) {
  if (g_hot.log.empty() || !cb) return;
  send(cb, 0, "+ begin of " + g_hot.name + " messages\n");
  if (std::FILE* f = std::fopen(g_hot.log.c_str(), "r")) {
    std::string line;
    int c;
    auto flush = [&] {
      // A line of 600 characters goes out as pieces of 255, 255 and 90. An empty line makes no
      // pieces, so it is sent on its own below to keep the blank line.
      for (std::size_t i = 0; i < line.size(); i += 255) send(cb, 1, line.substr(i, 255));
      if (line.empty()) send(cb, 1, "");
      line.clear();
    };
    // Set once something was read since the last line feed, so a last line without one is still
    // sent, while a log that ends in a line feed gets no extra empty line.
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
      any = true;
      if (c == '\n') {
        flush();
        any = false;
      } else if (c != '\r') {
        // The callback takes a C string, which a zero byte would cut short.
        line += c == '\0' ? ' ' : static_cast<char>(c);
      }
    }
    if (any) flush();
    std::fclose(f);
  }
  send(cb, 0, "- end of " + g_hot.name + " messages\n");
}

// A parameter of the run: false (and a fatal line) when it is longer than the driver takes.
bool fits(const char* value, const char* what) {
  // A null value is an optional parameter that was not given and passes; a length of exactly the
  // limit passes too.
  if (!value || std::strlen(value) <= kHotPathLimit) return true;
  kit_message("FATAL", std::string(what) + " longer than " + std::to_string(kHotPathLimit) + " characters: " + value);
  return false;
}

// Resolves a path as the child process sees it, since that runs in the run's directory and this
// process may not. With directory "/tmp/a", "f.otf" becomes "/tmp/a/f.otf"; absolute and empty
// paths come back unchanged.
std::string in_directory(const std::string& path) {
  if (path.empty() || path[0] == '/' || g_hot.directory.empty()) return path;
  std::string d = g_hot.directory;
  if (d.back() != '/') d += '/';
  return d + path;
}

bool executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Runs a program of the kit with its output in the log: its exit status, or 1 (with a
// fatal line) when it could not be started.
int run_kit(const std::vector<std::string>& argv, const std::string& input) {
  platform::ProcessRequest request;
  request.argv = argv;
  request.directory = g_hot.directory;
  request.output = g_hot.log;
  request.input = input;
  std::string error;
  const int status = platform::RunProcess(request, &error);
  // A negative status means that the program never ran, so there is no output of its own to
  // explain it. The reason is logged here and turned into an ordinary failure status.
  if (status < 0) {
    kit_message("FATAL", error);
    return 1;
  }
  return status;
}

// The glyph order for the compiler: "index name" lines by index, for each index the name
// that the table gives it first, then its other names (names that the lookup resolves
// to another index are left out, so every name stands for one glyph).
std::string glyph_order_text() {
  std::string out;
  // by_gid is sorted by index, so the names of one index form a run from i to j. The stable sort
  // kept them in the order of the input text, which puts the first given name first.
  for (std::size_t i = 0; i < g_hot.by_gid.size();) {
    const std::uint16_t gid = g_hot.by_gid[i].gid;
    std::size_t j = i;
    while (j < g_hot.by_gid.size() && g_hot.by_gid[j].gid == gid) ++j;
    for (std::size_t k = i; k < j; ++k) {
      const std::string& n = g_hot.by_gid[k].name;
      // A blank inside a name would break the "index name" form of the line.
      if (n.empty() || n.find_first_of(" \t\r\n") != std::string::npos) continue;
      // With "5; A" and "9; A" the lookup resolves A to 5, so the line for 9 is dropped here. This
      // needs the loaded table, so the text must be made before the table is freed.
      if (gid_for_glyph_name(n.c_str()) != gid) continue;
      out += std::to_string(gid) + " " + n + "\n";
    }
    i = j;
  }
  return out;
}

// One line of the .n2g text: "%d; %s".
bool parse_n2g_line(const std::string& line, GlyphEntry& e) {
  const char* p = line.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  const char* digits = p;
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  long value = 0;
  bool negative = *digits == '-';
  while (*p >= '0' && *p <= '9') {
    // Digits past this bound are read but not added, so a long number cannot overflow. The value
    // kept is still far above 0xFFFE and is refused below.
    if (value < 1000000) value = value * 10 + (*p - '0');
    ++p;
  }
  if (negative) value = -value;
  if (*p != ';') return false;
  ++p;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') ++p;
  // The name runs to the next white space and the rest of the line is ignored. From "12; A.alt
  // extra" come index 12 and name A.alt.
  const char* start = p;
  while (*p && !std::strchr(" \t\r\n\v\f", *p)) ++p;
  if (p == start) return false;
  // 0xFFFF is "no glyph": indexes outside 0 to 0xFFFE name no glyph.
  if (value < 0 || value > 0xFFFE) return false;
  e.name.assign(start, static_cast<std::size_t>(p - start));
  e.gid = static_cast<std::uint16_t>(value);
  return true;
}

// The kit leaves out the charset of a CFF whose glyphs are the first ones of the ISOAdobe
// set (.notdef, space, exclam, ...): legal, but a reader that wants the charset cannot
// open such a font. The CFF of the sfnt gets the charset written out (format 0, the SIDs
// of the predefined set) behind its other data, its top dict the charset operator and its
// offsets moved by the bytes the dict grew. 0 the sfnt needed nothing or was mended, 1 its
// CFF is not one this reads (left as it was).
int write_out_predefined_charset(std::string& sfnt) {
  using byteio::ByteReader;
  const ByteReader f(reinterpret_cast<const std::uint8_t*>(sfnt.data()), sfnt.size());
  const int tables = f.u16(4);
  int cff_record = -1;
  // Directory records start at offset 12 and are 16 bytes each: tag, checksum, offset and length,
  // four bytes apiece.
  for (int t = 0; t < tables; ++t)
    if (f.tag(12 + 16 * std::uint64_t(t)) == 0x43464620u) cff_record = t;
  if (f.bad()) return 1;
  // An sfnt without a CFF table, such as one with TrueType outlines, has nothing to mend and is no
  // failure.
  if (cff_record < 0) return 0;
  const std::uint64_t cff_at = f.u32(12 + 16 * std::uint64_t(cff_record) + 8);
  const std::uint64_t cff_length = f.u32(12 + 16 * std::uint64_t(cff_record) + 12);
  const ByteReader c = f.part(cff_at, cff_length);
  if (f.bad()) return 1;
  // An INDEX at `at`: its count, offset size and the end of its data.
  auto index_end = [&](std::uint64_t at, int& count) -> std::uint64_t {
    count = c.u16(at);
    // An empty INDEX is its count alone, without an offset size or offsets.
    if (count == 0) return at + 2;
    const int size = c.u8(at + 2);
    // No valid end can be worked out from such an offset size, so the answer is a position past
    // the end of the CFF.
    if (size < 1 || size > 4) return c.size() + 1;
    std::uint64_t last = 0;
    for (int k = 0; k < size; ++k) last = (last << 8) | c.u8(at + 3 + std::uint64_t(count) * size + k);
    return at + 3 + (std::uint64_t(count) + 1) * size + last - 1;
  };
  // Byte 2 of the CFF header is the header's own length, and the name INDEX starts right behind
  // it, followed by the top dict INDEX.
  const std::uint64_t names = c.u8(2);
  int count = 0;
  const std::uint64_t top_index = index_end(names, count);
  const std::uint64_t top_end = index_end(top_index, count);
  // Exactly one top dict is accepted, since the rewriting below builds an INDEX with a single
  // entry.
  if (c.bad() || count != 1 || top_end > c.size()) return 1;
  const int size = c.u8(top_index + 2);
  std::uint64_t first = 0;
  for (int k = 0; k < size; ++k) first = (first << 8) | c.u8(top_index + 3 + k);
  // The two offsets of the one entry lie between the three header bytes and the data. With size 1
  // and first offset 1 the dict starts at top_index + 5.
  const std::uint64_t dict_at = top_index + 3 + 2 * std::uint64_t(size) + first - 1;
  if (dict_at > top_end) return 1;
  // The dict's entries: operand bytes and operator (12 x as 1200 + x).
  struct Entry {
    std::string operands;
    std::vector<long> values;
    int op;
  };
  std::vector<Entry> entries;
  Entry e{{}, {}, 0};
  // Operands come before their operator in a dict, so e collects numbers until an operator byte
  // (21 or less) closes the entry and a fresh one begins.
  for (std::uint64_t at = dict_at; at < top_end;) {
    const int b = c.u8(at);
    const std::uint64_t start = at;
    if (b <= 21) {
      e.op = b == 12 ? 1200 + c.u8(at + 1) : b;
      at += b == 12 ? 2 : 1;
      entries.push_back(e);
      e = Entry{{}, {}, 0};
      continue;
    }
    long v = 0;
    // Small integers are packed into one to five bytes by the value of the first: 139 is 0, the
    // pair 247, 0 is 108 and the pair 251, 0 is -108.
    if (b >= 32 && b <= 246) v = b - 139, at += 1;
    else if (b >= 247 && b <= 250) v = (b - 247) * 256 + c.u8(at + 1) + 108, at += 2;
    else if (b >= 251 && b <= 254) v = -(b - 251) * 256 - c.u8(at + 1) - 108, at += 2;
    else if (b == 28) v = c.s16(at + 1), at += 3;
    else if (b == 29) v = c.s32(at + 1), at += 5;
    else if (b == 30) {
      // A real number is packed in half-bytes and ends at a half-byte of 15. Its value is not
      // needed, so v stays 0 and just the length matters; the bytes themselves are kept in
      // operands.
      for (++at; at < top_end && (c.u8(at) & 0x0F) != 0x0F && (c.u8(at) >> 4) != 0x0F;) ++at;
      ++at;
    } else {
      // The remaining first bytes are reserved in a dict, and their length is unknown, so parsing
      // cannot go on behind them.
      return 1;
    }
    // The raw bytes are kept beside the decoded value so that entries without offsets can be
    // copied back exactly, real numbers included.
    e.operands.append(sfnt, cff_at + start, at - start);
    e.values.push_back(v);
  }
  if (c.bad()) return 1;
  long charstrings = -1;
  for (const Entry& x : entries) {
    if (x.op == 15 || x.op == 1230) return 0;  // a charset, or a CID font
    // Operator 17 gives the position of the CharStrings INDEX, counted from the start of the CFF.
    if (x.op == 17 && x.values.size() == 1) charstrings = x.values[0];
  }
  if (charstrings <= 0 || std::uint64_t(charstrings) >= c.size()) return 1;
  // The CharStrings INDEX has one entry for each glyph, so its count is the number of glyphs.
  const int glyphs = c.u16(std::uint64_t(charstrings));
  if (c.bad() || glyphs < 1 || glyphs > 229) return 1;  // the ISOAdobe set has 229 names
  // The longest integer form, 29 and four bytes, high byte first. Its length does not depend on
  // the value, so the dict keeps its size when the real offsets replace the trial ones.
  auto five = [](long v) {
    std::string b(1, char(29));
    for (int k = 3; k >= 0; --k) b += char((std::uint32_t(v) >> (8 * k)) & 0xFF);
    return b;
  };
  // The dict with every offset as a five-byte number moved by delta.
  auto dict = [&](long delta, long charset) {
    std::string d;
    for (const Entry& x : entries) {
      // Operator 16 is the encoding, where 0 and 1 name predefined encodings and are not
      // positions. 17 is CharStrings and 18 the private dict.
      const bool offset = x.op == 16 ? !x.values.empty() && x.values[0] > 1 : x.op == 17 || x.op == 18;
      if (!offset) {
        d += x.operands;
      } else if (x.op == 18 && x.values.size() == 2) {
        // The private dict entry is a size and an offset; just the offset moves. Positions inside
        // the private dict are relative to that dict and stay right as it moves whole.
        d += five(x.values[0]) + five(x.values[1] + delta);
      } else {
        d += five(x.values.empty() ? 0 : x.values[0] + delta);
      }
      if (x.op >= 1200) d += char(12), d += char(x.op - 1200);
      else d += char(x.op);
    }
    return d + five(charset) + char(15);
  };
  // A trial dict with zero offsets, needed for its length alone: the real offsets depend on how
  // much the dict grows, and that is known only once it is built.
  const std::string probe = dict(0, 0);
  // The largest offset in the new INDEX is the dict length plus 1. A dict of 254 bytes still fits
  // one-byte offsets (255), one of 255 bytes needs two (256).
  const int new_size = probe.size() + 1 < 0x100 ? 1 : probe.size() + 1 < 0x10000 ? 2 : 3;
  auto index = [&](const std::string& d) {
    // An INDEX with count 1: its two offsets are 1, the start of the dict, and the dict length
    // plus 1, its end.
    std::string b = {char(0), char(1), char(new_size)};
    for (std::uint64_t v : {std::uint64_t(1), std::uint64_t(d.size() + 1)})
      for (int k = new_size - 1; k >= 0; --k) b += char((v >> (8 * k)) & 0xFF);
    return b + d;
  };
  // The bytes by which the top dict INDEX grew. What follows it in the CFF moves by this much,
  // while the header and the name INDEX before it stay in place.
  const long delta = long(index(probe).size()) - long(top_end - top_index);
  // The charset goes behind the old data, which now ends at cff_length + delta. With a CFF of
  // 20000 bytes and a growth of 12 its offset is 20012.
  std::string cff = sfnt.substr(cff_at, top_index) + index(dict(delta, long(cff_length) + delta)) +
                    sfnt.substr(cff_at + top_end, cff_length - top_end);
  // Format 0 is a zero byte and then a two-byte SID for each glyph but .notdef. In the predefined
  // set the SID equals the glyph index, so three glyphs give the five bytes 0, 0 1, 0 2.
  cff += char(0);
  for (int g = 1; g < glyphs; ++g) cff += char(g >> 8), cff += char(g & 0xFF);
  // The sfnt again with the new CFF: the tables in their order in the file, on four-byte
  // bounds, their checksums and head's adjustment computed anew.
  std::vector<int> order(std::size_t(tables), 0);
  for (int t = 0; t < tables; ++t) order[std::size_t(t)] = t;
  // Fields of a directory record by number: 0 tag, 1 checksum, 2 offset, 3 length. They are read
  // from the old sfnt, which stays untouched until the swap at the end.
  auto record = [&](int t, int field) { return f.u32(12 + 16 * std::uint64_t(t) + 4 * std::uint64_t(field)); };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return record(a, 2) < record(b, 2); });
  // The number and order of the directory records do not change, so the header is copied as it is
  // and the loop below patches checksum, offset and length in place.
  std::string out = sfnt.substr(0, 12 + 16 * std::size_t(tables));
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = char((v >> (24 - 8 * k)) & 0xFF);
  };
  // The sfnt checksum: big-endian 32-bit words added with wrap-around, a short last word filled up
  // with zero bytes.
  auto sum = [](const std::string& b, std::size_t at, std::size_t n) {
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < n; i += 4) {
      std::uint32_t w = 0;
      for (std::size_t k = 0; k < 4; ++k) w = (w << 8) | (i + k < n ? std::uint8_t(b[at + i + k]) : 0);
      s += w;
    }
    return s;
  };
  std::size_t head_at = 0;
  for (int t : order) {
    const std::string body = t == cff_record ? cff : sfnt.substr(record(t, 2), record(t, 3));
    if (f.bad() || record(t, 2) + std::uint64_t(record(t, 3)) > sfnt.size()) return 1;
    while (out.size() % 4) out += char(0);
    const std::size_t at = out.size();
    out += body;
    std::string padded = body;
    // The head table's checksum is defined with its adjustment field (bytes 8 to 11) at zero. The
    // field is cleared in the output as well, because the sum over the whole file needs the same.
    if (record(t, 0) == 0x68656164u && padded.size() >= 12) {  // head: adjustment 0 in its sum
      head_at = at;
      padded.replace(8, 4, 4, char(0));
      out.replace(at + 8, 4, 4, char(0));
    }
    put32(12 + 16 * std::size_t(t) + 4, sum(padded, 0, padded.size()));
    put32(12 + 16 * std::size_t(t) + 8, std::uint32_t(at));
    put32(12 + 16 * std::size_t(t) + 12, std::uint32_t(body.size()));
  }
  while (out.size() % 4) out += char(0);
  // This must come last: the sum covers the patched directory and the padding, so a later change
  // to the output would make the adjustment wrong.
  if (head_at) put32(head_at + 8, 0xB1B0AFBAu - sum(out, 0, out.size()));
  // The caller's string is replaced only here, so the returns of 1 above leave it as it was.
  sfnt.swap(out);
  return 0;
}

}  // namespace

// An empty path puts the default program back. The setting lasts for later runs until it is
// changed again.
void set_hot_kit_program(const std::string& path) { g_hot.kit = path.empty() ? kDefaultKit : path; }
void set_hot_python_program(const std::string& path) { g_hot.python = path.empty() ? kDefaultPython : path; }

void set_name_to_gid_note_stream(std::FILE* stream) { g_hot.note_stream = stream; }

// Empties the table but may keep its memory for the next load; free_name_to_gid_table gives that
// back too.
void clear_name_to_gid_table() {
  g_hot.by_name.clear();
  g_hot.by_gid.clear();
  g_hot.loaded = false;
}

void free_name_to_gid_table() {
  clear_name_to_gid_table();
  g_hot.by_name.shrink_to_fit();
  g_hot.by_gid.shrink_to_fit();
}

// Replaces the table by the entries in text. The old table is gone even when this fails, and 1
// means that memory ran out; lines that do not parse are skipped without a message.
int load_name_to_gid_text(const char* text, std::size_t length) {
  free_name_to_gid_table();
  try {
    std::vector<GlyphEntry> entries;
    std::string line;
    auto take = [&] {
      GlyphEntry e;
      if (parse_n2g_line(line, e)) entries.push_back(std::move(e));
      line.clear();
    };
    for (std::size_t i = 0; i < length; ++i) {
      const char c = text[i];
      if (c == '\n') {
        take();
      } else {
        // Names are compared and handed out as C strings, so a zero byte must not get into one.
        line += c == '\0' ? ' ' : c;
      }
    }
    // The last line may lack its line feed.
    if (!line.empty()) take();
    g_hot.by_name = entries;
    // The stable sort keeps entries of equal name in input order, so the binary search in
    // gid_for_glyph_name finds the one given first.
    std::stable_sort(g_hot.by_name.begin(), g_hot.by_name.end(),
                     [](const GlyphEntry& a, const GlyphEntry& b) { return std::strcmp(a.name.c_str(), b.name.c_str()) < 0; });
    g_hot.by_gid = std::move(entries);
    std::stable_sort(g_hot.by_gid.begin(), g_hot.by_gid.end(),
                     [](const GlyphEntry& a, const GlyphEntry& b) { return a.gid < b.gid; });
    // Equal entries are neighbours after sorting, so comparing each with the one before finds the
    // duplicates; a name given three times makes two notes. Duplicates are reported but stay in
    // the table.
    for (std::size_t i = 1; i < g_hot.by_name.size(); ++i)
      if (g_hot.by_name[i - 1].name == g_hot.by_name[i].name)
        note("[NOTE] GIDs %d and %d share the same name \"%s\"\n", g_hot.by_name[i - 1].gid, g_hot.by_name[i].gid,
             g_hot.by_name[i].name.c_str());
    for (std::size_t i = 1; i < g_hot.by_gid.size(); ++i)
      if (g_hot.by_gid[i - 1].gid == g_hot.by_gid[i].gid)
        note("[NOTE] Glyphs \"%s\" and \"%s\" share the same GID %d\n", g_hot.by_gid[i - 1].name.c_str(),
             g_hot.by_gid[i].name.c_str(), g_hot.by_gid[i].gid);
    g_hot.loaded = true;
    return 0;
  } catch (const std::bad_alloc&) {
    free_name_to_gid_table();
    return 1;
  }
}

// Returns 1 when the path is null or empty or the file cannot be read, and the table is then empty
// and not loaded. A file without valid lines still loads, as an empty table.
int load_name_to_gid_table(const char* path) {
  free_name_to_gid_table();
  if (!path || !*path) return 1;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return 1;
  std::string text;
  char buf[65536];
  std::size_t n;
  try {
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  } catch (const std::bad_alloc&) {
    std::fclose(f);
    return 1;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  // fread ends the same way at the end of the file and on an error; without this test a partly
  // read table would pass as whole.
  if (failed) return 1;
  return load_name_to_gid_text(text.data(), text.size());
}

// 0xFFFF stands for "no glyph" and cannot be mistaken for an entry, since parse_n2g_line refuses
// that index.
std::uint16_t gid_for_glyph_name(const char* name) {
  if (!g_hot.loaded || !name) return 0xFFFF;
  auto it = std::lower_bound(g_hot.by_name.begin(), g_hot.by_name.end(), name,
                             [](const GlyphEntry& e, const char* n) { return std::strcmp(e.name.c_str(), n) < 0; });
  if (it == g_hot.by_name.end() || it->name != name) return 0xFFFF;
  return it->gid;
}

// Gives the first listed name of an index. The pointer leads into the table and is valid until the
// table is cleared or loaded again.
const char* glyph_name_for_gid(std::uint16_t gid) {
  auto it = std::lower_bound(g_hot.by_gid.begin(), g_hot.by_gid.end(), gid,
                             [](const GlyphEntry& e, std::uint16_t g) { return e.gid < g; });
  if (!g_hot.loaded || it == g_hot.by_gid.end() || it->gid != gid) return "name2gid_noname";
  return it->name.c_str();
}

// Collects the names from the character metrics lines: "C 65 ; WX 722 ; N A ;" gives A. Lines
// whose first word is not exactly C are passed over.
std::set<std::string> afm_glyph_names(const std::string& afm) {
  std::set<std::string> names;
  std::istringstream in(afm);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream t(line);
    std::string w;
    if (!(t >> w) || w != "C") continue;
    while (t >> w)
      if (w == "N") {
        // The test for the semicolon keeps an empty name field from entering the separator as a
        // glyph name.
        if (t >> w && w != ";") names.insert(w);
        break;
      }
  }
  return names;
}

// Turns the KPX lines of an AFM into a kern feature, scaled from the AFM's units to unitsPerEm
// (1000 if that is not positive). A null glyphs set takes every pair; a null afm gives the text
// for no kerning.
std::string afm_kern_feature_text(const std::string* afm, const char* afmPath, int unitsPerEm,
                                  const std::set<std::string>* glyphs, std::vector<std::string>* leftOut) {
  const int target = unitsPerEm > 0 ? unitsPerEm : 1000;
  std::vector<std::string> lines;
  if (afm) {
    std::string line;
    for (char c : *afm) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
  }
  auto tokens = [](const std::string& line) {
    std::vector<std::string> t;
    std::istringstream in(line);
    std::string w;
    while (in >> w) t.push_back(w);
    return t;
  };
  // An integer token, as %d reads it (trailing text after the digits is allowed).
  auto integer = [](const std::string& w, long long& v) {
    const char* p = w.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    v = 0;
    while (*p >= '0' && *p <= '9') {
      // Stops adding digits before the value could overflow; what is kept by then is above the int
      // range and is treated as out of range by the caller.
      if (v < 100000000000LL) v = v * 10 + (*p - '0');
      ++p;
    }
    if (negative) v = -v;
    return true;
  };
  // A kerning value: AFM numbers may have decimals ("-18.5"), which are kept for the
  // rounding instead of being cut at the point.
  auto number = [](const std::string& w, double& v) {
    const char* p = w.c_str();
    // The first character is checked because strtod would also accept words such as "inf" and
    // "nan"; isfinite below catches the signed ones and numbers too large for a double.
    if (!((*p >= '0' && *p <= '9') || ((*p == '-' || *p == '+' || *p == '.') && p[1] != '\0'))) return false;
    char* end = nullptr;
    v = std::strtod(p, &end);
    return end != p && std::isfinite(v);
  };
  int source = 0;
  for (const std::string& l : lines) {
    const auto t = tokens(l);
    long long v;
    if (t.size() >= 3 && t[0] == "Comment" && t[1] == "UnitsPerEm" && integer(t[2], v)) {
      // The first such comment decides. A value that is zero, negative or beyond int becomes 1000,
      // which also keeps the division below from dividing by zero.
      source = v > 0 && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : 1000;
      break;
    }
  }
  if (source == 0) {
    const char* dot = afmPath ? std::strrchr(afmPath, '.') : nullptr;
    const char k = dot ? dot[1] : '\0';
    // Without the comment the first letter of the extension decides: t means 2048 units, a means
    // 1000, and otherwise the units are taken to match the target, which makes the scale 1.
    source = (k == 't' || k == 'T') ? 2048 : (k == 'a' || k == 'A') ? 1000 : target;
  }
  const double scale = static_cast<double>(target) / source;
  std::string out;
  bool started = false;
  for (const std::string& l : lines) {
    const auto t = tokens(l);
    double v;
    if (t.size() < 4 || t[0] != "KPX" || t[1].size() > 255 || t[2].size() > 255 || !number(t[3], v)) continue;
    // Pairs with a glyph that the font lacks are kept out of the feature and reported to the
    // caller as "left right", if it asked for them.
    if (glyphs && (!glyphs->count(t[1]) || !glyphs->count(t[2]))) {
      if (leftOut) leftOut->push_back(t[1] + " " + t[2]);
      continue;
    }
    // The block is opened at the first pair that is kept, so a font without usable pairs gets no
    // empty feature.
    if (!started) {
      out = "feature kern {\n";
      started = true;
    }
    // Rounds to the nearest unit, halves away from zero. From 1000 to 2048 units, -18.5 becomes
    // -37.888 and then -38; the clamp keeps the result within 32 bits.
    double scaled = std::round(v * scale);
    scaled = std::clamp(scaled, -2147483648.0, 2147483647.0);
    out += "pos " + t[1] + " " + t[2] + " " + std::to_string(static_cast<long long>(scaled)) + ";\n";
  }
  if (!started) return "# no kerning data available";
  out += "} kern;\n";
  return out;
}

// Returns 0 when the feature was written, 1 when the AFM could not be opened, and 2 when there is
// no output path or writing failed. With result 1 the output is still written, with the text for
// no kerning.
int afm_kern_to_feature(const char* afmPath, const char* outputPath, int unitsPerEm,
                        const std::set<std::string>* glyphs, std::vector<std::string>* leftOut) {
  int result = 0;
  std::string afm;
  bool have = false;
  if (afmPath) {
    if (std::FILE* f = std::fopen(afmPath, "rb")) {
      char buf[65536];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) afm.append(buf, n);
      std::fclose(f);
      have = true;
    } else {
      result = 1;
    }
  }
  if (!outputPath || !*outputPath) return 2;
  const std::string text = afm_kern_feature_text(have ? &afm : nullptr, afmPath, unitsPerEm, glyphs, leftOut);
  if (!whole_file::write_file(outputPath, text.data(), text.size())) return 2;
  return result;
}

// One full run of the kit: state and log are set up first, since the helpers read them from g_hot,
// then the parameters are checked, the kit runs and its font is mended. The first failure skips
// the later steps, but the closing messages and the log replay still happen.
int run_hot_convert(const char* name, const char* directory, const char* featureFile, const char* macCMap,
                    const char* unicodeCMap, const char* verticalCMap, const char* menuNameDB,
                    const char* glyphOrderDB, const char* input, const char* output, const char* logPath,
                    long conversionFlags, long styleFlags, HotCallback callback) {
  clear_name_to_gid_table();
  g_hot.name = name ? name : "HOT";
  g_hot.directory = directory ? directory : "";
  begin_log(logPath);
  send(callback, 0, "+ Hatch OpenType (" + g_hot.name + ") is being started\n");
  int result = 0;
  // The two arrays go together by position, so a parameter added to one needs its description at
  // the same place in the other.
  const char* values[] = {name, directory, featureFile, macCMap, unicodeCMap, verticalCMap,
                          menuNameDB, glyphOrderDB, input, output};
  const char* what[] = {"the run name", "the directory", "the feature file", "the Mac CMap file",
                        "the Unicode CMap file", "the vertical CMap file", "the font menu name database",
                        "the glyph order database", "the input font", "the output font"};
  for (int i = 0; i < 10 && result == 0; ++i)
    if (!fits(values[i], what[i])) result = 1;
  if (result == 0 && (!input || !*input || !output || !*output)) {
    kit_message("FATAL", "no input or output font given");
    result = 1;
  }
  if (result == 0 && !executable(g_hot.kit)) {
    kit_message("FATAL", "the OpenType kit \"" + g_hot.kit + "\" is not installed (Debian package afdko-bin)");
    result = 1;
  }
  if (result == 0) {
    // The kit gets the path as given because it runs in the directory itself; the file calls of
    // this process need the resolved one.
    const std::string out = in_directory(output);
    // An old font must go before the run, or the existence test after it could take that one for a
    // new result.
    std::remove(out.c_str());
    std::vector<std::string> argv = {g_hot.kit, "-f", input, "-o", output};
    if (featureFile) argv.insert(argv.end(), {"-ff", featureFile});
    if (macCMap) argv.insert(argv.end(), {"-cm", macCMap});
    if (unicodeCMap) argv.insert(argv.end(), {"-ch", unicodeCMap});
    if (verticalCMap) argv.insert(argv.end(), {"-cv", verticalCMap});
    if (menuNameDB) argv.insert(argv.end(), {"-mf", menuNameDB});
    if (glyphOrderDB) argv.insert(argv.end(), {"-gf", glyphOrderDB});
    // Bit 0x20 chooses between a pair of opposite options, so one of them is always passed. The
    // style bits add options independently: styleFlags 3 gives both -b and -i.
    argv.push_back(conversionFlags & 0x20 ? "-S" : "-nS");
    if (styleFlags & 1) argv.push_back("-b");
    if (styleFlags & 2) argv.push_back("-i");
    argv.insert(argv.end(), {"-cs", "-1", "-cl", "-1"});
    // The names of the feature file's name table are the font's own (the kit would
    // otherwise keep the Type 1 font's menu names).
    argv.push_back("-overrideMenuNames");
    result = run_kit(argv, "");
    if (result == 0 && !exists(out)) {
      kit_message("FATAL", "the kit wrote no font file '" + std::string(output) + "'");
      result = 1;
    }
    std::string font;
    if (result == 0 && whole_file::read_file(out, font)) {
      const std::size_t had = font.size();
      // A CFF that cannot be read is just a warning and leaves the kit's font in place. A changed
      // length is the sign that the charset was added, and the file is written again only then.
      if (write_out_predefined_charset(font) != 0)
        kit_message("WARNING", "the CFF of '" + std::string(output) + "' could not be read for its charset");
      else if (font.size() != had && !whole_file::write_file(out, font.data(), font.size())) {
        kit_message("FATAL", "the font file '" + std::string(output) + "' could not be written");
        result = 1;
      }
    }
    // A failed run leaves no half-made font behind.
    if (result != 0) std::remove(out.c_str());
  }
  free_name_to_gid_table();
  // The finish message goes out before the replay, so the callback sees the start and finish lines
  // first and then the whole log between its own begin and end lines.
  send(callback, 0, "- Hatch OpenType (" + g_hot.name + ") has been finished\n");
  replay_log(callback);
  return result;
}

// Compiles the feature file into features.otf in the run's directory. It relies on name, directory
// and log already being set in g_hot, as run_hot_features does before the call.
int convert_features_only(long conversionFlags, const char* n2gPath, const char* featureFile, long) {
  if (featureFile && *featureFile) {
    std::FILE* f = std::fopen(in_directory(featureFile).c_str(), "rb");
    if (!f) {
      kit_message("ERROR", std::string("Specifed feature file not found: ") + featureFile + " ");
      return 0;
    }
    std::fclose(f);
  }
  // The table's notes go to the log.
  std::FILE* log = g_hot.log.empty() ? nullptr : std::fopen(g_hot.log.c_str(), "a");
  g_hot.notes = log;
  // The temporary string made by in_directory lives until the end of this whole statement, so its
  // characters stay valid during the load.
  const int loaded = load_name_to_gid_table(n2gPath ? in_directory(n2gPath).c_str() : nullptr);
  // Cleared before the file is closed, so that a later note cannot write to a closed stream. The
  // log is closed before the next kit_message, which opens it by itself.
  g_hot.notes = nullptr;
  if (log) std::fclose(log);
  if (loaded != 0) {
    kit_message("FATAL", std::string("could not read name to gid info from file \"") + (n2gPath ? n2gPath : "") + "\"");
    return 1;
  }
  if (conversionFlags & 0x1000) {
    kit_message("FATAL", "Glyph renaming is requested, but the Glyph Alias And Order DB file was not specified.");
    return 1;
  }
  std::string feature = featureFile && *featureFile ? in_directory(featureFile) : std::string();
  // Includes are looked up beside the feature file: "/w/f/kern.fea" gives "/w/f/". Without a
  // feature file the run's directory is used.
  std::string include = g_hot.directory;
  if (const std::size_t slash = feature.find_last_of('/'); slash != std::string::npos)
    include = feature.substr(0, slash + 1);
  const std::string output = in_directory("features.otf");
  // Removed before the remaining checks, so a run that stops at one of them leaves no font of an
  // earlier run to be taken for its own.
  std::remove(output.c_str());
  const std::string compiler = platform::DataFolder() + kCompiler;
  if (!executable(g_hot.python)) {
    kit_message("FATAL", "the feature compiler needs \"" + g_hot.python + "\" (Debian packages python3 and python3-fonttools)");
    return 1;
  }
  if (!exists(compiler)) {
    kit_message("FATAL", "the feature compiler \"" + compiler + "\" is missing from the data folder");
    return 1;
  }
  // The compiler takes its arguments by position, so an empty include folder becomes "." and an
  // absent feature file stays as an empty argument. The glyph order is passed as the program's
  // input.
  const int status = run_kit({g_hot.python, compiler, g_hot.name, feature, include.empty() ? "." : include, output},
                             glyph_order_text());
  if (status != 0) std::remove(output.c_str());
  return status;
}

// The features-only counterpart of run_hot_convert, with the same order of set-up, checks, work,
// clean-up and log replay. The table loaded during the run is freed before it returns, so lookups
// find nothing afterwards.
int run_hot_features(const char* name, const char* directory, const char* featureFile, const char* glyphOrderDB,
                     const char* n2gPath, const char* logPath, HotCallback callback) {
  clear_name_to_gid_table();
  g_hot.name = name ? name : "HOT";
  g_hot.directory = directory ? directory : "";
  begin_log(logPath);
  send(callback, 0, "+ Hatch Features (" + g_hot.name + ") is being started\n");
  int result = 0;
  const char* values[] = {name, directory, featureFile, glyphOrderDB, n2gPath};
  const char* what[] = {"the run name", "the directory", "the feature file", "the glyph order database",
                        "the name to gid file"};
  for (int i = 0; i < 5 && result == 0; ++i)
    if (!fits(values[i], what[i])) result = 1;
  if (result == 0) result = convert_features_only(0, n2gPath, featureFile, 0);
  free_name_to_gid_table();
  send(callback, 0, "- Hatch Features (" + g_hot.name + ") has been finished\n");
  replay_log(callback);
  return result;
}
