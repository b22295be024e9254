// In-place value edits of the metrics windows and the report lists: a kerning pair's
// value, a character's width or side bearing (saved into the font), the text of one
// list cell (reported to the list's owner). Each is made with new over the value the
// user clicked, commits when it loses the focus and then deletes itself.
#pragma once
#include <vector>

#include "afx_ctrl.h"
#include "afx_gdi.h"
#include "qk_char_data.h"

class CVelmoraDoc;

// One kerning pair record: left and right names of 20 characters, the value at byte 40.
constexpr int kKernPairRecord = 44;

// The kerning and side-bearing edits open now, each with the window it was made over;
// an edit leaves the list when it goes. A window that goes ends its open edits first.
struct OpenValueEdit {
  CEdit* edit;
  CWnd* owner;
};
std::vector<OpenValueEdit>& OpenValueEdits();
// Ends (as a loss of the focus does) every open edit made over the window.
void EndValueEdits(CWnd* owner);

// The value of one kerning pair of an array of pair records.
class CCharCodeEdit : public CEdit {
  DECLARE_DYNAMIC(CCharCodeEdit)
 public:
  CCharCodeEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, HGLOBAL kernPairs, int pair);
  int OnCreate() override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnKillFocus(CWnd* newWnd) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;
  // The value of a pair record (0 outside the array).
  static int PairValue(HGLOBAL pairs, int pair);

  HGLOBAL m_hKernPairs = nullptr;
  int m_nKernPair = 0;
  CString m_strOriginal;
  CRect m_rcEdit;
  static int s_bCommitting;  // a commit of this class runs
};

// The total width (field 0), left (1) or right (2) side bearing of a character; the
// character is saved into the font with the new value.
class CCharNameEdit : public CEdit {
  DECLARE_DYNAMIC(CCharNameEdit)
 public:
  CCharNameEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, QKCharData* glyph, int field,
                CVelmoraDoc* doc);
  int OnCreate() override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnKillFocus(CWnd* newWnd) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;
  // The metrics of a header for the value v of the field (T, L, R words and the edges).
  static void ApplyField(QKCharData& glyph, int field, int v);

  int m_nField = 0;
  QKCharData m_glyph;
  CVelmoraDoc* m_pDoc = nullptr;
  CString m_strOriginal;
  CRect m_rcEdit;
  static int s_bCommitting;

 private:
  CFont m_font;
};

// The text of one cell of a report list: reported with LVN_ENDLABELEDIT to the owner
// of the list (a null text when the edit was cancelled).
class CValueEdit : public CEdit {
  DECLARE_DYNAMIC(CValueEdit)
 public:
  CValueEdit(int item, int subItem, CString text);
  int OnCreate() override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnKillFocus(CWnd* newWnd) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;

  int m_nItem = 0;
  int m_nSubItem = 0;
  CString m_strText;
  int m_bCancel = 0;

 private:
  CWnd* m_pList = nullptr;
};
