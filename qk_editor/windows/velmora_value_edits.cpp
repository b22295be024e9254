// Velmora's width and side-bearing edit: the character written through Lodrix.
#include "velmora_value_edits.h"

#include <cstring>

#include "lodrix.h"
#include "velmora_app.h"

namespace {
// Builds the callback through which the shared edit saves a changed character; it captures the raw
// document pointer, so the document must outlive the edit, and without a document the Writer is
// empty.
editorkit::CCharNameEdit::Writer WriterOf(CVelmoraDoc* doc) {
  if (!doc) return nullptr;
  return [doc](QKCharData& glyph) {
    char previous[5];
    std::memcpy(previous, doc->m_file.m_szCommand, 5);
    // Exactly these five bytes are replaced, so copying five back restores the command.
    std::memcpy(doc->m_file.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&doc->m_file, static_cast<std::uint16_t>(glyph.m_header[3]), &glyph);
    std::memcpy(doc->m_file.m_szCommand, previous, 5);
  };
}
}  // namespace

CCharNameEdit::CCharNameEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, QKCharData* glyph,
                             int field, CVelmoraDoc* doc)
    : editorkit::CCharNameEdit(parent, rect, style, id, text, glyph, field, WriterOf(doc), WidthRule::HalfToEachSide),
      m_pDoc(doc) {}
