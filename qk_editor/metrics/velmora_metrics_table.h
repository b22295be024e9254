// Velmora's Metrics Table: the shared dialog on template 521.
#pragma once
#include "metrics_table_dlg.h"

class CVelmoraDoc;

constexpr UINT IDD_METRICS_TABLE = 521;

namespace velmora {
// Template 521 and the icons 128 and 130.
void RegisterMetricsTableResources();
// Writes the character into the font under its number: 0, or the write status.
int WriteMetricsCharacter(CVelmoraDoc* doc, QKCharData& glyph);
using editorkit::ApplyMetricsValue;
using editorkit::ShortenToWidth;
}  // namespace velmora
