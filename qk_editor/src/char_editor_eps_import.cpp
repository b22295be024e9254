// File>Import>EPS file of the character editor: the EPS drawing is read by the import
// plug-in, loaded for this one command, optionally scaled to the em square and merged
// into the edited character as new, selected contours.
#include <memory>
#include <string>

#include "char_editor.h"
#include "corvex_merge.h"
#include "velmora.h"
#include "dynamic_library.h"
#include "font_file_choice.h"
#include "heptal.h"
#include "string_table.h"
#include "ui_services.h"

namespace {

using EpsImportEntry = int (*)(const char*, QKCharData*);
using EpsReportEntry = const char* (*)();
// The plug-ins' result for a drawing that gave the glyph no contour: the empty glyph's
// own message below says so.
constexpr int kImportKeptNothing = 4;

// The import target, its arrays released when the command ends.
struct ImportTarget {
  QKCharData glyph;
  ~ImportTarget() { glyph.FreeArrays(); }
};

// Scales the imported points and the header's extents about (0, 0).
void ScaleImported(QKCharData& g, double factor) {
  const int n = g.PointCount();
  if (n > 0) {
    LockedArray<float> xs(g.m_hX);
    LockedArray<float> ys(g.m_hY);
    for (int i = 0; i < n && i < xs.room() && i < ys.room(); ++i) {
      xs[i] = static_cast<float>(static_cast<long long>(xs[i] * factor));
      ys[i] = static_cast<float>(static_cast<long long>(ys[i] * factor));
    }
  }
  for (int w = 12; w <= 15; ++w) {
    g.m_header[w] = static_cast<std::int16_t>(static_cast<long long>(g.m_header[w] * factor));
  }
}

}  // namespace

void ViewCharEditor::OnImportEPSFile() {
  const FontFileChoice choice = AskForFontFile("*.eps", 1, "*.EPS", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                                "EPS Files (*.eps)|*.EPS|All Files (*.*)|*.*||", nullptr, "", "");
  std::string path;
  if (!choice.GetPath(path) || path.empty()) return;

  HCURSOR previous = SetCursor(LoadStockCursor(IDC_WAIT));
  HMODULE module = LoadLibrary("Pyxlin.DLL");
  auto entry = reinterpret_cast<EpsImportEntry>(GetProcAddress(module, "Pyxlin_EPSQK"));
  if (module == nullptr || entry == nullptr) {
    AfxMessageBox(AfxLoadString(IDS_EPS_IMPORT_DLL_MISSING), MB_OK);
  } else {
    auto target = std::make_unique<ImportTarget>();
    // 1: a limit of the glyph (points, contours) cut the drawing; 2: the program was
    // stopped by its budget, what it had drawn until then is imported.
    const int result = entry(path.c_str(), &target->glyph);
    // A plug-in that reports says what the drawing met (PostScript errors, a budget, a
    // limit) and what was kept; its lines replace the plain result messages. A drawing
    // that only painted nothing gets the plain error below.
    auto report_entry = reinterpret_cast<EpsReportEntry>(GetProcAddress(module, "Pyxlin_EPSReport"));
    const std::string report = report_entry != nullptr && report_entry() != nullptr ? report_entry() : "";
    if (!report.empty() && report.rfind("EPS import: kept ", 0) != 0) {
      AfxMessageBox(std::string("The EPS drawing was not imported whole:\n") + report, MB_OK);
    } else if (result == 2) {
      AfxMessageBox("The EPS program was stopped: it ran out of its time, step or path memory budget. "
                    "Only what it drew until then is imported.",
                    MB_OK);
    } else if (result != 0 && result != kImportKeptNothing) {
      AfxMessageBox("Limited", MB_OK);
    }
    QKCharData& g = target->glyph;
    if (AfxMessageBox("Scale imported data to Em square size? (Select No to keep original size)",
                      MB_YESNO) == IDYES) {
      const int dx = g.m_header[13] - g.m_header[12];
      const int dy = g.m_header[15] - g.m_header[14];
      int extent = dx >= dy ? dx : dy;
      if (extent == 0) extent = 1;
      const CVelmoraDoc* doc = GetDocument();
      int body = doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)) : 0;
      if (body == 0) body = 15000;
      ScaleImported(g, static_cast<double>(body) / extent);
    }
    if (g.PointCount() > 1) {
      SaveUndoState();
      Corvex_MergeChar(&m_CharData, &g, 0.0f, 0.0f, 0.0f, 1, 1);
    } else {
      AfxMessageBox(AfxLoadString(IDS_EPS_IMPORT_ERROR), MB_OK);
    }
  }
  if (module != nullptr) FreeLibrary(module);
  SetCursor(previous);
  Invalidate(TRUE);
}
