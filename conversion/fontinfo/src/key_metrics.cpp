// The metrics of a QK font's header and key characters, derived into a KFM key table.
#include "key_metrics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "char_geometry.h"
#include "file_access.h"
#include "kfm_info.h"
#include "qi_file.h"
#include "qk_records.h"
#include "record_file.h"

namespace fontinfo {

const int kKeyCharacterNumbers[kKeyCharacterCount] = {304, 1154, 510, 1155, 1426, 596, 584, 701, 751, 316, 108, 324};
const int kKeyCharacterUnicodes[kKeyCharacterCount] = {0x64,   0x5F,   0x30,   0x2017, 0,    0x2080,
                                                       0x2070, 0xEA11, 0xA8,   0x70,   0x48, 0x78};

namespace {
constexpr int kPoints = 30000;
constexpr int kAreaWords = 10000;

int r(double v) { return round_half_away(v); }

// KFM key ids.
enum Key : int {
  kAscender = 16,
  kCopyright = 18,
  kFontName = 20,
  kNotice = 23,
  kUnderlinePosition = 24,
  kUnderlineThickness = 25,
  kVersion = 26,
  kAccentOffset = 28,
  kDescender = 29,
  kCapHeightKey = 30,
  kXHeightKey = 31,
  kFigureSize = 34,
  kFondAscender = 68,
  kFondLeading = 69,
  kFondDescender = 70,
  kBodysize = 71,
  kPitchAndFamily = 130,
  kSuperScript = 131,
  kSubScript = 132,
  kSuperScriptSize = 133,
  kSubScriptSize = 134,
  kUnderlineOffset = 135,
  kUnderlineWidth = 136,
  kDoubleUpperUnderlineOffset = 137,
  kDoubleLowerUnderlineOffset = 138,
  kDoubleUpperUnderlineWidth = 139,
  kDoubleLowerUnderlineWidth = 140,
  kStrikeOutOffset = 141,
  kStrikeOutWidth = 142,
  kInternalLeading = 143,
  kExternalLeading = 144,
  kSlant = 145,
  kWidthClass = 256,
  kFamilyClassKey = 257,
  kPanose = 258,
  kVendID = 259,
  kTypoLineGap = 260,
  kTypoAscender = 261,
  kTypoDescender = 262,
  kSubscriptXSize = 263,
  kSuperscriptXSize = 264,
  kAscenderHHEA = 265,
  kDescenderHHEA = 266,
  kLineGapHHEA = 267,
  kTrueTypeID = 268,
};

// The copyright text with its first run of four digits made the year.
std::string with_year(std::string text, int year) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", year % 10000);
  for (size_t i = 0; i + 4 <= text.size(); ++i) {
    bool run = true;
    for (size_t k = i; k < i + 4; ++k) run = run && text[k] >= '0' && text[k] <= '9';
    if (run) return text.replace(i, 4, digits, 4);
  }
  return text;
}
}  // namespace

QkFontReader::QkFontReader(const CString& path, int unit)
    : buffer_(record_file::kStandardBufferWords, 0), unit_(unit) {
  int command = record_file::kOpenReadOnly, u = unit_, length = static_cast<int>(buffer_.size()), status = -1;
  rws_(command, u, path, buffer_.data(), length, &mode_, status, path.GetLength());
  open_ = status == 0;
}

QkFontReader::~QkFontReader() {
  if (!open_) return;
  int command = record_file::kClose, u = unit_, length = static_cast<int>(buffer_.size()), status = 0;
  rws_(command, u, "", buffer_.data(), length, &mode_, status, 0);
}

int QkFontReader::read(int number) {
  int u = unit_, length = static_cast<int>(buffer_.size()), status = -1;
  int areaCap = kAreaWords, wordCap = 2 * kPoints + 2, pointCap = kPoints;
  area.assign(kAreaWords, 0);
  words.assign(static_cast<size_t>(wordCap), 0);
  kinds.assign(kPoints, 0);
  x.assign(kPoints, 0);
  y.assign(kPoints, 0);
  rwbqk_("read ", u, number, &mode_, "QK", buffer_.data(), length, h, area.data(), areaCap, words.data(), wordCap,
         kinds.data(), x.data(), y.data(), pointCap, status, 5, 1, 2);
  return status;
}

int QkFontReader::contours() const {
  if (area.size() < 2) return 0;
  const long n = (static_cast<long>(area[0]) * 2048 + area[1] - 2) / 6;
  return n < 0 ? 0 : static_cast<int>(std::min<long>(n, (kAreaWords - 2) / 6));
}

bool QkFontReader::contour_extent(int j, float& low, float& high) const {
  int sense = 0, level = 0, first = 0, last = 0, status = 0;
  qk4poi_(area.data(), j, sense, level, first, last, status);
  const int points = std::min(static_cast<int>(h[7]), kPoints);
  if (status != 0 || first < 1 || last > points || first > last) return false;
  bool any = false;
  for (int i = first - 1; i < last; ++i) {
    if (kinds[static_cast<size_t>(i)] < 0) continue;
    const float v = y[static_cast<size_t>(i)];
    if (!any || v < low) low = v;
    if (!any || v > high) high = v;
    any = true;
  }
  if (!any) low = high = 0;
  return true;
}

int set_kfm_key(QI_FILE& record, int id, long number, const char* text, bool replace) {
  const int status = qifile_set_key(&record, id, number, text, replace ? 1 : 0);
  return status == qi::kPresent ? 0 : status;
}

int compute_font_metrics_(QkFontReader& font, QI_FILE& record, const KeyMetricsRun& run) {
  const bool traced = run.rules == KeyMetricsRules::kTracedFont;
  const int* numbers = run.numbers ? run.numbers : kKeyCharacterNumbers;
  int failed = 0;
  auto put = [&](int id, long value, bool replace) {
    const int s = set_kfm_key(record, id, value, nullptr, replace);
    if (s && !failed) failed = s;
  };
  auto put_text = [&](int id, const std::string& text, bool replace) {
    const int s = set_kfm_key(record, id, 0, text.c_str(), replace);
    if (s && !failed) failed = s;
  };
  auto measured = [&](int id, long value) { put(id, value, run.replace); };
  // A height that reaches below the baseline counts its depth too (the traced font's
  // figure and script sizes).
  auto height = [&](float bottom, float top) {
    return traced ? r(top) + (bottom < 0 ? r(bottom) : 0) : r(bottom < 0 ? top + bottom : top);
  };

  int cap = font.word(QKFontHeader::kCapHeight);
  int body = font.word(QKFontHeader::kBodySize);
  int xh = font.word(QKFontHeader::kXHeight);
  int depth = font.word(QKFontHeader::kDistance);
  const int angle = font.word(QKFontHeader::kAngle);
  if (body < 1) body = 15000;

  bool underline = false, superior = false, accentBase = false;
  float bottom6 = 0, bottom8 = 0;
  int scriptWidth = 0;
  int ended = 0;
  for (int i = 0; i < kKeyCharacterCount && !ended; ++i) {
    const int position = i + 1;
    if (position == 9 && !accentBase) continue;
    const int status = font.read(numbers[i]);
    if (status != 0) {
      if (traced && status != record_file::kNotFound) ended = status;
      continue;
    }
    const float bottom = font.h[14], top = font.h[15], width = font.h[8];
    switch (position) {
      case 1: measured(kAscender, r(top)); break;
      case 2:
        measured(kUnderlinePosition, r((bottom + top) * 0.5));
        measured(kUnderlineThickness, r(top - bottom));
        measured(kUnderlineOffset, r(top));
        measured(kUnderlineWidth, r(top - bottom));
        underline = true;
        break;
      case 3:
        measured(kFigureSize, traced ? height(bottom, top) : r(top));
        scriptWidth = r(width * 0.6);
        break;
      case 4: {
        // The two bars of the double underline, its first two contours.
        if (font.contours() != 2) break;
        float lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
        if (!font.contour_extent(1, lo1, hi1) || !font.contour_extent(2, lo2, hi2)) break;
        float upLo = lo2, upHi = hi2, dnLo = lo1, dnHi = hi1;  // equal tops: the second serves as both
        if (hi1 > hi2) {
          upLo = lo1, upHi = hi1, dnLo = lo2, dnHi = hi2;
        } else if (hi1 == hi2) {
          dnLo = lo2, dnHi = hi2;
        }
        measured(kDoubleUpperUnderlineOffset, r(top));
        measured(kDoubleUpperUnderlineWidth, r(upHi - upLo));
        measured(kDoubleLowerUnderlineOffset, r(dnHi));
        measured(kDoubleLowerUnderlineWidth, r(dnHi - dnLo));
        break;
      }
      case 5:
        measured(kStrikeOutOffset, r(bottom));
        measured(kStrikeOutWidth, r(top - bottom));
        break;
      case 6:
        superior = true;
        bottom6 = bottom;
        scriptWidth = r(width);
        measured(kSubscriptXSize, scriptWidth);
        measured(kSuperScriptSize, height(bottom, top));
        measured(kSubScriptSize, height(bottom, top));
        break;
      case 7:
        scriptWidth = r(width);
        measured(kSuperscriptXSize, scriptWidth);
        if (superior) measured(kSuperScript, r(bottom - bottom6));
        break;
      case 8:
        accentBase = true;
        bottom8 = bottom;
        break;
      case 9: measured(kAccentOffset, r(bottom8 - bottom)); break;
      case 10:
        if (depth == 0 && bottom < 0) depth = r(-bottom);
        measured(kDescender, r(bottom));
        break;
      case 11:
        if (cap == 0) cap = r(top);
        break;
      case 12:
        if (xh == 0) xh = r(top);
        break;
      default: break;
    }
  }
  if (ended) return failed ? failed : ended;

  if (traced) {
    if (cap == 0) cap = body * 2 / 3;
    if (xh == 0) xh = cap / 2;
    if (depth == 0) depth = body / 4;
  } else {
    if (cap == 0) cap = r(body * 2.0 / 3);
    if (xh == 0) xh = r(body / 3.0);
    if (depth == 0) depth = r(body / 4.0);
  }
  put(kBodysize, body, true);
  put(kCapHeightKey, cap, true);
  put(kXHeightKey, xh, true);
  put(kSlant, -angle, true);
  put(kFondAscender, cap, true);
  put(kFondLeading, r(body * 0.2), true);
  put(kFondDescender, -depth, true);
  put(kTypoDescender, -depth, true);
  put(kDescenderHHEA, -depth, true);
  put(kTypoAscender, body - depth, true);
  put(kAscenderHHEA, r(body * 1.2) - depth, true);
  if (!traced) return failed;

  for (int id : {kSubScript, kInternalLeading, kExternalLeading, kTypoLineGap, kLineGapHHEA}) put(id, 0, true);
  put(kWidthClass, 5, true);
  const KeyMetricsTexts texts = run.texts ? *run.texts : KeyMetricsTexts{};
  char year[16];
  std::snprintf(year, sizeof year, "%04d", texts.year % 10000);
  const std::string notice = with_year(texts.copyright, texts.year);
  put_text(kCopyright, notice, true);
  put_text(kNotice, notice, true);
  put_text(kVersion, "001.005", true);
  put_text(kPanose, texts.panose.empty() ? std::string("0 0 0 0 0 0 0 0 0 0") : texts.panose, true);
  put_text(kVendID, texts.vendor, true);
  long length = 0;
  std::string fontName, panose;
  if (qifile_get_key(&record, kFontName, &length, &fontName) == 0)
    put_text(kTrueTypeID, "Korrin:" + fontName + ":" + year, true);

  // From here on the keys the table holds stay.
  const bool decorative = qifile_get_key(&record, kPanose, &length, &panose) == 0 &&
                          std::strtol(panose.c_str(), nullptr, 10) == 5;
  put_text(kPitchAndFamily, decorative ? "Decorative" : "Dontcare", false);
  put(kFamilyClassKey, decorative ? 12L * 65536 : 0, false);
  put(kAscender, cap, false);
  put(kFigureSize, cap, false);
  if (!underline) {
    const int position = r(-depth * 0.5), thickness = r(position * -0.5);
    put(kUnderlinePosition, position, false);
    put(kUnderlineThickness, thickness, false);
    put(kUnderlineOffset, r(thickness * 0.5) + position, false);
    put(kUnderlineWidth, thickness, false);
  }
  // The double underline and the strike-out follow the underline the table now holds.
  long position = 0, thickness = 0;
  qifile_get_key(&record, kUnderlinePosition, &position, nullptr);
  qifile_get_key(&record, kUnderlineThickness, &thickness, nullptr);
  put(kDoubleUpperUnderlineOffset, position, false);
  put(kDoubleLowerUnderlineOffset, position - 3 * thickness, false);
  put(kDoubleUpperUnderlineWidth, thickness, false);
  put(kDoubleLowerUnderlineWidth, thickness, false);
  put(kStrikeOutOffset, r((xh - thickness) * 0.5), false);
  put(kStrikeOutWidth, thickness, false);
  put(kSuperScriptSize, r(cap * 0.6), false);
  put(kSubScriptSize, r(cap * 0.6), false);
  put(kSuperscriptXSize, scriptWidth, false);
  put(kSubscriptXSize, scriptWidth, false);
  put(kSuperScript, r(cap * 0.4), false);
  put(kAccentOffset, cap - xh, false);
  put(kDescender, -depth, false);
  return failed;
}

}  // namespace fontinfo
