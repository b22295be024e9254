// The raster and printer devices of CDC (built on Qt 6; link platform_gdi).
#pragma once
#include <memory>
#include <string>

#include "afx_gdi.h"
#include "whole_file.h"

class QImage;
class QPainter;
class QPagedPaintDevice;
class QPdfWriter;

// Draws into the pixels of an RGB image: every pixel a drawing call covers is set once
// through the raster operation in force, so drawing the same thing twice under
// R2_NOTXORPEN (or R2_XORPEN) leaves the image as it was. Lines cover their first pixel
// and stop before their last; rectangles and ellipses cover left..right-1 and
// top..bottom-1 of their device rectangle; polygons fill the pixels whose centres lie
// inside (ALTERNATE or WINDING), their outline drawn with the pen. Text is drawn without
// anti-aliasing ("Arial" is resolved by fontconfig, normally to Liberation Sans).
class CRasterDC : public CDC {
 public:
  // An own image of the given size, filled white.
  CRasterDC(int widthPx, int heightPx, int dpi = 96, bool paper = false);
  // Draws into the caller's image (kept alive by the caller; converted to RGB32 when
  // it has another format). A device for paper (IsPrinting true) stands in for a
  // printed page: the pages of a print preview.
  explicit CRasterDC(QImage* image, int dpi = 96, bool paper = false);
  ~CRasterDC() override;

  QImage& Image();
  // The pixel at device (x, y) as a COLORREF; 0 outside the image.
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF color);
  // Turns recording of the calls on or off (as the recording device notes them).
  void SetRecording(bool on) { m_recording = on; }
  const std::vector<std::string>& Calls() const { return m_log; }

 protected:
  void DevLines(const POINT* points, int count) override;
  void DevResetStyle() override { m_stylePos = 0; }
  void DevPolygons(const POINT* points, const int* counts, int polygons) override;
  void DevRectangle(const RECT& r) override;
  void DevEllipse(const RECT& r) override;
  void DevFillRect(const RECT& r, COLORREF color) override;
  void DevInvertRect(const RECT& r) override;
  void DevText(int x, int y, const char* text, int length) override;
  CSize DevTextExtent(const char* text, int length) const override;
  void DevBitBlt(const RECT& to, const CBitmap& bitmap, int sx, int sy) override;
  void DevStretchPixels(const RECT& to, const BlitSource& source, bool mirrorX, bool mirrorY, DWORD rop) override;

 private:
  struct Mask;
  void Plot(int x, int y, COLORREF color);
  void LineMask(Mask& m, int x0, int y0, int x1, int y1, const DevicePen& pen, bool styled);
  void ApplyMask(const Mask& m, const DevicePen& pen, const DeviceBrush& brush);
  bool Visible(int x, int y) const;
  // The part of r in the image and the clip rectangle; false when none is.
  bool VisibleSpan(const RECT& r, int* l, int* t, int* rr, int* b) const;

  std::unique_ptr<QImage> m_own;
  QImage* m_image;
  int m_stylePos = 0;
};

// Writes PDF pages through QPdfWriter, or pages of a printer (IsPrinting is true). The
// page is A4 at the given resolution unless set otherwise; raster operations other than
// R2_NOP draw as R2_COPYPEN on paper. A PDF file is written beside its place under a
// temporary name and takes the place only when the document ends well, so a failed
// job leaves an earlier file of the name as it was.
class CPrinterDC : public CDC {
 public:
  explicit CPrinterDC(const std::string& pdfPath, int dpi = 600, int pageWidthMm = 210,
                      int pageHeightMm = 297);
  // Pages of a paged device the caller made (a printer): the device's resolution is set
  // to dpi and its page to the size given, without margins.
  CPrinterDC(std::unique_ptr<QPagedPaintDevice> device, int dpi, int pageWidthMm, int pageHeightMm);
  ~CPrinterDC() override;
  // The document's start: a positive job number, 0 when the file cannot be written.
  // After StartDoc the first StartPage begins the first page (later ones a new page).
  int StartDoc(const char* documentName);
  // Starts the next page.
  BOOL StartPage();
  BOOL EndPage() { return m_ended ? FALSE : TRUE; }
  // Ends the job without a document: the file is removed.
  BOOL AbortDoc();
  // Finishes the document (also done by the destructor). Returns FALSE when the file
  // could not be written.
  BOOL EndDoc();

 protected:
  void DevLines(const POINT* points, int count) override;
  void DevPolygons(const POINT* points, const int* counts, int polygons) override;
  void DevRectangle(const RECT& r) override;
  void DevEllipse(const RECT& r) override;
  void DevFillRect(const RECT& r, COLORREF color) override;
  void DevText(int x, int y, const char* text, int length) override;
  void DevBitBlt(const RECT& to, const CBitmap& bitmap, int sx, int sy) override;
  // Paper takes the source as it is whatever the raster operation (on white paper
  // SRCAND gives the same).
  void DevStretchPixels(const RECT& to, const BlitSource& source, bool mirrorX, bool mirrorY, DWORD rop) override;

 private:
  void PreparePen();
  void PrepareBrush();
  void Begin(int dpi, int pageWidthMm, int pageHeightMm);
  std::unique_ptr<QPagedPaintDevice> m_device;
  QPdfWriter* m_writer = nullptr;  // the device when it writes a PDF file
  std::unique_ptr<QPainter> m_painter;
  bool m_ended = false;
  bool m_written = false;
  bool m_docStarted = false;
  int m_pagesStarted = 0;
  std::string m_path;  // the PDF file's name
  // Where it is written until the document ends, renamed over the name then.
  std::unique_ptr<whole_file::Replacement> m_file;
};

namespace platform {
// The family a font face name resolves to on this machine (fontconfig), e.g. "Arial"
// to "Liberation Sans". Needs no window system.
std::string ResolveFontFamily(const char* face);
// Makes sure a Qt GUI application object exists (offscreen when there is no display),
// as text and PDF output need one. Does nothing when one exists already.
void EnsureGuiApplication();
// Set by the window layer: makes the application object when windows are used too.
extern void (*g_makeApplication)();
}  // namespace platform
