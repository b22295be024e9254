// Process-wide state of the font-file functions.
#include "lodrix.h"
#include "qi_access.h"

// ReadChar sets this before each rwbqi_ call, so it changes with the font being read.
QI_FILE* qi_current_file = nullptr;

namespace lodrix {
WorkAreas work_areas;

// Buffers only grow. A resize may move them, so pointers taken earlier must be fetched again, as
// Temp::Fit does.
void WorkAreas::fit(std::size_t area_words, bool with_point_words) {
  if (header.size() < 100) header.resize(100);
  if (area.size() < area_words) area.resize(area_words);
  if (with_point_words && point_words.size() < static_cast<std::size_t>(kTempPointWords))
    point_words.resize(kTempPointWords);
  if (kinds.size() < static_cast<std::size_t>(kTempPoints)) {
    kinds.resize(kTempPoints);
    x.resize(kTempPoints);
    y.resize(kTempPoints);
  }
}
}  // namespace lodrix
