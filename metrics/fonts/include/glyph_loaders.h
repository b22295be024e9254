// Glyph loading per font kind: locate the glyph in its source, count what it needs, lay
// the outline record out in the work buffer and read the glyph into it; "BS" and "QS"
// composites are assembled from their components. Also the reference stems of Type 1
// fonts that declare none.
#pragma once
#include <cstddef>
#include <cstdint>

#include "glyph_outline.h"

struct FontSource;

enum GlyphLoadStatus : int {
  kGlyphEmpty = 101,       // QI: empty or missing glyph
  kWrongSourceKind = 111,  // a loader called for a source of another kind
  kBufferTooSmall = 5000,
};

// What a loader is asked for.
struct GlyphLoad {
  int glyph = 0;          // code ("BS", "QS", Type 1), glyph index (TrueType), character number (QI)
  int y_size = 0;         // pixels; Type 1 glyphs below the overshoot-suppression size
  bool by_index = false;  // Type 1: glyph is a CharStrings index, not a code
};

// Each loader returns 0 or a status; header_end and total_size are those of the layout.
int load_bs_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* record, std::size_t buffer_size,
                    std::size_t* header_end, std::size_t* total_size);
int load_qs_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* record, std::size_t buffer_size,
                    std::size_t* header_end, std::size_t* total_size);
int load_type1_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* record, std::size_t buffer_size,
                       std::size_t* header_end, std::size_t* total_size);
int load_truetype_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* record, std::size_t buffer_size,
                          std::size_t* header_end, std::size_t* total_size);
int load_qi_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* record, std::size_t buffer_size,
                    std::size_t* header_end, std::size_t* total_size);

// The loader of the source's kind (1234 when the kind has none).
int load_outline_of_kind(FontSource* s, const GlyphLoad& g, GlyphOutline* record, std::size_t buffer_size,
                         std::size_t* header_end, std::size_t* total_size);

// "BS" and "QS" composites: every component loaded into its slot, transformed (mirror,
// quarter turns, 2.12 scales, placement) and appended. Return 0, 100 when the components
// use different coordinate codings, or the status of a lookup, the layout or a component.
int assemble_bs_composite(FontSource* s, const unsigned char* data, std::size_t length, int code,
                          GlyphOutline* record, std::size_t buffer_size, std::size_t* header_end,
                          std::size_t* total_size);
int assemble_qs_composite(FontSource* s, const unsigned char* data, std::size_t length, int code,
                          GlyphOutline* record, std::size_t buffer_size, std::size_t* header_end,
                          std::size_t* total_size);

// Clears a record for a new glyph of the format: no components, edges or hints, glyph
// number 0xFFFF, one edge group.
void reset_glyph_outline(GlyphOutline* outline, int format);

// Moves one axis by delta (mode 1) or by the delta of the axis's scaling state (other
// modes); with edge_flag the absolute edges move too.
void shift_outline_axis(GlyphOutline* outline, OutlineAxis* axis, std::int16_t* minimum, std::int16_t* maximum,
                        std::int32_t* delta, int edge_flag, int mode, int zone_flag);

// Sizes of "BS" and "QS" glyph data: edges per group, points, contours, groups, zones and
// the coordinate coding (one-byte references) of "BS" data. Return 0 or 100.
int size_bs_glyph(const unsigned char* header, const unsigned char* data, std::size_t length, int little,
                  OutlineSizing* sizing, int* one_byte_refs);
int size_qs_glyph(const unsigned char* header, const unsigned char* data, std::size_t length, OutlineSizing* sizing);

// Fills StemSnapV and StemSnapH of a Type 1 font without stem declarations from the
// edges of its "D".
void build_reference_stems(FontSource* s, unsigned char* buffer, std::size_t buffer_size);
