// The raster device: exact pixel operations on an RGB32 QImage.
#include "raster_dc.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {

std::string ResolveFontFamily(const char* face) {
  static std::map<std::string, std::string> cache;
  const std::string key = face ? face : "";
  // Answers are remembered per requested face, including the fallback to the name itself when
  // fontconfig finds nothing, so a face is looked up once.
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::string family = key;
  if (FcInit()) {
    FcPattern* pat = FcPatternCreate();
    if (pat) {
      // With an empty name no family is added and the configuration's defaults choose the font.
      if (!key.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(key.c_str()));
      FcConfigSubstitute(nullptr, pat, FcMatchPattern);
      FcDefaultSubstitute(pat);
      FcResult result;
      FcPattern* match = FcFontMatch(nullptr, pat, &result);
      if (match) {
        FcChar8* name = nullptr;
        // The string belongs to the match pattern, so it is copied into family before the pattern
        // is destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
          family = reinterpret_cast<const char*>(name);
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pat);
    }
  }
  cache[key] = family;
  return family;
}

void (*g_makeApplication)() = nullptr;

// Does nothing once an application exists. A hook in g_makeApplication therefore has to be set
// before the first call that gets here, or the plain QGuiApplication below is made instead.
void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (g_makeApplication) {  // the window layer makes a widget application
    g_makeApplication();
    return;
  }
  // With no display and no platform chosen, Qt would fail to start its default platform; the
  // offscreen one lets text be measured and drawn without a screen.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static because QGuiApplication keeps a reference to argc and uses argv for as long as it
  // lives.
  static int argc = 1;
  static char name[] = "korrin";
  static char* argv[] = {name, nullptr};
  // Kept for the life of the process (reachable, never destroyed at exit).
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace platform

namespace {

inline QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

// Pen style patterns in device pixels: on, off, on, off ...
const int* StylePattern(int style, int& length) {
  // Each pattern has an even number of entries, so on and off keep alternating when it wraps
  // round. The periods are 24, 6, 24 and 24 pixels.
  static const int dash[] = {18, 6};
  static const int dot[] = {3, 3};
  static const int dashdot[] = {9, 6, 3, 6};
  static const int dashdotdot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: length = 2; return dash;
    case PS_DOT: length = 2; return dot;
    case PS_DASHDOT: length = 4; return dashdot;
    case PS_DASHDOTDOT: length = 6; return dashdotdot;
    default: length = 0; return nullptr;
  }
}

// 0: pen pixel, 1: gap pixel of the pattern position.
bool StyleOn(int style, int pos) {
  int n;
  const int* p = StylePattern(style, n);
  if (!p) return true;
  int period = 0;
  for (int i = 0; i < n; ++i) period += p[i];
  // Finds the run that holds the position. For PS_DASHDOT at 40: 40 % 24 = 16, less 9 is 7, less 6
  // is 1, which lies in the third run (3 long), so the pen is on.
  int k = pos % period;
  for (int i = 0; i < n; ++i) {
    if (k < p[i]) return (i % 2) == 0;
    k -= p[i];
  }
  return true;
}

// Cuts a line to the rectangle [lo, hi] (double), returns false when it misses.
bool CutLine(double& x0, double& y0, double& x1, double& y1, double lox, double loy, double hix,
             double hiy) {
  // t0 and t1 bound the part of the line that is still inside, as fractions of its length. For x
  // from -10 to 30 in a band from 0 to 20 they end as 0.25 and 0.75, which gives the new ends 0
  // and 20.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - lox, hix - x0, y0 - loy, hiy - y0};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this side: it is either wholly outside it or not limited by it,
    // and a division by zero is avoided.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the line enters across this side and raises t0; a positive one means it
    // leaves and lowers t1. Once they cross, nothing is left.
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The new start is held in ax, ay because the new end is still worked out from the old x0, y0.
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx; y1 = y0 + t1 * dy;
  x0 = ax; y0 = ay;
  return true;
}

}  // namespace

// Pixels of one shape: 0 untouched, 1 brush, 2 pen, 3 background of a pen gap.
struct CRasterDC::Mask {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<unsigned char> v;
  Mask(int l, int t, int r, int b) {  // covers l..r-1, t..b-1
    x0 = l; y0 = t;
    // A reversed or empty box becomes a mask without pixels instead of a negative size.
    w = std::max(0, r - l);
    h = std::max(0, b - t);
    v.assign(static_cast<std::size_t>(w) * h, 0);
  }
  // Returns null outside the box. Lines and discs may run past it, so LineMask tests the pointer;
  // the fill loops stay within the box and write straight through it.
  unsigned char* at(int x, int y) {
    if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return nullptr;
    return &v[static_cast<std::size_t>(y - y0) * w + (x - x0)];
  }
};

// Owns its image. The image is at least 1 by 1 so that there is always a pixel buffer behind
// m_image, while the base class gets the size as asked.
CRasterDC::CRasterDC(int widthPx, int heightPx, int dpi, bool paper)
    : CDC(widthPx, heightPx, dpi, dpi, paper),
      m_own(std::make_unique<QImage>(std::max(1, widthPx), std::max(1, heightPx), QImage::Format_RGB32)),
      m_image(m_own.get()) {
  m_image->fill(Qt::white);
}

// Draws into the caller's image, which is not owned and must outlive this object. An image in
// another format is converted in place, so the caller sees the new format too; the pixel code here
// casts scan lines to QRgb and depends on it. A null pointer gets a white 1 by 1 image of its own.
CRasterDC::CRasterDC(QImage* image, int dpi, bool paper)
    : CDC(image ? image->width() : 1, image ? image->height() : 1, dpi, dpi, paper), m_image(image) {
  if (!m_image) {
    m_own = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    m_own->fill(Qt::white);
    m_image = m_own.get();
  } else if (m_image->format() != QImage::Format_RGB32) {
    *m_image = m_image->convertToFormat(QImage::Format_RGB32);
  }
}

CRasterDC::~CRasterDC() = default;

QImage& CRasterDC::Image() { return *m_image; }

bool CRasterDC::Visible(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height()) return false;
  if (HasClip()) {
    const CRect c = ClipRect();
    if (x < c.left || x >= c.right || y < c.top || y >= c.bottom) return false;
  }
  return true;
}

COLORREF CRasterDC::GetPixel(int x, int y) const {
  // Outside the image the answer is 0, the same value as a black pixel.
  if (x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height()) return 0;
  return FromQRgb(reinterpret_cast<const QRgb*>(m_image->constScanLine(y))[x]);
}

// Checks the image bounds but not the clip. Drawing code that must respect the clip calls Visible
// first, as DevBitBlt does.
void CRasterDC::SetPixel(int x, int y, COLORREF color) {
  if (x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height()) return;
  reinterpret_cast<QRgb*>(m_image->scanLine(y))[x] = ToQRgb(color);
}

void CRasterDC::Plot(int x, int y, COLORREF color) {
  if (!Visible(x, y)) return;
  QRgb* p = reinterpret_cast<QRgb*>(m_image->scanLine(y)) + x;
  *p = ToQRgb(ApplyROP2(GetROP2(), color, FromQRgb(*p)));
}

// Walks the pixels of a line from (x0, y0) towards (x1, y1), the last pixel excluded.
template <typename F>
static void Bresenham(int x0, int y0, int x1, int y1, F&& f) {
  // dy is kept negative so that one error term serves both axes. From (0, 0) to (3, 1) the walk
  // visits (0, 0), (1, 0) and (2, 1). Leaving out the end means that joined segments visit their
  // shared corner once, which matters for raster operations such as XOR. A line of no length
  // visits nothing.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  long long err = static_cast<long long>(dx) + dy;
  int x = x0, y = y0;
  while (x != x1 || y != y1) {
    f(x, y);
    const long long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

void CRasterDC::DevLines(const POINT* points, int count) {
  const DevicePen pen = CurrentDevicePen();
  if (pen.style == PS_NULL || count < 2) return;
  const int W = m_image->width(), H = m_image->height();
  const bool opaque = GetBkMode() == OPAQUE;
  const COLORREF bk = GetBkColor();
  const int margin = 4096;
  std::unique_ptr<Mask> wide;
  // The discs of a wide pen overlap heavily, so they are gathered in a mask and the raster
  // operation runs once per pixel at the end. Thin lines are plotted directly.
  if (pen.width > 1) wide = std::make_unique<Mask>(0, 0, W, H);
  for (int i = 0; i + 1 < count; ++i) {
    int x0 = points[i].x, y0 = points[i].y, x1 = points[i + 1].x, y1 = points[i + 1].y;
    bool lastIsReal = true;
    if (std::min(x0, x1) < -margin || std::max(x0, x1) > W + margin || std::min(y0, y1) < -margin ||
        std::max(y0, y1) > H + margin) {
      // Far outside: cut to a band around the image first so the walk stays short.
      double a = x0, b = y0, c = x1, d = y1;
      if (!CutLine(a, b, c, d, -margin, -margin, W + margin, H + margin)) continue;
      const int nx1 = static_cast<int>(std::lround(c)), ny1 = static_cast<int>(std::lround(d));
      lastIsReal = nx1 == x1 && ny1 == y1;
      x0 = static_cast<int>(std::lround(a)); y0 = static_cast<int>(std::lround(b));
      x1 = nx1; y1 = ny1;
    }
    (void)lastIsReal;
    if (wide) {
      LineMask(*wide, x0, y0, x1, y1, pen, false);
    } else {
      Bresenham(x0, y0, x1, y1, [&](int x, int y) {
        // m_stylePos advances for hidden pixels as well and is not reset between segments, so the
        // dash pattern runs on round the corners.
        if (StyleOn(pen.style, m_stylePos++)) Plot(x, y, pen.color);
        else if (opaque) Plot(x, y, bk);
      });
    }
  }
  // The null brush leaves just the pen pixels to be drawn.
  if (wide) ApplyMask(*wide, pen, DeviceBrush{BS_NULL, 0});
}

// Marks one line in the mask without touching the image. The pattern and the gap colour apply to
// thin pens with styled set; wide pens are marked solid.
void CRasterDC::LineMask(Mask& m, int x0, int y0, int x1, int y1, const DevicePen& pen, bool styled) {
  const bool opaque = GetBkMode() == OPAQUE;
  if (pen.width <= 1) {
    Bresenham(x0, y0, x1, y1, [&](int x, int y) {
      unsigned char* c = m.at(x, y);
      const bool on = !styled || StyleOn(pen.style, m_stylePos);
      // Counted before the bounds test, so the part of a dashed outline that falls outside the
      // mask does not shift the pattern of the part inside.
      ++m_stylePos;
      if (!c) return;
      if (on) *c = 2;
      else if (opaque && *c != 2) *c = 3;
    });
    return;
  }
  // A wide pen: a disc of the pen's width at every pixel of the line, ends included.
  const int r = pen.width / 2;
  // The extra r in the limit rounds the disc outwards. Width 3 gives r = 1 and limit 2, a full 3
  // by 3 square; width 5 gives r = 2 and limit 6, a 5 by 5 square without its four corners.
  auto disc = [&](int cx, int cy) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r + r)
          if (unsigned char* c = m.at(cx + dx, cy + dy)) *c = 2;
  };
  Bresenham(x0, y0, x1, y1, disc);
  // The walk leaves out its last pixel, so the end gets its disc here; a line of no length still
  // gives one dot.
  disc(x1, y1);
}

// Puts a finished mask on the image. Each pixel is combined with the old one exactly once, however
// many edges or discs marked it, so XOR does not cancel itself where a shape overlaps. VisibleSpan
// keeps the loop inside the mask, the image and the clip.
void CRasterDC::ApplyMask(const Mask& m, const DevicePen& pen, const DeviceBrush& brush) {
  int l, t, rr, b;
  if (!VisibleSpan(RECT{m.x0, m.y0, m.x0 + m.w, m.y0 + m.h}, &l, &t, &rr, &b)) return;
  const COLORREF bk = GetBkColor();
  const int rop = GetROP2();
  const bool fill = brush.style != BS_NULL;
  for (int y = t; y < b; ++y) {
    const unsigned char* row = m.v.data() + static_cast<std::size_t>(y - m.y0) * m.w;
    QRgb* line = reinterpret_cast<QRgb*>(m_image->scanLine(y));
    for (int x = l; x < rr; ++x) {
      COLORREF color;
      switch (row[x - m.x0]) {
        case 2: color = pen.color; break;
        case 3: color = bk; break;
        case 1:
          if (!fill) continue;
          color = brush.color;
          break;
        default: continue;
      }
      line[x] = ToQRgb(ApplyROP2(rop, color, FromQRgb(line[x])));
    }
  }
}

namespace {
// The part of the device rectangle [l, r) x [t, b) that may show, widened by pad.
CRect VisibleBox(int l, int t, int r, int b, int W, int H, int pad) {
  // Keeps a mask close to the image size whatever the shape's size: a rectangle a million pixels
  // wide on an 800-pixel image gives columns -1 to 800, 802 in all.
  return CRect(std::max(l - pad, -1), std::max(t - pad, -1), std::min(r + pad, W + 1),
               std::min(b + pad, H + 1));
}
}  // namespace

void CRasterDC::DevRectangle(const RECT& rc) {
  const DevicePen pen = CurrentDevicePen();
  const DeviceBrush brush = CurrentDeviceBrush();
  int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const bool nullPen = pen.style == PS_NULL;
  if (nullPen) { r -= 1; b -= 1; }  // without a pen the fill stops one pixel short
  if (r <= l || b <= t) return;
  const CRect box = VisibleBox(l, t, r, b, m_image->width(), m_image->height(), 0);
  if (box.IsRectEmpty()) return;
  Mask m(box.left, box.top, box.right, box.bottom);
  const int pw = nullPen ? 0 : pen.width;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      if (x < l || x >= r || y < t || y >= b) continue;
      // The pen lies wholly inside the rectangle: from 0 to 10 with width 2, columns 0, 1, 8 and 9
      // belong to it.
      const bool edge = x < l + pw || x >= r - pw || y < t + pw || y >= b - pw;
      *m.at(x, y) = edge ? 2 : 1;
    }
  }
  // The border is first cleared to untouched, not to brush, so the gaps of a transparent pattern
  // keep what was on the image.
  if (!nullPen && pen.style != PS_SOLID && pen.width <= 1) {
    // Styled outline: redo the border pixels along the outline with the pattern.
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (unsigned char* c = m.at(x, y); c && *c == 2) *c = 0;
    // The last pixels are r - 1 and b - 1 because the far sides are exclusive. Each side leaves
    // out its end pixel, which is the start of the next one, so the four walks close without
    // counting a corner twice.
    const POINT pts[5] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}, {l, t}};
    for (int i = 0; i < 4; ++i) LineMask(m, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pen, true);
  }
  ApplyMask(m, pen, brush);
}

void CRasterDC::DevEllipse(const RECT& rc) {
  const DevicePen pen = CurrentDevicePen();
  const DeviceBrush brush = CurrentDeviceBrush();
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  if (r <= l || b <= t) return;
  // The limit is on the area of the bounding box: 8192 by 8192 still passes, and anything larger
  // is not drawn. The product is taken in 64 bits so that it cannot overflow first.
  if (static_cast<long long>(r - l) * (b - t) > 64LL * 1024 * 1024) return;  // far beyond any image
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, ax = (r - l) / 2.0, ay = (b - t) / 2.0;
  // Tests the centre of a pixel against the ellipse with both half axes reduced by shrink. When
  // nothing is left of an axis the answer is false, so a pen thicker than the shape covers it
  // completely. The small tolerance keeps centres that lie on the curve from being lost to
  // rounding.
  auto inside = [&](int x, int y, double shrink) {
    const double a = ax - shrink, c = ay - shrink;
    if (a <= 0 || c <= 0) return false;
    const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / c;
    return u * u + v * v <= 1.0 + 1e-9;
  };
  const CRect box = VisibleBox(l, t, r, b, m_image->width(), m_image->height(), 0);
  if (box.IsRectEmpty()) return;
  Mask m(box.left, box.top, box.right, box.bottom);
  const bool nullPen = pen.style == PS_NULL;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      if (!inside(x, y, 0)) continue;
      bool edge = false;
      if (!nullPen) {
        // A thin outline consists of the inner pixels with an outside neighbour on one of four
        // sides. A wide one is the ring between the ellipse and the shrunken one: half axes of 5
        // with a pen of 3 leave an inner ellipse with half axes of 2.
        if (pen.width <= 1)
          edge = !inside(x - 1, y, 0) || !inside(x + 1, y, 0) || !inside(x, y - 1, 0) || !inside(x, y + 1, 0);
        else
          edge = !inside(x, y, pen.width);
      }
      *m.at(x, y) = edge ? 2 : 1;
    }
  }
  ApplyMask(m, pen, brush);
}

namespace {
// Every edge of the polygons in order, each polygon closed by its last edge.
template <class Edge>
void ForEachPolygonEdge(const POINT* points, const int* counts, int polygons, Edge edge) {
  std::size_t at = 0;
  for (int k = 0; k < polygons; ++k) {
    const int n = counts[k];
    // The modulo joins the last point to the first: three points give 0-1, 1-2 and 2-0. With n = 0
    // the loop does not run, so there is no division by zero.
    for (int i = 0; i < n; ++i) edge(points[at + i], points[at + (i + 1) % n]);
    at += static_cast<std::size_t>(n);
  }
}
}  // namespace

void CRasterDC::DevPolygons(const POINT* points, const int* counts, int polygons) {
  const DevicePen pen = CurrentDevicePen();
  const DeviceBrush brush = CurrentDeviceBrush();
  const int W = m_image->width(), H = m_image->height();
  // The bounds start reversed, so a call without points ends with an empty box and returns below.
  // They are 64-bit so that adding the pad to extreme coordinates does not overflow.
  long long minx = INT32_MAX, miny = INT32_MAX, maxx = INT32_MIN, maxy = INT32_MIN;
  std::size_t total = 0;
  for (int k = 0; k < polygons; ++k) total += static_cast<std::size_t>(counts[k]);
  for (std::size_t i = 0; i < total; ++i) {
    minx = std::min<long long>(minx, points[i].x); maxx = std::max<long long>(maxx, points[i].x);
    miny = std::min<long long>(miny, points[i].y); maxy = std::max<long long>(maxy, points[i].y);
  }
  // Leaves room around the points for the pen, which reaches past them by about half its width.
  const int pad = pen.width + 1;
  const CRect box(static_cast<int>(std::max<long long>(minx - pad, 0)),
                  static_cast<int>(std::max<long long>(miny - pad, 0)),
                  static_cast<int>(std::min<long long>(maxx + pad + 1, W)),
                  static_cast<int>(std::min<long long>(maxy + pad + 1, H)));
  if (box.IsRectEmpty()) return;
  Mask m(box.left, box.top, box.right, box.bottom);
  // Fill: pixel centres inside by the fill mode.
  if (brush.style != BS_NULL) {
    const bool winding = GetPolyFillMode() == WINDING;
    // The edges by their lower y; a scan line looks only at the edges it crosses (the
    // active ones), so a fill costs the edges once plus the crossings.
    struct Edge {
      POINT a, c;
      double ylo, yhi;
      int dir;
    };
    std::vector<Edge> edges;
    edges.reserve(total);
    ForEachPolygonEdge(points, counts, polygons, [&](const POINT& a, const POINT& c) {
      // Scan lines run through pixel centres and never meet a horizontal edge, which would also
      // divide by zero in the crossing formula.
      if (a.y == c.y) return;
      const bool up = c.y < a.y;
      edges.push_back({a, c, double(up ? c.y : a.y), double(up ? a.y : c.y), up ? -1 : 1});
    });
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.ylo < r.ylo; });
    // Holds pointers into edges, so edges must not grow or be sorted again from here on.
    std::vector<const Edge*> active;
    std::size_t next = 0;
    std::vector<std::pair<double, int>> xs;
    for (int y = box.top; y < box.bottom; ++y) {
      // Points have whole coordinates, so a line at a half never passes through a vertex and no
      // crossing is counted twice there.
      const double sy = y + 0.5;
      xs.clear();
      while (next < edges.size() && edges[next].ylo <= sy) active.push_back(&edges[next++]);
      // Edges whose lower end has been passed are dropped. Together with the loop above this
      // leaves exactly those that the line crosses.
      std::erase_if(active, [sy](const Edge* e) { return sy >= e->yhi; });
      for (const Edge* e : active) {
        const POINT& a = e->a;
        const POINT& c = e->c;
        // For an edge from (0, 0) to (10, 4) and row 1, sy is 1.5 and the crossing is at 1.5 * 10
        // / 4 = 3.75.
        const double x = a.x + (sy - a.y) * double(c.x - a.x) / double(c.y - a.y);
        xs.emplace_back(x, e->dir);
      }
      std::sort(xs.begin(), xs.end());
      int wind = 0;
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        wind += xs[i].second;
        // Two nested squares drawn in the same direction, with crossings at 0, 3, 7 and 10, give
        // windings of -1, -2 and -1: WINDING fills 0 to 10, the other mode 0 to 3 and 7 to 10.
        const bool in = winding ? wind != 0 : (i % 2) == 0;
        if (!in) continue;
        // The first pixel whose centre is at or past the crossing: 3.75 gives 4 and 3.5 gives 3.
        // The end uses the same rule, so neighbouring spans neither overlap nor leave a gap.
        const int xa = static_cast<int>(std::ceil(xs[i].first - 0.5));
        const int xb = static_cast<int>(std::ceil(xs[i + 1].first - 0.5));  // exclusive
        for (int x = std::max(xa, box.left); x < std::min(xb, box.right); ++x) *m.at(x, y) = 1;
      }
    }
  }
  // Drawn after the fill so that pen pixels replace brush pixels in the mask.
  if (pen.style != PS_NULL)
    ForEachPolygonEdge(points, counts, polygons, [&](const POINT& a, const POINT& c) {
      LineMask(m, a.x, a.y, c.x, c.y, pen, pen.width <= 1 && pen.style != PS_SOLID);
    });
  ApplyMask(m, pen, brush);
}

// The rectangle's pixels that lie in the image and the clip, as [l, r) x [t, b).
bool CRasterDC::VisibleSpan(const RECT& r, int* l, int* t, int* rr, int* b) const {
  *l = std::max<int>(r.left, 0);
  *t = std::max<int>(r.top, 0);
  *rr = std::min<int>(r.right, m_image->width());
  *b = std::min<int>(r.bottom, m_image->height());
  if (HasClip()) {
    const CRect c = ClipRect();
    *l = std::max<int>(*l, c.left);
    *t = std::max<int>(*t, c.top);
    *rr = std::min<int>(*rr, c.right);
    *b = std::min<int>(*b, c.bottom);
  }
  // False means nothing is visible and the four values form no usable range; the callers return at
  // once.
  return *l < *rr && *t < *b;
}

// Writes the colour directly: the clip applies, the current raster operation does not.
void CRasterDC::DevFillRect(const RECT& r, COLORREF color) {
  int l, t, rr, b;
  if (!VisibleSpan(r, &l, &t, &rr, &b)) return;
  const QRgb value = ToQRgb(color);
  for (int y = t; y < b; ++y) {
    auto* line = reinterpret_cast<QRgb*>(m_image->scanLine(y));
    std::fill(line + l, line + rr, value);
  }
}

void CRasterDC::DevInvertRect(const RECT& r) {
  int l, t, rr, b;
  if (!VisibleSpan(r, &l, &t, &rr, &b)) return;
  for (int y = t; y < b; ++y) {
    auto* line = reinterpret_cast<QRgb*>(m_image->scanLine(y));
    // Flips the colour bits and sets the unused top byte to 0xFF, as RGB32 expects: 0xFF102030
    // becomes 0xFFEFDFCF. A second call restores the pixels.
    for (int x = l; x < rr; ++x) line[x] = 0xFF000000u | (~line[x] & 0xFFFFFFu);
  }
}

namespace {
QFont MakeFontUncached(const LOGFONT& lf, double pixelHeight);

// Lists draw many texts in one font in a row: the last font made is kept for the next
// text (the family a face resolves to never changes in a run).
QFont MakeFont(const LOGFONT& lf, double pixelHeight) {
  struct Last {
    std::string face;
    LONG weight = 0;
    BYTE italic = 0, underline = 0, strikeOut = 0;
    double pixelHeight = 0;
    QFont font;
    bool valid = false;
  };
  // Kept for the whole run (never destroyed after the toolkit), shared by the threads.
  static Last& last = *new Last;
  static std::mutex guard;
  // Held through the comparison, the rebuild and the copy of the result, because another thread
  // may replace last in between.
  const std::lock_guard<std::mutex> lock(guard);
  // The default name is put in before comparing, so an empty face and "Arial" share the kept font.
  const char* face = lf.lfFaceName[0] ? lf.lfFaceName : "Arial";
  if (last.valid && last.pixelHeight == pixelHeight && last.weight == lf.lfWeight && last.italic == lf.lfItalic &&
      last.underline == lf.lfUnderline && last.strikeOut == lf.lfStrikeOut && last.face == face)
    return last.font;
  last.font = MakeFontUncached(lf, pixelHeight);
  last.face = face;
  last.weight = lf.lfWeight, last.italic = lf.lfItalic, last.underline = lf.lfUnderline, last.strikeOut = lf.lfStrikeOut;
  last.pixelHeight = pixelHeight;
  last.valid = true;
  return last.font;
}

QFont MakeFontUncached(const LOGFONT& lf, double pixelHeight) {
  QFont f(QString::fromStdString(platform::ResolveFontFamily(lf.lfFaceName[0] ? lf.lfFaceName : "Arial")));
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setWeight(lf.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  // A negative height is used directly as the font size: -16 gives 16 pixels.
  double px = std::fabs(pixelHeight);
  if (pixelHeight > 0) {
    // A positive height is the cell height (ascent + descent).
    QFont probe = f;
    // Measured at a large size so that rounding hardly affects the ratio. If the cell is 1150 at
    // 1000, a wanted cell of 20 gives 20 * 1000 / 1150 = 17.4, so size 17.
    probe.setPixelSize(1000);
    const QFontMetricsF fm(probe);
    const double cell = fm.ascent() + fm.descent();
    if (cell > 0) px = px * 1000.0 / cell;
  }
  // A pixel size must be above zero, so a height of 0 ends as 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
  return f;
}
}  // namespace

void CRasterDC::DevText(int x, int y, const char* text, int length) {
  if (length <= 0) return;
  platform::EnsureGuiApplication();
  const QFont font = MakeFont(GetCurrentFont() ? GetCurrentFont()->m_lf : LOGFONT{}, FontPixelHeight());
  const QString s = QString::fromUtf8(text, length);
  const QFontMetrics fm(font);
  const UINT align = GetTextAlign();
  // The advance is only wanted to align the text or fill its background.
  const bool opaque = GetBkMode() == OPAQUE;
  const int width = (align & (TA_CENTER | TA_RIGHT)) || opaque ? fm.horizontalAdvance(s) : 0;
  int left = x;
  if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
  else if (align & TA_RIGHT) left = x - width;
  // drawText places text by its baseline, while y is by default the top of the cell, so the ascent
  // is added.
  int baseline = y + fm.ascent();
  if ((align & TA_BASELINE) == TA_BASELINE) baseline = y;
  else if (align & TA_BOTTOM) baseline = y - fm.descent();
  QPainter p(m_image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  // The painter works on the bare image and knows nothing of the device's clip, so the clip is
  // passed on here.
  if (HasClip()) {
    const CRect c = ClipRect();
    p.setClipRect(QRect(c.left, c.top, c.Width(), c.Height()));
  }
  // The background goes down before the text, which it would otherwise cover.
  if (opaque)
    p.fillRect(QRect(left, baseline - fm.ascent(), width, fm.ascent() + fm.descent()), QColor(ToQRgb(GetBkColor())));
  p.setFont(font);
  p.setPen(QColor(ToQRgb(GetTextColor())));
  p.drawText(QPoint(left, baseline), s);
}

// Uses the same MakeFont call as DevText, so a measured width agrees with the one used there for
// alignment. Empty text has width 0 but keeps the height of a line.
CSize CRasterDC::DevTextExtent(const char* text, int length) const {
  platform::EnsureGuiApplication();
  const QFont font = MakeFont(GetCurrentFont() ? GetCurrentFont()->m_lf : LOGFONT{}, FontPixelHeight());
  const QFontMetrics fm(font);
  const int width = length > 0 ? fm.horizontalAdvance(QString::fromUtf8(text, length)) : 0;
  return CSize(width, fm.ascent() + fm.descent());
}

// Each device pixel takes the source pixel under its centre.
void CRasterDC::DevStretchPixels(const RECT& to, const BlitSource& source, bool mirrorX, bool mirrorY, DWORD rop) {
  const std::int64_t w = to.right - to.left, h = to.bottom - to.top;
  if (w <= 0 || h <= 0 || source.width <= 0 || source.height <= 0) return;
  // The pixels in the image and the clip; each row of the image is reached once.
  int left, top, right, bottom;
  if (!VisibleSpan(to, &left, &top, &right, &bottom)) return;
  for (int y = top; y < bottom; ++y) {
    // Maps the centre of the device row in whole numbers: 3 source rows on 6 device rows give 0,
    // 0, 1, 1, 2, 2. The rows come from inside the target, so the result stays below
    // source.height.
    std::int64_t sy = ((2 * (y - to.top) + 1) * static_cast<std::int64_t>(source.height)) / (2 * h);
    if (mirrorY) sy = source.height - 1 - sy;
    // An absent source row leaves the image as it was.
    if (!source.rowPresent[static_cast<size_t>(sy)]) continue;
    const COLORREF* from = source.pixels.data() + static_cast<size_t>(sy) * static_cast<size_t>(source.width);
    QRgb* row = reinterpret_cast<QRgb*>(m_image->scanLine(y));
    for (int x = left; x < right; ++x) {
      std::int64_t sx = ((2 * (x - to.left) + 1) * static_cast<std::int64_t>(source.width)) / (2 * w);
      if (mirrorX) sx = source.width - 1 - sx;
      const COLORREF s = from[static_cast<size_t>(sx)];
      // Preset to the source colour, so a plain copy results if the call leaves it alone.
      COLORREF out = s;
      ApplyBlitROP(rop, s, FromQRgb(row[x]), &out);
      row[x] = ToQRgb(out);
    }
  }
}

void CRasterDC::DevBitBlt(const RECT& to, const CBitmap& bitmap, int sx, int sy) {
  const std::vector<COLORREF>& px = bitmap.Pixels();
  for (int y = to.top; y < to.bottom; ++y) {
    const int by = sy + (y - to.top);
    if (by < 0 || by >= bitmap.Height()) continue;
    for (int x = to.left; x < to.right; ++x) {
      const int bx = sx + (x - to.left);
      // Target pixels with no bitmap pixel behind them stay unchanged. The clip is tested here
      // because SetPixel does not look at it.
      if (bx < 0 || bx >= bitmap.Width() || !Visible(x, y)) continue;
      SetPixel(x, y, px[static_cast<size_t>(by) * static_cast<size_t>(bitmap.Width()) + static_cast<size_t>(bx)]);
    }
  }
}
