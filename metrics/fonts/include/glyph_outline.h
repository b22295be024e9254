// The common glyph outline record of the run library's loaders and glyph scaler: 16-bit
// coordinates, point kinds, contour ends, metrics, hint records on points and groups of x
// and y edges that tie hinted points to other points or to the font's zone values. The
// record sits at the start of a caller's work buffer; its arrays are carved from the rest
// of the buffer for the counts of one glyph, and every loader writes only inside them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "byte_reader.h"

struct FontSource;

// Hint record: seven words (and one of padding) per hinted point.
struct HintRecord {
  std::uint16_t hint = 0;       // hint byte
  std::uint16_t flags = 0;      // record flags (below)
  std::int16_t point = -1;      // point index, -1 a free record
  std::uint16_t reference = 0;  // point index, or zone index with kRecordZone
  std::int16_t fit[3] = {0, -1, 0};
  std::int16_t pad = 0;
};

enum HintByteBits : std::uint16_t {
  kHintXAxis = 4,
  kHintReference = 8,
  kHintRunBreak = 16,
  kHintStemEdge = 32,
  kHintEdge = 64,
  kHintSkipUnit = 128,
};

enum HintRecordFlags : std::uint16_t {
  kRecordRunStart = 1,
  kRecordRunEnd = 2,
  kRecordZone = 8,
  kRecordFitted = 16,
  kRecordNextGroup = 32,
};

struct Edge {
  std::int16_t value = 0;       // point index before resolving, the distance after
  std::uint16_t reference = 0;  // point index, then edge index, or zone index
  std::int16_t stem_class = -1;
  std::uint16_t flags = 0;
};

enum EdgeFlags : std::uint16_t {
  kEdgeKindMask = 3,
  kEdgeZoneEdge = 0x100,
  kEdgePosition = 0x200,
  kEdgeOvershootSuppressed = 0x400,
  kEdgeOvershootKept = 0x800,
  kEdgeAnchor = 0x2000,
  kEdgeAbsolute = 0x4000,
  kEdgeZoneReference = 0x8000,
};

struct EdgeGroup {
  std::int16_t count = 0;
  Edge* edges = nullptr;
};

// The grid fitter's scaling state of one axis.
struct AxisScaling {
  std::int32_t divisor = 1;
  std::int32_t offset = 0;
  std::int32_t shift = 0;
  std::int32_t reserved = 0;
};

struct OutlineAxis {
  std::int16_t* coord = nullptr;   // point coordinates
  EdgeGroup* groups = nullptr;     // one per edge group of the outline
  std::int16_t zone_count = 0;
  std::int16_t* zones = nullptr;
  AxisScaling scaling;
  // What the layout carved: edges per group, zone values.
  std::int32_t edge_capacity = 0;
  std::int32_t zone_capacity = 0;
};

// Point kinds.
enum OutlinePointKind : std::int16_t {
  kOffCurve = 0,
  kOnCurve = 1,
  kQkStart = 12,
  kQkCorner = 13,
  kQkCurve = 14,
  kQkTangent = 15,
};

struct GlyphOutline {
  std::int16_t format = 0;  // 0 "BS", 2 "QS", 3 Type 1, 4 TrueType, 6 QI
  std::int16_t prep[2] = {0, 0};
  std::uint16_t glyph = 0;
  std::int16_t class_word = 0;
  std::int16_t point_count = 0;
  std::int16_t advance = 0, lsb = 0, bbox_width = 0, rsb = 0;
  std::int16_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::int16_t extra[2] = {0, 0};
  std::int16_t metrics_from_component = 0;
  OutlineAxis x, y;
  std::int16_t* group_contours = nullptr;  // contours per edge group
  std::int16_t* contour_ends = nullptr;    // last point of each contour
  std::int16_t* contour_hints = nullptr;   // hint records per contour
  std::int16_t hint_total = 0;
  std::int16_t contour_count = 0;
  std::int16_t group_count = 1;
  std::int16_t group_count2 = 1;
  std::int16_t* kinds = nullptr;
  HintRecord* hints = nullptr;
  // Set by the caller below the font's overshoot-suppression size (Type 1).
  std::int16_t small_size = 0;
  std::int16_t zone_marker = 0;
  std::int16_t coordinate_class = 0;  // 1, 2, 4, 8 or 16 (size class)
  // Component slots of a "BS" or "QS" composite.
  std::int16_t component_count = 0;
  GlyphOutline* components = nullptr;
  // Capacities the layout carved; the loaders never write past them.
  std::int32_t point_capacity = 0;
  std::int32_t contour_capacity = 0;
  std::int32_t group_capacity = 0;
  std::int32_t hint_capacity = 0;
  std::int32_t component_capacity = 0;
  std::uint32_t* point_words = nullptr;  // per-point words of the scaler
  std::int16_t* point_aux = nullptr;     // per-point work words of the scaler
};

// Bytes the record itself takes at the start of the work buffer (and each component slot).
constexpr std::size_t kOutlineHeaderBytes = (sizeof(GlyphOutline) + 15) / 16 * 16;

// The loaders' sizing record: A and B the x and y edges of a group, C contours, K edge
// groups, P points, E and F the y and x zone values, H hint records; X and Y further
// entries per list of the axis blocks (words 12 and 13).
struct OutlineSizing {
  std::int16_t A = 0, B = 0, C = 0, K = 0, P = 0, E = 0, F = 0, H = 0;
  std::int16_t qi_links = 0, qi_points = 0, reserved = 0;
  std::int16_t X = 0, Y = 0;
};

// Byte-order reads through the suite's byte reader; little non-zero: the lowest byte first.
inline std::uint32_t get_u32(const unsigned char* p, int little) { return byteio::load_u32(p, little != 0); }
inline std::uint16_t get_u16(const unsigned char* p, int little) { return byteio::load_u16(p, little != 0); }
inline std::int16_t get_i16_le(const unsigned char* p) { return byteio::load_s16le(p); }
inline std::int16_t get_i16_be(const unsigned char* p) { return byteio::load_s16be(p); }
inline std::int16_t get_i16(const unsigned char* p, int little) { return little ? get_i16_le(p) : get_i16_be(p); }

// Lays the record out at the start of the buffer for the counts of one glyph of a source
// kind (components: the composite's component count, 0 for a single glyph). E grows by 4
// in the sizing record. Returns 0, or 5000 when the buffer is too small (outputs unset).
int layout_outline_record(GlyphOutline* record, int kind, int components, std::size_t buffer_size,
                          std::size_t* header_end, std::size_t* total_size, OutlineSizing* sizing);

// Carves one axis block at the cursor: n edge groups of m edges (and e further entries),
// k zone values. Advances the cursor.
void layout_axis_block(OutlineAxis* axis, unsigned char** cursor, int n, int m, int k, int e);

// The edge structure of the reference edges: each list lacking an edge at one of the three
// reference positions gets one (only when the count word is at least 4).
struct ReferenceEdges {
  std::int16_t count = 0;
  std::int16_t values[3] = {0, 0, 0};
};
void add_reference_edges(GlyphOutline* record, const ReferenceEdges* edges);

// Resolves one edge group against the axis's coordinates and zone values: absolute and
// zone edges first, then the edges that refer to placed ones; every point index becomes a
// distance. Returns 0, or 113 when the group cannot be resolved.
int resolve_edges(EdgeGroup* group, const std::int16_t* coord, int point_count, const std::int16_t* zones,
                  int zone_count);

// "BS" and "QS" glyphs. The header view is the file's header (its zones), the data the
// glyph's data; one_byte_refs tells the reference format of "BS" data. The data length
// bounds every read. Return 0, 100 (bad point data) or 113 (unresolvable edges).
int read_bs_glyph(const unsigned char* header, const unsigned char* data, std::size_t length, int little,
                  std::uint16_t glyph, GlyphOutline* outline, int one_byte_refs);
int read_qs_glyph(const unsigned char* header, const unsigned char* data, std::size_t length, std::uint16_t glyph,
                  GlyphOutline* outline);

// Big-endian "BS" and "QS" files converted in place (the byte-order marker stays). Return
// 0, or 1 when a structure runs past the image (the image is then unusable).
int convert_bs_file(unsigned char* image, long length);
int convert_qs_file(unsigned char* image, long length);

// The zone values of a "BS" or "QS" file header into the record (false: no room).
bool read_header_zones(const unsigned char* header, GlyphOutline* outline);

// The next free hint record for a point in point order of the records from first on,
// created when missing (null when the record array is full).
HintRecord* hint_record_for(GlyphOutline* outline, int first, int point, bool create);
