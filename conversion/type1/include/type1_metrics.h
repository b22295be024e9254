// The metrics files of a Type 1 font: the Windows printer font metrics (".pfm", the
// Windows 3.x PFM layout, little-endian) and the Adobe font metrics (".afm", version 3.0,
// LF lines), with kerning pairs from an AFM or TFM kerning source whose glyph names the
// layout table maps to codes. Between the two the PFB is made from the font program.
//
// Values are in 1000 units per em. Files are written through a temporary file in their
// folder, so a failed write leaves the old file.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct QI_FILE;

namespace t1 {

// One character of the metrics files.
struct CharMetric {
  std::string name = "undefined";
  int code = -1;
  int width = 0;
  int box[4] = {};  // xmin, ymin, xmax, ymax
};

// The kerning pairs of a conversion: distinct left codes in ascending order, for each
// its right codes in ascending order and the values (1000 units).
struct KernStructure {
  std::vector<int> left;
  std::vector<std::vector<int>> right;
  std::vector<std::vector<int>> values;
  int PairCount() const;
};

// A kerning pair by glyph names (value in 1000 units): the AFM names its pairs, so a pair
// of glyphs without a code (C -1) is kept there, unlike in the code-based structure.
struct NamedKernPair {
  std::string left, right;
  int value;
};

// The metrics record of a conversion.
struct Metrics {
  std::string copyright, family_name, font_name, full_name, is_fixed_pitch, notice, version, weight;
  std::string comment, face_name, pitch_and_family, encoding_scheme;
  int ascender = 0, cap_height = 0, descender = 0, x_height = 0;
  int double_lower_underline_offset = 0, double_lower_underline_width = 0;
  int double_upper_underline_offset = 0, double_upper_underline_width = 0;
  int internal_leading = 0, strike_out_offset = 0, strike_out_width = 0;
  int sub_script = 0, sub_script_size = 0, super_script = 0, super_script_size = 0;
  int underline_offset = 0, underline_width = 0;
  int external_leading = -1;
  int pc_weight = 0;  // x 100
  int italic = 0;
  int afm_underline_thickness = 0, afm_underline_position = 0;
  double italic_angle = 0;  // degrees (KFM Slant x 0.1)
  bool has_cap_height = false, has_x_height = false, has_descender = false;
  int bbox[4] = {};
  std::vector<CharMetric> chars;
};

// The metrics record from the KFM file: 0, or the KFM reader's status.
int read_kfm_metrics(const char* kfm_path, Metrics& m);

// The inputs of the companion files.
struct CompanionInput {
  const char* program_path = nullptr;  // the font program (".t1")
  const char* pfb_path = nullptr;
  const char* pfm_path = nullptr;
  const char* afm_path = nullptr;
  const char* kern_path = nullptr;  // null or empty: no kerning source
  int kern_kind = 0;                // 1 AFM, 2 TFM
  int own_encoding = 0;
  const char* kfm_path = nullptr;
  const char* cha_path = nullptr;
  const std::vector<int>* numbers = nullptr;        // character numbers of the list
  const std::vector<std::string>* names = nullptr;  // their names
  QI_FILE* typeface = nullptr;
  double scale = 1.0;  // character scale
  int bbox[4] = {};
  const char* key_column = "ANNum";
  // The font name where the KFM gives none (the font program's).
  std::string fallback_font_name;
  // The widths and boxes of the characters as the charstrings draw them (by character
  // number; the name and code are not used). A character not in it takes the values of
  // its record.
  const std::unordered_map<long, CharMetric>* measured = nullptr;
};

// Writes the PFM, the PFB and the AFM: 0; 3 no memory or the font program cannot be read;
// 7, 8 the layout table cannot be opened or is invalid; 10 the key or PSName column is
// missing; 12 the kerning input failed; 16 the PFB was not written; 20 the PFM was not
// written; 21 the AFM was not written; or the KFM status.
int write_t1_companion_files(const CompanionInput& in);

// The PFM image of a metrics record (character widths for codes 0 to 255 from its
// character entries); the kerning pairs with codes above 255 are left out.
std::vector<std::uint8_t> build_pfm_image(const Metrics& m, const KernStructure& kern, int first, int last,
                                          int default_char, int break_char, const int widths[256], int average,
                                          int maximum);
// The AFM text of a metrics record; kern_names maps the codes of the pairs to names
// (empty names: the pair is left out). Null kern_names: no kerning data. With named
// pairs given, those whose glyphs both have character metrics are written instead of
// the code-based structure, in the order of the left glyph's code (C -1 last), then the
// right's.
std::string build_afm_text(const Metrics& m, const KernStructure* kern,
                           const std::vector<std::pair<int, std::string>>* kern_names,
                           const std::vector<NamedKernPair>* named = nullptr);

// 0 written, 1 failed.
int write_pfm_file(const char* path, const std::vector<std::uint8_t>& image);
int write_afm_file(const char* path, const std::string& text);

}  // namespace t1
