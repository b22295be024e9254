// File>Printing Option of the font view (the font printout and its proof text) and of
// the character editor (a single character): the application's print settings through
// the Printing Options dialog.
#include <algorithm>

#include "char_editor.h"
#include "printing_dialogs.h"
#include "velmora.h"

void CVelmoraView::OnFilePrintingOption() {
  CVelmoraApp* app = VelmoraApp();
  if (!app) return;
  VelmoraPrintOptions& p = app->m_print;
  CVelmoraApp::ProofText& proof = app->m_proof;
  CPrintingOptionsDlg dlg(this);
  dlg.m_bFilled = p.PrintFillMode;
  dlg.m_bDigitizingMarks = p.PrintMarks;
  dlg.m_bBoundingBox = p.PrintBoundingBox;
  dlg.m_bEMSquare = p.PrintEMSquare;
  dlg.m_bBaselineSidebearings = p.PrintLSBRSB;
  dlg.m_bSecondSquare = p.SecondRectangle;
  dlg.m_fSecondSquarePercent = p.SecondRectPercent;
  dlg.m_fCharSize = p.SeveralCharSize;
  dlg.m_fCharSpacing = p.CharSpacing;
  dlg.m_fLineSpacing = p.LineSpacing;
  dlg.m_bVertical = p.UseVerticalSetting;
  dlg.m_bHexadecimal = p.PrintInHex;
  dlg.m_fNumbersBelowBaseline = p.TextHeight;
  dlg.m_bDisplayNumbers = p.PrintCharNumber;
  dlg.m_nPrintChoice = proof.printChoice;
  dlg.m_nTextMode = proof.textMode;
  dlg.m_bLineMode = proof.lineMode;
  dlg.m_nTextSource = proof.textSource;
  dlg.m_strText = proof.text;
  dlg.m_pFilePath = proof.filePath.get();
  dlg.m_pProofFonts = proof.fonts.get();
  // The dialog works on a copy of the stored list in a buffer of full size.
  std::vector<std::int32_t> buffer(velmora::kProofEntryRoom, 0);
  const size_t stored = std::min(proof.entries.size(), buffer.size());
  std::copy_n(proof.entries.begin(), stored, buffer.begin());
  dlg.m_pEntries = buffer.data();
  dlg.m_nEntryCount = static_cast<int>(stored);
  if (dlg.DoModal() != IDOK) return;
  p.PrintFillMode = dlg.m_bFilled;
  p.PrintMarks = dlg.m_bDigitizingMarks;
  p.PrintBoundingBox = dlg.m_bBoundingBox;
  p.PrintEMSquare = dlg.m_bEMSquare;
  p.PrintLSBRSB = dlg.m_bBaselineSidebearings;
  p.SecondRectangle = dlg.m_bSecondSquare;
  p.SecondRectPercent = dlg.m_fSecondSquarePercent;
  p.SeveralCharSize = dlg.m_fCharSize;
  p.CharSpacing = dlg.m_fCharSpacing;
  p.LineSpacing = dlg.m_fLineSpacing;
  p.UseVerticalSetting = dlg.m_bVertical;
  p.PrintInHex = dlg.m_bHexadecimal;
  p.TextHeight = dlg.m_fNumbersBelowBaseline;
  p.PrintCharNumber = dlg.m_bDisplayNumbers;
  proof.printChoice = dlg.m_nPrintChoice;
  proof.textMode = dlg.m_nTextMode;
  proof.lineMode = dlg.m_bLineMode;
  proof.textSource = dlg.m_nTextSource;
  proof.text = dlg.m_strText;
  const int count = std::clamp(dlg.m_nEntryCount, 0, velmora::kProofEntryRoom);
  proof.entries.assign(buffer.begin(), buffer.begin() + count);
  // The path string and font array the dialog made are the application's now.
  if (dlg.m_pFilePath != proof.filePath.get()) proof.filePath.reset(dlg.m_pFilePath);
  if (dlg.m_pProofFonts != proof.fonts.get()) proof.fonts.reset(dlg.m_pProofFonts);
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
