// In-place value edits of the list windows: a kerning pair's value, a character's
// advance width or side bearing (written into the font at once), the text of one list
// cell (reported to the list's owner). Each is made with new over the value the user
// clicked, takes the focus with its whole text selected, commits when it loses the
// focus and then deletes itself. They share one base, CCellEdit.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_gdi.h"
#include "qk_char_data.h"

namespace editorkit {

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

// What the edits share: their font, the measure of their text, growing to the right
// while the text needs it, and handing the focus back to the window under them.
class CCellEdit : public CEdit {
  DECLARE_DYNAMIC(CCellEdit)
 public:
  // The font a window uses (null: the system's).
  static CFont* WindowFont(CWnd* wnd);
  // The extent of a text on a device context.
  static CSize TextExtent(CDC* dc, const std::string& text);
  // A rectangle of the control's client coordinates in screen coordinates.
  CRect ClientToScreenRect(CRect r) const;
  // Posts a message to the control.
  void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

 protected:
  // Shows the text, takes the focus and selects the whole text.
  void Begin(const CString& text);
  // Grows the right edge to the left edge + the width of the text and the suffix in the
  // font (+ extra), not beyond the parent's client area; from is the rectangle the
  // width is compared with (null: the current client area).
  void Grow(CFont* font, const std::string& suffix, int extra, const CRect* from);
  // Gives the focus to the parent window, which ends the edit.
  void EndToParent();
  // The keys that end the two metrics edits: Tab, Enter and Escape (which puts the
  // first text back) as characters; the Page and arrow keys when they end the edit
  // (arrowsEnd set or Ctrl down). TRUE when the key ended the edit (endKey set).
  bool EndingChar(UINT ch, const CString& original, UINT& endKey);
  bool EndingKey(UINT key, int arrowsEnd, UINT& endKey);
  // Enter, Delete, Escape and every key with Ctrl go straight to the control (neither
  // the dialog nor the frame's accelerators see them); TRUE when msg was one.
  BOOL DispatchOwnKeys(MSG* msg);
  // Tells the list's owner that the edit of cell (item, subItem) ended: LVN_ENDLABELEDIT
  // from the list with the edit's text, or a null text when it was cancelled; idFrom is
  // the notification's sender id. info keeps the notification (its text points into
  // buffer) for the list's own handler.
  void NotifyEndLabelEdit(CWnd* list, std::uintptr_t idFrom, int item, int subItem, bool cancelled, NMLVDISPINFO& info,
                          std::string& buffer);
};

// What the two metrics edits share: their first text and rectangle, ending on Tab,
// Enter, Escape (the first text put back) and the Page and arrow keys, growing in their
// font, Alt with a character swallowed; they are listed as open while they live.
class CMetricsEdit : public CCellEdit {
  DECLARE_DYNAMIC(CMetricsEdit)
 public:
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;

  CString m_strOriginal;
  CRect m_rcEdit;
  UINT m_nEndKey = 0;      // the key that ended the edit
  int m_bArrowsEnd = 1;    // Page and arrow keys end the edit (else only with Ctrl)

 protected:
  CMetricsEdit(CWnd* parent, const RECT& rect, CString text);
  // The font the text is measured in when the edit grows (null: the system's).
  virtual CFont* GrowFont() { return nullptr; }
};

// The value of one kerning pair of an array of pair records.
class CCharCodeEdit : public CMetricsEdit {
  DECLARE_DYNAMIC(CCharCodeEdit)
 public:
  CCharCodeEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, HGLOBAL kernPairs, int pair);
  int OnCreate() override;
  void OnKillFocus(CWnd* newWnd) override;
  // The value of a pair record (0 outside the array).
  static int PairValue(HGLOBAL pairs, int pair);

  HGLOBAL m_hKernPairs = nullptr;
  int m_nKernPair = 0;
  static int s_bCommitting;  // a commit of this class runs
};

// The advance width (field 0), left (1) or right (2) side bearing of a character; the
// character is written into the font with the new value.
class CCharNameEdit : public CMetricsEdit {
  DECLARE_DYNAMIC(CCharNameEdit)
 public:
  // How a new advance width shares out over the side bearings.
  enum class WidthRule {
    HalfToEachSide,   // each side bearing takes half of the change
    LeftTakesHalfBack // the left one moves by half the change the other way, the right
                      // one takes the rest
  };
  using Writer = std::function<void(QKCharData& glyph)>;
  CCharNameEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, QKCharData* glyph, int field,
                Writer write, WidthRule rule);
  int OnCreate() override;
  void OnKillFocus(CWnd* newWnd) override;
  // The metrics of a header for the value v of the field (advance, side bearings and
  // the edges).
  static void ApplyField(QKCharData& glyph, int field, int v, WidthRule rule);

  int m_nField = 0;
  QKCharData m_glyph;
  WidthRule m_rule = WidthRule::HalfToEachSide;
  // The run-time class of the window that is repainted when it takes the focus from
  // the edit (empty: none).
  std::string m_strRepaintClass;
  static int s_bCommitting;

 protected:
  CFont* GrowFont() override { return &m_font; }

 private:
  Writer m_write;
  CFont m_font;
};

// The text of one cell of a report list: reported with LVN_ENDLABELEDIT to the owner
// of the list (a null text when the edit was cancelled with Escape).
class CValueEdit : public CCellEdit {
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

}  // namespace editorkit
