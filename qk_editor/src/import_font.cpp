// File>Import Font: a Type 1, TrueType or OpenType font into a QK font through the
// format converter's interactive import, which asks for both files and lists the run.
#include "format_converter.h"
#include "nadrel.h"
#include "velmora.h"

void CVelmoraApp::OnFileImportFont() {
  CString path;
  {
    CZVXFormatConverter converter;
    converter.SetConverterWindow(m_pMainWnd);
    path = converter.BEQKImportFont(1, "HVX Velmora 2.7.0");
  }
  if (!path.IsEmpty()) OpenDocumentFile(path.GetString());
}

// File>BE<->Marbec Bezier: the converter dialog over the main window.
void CVelmoraApp::OnFileMarbec() { MarbecConvertion(m_pMainWnd); }
