// Icon resources and image lists.
#include <map>

#include "afx_ctrl.h"
#include "afx_gdi.h"

// A square image, size by size colours row by row from the top; CLR_NONE marks a transparent
// pixel.
struct HICON__ {
  int size;
  std::vector<COLORREF> pixels;
};

namespace {
// Process-wide state: the program's icon resources (each entry stays at its address).
std::map<UINT, HICON__>& Icons() {
  static std::map<UINT, HICON__> icons;
  return icons;
}

// The average of each channel, rounded down: 255 and 0 give 127.
COLORREF Mix(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

// Draws the icon scaled to size pixels, each run of one colour in a row as one rectangle.
void Paint(CDC* dc, int x, int y, const HICON__& icon, int size, COLORREF blend) {
  for (int r = 0; r < size; ++r) {
    // Nearest source row by integer division: a 16-pixel icon drawn at 32 takes row 2 for output
    // row 5.
    const int sr = r * icon.size / size;
    int c = 0;
    while (c < size) {
      COLORREF colour = icon.pixels[static_cast<size_t>(sr * icon.size + c * icon.size / size)];
      int end = c + 1;
      while (end < size && icon.pixels[static_cast<size_t>(sr * icon.size + end * icon.size / size)] == colour) ++end;
      if (colour != CLR_NONE) {
        // Mixed only after the run was measured, since the comparison needs the icon's own colour.
        if (blend != CLR_NONE) colour = Mix(colour, blend);
        const RECT rc{x + c, y + r, x + end, y + r + 1};
        dc->FillSolidRect(&rc, colour);
      }
      c = end;
    }
  }
}
}  // namespace

void platform::RegisterIcon(UINT id, int size, std::vector<COLORREF> pixels) {
  // Paint indexes the pixels without checks and relies on this test. A refused image leaves an
  // icon already registered under the id as it was.
  if (size <= 0 || pixels.size() != static_cast<size_t>(size) * static_cast<size_t>(size)) return;
  // Assigning into an existing entry keeps its address, so handles given out earlier show the new
  // image.
  Icons()[id] = HICON__{size, std::move(pixels)};
}

HICON LoadIconResource(UINT id) {
  const auto it = Icons().find(id);
  return it == Icons().end() ? nullptr : &it->second;
}

int IconSize(HICON icon) { return icon ? icon->size : 0; }

BOOL DrawIconAt(CDC* dc, int x, int y, HICON icon, int size) {
  if (!dc || !icon) return FALSE;
  Paint(dc, x, y, *icon, size > 0 ? size : icon->size, CLR_NONE);
  return TRUE;
}

HICON CWinApp::LoadIcon(UINT id) const { return LoadIconResource(id); }

BOOL CImageList::Create(int cx, int cy, UINT, int initial, int) {
  if (cx <= 0 || cy <= 0) return FALSE;
  m_cx = cx;
  m_cy = cy;
  m_icons.clear();
  m_icons.reserve(static_cast<size_t>(initial > 0 ? initial : 0));
  m_bCreated = true;
  return TRUE;
}

int CImageList::Add(HICON icon) {
  if (!m_bCreated || !icon) return -1;
  // The list keeps the handle, not a copy of the pixels.
  m_icons.push_back(icon);
  return static_cast<int>(m_icons.size()) - 1;
}

BOOL CImageList::GetImageInfo(int image, IMAGEINFO* info) const {
  if (!info || image < 0 || image >= GetImageCount()) return FALSE;
  info->rcImage = RECT{0, 0, m_cx, m_cy};
  return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int image, POINT p, UINT style) {
  if (!dc || image < 0 || image >= GetImageCount()) return FALSE;
  // Both blend styles give the same half-and-half mix, towards the background colour or towards
  // white if there is none.
  const COLORREF blend = (style & (ILD_BLEND50 | ILD_BLEND25)) ? (m_crBack == CLR_NONE ? RGB(255, 255, 255) : m_crBack)
                                                                : CLR_NONE;
  Paint(dc, p.x, p.y, *m_icons[static_cast<size_t>(image)], m_cx, blend);
  // Overlay numbers start at 1, as 0 means none: overlay 2 draws image 1 over the first one,
  // unblended.
  const int overlay = static_cast<int>((style & ILD_OVERLAYMASK) >> 8);
  if (overlay > 0 && overlay - 1 < GetImageCount())
    Paint(dc, p.x, p.y, *m_icons[static_cast<size_t>(overlay - 1)], m_cx, CLR_NONE);
  return TRUE;
}
