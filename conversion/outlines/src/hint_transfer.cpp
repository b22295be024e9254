// Carries a glyph's hint table from its source points over to its converted points.
#include <new>
#include <vector>

#include "engine_records.h"
#include "quadratic_outlines.h"

namespace {

// Which words of an entry of the kind are point indices (a bit a word).
unsigned point_words(int kind) {
  switch (kind) {
    case 1: case 2: case 6: case 7: case 13: case 20: case 21:
      return 0x1;  // one point
    case 3: case 8: case 14:
      return 0x1;  // point and value
    case 15:
      return 0x3;  // two points and two values
    case 22: case 23: case 24: case 25: case 26:
      return 0xF;  // four points
    default:
      return 0x3;  // two points and a value
  }
}

}  // namespace

int transfer_hint_table(const HintTable& source, HintTable& target, const int& count,
                        const int* source_index) {
  try {
    // The first converted point of every source point.
    std::vector<int> first_of;
    for (int i = 0; i < count; ++i) {
      const int s = source_index[i];
      if (s < 0) continue;
      if (first_of.size() <= std::size_t(s)) first_of.resize(std::size_t(s) + 1, -1);
      if (first_of[std::size_t(s)] < 0) first_of[std::size_t(s)] = i;
    }
    bool dropped = false;
    std::vector<std::int16_t> entry;
    for (int k = 0; k < kHintKinds; ++k) {
      const HintList& from = source.lists[k];
      HintList& to = target.lists[k];
      to.kind = from.kind;
      to.entry_bytes = from.entry_bytes;
      to.count = 0;
      const int words = from.Words();
      if (words <= 0) continue;
      const unsigned points = point_words(from.kind);
      entry.assign(std::size_t(words), 0);
      const int entries = std::min<int>(from.count, int(from.entries.size() / std::size_t(words)));
      for (int e = 0; e < entries; ++e) {
        const std::int16_t* src = from.Entry(e);
        bool keep = true;
        for (int w = 0; w < words; ++w) {
          entry[std::size_t(w)] = src[w];
          if (w < 4 && (points >> w) & 1) {
            const int p = src[w];
            const int q = p >= 0 && std::size_t(p) < first_of.size() ? first_of[std::size_t(p)] : -1;
            if (q < 0 || q > 0x7FFF) {
              keep = false;
              break;
            }
            entry[std::size_t(w)] = static_cast<std::int16_t>(q);
          }
        }
        if (!keep) {
          dropped = true;
          continue;
        }
        if (grow_hint_list(to, entry.data()) != 0) return 17;
      }
    }
    return dropped ? -1 : 0;
  } catch (const std::bad_alloc&) {
    return 17;
  }
}
