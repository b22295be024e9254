// Velmora's side of the shared metrics windows: its form layout, menu 131 and template
// 521, the layout file, the value edits of its windows and the font view's commands.
#include "velmora_metrics_editor.h"
#include "velmora_metrics_table.h"
#include "velmora_value_edits.h"
#include "velmora_app.h"

// Connects the shared metrics windows of editorkit to this program. Registration hands over the
// control rectangles, menu and template ids, and VelmoraModel supplies the parts that depend on
// the program's own application, document and view classes. The font view's two commands pass the
// view on, the table command with its document as well.
void velmora::RegisterMetricsEditorResources() {
  editorkit::RegisterMetricsEditorResources({9,   2, 119, 14, 98,  4, 65, 243, 172, 4, 60, 8,  231, 4, 51, 8,
                                             283, 4, 18,  8,  302, 3, 35, 220, 345, 3, 29, 13, 377, 3, 27, 13,
                                             407, 3, 34,  13, 449, 3, 38, 13,  496, 4, 53, 10},
                                            20, IDR_METRICSTYPE, ID_FONT_METRICS, IDR_VELMORTYPE);
}

void velmora::RegisterMetricsTableResources() { editorkit::RegisterMetricsTableResources(IDD_METRICS_TABLE); }

int velmora::WriteMetricsCharacter(CVelmoraDoc* doc, QKCharData& glyph) {
  return editorkit::WriteMetricsCharacter(doc, glyph);
}

int velmora::VelmoraModel::MeasureTextControl() const { return IDC_MEASURE_TEXT; }

// With tell set the result is whatever ShowChaFileMissing returns, not the stored path; without an
// application it is empty.
std::string velmora::VelmoraModel::ChaFilePath(bool tell) const {
  CVelmoraApp* app = VelmoraApp();
  if (!app) return std::string();
  return tell ? app->ShowChaFileMissing() : app->m_strChaPath;
}

CWnd* velmora::VelmoraModel::OpenMetricEdit(const editorkit::MetricsEditSpec& spec, QKCharData* glyph, int field,
                                            editorkit::CFontDocument* doc) const {
  // The cast gives the edit a null document when doc is not a CVelmoraDoc.
  return new CCharNameEdit(spec.owner, spec.rect, spec.style, spec.id, spec.text.c_str(), glyph, field,
                           dynamic_cast<CVelmoraDoc*>(doc));
}

bool velmora::VelmoraModel::CloseCharacterWindows(CView* fontView) const {
  auto* view = dynamic_cast<CVelmoraView*>(fontView);
  // False also when the view is null or of another class, so false does not prove that a window
  // stayed open.
  return view && view->CloseCharacterWindows();
}

void CVelmoraView::OnEditMetricsEditor() { editorkit::ToggleMetricsEditor(this); }

void CVelmoraView::OnEditMetricsTable() { editorkit::RunMetricsTable(this, GetDocument()); }
