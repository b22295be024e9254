// The Type 1 import: a PFA or PFB font into a BE or QK font of the suite. The font file is
// read whole (the segments of a PFB joined), its private part decoded and decrypted, the
// subroutines and charstrings listed; every charstring is run through the charstring
// interpreter into a Bezier outline, transformed by the font matrix to the body size and
// stored as a BE character or, approximated by QK points, as a QK character. Characters
// are numbered through a CHA layout table by their PostScript names.
//
// Statuses of import_type1_font: 0 success (also when single glyphs failed to convert),
// 1 out of memory or a BE glyph of more than 20,000 points, 3 the target font cannot be
// opened or created, 4 the font file cannot be read, 5 a character cannot be written or
// the font cannot be flushed, 6 the font cannot be parsed, has no or more than 20,000
// glyphs or its matrix cannot be read, 7 the CHA file is invalid or lacks KorrinNum or
// PSName, 8 the CHA file cannot be opened, 9 the AFM file cannot be written, 10 the
// target is the font file itself, 3012 a QK glyph of more than 60,000 points.
//
// Statuses of the parser: 2002 a charstring without its length, 2003 a charstring that
// runs past the private section, 2004 / 2005 a Subrs count that is not a number / is 0 or
// above 20,000, 2006 / 2007 the same for CharStrings, 2008 no private section, 3001 ..
// 3003 out of memory, 5208 a damaged hexadecimal section or one without its trailer.
//
// Statuses of the charstring interpreter: 1007 subroutine not found, 1008 seac component
// missing, 1009 operator code not defined, 3013 more than 20,000 points (or 2,000
// contours), 4000 subroutines nested beyond 20, 4001 return without a call, 4002 too few
// operands, 4003 operand stack beyond 256, 4004 other-subroutine results missing, 4005
// PostScript stack beyond 256, 4006 pop with no pending results, 4007 division by zero.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using ImportMessageProc = int (*)(int level, const char* text);

namespace type1 {
constexpr int kGlyphPoints = 20000;
constexpr int kContours = 2000;
constexpr int kMaxEntries = 20000;
constexpr int kQKPoints = 60000;
constexpr int kTargetUnit = 67;
constexpr int kOperands = 256;
constexpr int kPostScriptStack = 256;
constexpr int kCallDepth = 20;

// One charstring of the private section: its plain bytes (after the leading bytes that
// lenIV names) and their number.
struct Subr {
  const unsigned char* data = nullptr;
  int number = 0;
  int length = 0;
};
struct CharString {
  const unsigned char* data = nullptr;
  char name[80] = {};
  int length = 0;
  int flag = 1;
  int code = -1;  // StandardEncoding code of the name, -1 for none
};

// The parsed font. The charstring pointers point into the font buffer the parser read.
struct ParsedFont {
  std::vector<Subr> subrs;
  std::vector<CharString> glyphs;
  int declared = 0;  // glyphs the CharStrings entry declares, less the skipped "." names
  int lenIV = 4;
};

// The glyph being built with the Bezier builder's state. Points are x, y, kind (12 start, 13
// line end or closing point, 14 Bezier control point, 15 curve end point), three words a
// point, in font units.
struct Glyph {
  std::vector<std::int32_t> points;  // 3 * kGlyphPoints
  std::vector<int> contourPoints;    // point count of each closed contour
  std::int16_t header[19] = {};      // the character header words
  double width = 0;                  // the advance wx of hsbw (div may make it fractional)
  int totalPoints = 0, totalContours = 0;  // stored at endchar

  // builder state
  std::int32_t cx = 0, cy = 0;       // current point (where the walk stopped)
  std::int32_t ax = 0, ay = 0;       // accent offset of seac
  int flexState = 0;
  bool flexActive = false;
  int contourStart = 0;
  int count = 0;
  int inContour = 0;
  int contours = 0;
  bool closed = true;

  Glyph();
  int x(int i) const { return points[3 * i]; }
  int y(int i) const { return points[3 * i + 1]; }
  int kind(int i) const { return points[3 * i + 2]; }
};
}  // namespace type1

// ---- the charstring interpreter ----
// Header words 3 and 12 and scale 1 set, everything else 0 (interpreter state included).
void reset_type1_glyph(type1::Glyph& glyph);
// Runs charstring number glyphIndex of the font into the glyph; 0 or a status above.
int interpret_charstring(int glyphIndex, type1::Glyph& glyph, const type1::ParsedFont& font, int flex);

// ---- Bezier outlines to QK points ----
// Appends the QK points (x, y, kind words a point) of the contour first .. last (the
// closing point included) of the points; 0 or 3012 when the capacity is reached.
int bezier_contour_to_qk(const std::int32_t* points, int first, int last, std::int32_t* qk, int capacity,
                         int& qkCount);
// The QK character of QK points: coincident points merged, start points, sense of
// rotation, nesting levels, widths, box and contour records.
struct QKGlyphRecord {
  std::vector<std::int32_t> points;  // x, y, kind a point
  std::vector<std::int16_t> contours;  // six words a contour
  std::int32_t header[19] = {};
  int count = 0, contourCount = 0;
};
void finish_qk_glyph(QKGlyphRecord& glyph, int qkCount, int contourCount, int characterNumber, int bodySize,
                     double advance);

namespace type1 {
double corner_angle(const std::int32_t* points, int index, int neighbour, int first, int last);
void bezier_point(const std::int32_t* points, int index, double t, double& x, double& y);
double find_tangent_parameter(const std::int32_t* points, int index, double low, double high, int sign,
                              double target);
bool find_inflection(const std::int32_t* points, int index, double& t);
}  // namespace type1

// ---- the font file ----
// 0; 1 open failed, 2 out of memory, 3 or 4 short read, 5 close failed, 6 a seek failed,
// or 1 from the PFB joining. The buffer holds the file (one byte more, set to 0).
int read_font_file(const char* path, std::vector<unsigned char>& buffer, std::size_t& length);
// A PFB's text and binary segments moved together to the front: 0, or 1 for a cut or
// damaged segment list or one without its end segment. Any other file: 0 unchanged.
int unpack_pfb_segments(unsigned char* buffer, std::size_t& length);
int parse_type1_font(unsigned char* buffer, std::size_t length, type1::ParsedFont& font, ImportMessageProc out);
// The hexadecimal section in place: 0 or 5208.
int decode_hex_section(unsigned char* text, std::size_t length, std::size_t& newLength);
int read_font_matrix(const char* text, double& a, double& b, double& c, double& d, double& tx, double& ty);
// 0, or 1 when the AFM file cannot be written. An empty path writes nothing.
int write_afm_header(const char* afmPath, const char* text, std::size_t length, int bodySize);
// The value of a key of the clear text (a key not followed by a letter or digit), as
// entry_value gives it; false when the key is missing.
bool clear_text_entry(const std::string& clear, const char* key, char* out);
// The revision number of a version text ("Version 1.959", "001.005;PS 2" give "1.959",
// "001.005"): the number after an optional "Version"; a text without one as it is.
std::string version_number(const char* text);
// /ItalicAngle in tenths of a degree, rounded half away from zero (0 when missing).
int italic_angle_tenths(const std::string& clear);
// The value behind a key up to "def" or "readonly def", trimmed; the integer of it.
void entry_value(const char* text, char* buffer, int size);
int entry_int_value(const char* text, int& value);
// The string length when found (its offset in position), else 0.
int find_in_buffer(const char* text, const char* string, std::size_t& position);
std::string date_text(char separator);

// ---- the import ----
// renamed (when given) receives the glyphs placed through their code point on a layout
// row of another name: glyph name -> the row's name, the name the character has from then
// on (metrics naming the glyph must name it so).
int import_type1_font(const char* fontPath, const char* targetPath, const char* chaPath, const char* afmPath,
                      int bodySize, char* kind, int (*callback)(int level, void* data),
                      std::map<std::string, std::string>* renamed = nullptr);
int import_type1_font_logged(const char* fontPath, const char* targetPath, const char* chaPath,
                             const char* afmPath, int bodySize, char* kind, ImportMessageProc callback,
                             std::map<std::string, std::string>* renamed = nullptr);
// One BE character (points x, y, kind; count points) with its advance wx in font units
// scaled already to the body: 0, 19 already present, or the record file's status.
int write_type1_be_char(const std::int32_t* points, int count, int characterNumber, double advance,
                        std::int16_t* fileBuffer, int bufferLength, char* mode, ImportMessageProc log);
