// The character sheets of Quintra's font window: the shared sheets over the program's
// settings, its unit pool and documents, Kerbol's fonts and Tamrix's drawing. The
// shell's print verb prints them without a dialog, into the port when it names a PDF
// file.
#include <cctype>
#include <string>

#include "afx_print.h"
#include "kerbol.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_view.h"
#include "tamrix.h"

void CQuintraView::MapPrintCommands() {
  MapCommand(ID_FILE_PRINT, 0, [this] { OnFilePrint(); });
  MapCommand(ID_FILE_PRINT_DIRECT, 0, [this] { OnFilePrintDirect(); });
  MapCommand(ID_FILE_PRINT_PREVIEW, 0, [this] { OnFilePrintPreview(); });
}

const editorkit::PrintOptions* CQuintraView::SheetOptions() const {
  CQuintraApp* app = QuintraApp();
  return app ? &app->m_print : nullptr;
}

const editorkit::ProofText* CQuintraView::SheetProof() const {
  CQuintraApp* app = QuintraApp();
  return app ? &app->m_proof : nullptr;
}

bool CQuintraView::SheetPrintsProof() const {
  CQuintraApp* app = QuintraApp();
  return app && app->m_bProof != 0;
}

CUnitPool& CQuintraView::SheetUnits() const {
  static CUnitPool alone;
  CQuintraApp* app = QuintraApp();
  return app && app->m_pUnitPool ? *app->m_pUnitPool : alone;
}

std::vector<editorkit::CFontDocument*> CQuintraView::SheetDocuments() const {
  std::vector<editorkit::CFontDocument*> out;
  if (CQuintraApp* app = QuintraApp(); app && app->m_pDocTemplate)
    for (CDocument* d : app->m_pDocTemplate->Documents())
      if (auto* doc = dynamic_cast<CQuintraDoc*>(d)) out.push_back(doc);
  return out;
}

void CQuintraView::OpenSheetFont(KorrinFileAccessParam& p, QKFontHeader& header) {
  // Printing only reads: a missing font is never made anew.
  p.m_nContainerKind = KorrinFileAccessParam::kRecordFileBE;
  p.m_nCommandCode = 4;
  Kerbol_OpenExistingFont(&p, &header);
}

void CQuintraView::CloseSheetFont(KorrinFileAccessParam& p) { Kerbol_CloseFont(&p); }

int CQuintraView::ReadSheetChar(KorrinFileAccessParam* file, int number, QKCharData& glyph) {
  return Kerbol_GetCharKXYStatus(file, number, &glyph);
}

void CQuintraView::DrawSheetChar(CDC* dc, QKCharData* glyph, int mode) { Tamrix_DisplayCharacter(dc, glyph, mode, 0); }

void CQuintraView::DrawSheetMarks(CDC* dc, QKCharData* glyph, float size) {
  CQuintraApp* app = QuintraApp();
  if (!app) return;
  const editorkit::ColorBlock& c = app->m_colors;
  Tamrix_ShowBeCharMarks(dc, glyph, c.StartColor, c.CornerColor, c.CurveColor, c.TangentColor, 10, size,
                         app->m_display.HideControlPoints);
}

namespace {
// A port of the shell's print verb that names a PDF file.
bool NamesPdf(const std::string& port) {
  if (port.size() < 5) return false;
  std::string ending = port.substr(port.size() - 4);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".pdf";
}
}  // namespace

BOOL CQuintraView::OnPreparePrinting(CPrintInfo* info) {
  if (!DoPreparePrinting(info)) return FALSE;
  CQuintraApp* app = QuintraApp();
  // The shell's print verb with a PDF file as its port prints into that file.
  if (info && info->m_bDirect && app && app->m_pCmdInfo) {
    const quintra::CommandLine& cmd = *app->m_pCmdInfo;
    if (NamesPdf(cmd.m_strPortName)) info->m_answer.outputFile = cmd.m_strPortName;
    else if (cmd.m_bPrintTo && !cmd.m_strPrinterName.empty()) info->m_answer.printerName = cmd.m_strPrinterName;
  }
  return OpenTextFonts(app ? app->m_proof.fonts.get() : nullptr);
}

void CQuintraView::OnBeginPrinting(CDC* dc, CPrintInfo* info) { BeginSheets(dc, info, GetDocument()); }

void CQuintraView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  editorkit::CFontView::OnPrepareDC(dc, info);
  if (!dc || !dc->IsPrinting() || !info) return;
  PrepareSheetDC(dc, GetDocument());
}

void CQuintraView::OnPrint(CDC* dc, CPrintInfo* info) {
  CQuintraDoc* doc = GetDocument();
  if (!doc) return;
  PrintSheet(dc, info, doc, doc->m_file.m_szFileName);
}

void CQuintraView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
  (void)dc;
  (void)info;
  EndSheets();
}
