// The glyph conversion of the TrueType run: reading a character with the components the
// layout table names, placing the components on the character's outline, converting the
// outline to quadratic TrueType points in font units and encoding the glyph (simple or
// composite) in glyf form into a record of the glyph map.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_records.h"
#include "glyph_map.h"

struct QI_FILE;
struct ControlValueRecord;

constexpr int kMaxComponents = 100;

// The run's work areas: record 0 the character, 1 .. n its components, with the
// component offsets (source units) and flags; allocated on first use.
struct GlyphLoadAreas {
  std::vector<std::unique_ptr<CharacterRecord>> records;
  std::vector<float> x_offsets, y_offsets;
  std::vector<std::int16_t> flags;
  bool allocated() const { return !records.empty(); }
};

// Reads the character and its components (count in: the component numbers given; out:
// the components used, 0 for a simple glyph). 0, 17 memory, 18 a character that is not
// in the font, or the QI file status of a failed read of the character itself.
int load_glyph_outline(QI_FILE* font, long number, const std::int32_t* components, int& count,
                       GlyphLoadAreas& areas);

// Finds the component's contours in the base outline: 0 and the offsets (component box
// minimum less base box minimum, source units) when found; 1 to 3 when the contours were
// not identified, 4 when memory ran out. matched: the contours paired.
int place_component(const CharacterRecord& base, const CharacterRecord& component, float& x_offset,
                    float& y_offset, std::vector<int>& work, int& matched);

// The codes and name of a glyph to convert.
struct GlyphCodes {
  std::int32_t mac_code = -1;
  std::int32_t second_code = -1;
  std::int32_t unicode = -1;
  std::int32_t requested_index = -1;
  std::string name;
  std::int32_t variant = 0;
};

// Converts record 0 of the areas (with count components placed on it) into the next
// record of the map: 0, 7002, or the outline builder's status. A glyph equal to one
// already converted adds nothing. composite (out) tells whether a composite was written.
int convert_qi_glyph(GlyphLoadAreas& areas, int count, float conversion_parameter, float scale,
                     CharacterRecord& work, const ControlValueRecord* cv, const GlyphCodes& codes,
                     bool source_mode, GlyphMap& map, bool* composite = nullptr);
int convert_qb_glyph(GlyphLoadAreas& areas, int count, float conversion_parameter, float scale,
                     CharacterRecord& work, const ControlValueRecord* cv, const GlyphCodes& codes,
                     bool source_mode, GlyphMap& map, bool* composite = nullptr);

// The quadratic outline of a character in the work record (kinds 12 start, 14 off-curve,
// 15 on-curve; each contour closed by a repeat of its first point), rounded to font units,
// with its metrics. 0 or 17.
int build_qi_glyph_outline(const CharacterRecord& character, float conversion_parameter, float scale,
                           CharacterRecord& work, std::vector<int>& index_map);
int build_qb_glyph_outline(const CharacterRecord& character, float conversion_parameter, float scale,
                           CharacterRecord& work, std::vector<int>& index_map);

// Encodes the work record as a simple glyph into the glyph record: 0 or 7002.
int encode_simple_glyph(const ControlValueRecord* cv, CharacterRecord& work, bool source_mode,
                        GlyphRecord& record);
