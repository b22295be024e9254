// File>Import>EPS file of the character editor: the EPS drawing is read by the import
// plug-in, loaded for this one command, optionally scaled to the em square and merged
// into the edited character as new, selected contours.
#include <memory>
#include <string>

#include "velmora_char_editor.h"
#include "char_eps_import.h"
#include "corvex_merge.h"
#include "velmora_app.h"
#include "dynamic_library.h"
#include "font_file_choice.h"
#include "heptal.h"
#include "string_table.h"
#include "ui_services.h"

namespace {

using EpsReportEntry = const char* (*)();
// The plug-ins' result for a drawing that gave the glyph no contour: the empty glyph's
// own message below says so.
constexpr int kImportKeptNothing = 4;

}  // namespace

void ViewCharEditor::OnImportEPSFile() {
  const FontFileChoice choice = AskForFontFile("*.eps", 1, "*.EPS", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                                "EPS Files (*.eps)|*.EPS|All Files (*.*)|*.*||", nullptr, "", "");
  std::string path;
  if (!choice.GetPath(path) || path.empty()) return;

  editorkit::EpsImportPlugin plugin;
  plugin.module = "Pyxlin.DLL";
  plugin.entry = "Pyxlin_EPSQK";
  plugin.loadFailed = plugin.entryMissing = AfxLoadString(IDS_EPS_IMPORT_DLL_MISSING);
  plugin.truncatePoints = true;
  plugin.report = [](int result, HMODULE module) {
    // 1: a limit of the glyph (points, contours) cut the drawing; 2: the program was
    // stopped by its budget, what it had drawn until then is imported.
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
  };
  plugin.merge = [this](QKCharData& g) {
    if (g.PointCount() > 1) {
      SaveUndoState();
      Corvex_MergeChar(&m_CharData, &g, 0.0f, 0.0f, 0.0f, 1, 1);
    } else {
      AfxMessageBox(AfxLoadString(IDS_EPS_IMPORT_ERROR), MB_OK);
    }
  };
  const CVelmoraDoc* doc = GetDocument();
  const int body = doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)) : 0;
  editorkit::ImportEpsFile(path, body, plugin);
  Invalidate(TRUE);
}
