// Proof sheets of the font window: the shared sheets over Velmora's settings, its
// unit table and documents, Lodrix's fonts and Feylon's drawing.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "velmora_char_functions.h"
#include "feylon.h"
#include "lodrix.h"
#include "velmora_app.h"

// Feeds the shared proof-sheet code with this application's settings, units, documents and font
// access, and forwards the view's print steps to it. The small getters look the application up on
// each call and answer null or false when there is none. A job starts in OnPreparePrinting, which
// opens the text fonts, goes through OnBeginPrinting, OnPrepareDC and OnPrint, and finishes with
// EndSheets in OnEndPrinting.
const editorkit::PrintOptions* CVelmoraView::SheetOptions() const {
  CVelmoraApp* app = VelmoraApp();
  return app ? &app->m_print : nullptr;
}

const editorkit::ProofText* CVelmoraView::SheetProof() const {
  CVelmoraApp* app = VelmoraApp();
  return app ? &app->m_proof : nullptr;
}

bool CVelmoraView::SheetPrintsProof() const {
  CVelmoraApp* app = VelmoraApp();
  return app && app->m_proof.printChoice != 0;
}

CUnitPool& CVelmoraView::SheetUnits() const { return UnitTable(); }

// Documents that are not a CVelmoraDoc are dropped by the cast; without an application or a
// template the list is empty.
std::vector<editorkit::CFontDocument*> CVelmoraView::SheetDocuments() const {
  std::vector<editorkit::CFontDocument*> out;
  if (CVelmoraApp* app = VelmoraApp(); app && app->m_pDocTemplate)
    for (CDocument* d : app->m_pDocTemplate->Documents())
      if (auto* doc = dynamic_cast<CVelmoraDoc*>(d)) out.push_back(doc);
  return out;
}

// The last two letters of the name pick the container kind, whatever their case: "proof.qi" is
// opened as a QI file, every other ending as a QK record file.
void CVelmoraView::OpenSheetFont(KorrinFileAccessParam& p, QKFontHeader& header) {
  const std::string name = p.m_szFileName;
  std::string ending = name.size() >= 2 ? name.substr(name.size() - 2) : name;
  for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  p.m_nContainerKind = ending == "QI" ? KorrinFileAccessParam::kQIFile : KorrinFileAccessParam::kRecordFileQK;
  // Printing only reads: the font is opened read-only and never made anew.
  p.m_nCommandCode = 4;
  Lodrix_OpenExistingFont(&p, &header);
}

void CVelmoraView::CloseSheetFont(KorrinFileAccessParam& p) { Lodrix_CloseFont(&p); }

int CVelmoraView::ReadSheetChar(KorrinFileAccessParam* file, int number, QKCharData& glyph) {
  return Lodrix_GetCharKXYStatus(file, number, &glyph);
}

void CVelmoraView::DrawSheetChar(CDC* dc, QKCharData* glyph, int mode) { Feylon_DisplayCharacter(dc, glyph, mode, 0); }

void CVelmoraView::DrawSheetMarks(CDC* dc, QKCharData* glyph, float size) {
  CVelmoraApp* app = VelmoraApp();
  if (!app) return;
  Feylon_ShowQKCharMarks(dc, glyph, app->m_colors.StartColor, app->m_colors.CornerColor, app->m_colors.CurveColor,
                         app->m_colors.TangentColor, 10, size);
}

// ------------------------------------------------------------------ the print steps

BOOL CVelmoraView::OnPreparePrinting(CPrintInfo* info) {
  // A refused print dialog ends the job before any text font is opened.
  if (!DoPreparePrinting(info)) return FALSE;
  CVelmoraApp* app = VelmoraApp();
  if (!OpenTextFonts(app ? app->m_proof.fonts.get() : nullptr)) return FALSE;
  return TRUE;
}

void CVelmoraView::OnBeginPrinting(CDC* dc, CPrintInfo* info) { BeginSheets(dc, info, GetDocument()); }

void CVelmoraView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CScrollView::OnPrepareDC(dc, info);
  // This step also runs for drawing on the screen, so the sheet set-up is kept to a printing DC
  // that comes with print info.
  if (!dc || !dc->IsPrinting() || !info) return;
  PrepareSheetDC(dc, GetDocument());
}

void CVelmoraView::OnPrint(CDC* dc, CPrintInfo* info) {
  CVelmoraDoc* doc = GetDocument();
  if (!doc) return;
  // A document without a path name is labelled with the file name from its access block.
  const std::string path = doc->GetPathName().IsEmpty() ? doc->m_file.m_szFileName : doc->GetPathName().str();
  PrintSheet(dc, info, doc, path);
}

void CVelmoraView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
  (void)dc;
  (void)info;
  EndSheets();
}
