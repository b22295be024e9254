// The real UI services: Qt's message boxes and common dialogs.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageSize>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "afx_print.h"
#include "afx_win.h"
#include "raster_dc.h"
#include "string_table.h"
#include "ui_internal.h"

using namespace platform::ui;

namespace {

// Answers the program's requests for message boxes, file, folder, colour and print dialogs, popup
// menus and the print preview with modal Qt windows. Each request first makes sure the application
// object exists, since Qt cannot create widgets without one, then fills a dialog from the request,
// runs it and translates the result back into the caller's codes and structures. Cancelling a
// dialog that fills an answer returns false and leaves that answer as it was. InstallQtUi
// registers the two service objects, one for general dialogs and one for print setup and preview.
QString filter_text(const std::vector<std::pair<std::string, std::string>>& filters) {
  QStringList parts;
  for (const auto& [desc, patterns] : filters) {
    // Extensions match without regard to case: each pattern in both cases.
    QStringList list;
    // The comparison in contains is case-sensitive, so "*.txt" gives "*.txt" and "*.TXT", while
    // "*.Txt" gives three patterns.
    for (const QString& one : Q(patterns.c_str()).split(';', Qt::SkipEmptyParts)) {
      for (const QString& v : {one, one.toLower(), one.toUpper()})
        if (!list.contains(v)) list << v;
    }
    // Qt wants the patterns in parentheses, separated by spaces. "Text Files (*.txt)" with "*.txt"
    // becomes "Text Files (*.txt *.TXT)": the old parenthesis is cut off first, so the patterns do
    // not show twice.
    const QString p = list.join(' ');
    QString d = Q(desc.c_str());
    // the description may already show its patterns ("Text Files (*.txt)")
    parts << (d.contains('(') ? d.left(d.indexOf('(')).trimmed() : d) + " (" + p + ")";
  }
  return parts.join(";;");
}

// Holds no state between calls: what a dialog needs comes in with the request, and its parent is
// the window active at that moment.
class QtUi : public UiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, UINT type) override {
    platform::EnsureGuiApplication();
    QMessageBox box(QApplication::activeWindow());
    box.setText(Q(text.c_str()));
    box.setWindowTitle(Q(caption.c_str()));
    // The icon is one value within these bits, not a set of flags, so it is masked out and
    // compared whole. An unknown value leaves the box without an icon.
    switch (type & 0xF0) {
      case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
      case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
      case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
      case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    // The buttons in the system's order; Enter presses the default one (the first, or
    // the one MB_DEFBUTTONn names), Escape the one that changes nothing: Cancel, else No
    // (a Yes/No question that could destroy data is asked with No as its default).
    std::vector<QMessageBox::StandardButton> order;
    // A button set not listed here falls back to a single OK.
    switch (type & 0xF) {
      case MB_OKCANCEL: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
      case MB_YESNOCANCEL: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
      case MB_YESNO: order = {QMessageBox::Yes, QMessageBox::No}; break;
      default: order = {QMessageBox::Ok}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (auto b : order) buttons |= b;
    box.setStandardButtons(buttons);
    // An index beyond the buttons falls back to the first. MB_YESNO with MB_DEFBUTTON2 gives index
    // 1, No; with MB_DEFBUTTON3 it gives 2, which two buttons do not have, so Yes is the default.
    const size_t def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    box.setDefaultButton(order[def < order.size() ? def : 0]);
    // Escape and the window's close button report this button, so a Yes/No box left that way
    // returns IDNO and one with only OK returns IDOK.
    if (buttons & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons & QMessageBox::No) box.setEscapeButton(QMessageBox::No);
    else box.setEscapeButton(QMessageBox::Ok);
    switch (box.exec()) {
      case QMessageBox::Ok: return IDOK;
      case QMessageBox::Yes: return IDYES;
      case QMessageBox::No: return IDNO;
      default: return IDCANCEL;
    }
  }

  bool FileDialog(const FileDialogRequest& r, FileDialogAnswer& a) override {
    platform::EnsureGuiApplication();
    QFileDialog dlg(QApplication::activeWindow(), Q(r.title.c_str()), Q(r.initialDir.c_str()));
    // Qt's own dialog on every desktop (the same behaviour everywhere, and it can be
    // driven on the offscreen platform).
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // Saving must accept a name that does not exist yet, hence AnyFile; opening insists on
    // existing files, and on just one unless the flags allow more.
    dlg.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(!r.open ? QFileDialog::AnyFile
                    : (r.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
    if (!r.defExt.empty()) dlg.setDefaultSuffix(Q(r.defExt.c_str()));
    // Qt asks before overwriting by default, so the question is switched off unless the caller
    // wants it.
    if (!(r.flags & OFN_OVERWRITEPROMPT)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filters = filter_text(r.filters);
    if (!filters.isEmpty()) {
      dlg.setNameFilter(filters);
      // Splitting the finished text gives exactly the strings the dialog knows its filters by. The
      // caller's index counts from 1: index 2 selects names[1], and 0 or an index past the end
      // leaves the dialog's own choice.
      const QStringList names = filters.split(";;");
      if (r.filterIndex >= 1 && r.filterIndex <= names.size()) dlg.selectNameFilter(names[r.filterIndex - 1]);
    }
    if (!r.fileName.empty()) dlg.selectFile(Q(r.fileName.c_str()));
    if (dlg.exec() != QDialog::Accepted) return false;
    // Cleared only after the dialog was accepted, so a cancelled one keeps the caller's paths.
    a.paths.clear();
    for (const QString& f : dlg.selectedFiles()) a.paths.push_back(S(f));
    // Turns the chosen filter back into an index from 1. A filter that is not in the list gives -1
    // + 1 = 0, and the requested index is returned instead.
    a.filterIndex = static_cast<int>(filters.split(";;").indexOf(dlg.selectedNameFilter())) + 1;
    if (a.filterIndex < 1) a.filterIndex = r.filterIndex;
    return !a.paths.empty();
  }

  bool BrowseForFolder(const std::string& title, std::string& path) override {
    platform::EnsureGuiApplication();
    const QString d = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Q(title.c_str()), QString(),
                                                        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty string means the dialog was cancelled; path is then untouched.
    if (d.isEmpty()) return false;
    path = S(d);
    return true;
  }

  bool ChooseColor(COLORREF& color) override {
    platform::EnsureGuiApplication();
    // The caller's colour is the starting choice. Cancelling gives an invalid colour, which must
    // be tested before its parts are read.
    const QColor c = QColorDialog::getColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)),
                                            QApplication::activeWindow());
    if (!c.isValid()) return false;
    color = RGB(c.red(), c.green(), c.blue());
    return true;
  }

  // The system's print dialog when it has printers (a printer, or a PDF file through
  // its print-to-file choice); else the PDF file is chosen here.
  bool PrintDialog(const PrintDialogRequest& r, PrintDialogAnswer& a) override {
    platform::EnsureGuiApplication();
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
      QPrinter printer;
      // The answer is also input: a printer name already in it is preselected.
      if (!a.printerName.empty()) printer.setPrinterName(Q(a.printerName.c_str()));
      QPrintDialog dlg(&printer, QApplication::activeWindow());
      // Keeps the range ordered and starting at 1 or above: a request of 0 to 0 becomes 1 to 1,
      // and 3 to 2 becomes 3 to 3.
      dlg.setMinMax(std::max(1, r.minPage), std::max(std::max(1, r.minPage), r.maxPage));
      if (r.flags & PD_NOPAGENUMS) dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
      if (r.flags & PD_NOSELECTION) dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
      if (r.flags & PD_HIDEPRINTTOFILE) dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
      if (dlg.exec() != QDialog::Accepted) return false;
      a.outputFile = S(printer.outputFileName());
      // A job goes either to a file or to a printer, so the printer name is emptied when an output
      // file was chosen.
      a.printerName = a.outputFile.empty() ? S(printer.printerName()) : std::string();
      a.copies = printer.copyCount();
      // PD_PAGENUMS is taken out first and set again only if the user picked a page range;
      // otherwise the request's own pages are returned with the flag off.
      a.flags = r.flags & ~PD_PAGENUMS;
      a.fromPage = r.fromPage;
      a.toPage = r.toPage;
      if (printer.printRange() == QPrinter::PageRange) {
        a.flags |= PD_PAGENUMS;
        a.fromPage = printer.fromPage();
        a.toPage = printer.toPage();
      }
      return true;
    }
    const QString f = QFileDialog::getSaveFileName(QApplication::activeWindow(), "Print", QString(),
                                                   "PDF documents (*.pdf)");
    if (f.isEmpty()) return false;
    // Adds the ending only where it is lacking, in any case: "report" becomes "report.pdf", while
    // "report.PDF" stays. Copies and printer name are not set on this path.
    a.outputFile = S(f.endsWith(".pdf", Qt::CaseInsensitive) ? f : f + ".pdf");
    a.fromPage = r.fromPage;
    a.toPage = r.toPage;
    a.flags = r.flags;
    return true;
  }

  // Id 0 has two meanings, a separator in the request and "nothing chosen" in the result, so a
  // command must not use it.
  UINT PopupMenu(const PopupMenuRequest& r) override {
    platform::EnsureGuiApplication();
    QMenu menu;
    for (const PopupMenuItem& item : r.items) {
      if (item.id == 0) {
        menu.addSeparator();
        continue;
      }
      QAction* a = menu.addAction(Q(item.text.c_str()));
      // The id travels with the action and is read back from the chosen one, so equal texts are no
      // problem.
      a->setData(item.id);
      a->setEnabled(!item.grayed);
    }
    // Blocks until an item is picked or the menu is dismissed, which gives null. The position is
    // in screen coordinates.
    QAction* chosen = menu.exec(QPoint(r.x, r.y));
    return chosen ? chosen->data().toUInt() : 0;
  }
};

QtUi g_qtUi;
// The print setup and preview windows.
class QtPrintUi : public PrintUiServices {
 public:
  // The printer (when the system has any) and the paper with its orientation.
  bool PrintSetupDialog(PrinterDefaults& a) override {
    platform::EnsureGuiApplication();
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle("Print Setup");
    auto* form = new QFormLayout;
    auto* printer = new QComboBox;
    // The empty data behind this entry is what an empty printer name in the answer means. A stored
    // printer that is no longer available also falls back to this entry.
    printer->addItem("(default printer)", QString());
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) printer->addItem(p.printerName(), p.printerName());
    const int at = printer->findData(Q(a.printerName.c_str()));
    printer->setCurrentIndex(at >= 0 ? at : 0);
    form->addRow("Printer:", printer);
    auto* paper = new QComboBox;
    const QPageSize::PageSizeId sizes[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter,
                                           QPageSize::Legal};
    for (QPageSize::PageSizeId id : sizes) paper->addItem(QPageSize::name(id), static_cast<int>(id));
    // The stored size carries the orientation: wider than long is landscape. The sides are sorted
    // next, so either orientation can be compared with the portrait sizes in the list.
    const bool landscape = a.paperWidth > a.paperLength;
    const int shortSide = std::min(a.paperWidth, a.paperLength), longSide = std::max(a.paperWidth, a.paperLength);
    for (int i = 0; i < paper->count(); ++i) {
      const QSizeF mm = QPageSize::size(static_cast<QPageSize::PageSizeId>(paper->itemData(i).toInt()), QPageSize::Millimeter);
      // Sizes are in tenths of a millimetre. A4, 210 by 297 mm, matches 2100 and 2970, whichever
      // side was stored as the width. Without a match the first entry, A4, stays selected.
      if (std::lround(mm.width() * 10) == shortSide && std::lround(mm.height() * 10) == longSide) paper->setCurrentIndex(i);
    }
    form->addRow("Paper:", paper);
    auto* orientation = new QComboBox;
    orientation->addItems({"Portrait", "Landscape"});
    orientation->setCurrentIndex(landscape ? 1 : 0);
    form->addRow("Orientation:", orientation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // The layout on the dialog takes over the form and its widgets, which are then destroyed with
    // the dialog; nothing here is deleted by hand.
    auto* box = new QVBoxLayout(&dlg);
    box->addLayout(form);
    box->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QSizeF mm = QPageSize::size(static_cast<QPageSize::PageSizeId>(paper->currentData().toInt()), QPageSize::Millimeter);
    int w = static_cast<int>(std::lround(mm.width() * 10)), l = static_cast<int>(std::lround(mm.height() * 10));
    // The list gives portrait sizes, so landscape swaps the sides: A4 is returned as 2970 by 2100,
    // which the next call recognises as landscape again.
    if (orientation->currentIndex() == 1) std::swap(w, l);
    a.printerName = S(printer->currentData().toString());
    a.paperWidth = w;
    a.paperLength = l;
    return true;
  }

  // The pages one at a time with Print..., Next Page, Prev Page and Close.
  int PrintPreview(const PrintPreviewRequest& r) override {
    platform::EnsureGuiApplication();
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(Q(r.title.c_str()) + " - Print Preview");
    auto* bar = new QHBoxLayout;
    auto* print = new QPushButton("&Print...");
    auto* next = new QPushButton("&Next Page");
    auto* prev = new QPushButton("Pre&v Page");
    auto* close = new QPushButton("&Close");
    auto* pageText = new QLabel;
    for (QWidget* w : {static_cast<QWidget*>(print), static_cast<QWidget*>(next), static_cast<QWidget*>(prev),
                       static_cast<QWidget*>(close), static_cast<QWidget*>(pageText)})
      bar->addWidget(w);
    bar->addStretch();
    auto* area = new QScrollArea;
    auto* sheet = new QLabel;
    sheet->setAlignment(Qt::AlignCenter);
    area->setWidget(sheet);
    area->setWidgetResizable(true);
    auto* box = new QVBoxLayout(&dlg);
    box->addLayout(bar);
    box->addWidget(area);
    // The page shown now. It changes only after a page was drawn, so a failed step leaves the
    // number and the picture as they were.
    UINT page = r.minPage;
    // Stands for each way out of the window except the Print button, which sets its own value
    // before closing.
    int choice = PREVIEW_CLOSED;
    // Draws a page; false when the job has no such page.
    auto show = [&](UINT wanted) {
      // At least one pixel each way, since an image with no area could not be drawn on.
      QImage image(std::max(1, r.widthPx), std::max(1, r.heightPx), QImage::Format_RGB32);
      image.fill(Qt::white);
      bool drawn = false;
      {
        // The inner scope ends the DC before the image is handed to the label. A request without a
        // render function counts as having no pages.
        CRasterDC dc(&image, r.dpi, true);
        drawn = r.render && r.render(wanted, dc);
      }
      if (!drawn) return false;
      page = wanted;
      sheet->setPixmap(QPixmap::fromImage(image));
      pageText->setText(QString("Page %1").arg(page));
      prev->setEnabled(page > r.minPage);
      // A maximum of 0xFFFF means the last page is not known, so Next stays enabled until drawing
      // fails. With a maximum of 3, it is disabled on page 3.
      next->setEnabled(r.maxPage == 0xFFFF ? true : page < r.maxPage);
      return true;
    };
    QObject::connect(next, &QPushButton::clicked, &dlg, [&] {
      // Finds the end of a job of unknown length: if pages 1 and 2 exist, Next on page 2 fails to
      // draw page 3, page 2 stays and the button is disabled. Going back enables it again through
      // show.
      if (!show(page + 1)) next->setEnabled(false);
    });
    QObject::connect(prev, &QPushButton::clicked, &dlg, [&] {
      if (page > r.minPage) show(page - 1);
    });
    QObject::connect(print, &QPushButton::clicked, &dlg, [&] {
      choice = PREVIEW_PRINT;
      dlg.accept();
    });
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    // Draws the first page before the window opens, which also sets the state of the buttons.
    if (!show(page)) {
      sheet->setText("The document has no pages.");
      next->setEnabled(false);
      prev->setEnabled(false);
    }
    // Leaves room around the page for the buttons and margins, up to a limit: a page 800 pixels
    // wide opens at 860, one of 1200 at 1000, where the scroll area takes over.
    dlg.resize(std::min(r.widthPx + 60, 1000), std::min(r.heightPx + 100, 900));
    dlg.exec();
    return choice;
  }
};
QtPrintUi g_qtPrintUi;
}  // namespace

// Hands over the addresses of objects with static lifetime, so the services need no owner and can
// be used until the process ends.
void platform::InstallQtUi() {
  SetUiServices(&g_qtUi);
  SetPrintUiServices(&g_qtPrintUi);
}
