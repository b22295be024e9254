// The font-level metrics record of a run: freeing and clearing it, and the companion KFM
// metrics of a QI typeface.
#include "font_metrics_info.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qi_file.h"

namespace {
// Fills the font-level record from a companion KFM file and manages the heap memory it owns.
// read_qi_kfm_metrics reads the file twice, into a table of first occurrences and one of last
// occurrences, then takes texts, plain numbers and scaled measures from them. The texts are malloc
// copies owned by the record, so free_font_metrics_info releases them with std::free and finishes
// by clearing the record.
char* copy_text(const std::string& s) {
  char* c = static_cast<char*>(std::malloc(s.size() + 1));
  if (!c) return nullptr;
  std::memcpy(c, s.data(), s.size());
  c[s.size()] = 0;
  return c;
}

// Strips trailing NULs and newlines. The comment handling in read_qi_kfm_metrics relies on this:
// with a final newline left in place, its last line would come out empty.
std::string item_text(const QI_INFO& it) {
  std::string t = it.text;
  while (!t.empty() && (t.back() == '\0' || t.back() == '\n')) t.pop_back();
  return t;
}

// Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp holds the value to the
// 32-bit range before the conversion to long; the narrowing to 16 bits does not saturate.
std::int16_t scaled(double value, double scale) {
  const double v = value * scale;
  const double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
  return static_cast<std::int16_t>(static_cast<long>(std::fmax(std::fmin(r, 2147483647.0), -2147483648.0)));
}
std::int16_t half_rounded(double v) {
  return static_cast<std::int16_t>(static_cast<long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)));
}
}  // namespace

// Overwrites the record without freeing what it points to, so a record that still owns memory
// needs free_font_metrics_info instead.
void clear_font_metrics_info(FontMetricsInfo* info) {
  if (info) *info = FontMetricsInfo{};
}

void free_font_metrics_info(FontMetricsInfo* info) {
  if (!info) return;
  for (char* t : {info->copyright, info->familyName, info->fontName, info->fullName, info->fixedPitch, info->notice,
                  info->version, info->weight, info->encodingScheme, info->comment, info->faceName,
                  info->pitchAndFamily})
    std::free(t);
  // charCount must match the allocated records, and the names go before the array that holds their
  // pointers.
  if (info->records)
    for (int i = 0; i < info->charCount; ++i) std::free(info->records[i].psName);
  std::free(info->records);
  clear_font_metrics_info(info);
}

// Returns 0 on success, 3 when memory runs out and 19 for a null record or a failed read. A 3 from
// a failed text copy leaves the earlier texts in the record, which still owns them.
std::int16_t read_qi_kfm_metrics(const char* kfm_path, FontMetricsInfo* info) {
  if (!info) return 19;
  QI_OPTIONS options;
  options.range_keys_as_numbers = true;
  // First occurrences of the keys, and (for the last-wins texts) the last ones.
  QI_FINF first, last;
  int st = qifile_read_kfm(kfm_path, 0, first, options);
  if (st == 0) st = qifile_read_kfm(kfm_path, 1, last, options);
  if (st == qi::kNoMemory) return 3;
  if (st != 0) return 19;
  // A missing, empty or non-numeric key reads as 0; the present flag tells that apart from a
  // stored 0.
  auto number = [&](int id, bool* present = nullptr) -> long {
    const QI_INFO* it = first.Find(id);
    const bool has = it && it->length > 0 && it->kind == qi::kNumber;
    if (present) *present = has;
    return has ? it->number : 0;
  };
  struct FirstText {
    int id;
    char** field;
  };
  const FirstText first_texts[] = {{18, &info->copyright}, {19, &info->familyName}, {20, &info->fontName},
                                   {21, &info->fullName},  {22, &info->fixedPitch}, {23, &info->notice},
                                   {26, &info->version},   {27, &info->weight}};
  for (const FirstText& t : first_texts) {
    const QI_INFO* it = first.Find(t.id);
    if (!it || it->length == 0 || it->kind != qi::kText) continue;
    char* copy = copy_text(item_text(*it));
    if (!copy) return 3;
    if (*t.field) std::free(copy);  // a text already there stays
    else *t.field = copy;
  }
  const FirstText last_texts[] = {{qi::kComment, &info->comment}, {128, &info->faceName}, {130, &info->pitchAndFamily}};
  for (const FirstText& t : last_texts) {
    const QI_INFO* it = last.Find(t.id);
    if (!it || it->length == 0 || it->kind != qi::kText) continue;
    std::string text = item_text(*it);
    if (t.id == qi::kComment) {  // the comment lines gather; the last one is taken
      const std::size_t nl = text.rfind('\n');
      if (nl != std::string::npos) text = text.substr(nl + 1);
    }
    char* copy = copy_text(text);
    if (!copy) return 3;
    // The old text is released after its replacement exists, so a failed copy leaves the field
    // intact.
    std::free(*t.field);
    *t.field = copy;
  }
  const long pcweight = number(129);
  info->weightClass = static_cast<std::int16_t>(pcweight * 100);
  long body = number(71);
  if (body == 0) body = 15000;
  if (info->unitsPerEm == 0) info->unitsPerEm = 1000;
  // Measures are converted from body units to em units: with the defaults 1000 and 15000, a stored
  // 7500 becomes 500.
  const double scale = static_cast<double>(info->unitsPerEm) / static_cast<double>(body);
  info->ascender = scaled(number(16), scale);
  info->capHeight = scaled(number(30), scale);
  info->descender = scaled(number(29), scale);
  info->doubleLowerUnderlineOffset = scaled(number(138), scale);
  info->doubleLowerUnderlineWidth = scaled(number(140), scale);
  info->doubleUpperUnderlineOffset = scaled(number(137), scale);
  info->doubleUpperUnderlineWidth = scaled(number(139), scale);
  info->internalLeading = scaled(number(143), scale);
  info->strikeoutOffset = scaled(number(141), scale);
  info->strikeoutWidth = scaled(number(142), scale);
  info->subscript = scaled(number(132), scale);
  info->subscriptSize = scaled(number(134), scale);
  info->superscript = scaled(number(131), scale);
  info->superscriptSize = scaled(number(133), scale);
  info->underlineOffset = scaled(number(135), scale);
  info->underlineWidth = scaled(number(136), scale);
  info->xHeight = scaled(number(31), scale);
  bool has_external = false;
  const long external = number(144, &has_external);
  // -1 marks an absent key. A positive value is scaled, while zero or a negative one is stored as
  // it stands.
  info->externalLeading = !has_external ? -1 : external > 0 ? scaled(external, scale) : static_cast<std::int16_t>(external);
  info->bodySize = static_cast<std::int16_t>(body);
  const long mac = number(67);
  info->style = static_cast<std::int16_t>(mac >= 2 ? mac : 0);
  // Each underline pair can supply the other. The offset lies half a thickness above the position:
  // position -100 with thickness 50 gives offset -75, and the branch below goes back from -75 to
  // -100.
  if (info->underlineWidth == 0 && info->underlineThickness != 0) {
    info->underlineWidth = info->underlineThickness;
    info->underlineOffset = half_rounded(info->underlinePosition + info->underlineThickness / 2.0);
  } else if (info->underlineWidth != 0 && info->underlineThickness == 0) {
    info->underlineThickness = info->underlineWidth;
    info->underlinePosition = half_rounded(info->underlineOffset - info->underlineWidth / 2.0);
  }
  return 0;
}
