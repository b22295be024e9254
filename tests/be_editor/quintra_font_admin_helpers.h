// The font administration window of Quintra's shipped start-up as the tests reach it:
// the active font window, its administration window opened from the View menu, the
// code page chosen, a cell's centre, the messages the driver saw, a file's bytes.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font_admin_window.h"
#include "quintra_shipped.h"

namespace quintra_test {

inline CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}
inline editorkit::FontAdminFrm* AdminOf(CQuintraView* v) {
  return v ? dynamic_cast<editorkit::FontAdminFrm*>(v->m_pFontAdminFrame) : nullptr;
}
inline void ChooseCodePage(editorkit::FontAdminFrm* f, const char* name) {
  ASSERT_GE(f->m_pCodePageCombo->SelectString(-1, name), 0) << name;
  f->OnSelchangeCombo7888();
}
inline CPoint Centre(editorkit::FontAdminFrm* f, int cell) {
  int l, gb, r, t, bb;
  f->GetCellRect(cell, l, gb, r, t, bb);
  return CPoint(l + 15, t + 20);
}
inline std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline std::vector<std::string> Messages(const Driver& d) {
  std::vector<std::string> out;
  for (const Seen& s : d.seen)
    if (s.kind == "message") out.push_back(s.text);
  return out;
}
// Opens the administration window of the active font window from its View menu.
inline editorkit::FontAdminFrm* OpenAdmin() {
  CQuintraView* view = FontView();
  if (!view || !Menu("View", "Font Administration")) return nullptr;
  platform::PumpFor(30);
  return AdminOf(view);
}

// Imports a font through File>Import Font into a BE font of that path.
inline void Import(Driver& d, const std::string& source, const std::string& be) {
  d.Then([&d, source, be] {
    d.Answer_(ChooseFile(source));
    d.Answer_(ChooseFile(be));
    EXPECT_TRUE(Menu("File", "Import Font..."));
  });
}

}  // namespace quintra_test
