// The printer device: PDF pages through QPdfWriter.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "raster_dc.h"

namespace {
// For example 210 mm at 300 dpi is 2480.3 and gives 2480 pixels.
int PagePixels(int mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}  // namespace

// Builds the writer on the temporary path, so the finished PDF reaches its real name only through
// the commit in EndDoc. m_device owns the writer and m_writer is a plain pointer to the same
// object. Without a temporary file m_ended is set at once and m_painter stays empty, which
// StartDoc reports as 0.
CPrinterDC::CPrinterDC(const std::string& pdfPath, int dpi, int pageWidthMm, int pageHeightMm)
    : CDC(PagePixels(pageWidthMm, dpi), PagePixels(pageHeightMm, dpi), dpi, dpi, true) {
  platform::EnsureGuiApplication();
  m_path = pdfPath;
  // The temporary file in the same folder (a missing folder makes none: the job fails).
  m_file = std::make_unique<whole_file::Replacement>(pdfPath);
  if (!m_file->ok()) m_file.reset();
  auto writer = std::make_unique<QPdfWriter>(QString::fromStdString(m_file ? m_file->path() : pdfPath));
  m_writer = writer.get();
  m_device = std::move(writer);
  if (!m_file) {
    m_ended = true;
    return;
  }
  Begin(dpi, pageWidthMm, pageHeightMm);
}

// Takes ownership of a ready device. This path sets neither m_writer nor m_file, so Begin does not
// touch the resolution, StartDoc sets no title, and EndDoc reports just whether the painter ended
// well.
CPrinterDC::CPrinterDC(std::unique_ptr<QPagedPaintDevice> device, int dpi, int pageWidthMm, int pageHeightMm)
    : CDC(PagePixels(pageWidthMm, dpi), PagePixels(pageHeightMm, dpi), dpi, dpi, true),
      m_device(std::move(device)) {
  platform::EnsureGuiApplication();
  if (!m_device) {
    m_ended = true;
    return;
  }
  Begin(dpi, pageWidthMm, pageHeightMm);
}

// Page size and margins have to be in place before the painter begins, since the first page opens
// with begin(). Zero margins put device pixel (0, 0) at the corner of the sheet.
void CPrinterDC::Begin(int dpi, int pageWidthMm, int pageHeightMm) {
  if (m_writer) m_writer->setResolution(dpi);
  m_device->setPageSize(QPageSize(QSizeF(pageWidthMm, pageHeightMm), QPageSize::Millimeter));
  m_device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  m_painter = std::make_unique<QPainter>();
  if (!m_painter->begin(m_device.get())) m_ended = true;
}

// A job still open is finished here, not dropped: EndDoc commits the file unless AbortDoc or an
// earlier EndDoc has already set m_ended.
CPrinterDC::~CPrinterDC() {
  EndDoc();
  m_file.reset();
}

int CPrinterDC::StartDoc(const char* documentName) {
  if (m_ended || !m_painter || !m_painter->isActive()) return 0;
  if (documentName && m_writer) m_writer->setTitle(QString::fromUtf8(documentName));
  m_docStarted = true;
  m_pagesStarted = 0;
  return 1;
}

// After StartDoc the first call only counts the page and the second is the first to ask for
// newPage(). Without StartDoc the counter is not reached, and the call goes straight to newPage().
BOOL CPrinterDC::StartPage() {
  if (m_ended) return FALSE;
  // The device starts on its first page.
  if (m_docStarted && m_pagesStarted++ == 0) return TRUE;
  return m_device->newPage() ? TRUE : FALSE;
}

BOOL CPrinterDC::AbortDoc() {
  if (!m_ended) {
    // Set first so that a later EndDoc, the destructor's included, returns the stored m_written
    // and commits nothing.
    m_ended = true;
    if (m_painter) m_painter->end();
  }
  m_file.reset();  // the temporary file goes
  return TRUE;
}

BOOL CPrinterDC::EndDoc() {
  if (m_ended) return m_written ? TRUE : FALSE;
  m_ended = true;
  // Ending the painter makes the writer put out the rest of the PDF, so it must come before the
  // commit. Later calls return the result kept in m_written.
  const bool ok = m_painter->end();
  if (!m_file) {
    m_written = ok;
    return ok ? TRUE : FALSE;
  }
  // The finished file takes the place of the name.
  m_written = ok && m_file->commit();
  m_file.reset();
  return m_written ? TRUE : FALSE;
}

void CPrinterDC::PreparePen() {
  const DevicePen pen = CurrentDevicePen();
  if (pen.style == PS_NULL || GetROP2() == R2_NOP) {
    m_painter->setPen(Qt::NoPen);
    return;
  }
  QPen p(ToQColor(pen.color));
  // Widths up to 1 become Qt's width 0 cosmetic pen, a line one device pixel thick. A width of 3
  // stays 3.
  p.setWidth(pen.width <= 1 ? 0 : pen.width);
  p.setCosmetic(pen.width <= 1);
  switch (pen.style) {
    case PS_DASH: p.setStyle(Qt::DashLine); break;
    case PS_DOT: p.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: p.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: p.setStyle(Qt::DashDotDotLine); break;
    default: p.setStyle(Qt::SolidLine); break;
  }
  m_painter->setPen(p);
  // In opaque mode Qt paints the gaps of a dashed line with the background colour set on the next
  // line; in transparent mode the gaps show the page.
  m_painter->setBackgroundMode(GetBkMode() == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  m_painter->setBackground(ToQColor(GetBkColor()));
}

void CPrinterDC::PrepareBrush() {
  const DeviceBrush b = CurrentDeviceBrush();
  if (b.style == BS_NULL || GetROP2() == R2_NOP) m_painter->setBrush(Qt::NoBrush);
  else m_painter->setBrush(ToQColor(b.color));
}

void CPrinterDC::DevLines(const POINT* points, int count) {
  if (m_ended || count < 2) return;
  PreparePen();
  m_painter->setBrush(Qt::NoBrush);
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  m_painter->drawPolyline(poly);
}

void CPrinterDC::DevPolygons(const POINT* points, const int* counts, int polygons) {
  if (m_ended) return;
  PreparePen();
  PrepareBrush();
  // All polygons go into one path so that the fill mode works across them: with the odd-even rule
  // a square inside another leaves a hole.
  QPainterPath path;
  path.setFillRule(GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  std::size_t at = 0;
  for (int k = 0; k < polygons; ++k) {
    QPolygonF poly;
    for (int i = 0; i < counts[k]; ++i) poly << QPointF(points[at + i].x, points[at + i].y);
    // Repeats the first point so that the pen also draws the closing edge. It needs at least one
    // point in each polygon.
    poly << poly.front();
    path.addPolygon(poly);
    at += static_cast<std::size_t>(counts[k]);
  }
  m_painter->drawPath(path);
}

void CPrinterDC::DevRectangle(const RECT& r) {
  if (m_ended) return;
  PreparePen();
  PrepareBrush();
  // right and bottom are exclusive, and drawRect with a one-pixel pen covers one pixel more than
  // the size given. From 0 to 10 the size passed is 9, which marks pixels 0 to 9.
  m_painter->drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
}

void CPrinterDC::DevEllipse(const RECT& r) {
  if (m_ended) return;
  PreparePen();
  PrepareBrush();
  m_painter->drawEllipse(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void CPrinterDC::DevFillRect(const RECT& r, COLORREF color) {
  if (m_ended) return;
  m_painter->fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), ToQColor(color));
}

void CPrinterDC::DevText(int x, int y, const char* text, int length) {
  if (m_ended || length <= 0) return;
  const LOGFONT lf = GetCurrentFont() ? GetCurrentFont()->m_lf : LOGFONT{};
  QFont f(QString::fromStdString(platform::ResolveFontFamily(lf.lfFaceName[0] ? lf.lfFaceName : "Arial")));
  const double h = FontPixelHeight();
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(std::fabs(h)))));
  f.setWeight(lf.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
  f.setItalic(lf.lfItalic != 0);
  m_painter->setFont(f);
  // Measured against the output device, so that the advance and ascent match its resolution and
  // not the screen's.
  const QFontMetrics fm(f, m_device.get());
  const QString s = QString::fromUtf8(text, length);
  const int width = fm.horizontalAdvance(s);
  const UINT align = GetTextAlign();
  int left = x;
  // TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole and tested first. With x =
  // 100 and width 40, centred text starts at 80 and right-aligned text at 60. TA_BASELINE and
  // TA_BOTTOM below overlap in the same way.
  if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
  else if (align & TA_RIGHT) left = x - width;
  int baseline = y + fm.ascent();
  if ((align & TA_BASELINE) == TA_BASELINE) baseline = y;
  else if (align & TA_BOTTOM) baseline = y - fm.descent();
  if (GetBkMode() == OPAQUE)
    m_painter->fillRect(QRect(left, baseline - fm.ascent(), width, fm.height()), ToQColor(GetBkColor()));
  m_painter->setPen(ToQColor(GetTextColor()));
  m_painter->drawText(QPoint(left, baseline), s);
}

void CPrinterDC::DevStretchPixels(const RECT& to, const BlitSource& source, bool mirrorX, bool mirrorY, DWORD rop) {
  (void)rop;
  if (!m_painter || source.width <= 0 || source.height <= 0) return;
  QImage image(source.width, source.height, QImage::Format_ARGB32);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const COLORREF c = source.pixels[static_cast<size_t>(y) * static_cast<size_t>(source.width) + static_cast<size_t>(x)];
      // Rows marked absent get alpha 0, so the page stays visible through them; this is why the
      // image has an alpha format.
      image.setPixel(x, y, source.rowPresent[static_cast<size_t>(y)] ? qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) : 0u);
    }
  if (mirrorX || mirrorY) image = image.mirrored(mirrorX, mirrorY);
  m_painter->drawImage(QRect(to.left, to.top, to.right - to.left, to.bottom - to.top), image);
}

void CPrinterDC::DevBitBlt(const RECT& to, const CBitmap& bitmap, int sx, int sy) {
  if (!m_painter) return;
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const COLORREF c = bitmap.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(bitmap.Width()) + static_cast<size_t>(x)];
      image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  // Limits the copy to what the bitmap holds from (sx, sy) on: a target 100 wide, with a bitmap 64
  // wide and sx = 10, copies 54 columns.
  const int w = std::min<int>(to.right - to.left, bitmap.Width() - sx), h = std::min<int>(to.bottom - to.top, bitmap.Height() - sy);
  if (w <= 0 || h <= 0) return;
  m_painter->drawImage(QPoint(to.left, to.top), image, QRect(sx, sy, w, h));
}
