// Metrics rescaling of a run to a number of units per em, and the code of a glyph name in
// a source's encoding vector.
#pragma once
#include <cstdint>

struct FontMetricsInfo;
struct KernPairList;
struct FontSource;

// Brings the record's metrics (held in body-size units) and the list's kern values to the
// target units per em; a record already at the target stays as it is.
void rescale_metrics(FontMetricsInfo* info, KernPairList* list, std::int16_t target);

// The code 0 to 255 of the name in the source's encoding vector, or -1.
std::int16_t encoding_code_of_name(const FontSource* source, const char* name);
