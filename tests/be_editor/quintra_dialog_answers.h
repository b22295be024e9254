// Answers to Quintra's own dialogs as the driver hands them over (a QWidget of the Qt UI
// services): the dialog object, its fields typed, read and ticked, its buttons pressed.
#pragma once
#include <QAbstractButton>
#include <string>

#include "quintra_shipped.h"

namespace quintra_answers {

inline CDialog* DialogOf(QWidget* w) {
  return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w)));
}
inline void SetText(CDialog* d, int id, const std::string& text) { d->SetDlgItemText(id, text.c_str()); }
inline float ValueOf(CDialog* d, int id) {
  CString s;
  d->GetDlgItemText(id, s);
  return std::stof(s.str());
}
inline void Tick(CDialog* d, int id, bool on) {
  if (auto* b = qobject_cast<QAbstractButton*>(quintra_test::Widget(*d->GetDlgItem(id)))) b->setChecked(on);
}
inline void Press(QWidget* w, const char* text) {
  if (QPushButton* b = real_ui::Button(w, text)) b->click();
}

}  // namespace quintra_answers
