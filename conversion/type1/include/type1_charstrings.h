// Charstrings of the Type 1 generator: the prepared outline of a QI or QB character, the
// conversion of its hint point records into an encrypted Type 1 charstring (appended to
// the CharStrings text as "/name len RD bytes ND\n") or, for the parts of composite
// characters, into a subroutine (appended to the Subrs text as "dup n len RD bytes
// NP\n"), the five standard subroutines, the composite detection, the charstring number
// coding and the charstring encryption of the published Type 1 format.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine_hint_stems.h"
#include "engine_records.h"
#include "type1_hints.h"

inline constexpr int kT1CharstringMax = 50000;        // plain bytes of one charstring
inline constexpr std::size_t kT1CharStringsTextMax = 1750000;
inline constexpr std::size_t kT1SubrsTextMax = 200000;
inline constexpr int kT1ByteStreamRefused = 4343;     // a byte stream without its first white vector
inline constexpr int kT1CharacterLeftOut = 0xffff;    // no memory for a part, or a charstring too long
inline constexpr std::uint16_t kT1CharstringKey = 4330;  // the published start key

// ---- number coding and encryption

// Appends one number in the charstring coding: -107..107 one byte, 108..1131 and
// -1131..-108 two bytes, others 255 and four bytes big-endian.
void encode_charstring_number(int v, std::vector<std::uint8_t>& out);
// v with the divisor d: d 1 gives v, v divisible by d gives v / d, else [v d div].
void encode_scaled_number(int v, int d, std::vector<std::uint8_t>& out);
// Appends an operator (codes of 32 and more are the escaped ones: 12, code - 32).
void encode_charstring_operator(int code, std::vector<std::uint8_t>& out);

// The charstring encryption (r = 4330 at the start of each charstring; c1 52845,
// c2 22719): the cipher byte of b, the key advanced.
std::uint8_t charstring_encrypt_byte(std::uint8_t b, std::uint16_t& key);
void reset_charstring_key(std::uint16_t& key);
// Encrypts a whole plain charstring (its lenIV leading bytes included) from a fresh key.
std::vector<std::uint8_t> encrypt_charstring(std::span<const std::uint8_t> plain);

// Operator codes (escaped operators as 32 + second byte).
namespace t1op {
inline constexpr int hstem = 1, vstem = 3, vmoveto = 4, rlineto = 5, hlineto = 6, vlineto = 7,
                     rrcurveto = 8, closepath = 9, callsubr = 10, return_ = 11, hsbw = 13, endchar = 14,
                     rmoveto = 21, hmoveto = 22, vhcurveto = 30, hvcurveto = 31, vstem3 = 32 + 1,
                     hstem3 = 32 + 2, div = 32 + 12, callothersubr = 32 + 16, pop = 32 + 17,
                     setcurrentpoint = 32 + 33;
}

// ---- texts of the font program

// A text that entries are appended to; an entry that does not fit in the limit leaves the
// text as it was and sets full (the run then ends the conversion).
struct T1EntryText {
  std::string bytes;
  std::size_t limit = 0;
  int entries = 0;
  bool full = false;
  explicit T1EntryText(std::size_t max = 0) : limit(max) {}
  // Appends the entry; false (and full) when it does not fit.
  bool Append(const std::string& entry);
};

// The five standard subroutines (0 to 4) at the start of the Subrs text.
void write_standard_subrs(T1EntryText& subrs, int lenIV);

// ---- prepared outlines

// The prepared outline of a character: kinds 12 start, 13 corner, 14 Bezier control
// point, 15 on-curve point; integral x, y in the run's units; the contour directory; the
// hint table renumbered to the new points; advance (total width), lsb, width (box
// width), rsb, xmin, xmax, ymin, ymax. 0 or 17 (no memory, or more points than the
// approximation may write).
int prepare_qi_outline(const CharacterRecord& character, float tolerance, float scale, CharacterRecord& prepared);
int prepare_qb_outline(const CharacterRecord& character, float scale, CharacterRecord& prepared);

// Composite detection: each contour of the component must match one of the composite's
// contours (in order; box sizes and last points within 3, the same corner or smooth
// closing with angles within 0.1, all box offsets within 3 of the first). 0 and the box
// offset (component - composite) when every contour matches, else 1.
int match_component_contours(const CharacterRecord& composite, const CharacterRecord& component, int& x_offset,
                             int& y_offset);

// ---- charstrings

// Contour preparation of decoded hint point records (in place): the points of each
// contour reversed, a contour ending with a curve rotated to begin after its first line,
// the moves recomputed (a start relative to the last point written of the previous
// contour), the closing record given the start record's hint words.
void prepare_contours_t1(std::span<HintPoint> points, int count);

// One outline to convert: its byte stream (intbs2extbs) and header, where its x origin
// lies, its number, its hint pair lists (convert_fogl_zones) and, for a composite part,
// its offset as match_component_contours found it.
struct T1OutlinePart {
  std::span<const std::uint8_t> bytes;
  HintCharMetrics header{};  // 0, point count, total width, lsb, box width, ymin, ymax
  int xmin = 0;              // the prepared outline's xmin (x 0 of the byte stream)
  long number = 0;
  const HintPairList* horizontal = nullptr;
  const HintPairList* vertical = nullptr;
  int x_offset = 0, y_offset = 0;
};

// The engine values the stem finder reads.
struct T1EngineWords {
  HintFontWords font{};   // 58 cap height, 59 x-height, 60 descender, 62 units per em (1000)
  HintZoneWords zones{};  // 0 overshoot allowance, 12 baseline
  int ghosts_off = 0;
  int link_stems = 1;
};

struct T1HintSettings {
  bool hinting = true;
  bool pruning = false;
  bool counter_control = false;
};

// A converted component: its character number, subroutine, start and end point (in the
// component's byte-stream frame).
struct T1ComponentNode {
  long number = 0;
  int subr = 0;
  int start_x = 0, start_y = 0;
  int end_x = 0, end_y = 0;
  int xmin = 0;  // x origin of the component's frame
};

// State of one conversion: set first_character at its start; the first character clears
// the component list and writes the standard subroutines; ".notdef" frees the list.
struct T1CharstringState {
  bool first_character = true;
  std::vector<T1ComponentNode> components;
  int subrs_counter = 4;  // number of the last subroutine written
  StemCounterStorage counter_storage{};
  int last_status = 0;  // status of the part last converted
};

// Outline of one part as the charstring writer sees it.
struct T1EncodedOutline {
  std::vector<HintPoint> points;
  int count = 0;
  T1StemList hstems, vstems;
  std::vector<T1HintGroup> hgroups, vgroups;
  int hcount = 0, vcount = 0;
  std::vector<std::int16_t> counters;
};

// One character (or composite) into the CharStrings and Subrs texts. character is the
// character itself (its header gives hsbw); for a composite (composite true) base and
// accent are its parts, else they are not used. counters: the QB counter list
// (convert_qb_character_t1 in counter-control mode); the QI conversion finds its own.
// Status 0; 4343 (a byte stream without its first white vector: the part is not
// written, the caller reports it); 4345 (more than 100 hint groups); 4332 (no memory, or
// a text full: see the texts' full flags); 0xffff (no memory for a part, or a charstring
// over 50000 bytes). None of them ends the run, except a full text.
int convert_character_t1(const T1OutlinePart& character, const T1OutlinePart& base, const T1OutlinePart& accent,
                         const T1EngineWords& engine, T1EntryText& charstrings, T1EntryText& subrs,
                         const std::string& name, bool composite, const T1HintSettings& settings,
                         std::span<const std::int16_t> counters, T1CharstringState& state, int lenIV);
int convert_qb_character_t1(const T1OutlinePart& character, const T1OutlinePart& base,
                            const T1OutlinePart& accent, const T1EngineWords& engine, T1EntryText& charstrings,
                            T1EntryText& subrs, const std::string& name, bool composite,
                            const T1HintSettings& settings, std::span<const std::int16_t> counters,
                            T1CharstringState& state, int lenIV);

// One prepared outline into a charstring ("/name len RD ... ND\n" in charstrings) or, for
// a composite part (part true), a subroutine ("dup n len RD ... NP\n" in subrs, the
// Subrs counter raised; subr_number receives its number). header gives hsbw. Status 0,
// 4332 (a text full) or 0xffff (charstring over 50000 bytes).
int encode_outline_charstring(const T1EncodedOutline& outline, const HintCharMetrics& header, bool part,
                              const T1HintSettings& settings, const std::string& name, T1EntryText& charstrings,
                              T1EntryText& subrs, int& subrs_counter, int& subr_number, int lenIV);

// The charstring of a character drawn from component subroutines: hsbw, a move to the
// base's start and its subroutine, for a two-part composite a move to the accent's start
// and its subroutine, endchar. The offsets are the parts' (0 for a character that reuses
// its own subroutine); xmin is the character's x origin. 0 or 4332 (text full).
int write_composite_charstring(const HintCharMetrics& header, int xmin, const T1ComponentNode& base, int base_dx,
                               int base_dy, const T1ComponentNode* accent, int accent_dx, int accent_dy,
                               const std::string& name, T1EntryText& charstrings, int lenIV);
