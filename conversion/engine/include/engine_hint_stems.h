// Hint input of a character for the stem and counter finder: the outline byte form
// ("extbs"), its decoding into hint point records, the stem hints and ghost stems of a
// character, the counter groups between its stems, and the counter stems that the QB run
// adds to its hint table (kinds 18 and 19).
//
// Everything works on the caller's arrays; the finder's working storage lives in a
// StemCounterStorage object that the caller owns (one per user, so a QB run and a Type 1
// writer never share it).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine_records.h"

// One point of the decoded outline. Kinds: 12 contour start, 13 on-curve point,
// 14 Bezier control point, -1 contour end (repeats the start point).
struct HintPoint {
  std::int16_t dx = 0, dy = 0;  // difference to the previous record
  std::int16_t x = 0, y = 0;
  std::int16_t kind = 0;
  std::int16_t hstem = 0, vstem = 0;  // 1-based stem numbers, 0 none
  std::uint16_t link = 0;             // 0, or a zone link
  std::int16_t spare[3] = {0, 0, 0};
};

// A stem: position (bottom or left edge) and width.
struct HintStem {
  std::int16_t position = 0;
  std::int16_t width = 0;
};

inline constexpr int kHintStemMax = 250;     // stems per direction
inline constexpr int kHintPairMax = 249;     // pairs per hint pair list
inline constexpr int kEdgeIntervalMax = 24;  // intervals per stem edge
inline constexpr int kCounterWordMax = 100;  // counter-group words of the QB run
inline constexpr int kCounterStemMax = 100;  // decoded counter stems of the QB run

// Zone links of the four global zones (cap height, x-height, baseline, descender).
inline constexpr std::uint16_t kZoneLink[4] = {0xFFFE, 0xFFFD, 0xFFFF, 0xFFFC};

// The stem hint pairs of one direction: point indices or zone links (the vertical list
// also the value W for the line x = W). Pairs beyond kHintPairMax are not recorded.
struct HintPairList {
  std::uint16_t count = 0;
  std::array<std::array<std::uint16_t, 2>, kHintPairMax> pairs{};
  void Add(std::uint16_t a, std::uint16_t b) {
    if (count < kHintPairMax) pairs[count++] = {a, b};
  }
};

// 0, point count N, advance width, left side bearing, width W, ymin, ymax.
using HintCharMetrics = std::array<std::int16_t, 7>;
// Font words: 58 cap height, 59 x-height, 60 descender (zone heights), 62 units per em.
using HintFontWords = std::array<std::int16_t, 80>;
// Zone words: 0 overshoot allowance, 12 baseline height.
using HintZoneWords = std::array<std::int16_t, 13>;

// Working storage of find_stem_counters: two edge lists a stem (bottom/top or
// left/right), each up to kEdgeIntervalMax intervals and the covered length.
struct StemEdgeList {
  int count = 0;  // endpoints in use
  std::array<std::int32_t, 2 * kEdgeIntervalMax> ends{};
  std::int32_t covered = 0;
};
struct StemCounterStorage {
  std::array<std::array<StemEdgeList, 2>, kHintStemMax> h{}, v{};
};

// ---- the outline byte form

// Flat point arrays of a character for the encoder, with their flag words and zone links
// (-1 none), and the two stem hint pair lists from its hint table.
void convert_fogl_zones(const CharacterRecord& record, std::span<std::int16_t> kinds, std::span<float> x,
                        std::span<float> y, std::span<std::uint16_t> flags, std::span<std::int32_t> links,
                        int build_pairs, HintPairList& horizontal, HintPairList& vertical);

// Encodes the arrays into the byte form (appended to an empty buffer): status 0, or 11
// (a flag word with bits of 0x1F00), 13 (a contour's start and last point carry different
// zone links), 15 (a zero link); a failed encoding stores no length. Bytes 0-1 hold the
// length (0 when it exceeds 16 bits; the buffer's size is the length then). The flag
// words and links of contour starts take those of their contours' last points.
int intbs2extbs(std::span<const float> x, std::span<const float> y, std::span<std::uint16_t> flags,
                std::span<std::int32_t> links, int point_count, std::vector<std::uint8_t>& buffer,
                int link_limit, int two_byte_links, std::span<std::int32_t> rounded_x,
                std::span<std::int32_t> rounded_y);
// The flags of one point entry (0xFF00 set for a contour start); dx and dy become their
// magnitudes.
int encode_point_flags(int flag_word, int& dx, int& dy);
// Writes one point entry; returns the new output position (the buffer's size).
std::size_t write_point_bytes(int flags, int extra, int dx, int dy, std::int32_t link, int two_byte_links,
                              std::vector<std::uint8_t>& buffer, int link_limit, int& status);

// Decoder state: the current contour's flags byte, the current position, the first-contour
// flag, the start point and the last point. A fresh decode starts at 3, 3, 1, 0...
struct ExtbsDecoderState {
  int flags_position = 3;
  int position = 3;
  int first_contour = 1;
  int start_x = 0, start_y = 0;
  int last_x = 0, last_y = 0;
};
// Decodes the byte form (its first `length` bytes) into one record a point of the encoded
// arrays; the caller zeroes the records. Returns 0, or 1 when the form is damaged (a
// position beyond the length or the data, more records than the records hold).
int decode_extbs_points(std::span<const std::uint8_t> bytes, std::span<HintPoint> records,
                        ExtbsDecoderState& state, int point_count, int allowance, int length);
// One coordinate delta as the flags byte describes it; false when its bytes lie beyond
// `length`.
bool read_delta_field(std::span<const std::uint8_t> bytes, int zero_bit, int wide_bit, int sign_bit,
                      int flags_position, int& position, int& value, int length);

// ---- stems and counters

// The horizontal and vertical stems of a character (sorted), with ghost stems at the
// zones unless ghosts_off; every point gets the numbers of the stems it lies on. Always 0.
int find_hint_stems(std::span<HintPoint> points, const HintCharMetrics& metrics, const HintFontWords& font,
                    int ghosts_off, const HintPairList& horizontal, const HintPairList& vertical,
                    const HintZoneWords& zones, std::span<HintStem, kHintStemMax> hstems,
                    std::span<HintStem, kHintStemMax> vstems, int link_stems);
// The counter groups of a character as counter-group words (at most words.size(); a group
// that does not fit is not written). Always 0.
int find_stem_counters(std::span<const HintPoint> points, int point_count, std::span<const HintStem> hstems,
                       std::span<const HintStem> vstems, std::span<std::int16_t> words, int& word_count,
                       StemCounterStorage& storage);
// The free length between two facing stem edges (see find_stem_counters), -1 when every
// overlap holds a point, 0 when they do not overlap.
int horizontal_counter_gap(std::span<const HintPoint> points, int point_count, int upper, int lower,
                           const StemCounterStorage& storage, int low, int high);
int vertical_counter_gap(std::span<const HintPoint> points, int point_count, int left, int right,
                         const StemCounterStorage& storage, int low, int high);
void sort_ints(std::int32_t* values, int count);
int compare_stem_keys(const void* a, const void* b);

// The stems that counter-group words describe: direction (1 horizontal, 2 vertical),
// group number (from 1), low and high edge; at most the outputs' size.
void decode_counter_groups(std::span<const std::int16_t> words, std::span<std::int16_t> directions,
                           std::span<std::int16_t> groups, std::span<std::int16_t> lows,
                           std::span<std::int16_t> highs, int& stem_count, int& group_count);
// Replaces hint kinds 18 and 19 of the record by the decoded counter stems that a stem
// hint of the record names by its two points. 0, or 17 when memory runs out.
int store_counter_stems(CharacterRecord& record, int stem_count, std::span<const std::int16_t> directions,
                        std::span<const std::int16_t> groups, std::span<const std::int16_t> lows,
                        std::span<const std::int16_t> highs);

// ---- the counter pass of QB runs

using CounterHintCallback = int (*)(int level, const char* text);
// Reads a stored QB character back, finds its stems and counter groups at 1000 units per
// em and stores it again with hint kinds 18 and 19; its points stay as stored. Status 0,
// 17 when a record cannot be made, or the status of reading or storing the character.
// Lines about characters left without counter hints go through the callback (may be null).
void add_qb_counter_hints(QI_FILE* file, long number, int contour_count, int point_count, int& status,
                          StemCounterStorage& storage, CounterHintCallback callback = nullptr);
// The counter stems of a character held in a record (the pass's work on the character it
// read back): the record is brought to 1000 units per em by the font's body size and gets
// hint kinds 18 and 19. 0, or 17 when memory runs out.
int add_counter_stems_to_record(CharacterRecord& record, const QI_METRICS& font, long number,
                                StemCounterStorage& storage, CounterHintCallback callback = nullptr);
