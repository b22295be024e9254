// Helpers shared by the character functions of the editor.
#pragma once
#include <string>

class CVelmoraDoc;
class QKCharData;

namespace velmora {
// The font's BodySize; 15000 when the header holds 0 or there is no document.
int FontBodySize(const CVelmoraDoc* doc);
// The character of a font of another body set on this one: its points scaled by s about
// the origin, its edges and side bearings with them (truncated), its total width from
// those. Nothing changes when s is 1.
void ScaleToBody(QKCharData& c, double s);
// The improver's first tolerances for a body size, in the improver's order: curves,
// extrema, double points and channel body / 1000, peaks 5, tiny contours
// 10 (body / 15000)^2.
void ImproverStartValues(int body, float tolerances[6]);
// Contouring's mode: 1 corners kept or 2 cut, plus 10 with overlaps removed or 30 kept.
int ContouringMode(int cutCorners, int removeOverlaps);
// The hidden-line operation of the dialog's choice (0 "Union" .. 3 "2 - 1").
int HiddenLineOperation(int choice);
// The scan import's files beside a font: the path with its extension replaced by
// ".SC", and with "TMP.QK" in place of its extension (the case of the path kept).
std::string ScanFilePath(const std::string& fontPath);
std::string TracedFilePath(const std::string& fontPath);
}  // namespace velmora
