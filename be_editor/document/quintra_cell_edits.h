// Quintra's width and side-bearing edit of the metrics windows: the shared edit with the
// BE rule for a new advance width, writing the character into the document's BE font at
// once and repainting the metrics table that takes the focus.
#pragma once
#include "cell_edits.h"

class CQuintraDoc;

namespace quintra {

// The run-time class of the metrics table repainted after an edit.
constexpr const char* kMetricsTableClass = "MetricsMain";

// A new edit (it deletes itself) over rect of parent for the advance width (field 0),
// LSB (1) or RSB (2) of a copy of the glyph. A failed write is told to the user.
editorkit::CCharNameEdit* NewCharNameEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text,
                                          QKCharData* glyph, int field, CQuintraDoc* doc);

}  // namespace quintra
