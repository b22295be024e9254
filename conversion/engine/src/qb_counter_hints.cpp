// The counter pass of QB runs: a stored character is read back, its stems and counter
// groups are found at 1000 units per em, and it is stored again with its counter stems
// (hint kinds 18 and 19) and the coordinates it was stored with.
#include <cstdio>
#include <memory>
#include <string>

#include "engine_hint_stems.h"
#include "engine_qi_data.h"
#include "engine_values.h"

namespace {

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
  const std::string text = "character " + std::to_string(number) + ": " + why + ", it keeps no counter hints";
  cb(0, text.c_str());
}

}  // namespace

void add_qb_counter_hints(QI_FILE* file, long number, int contour_count, int point_count, int& status,
                          StemCounterStorage& storage, CounterHintCallback callback) {
  status = 0;
  RecordOwner work(new_character_record(std::max(contour_count, 1), std::max(point_count, 1)));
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
  const int body = file->metrics.em_size > 0 ? file->metrics.em_size : 15000;
  const int n = w.points.count;
  if (n < 2) return;
  const std::size_t un = static_cast<std::size_t>(n);
  // Work arrays sized by the character's point count.
  std::vector<std::int16_t> kinds(un);
  std::vector<float> x(un), y(un);
  std::vector<std::uint16_t> flags(un);
  std::vector<std::int32_t> links(un), rx(un), ry(un);
  std::vector<std::uint8_t> bytes;
  std::vector<HintPoint> records;
  const float f = 1000.0f / static_cast<float>(body);
  for (std::size_t i = 0; i < un; ++i) w.points.x[i] *= f, w.points.y[i] *= f;
  for (float* m : {&w.advance, &w.lsb, &w.width, &w.rsb, &w.xmin, &w.xmax, &w.ymin, &w.ymax}) *m *= f;
  auto hint_pairs = std::make_unique<std::array<HintPairList, 2>>();
  HintPairList& h = (*hint_pairs)[0];
  HintPairList& v = (*hint_pairs)[1];
  convert_fogl_zones(w, kinds, x, y, flags, links, 1, h, v);
  const HintCharMetrics metrics = {0,
                                   static_cast<std::int16_t>(n),
                                   static_cast<std::int16_t>(w.advance),
                                   static_cast<std::int16_t>(w.lsb),
                                   static_cast<std::int16_t>(w.width),
                                   static_cast<std::int16_t>(w.ymin),
                                   static_cast<std::int16_t>(w.ymax)};
  HintFontWords font{};
  font[58] = static_cast<std::int16_t>(static_cast<float>(file->metrics.cap_height) * f);
  font[59] = static_cast<std::int16_t>(static_cast<float>(file->metrics.x_height) * f);
  font[60] = static_cast<std::int16_t>(-static_cast<float>(file->metrics.distance) * f);
  font[62] = 1000;
  const HintZoneWords zones{};
  intbs2extbs(x, y, flags, links, n, bytes, -4, n > 251 ? 1 : 0, rx, ry);
  if (bytes.size() > kByteFormMax) {
    say(callback, number, "its outline is too long for the stem finder");
    return;
  }
  records.assign(un, HintPoint{});
  const int length = bytes.size() >= 2 ? load_int16(bytes.data()) : 0;
  ExtbsDecoderState state;
  if (length < 3 || decode_extbs_points(bytes, records, state, n, 4, length) != 0) {
    say(callback, number, "its outline cannot be read by the stem finder");
    return;
  }
  for (std::size_t i = 1; i < un; ++i)
    if (records[i].kind == -1) {
      records[i].dx = static_cast<std::int16_t>(records[i].x - records[i - 1].x);
      records[i].dy = static_cast<std::int16_t>(records[i].y - records[i - 1].y);
    }
  auto stems = std::make_unique<std::array<std::array<HintStem, kHintStemMax>, 2>>();
  if (find_hint_stems(records, metrics, font, 0, h, v, zones, (*stems)[0], (*stems)[1], 1) != 0) return;
  std::array<std::int16_t, kCounterWordMax> words{};
  int word_count = 0;
  find_stem_counters(records, n, (*stems)[0], (*stems)[1], words, word_count, storage);
  std::array<std::int16_t, kCounterStemMax> dirs{}, groups{}, lows{}, highs{};
  int stem_count = 0, group_count = 0;
  decode_counter_groups(std::span<const std::int16_t>(words.data(), static_cast<std::size_t>(word_count)), dirs,
                        groups, lows, highs, stem_count, group_count);
  if (store_counter_stems(w, stem_count, dirs, groups, lows, highs) != 0) {
    status = 17;
    return;
  }
  // The coordinates and metrics the character was stored with.
  for (std::size_t i = 0; i < un && i < c.points.x.size(); ++i) w.points.x[i] = c.points.x[i], w.points.y[i] = c.points.y[i];
  w.advance = c.advance, w.lsb = c.lsb, w.width = c.width, w.rsb = c.rsb;
  w.xmin = c.xmin, w.xmax = c.xmax, w.ymin = c.ymin, w.ymax = c.ymax;
  long stored = number;
  status = qi_character_io(3, file, w, stored);
  if (status != 0) std::printf("Error during write Whitestems \n");
}
