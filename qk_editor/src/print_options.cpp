// File>Printing Option of the font view (the font printout and its proof text) and of
// the character editor (a single character): the application's print settings through
// the Printing Options dialog.
#include <algorithm>

#include "char_editor.h"
#include "printing_dialogs.h"
#include "velmora.h"

void CVelmoraView::OnFilePrintingOption() {
  if (CVelmoraApp* app = VelmoraApp()) editorkit::EditFontPrintOptions(this, app->m_print, app->m_proof);
}

void ViewCharEditor::OnFilePrintingOption() {
  CVelmoraApp* app = VelmoraApp();
  if (!app) return;
  VelmoraPrintOptions& p = app->m_print;
  CPrintingOptionsDlg dlg(this);
  dlg.m_bCharacterMode = 1;
  dlg.m_bFilled = p.PrintFillMode;
  dlg.m_bDigitizingMarks = p.PrintMarks;
  dlg.m_bBoundingBox = p.PrintBoundingBox;
  dlg.m_bEMSquare = p.PrintEMSquare;
  dlg.m_bBaselineSidebearings = p.PrintLSBRSB;
  dlg.m_fCharSize = p.CharSize;
  dlg.m_bSecondSquare = p.SecondRectangle;
  dlg.m_fSecondSquarePercent = p.SecondRectPercent;
  if (dlg.DoModal() != IDOK) return;
  p.PrintFillMode = dlg.m_bFilled;
  p.PrintMarks = dlg.m_bDigitizingMarks;
  p.PrintBoundingBox = dlg.m_bBoundingBox;
  p.PrintEMSquare = dlg.m_bEMSquare;
  p.PrintLSBRSB = dlg.m_bBaselineSidebearings;
  p.CharSize = dlg.m_fCharSize;
  p.SecondRectangle = dlg.m_bSecondSquare;
  p.SecondRectPercent = dlg.m_fSecondSquarePercent;
}
