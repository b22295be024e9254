// Printing: a print job as the view's print steps see it (CPrintInfo), the printer
// defaults that Print Setup keeps, and the print setup and preview windows, reached
// through a seam of their own beside the UI services (the Qt windows in programs,
// scripted answers in tests).
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "afx_types.h"
#include "ui_services.h"

class CDC;

class CPrintInfo {
 public:
  CPrintInfo() = default;
  void SetMinPage(UINT page) { m_nMinPage = page; }
  void SetMaxPage(UINT page) { m_nMaxPage = page; }
  UINT GetMinPage() const { return m_nMinPage; }
  UINT GetMaxPage() const { return m_nMaxPage; }
  // The pages to print: the range the print dialog chose (PD_PAGENUMS), else every page
  // of the job, always within its minimum and maximum.
  UINT GetFromPage() const;
  UINT GetToPage() const;

  BOOL m_bDirect = FALSE;   // no print dialog (the shell's print command)
  BOOL m_bPreview = FALSE;  // the pages go to the preview window
  // Cleared by the view (or, for a job of unknown length, by the framework after the
  // first page) to end the job before the next page.
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  CRect m_rectDraw;  // the page's printable area in logical units, set for each page
  // The print dialog's request and answer (the printer or PDF file of the job).
  PrintDialogRequest m_request;
  PrintDialogAnswer m_answer;

 private:
  UINT m_nMinPage = 1, m_nMaxPage = 0xFFFF;
};

// The printer defaults: the printer and paper of the last confirmed Print Setup (paper
// sizes in tenths of a millimetre, as the paper lies when printed). They last while the
// program runs; without them jobs go to the default printer on A4 paper.
struct PrinterDefaults {
  std::string printerName;  // empty: the default printer
  int paperWidth = 2100, paperLength = 2970;
};
namespace platform {
// FALSE (and A4 on the default printer in out) while Print Setup has not been confirmed.
BOOL GetPrinterDefaults(PrinterDefaults& out);
void SetPrinterDefaults(const PrinterDefaults& defaults);
void ClearPrinterDefaults();
// File>Print Setup: the print setup window; on OK its printer and paper become the
// printer defaults.
void FilePrintSetup();
}  // namespace platform

// A print preview: the pages of a job drawn on demand into a device of the page's size
// at the given resolution (a device that stands for paper). render draws the page with
// that number and returns false when the job has no such page.
struct PrintPreviewRequest {
  std::string title;
  int widthPx = 794, heightPx = 1123, dpi = 96;
  UINT minPage = 1, maxPage = 0xFFFF;  // 0xFFFF: the job's length is not known
  std::function<bool(UINT page, CDC& dc)> render;
};
// What the user chose when the preview closed.
constexpr int PREVIEW_CLOSED = 0, PREVIEW_PRINT = 1;

class PrintUiServices {
 public:
  virtual ~PrintUiServices() = default;
  // Print Setup: TRUE with the printer and paper chosen (the answer holds the present
  // defaults when asked).
  virtual bool PrintSetupDialog(PrinterDefaults& answer) = 0;
  // Shows the preview until the user closes it: PREVIEW_CLOSED or PREVIEW_PRINT.
  virtual int PrintPreview(const PrintPreviewRequest& request) = 0;
};
// The installed print windows (never null: without a program, Print Setup is cancelled
// and the preview closes at once).
PrintUiServices& PrintUi();
PrintUiServices* SetPrintUiServices(PrintUiServices* services);

// Scripted answers for tests: Print Setup takes the next answer (an empty optional, or
// an empty queue, is Cancel); each preview is recorded and previewHandler (when set)
// looks at its pages and answers, else it is closed at once.
class ScriptedPrintUi : public PrintUiServices {
 public:
  ScriptedPrintUi() : m_previous(SetPrintUiServices(this)) {}
  ~ScriptedPrintUi() override { SetPrintUiServices(m_previous); }
  bool PrintSetupDialog(PrinterDefaults& answer) override {
    ++setupShown;
    if (setupAnswers.empty()) return false;
    auto a = setupAnswers.front();
    setupAnswers.pop_front();
    if (!a) return false;
    answer = *a;
    return true;
  }
  int PrintPreview(const PrintPreviewRequest& request) override {
    PrintPreviewRequest noted = request;
    noted.render = nullptr;
    previews.push_back(noted);
    return previewHandler ? previewHandler(request) : PREVIEW_CLOSED;
  }
  std::deque<std::optional<PrinterDefaults>> setupAnswers;
  int setupShown = 0;
  std::vector<PrintPreviewRequest> previews;
  std::function<int(const PrintPreviewRequest&)> previewHandler;

 private:
  PrintUiServices* m_previous;
};
