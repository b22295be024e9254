// The Type 1 font program of a conversion: the encoding decision and text, the font
// program file (clear text, eexec-encrypted private part, zero trailer) and its
// segmented binary form (PFB).
//
// The run assembles everything the program holds (font information, encoding, blue
// zones, stem statistics, the Subrs and CharStrings texts) and writes the file once, at
// its end. Values in the font program are in 1000 units per em.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

namespace t1 {

// The marker of a font-dictionary value that was not given.
inline constexpr int kNotGiven = 16384;

// One row of the built-in character table: character number, code, PostScript name.
struct BuiltinRow {
  int number;
  int code;
  const char* name;
};
// The 211 built-in rows (the fallback character list and the reference of the encoding
// decision); the last is ".notdef".
std::span<const BuiltinRow> builtin_rows();
// Whether StandardEncoding leaves a code empty (every code outside 0..255 included).
bool standard_encoding_empty(int code);

// Rounds half away from zero.
int round_half(double v);
// Appends one printf-formatted text.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The settings of the Type 1 generator that belong to the installation rather than to a
// font: the maker's notice written where the KFM has no Copyright or Notice (its "YEAR"
// placeholder followed by a blank takes the current four-digit year), and the clock of
// the creation dates (local time; tests set a fixed one).
struct Settings {
  std::string default_notice = "YEAR Korrin Type Production. All rights reserved.";
  std::tm (*clock)() = nullptr;  // null: the local time of now
};
Settings& settings();
// The time of the clock.
std::tm now();
// The default notice with the year of the clock.
std::string default_notice_text();

// Font-dictionary overrides (kNotGiven: not given).
struct Overrides {
  int is_fixed_pitch = kNotGiven;
  double blue_scale = kNotGiven;
  int blue_shift = kNotGiven;
  int blue_fuzz = kNotGiven;
  std::vector<int> other_blues, family_blues, family_other_blues;
  int force_bold = 0;
};

// The stem statistics of one direction: up to 12 widths in ascending order, the standard
// width and the two most frequent widths in ascending order.
struct StemSnap {
  int count = 0;
  int widths[12] = {};
  int standard = 0;
  int frequent[2] = {};
};

// The font information of the KFM file beside the typeface.
struct FontInfo {
  std::string full_name, family_name, font_name, weight, is_fixed_pitch;
  std::string copyright, notice, version, identifier, cdevproc;
  std::vector<std::string> comments;  // at most 20, in order
  int slant = 0;                      // tenths of a degree
  long unique_id = 0;
  int language_group = 0;
  int wmode = 0;
};

// Everything the font program holds.
struct ProgramInput {
  FontInfo info;
  int bbox[4] = {};     // xmin, ymin, xmax, ymax
  int heights[13] = {};  // the reference heights of the run
  Overrides overrides;
  double body_scale = 1000.0 / 15000.0;  // Bodysize units to 1000 units
  StemSnap h, v;
  bool hinting = true;
  bool counter_control = false;
  bool fixed_blues = false;
  int len_iv = 4;
  std::string encoding;   // the encoding text
  const std::string* metrics = nullptr;   // null: none
  const std::string* metrics2 = nullptr;
  std::string subrs;
  int subrs_count = 0;
  std::string charstrings;
  int charstrings_count = 0;
};

// The own-encoding flag of a character list: 0 when every row agrees with the standard
// encoding, 1 when the list needs an encoding vector of its own.
int check_standard_encoding(std::span<const std::string> names, std::span<const int> codes, int count);
// Appends the encoding text: "/Encoding StandardEncoding def\n" or an explicit vector of
// the rows with codes 0 to 255.
void write_encoding_text(std::string& buffer, std::span<const int> codes, std::span<const std::string> names,
                         int count, int own);

// The blue zones of the reference heights: the Private dict's BlueValues line and the
// largest zone height (at least 25) that BlueScale is computed from.
std::string blue_values_text(const int heights[13], bool fixed_blues, int& largest);
// The BlueScale of a zone height: (M - 0.49) / 240 with M = int(240 / height + 0.49).
double blue_scale_of(int largest);
// A text as the body of a PostScript string: "(", ")" and "\" escaped, control bytes
// as octal escapes.
std::string ps_string(const std::string& text);
// A text as a PostScript name (white space and delimiters left out; "Untitled" when
// nothing is left).
std::string ps_name(const std::string& text);

// The clear text, the plain private part and the trailer of the font program.
std::string program_clear_text(const ProgramInput& in);
std::string program_private_text(const ProgramInput& in);
std::string program_trailer();
// The eexec cipher (key 55665) over the bytes.
std::string eexec_encrypt(const std::string& plain);

// Writes the font program to the path (through a temporary file in its folder, so a
// failed write leaves the old file): 0, or 1002 when the file cannot be written.
int write_type1_program(const char* path, const ProgramInput& in);

// Writes the PFB from the bytes of a font program file (trailing NUL bytes ignored): 0,
// 1 create or write failure (the old file stays), 2 no "eexec" or fewer than 512
// trailing zeros (nothing written).
int write_pfb_file(const char* pfb_path, const std::uint8_t* data, std::size_t length);
// The PFB image of a font program (result as write_pfb_file; no file written).
int build_pfb_image(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out);
// Reads a file into one buffer: 0; 1 cannot open, 2 cannot stat, 3 no memory, 9 short
// read (the messages go to standard error unless quiet, for callers that say it their way).
int read_whole_file(const char* path, std::vector<std::uint8_t>& data, bool quiet = false);
// The first occurrence of a byte string in the data, or null.
const std::uint8_t* find_bytes(const std::uint8_t* data, const char* text, std::size_t data_length,
                               std::size_t text_length);

}  // namespace t1
