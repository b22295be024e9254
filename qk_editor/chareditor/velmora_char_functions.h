// Helpers shared by the character functions of the editor.
#pragma once
#include <string>

#include "char_functions.h"

class CVelmoraDoc;
class QKCharData;

namespace velmora {
// The font's BodySize; 15000 when the header holds 0 or there is no document.
int FontBodySize(const CVelmoraDoc* doc);
// The character of a font of another body set on this one: its points scaled by s about
// the origin, its edges and side bearings with them (truncated), its total width from
// those. Nothing changes when s is 1.
void ScaleToBody(QKCharData& c, double s);
// The improver's first tolerances, contouring's mode and the hidden-line operations
// are the editors' shared rules.
using editorkit::ContouringMode;
using editorkit::HiddenLineOperation;
using editorkit::ImproverStartValues;
// The scan import's files beside a font: the path with its extension replaced by
// ".SC", and with "TMP.QK" in place of its extension (the case of the path kept).
std::string ScanFilePath(const std::string& fontPath);
std::string TracedFilePath(const std::string& fontPath);
}  // namespace velmora
