// The character information bar of the editors' main frame and its preview window.
#include "char_info_bar.h"

#include <array>
#include <cstdio>

#include "afx_dialog.h"
#include "editor_model.h"
#include "qk_char_data.h"

IMPLEMENT_DYNAMIC(CCharPreviewWnd, CWnd)
IMPLEMENT_DYNAMIC(CCharInfoBar, CDialogBar)

namespace {
constexpr int kValueFields[10] = {1006, 1015, 1035, 1017, 1002, 1037, 1019, 1021, 1023, 1025};
constexpr const char* kCaptions[10] = {"L", "CW", "R", "TW", "C", "P", "XMin", "XMax", "YMin", "YMax"};
}  // namespace

void editorkit::RegisterCharInfoBarResources() {
  std::vector<ControlTemplate> c = {{0, "BUTTON", "Preview", WS_VISIBLE | BS_GROUPBOX, 2, 2, 86, 92},
                                    {IDC_CHARINFO_PREVIEW, "STATIC", "", WS_VISIBLE | WS_BORDER, 7, 12, 76, 76},
                                    {0, "BUTTON", "Char Info:", WS_VISIBLE | BS_GROUPBOX, 2, 96, 86, 96}};
  for (int i = 0; i < 10; ++i) {
    const int column = i % 2, row = i / 2;
    const int x = 6 + column * 42, y = 108 + row * 16;
    c.push_back({0, "STATIC", kCaptions[i], WS_VISIBLE, x, y, 16, 8});
    c.push_back({kValueFields[i], "STATIC", "", WS_VISIBLE, x + 17, y, 22, 8});
  }
  platform::RegisterDialogTemplates({{IDD_CHAR_INFO_BAR, "CharInfo", WS_CHILD, 0, 0, 90, 196, c}});
}

void CCharInfoBar::UpdateInfo() {
  const editorkit::FontModel* model = editorkit::CurrentModel();
  if (!model || !m_hWnd) return;
  if (!model->HasCharacterFrames()) {
    for (int id : kValueFields)
      if (CWnd* field = GetDlgItem(id)) field->SetWindowText("");
    Invalidate();
    return;
  }
  std::array<int, 10> values{};
  if (!model->ActiveCharacterInfo(values)) return;
  char text[16];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(text, sizeof text, "%d", values[static_cast<size_t>(i)]);
    if (CWnd* field = GetDlgItem(kValueFields[i])) field->SetWindowText(text);
  }
  Invalidate();
}

CString CCharInfoBar::FieldText(int id) {
  CString text;
  if (CWnd* field = GetDlgItem(id)) field->GetWindowText(text);
  return text;
}

BOOL CCharInfoBar::CreatePreview() {
  CWnd* frame = GetDlgItem(IDC_CHARINFO_PREVIEW);
  if (!frame) return FALSE;
  CRect r;
  frame->GetClientRect(&r);
  return m_wndPreview.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(1, 1, r.Width() - 1, r.Height() - 1), frame, 0);
}

void CCharPreviewWnd::OnPaint(CDC* dc) {
  if (const editorkit::FontModel* model = editorkit::CurrentModel()) model->PaintCharacterPreview(this, dc);
}

std::array<int, 10> editorkit::CharInfoValues(const QKCharData& g) {
  const auto& h = g.m_header;
  return {h[12] - g.m_lLeftEdge,
          h[10],
          g.m_lRightEdge - h[13],
          h[8],
          (g.m_wAreaLenHigh * 2048 + g.m_wAreaLenLow - 2) / 6,
          static_cast<std::uint16_t>(h[7]),
          h[12],
          h[13],
          h[14],
          h[15]};
}
