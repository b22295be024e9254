// The PFM and AFM files of a Type 1 conversion, with the kerning input.
#include "type1_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "cha_list.h"
#include "cha_values.h"
#include "engine_qi_data.h"
#include "engine_records.h"
#include "kern_tables.h"
#include "kfm_info.h"
#include "qi_file.h"
#include "type1_program.h"
#include "type1_run.h"

namespace t1 {
namespace {

// One line of an AFM value: line ends become blanks.
std::string one_line(std::string s) {
  // Characters are replaced one for one, so a CR LF pair becomes two blanks.
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

// Returns the text up to its first zero byte, without trailing blanks and line ends. A missing
// entry gives an empty string, which write_t1_companion_files later takes as the sign to fill in a
// default.
std::string kfm_text(const QI_FINF& t, int id) {
  const QI_INFO* i = t.Find(id);
  if (!i || i->length == 0) return {};
  std::string s = i->text;
  const std::size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}
// Tells an entry that is absent from one whose value is 0, which kfm_number alone cannot do.
bool kfm_has(const QI_FINF& t, int id) {
  const QI_INFO* i = t.Find(id);
  return i && i->length > 0;
}
long kfm_number(const QI_FINF& t, int id, long fallback = 0) {
  const QI_INFO* i = t.Find(id);
  return i && i->length > 0 ? i->number : fallback;
}

// Only the first character decides, so "true", "True" and "1" all count as true.
bool is_true_text(const std::string& s) { return !s.empty() && (s[0] == 't' || s[0] == 'T' || s[0] == '1'); }

// Appends values to the caller's vector with the low byte first, as the PFM format wants them. The
// put methods overwrite bytes written earlier, for offsets that become known only later.
struct Writer {
  std::vector<std::uint8_t>& b;
  void u8(int v) { b.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
  // Negative values come out in two's complement: -20 is written as EC FF.
  void u16(int v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(std::uint32_t v) {
    u16(static_cast<int>(v & 0xFFFF));
    u16(static_cast<int>(v >> 16));
  }
  void text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    u8(0);
  }
  // Does not extend the vector: the two bytes at this place must already have been written.
  void put16(std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  void put32(std::size_t at, std::uint32_t v) {
    put16(at, static_cast<int>(v & 0xFFFF));
    put16(at + 2, static_cast<int>(v >> 16));
  }
};

// Ties the table's release to the scope, so the early returns of write_t1_companion_files free it
// too.
struct ChaTable {
  CHALIST t{};
  ChaTable() { chalist_init(&t); }
  ~ChaTable() { chalist_free(&t); }
};

}  // namespace

int KernStructure::PairCount() const {
  int n = 0;
  for (const auto& r : right) n += static_cast<int>(r.size());
  return n;
}

// Resets the record, reads the KFM file and scales its lengths to 1000 units per body. With a body
// of 15000 a height of 10500 becomes 700. If reading fails, its status is returned and the record
// keeps its defaults.
int read_kfm_metrics(const char* kfm_path, Metrics& m) {
  m = Metrics{};
  QI_FINF t;
  if (const int st = read_kfm_file(kfm_path, 1, &t)) return st;
  m.copyright = kfm_text(t, 18);
  m.family_name = kfm_text(t, 19);
  m.font_name = kfm_text(t, 20);
  m.full_name = kfm_text(t, 21);
  m.is_fixed_pitch = kfm_text(t, 22);
  m.notice = kfm_text(t, 23);
  m.version = kfm_text(t, 26);
  m.weight = kfm_text(t, 27);
  m.comment = kfm_text(t, 17);
  m.face_name = kfm_text(t, 128);
  m.pitch_and_family = kfm_text(t, 130);
  long body = kfm_number(t, 71, 15000);
  // Zero or a negative body would spoil the division that follows, so it is treated like a missing
  // one.
  if (body <= 0) body = 15000;
  const double f = 1000.0 / static_cast<double>(body);
  auto scaled = [&](int id) { return round_half(static_cast<double>(kfm_number(t, id)) * f); };
  m.ascender = scaled(16);
  m.cap_height = scaled(30);
  m.descender = scaled(29);
  m.x_height = scaled(31);
  m.double_lower_underline_offset = scaled(138);
  m.double_lower_underline_width = scaled(140);
  m.double_upper_underline_offset = scaled(137);
  m.double_upper_underline_width = scaled(139);
  m.internal_leading = scaled(143);
  m.strike_out_offset = scaled(141);
  m.strike_out_width = scaled(142);
  m.sub_script = scaled(132);
  m.sub_script_size = scaled(134);
  m.super_script = scaled(131);
  m.super_script_size = scaled(133);
  m.underline_offset = scaled(135);
  m.underline_width = scaled(136);
  // Only a value of 1 or more is a length and is scaled. A negative one is passed on as it is,
  // since write_t1_companion_files takes it as a request to work the leading out from the
  // character boxes.
  if (kfm_has(t, 144)) {
    const long el = kfm_number(t, 144);
    m.external_leading = el >= 1 ? round_half(static_cast<double>(el) * f) : static_cast<int>(el);
  }
  // The file holds hundreds, so 4 becomes 400. The clamp keeps the product within an int;
  // build_pfm_image replaces results outside 1 to 999.
  m.pc_weight = static_cast<int>(std::clamp<long>(kfm_number(t, 129), -100000, 100000)) * 100;
  const long style = kfm_number(t, 67);
  // Styles below 2 are upright. The upper limit is 255 because the PFM stores this in one byte.
  m.italic = style >= 2 ? static_cast<int>(std::min<long>(style, 255)) : 0;
  if (kfm_has(t, 25) && kfm_number(t, 25) != 0) {
    // The values of the font program (its FontInfo), so that the AFM, the PFB and the
    // OpenType fonts made from it give one underline.
    m.afm_underline_thickness = scaled(25);
    m.afm_underline_position = scaled(24);
  } else if (m.underline_width != 0) {
    // Without them, the Windows underline values (their offset is the stroke's top).
    m.afm_underline_thickness = m.underline_width;
    // The AFM position is the middle of the stroke, so half the width is taken off: offset -100
    // with width 50 gives -125.
    m.afm_underline_position = m.underline_offset - round_half(m.underline_width / 2.0);
  }
  // These flags record which heights the file really gave; the others are later taken from the
  // typeface.
  m.has_cap_height = kfm_has(t, 30);
  m.has_x_height = kfm_has(t, 31);
  m.has_descender = kfm_has(t, 29);
  // The file holds tenths of a degree, so -120 becomes -12.0.
  m.italic_angle = static_cast<double>(kfm_number(t, 145)) * 0.1;
  return 0;
}

// Lays out the image in a fixed order: header, extension, extended text metrics, strings, widths,
// kerning pairs. The first three have fixed sizes of 117, 30 and 52 bytes, and the constant
// offsets below depend on this, so a field added or removed there shifts them all. The codes must
// satisfy 0 <= first <= last <= 255, because they index the widths.
std::vector<std::uint8_t> build_pfm_image(const Metrics& m, const KernStructure& kern, int first, int last,
                                          int default_char, int break_char, const int widths[256], int average,
                                          int maximum) {
  std::vector<std::uint8_t> b;
  Writer w{b};
  // Pairs of single-byte codes, sorted by their packed value.
  struct Pair {
    int packed, value;
  };
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < kern.left.size(); ++i) {
    const int l = kern.left[i];
    // A pair is stored as two single bytes, so glyphs with codes outside 0 to 255 cannot appear in
    // it.
    if (l < 0 || l > 255) continue;
    for (std::size_t j = 0; j < kern.right[i].size(); ++j) {
      const int r = kern.right[i][j];
      if (r < 0 || r > 255) continue;
      // The right code goes into the high byte, so in the file the left code comes first. Left 65
      // and right 86 give 86 * 256 + 65 = 22081.
      pairs.push_back({r * 256 + l, kern.values[i][j]});
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& c) { return a.packed < c.packed; });
  // Header.
  w.u16(256);
  w.u32(0);  // size, set at the end
  // This field is exactly 60 bytes long: longer texts are cut and shorter ones filled with zeros,
  // or every later offset would be wrong.
  std::string copyright = m.copyright.substr(0, 60);
  copyright.resize(60, '\0');
  b.insert(b.end(), copyright.begin(), copyright.end());
  w.u16(129);
  w.u16(12);
  w.u16(300);
  w.u16(300);
  w.u16(m.internal_leading + m.cap_height);
  w.u16(m.internal_leading);
  int external = m.external_leading;
  w.u16(external);
  w.u8(m.italic);
  w.u8(0);
  w.u8(0);
  // A weight outside 1 to 999 is written as 400, the normal weight.
  w.u16(m.pc_weight >= 1 && m.pc_weight <= 999 ? m.pc_weight : 400);
  w.u8(0);
  w.u16(1000);
  w.u16(1000);
  // The high half is the family and the low bit means variable pitch. An unknown family name
  // leaves 0x01; a fixed pitch takes the low bit away, so Modern becomes 0x30.
  int pitch = 0x01;
  const std::string& pf = m.pitch_and_family;
  if (pf == "Dontcare") pitch = 0x01;
  else if (pf == "Roman") pitch = 0x11;
  else if (pf == "Swiss") pitch = 0x21;
  else if (pf == "Modern") pitch = 0x31;
  else if (pf == "Script") pitch = 0x41;
  else if (pf == "Decorative") pitch = 0x51;
  if (m.is_fixed_pitch == "true") pitch -= 1;
  w.u8(pitch);
  w.u16(average);
  w.u16(maximum);
  w.u8(first);
  w.u8(last);
  // Default and break characters are stored relative to the first code: 149 with a first code of
  // 32 is written as 117. Both must therefore lie within the range.
  w.u8(default_char - first);
  w.u8(break_char - first);
  w.u16(0);
  // The strings begin at 117 + 30 + 52 = 199. "PostScript" with its zero byte takes 11 bytes,
  // which puts the face name at 210.
  w.u32(199);
  w.u32(199 + 11);
  w.u32(0);
  w.u32(0);
  // Extension.
  const std::size_t extension = b.size();
  w.u16(30);
  // The extended text metrics follow directly after the extension: 117 + 30 = 147.
  w.u32(147);
  w.u32(0);  // extent table
  w.u32(0);
  w.u32(0);  // pair kern table
  w.u32(0);
  w.u32(0);  // driver info
  w.u32(0);
  // Extended text metrics.
  w.u16(52);
  w.u16(240);
  w.u16(0);
  w.u16(300);
  w.u16(3);
  w.u16(1000);
  w.u16(1000);
  w.u16(m.cap_height);
  w.u16(m.x_height);
  w.u16(m.ascender);
  // The descender is stored as a positive depth, whatever sign the metrics give it.
  w.u16(std::abs(m.descender));
  w.u16(round_half(m.italic_angle * 10.0));
  w.u16(m.super_script);
  w.u16(m.sub_script);
  w.u16(m.super_script_size);
  w.u16(m.sub_script_size);
  w.u16(std::abs(m.underline_offset));
  w.u16(m.underline_width);
  w.u16(std::abs(m.double_upper_underline_offset));
  w.u16(std::abs(m.double_lower_underline_offset));
  w.u16(m.double_upper_underline_width);
  w.u16(m.double_lower_underline_width);
  w.u16(m.strike_out_offset + m.strike_out_width);
  w.u16(m.strike_out_width);
  // The same number stands in front of the pair table below, and the two must agree.
  w.u16(static_cast<int>(pairs.size()));
  w.u16(0);
  // Strings.
  w.text("PostScript");
  w.text(m.face_name);
  const std::size_t driver = b.size();
  w.text(m.font_name);
  const std::size_t extent = b.size();
  for (int c = first; c <= last; ++c) w.u16(widths[c]);
  // Stays 0 when there are no pairs, which tells a reader that the table is absent.
  std::size_t kern_at = 0;
  if (!pairs.empty()) {
    kern_at = b.size();
    w.u16(static_cast<int>(pairs.size()));
    for (const Pair& p : pairs) {
      w.u16(p.packed);
      w.u16(p.value);
    }
  }
  // The file size goes to offset 2, behind the version word. Within the extension, 6, 14 and 22
  // are the places of the width table, the pair table and the PostScript font name.
  w.put32(2, static_cast<std::uint32_t>(b.size()));
  w.put32(extension + 6, static_cast<std::uint32_t>(extent));
  w.put32(extension + 14, static_cast<std::uint32_t>(kern_at));
  w.put32(extension + 22, static_cast<std::uint32_t>(driver));
  return b;
}

// Returns the whole AFM as text without writing it. Kerning comes from the named pairs if they are
// given; the code-based structure with its names is used only without them. The creation date is
// part of the text, so equal input need not give equal output.
std::string build_afm_text(const Metrics& m, const KernStructure* kern,
                           const std::vector<std::pair<int, std::string>>* kern_names,
                           const std::vector<NamedKernPair>* named) {
  std::string out = "StartFontMetrics 3.0\n";
  appendf(out, "Comment %s\n", one_line(m.copyright).c_str());
  // The comment text line by line, then the creation date as a comment.
  {
    std::string line;
    // The loop runs one step past the end and treats it as a line end, so a last line without one
    // is still written.
    for (std::size_t i = 0; i <= m.comment.size(); ++i) {
      const char c = i < m.comment.size() ? m.comment[i] : '\n';
      if (c == '\r' || c == '\n') {
        // CR LF counts as one line end. Empty lines are left out altogether.
        if (c == '\r' && i + 1 < m.comment.size() && m.comment[i + 1] == '\n') ++i;
        if (!line.empty()) appendf(out, "Comment %s\n", line.c_str());
        line.clear();
      } else {
        line += c;
      }
    }
  }
  const std::tm t = now();
  // The tm structure counts months from 0 and years from 1900.
  appendf(out, "Comment Creation Date: %d/%d/%d\n", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  appendf(out, "FontName %s\n", ps_name(m.font_name).c_str());
  appendf(out, "FullName %s\n", one_line(m.full_name).c_str());
  appendf(out, "FamilyName %s\n", one_line(m.family_name).c_str());
  appendf(out, "Weight %s\n", one_line(m.weight).c_str());
  appendf(out, "ItalicAngle %1.1f\n", m.italic_angle);
  appendf(out, "IsFixedPitch %s\n", is_true_text(m.is_fixed_pitch) ? "true" : "false");
  appendf(out, "UnderlinePosition %d\n", m.afm_underline_position);
  appendf(out, "UnderlineThickness %d\n", m.afm_underline_thickness);
  if (!m.version.empty()) appendf(out, "Version %s\n", one_line(m.version).c_str());
  appendf(out, "Notice %s\n", one_line(m.notice).c_str());
  appendf(out, "EncodingScheme %s\n", m.encoding_scheme.c_str());
  appendf(out, "FontBBox %d %d %d %d\n", m.bbox[0], m.bbox[1], m.bbox[2], m.bbox[3]);
  appendf(out, "CapHeight %d\n", m.cap_height);
  appendf(out, "XHeight %d\n", m.x_height);
  appendf(out, "Descender %d\n", m.descender);
  appendf(out, "Ascender %d\n", m.ascender);
  // Sorts pointers, so the records in the metrics keep their order; they must not be moved while
  // these pointers are in use.
  std::vector<const CharMetric*> chars;
  for (const CharMetric& c : m.chars) chars.push_back(&c);
  std::stable_sort(chars.begin(), chars.end(), [](const CharMetric* a, const CharMetric* b) {
    const long ka = a->code < 0 ? 1L << 40 : a->code, kb = b->code < 0 ? 1L << 40 : b->code;
    return ka < kb;
  });
  appendf(out, "StartCharMetrics %d\n", static_cast<int>(chars.size()));
  for (const CharMetric* c : chars)
    appendf(out, "C %d ; WX %d ; N %s ; B %d %d %d %d ;\n", c->code, c->width, ps_name(c->name).c_str(), c->box[0],
            c->box[1], c->box[2], c->box[3]);
  out += "EndCharMetrics\n";
  if (named) {
    // The order of the character lines: by code, unencoded glyphs after the others.
    std::unordered_map<std::string, long> rank;
    // If two glyphs share a name, emplace keeps the place of the first.
    for (std::size_t i = 0; i < chars.size(); ++i) rank.emplace(chars[i]->name, static_cast<long>(i));
    std::vector<std::pair<std::pair<long, long>, const NamedKernPair*>> kept;
    // Without character metrics (no typeface) the pairs stay as given.
    for (const NamedKernPair& p : *named) {
      const auto l = rank.find(p.left), r = rank.find(p.right);
      // All pairs get the same key here, so the stable sort below leaves their order alone. With
      // metrics present, a pair is kept only if both of its glyphs have a character line.
      if (chars.empty()) kept.push_back({{0, 0}, &p});
      else if (l != rank.end() && r != rank.end()) kept.push_back({{l->second, r->second}, &p});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!kept.empty()) {
      out += "StartKernData\n";
      // Counted after the filtering, so the number matches the lines that follow.
      appendf(out, "StartKernPairs %d\n", static_cast<int>(kept.size()));
      for (const auto& k : kept)
        appendf(out, "KPX %s %s %d\n", ps_name(k.second->left).c_str(), ps_name(k.second->right).c_str(),
                k.second->value);
      out += "EndKernPairs\nEndKernData\n";
    }
  } else if (kern && kern_names && kern->PairCount() > 0) {
    std::unordered_map<int, std::string> name_of;
    for (const auto& [code, name] : *kern_names)
      if (!name.empty()) name_of.emplace(code, name);
    // The lines are collected apart because their number must come first in the file and pairs
    // without a known name are left out.
    std::string lines;
    int written = 0;
    for (std::size_t i = 0; i < kern->left.size(); ++i) {
      const auto l = name_of.find(kern->left[i]);
      if (l == name_of.end()) continue;
      for (std::size_t j = 0; j < kern->right[i].size(); ++j) {
        const auto r = name_of.find(kern->right[i][j]);
        if (r == name_of.end()) continue;
        appendf(lines, "KPX %s %s %d\n", ps_name(l->second).c_str(), ps_name(r->second).c_str(), kern->values[i][j]);
        ++written;
      }
    }
    out += "StartKernData\n";
    appendf(out, "StartKernPairs %d\n", written);
    out += lines;
    out += "EndKernPairs\nEndKernData\n";
  }
  out += "EndFontMetrics\n";
  return out;
}

int write_pfm_file(const char* path, const std::vector<std::uint8_t>& image) {
  if (!path || !*path) return 1;
  // The string is built from iterators, so zero bytes in the binary image do not cut it short.
  return fontinfo::write_text_file(CString(path), std::string(image.begin(), image.end())) == 0 ? 0 : 1;
}

int write_afm_file(const char* path, const std::string& text) {
  if (!path || !*path) return 1;
  return fontinfo::write_text_file(CString(path), text) == 0 ? 0 : 1;
}

// Runs in a fixed order: metrics, kerning, PFM, PFB, AFM. The AFM uses the character metrics and
// leading worked out in the PFM step, so it must come last. A failing KFM file returns its own
// status; 12 stands for kerning, 20 for the PFM, 16 for the PFB and 21 for the AFM. An unreadable
// program and exhausted memory both give 3. Files written before a failure stay on disk.
int write_t1_companion_files(const CompanionInput& in) {
  try {
    // 1. The metrics record.
    Metrics m;
    if (const int st = read_kfm_metrics(in.kfm_path, m)) return st;
    // The order matters: full and family name fall back on the font name, and the face name on the
    // family name, so each source must be settled first.
    if (m.font_name.empty()) m.font_name = in.fallback_font_name;
    if (m.full_name.empty()) m.full_name = m.font_name;
    if (m.family_name.empty()) m.family_name = m.font_name;
    if (m.weight.empty()) m.weight = "Regular";
    if (m.is_fixed_pitch.empty()) m.is_fixed_pitch = "false";
    if (m.face_name.empty()) m.face_name = m.family_name;
    const std::string notice_default = default_notice_text();
    if (m.notice.empty()) m.notice = notice_default;
    if (m.copyright.empty()) m.copyright = notice_default;
    std::copy(in.bbox, in.bbox + 4, m.bbox);
    // Heights the KFM does not give are those of the typeface.
    if (in.typeface) {
      const QI_METRICS& q = in.typeface->metrics;
      if (!m.has_cap_height) m.cap_height = round_half(q.cap_height * in.scale);
      if (!m.has_x_height) m.x_height = round_half(q.x_height * in.scale);
      // The typeface gives the depth as a distance, so the sign is turned to make it a descender
      // below the baseline.
      if (!m.has_descender) m.descender = round_half(-q.distance * in.scale);
    }
    // 2. Kerning.
    KernStructure kern;
    std::vector<NamedKernPair> named;
    if (in.kern_path && *in.kern_path && (in.kern_kind == 1 || in.kern_kind == 2)) {
      // 65535 is also the largest number of pairs the 16-bit count of the PFM can hold.
      constexpr int kCapacity = 65535;
      std::vector<std::int32_t> left(kCapacity), right(kCapacity), values(kCapacity);
      std::vector<double> exact(kCapacity);
      int count = 0, units = 1000, status = 0;
      afmtfmgetkern(in.cha_path, in.key_column, in.kern_kind, in.kern_path, left.data(), right.data(), values.data(),
                    kCapacity, count, units, status, exact.data());
      // Sorts indices and not the data, so the four parallel arrays stay in step. Grouping by left
      // code further down needs equal left codes next to each other.
      std::vector<int> order(static_cast<std::size_t>(count));
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (left[std::size_t(a)] != left[std::size_t(b)]) return left[std::size_t(a)] < left[std::size_t(b)];
        return right[std::size_t(a)] < right[std::size_t(b)];
      });
      for (int k : order)
        std::printf("nach sortieren: %d %d %d\n", left[std::size_t(k)], right[std::size_t(k)], values[std::size_t(k)]);
      // A bad status stops the run only if pairs were delivered; with none the conversion goes on
      // without kerning.
      if (count > 0 && status != 0) return 12;
      // Brings kerning to 1000 units: at 2048 units per em, -100 becomes -49. A unit value of 0 or
      // less counts as 1000.
      const double f = 1000.0 / (units > 0 ? units : 1000);
      // The same pairs by name for the AFM, which also names the glyphs without a code.
      if (std::FILE* kf = std::fopen(in.kern_path, "r")) {
        std::string a, b;
        int value = 0;
        double real = 0;
        while (read_kpx_line(kf, a, b, value, &real) == 0) named.push_back({a, b, round_half(real * f)});
        std::fclose(kf);
      }
      for (int k : order) {
        const int l = left[std::size_t(k)];
        // Starts a new entry whenever the left code changes. The pairs 65/84, 65/86 and 84/65 give
        // the left codes 65 and 84 with the right lists {84, 86} and {65}.
        if (kern.left.empty() || kern.left.back() != l) {
          kern.left.push_back(l);
          kern.right.emplace_back();
          kern.values.emplace_back();
        }
        kern.right.back().push_back(right[std::size_t(k)]);
        // Rounds the exact value once after scaling; starting from the whole-number value could
        // round twice.
        kern.values.back().push_back(round_half(exact[std::size_t(k)] * f));
      }
    }
    // 3. The PFM, with the character metrics.
    ChaTable cha;
    int name_col = -1, key_col = -1;
    bool table_ok = false;
    // A layout table that cannot be read or lacks a column is reported but does not end the run.
    // The PFM and the kerning are then skipped, while the PFB and AFM are still written.
    const int cha_status = chalist_read(in.cha_path ? in.cha_path : "", &cha.t);
    if (cha_status != 0) {
      report_t1_message(4370, 206, in.cha_path ? in.cha_path : "");
    } else {
      key_col = chalist_find_key(cha.t, in.key_column ? in.key_column : "");
      name_col = chalist_find_key(cha.t, "PSName");
      if (key_col < 0) report_t1_message(4371, 210, in.key_column ? in.key_column : "");
      else if (name_col <= 0) report_t1_message(4371, 212, "PSName");
      else table_ok = true;
    }
    if (table_ok) {
      std::unordered_map<std::string, long> code_of;
      const std::int32_t rows = chalist_entry_count(cha.t);
      for (std::int32_t row = 0; row < rows; ++row) {
        const std::string name = tt_cha::text(cha.t, name_col, row);
        // Key column 0 means that the row number itself is the code. If a name occurs in several
        // rows, the first one counts.
        if (!name.empty()) code_of.emplace(name, key_col == 0 ? row : tt_cha::value(cha.t, key_col, row));
      }
      // As the code-based pairs: both names in the layout table.
      named.erase(std::remove_if(named.begin(), named.end(),
                                 [&](const NamedKernPair& p) { return !code_of.count(p.left) || !code_of.count(p.right); }),
                  named.end());
      int widths[256] = {};
      bool has[256] = {};
      int first = -1, last = -1, lowest = 1000, highest = 0, maximum = 0;
      long sum = 0, count = 0;
      bool any = false;
      CharacterRecord record;
      // The two lists run in parallel, so only their common length is used. Without a typeface the
      // loop does not run at all.
      const std::size_t n = in.numbers && in.names ? std::min(in.numbers->size(), in.names->size()) : 0;
      for (std::size_t i = 0; i < n && in.typeface; ++i) {
        const auto found = code_of.find((*in.names)[i]);
        if (found == code_of.end()) continue;
        long number = (*in.numbers)[i];
        if (number <= 0) continue;
        // A character the typeface lacks, or one it cannot give, is left out.
        if (qi_character_io(1, in.typeface, record, number) != 0) continue;
        CharMetric c;
        c.name = (*in.names)[i];
        // Characters with a code outside 0 to 255 get -1: they are listed in the AFM but take no
        // part in the widths of the PFM.
        c.code = found->second >= 0 && found->second <= 255 ? static_cast<int>(found->second) : -1;
        const double s = in.scale;
        // Rounded as the charstrings' widths are, so that both agree.
        c.width = round_half(record.advance * s);
        c.box[0] = round_half(record.lsb * s);
        c.box[1] = round_half(record.ymin * s);
        // The box is placed by the left side bearing, not by xmin: bearing 50 with xmin 200 and
        // xmax 700 gives a right edge of 550 before scaling.
        c.box[2] = round_half((record.lsb + record.xmax - record.xmin) * s);
        c.box[3] = round_half(record.ymax * s);
        // A character without points, such as a blank, has no outline and therefore an empty box.
        if (record.points.count == 0) std::fill(c.box, c.box + 4, 0);
        // Where measured values exist they replace both the width and the box computed from the
        // record.
        if (in.measured) {
          const auto m2 = in.measured->find(number);
          if (m2 != in.measured->end()) {
            c.width = m2->second.width;
            std::copy(m2->second.box, m2->second.box + 4, c.box);
          }
        }
        if (c.code >= 0) {
          widths[c.code] = c.width;
          has[c.code] = true;
          // The first encoded character must set both limits, because the starting value -1 would
          // otherwise win the minimum below.
          if (!any) first = last = c.code;
          // Including 32 here makes the range start no later than the blank.
          first = std::min({first, c.code, 32});
          last = std::max(last, c.code);
          any = true;
          lowest = std::min(lowest, c.box[1]);
          highest = std::max(highest, c.box[3]);
          maximum = std::max(maximum, c.width);
          sum += c.width;
          ++count;
        }
        m.chars.push_back(std::move(c));
      }
      // Without any encoded character the range is the single code 32, and a count of 1 keeps the
      // division below valid.
      if (!any) {
        first = last = 32;
        count = std::max<long>(count, 1);
      }
      const int break_char = 32;
      const int default_char = has[149] ? 149 : 32;
      // A default character that is missing or has no width gets the average of the encoded
      // characters, since it also supplies the widths for the gaps in the range.
      if (!has[default_char] || widths[default_char] == 0) widths[default_char] = static_cast<int>(sum / count);
      // Codes of the range without a character take the default character's width; the
      // average is taken over the range.
      sum = 0;
      count = 0;
      for (int c = first; c <= last; ++c) {
        if (!has[c] && c != default_char) widths[c] = widths[default_char];
        sum += widths[c];
        ++count;
      }
      const int average = static_cast<int>(sum / std::max<long>(count, 1));
      // A negative leading asks for a computed one: the height of the boxes beyond 1000, at least
      // 0. A top of 950 and a bottom of -250 give 200.
      if (m.external_leading < 0) m.external_leading = std::max(0, highest - lowest - 1000);
      // build_pfm_image subtracts the first code from both special characters, so they are brought
      // into the range here.
      const int dc = default_char >= first && default_char <= last ? default_char : first;
      const std::vector<std::uint8_t> image =
          build_pfm_image(m, kern, first, last, dc, std::clamp(break_char, first, last), widths, average, maximum);
      if (write_pfm_file(in.pfm_path, image) != 0) return 20;
    }
    // 4. The PFB.
    int result = 0;
    {
      std::vector<std::uint8_t> program;
      if (read_whole_file(in.program_path, program) != 0) return 3;
      // This failure is only remembered, so the AFM is still attempted; a failing AFM then returns
      // 21 instead of 16.
      if (write_pfb_file(in.pfb_path, program.data(), program.size()) != 0) result = 16;
    }
    // 5. The AFM.
    m.encoding_scheme = in.own_encoding ? "FontSpecific" : "AdobeStandardEncoding";
    std::vector<std::pair<int, std::string>> names;
    // Named pairs reach the AFM only if code-based pairs were found too and the layout table could
    // be read.
    const bool with_kern = kern.PairCount() > 0 && table_ok;
    if (with_kern) {
      const std::int32_t rows = chalist_entry_count(cha.t);
      for (std::int32_t row = 0; row < rows; ++row) {
        const long code = key_col == 0 ? row : tt_cha::value(cha.t, key_col, row);
        const std::string name = tt_cha::text(cha.t, name_col, row);
        if (code >= 0 && !name.empty()) names.emplace_back(static_cast<int>(code), name);
      }
      // The first row of a code names it.
      std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      // Removes neighbours only, which is why the list is sorted by code first.
      names.erase(std::unique(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                  names.end());
    }
    if (write_afm_file(in.afm_path, build_afm_text(m, with_kern ? &kern : nullptr, with_kern ? &names : nullptr,
                                                   with_kern ? &named : nullptr)) != 0)
      return 21;
    return result;
  } catch (const std::bad_alloc&) {
    return 3;
  }
}

}  // namespace t1
