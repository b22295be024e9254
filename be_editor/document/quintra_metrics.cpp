// Quintra's side of the shared metrics windows: the form's layout, menu 131 and the
// table's template 150, the layout file, the BE outlines turned into the QK outlines
// the grey images are rendered from, and the font window's two commands.
#include <algorithm>

#include "be_special_points.h"
#include "glyph_header.h"
#include "metrics_table_dlg.h"
#include "metrics_window.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_resources.h"
#include "quintra_view.h"

void quintra::RegisterMetricsResources() {
  // The places of the form's controls in dialog units (x, y, width, height each).
  editorkit::RegisterMetricsEditorResources({9,   2, 129, 14, 103, 4, 65, 243, 172, 4, 60, 8,  231, 4, 51, 8,
                                             283, 4, 19,  8,  305, 3, 35, 220, 343, 3, 29, 12, 377, 3, 27, 12,
                                             406, 3, 34,  12, 447, 3, 41, 12,  495, 5, 52, 10},
                                            22, 131, ID_EDIT_METRICS_EDITOR, IDR_QUINTRATYPE);
  editorkit::RegisterMetricsTableResources(150);
}

std::string quintra::QuintraModel::ChaFilePath(bool tell) const {
  CQuintraApp* app = QuintraApp();
  if (!app) return std::string();
  return tell ? app->GetChaFilePath() : app->m_strChaPath;
}

bool quintra::QuintraModel::GreyOutline(QKCharData* glyph, float* header, std::vector<std::int16_t>& area,
                                        std::vector<short>& kinds, std::vector<float>& x, std::vector<float>& y,
                                        int& count) const {
  // The work arrays of the conversion: room for 30000 points.
  constexpr int kWork = 30000;
  if (!glyph || count <= 0 || count > kWork / 2 || glyph->m_nContours <= 0) return false;
  // The exchange form's counts start at word k + 5 (k = 3 unless the header says so).
  int k = static_cast<int>(header[2]);
  if (k < 1 || k > 4) header[2] = static_cast<float>(k = 3);
  area.assign(static_cast<size_t>(2 + 6 * glyph->m_nContours) + 6, 0);
  Jorrel_CopyContourHeader(glyph, area.data());
  kinds.resize(kWork);
  x.resize(kWork);
  y.resize(kWork);
  std::vector<short> qkKinds(kWork, 0);
  std::vector<float> qkX(kWork, 0.0f), qkY(kWork, 0.0f);
  header[k + 4] = static_cast<float>(count);
  const int areaCapacity = static_cast<int>(area.size());
  const float scale = 1.0f;
  int status = 0;
  specbeqk_(header, area.data(), areaCapacity, scale, kinds.data(), x.data(), y.data(), qkKinds.data(), qkX.data(),
            qkY.data(), kWork, status);
  if (status != 0) return false;
  count = std::clamp(static_cast<int>(header[k + 4]), 0, kWork);
  kinds.swap(qkKinds);
  x.swap(qkX);
  y.swap(qkY);
  return count > 0;
}

bool quintra::QuintraModel::CloseCharacterWindows(CView* fontView) const {
  auto* view = dynamic_cast<CQuintraView*>(fontView);
  return view && view->CloseCharacterEditors();
}

void CQuintraView::OnEditMetricsEditor() {
  // The font administration window gives way to the metrics window.
  if (!m_pMetricsFrame)
    if (CFrameWnd* admin = m_pFontAdminFrame) m_pFontAdminFrame = nullptr, admin->OnClose();
  editorkit::ToggleMetricsEditor(this);
}

void CQuintraView::OnEditMetricsTable() { editorkit::RunMetricsTable(this, GetDocument()); }
