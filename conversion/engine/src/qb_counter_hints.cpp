// The counter pass of QB runs: a stored character is read back, its stems and counter
// groups are found at 1000 units per em, and it is stored again with its counter stems
// (hint kinds 18 and 19) and the coordinates it was stored with.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "engine_hint_stems.h"
#include "engine_qi_data.h"
#include "engine_values.h"

namespace {

// Frees the record on every way out of the function. Copying is disabled because two owners would
// free the same record twice.
struct RecordOwner {
  CharacterRecord* r = nullptr;
  explicit RecordOwner(CharacterRecord* p) : r(p) {}
  RecordOwner(const RecordOwner&) = delete;
  RecordOwner& operator=(const RecordOwner&) = delete;
  ~RecordOwner() { free_character_record(r); }
};

// The largest byte form the decoder's 16-bit positions reach.
constexpr std::size_t kByteFormMax = 32767;

void say(CounterHintCallback cb, long number, const char* why) {
  if (!cb) return;
  const std::string text = "character " + std::to_string(number) + ": " + why + ", it gets no counter stems";
  cb(0, text.c_str());
}

}  // namespace

// Leaves w scaled to 1000 units per em, so the caller has to put the coordinates and metrics back.
// A character whose outline cannot be processed is reported through the callback and gives 0; only
// a failure to store the stems gives 17.
int add_counter_stems_to_record(CharacterRecord& w, const QI_METRICS& font_metrics, long number,
                                StemCounterStorage& storage, CounterHintCallback callback) {
  const int n = std::min<int>(w.points.count, static_cast<int>(std::min(w.points.x.size(), w.points.y.size())));
  if (n < 2) return 0;
  const int body = font_metrics.em_size > 0 ? font_metrics.em_size : 15000;
  const std::size_t un = static_cast<std::size_t>(n);
  // Work arrays sized by the character's point count.
  std::vector<std::int16_t> kinds(un);
  std::vector<float> x(un), y(un);
  std::vector<std::uint16_t> flags(un);
  std::vector<std::int32_t> links(un), rx(un), ry(un);
  std::vector<std::uint8_t> bytes;
  std::vector<HintPoint> records;
  // With a body of 15000 the factor is 1/15, so a height of 10500 becomes 700. The fixed limits of
  // the stem code, such as 50 units of edge and a gap above 5, count in this scale.
  const float f = 1000.0f / static_cast<float>(body);
  for (std::size_t i = 0; i < un; ++i) w.points.x[i] *= f, w.points.y[i] *= f;
  for (float* m : {&w.advance, &w.lsb, &w.width, &w.rsb, &w.xmin, &w.xmax, &w.ymin, &w.ymax}) *m *= f;
  auto hint_pairs = std::make_unique<std::array<HintPairList, 2>>();
  HintPairList& h = (*hint_pairs)[0];
  HintPairList& v = (*hint_pairs)[1];
  convert_fogl_zones(w, kinds, x, y, flags, links, 1, h, v);
  // Clamping comes before the cast, because converting a float outside the 16-bit range is
  // undefined.
  auto word = [](float value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768.0f, 32767.0f));
  };
  // The order must match what find_hint_stems reads: the point count at 1, the width at 4, ymin at
  // 5 and ymax at 6.
  const HintCharMetrics metrics = {0, word(static_cast<float>(n)), word(w.advance), word(w.lsb), word(w.width),
                                   word(w.ymin), word(w.ymax)};
  HintFontWords font{};
  font[58] = word(static_cast<float>(font_metrics.cap_height) * f);
  font[59] = word(static_cast<float>(font_metrics.x_height) * f);
  font[60] = word(-static_cast<float>(font_metrics.distance) * f);
  // Makes the ghost width 20, the width that find_stem_counters leaves out for horizontal stems.
  font[62] = 1000;
  const HintZoneWords zones{};
  if (intbs2extbs(x, y, flags, links, n, bytes, -4, n > 251 ? 1 : 0, rx, ry) != 0) {
    say(callback, number, "its outline cannot be written for the stem finder");
    return 0;
  }
  if (bytes.size() > kByteFormMax) {
    say(callback, number, "its outline is too long for the stem finder");
    return 0;
  }
  records.assign(un, HintPoint{});
  // The first two bytes hold the length; a shorter buffer counts as length 0 and is rejected
  // below.
  const int length = bytes.size() >= 2 ? load_int16(bytes.data()) : 0;
  ExtbsDecoderState state;
  if (length < 3 || decode_extbs_points(bytes, records, state, n, 4, length) != 0) {
    say(callback, number, "its outline cannot be read by the stem finder");
    return 0;
  }
  // Closing records get their step from the record before, since find_stem_counters subtracts it
  // to find where the closing segment begins.
  for (std::size_t i = 1; i < un; ++i)
    if (records[i].kind == -1) {
      records[i].dx = static_cast<std::int16_t>(records[i].x - records[i - 1].x);
      records[i].dy = static_cast<std::int16_t>(records[i].y - records[i - 1].y);
    }
  auto stems = std::make_unique<std::array<std::array<HintStem, kHintStemMax>, 2>>();
  if (find_hint_stems(records, metrics, font, 0, h, v, zones, (*stems)[0], (*stems)[1], 1) != 0) return 0;
  std::array<std::int16_t, kCounterWordMax> words{};
  int word_count = 0;
  find_stem_counters(records, n, (*stems)[0], (*stems)[1], words, word_count, storage);
  std::array<std::int16_t, kCounterStemMax> dirs{}, groups{}, lows{}, highs{};
  int stem_count = 0, group_count = 0;
  decode_counter_groups(std::span<const std::int16_t>(words.data(), static_cast<std::size_t>(word_count)), dirs,
                        groups, lows, highs, stem_count, group_count);
  return store_counter_stems(w, stem_count, dirs, groups, lows, highs) != 0 ? 17 : 0;
}

void add_qb_counter_hints(QI_FILE* file, long number, int contour_count, int point_count, int& status,
                          StemCounterStorage& storage, CounterHintCallback callback) {
  status = 0;
  RecordOwner work(new_character_record(std::max(contour_count, 1), std::max(point_count, 1)));
  // The second copy is read only to keep the stored coordinates, as the first one is rescaled in
  // place. Multiplying back could bring rounding differences.
  RecordOwner copy(new_character_record(std::max(contour_count, 1), std::max(point_count, 1)));
  if (!work.r || !copy.r || !file) {
    status = 17;
    return;
  }
  CharacterRecord& w = *work.r;
  CharacterRecord& c = *copy.r;
  w.pair_lists = c.pair_lists = qi_pair_lists(*file);
  long n1 = number, n2 = number;
  if ((status = qi_character_io(1, file, w, n1)) != 0) return;
  if ((status = qi_character_io(1, file, c, n2)) != 0) return;
  if (w.points.count < 2) return;
  // On failure the function returns before writing, so it does not store the half-changed record.
  if ((status = add_counter_stems_to_record(w, file->metrics, number, storage, callback)) != 0) return;
  // The coordinates and metrics the character was stored with.
  for (std::size_t i = 0; i < w.points.x.size() && i < c.points.x.size(); ++i)
    w.points.x[i] = c.points.x[i], w.points.y[i] = c.points.y[i];
  w.advance = c.advance, w.lsb = c.lsb, w.width = c.width, w.rsb = c.rsb;
  w.xmin = c.xmin, w.xmax = c.xmax, w.ymin = c.ymin, w.ymax = c.ymax;
  long stored = number;
  // The record is written even when no counter was found. A failed write is printed and also stays
  // in status for the caller.
  status = qi_character_io(3, file, w, stored);
  if (status != 0) std::printf("Error during write Whitestems \n");
}
