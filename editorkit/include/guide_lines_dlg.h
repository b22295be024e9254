// "V/H Guide Lines": the program's vertical and horizontal guide lines in two combo
// boxes. Enter adds the typed value to the combo that had the focus last, emptying the
// field of a just-selected line removes that line, Clear All empties both lists at once,
// OK writes the combos back into the lists.
#pragma once
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "settings_table.h"

// Controls of the template.
enum : int { IDC_GUIDE_HORZ = 1053, IDC_GUIDE_VERT = 1060, IDC_GUIDE_OK = 1062, IDC_GUIDE_CLEAR_ALL = 1146 };

namespace editorkit {

class CGuideLinesDlg : public CDialog {
 public:
  // On the program's template (see GuideLinesTemplate).
  explicit CGuideLinesDlg(UINT templateId, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;  // button 1062: store both lists and close
  void OnEnter();        // the hidden default button: add the typed value
  void OnClearAll();
  void OnSetfocusCombo1053() { m_nFocusCombo = IDC_GUIDE_HORZ; }
  void OnSetfocusCombo1060() { m_nFocusCombo = IDC_GUIDE_VERT; }
  void OnSelchangeCombo1053();
  void OnSelchangeCombo1060();
  void OnEditchangeCombo1053();
  void OnEditchangeCombo1060();

  GuideLineList* m_pHorzLines = nullptr;
  GuideLineList* m_pVertLines = nullptr;
  int m_nHorzSel = 0, m_nVertSel = 0;
  int m_bHorzEdited = 1, m_bVertEdited = 1;
  CComboBox m_comboVert, m_comboHorz;
  CString m_strVert, m_strHorz;
  int m_nFocusCombo = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void AddTyped(CComboBox& combo, CString& text);
  void EditChange(CComboBox& combo, CString& text, int& edited, int selected);
  static void StoreList(CComboBox& combo, GuideLineList* list);
};

// The dialog's template under the program's id and caption.
DialogTemplate GuideLinesTemplate(UINT templateId, const char* caption);

}  // namespace editorkit
