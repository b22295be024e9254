// Velmora's in-place value edits: the shared ones, with the width and side-bearing edit
// writing through Velmora's font file.
#pragma once
#include "cell_edits.h"

class CVelmoraDoc;

using editorkit::kKernPairRecord;
using editorkit::OpenValueEdit;
using editorkit::OpenValueEdits;
using editorkit::EndValueEdits;
using CCharCodeEdit = editorkit::CCharCodeEdit;
using CValueEdit = editorkit::CValueEdit;

// The total width (field 0), left (1) or right (2) side bearing of a character; the
// character is saved into the document's font with the new value, half of a change of
// the total width going to each side bearing.
class CCharNameEdit : public editorkit::CCharNameEdit {
 public:
  CCharNameEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, QKCharData* glyph, int field,
                CVelmoraDoc* doc);
  static void ApplyField(QKCharData& glyph, int field, int v) {
    editorkit::CCharNameEdit::ApplyField(glyph, field, v, WidthRule::HalfToEachSide);
  }
  CVelmoraDoc* m_pDoc = nullptr;
};
