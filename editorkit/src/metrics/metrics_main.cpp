// The metrics editor's display: the text line set in the font with its kerning, the
// table of the characters' values below it, the selected character's box and handles;
// the locked characters; the kerning files it opens and the new AFM file it writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "dib.h"
#include "editor_model.h"
#include "font_document.h"
#include "glyph_header.h"
#include "grey_bitmap.h"
#include "heptal.h"
#include "metrics_files.h"
#include "metrics_window.h"
#include "outline_toolbox.h"
#include "whole_file.h"

using editorkit::CFontDocument;

// Sets the frame's text line in the font, draws the value table and selection around it, keeps the
// list of locked characters, and builds the text of a new AFM file. A paint runs from OnDraw:
// GetPixelSize gives the em in pixels, EnsureChaTable loads the names and codes, WalkText works
// out each character's place, and DrawCharacter renders the glyphs onto one shared canvas. The
// table and selection are then drawn from the same places, so picture and numbers agree. Font
// units become pixels by the factor P / B, the em in pixels over the body size.
IMPLEMENT_DYNCREATE(MetricsMain, CScrollView)

namespace {
constexpr COLORREF kGrey = RGB(192, 192, 192), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255),
                   kBack = RGB(255, 255, 255);
constexpr int kBase = 50;          // the line's left and the em's top
// The work buffers in DrawCharacter grow with the size in both directions, so this limit also
// bounds their memory.
constexpr int kMaxPoints = 2000;   // the largest size the display sets (in points)


std::string Text(long v) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", v);
  return text;
}

void FrameCell(CDC* dc, const CRect& r, COLORREF fill) {
  CPen pen(PS_SOLID, 1, kGrey);
  CBrush brush(fill);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  dc->Rectangle(&r);
  // The old objects are selected back before the pen and brush are destroyed at the end of the
  // function, since a GDI object must not be deleted while it is selected.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

void CellText(CDC* dc, const CRect& r, const std::string& text) {
  // DrawText wants a rectangle it may change, so it gets a copy.
  CRect t = r;
  dc->DrawText(text.c_str(), static_cast<int>(text.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

const char* const kLabels[7] = {"Char", "CharNr.", "TW", "LSB", "RSB", "Lock", "Kern"};

// Grey levels 0 .. 15 (rows from the bottom, each padded to 4 bytes) with their 16
// colours as an 8-bit device-independent bitmap.
bool GreyLevelsDib(CDib& dib, const std::uint8_t* levels, int width, int height, const std::uint8_t* red,
                   const std::uint8_t* green, const std::uint8_t* blue) {
  if (width <= 0 || height <= 0) return false;
  const std::vector<std::uint8_t> block = fontadmin::MakeGreyDib(levels, width, height, red, green, blue);
  // The offsets follow the layout of a bitmap file: 14 bytes of file header, 40 of info header up
  // to 54, then 256 colours of 4 bytes each up to 1078, where the pixels begin.
  return dib.LoadFromMemory(block.data(), block.data() + 14, block.data() + 54, block.data() + 1078, block.size() - 1078);
}

void DrawGreyLevels(CDC* dc, const std::uint8_t* levels, int width, int height, const std::uint8_t* red,
                    const std::uint8_t* green, const std::uint8_t* blue, int x, int y) {
  CDib dib;
  if (dc && GreyLevelsDib(dib, levels, width, height, red, green, blue)) dib.Draw(dc, x, y);
}

const editorkit::FontModel* Model() { return editorkit::CurrentModel(); }
}  // namespace

// The table's font: 8-point "Arial" at the device's resolution.
static void TableFont(CDC* dc, CFont& font) {
  LOGFONT lf{};
  // A negative height asks for the character height without the internal leading. At 96 pixels per
  // inch, -8 * 96 / 72 gives -10.
  lf.lfHeight = -8 * dc->GetDeviceCaps(LOGPIXELSX) / 72;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  font.CreateFontIndirect(&lf);
}

// Sets up and restores its own font and background mode, so it can draw a single cell outside a
// full paint with the look of the table.
void MetricsMain::DrawValueCell(CDC* dc, const CRect& cell, int value) {
  CFont font;
  TableFont(dc, font);
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  FrameCell(dc, cell, kBack);
  CellText(dc, cell, Text(value));
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

// Buffers that DrawCharacter reuses from one character to the next; they only grow, which saves
// allocating them for each glyph.
struct MetricsMain::RenderWork {
  std::vector<std::uint8_t> pixels, bits;
  std::vector<std::int16_t> crossings, parity;
  std::vector<std::int32_t> columns;
  std::vector<float> sx, sy;
};

MetricsMain::MetricsMain() : m_pWork(std::make_unique<RenderWork>()) {}

MetricsMain::~MetricsMain() {
  // A value edit still open ends as when it loses the focus, while the pairs and the
  // font it writes into are still there.
  if (const editorkit::FontModel* model = Model()) model->EndMetricsEdits(this);
  if (m_hLocked) GlobalFree(m_hLocked);
  m_hLocked = nullptr;
  // The frame forgets this view only if it has not already been given another one.
  if (MetricsFrmWnd* f = Frame(); f && f->m_pMetricsView == this) f->m_pMetricsView = nullptr;
}

MetricsFrmWnd* MetricsMain::Frame() const { return dynamic_cast<MetricsFrmWnd*>(GetParentFrame()); }

MetricsInputWnd* MetricsMain::Form() const {
  MetricsFrmWnd* f = Frame();
  return f ? f->m_pInputView : nullptr;
}

CFontDocument* MetricsMain::GetFontDocument() const {
  MetricsFrmWnd* f = Frame();
  return f ? f->m_pDocument : nullptr;
}

void MetricsMain::OnInitialUpdate() {
  // This is only a starting size; OnDraw enlarges the scroll area once it knows how long the line
  // is.
  SetScrollSizes(MM_TEXT, CSize(500, 500));
  if (MetricsFrmWnd* f = Frame()) f->m_pMetricsView = this;
}

void MetricsMain::OnSize(UINT type, int cx, int cy) {
  CScrollView::OnSize(type, cx, cy);
  if (MetricsFrmWnd* f = Frame()) f->m_pMetricsView = this;
}

void MetricsMain::OnSetFocus() {
  if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) main->SetMenuResource(Model() ? Model()->MetricsMenu() : 0);
}

int MetricsMain::BodySize() const {
  CFontDocument* doc = GetFontDocument();
  return doc ? editorkit::MetricsBodySize(doc->m_header.Word(QKFontHeader::kBodySize)) : 15000;
}

int MetricsMain::GetPixelSize(CDC* dc) {
  int size = 0;
  // The combo may not be attached to its window yet; the last size then stays in use.
  if (MetricsInputWnd* form = Form(); form && form->m_cbSize.m_hWnd) {
    const int sel = form->m_cbSize.GetCurSel();
    CString text;
    if (sel >= 0) form->m_cbSize.GetLBText(sel, text);
    size = sel >= 0 ? std::atoi(text.str().c_str()) : 0;
  }
  // A size below 1 (or none chosen) keeps the last one; a huge one is held at the largest.
  if (size >= 1) m_nLastSize = std::min(size, kMaxPoints);
  // Without a device context the screen's fixed resolution is assumed.
  const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : kScreenDpi;
  // 128 points at 96 pixels per inch give 170 pixels. The result is at least 1 because OnDraw
  // divides by it when it turns a drag into font units.
  return std::max(1, editorkit::MetricsPixelSize(m_nLastSize, dpi));
}

BOOL MetricsMain::EnsureChaTable() {
  if (m_kerning.IsLoaded()) return TRUE;
  // The model's own path comes first, then the standard table in the data folder. The model is
  // called with true only when neither was found.
  std::string path = Model() ? Model()->ChaFilePath(false) : std::string();
  // The layout table beside the program, as the font administration window takes it.
  const std::string standard = editorkit::StandardLayoutFile();
  if (path.empty() && !standard.empty() && std::filesystem::exists(platform::DataFolder() + standard))
    path = platform::DataFolder() + standard;
  if (path.empty()) {
    if (!m_bChaMissingShown) {
      // The flag is set before the message appears, so a repaint while the message is open does
      // not bring up another one. Later paints return FALSE silently.
      m_bChaMissingShown = true;
      if (Model()) Model()->ChaFilePath(true);
      else AfxMessageBox("can not find cha file", MB_OK | MB_ICONEXCLAMATION);
    }
    return FALSE;
  }
  m_kerning.LoadChaTable(path.c_str());
  return TRUE;
}

// Gives each character's cell position, advance and kerning in pixels for an em of P pixels, along
// with its values in font units. lineEnd receives the x after the last character, or the left
// margin when nothing is placed.
std::vector<MetricsMain::Placed> MetricsMain::WalkText(int P, int* lineEnd) {
  std::vector<Placed> out;
  int x = kBase;
  MetricsFrmWnd* f = Frame();
  CFontDocument* doc = GetFontDocument();
  if (!f || !doc) {
    if (lineEnd) *lineEnd = x;
    return out;
  }
  const int B = BodySize();
  MetricsInputWnd* form = Form();
  // Pairs count only while the form has a kerning file open; otherwise every kerning value is 0.
  const bool kerning = form && (form->m_bAFMOpen || form->m_bFeatureOpen);
  std::string previous;
  auto place = [&](int number) {
    QKCharData g;
    // A character that cannot be read or has no points takes no space. The previous name is kept,
    // so the next character pairs with the last one actually placed.
    if (editorkit::ReadMetricsCharacter(doc, number, g) != 0 || g.PointCount() == 0) return;
    std::string name;
    const bool named = m_kerning.NameOfNumber(number, name);
    if (!named) name.clear();
    int k = 0, K = 0, pair = -1;
    // The first character has nothing before it to pair with. A character without a name is looked
    // up under an empty name and shown as .notdef.
    if (!out.empty() && kerning) {
      pair = m_kerning.FindPair(previous.c_str(), name.c_str());
      k = pair >= 0 ? m_kerning.Pair(pair).value : 0;
      // A pair value of 1024 equals one whole em. A value of -60 at P = 170 gives -10200 / 1024,
      // cut toward zero to -9.
      K = static_cast<int>(static_cast<long long>(k) * P / 1024);
    }
    // The advance is the sum of left bearing, ink width and right bearing. A sum of 7500 on a body
    // of 15000 at P = 150 gives 75 pixels; the product is formed in 64 bits so that it cannot
    // overflow.
    const int A = static_cast<int>(
        static_cast<long long>(g.m_header[9] + g.m_header[10] + g.m_header[11]) * P / B);
    out.push_back({number, x, k, K, A, pair, static_cast<std::uint16_t>(g.m_header[8]), g.m_header[9],
                   g.m_header[11], g.m_header[10], named ? name : ".notdef"});
    // The stored x is the cell's left before kerning, and the glyph is drawn at x + K. The next
    // cell therefore starts after both the advance and the kerning.
    x = x + A + K;
    previous = name;
  };
  const std::string text = f->m_strText.str();
  if (!f->m_bCharNumberMode) {
    // The bytes are taken as unsigned, so codes above 127 do not turn negative. Codes the table
    // does not know are skipped.
    for (unsigned char c : text) {
      std::int32_t number = 0;
      if (m_kerning.NumberOfCode(c, number)) place(number);
    }
  } else {
    // A number counts only when a comma ends it: "65,66" places character 65 alone until another
    // comma follows. Other signs are passed over, so "6 5," also means 65.
    long long number = 0;
    for (char c : text) {
      if (c >= '0' && c <= '9') {
        // The cap keeps a long run of digits from overflowing and the result within the range of
        // an int.
        number = std::min<long long>(number * 10 + (c - '0'), 1000000000LL);
      } else if (c == ',') {
        if (number > 0 && number <= INT32_MAX) place(static_cast<int>(number));
        number = 0;
      }
    }
  }
  if (lineEnd) *lineEnd = x;
  return out;
}

// Draws one glyph with the left of its ink at x and the top of its em at top. It returns the
// advance in pixels, worked out as in WalkText, even when there is nothing to draw.
int MetricsMain::DrawCharacter(CDC* dc, QKCharData& g, int P, int x, int top) {
  CFontDocument* doc = GetFontDocument();
  const int B = BodySize();
  const int D = doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance)) : 0;
  const int advance = static_cast<int>(static_cast<long long>(g.m_header[9] + g.m_header[10] + g.m_header[11]) * P / B);
  const int n = g.PointCount();
  if (!dc || n <= 0 || !g.m_hX || !g.m_hY || !g.m_hKinds) return advance;
  // The character on an em of 15000 units whose bottom is at y = 0.
  const float f = 15000.0f / static_cast<float>(B);
  size_t room = static_cast<size_t>(n) + 4;
  std::vector<short> kinds(room, 0);
  std::vector<float> px(room, 0.0f), py(room, 0.0f), header(17, 0.0f);
  size_t have = 0;
  {
    HandleClass k(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
    // The point count comes from the character while the arrays have their own sizes. The smallest
    // of them limits the loop, so a count that is too high cannot read past an array.
    have = std::min<size_t>(static_cast<size_t>(n), std::min({GlobalSize(g.m_hKinds) / sizeof(short),
                                                              GlobalSize(g.m_hX) / sizeof(float),
                                                              GlobalSize(g.m_hY) / sizeof(float)}));
    for (size_t i = 0; i < have; ++i) {
      kinds[i] = static_cast<const short*>(k.Lock())[i];
      px[i] = static_cast<const float*>(hx.Lock())[i] * f;
      // Adding the distance moves the em's bottom to 0: a point at y = -D ends up there.
      py[i] = (static_cast<const float*>(hy.Lock())[i] + static_cast<float>(D)) * f;
    }
  }
  Jorrel_CopyCharHeader(&g, header.data());
  for (int w : {8, 9, 10, 11, 12, 13}) header[static_cast<size_t>(w)] = std::trunc(header[static_cast<size_t>(w)] * f);
  // These two words are the lowest and highest y used below, so they are moved up by the distance
  // like the points. Words 8 to 13 are only scaled.
  for (int w : {14, 15}) header[static_cast<size_t>(w)] = std::trunc((header[static_cast<size_t>(w)] + D) * f);
  std::vector<std::int16_t> area(2 + 6 * room, 0);
  int count = static_cast<int>(have);
  // A character that is no QK outline becomes one first (the program's conversion).
  if (const editorkit::FontModel* model = Model();
      model && !model->GreyOutline(&g, header.data(), area, kinds, px, py, count))
    return advance;
  // The conversion may change the number of points and the length of the vectors. The count is
  // held within what is really there, and the arrays then get room for it and four entries more.
  count = std::clamp(count, 0, static_cast<int>(std::min({kinds.size(), px.size(), py.size()})));
  room = std::max<size_t>(room, static_cast<size_t>(count) + 4);
  kinds.resize(std::max(kinds.size(), room));
  px.resize(std::max(px.size(), room));
  py.resize(std::max(py.size(), room));
  if (area.size() < 2 + 6 * room) area.resize(2 + 6 * room, 0);
  // The bitmap is set on the em: its rows run upwards from `below` pixel rows under the
  // em's bottom (room for ink that reaches under it) to the top of the ink or a fifth of
  // the em above the em's top, whichever is higher. Every character of the line thus
  // stands with its y = 0 on the baseline, whatever its own extents. Ink farther out than
  // an em below or than the view above is never seen, and gets no rows.
  const float perUnit = static_cast<float>(P) / 15000.0f;
  const float lowest = std::clamp(-std::floor(header[14] * perUnit), 0.0f, static_cast<float>(P));
  const float highest = std::clamp(std::ceil(header[15] * perUnit), 0.0f, static_cast<float>(P + std::max(top, 0)));
  const int below = static_cast<int>(lowest) + 2;
  // With P = 150, a lowest y of -1450 and a highest of 12050: lowest becomes 15 and below 17. The
  // upper part is the larger of 180 and 121 + 2, so H is 197.
  const int H = below + std::max(6 * P / 5, static_cast<int>(highest) + 2);
  RenderWork& wk = *m_pWork;
  const size_t wide = static_cast<size_t>(std::max(3 * P, 16)) + 16, high = static_cast<size_t>(H) + 4;
  auto atLeast = [](auto& v, size_t size) {
    if (v.size() < size) v.resize(size);
  };
  atLeast(wk.pixels, wide * high);
  // Room for one bit for each of 4 by 4 cells per pixel, and 64 bytes to spare.
  atLeast(wk.bits, 4 * wide * 4 * high / 8 + 64);
  atLeast(wk.crossings, std::max<size_t>(500000, 40 * 4 * wide));
  atLeast(wk.parity, std::max<size_t>(100000, 4 * wide + 16));
  atLeast(wk.columns, std::max<size_t>(30000, 4 * wide + 16));
  atLeast(wk.sx, std::max<size_t>(room, 15000));
  atLeast(wk.sy, std::max<size_t>(room, 15000));
  std::vector<float> pc(room), ps(room), pg(room), pc0(room), ps0(room), pds(room);
  std::uint8_t red[16], green[16], blue[16];
  // The width and height go in as the wanted size and are read afterwards as the size of the
  // finished bitmap. The part below the em is counted in quarter pixels, so 17 rows become 68.
  int w = P, h = H, cellsBelow = 4 * below;
  OutlineToGreyBitmapSized(header.data(), area.data(), count, kinds.data(), px.data(), py.data(), w, h,
                           wk.pixels.data(), wk.pixels.size(), pc.data(), ps.data(), pg.data(), pc0.data(), ps0.data(),
                           pds.data(), wk.bits.data(), wk.bits.size(), wk.crossings.data(),
                           static_cast<int>(wk.crossings.size()), wk.parity.data(), wk.columns.data(),
                           static_cast<int>(wk.columns.size()), wk.sx.data(), wk.sy.data(), red, green, blue,
                           cellsBelow);
  if (w <= 0 || h <= 0) return advance;
  // The bitmap's rows come from the bottom: row `below` lies just above the em's bottom
  // line (top + P); its first column is the ink's left, at x.
  const int topY = top + P - h + below;
  if (Canvas* canvas = m_pCanvas) {
    // The canvas's rows run from the bottom as well (it becomes a bitmap of that kind).
    const int base = canvas->height - 1 - topY - (h - 1);
    for (int r = 0; r < h; ++r) {
      const int cy = base + r;
      // Ink can reach past the canvas on any side, for instance left of 0 with a negative bearing.
      // Such pixels are dropped one by one.
      if (cy < 0 || cy >= canvas->height) continue;
      for (int c = 0; c < w; ++c) {
        const int cx = x + c;
        if (cx < 0 || cx >= canvas->width) continue;
        std::uint8_t& level = canvas->levels[static_cast<size_t>(cy) * static_cast<size_t>(canvas->width) + static_cast<size_t>(cx)];
        // Where kerned neighbours overlap the darker level wins, so the white around one glyph
        // does not wipe out the other.
        level = std::max(level, wk.pixels[static_cast<size_t>(r * w + c)]);
      }
    }
    return advance;
  }
  DrawGreyLevels(dc, wk.pixels.data(), w, h, red, green, blue, x, topY);
  return advance;
}

void MetricsMain::DrawHandle(CDC* dc, int x, int y, int handle, bool record, bool red) {
  const int d = 5;  // 8 x sin 45 degrees
  // The base of the triangle lies on y, and its tip points 5 pixels above it.
  const POINT corners[3] = {{x, y - d}, {x + d, y}, {x - d, y}};
  CPen pen(PS_SOLID, 1, red ? kRed : kBlue);
  CBrush brush(red ? kRed : kBlue);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  dc->Polygon(corners, 3);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  if (record && handle >= 0 && handle < 3)
    for (int i = 0; i < 3; ++i) m_handles[handle][i] = corners[i];
}

void MetricsMain::DrawSelection(CDC* dc, int x1, int x2, int P, int top) {
  CPen pen(PS_SOLID, 1, kGrey);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x1, 0);
  dc->LineTo(x1, top + P);
  dc->MoveTo(x2, 0);
  dc->LineTo(x2, top + P);
  dc->SelectObject(old);
  // Handle 0 stands at the left edge and 1 at the right. The red handle 2 sits halfway between
  // them, 5 pixels higher. OnDraw uses the same numbers to decide which bearing a drag changes.
  DrawHandle(dc, x1, top + P, 0, true, false);
  DrawHandle(dc, x2, top + P, 1, true, false);
  DrawHandle(dc, (x1 + x2) / 2, top + P - 5, 2, true, true);
}

void MetricsMain::OnDraw(CDC* dc) {
  CFontDocument* doc = GetFontDocument();
  MetricsFrmWnd* f = Frame();
  if (!dc || !doc || !f) return;
  ScopedCoverageTable coverage;
  const int P = GetPixelSize(dc);
  const int B = BodySize();
  const int D = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance));
  // This comes before anything is selected into the device context, so the early return has
  // nothing to restore.
  if (!EnsureChaTable()) return;
  CFont font;
  TableFont(dc, font);
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const int Y0 = kBase + P;
  int lineEnd = kBase;
  const std::vector<Placed> line = WalkText(P, &lineEnd);
  // The line's picture of the paint before a drag serves the drag (nothing of the font
  // changes until the button goes up).
  std::string key = f->m_strText.str();
  // The saved picture may be used again only if the text, mode, size, line end and number of
  // characters are all unchanged.
  key += "|" + std::to_string(f->m_bCharNumberMode) + "|" + std::to_string(P) + "|" + std::to_string(lineEnd) + "|" +
         std::to_string(line.size());
  if (!line.empty() && m_bDragging && m_pLineImage && m_strLineKey == key) {
    m_pLineImage->Draw(dc, 0, 0);
  } else if (!line.empty()) {
    // The glyphs of the line on one canvas from the top to the table.
    Canvas canvas;
    canvas.width = std::max(1, lineEnd + 50);
    // The canvas ends where the table begins, so ink more than 20 pixels below the em is cut off
    // there.
    canvas.height = Y0 + 20;
    canvas.levels.assign(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), 0);
    // While this is set, DrawCharacter writes into the canvas instead of the device context. It
    // points to a local object and must be null again before that object goes.
    m_pCanvas = &canvas;
    for (size_t i = 0; i < line.size(); ++i) {
      const Placed& c = line[i];
      QKCharData g;
      if (editorkit::ReadMetricsCharacter(doc, c.number, g) != 0) continue;
      // DrawCharacter wants the left of the ink, so the left bearing is added to the kerned
      // position: a bearing of 600 on a body of 15000 at P = 150 adds 6 pixels.
      DrawCharacter(dc, g, P, c.x + c.offset + static_cast<int>(static_cast<long long>(c.lsb) * P / B), kBase);
    }
    m_pCanvas = nullptr;
    std::uint8_t grey[16];
    // Level 0 becomes white and level 15 black, in steps of 17.
    for (int k = 0; k < 16; ++k) grey[k] = static_cast<std::uint8_t>(255 - 17 * k);
    auto image = std::make_unique<CDib>();
    if (GreyLevelsDib(*image, canvas.levels.data(), canvas.width, canvas.height, grey, grey, grey)) {
      image->Draw(dc, 0, 0);
      m_pLineImage = std::move(image);
      m_strLineKey = key;
    }
  }
  if (!line.empty())
    for (int r = 0; r < 7; ++r) {
      // Rows are 20 pixels high and start 20 below the em; row 3, for example, covers Y0 + 80 to
      // Y0 + 100. The labels fill the margin left of the text.
      const CRect cell(0, Y0 + 20 + 20 * r, kBase, Y0 + 40 + 20 * r);
      FrameCell(dc, cell, kBack);
      CellText(dc, cell, kLabels[r]);
    }
  const bool dragging = m_bDragging != 0;
  // Turns the mouse's way from pixels back into font units: 30 pixels on a body of 15000 at P =
  // 150 are 3000 units.
  const int dragD = dragging ? static_cast<int>(static_cast<long long>(m_ptLast.x - m_ptStart.x) * B / P) : 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const Placed& c = line[i];
    const int right = c.x + c.offset + c.advance;
    const bool selected = static_cast<int>(i) == m_nSelected;
    int lsb = c.lsb, rsb = c.rsb;
    if (selected && dragging) {
      // The values the dragged handle gives, shown while the button is down.
      if (m_nDragHandle == 0) lsb = m_selLSB - dragD;
      else if (m_nDragHandle == 1) rsb = m_selRSB + dragD;
      else lsb = m_selLSB + dragD, rsb = m_selRSB - dragD;
    }
    const std::string values[5] = {c.name, Text(c.number), Text(c.tw), Text(lsb), Text(rsb)};
    for (int r = 0; r < 5; ++r) {
      const CRect cell(c.x, Y0 + 20 + 20 * r, right, Y0 + 40 + 20 * r);
      FrameCell(dc, cell, kBack);
      CellText(dc, cell, values[r]);
    }
    // The lock row has a small box in the middle of the cell instead of a value, red when the
    // character is locked.
    const int cx = (c.x + right) / 2, cy = Y0 + 130;
    FrameCell(dc, CRect(cx - 5, cy - 5, cx + 5, cy + 5), IsLocked(c.number) ? kRed : kBack);
    if (i > 0) {
      const Placed& p = line[i - 1];
      // A kerning value belongs to two characters, so its cell runs from the middle of the
      // previous cell to the middle of this one.
      const int pc = (p.x + p.x + p.offset + p.advance) / 2;
      const CRect cell(pc, Y0 + 140, cx, Y0 + 160);
      FrameCell(dc, cell, kBack);
      CellText(dc, cell, Text(c.kerning));
    }
    if (selected) {
      m_xSelCellLeft = c.x;
      m_xSelCellRight = right;
      // During a drag the box edges are left alone; working them out here from the stored values
      // would put the box back to where the drag began.
      if (!dragging) {
        m_xBoxLeft = c.x + c.offset;
        m_xBoxRight = m_xBoxLeft + static_cast<int>(static_cast<long long>(c.tw) * P / B);
      }
      // With this mode, drawing the same lines a second time brings back what was under them, so
      // the selection can be erased by drawing it again.
      const int oldRop = dc->SetROP2(R2_NOTXORPEN);
      DrawSelection(dc, m_xBoxLeft, m_xBoxRight, P, kBase);
      if (dragging && m_nDragHandle == 2) {
        CPen pen(PS_SOLID, 1, kGrey);
        CPen* old = dc->SelectObject(&pen);
        for (int x : {m_xInkLeft, m_xInkRight})
          if (x >= 0) {
            dc->MoveTo(x, kBase);
            dc->LineTo(x, Y0);
          }
        dc->SelectObject(old);
      }
      dc->SetROP2(oldRop);
    }
  }
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
  // The scroll area reaches the line's end plus 50 and the table's bottom.
  CSize total = GetTotalSize();
  bool changed = false;
  if (total.cx < lineEnd) total.cx = lineEnd + 50, changed = true;
  // The table's last row ends at Y0 + 160, which is P + 210 with the margin of 50.
  if (total.cy < P + 210) total.cy = P + 210, changed = true;
  // Called only when the area has to grow. It does not shrink here, even if the line gets shorter.
  if (changed) SetScrollSizes(MM_TEXT, total);
  if (f->m_bGuideLines && (!Form() || Form()->m_bGuideLinesCheck)) {
    CRect client;
    GetClientRect(&client);
    const int width = std::max<int>(client.Width(), GetTotalSize().cx);
    CPen pen(PS_SOLID, 1, kGrey);
    CPen* old = dc->SelectObject(&pen);
    // The lines mark the em's top, the baseline and the em's bottom. With B = 15000, D = 3000 and
    // P = 150 the baseline lies at 50 + 120 = 170.
    for (int y : {kBase, kBase + static_cast<int>(static_cast<long long>(B - D) * P / B), kBase + P}) {
      dc->MoveTo(0, y);
      dc->LineTo(width, y);
    }
    dc->SelectObject(old);
  }
}

// ------------------------------------------------------------------ locks

BOOL MetricsMain::IsLocked(int number) const {
  if (!m_hLocked || m_nLocked <= 0) return FALSE;
  HandleClass h(m_hLocked, 1);
  const auto* v = static_cast<const std::int32_t*>(h.Lock());
  for (int i = 0; i < m_nLocked; ++i)
    if (v[i] == number) return TRUE;
  return FALSE;
}

void MetricsMain::AddLock(int number) {
  // Each number is kept once, so RemoveLock has no duplicates to leave behind.
  if (IsLocked(number)) return;
  const SIZE_T size = static_cast<SIZE_T>(m_nLocked + 1) * sizeof(std::int32_t);
  if (!m_hLocked) m_hLocked = GlobalAlloc(GHND, size);
  else if (!GlobalReAlloc(m_hLocked, size, GMEM_MOVEABLE | GMEM_ZEROINIT)) return;
  if (!m_hLocked) return;
  HandleClass h(m_hLocked, 1);
  static_cast<std::int32_t*>(h.Lock())[m_nLocked++] = number;
}

// Copies the other numbers aside, then replaces the block with one that fits them exactly.
void MetricsMain::RemoveLock(int number) {
  if (!IsLocked(number)) return;
  std::vector<std::int32_t> rest;
  {
    HandleClass h(m_hLocked, 1);
    const auto* v = static_cast<const std::int32_t*>(h.Lock());
    for (int i = 0; i < m_nLocked; ++i)
      if (v[i] != number) rest.push_back(v[i]);
  }
  GlobalFree(m_hLocked);
  m_hLocked = nullptr;
  m_nLocked = static_cast<int>(rest.size());
  // An empty list is a null handle and a count of 0, which IsLocked takes as nothing locked.
  if (rest.empty()) return;
  m_hLocked = GlobalAlloc(GHND, rest.size() * sizeof(std::int32_t));
  HandleClass h(m_hLocked, 1);
  std::memcpy(h.Lock(), rest.data(), rest.size() * sizeof(std::int32_t));
}

// ------------------------------------------------------------------ kerning files

int MetricsMain::OpenAFM(const std::string& path) { return m_kerning.ReadAFM(path.c_str()); }

int MetricsMain::OpenFeatureFile(const std::string& path) { return m_kerning.ReadFeatureFile(path.c_str()); }

std::string MetricsMain::NewAfmText() {
  CFontDocument* doc = GetFontDocument();
  if (!doc) return std::string();
  EnsureChaTable();
  const int B = BodySize();
  // AFM files count 1000 units to the em: 7500 on a body of 15000 becomes 500. Fractions are cut
  // off.
  auto units = [B](long v) { return v * 1000 / B; };
  const std::vector<int> numbers = doc->Numbers();
  struct Line {
    long code, wx;
    std::string name;
    long box[4];
  };
  std::vector<Line> lines;
  long bbox[4] = {0, 0, 0, 0};
  bool any = false;
  for (int number : numbers) {
    QKCharData g;
    // A character that cannot be read is left out.
    if (editorkit::ReadMetricsCharacter(doc, number, g) != 0) continue;
    // The box from the character's origin, as the batch's AFM files give it.
    long box[4] = {0, 0, 0, 0};
    if (MetricsFileWriter::GlyphBox(g, box)) {
      for (long& v : box) v = units(v);
      // The first box replaces the zeros. Otherwise a font whose ink lies entirely right of the
      // origin would still report 0 as its left edge.
      if (!any) std::copy(box, box + 4, bbox);
      bbox[0] = std::min(bbox[0], box[0]);
      bbox[1] = std::min(bbox[1], box[1]);
      bbox[2] = std::max(bbox[2], box[2]);
      bbox[3] = std::max(bbox[3], box[3]);
      any = true;
    }
    std::int32_t code = -1;
    std::string name;
    // A character without a code or name gets no line of its own, but its box has already been
    // counted in the font's box.
    if (!m_kerning.CodeOfNumber(number, code) || !m_kerning.NameOfNumber(number, name)) continue;
    lines.push_back({code, units(static_cast<std::uint16_t>(g.m_header[8])), name, {box[0], box[1], box[2], box[3]}});
  }
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const QKFontHeader& h = doc->m_header;
  // The name may fill its field without a closing zero, so the length is limited to the field.
  std::string fontName(h.m_szFontName, strnlen(h.m_szFontName, sizeof h.m_szFontName));
  if (fontName.empty()) fontName = "Untitled";
  const long distance = static_cast<std::uint16_t>(h.Word(QKFontHeader::kDistance));
  char buf[512];
  std::string out = "StartFontMetrics 3.0\n";
  // Each call adds one line, cut at 511 characters if a name makes it longer.
  auto add = [&](const char* format, auto... args) {
    std::snprintf(buf, sizeof buf, format, args...);
    out += buf;
  };
  add("Comment Copyright (c) %d the owners of %s. All rights reserved.\n", t.tm_year + 1900, fontName.c_str());
  add("Comment Creation Date: %ld/%ld/%ld\n", static_cast<long>(t.tm_mon + 1), static_cast<long>(t.tm_mday),
      static_cast<long>(t.tm_year + 1900));
  add("FontName %s\n", fontName.c_str());
  add("FullName %s\n", fontName.c_str());
  // The header keeps the angle in tenths of a degree: 125 is written as 12.5.
  add("ItalicAngle %3.1f\n", h.Word(QKFontHeader::kAngle) / 10.0);
  out += "Version 2.10\n";
  add("Notice Copyright (c) %d the owners of %s. All rights reserved.\n", t.tm_year + 1900, fontName.c_str());
  out += "EncodingScheme FontSpecific\n";
  add("FontBBox %ld %ld %ld %ld\n", bbox[0], bbox[1], bbox[2], bbox[3]);
  add("CapHeight %d\n", static_cast<int>(units(h.Word(QKFontHeader::kCapHeight))));
  add("XHeight %d\n", static_cast<int>(units(h.Word(QKFontHeader::kXHeight))));
  // The descender is written as a negative number. A distance of 3000 on a body of 15000 gives
  // -200 here and an ascender of 800 below.
  add("Descender %d\n", static_cast<int>(-units(distance)));
  add("Ascender %d\n", static_cast<int>(units(B - distance)));
  // Counts the lines collected, not the characters of the font, so the number matches what follows
  // even when some were left out.
  add("StartCharMetrics %d\n", static_cast<int>(lines.size()));
  for (const Line& l : lines)
    add("C %ld ; WX %ld ; N %s ; B %ld %ld %ld %ld ;\n", l.code, l.wx, l.name.c_str(), l.box[0], l.box[1], l.box[2],
        l.box[3]);
  out += "EndCharMetrics\nEndFontMetrics\n";
  return out;
}

// Gives 0 on success, and 1 after telling the user that the file could not be written.
int MetricsMain::CreateNewAFM(const std::string& path) {
  const std::string text = NewAfmText();
  // Written beside the target and renamed over it: a failed write leaves an old file.
  if (!whole_file::write_file(path, text.data(), text.size())) {
    AfxMessageBox("Failed to create new AFM File", MB_OK);
    return 1;
  }
  return 0;
}
