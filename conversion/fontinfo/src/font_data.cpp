// Font information from the font: the metrics of the header and of twelve reference
// characters, the names from the font name, the kerning data source beside the font.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cha_list.h"
#include "char_geometry.h"
#include "dialog_item.h"
#include "file_access.h"
#include "font_names.h"
#include "kfm_info.h"
#include "qk_records.h"
#include "record_file.h"

namespace {
constexpr int kFontUnit = 10;
constexpr int kPoints = 30000;
constexpr int kAreaWords = 10000;

struct Reference {
  int number;   // default character number
  int unicode;  // looked up in UNINum (0: never)
};
const Reference kReferences[12] = {{304, 0x64},   {1154, 0x5F}, {510, 0x30}, {1155, 0x2017},
                                   {1426, 0},     {596, 0x2080}, {584, 0x2070}, {701, 0xEA11},
                                   {751, 0xA8},   {316, 0x70},  {108, 0x48}, {324, 0x78}};

int r(double v) { return fontinfo::round_half_away(v); }

// One open font of the record engine on the font unit; closed at the end of the scope.
class FontReader {
 public:
  explicit FontReader(const CString& path) : buffer_(record_file::kStandardBufferWords, 0) {
    int command = record_file::kOpenReadOnly, unit = kFontUnit, length = static_cast<int>(buffer_.size()), status = -1;
    rws_(command, unit, path, buffer_.data(), length, &mode_, status, path.GetLength());
    open_ = status == 0;
  }
  ~FontReader() {
    if (!open_) return;
    int command = record_file::kClose, unit = kFontUnit, length = static_cast<int>(buffer_.size()), status = 0;
    rws_(command, unit, "", buffer_.data(), length, &mode_, status, 0);
  }
  FontReader(const FontReader&) = delete;
  FontReader& operator=(const FontReader&) = delete;
  bool open() const { return open_; }
  std::int16_t word(int w) const { return buffer_[static_cast<size_t>(w)]; }

  // Reads a character; false when it cannot be read.
  bool read(int number) {
    int unit = kFontUnit, length = static_cast<int>(buffer_.size()), status = -1;
    int areaCap = kAreaWords, wordCap = 2 * kPoints + 2, pointCap = kPoints;
    area.assign(kAreaWords, 0);
    words.assign(static_cast<size_t>(wordCap), 0);
    kinds.assign(kPoints, 0);
    x.assign(kPoints, 0);
    y.assign(kPoints, 0);
    rwbqk_("read ", unit, number, &mode_, "QK", buffer_.data(), length, h, area.data(), areaCap, words.data(),
           wordCap, kinds.data(), x.data(), y.data(), pointCap, status, 5, 1, 2);
    return status == 0;
  }
  int contours() const {
    const long n = (static_cast<long>(area[0]) * 2048 + area[1] - 2) / 6;
    return n < 0 ? 0 : static_cast<int>(std::min<long>(n, (kAreaWords - 2) / 6));
  }
  // Lowest and highest y of contour j (1-based) over the points of kind 0 or more.
  bool contour_extent(int j, float& low, float& high) const {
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

  float h[17] = {};
  std::vector<std::int16_t> area, words;
  std::vector<short> kinds;
  std::vector<float> x, y;

 private:
  std::vector<std::int16_t> buffer_;
  char mode_ = ' ';
  bool open_ = false;
};
}  // namespace

void KFMMFCInfo::UpdateFontData(CString fontPath, CString layoutPath) {
  int numbers[12];
  for (int i = 0; i < 12; ++i) numbers[i] = kReferences[i].number;
  if (!layoutPath.IsEmpty()) {
    CHALIST table;
    chalist_init(&table);
    if (chalist_read(layoutPath, &table) == 0) {
      const int uni = chalist_find_key(table, "UNINum"), korrin = chalist_find_key(table, "KorrinNum");
      if (uni != -1 && korrin != -1)
        for (int i = 0; i < 12; ++i) {
          if (i == 4) continue;
          const std::int32_t key = kReferences[i].unicode;
          std::int32_t found = 0;
          std::int16_t count = 0;
          chalist_lookup(table, uni, korrin, &key, &count, &found, 1);
          if (count == 1) numbers[i] = found;
        }
    }
    chalist_free(&table);
  }
  FontReader font(fontPath);
  if (!font.open()) return;
  int cap = font.word(QKFontHeader::kCapHeight);
  int body = font.word(QKFontHeader::kBodySize);
  int xh = font.word(QKFontHeader::kXHeight);
  int depth = font.word(QKFontHeader::kDistance);
  const int angle = font.word(QKFontHeader::kAngle);
  if (body < 1) body = 15000;
  UpdateBodysize(body);
  KFMFontInfo& f = FontInfo;
  bool read6 = false, read8 = false;
  float ymin6 = 0, ymin8 = 0;
  for (int i = 0; i < 12; ++i) {
    if (!font.read(numbers[i])) continue;
    const float ymin = font.h[14], ymax = font.h[15], width = font.h[8];
    switch (i + 1) {
      case 1: f.Ascender = r(ymax); break;
      case 2:
        f.UnderlinePosition = r((ymin + ymax) / 2);
        f.UnderlineThickness = r(ymax - ymin);
        f.UnderlineOffset = r(ymax);
        f.UnderlineWidth = r(ymax - ymin);
        break;
      case 3: f.FigureSize = r(ymax); break;
      case 4: {
        if (font.contours() != 2) break;
        float lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
        if (!font.contour_extent(1, lo1, hi1) || !font.contour_extent(2, lo2, hi2)) break;
        f.DoubleUpperUnderlineOffset = r(ymax);
        float upLo = lo2, upHi = hi2, dnLo = lo1, dnHi = hi1;  // equal tops: the second serves as both
        if (hi1 > hi2) {
          upLo = lo1, upHi = hi1, dnLo = lo2, dnHi = hi2;
        } else if (hi1 == hi2) {
          dnLo = lo2, dnHi = hi2;
        }
        f.DoubleUpperUnderlineWidth = r(upHi - upLo);
        f.DoubleLowerUnderlineOffset = r(dnHi);
        f.DoubleLowerUnderlineWidth = r(dnHi - dnLo);
        break;
      }
      case 5:
        f.StrikeOutOffset = r(ymin);
        f.StrikeOutWidth = r(ymax - ymin);
        break;
      case 6:
        read6 = true;
        ymin6 = ymin;
        f.SubscriptXSize = r(width);
        f.SuperScriptSize = r(ymin < 0 ? ymax + ymin : ymax);
        f.SubScriptSize = f.SuperScriptSize;
        break;
      case 7:
        f.SuperscriptXSize = r(width);
        if (read6) f.SuperScript = r(ymin - ymin6);
        break;
      case 8:
        read8 = true;
        ymin8 = ymin;
        break;
      case 9:
        if (read8) f.AccentOffset = r(ymin8 - ymin);
        break;
      case 10:
        if (depth == 0 && ymin < 0) depth = r(-ymin);
        f.Descender = r(ymin);
        break;
      case 11:
        if (cap == 0) cap = r(ymax);
        break;
      case 12:
        if (xh == 0) xh = r(ymax);
        break;
      default: break;
    }
  }
  const double m = body;
  if (cap == 0) cap = r(m * 2 / 3);
  if (xh == 0) xh = r(m / 3);
  if (depth == 0) depth = r(m / 4);
  f.CapHeight = cap;
  f.XHeight = xh;
  f.Slant = -angle;
  f.FondAscender = cap;
  f.FondLeading = r(m * 0.2);
  f.FondDescender = f.TypoDescender = f.DescenderHHEA = -depth;
  f.TypoAscender = body - depth;
  f.AscenderHHEA = r(m * 1.2 - depth);
}

void KFMMFCInfo::UpdateNames(CString fontName) {
  char ps[256], family[256];
  normalize_ps_name(fontName, ps);
  ps[27] = '\0';
  cut_family_name(ps, family);
  const std::string psName = ps, fam = family;
  const std::string style = fam.size() < psName.size() ? psName.substr(fam.size()) : std::string();
  std::string lower = style;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool bold = lower.find("bold") != std::string::npos;
  const bool italic = lower.find("italic") != std::string::npos;
  KFMFontInfo& f = FontInfo;
  if (f.FamilyName.IsEmpty()) f.FamilyName = fam;
  if (f.FontName.IsEmpty()) f.FontName = psName;
  else if (f.FontName.GetLength() > 27) f.FontName = f.FontName.Left(27);
  if (f.FullName.IsEmpty()) f.FullName = psName;
  if (f.Weight.IsEmpty()) {
    if (bold) {
      f.Weight = "Bold";
      if (f.PCWeight < 6) f.PCWeight = 7;
      f.MacStyle |= 1;
    } else {
      f.Weight = "Regular";
      if (f.PCWeight > 5) f.PCWeight = 4;
      f.MacStyle &= ~1;
    }
  }
  if (f.FaceName.IsEmpty()) f.FaceName = fam;
  if (f.FondName.IsEmpty()) f.FondName = psName;
  if (f.MacFileName.IsEmpty()) {
    char mac[256];
    make_mac_file_name(mac, ps);
    f.MacFileName = mac;
  }
  if (f.FontFamilyName.IsEmpty()) f.FontFamilyName = fam;
  if (f.SubfamilyName.IsEmpty()) {
    if (bold) {
      f.SubfamilyName = "Bold";
      if (f.PCWeight < 6) f.PCWeight = 7;
      f.MacStyle |= 1;
      if (italic) {
        f.SubfamilyName += " Italic";
        f.MacStyle |= 2;
      }
    } else if (italic) {
      f.SubfamilyName = "Italic";
      f.MacStyle |= 2;
    } else {
      f.SubfamilyName = "Regular";
      if (f.PCWeight > 5) f.PCWeight = 4;
      f.MacStyle &= ~3;
    }
  }
  if (f.TrueTypeID.IsEmpty()) f.TrueTypeID = "Zephlin:" + CString(psName);
  if (f.Copyright.IsEmpty()) f.Copyright = "Generated by HVX Skelda";
  if (f.Notice.IsEmpty()) f.Notice = f.Copyright;
}

void KFMMFCInfo::UpdateSpacingFile(CString fontPath) {
  CString& s = ConvParams.SpacingFile;
  if (!s.IsEmpty() && !DlgUtil::DoesFileExist(s)) s.Empty();
  if (!s.IsEmpty()) return;
  CString dir, title, ext;
  DlgUtil::SplitPath(fontPath, dir, title, ext);
  CString candidate = dir + title + ".afm";
  if (!DlgUtil::DoesFileExist(candidate)) {
    candidate = dir + title + ".tfm";
    if (!DlgUtil::DoesFileExist(candidate)) candidate.Empty();
  }
  s = candidate;
}

void KFMMFCInfo::LoadFontAndCompanions(CString fontPath, CString layoutPath, CString kfm, CString par, bool kfmFirst) {
  PARFile = par;
  KFMFile = kfm;
  UpdateFontData(fontPath, layoutPath);
  UpdateSpacingFile(fontPath);
  if (kfmFirst) ReadKFMFile(kfm);
  ReadPARFile(par);
  if (!kfmFirst) ReadKFMFile(kfm);
}
