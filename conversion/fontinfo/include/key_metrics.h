// Font-wide metrics of a QK font from its header and twelve key characters (the
// ascender d, the underline, the figure zero, the double underline, the strike-out bar,
// the inferior and superior zero, an accent base and its accent, the descender p, the
// capital H and the x), derived into a KFM key table. The font information of the
// export front end and the traced font's KFM file of the TrueType road both take their
// metrics from here; they differ in the defaults and in the keys derived beyond the
// measured ones (KeyMetricsRules).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "afx_string.h"

struct QI_FILE;

namespace fontinfo {

// The key characters in the maker's character numbering, in the order they are read.
inline constexpr int kKeyCharacterCount = 12;
extern const int kKeyCharacterNumbers[kKeyCharacterCount];
// The Unicode values of the key characters for a look-up in a layout table (0: the
// strike-out bar, which has none).
extern const int kKeyCharacterUnicodes[kKeyCharacterCount];

// One QK font open on a unit of the record engine, read-only; closed at the end of the
// scope.
class QkFontReader {
 public:
  QkFontReader(const CString& path, int unit);
  ~QkFontReader();
  QkFontReader(const QkFontReader&) = delete;
  QkFontReader& operator=(const QkFontReader&) = delete;
  bool open() const { return open_; }
  // A word of the font header.
  std::int16_t word(int w) const { return buffer_[static_cast<size_t>(w)]; }
  // Reads a character into h, area, kinds, x and y: the record engine's status (18 when
  // the font has no such character).
  int read(int number);
  // The contour count of the character read last.
  int contours() const;
  // Lowest and highest y of contour j (1-based) over its points of kind 0 or more.
  bool contour_extent(int j, float& low, float& high) const;

  float h[17] = {};
  std::vector<std::int16_t> area, words;
  std::vector<short> kinds;
  std::vector<float> x, y;

 private:
  std::vector<std::int16_t> buffer_;
  int unit_;
  char mode_ = ' ';
  bool open_ = false;
};

enum class KeyMetricsRules {
  // The font information: the measured values over the header's, whose missing values
  // are rounded fractions of the body size (x-height a third of it); every character
  // that cannot be read is passed over.
  kFontInformation,
  // The traced font's KFM file: missing header values in integer fractions (x-height
  // half the cap height), the figure and script sizes reaching below the baseline, the
  // notices, PANOSE digits, vendor and TrueType identifier, and defaults for every metric
  // the key characters did not give; a character that is there but cannot be read ends
  // the derivation.
  kTracedFont,
};

// The texts of the traced font's keys.
struct KeyMetricsTexts {
  std::string copyright;  // its first run of four digits becomes the year
  std::string vendor;
  std::string panose;     // the ten digits as the Panose key holds them
  int year = 2000;
};

struct KeyMetricsRun {
  KeyMetricsRules rules = KeyMetricsRules::kFontInformation;
  // The key characters' numbers (kKeyCharacterNumbers unless a layout table says other).
  const int* numbers = kKeyCharacterNumbers;
  // Whether keys the table already holds are overwritten by the measured values.
  bool replace = true;
  const KeyMetricsTexts* texts = nullptr;  // the traced font's rules only
};

// Stores one key: qifile_set_key with "present and kept" counted as done.
int set_kfm_key(QI_FILE& record, int id, long number, const char* text, bool replace);

// Derives the metrics of the open font into the record's key table: 0, or the read
// status that ended the traced font's derivation (what was stored so far stays), or 17
// when the table cannot grow.
int compute_font_metrics_(QkFontReader& font, QI_FILE& record, const KeyMetricsRun& run);

}  // namespace fontinfo
