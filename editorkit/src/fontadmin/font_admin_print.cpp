// File>Print of the font administration window: the code page shown as one page of 16
// by 16 cells with the grey images and labels of the window.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "afx_file.h"
#include "afx_input.h"
#include "editor_model.h"
#include "font_admin_window.h"
#include "font_document.h"
#include "raster_dc.h"
#include "string_table.h"
#include "ui_services.h"

// Prints the current code page as a 16 by 16 table by drawing it into a PDF. OnFilePrint takes the
// target from the print dialog: a named output file is simply written, otherwise a temporary PDF
// is handed to the lp command by Spool and then removed. PrintFontTable draws the page in device
// pixels worked out from millimetres, using the lists, character numbers and labels that the
// window currently holds. The printer context must be closed before spooling, so that lp reads a
// finished file.
extern char** environ;

namespace {
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr int kPrintDpi = 300;

// Drops the fraction towards zero, for negative values too: 118.1 becomes 118 and -50.9 becomes
// -50.
int Cut(double v) { return static_cast<int>(v); }

std::string SelectedText(CComboBox* list) {
  CString text;
  // With no list or no selected entry the text stays empty, and the caller prints no code page or
  // no labels.
  if (list && list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), text);
  return text.str();
}

// A printer named in the print dialog gets the PDF through the spooler (no shell).
void Spool(const std::string& printer, const std::string& pdf) {
  std::vector<std::string> args = {"lp", "-s"};
  if (!printer.empty()) {
    args.push_back("-d");
    args.push_back(printer);
  }
  // Ends the options, so that a path beginning with a dash would still be taken as a file.
  args.push_back("--");
  args.push_back(pdf);
  std::vector<char*> argv;
  // The pointers are collected only after the last push_back, because growing the vector moves the
  // strings and could leave earlier pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "lp", nullptr, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // The caller deletes the file right after this returns, so lp must have exited first. Waiting
    // also reaps the child process.
    waitpid(pid, &status, 0);
  }
}
}  // namespace

namespace editorkit {

void FontAdminFrm::OnFilePrint() {
  PrintDialogRequest request;
  request.flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
  PrintDialogAnswer answer;
  if (!Ui().PrintDialog(request, answer)) return;
  std::string pdf = answer.outputFile, spool;
  if (pdf.empty()) {
    std::string program = CurrentModel() ? CurrentModel()->ProgramName() : "korrin";
    for (char& ch : program) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string pattern = "/tmp/" + program + "-print-XXXXXX.pdf";
    std::vector<char> temp(pattern.begin(), pattern.end());
    // mkstemps replaces the six X characters in place, so it needs a writable, zero-terminated
    // buffer; the 4 is the length of ".pdf" behind them.
    temp.push_back('\0');
    const int fd = mkstemps(temp.data(), 4);
    if (fd < 0) return;
    ::close(fd);
    // Only the temporary file sets spool, so a file the user named is neither sent to the printer
    // nor deleted below.
    spool = pdf = temp.data();
  }
  {
    CWaitCursor wait;
    CPrinterDC dc(pdf, kPrintDpi);
    const std::string title = !AfxLoadString(57344).empty() ? AfxLoadString(57344)
                              : CurrentModel()                ? CurrentModel()->ProgramName()
                                                              : std::string("Korrin");
    const int job = dc.StartDoc(title.c_str());
    const CRect drawRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.StartPage();
    PrintFontTable(&dc, drawRect);
    dc.EndPage();
    if (job == 0) {
      dc.AbortDoc();
      return;
    }
    dc.EndDoc();
  }
  if (!spool.empty()) {
    Spool(answer.printerName, spool);
    std::remove(spool.c_str());
  }
}

void FontAdminFrm::PrintFontTable(CDC* dc, const CRect& drawRect) {
  if (!dc || !m_pDocument) return;
  // Pixels per millimetre, separately for each axis: about 11.8 at 300 dpi, which makes the 10 mm
  // margin 118 pixels.
  const double ppmX = static_cast<double>(drawRect.Width()) / dc->GetDeviceCaps(HORZSIZE);
  const double ppmY = static_cast<double>(drawRect.Height()) / dc->GetDeviceCaps(VERTSIZE);
  // 1. The frame, 10 mm inside, its width a whole number of 16 columns.
  CRect frame(Cut(drawRect.left + 10 * ppmX), Cut(drawRect.top + 10 * ppmY), Cut(drawRect.right - 10 * ppmX),
              Cut(drawRect.bottom - 10 * ppmY));
  // Keeps 5 mm for the row headings and makes the rest divisible by 16. With a width of 2243 and
  // 59.05 pixels for 5 mm, 2183 % 16 = 7 is taken off, leaving 2236 and columns of 136 pixels.
  frame.right -= Cut(frame.Width() - 5 * ppmX) % 16;
  dc->Rectangle(&frame);
  // 2. The header band and the grid frame.
  CRect header = frame;
  frame.top += Cut(10 * ppmY);
  // The remainder of the height is taken from the top, so the header band grows by it and the
  // bottom edge stays.
  frame.top += Cut(frame.Height() - 5 * ppmY) % 16;
  const CRect grid = frame;
  dc->Rectangle(&grid);
  header.bottom = grid.top;
  header.left += 10;
  header.right -= 10;
  // 3. Code page, title and time.
  {
    LOGFONT lf{};
    // A negative height asks for the character height rather than the line height: 12 points at
    // 300 dpi give -50.
    lf.lfHeight = Cut(dc->GetDeviceCaps(LOGPIXELSY) * -12.0 / 72);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    const std::string codePage = SelectedText(m_pCodePageCombo);
    const std::string title = m_pDocument->GetTitle().str();
    char when[128] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%A, %B %d, %Y ,%H:%M:%S", &local);
    CRect r = header;
    dc->DrawText(codePage.c_str(), static_cast<int>(codePage.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    r = header;
    dc->DrawText(title.c_str(), static_cast<int>(title.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    r = header;
    dc->DrawText(when, static_cast<int>(std::strlen(when)), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The font of this block is destroyed at its end, so the previous one has to be selected again
    // before that.
    dc->SelectObject(old);
  }
  // 4. The table font.
  LOGFONT lf{};
  lf.lfHeight = Cut(dc->GetDeviceCaps(LOGPIXELSY) * -6.0 / 72);
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc->SelectObject(&font);
  const std::string display = SelectedText(m_pNumberDisplayCombo);
  // 5. The page of the Unicode lists.
  const int page = m_strCodeColumn == "UNINum" || m_strCodeColumn == "KorrinNum" ? CurrentPage() : 0;
  const int colW = Cut((grid.Width() - 5 * ppmX) / 16), rowH = Cut((grid.Height() - 5 * ppmY) / 16);
  // 6. The cells.
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      // The printed table has 16 columns whatever the window shows, so the index does not use
      // m_nColumns.
      const int i = 16 * r + c;
      const int n = static_cast<std::uint16_t>(m_nCharNumber[i]);
      // The label band takes the lowest 4 mm of the cell: row r ends 5 mm below (r + 1) * rowH,
      // and the band starts 1 mm below it. The glyph is placed from the band's top left corner.
      CRect band(Cut(5 * ppmX + c * colW), Cut((r + 1) * rowH + 1 * ppmY), Cut(5 * ppmX + (c + 1) * colW),
                 Cut((r + 1) * rowH + 5 * ppmY));
      band.NormalizeRect();
      band.OffsetRect(header.left, grid.top);
      std::string label;
      if (display == "HEX" || display == "Korrin" || display == "ANSI" || display == "QUICKDRAW" ||
          display == "DECIMAL")
        label = CellLabel(i, display, page);
      // One ampersand of each doubled pair is dropped, and the search goes on behind the one kept:
      // "&&&&" becomes "&&", not a single sign.
      for (size_t at = label.find("&&"); at != std::string::npos; at = label.find("&&", at + 1)) label.erase(at, 1);
      CRect t = band;
      dc->DrawText(label.c_str(), static_cast<int>(label.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (n != 0 && CharExists(n)) {
        QKCharData glyph;
        m_table.read(&m_pDocument->m_file, n, &glyph);
        // A character that could not be read leaves its cell with the label only.
        if (m_pDocument->m_file.m_nStatus == 0) DrawCellGlyph(dc, band.left, band.top, &glyph, band.Width(), band.Width());
      }
    }
  // 7. The grid lines.
  for (int k = 0; k <= 16; ++k) {
    const int x = Cut(grid.left + k * colW + 5 * ppmX);
    dc->MoveTo(x, grid.bottom);
    dc->LineTo(x, grid.top);
    const int y = Cut(grid.top + k * rowH + 5 * ppmY);
    dc->MoveTo(grid.left, y);
    dc->LineTo(grid.right, y);
  }
  for (int k = 0; k < 16; ++k) {
    const int y = Cut(grid.top + (k + 1) * rowH + 1 * ppmY);
    dc->MoveTo(grid.left, y);
    dc->LineTo(grid.right, y);
  }
  // 8., 9. Column and row headings.
  for (int k = 0; k < 16; ++k) {
    char text[8];
    // The same two hex digits serve column k and row k. Row heading times 16 plus column heading
    // gives the cell index: row 04, column 01 is cell 65.
    std::snprintf(text, sizeof text, "%02X", k);
    CRect col(Cut(15 * ppmX) + k * colW, Cut(20 * ppmY), Cut(15 * ppmX + colW) + k * colW, Cut(25 * ppmY));
    dc->DrawText(text, 2, &col, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect row(Cut(10 * ppmX), Cut(25 * ppmY) + k * rowH, Cut(15 * ppmX), Cut(25 * ppmY + rowH) + k * rowH);
    dc->DrawText(text, 2, &row, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  // 10.
  dc->SelectObject(old);
}

}  // namespace editorkit
