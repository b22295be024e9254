// Quintra's width and side-bearing edit.
#include "quintra_cell_edits.h"

#include "ui_services.h"
#include "quintra_doc.h"

namespace quintra {

editorkit::CCharNameEdit* NewCharNameEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text,
                                          QKCharData* glyph, int field, CQuintraDoc* doc) {
  editorkit::CCharNameEdit::Writer write;
  // Without a document the writer stays empty. The lambda keeps the bare pointer, so the document
  // must outlive the edit.
  if (doc)
    write = [doc](QKCharData& g) {
      // Going through an unsigned 16-bit value keeps numbers above 32767 positive: a word holding
      // -25536 is character 40000.
      const int number = static_cast<std::uint16_t>(g.m_header[3]);
      const int status = doc->WriteCharacter(number, g);
      if (status != 0) AfxMessageBox(doc->UnwrittenCharacterText(number, status).c_str(), MB_OK | MB_ICONSTOP);
    };
  auto* edit = new editorkit::CCharNameEdit(parent, rect, style, id, text, glyph, field, std::move(write),
                                            editorkit::CCharNameEdit::WidthRule::LeftTakesHalfBack);
  edit->m_strRepaintClass = kMetricsTableClass;
  return edit;
}

}  // namespace quintra
