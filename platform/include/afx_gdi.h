// The drawing device: CDC and the drawing objects it selects (no Qt here).
//
// CDC keeps the state of a device context (mapping mode with window and viewport,
// selected pen, brush and font, raster operation, background, current position, clip
// rectangle) and turns every call into device coordinates. What a call leaves on a
// surface is up to the device behind it: the raster device (raster_dc.h) paints the
// pixels of an image with exact raster operations, the printer device writes PDF, the
// recording device (CRecordDC below) only notes the calls so that tests can pin them.
#pragma once
#include <string>
#include <vector>

#include "afx_types.h"
#include "wintypes.h"

// Raster operations of SetROP2 (P the pen colour, D the pixel already there).
constexpr int R2_BLACK = 1;        // 0
constexpr int R2_NOTMERGEPEN = 2;  // ~(P | D)
constexpr int R2_MASKNOTPEN = 3;   // ~P & D
constexpr int R2_NOTCOPYPEN = 4;   // ~P
constexpr int R2_MASKPENNOT = 5;   // P & ~D
constexpr int R2_NOT = 6;          // ~D
constexpr int R2_XORPEN = 7;       // P ^ D
constexpr int R2_NOTMASKPEN = 8;   // ~(P & D)
constexpr int R2_MASKPEN = 9;      // P & D
constexpr int R2_NOTXORPEN = 10;   // ~(P ^ D): drawing the same thing twice restores D
constexpr int R2_NOP = 11;         // D
constexpr int R2_MERGENOTPEN = 12; // ~P | D
constexpr int R2_COPYPEN = 13;     // P
constexpr int R2_MERGEPENNOT = 14; // P | ~D
constexpr int R2_MERGEPEN = 15;    // P | D
constexpr int R2_WHITE = 16;       // 1

// Applies a raster operation to the 24 colour bits of a pen and a pixel value.
inline COLORREF ApplyROP2(int rop, COLORREF p, COLORREF d) {
  COLORREF r;
  switch (rop) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = ~p & d; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~p | d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: r = p; break;  // R2_COPYPEN
  }
  return r & 0xFFFFFF;
}

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
// Brush styles.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HOLLOW = BS_NULL;
// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
// DrawText formats.
constexpr unsigned DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
                   DT_SINGLELINE = 0x20, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000;
// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;
// GetDeviceCaps indices.
constexpr int HORZSIZE = 4;    // width in millimetres
constexpr int VERTSIZE = 6;    // height in millimetres
constexpr int HORZRES = 8;     // width in pixels
constexpr int VERTRES = 10;    // height in pixels
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
// Text alignment (horizontal and vertical flags combine).
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
// Font weights.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

constexpr int LF_FACESIZE = 32;
struct LOGFONT {
  LONG lfHeight;  // < 0: character height (em), > 0: cell height, 0: default; logical units
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

class CGdiObject {
 public:
  enum Kind { kNone, kPen, kBrush, kFont, kBitmap, kPalette };
  virtual ~CGdiObject() = default;
  Kind GetKind() const { return m_kind; }
  // True once the object has been created (its attributes are set).
  bool IsCreated() const { return m_created; }
  BOOL DeleteObject() { m_created = false; return TRUE; }

 protected:
  explicit CGdiObject(Kind kind) : m_kind(kind) {}
  Kind m_kind;
  bool m_created = false;
};

class CPen : public CGdiObject {
 public:
  CPen() : CGdiObject(kPen) {}
  // Width in logical units; 0 is one device pixel whatever the mapping.
  CPen(int style, int width, COLORREF color) : CGdiObject(kPen) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) {
    m_style = style; m_width = width < 0 ? 0 : width; m_color = color & 0xFFFFFF; m_created = true;
    return TRUE;
  }
  int m_style = PS_SOLID;
  int m_width = 0;
  COLORREF m_color = 0;
};

class CBrush : public CGdiObject {
 public:
  CBrush() : CGdiObject(kBrush) {}
  explicit CBrush(COLORREF color) : CGdiObject(kBrush) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) {
    m_style = BS_SOLID; m_color = color & 0xFFFFFF; m_created = true;
    return TRUE;
  }
  BOOL CreateHollowBrush() { m_style = BS_NULL; m_color = 0; m_created = true; return TRUE; }
  int m_style = BS_SOLID;
  COLORREF m_color = 0;
};

class CFont : public CGdiObject {
 public:
  CFont() : CGdiObject(kFont) {}
  BOOL CreateFontIndirect(const LOGFONT* lf);
  // Height in tenths of a point on the device of the context (or 96 dpi without one).
  BOOL CreatePointFont(int pointTenths, const char* face, class CDC* dc = nullptr);
  LOGFONT m_lf{};
};

// A bitmap: width by height colours, row by row from the top. LoadBitmap takes one of
// the program's bitmap resources.
struct BITMAP {
  LONG bmType, bmWidth, bmHeight, bmWidthBytes;
  WORD bmPlanes, bmBitsPixel;
  void* bmBits;
};
class CBitmap : public CGdiObject {
 public:
  CBitmap() : CGdiObject(kBitmap) {}
  BOOL LoadBitmap(UINT id);
  BOOL CreateBitmap(int width, int height, const std::vector<COLORREF>& pixels);
  int GetBitmap(BITMAP* info) const;
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const std::vector<COLORREF>& Pixels() const { return m_pixels; }

 private:
  int m_width = 0, m_height = 0;
  std::vector<COLORREF> m_pixels;
};
namespace platform {
// Adds (or replaces) a bitmap of the program's resources.
void RegisterBitmap(UINT id, int width, int height, std::vector<COLORREF> pixels);
}  // namespace platform
constexpr DWORD SRCCOPY = 0x00CC0020, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// Raster operations of the device-independent blits (S the source pixel, D the pixel
// already there).
constexpr DWORD SRCAND = 0x008800C6;     // S & D
constexpr DWORD SRCPAINT = 0x00EE0086;   // S | D
constexpr DWORD SRCINVERT = 0x00660046;  // S ^ D
constexpr DWORD NOTSRCCOPY = 0x00330008; // ~S
// Combines a source and a destination colour by a blit raster operation; FALSE for an
// operation the devices do not know.
BOOL ApplyBlitROP(DWORD rop, COLORREF s, COLORREF d, COLORREF* out);

// Device-independent bitmaps: the information header, the colour table entries and
// the whole information block (the header with room for 256 colours).
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // > 0: rows bottom first
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};
// Stretch modes.
constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;

// A logical palette: up to 256 colours.
struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[256];
};
class CPalette : public CGdiObject {
 public:
  CPalette() : CGdiObject(kPalette) {}
  // Takes palNumEntries colours (at most 256); FALSE for none.
  BOOL CreatePalette(const LOGPALETTE* palette);
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
  const std::vector<PALETTEENTRY>& Entries() const { return m_entries; }

 private:
  std::vector<PALETTEENTRY> m_entries;
};

// The rows of the bitmap as a device-independent bitmap of the header's bit count (1, 4,
// 8, 24 or 32; the width and height are the bitmap's, written into the header): rows
// startScan to startScan + scanLines - 1 counted from the bottom, each padded to 4
// bytes, into bits (room for them is the caller's). At 8 bits or fewer the colour
// table gets the bitmap's first distinct colours and every pixel the nearest of them.
// Without bits only the header is filled in (with the image size). Returns the rows
// copied (the bitmap's height without bits), 0 when the bitmap or header cannot serve.
// The colour of pixel (x, y) of a device-independent bitmap, y counted from the top row;
// 0 outside it or for a header the blits cannot read (the bits are the caller's).
COLORREF GetDIBPixel(const BITMAPINFO* info, const void* bits, int x, int y);
int GetDIBits(CDC* dc, CBitmap* bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage);

// A region: a rectangle (clip regions, device coordinates), or a polygon with its fill
// rule (ALTERNATE or WINDING) for hit tests.
class CRgn {
 public:
  BOOL CreateRectRgn(int l, int t, int r, int b) {
    m_rect = CRect(l, t, r, b);
    m_rect.NormalizeRect();
    m_polygon.clear();
    return TRUE;
  }
  // The polygon through the points (closed back to the first); its bounding box becomes
  // the rectangle. FALSE for fewer than three points.
  BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
  // TRUE when the point lies inside: in the polygon by its fill rule, else in the
  // rectangle (left and top inside, right and bottom outside).
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  BOOL DeleteObject() { m_polygon.clear(); m_rect = CRect(); return TRUE; }
  CRect m_rect;
  std::vector<POINT> m_polygon;
  int m_nFillMode = 1;  // ALTERNATE
};

// Returns one of the process-wide stock objects (never deleted).
CGdiObject* GetStockObject(int index);

class CDC {
 public:
  // A memory device without pixels of its own until CreateCompatibleDC; it then draws
  // nothing and serves as the source of BitBlt with the bitmap selected into it.
  CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC() = default;

  // --- mapping ---
  int SetMapMode(int mode);
  int GetMapMode() const { return m_state.mapMode; }
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const { return CSize(m_state.winExt); }
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const { return CSize(m_state.vpExt); }
  CPoint SetWindowOrg(int x, int y);
  CPoint GetWindowOrg() const { return CPoint(m_state.winOrg); }
  CPoint SetViewportOrg(int x, int y);
  CPoint GetViewportOrg() const { return CPoint(m_state.vpOrg); }
  void LPtoDP(POINT* points, int count = 1) const;
  void LPtoDP(RECT* rect) const;
  void DPtoLP(POINT* points, int count = 1) const;
  void DPtoLP(RECT* rect) const;

  // --- device ---
  int GetDeviceCaps(int index) const;
  // Device pixels per window pixel (the screen's device pixel ratio, 1 by default): the
  // mapping's results are multiplied by it, pen widths and font heights follow, so a
  // view paints sharp into an image of device pixels. Clip regions stay in window
  // pixels.
  void SetDeviceScale(double scale) { m_deviceScale = scale > 0 ? scale : 1.0; }
  double GetDeviceScale() const { return m_deviceScale; }
  BOOL IsPrinting() const { return m_printing; }

  // --- attributes ---
  int SetROP2(int mode);
  int GetROP2() const { return m_state.rop2; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_state.bkMode; }
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const { return m_state.bkColor; }
  COLORREF SetTextColor(COLORREF c);
  COLORREF GetTextColor() const { return m_state.textColor; }
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const { return m_state.fillMode; }
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const { return m_state.textAlign; }

  // --- objects: each returns the object selected before ---
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CGdiObject* SelectObject(CGdiObject* object);
  CBitmap* SelectObject(CBitmap* bitmap);  // memory devices only: the source of BitBlt
  BOOL CreateCompatibleDC(CDC* dc);
  // Copies the pixels of the source device's bitmap (SRCCOPY); x, y, width and height
  // in logical units of this device, the source position in the bitmap's pixels.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
  // Fills the rectangle (logical units) by the raster operation: DSTINVERT inverts
  // the pixels already there, BLACKNESS and WHITENESS set them.
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  // Device-independent blits. The rows of a DIB lie bottom first (as its header's
  // positive height says), each padded to 4 bytes; 1, 4 and 8 bits index the colour
  // table, 16 bits are 5-5-5, 24 and 32 bits blue, green, red. SetDIBitsToDevice copies
  // width by height pixels without scaling to the device point of (x, y); the source
  // corner (xSrc, ySrc) counts ySrc from the bottom row, and the bits hold only the rows
  // startScan to startScan + scanLines - 1. It returns the rows it drew. StretchDIBits
  // scales the source rectangle (ySrc from the bottom row) into the logical rectangle,
  // mirrored where its mapping turns it over, and returns the rows of the source. Both
  // combine the pixels by the raster operation (SRCCOPY, SRCAND, SRCPAINT, SRCINVERT,
  // NOTSRCCOPY); 0 for a header they cannot read or an unknown operation.
  int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT scanLines,
                        const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop = SRCCOPY);
  int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop);
  // Source pixels of a device-independent blit: width by height colours from the top
  // row, with a flag per row (rows the caller's bits did not hold are not drawn).
  struct BlitSource {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    std::vector<char> rowPresent;
  };
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return m_state.stretchMode; }
  // Palettes change nothing on these true-colour devices; the calls are noted.
  CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
  UINT RealizePalette();
  CGdiObject* SelectStockObject(int index) { return SelectObject(GetStockObject(index)); }
  CPen* GetCurrentPen() const { return m_state.penObject; }
  CBrush* GetCurrentBrush() const { return m_state.brushObject; }
  CFont* GetCurrentFont() const { return m_state.fontObject; }

  // --- clipping (device rectangle; null selects no clipping) ---
  int SelectClipRgn(CRgn* region);
  // Intersects the clip area with a rectangle in logical units.
  int IntersectClipRect(int l, int t, int r, int b);

  int SaveDC();
  // nSaved < 0: relative to the top (-1 the last saved); > 0: that level.
  BOOL RestoreDC(int saved);

  // --- drawing (logical units) ---
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return CPoint(m_state.pos); }
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL PolyPolygon(const POINT* points, const int* counts, int polygons);
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b);
  BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  // A line from the current position to the start of the arc, then the arc (angles in
  // degrees, counter-clockwise in logical units with y up); the position ends on the arc.
  BOOL AngleArc(int x, int y, int radius, float startAngle, float sweepAngle);
  // The arc of the ellipse in the bounding rectangle (l, t, r, b) from the ray through
  // (x3, y3) to the ray through (x4, y4), counter-clockwise as seen on the device; the
  // same ray twice draws the whole ellipse. The current position is neither used nor
  // moved.
  BOOL Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  void FillSolidRect(const RECT* r, COLORREF color);
  BOOL TextOut(int x, int y, const char* text, int length);
  BOOL TextOut(int x, int y, const std::string& text) { return TextOut(x, y, text.c_str(), int(text.size())); }
  // The width and height of the text in the selected font, in logical units.
  CSize GetTextExtent(const char* text, int length) const;
  CSize GetTextExtent(const std::string& text) const { return GetTextExtent(text.c_str(), int(text.size())); }
  // One line of text placed in the rectangle (logical units) by the DT_ flags
  // (DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM); returns the text's height.
  // DT_END_ELLIPSIS: a text wider than the rectangle ends in "..." within it (no
  // prefix processing is ever done, so DT_NOPREFIX changes nothing).
  int DrawText(const char* text, int length, RECT* rect, UINT format);
  // The dotted focus rectangle, inverting (drawn twice it is gone).
  void DrawFocusRect(const RECT* rect);
  int DrawText(const std::string& text, RECT* rect, UINT format) {
    return DrawText(text.c_str(), int(text.size()), rect, format);
  }

 protected:
  // Device size and resolution: pixels and dots per inch.
  CDC(int widthPx, int heightPx, int dpiX, int dpiY, bool printing);

  // The pen, brush and font as the device uses them (pen width in device pixels).
  struct DevicePen {
    int style;
    int width;  // device pixels, at least 1
    COLORREF color;
  };
  struct DeviceBrush {
    int style;
    COLORREF color;
  };
  DevicePen CurrentDevicePen() const;
  DeviceBrush CurrentDeviceBrush() const;
  // Device pixel height of the selected font's em (negative heights) or cell.
  double FontPixelHeight() const;
  // Device clip rectangle; empty-is-everything when HasClip() is false.
  bool HasClip() const { return m_state.clipOn; }
  CRect ClipRect() const { return m_state.clip; }

  // Device hooks. Coordinates are device pixels, y down. Lines follow the usual rule of
  // the device: a line covers its first pixel and stops before its last, and the pen
  // style pattern runs on over consecutive lines until the next MoveTo.
  virtual void DevLines(const POINT* points, int count) { (void)points; (void)count; }
  virtual void DevResetStyle() {}
  virtual void DevPolygons(const POINT* points, const int* counts, int polygons) {
    (void)points; (void)counts; (void)polygons;
  }
  virtual void DevRectangle(const RECT& r) { (void)r; }
  virtual void DevEllipse(const RECT& r) { (void)r; }
  virtual void DevFillRect(const RECT& r, COLORREF color) { (void)r; (void)color; }
  // Inverts the pixels of the device rectangle (left..right-1, top..bottom-1).
  virtual void DevInvertRect(const RECT& r) { (void)r; }
  virtual void DevText(int x, int y, const char* text, int length) { (void)x; (void)y; (void)text; (void)length; }
  // The device pixel size of a text in the selected font (a device without fonts of its
  // own estimates it from the font's height).
  virtual CSize DevTextExtent(const char* text, int length) const;
  // Copies w by h pixels of the bitmap from (sx, sy) to the device rectangle.
  virtual void DevBitBlt(const RECT& to, const CBitmap& bitmap, int sx, int sy) {
    (void)to; (void)bitmap; (void)sx; (void)sy;
  }
  // Puts the source scaled into the device rectangle (left..right-1, top..bottom-1),
  // mirrored by the flags, each pixel combined by the raster operation.
  virtual void DevStretchPixels(const RECT& to, const BlitSource& source, bool mirrorX, bool mirrorY, DWORD rop) {
    (void)to; (void)source; (void)mirrorX; (void)mirrorY; (void)rop;
  }

  // Recording: when on, every call is noted in the log.
  bool m_recording = false;
  std::vector<std::string> m_log;

 private:
  struct State {
    int mapMode = MM_TEXT;
    SIZE winExt{1, 1};
    SIZE vpExt{1, 1};
    POINT winOrg{0, 0};
    POINT vpOrg{0, 0};
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF textColor = 0;
    int fillMode = ALTERNATE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT pos{0, 0};
    CPen* penObject = nullptr;
    CBrush* brushObject = nullptr;
    CFont* fontObject = nullptr;
    CPen pen;      // copies of the selected objects' attributes
    CBrush brush;
    CFont font;
    bool clipOn = false;
    CRect clip;
    int stretchMode = BLACKONWHITE;
    CPalette* paletteObject = nullptr;
  };
  void Note(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FixIsotropic();
  POINT ToDevice(int x, int y) const;
  std::string PointList(const POINT* p, int n) const;

  int m_width, m_height, m_dpiX, m_dpiY;
  bool m_printing;
  double m_deviceScale = 1.0;
  bool m_memory = false;
  CBitmap* m_bitmapObject = nullptr;
  State m_state;
  std::vector<State> m_saved;
};

// The recording device: draws nothing, keeps every call as one line of text, e.g.
// "SelectObject(pen 0 0 rgb(255,0,0))", "MoveTo(10,20)", "LineTo(30,20)",
// "SetROP2(10)", "Rectangle(1,2,3,4)", "TextOut(5,6,\"12\")". Mapping and device
// capabilities work as on a real device of the given size.
class CRecordDC : public CDC {
 public:
  explicit CRecordDC(int widthPx = 1000, int heightPx = 800, int dpi = 96, bool printing = false)
      : CDC(widthPx, heightPx, dpi, dpi, printing) { m_recording = true; }
  const std::vector<std::string>& Calls() const { return m_log; }
  void ClearCalls() { m_log.clear(); }
  // The calls joined with '\n' (one per line, last line ended too).
  std::string Text() const;
};
