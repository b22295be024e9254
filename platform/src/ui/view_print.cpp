// The print framework of the views: File>Print, the direct print command, File>Print
// Preview and File>Print Setup, around the view's print steps.
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>

#include "afx_frame.h"
#include "afx_print.h"
#include "raster_dc.h"

namespace {
// Printed pages are laid out in printer pixels of this resolution.
constexpr int kPrintDpi = 600;
// The preview shows the pages at the screen's usual resolution.
constexpr int kPreviewDpi = 96;
// A job of unknown length ends here at the latest.
constexpr UINT kPageLimit = 0xFFFF;

// The print windows when no program installed its own: Print Setup is cancelled and the
// preview closes at once.
class SilentPrintUi : public PrintUiServices {
 public:
  bool PrintSetupDialog(PrinterDefaults&) override { return false; }
  int PrintPreview(const PrintPreviewRequest&) override { return PREVIEW_CLOSED; }
};
SilentPrintUi g_silentPrintUi;
PrintUiServices* g_printUi = nullptr;

// The printer defaults of the program's run.
bool g_hasPrinterDefaults = false;
PrinterDefaults g_printerDefaults;

// The paper of the printer defaults (A4 without them), in whole millimetres.
void PaperMillimetres(int& widthMm, int& lengthMm, std::string* printer) {
  PrinterDefaults d;
  platform::GetPrinterDefaults(d);
  widthMm = std::max(1, (d.paperWidth + 5) / 10);
  lengthMm = std::max(1, (d.paperLength + 5) / 10);
  if (printer) *printer = d.printerName;
}

std::string JobTitle(const CView* view) {
  if (CDocument* doc = view->GetDocument())
    if (!doc->GetTitle().IsEmpty()) return doc->GetTitle().str();
  const char* name = AfxGetAppName();
  return name && *name ? name : "Document";
}

// The device of a confirmed job: the PDF file the dialog named, else the printer.
// Null (with the reason) when there is no printer to print on.
std::unique_ptr<CPrinterDC> MakeJobDevice(const PrintDialogAnswer& answer, std::string& failure) {
  int widthMm = 210, lengthMm = 297;
  std::string printer;
  PaperMillimetres(widthMm, lengthMm, &printer);
  if (!answer.outputFile.empty()) {
    failure = "The printout could not be written to \"" + answer.outputFile + "\".";
    return std::make_unique<CPrinterDC>(answer.outputFile, kPrintDpi, widthMm, lengthMm);
  }
  if (!answer.printerName.empty()) printer = answer.printerName;
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  if (printers.isEmpty()) {
    failure = "There is no printer to print on. Choose a PDF file to print into.";
    return nullptr;
  }
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setOutputFormat(QPrinter::NativeFormat);
  if (!printer.empty()) device->setPrinterName(QString::fromStdString(printer));
  device->setFullPage(true);
  device->setCopyCount(std::max(1, answer.copies));
  failure = "The printer \"" + device->printerName().toStdString() + "\" could not print the document.";
  if (!device->isValid()) return nullptr;
  return std::make_unique<CPrinterDC>(std::move(device), kPrintDpi, widthMm, lengthMm);
}
}  // namespace

PrintUiServices& PrintUi() { return g_printUi ? *g_printUi : g_silentPrintUi; }

PrintUiServices* SetPrintUiServices(PrintUiServices* services) {
  PrintUiServices* previous = g_printUi;
  g_printUi = services;
  return previous;
}

BOOL platform::GetPrinterDefaults(PrinterDefaults& out) {
  out = g_hasPrinterDefaults ? g_printerDefaults : PrinterDefaults{};
  return g_hasPrinterDefaults ? TRUE : FALSE;
}

void platform::SetPrinterDefaults(const PrinterDefaults& defaults) {
  g_printerDefaults = defaults;
  g_hasPrinterDefaults = true;
}

void platform::ClearPrinterDefaults() {
  g_printerDefaults = PrinterDefaults{};
  g_hasPrinterDefaults = false;
}

void platform::FilePrintSetup() {
  PrinterDefaults answer;
  GetPrinterDefaults(answer);
  if (!PrintUi().PrintSetupDialog(answer)) return;
  if (answer.paperWidth <= 0 || answer.paperLength <= 0) return;
  SetPrinterDefaults(answer);
}

UINT CPrintInfo::GetFromPage() const {
  const UINT from = (m_answer.flags & PD_PAGENUMS) ? static_cast<UINT>(std::max(1, m_answer.fromPage)) : m_nMinPage;
  return std::max(from, m_nMinPage);
}

UINT CPrintInfo::GetToPage() const {
  const UINT to = (m_answer.flags & PD_PAGENUMS) ? static_cast<UINT>(std::max(0, m_answer.toPage)) : m_nMaxPage;
  return std::min(to, m_nMaxPage);
}

void CView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  (void)dc;
  // A job whose length the view never gave prints one page.
  if (info && info->GetMaxPage() == 0xFFFF && info->m_nCurPage > 1) info->m_bContinuePrinting = FALSE;
}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
  if (!info) return FALSE;
  if (info->m_bPreview) return TRUE;
  PrinterDefaults defaults;
  platform::GetPrinterDefaults(defaults);
  if (info->m_bDirect) {
    info->m_answer = PrintDialogAnswer{};
    info->m_answer.printerName = defaults.printerName;
    return TRUE;
  }
  PrintDialogRequest& r = info->m_request;
  r.minPage = static_cast<int>(info->GetMinPage());
  r.maxPage = static_cast<int>(info->GetMaxPage());
  r.fromPage = r.minPage;
  r.toPage = r.maxPage;
  PrintDialogAnswer answer;
  answer.printerName = defaults.printerName;
  if (!Ui().PrintDialog(r, answer)) return FALSE;
  info->m_answer = answer;
  return TRUE;
}

void CView::OnFilePrint(BOOL direct) {
  CPrintInfo info;
  info.m_bDirect = direct;
  if (!OnPreparePrinting(&info)) return;
  std::string failure;
  std::unique_ptr<CPrinterDC> dc = MakeJobDevice(info.m_answer, failure);
  if (!dc) {
    // The view's steps still see the job end.
    CRasterDC stand(1, 1, 96, true);
    OnEndPrinting(&stand, &info);
    AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  OnBeginPrinting(dc.get(), &info);
  const std::string title = JobTitle(this);
  if (dc->StartDoc(title.c_str()) <= 0) {
    OnEndPrinting(dc.get(), &info);
    dc->AbortDoc();
    AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const UINT last = std::min(info.GetToPage(), kPageLimit);
  for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= last; ++info.m_nCurPage) {
    const int saved = dc->SaveDC();
    OnPrepareDC(dc.get(), &info);
    if (!info.m_bContinuePrinting) {
      dc->RestoreDC(saved);
      break;
    }
    dc->StartPage();
    info.m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    dc->DPtoLP(&info.m_rectDraw);
    OnPrint(dc.get(), &info);
    dc->EndPage();
    dc->RestoreDC(saved);
  }
  OnEndPrinting(dc.get(), &info);
  if (!dc->EndDoc()) AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
}

void CView::OnFilePrintPreview() {
  CPrintInfo info;
  info.m_bPreview = TRUE;
  if (!OnPreparePrinting(&info)) return;
  int widthMm = 210, lengthMm = 297;
  PaperMillimetres(widthMm, lengthMm, nullptr);
  PrintPreviewRequest request;
  request.title = JobTitle(this);
  request.dpi = kPreviewDpi;
  request.widthPx = static_cast<int>(widthMm * kPreviewDpi / 25.4 + 0.5);
  request.heightPx = static_cast<int>(lengthMm * kPreviewDpi / 25.4 + 0.5);
  // The device of the job's preparation: a page of the preview's size.
  CRasterDC attributes(request.widthPx, request.heightPx, kPreviewDpi, true);
  OnBeginPrinting(&attributes, &info);
  request.minPage = info.GetMinPage();
  request.maxPage = info.GetMaxPage();
  request.render = [this, &info](UINT page, CDC& dc) {
    if (page < info.GetMinPage() || page > info.GetMaxPage() || page > kPageLimit) return false;
    info.m_nCurPage = page;
    info.m_bContinuePrinting = TRUE;
    const int saved = dc.SaveDC();
    OnPrepareDC(&dc, &info);
    const bool shown = info.m_bContinuePrinting != FALSE;
    if (shown) {
      info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
      dc.DPtoLP(&info.m_rectDraw);
      OnPrint(&dc, &info);
    }
    dc.RestoreDC(saved);
    return shown;
  };
  const int choice = PrintUi().PrintPreview(request);
  OnEndPrinting(&attributes, &info);
  if (choice == PREVIEW_PRINT) OnFilePrint(FALSE);
}
