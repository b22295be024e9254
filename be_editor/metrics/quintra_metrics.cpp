// Quintra's side of the shared metrics windows: the form's layout, menu 131 and the
// table's template 150, the layout file, the BE outlines turned into the QK outlines
// the grey images are rendered from, and the font window's two commands.
#include <algorithm>

#include "quintra_cell_edits.h"
#include "be_special_points.h"
#include "glyph_header.h"
#include "metrics_table_dlg.h"
#include "metrics_window.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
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

int quintra::QuintraModel::MeasureTextControl() const { return quintra::IDC_MEASURE_TEXT; }

std::string quintra::QuintraModel::ChaFilePath(bool tell) const {
  CQuintraApp* app = QuintraApp();
  if (!app) return std::string();
  return tell ? app->GetChaFilePath() : app->m_strChaPath;
}

bool quintra::QuintraModel::GreyOutline(QKCharData* glyph, float* header, std::vector<std::int16_t>& area,
                                        std::vector<short>& kinds, std::vector<float>& x, std::vector<float>& y,
                                        int& count) const {
  // The work arrays of the conversion hold 30000 points at the most; a character is
  // converted in arrays eight times its size first, and in the whole room when that
  // was too small.
  constexpr int kWork = 30000;
  if (!glyph || count <= 0 || count > kWork / 2 || glyph->m_nContours <= 0) return false;
  // The exchange form's counts start at word k + 5 (k = 3 unless the header says so).
  int k = static_cast<int>(header[2]);
  if (k < 1 || k > 4) header[2] = static_cast<float>(k = 3);
  const std::vector<short> beKinds(kinds.begin(), kinds.begin() + count);
  const std::vector<float> beX(x.begin(), x.begin() + count), beY(y.begin(), y.begin() + count);
  std::vector<float> h(header, header + 17);
  thread_local std::vector<short> qkKinds;
  thread_local std::vector<float> qkX, qkY;
  for (const int capacity : {std::min(kWork, std::max(256, 8 * count)), kWork}) {
    std::copy(header, header + 17, h.begin());
    h[static_cast<size_t>(k + 4)] = static_cast<float>(count);
    area.assign(static_cast<size_t>(2 + 6 * glyph->m_nContours) + 6, 0);
    Jorrel_CopyContourHeader(glyph, area.data());
    kinds.assign(static_cast<size_t>(capacity), 0);
    x.assign(static_cast<size_t>(capacity), 0.0f);
    y.assign(static_cast<size_t>(capacity), 0.0f);
    std::copy(beKinds.begin(), beKinds.end(), kinds.begin());
    std::copy(beX.begin(), beX.end(), x.begin());
    std::copy(beY.begin(), beY.end(), y.begin());
    if (qkKinds.size() < static_cast<size_t>(capacity)) {
      qkKinds.resize(static_cast<size_t>(capacity));
      qkX.resize(static_cast<size_t>(capacity));
      qkY.resize(static_cast<size_t>(capacity));
    }
    const int areaCapacity = static_cast<int>(area.size());
    const float scale = 1.0f;
    int status = 0;
    specbeqk_(h.data(), area.data(), areaCapacity, scale, kinds.data(), x.data(), y.data(), qkKinds.data(),
              qkX.data(), qkY.data(), capacity, status);
    if (status != 0) continue;
    const int converted = std::clamp(static_cast<int>(h[static_cast<size_t>(k + 4)]), 0, capacity);
    std::copy(h.begin(), h.end(), header);
    kinds.assign(qkKinds.begin(), qkKinds.begin() + converted);
    x.assign(qkX.begin(), qkX.begin() + converted);
    y.assign(qkY.begin(), qkY.begin() + converted);
    count = converted;
    return count > 0;
  }
  return false;
}

bool quintra::QuintraModel::CloseCharacterWindows(CView* fontView) const {
  auto* view = dynamic_cast<CQuintraView*>(fontView);
  return view && view->CloseCharacterEditors();
}

CWnd* quintra::QuintraModel::OpenMetricEdit(const editorkit::MetricsEditSpec& spec, QKCharData* glyph, int field,
                                            editorkit::CFontDocument* doc) const {
  return NewCharNameEdit(spec.owner, spec.rect, spec.style, spec.id, spec.text.c_str(), glyph, field,
                         dynamic_cast<CQuintraDoc*>(doc));
}

void CQuintraView::OnEditMetricsEditor() {
  // The font administration window gives way to the metrics window.
  if (!m_pMetricsFrame && m_pFontAdminFrame) OnViewFontAdministration();
  editorkit::ToggleMetricsEditor(this);
}

void CQuintraView::OnEditMetricsTable() { editorkit::RunMetricsTable(this, GetDocument()); }
