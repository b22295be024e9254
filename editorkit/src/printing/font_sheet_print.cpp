// The character sheets of a font window: the proof fonts, the layout of the characters
// in lines and pages, and the pages drawn at the print size.
#include "font_sheet_print.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "afx_print.h"
#include "corvex_transform.h"
#include "feylon_metrics.h"
#include "font_document.h"
#include "heptal.h"
#include "print_page.h"
#include "printing_dialogs.h"
#include "qk_char_data.h"
#include "settings_blocks.h"

using namespace editorkit::print;

namespace {

// Moves the outline and the cell right by x.
void ShiftRight(QKCharData& c, int dx) {
  if (dx == 0) return;
  const int n = c.PointCount();
  if (n > 0 && c.m_hX) {
    HandleClass x(c.m_hX, 1);
    auto* px = static_cast<float*>(x.Lock());
    const int room = static_cast<int>(GlobalSize(c.m_hX) / sizeof(float));
    for (int i = 0; i < std::min(n, room); ++i) px[i] += static_cast<float>(dx);
  }
  c.m_header[12] = static_cast<std::int16_t>(c.m_header[12] + dx);
  c.m_header[13] = static_cast<std::int16_t>(c.m_header[13] + dx);
  c.m_lLeftEdge += dx;
  c.m_lRightEdge += dx;
}
}  // namespace

void editorkit::ScaleGlyphToBody(QKCharData& c, double s, bool round) {
  if (s == 1.0) return;
  auto scaled = [round](double v) { return round ? static_cast<int>(std::lround(v)) : static_cast<int>(v); };
  const float fs = static_cast<float>(s);
  Corvex_ScaleChar(&c, fs, fs, 0, 0, 0);
  c.m_lRightEdge = scaled(c.m_lRightEdge * s);
  c.m_lLeftEdge = scaled(c.m_lLeftEdge * s);
  c.m_header[9] = static_cast<std::int16_t>(scaled(c.m_header[9] * s));
  c.m_header[11] = static_cast<std::int16_t>(scaled(c.m_header[11] * s));
  c.m_header[8] = static_cast<std::int16_t>(static_cast<std::uint16_t>(c.m_header[10]) + c.m_header[11] + c.m_header[9]);
}

namespace editorkit {

FontSheetPrinter::~FontSheetPrinter() {
  // The view's own fonts never outlive it (the program's hooks are gone by now: only
  // the layout is freed here, the fonts were closed by the view).
  Lodrix_FreePrintLayout(&m_printLayout);
}

void FontSheetPrinter::ReportSheetProblem(const std::string& text) { AfxMessageBox(text, MB_OK | MB_ICONSTOP); }

// ------------------------------------------------------------------ the text fonts

BOOL FontSheetPrinter::OpenTextFonts(const CStringArray* names) {
  CloseTextFonts();
  if (!names || !SheetPrintsProof()) return TRUE;
  const int n = names->GetSize();
  if (n == 0) return TRUE;
  m_textFontFiles.assign(static_cast<size_t>(n), nullptr);
  m_textFontHeaders.assign(static_cast<size_t>(n), nullptr);
  m_nTextFonts = 0;
  const std::vector<CFontDocument*> documents = SheetDocuments();
  for (int i = 0; i < n; ++i) {
    const std::string name = names->GetAt(i).str();
    KorrinFileAccessParam* file = nullptr;
    QKFontHeader* header = nullptr;
    // A name met before: its record again.
    for (int k = 0; k < m_nTextFonts && !file; ++k)
      if (m_textFontFiles[static_cast<size_t>(k)] && name == m_textFontFiles[static_cast<size_t>(k)]->m_szFileName) {
        file = m_textFontFiles[static_cast<size_t>(k)];
        header = m_textFontHeaders[static_cast<size_t>(k)];
      }
    // A font open as a document: the document's record.
    for (CFontDocument* doc : documents) {
      if (file) break;
      if (doc && name == doc->m_file.m_szFileName) {
        file = &doc->m_file;
        header = &doc->m_header;
      }
    }
    if (!file) {
      std::string problem;
      if (name.size() >= sizeof(KorrinFileAccessParam{}.m_szFileName)) {
        problem = "The path " + name + " is too long for a font file name.";
      } else {
        auto own = std::make_unique<OwnTextFont>();
        // Units from the pool of open files, given back when the fonts close.
        own->unit = SheetUnits().FindFree();
        if (own->unit <= 0) {
          problem = "Too many fonts are open to print the proof text.";
        } else {
          SheetUnits().Take(own->unit);
          KorrinFileAccessParam& p = own->file;
          std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", name.c_str());
          p.GetFileName() = name.c_str();
          p.m_nUnit = own->unit;
          p.AllocIOBuffer();
          OpenSheetFont(p, own->header);
          std::memcpy(p.m_szCommand, "read ", 5);
          if (p.m_nStatus != 0) {
            problem = "The font " + name + " of the proof text cannot be opened (status " +
                      std::to_string(p.m_nStatus) + ").";
            FreeHandle(&p.m_hIOBuffer);
            SheetUnits().Release(own->unit);
          } else {
            p.m_FontHeader = own->header;
            file = &own->file;
            header = &own->header;
            m_ownTextFonts.push_back(std::move(own));
          }
        }
      }
      if (!file) {
        if (LeavesOutUnopenedFonts()) {
          ReportSheetProblem(problem + " It is left out.");
          continue;
        }
        CloseTextFonts();
        ReportSheetProblem(problem);
        return FALSE;
      }
    }
    m_textFontFiles[static_cast<size_t>(m_nTextFonts)] = file;
    m_textFontHeaders[static_cast<size_t>(m_nTextFonts)] = header;
    ++m_nTextFonts;
  }
  m_textFontFiles.resize(static_cast<size_t>(m_nTextFonts));
  m_textFontHeaders.resize(static_cast<size_t>(m_nTextFonts));
  return TRUE;
}

void FontSheetPrinter::CloseTextFonts() {
  // Each font this view opened closes once, however often the text lists it.
  for (std::unique_ptr<OwnTextFont>& own : m_ownTextFonts) {
    CloseSheetFont(own->file);
    SheetUnits().Release(own->unit);
  }
  m_ownTextFonts.clear();
  m_textFontFiles.clear();
  m_textFontHeaders.clear();
  m_nTextFonts = 0;
}

void FontSheetPrinter::FreePrintLayout() { Lodrix_FreePrintLayout(&m_printLayout); }

// ------------------------------------------------------------------ the print steps

void FontSheetPrinter::BeginSheets(CDC* dc, CPrintInfo* info, CFontDocument* doc) {
  FreePrintLayout();
  const PrintOptions* options = SheetOptions();
  const ProofText* proofText = SheetProof();
  if (!doc || !options || !dc) {
    if (info) info->SetMaxPage(0);
    return;
  }
  const PrintOptions& o = *options;
  // 1. The page and its inner frame.
  const PageMeasures m = Measure(dc);
  const CRect inner = InnerFrame(m);
  // The characters: the font's in index order, or the proof text.
  const bool proof = SheetPrintsProof() && proofText;
  std::vector<int> numbers;
  if (proof) numbers.assign(proofText->entries.begin(), proofText->entries.end());
  else numbers.assign(doc->Numbers().begin(), doc->Numbers().end());
  // 2. The frame of the layout in tenths of a millimetre, y up from the page's bottom.
  int frame[10] = {};
  frame[0] = static_cast<int>(numbers.size());
  frame[1] = 230;
  frame[2] = Cut(o.TextHeight * 10 + 300);
  frame[3] = Cut(inner.right / m.ppmX * 10 - 30);
  frame[4] = Cut((m.vertRes - inner.top) / m.ppmY * 10);
  frame[5] = proof && o.UseVerticalSetting ? 2 : 1;
  frame[6] = Cut(o.LineSpacing * 10);
  frame[7] = Cut(o.CharSpacing * 10);
  // 3., 4. The layout. Ink that rises above the body (the accents of capitals) must not
  // run from the first line over the head rule into the header: the top of the frame
  // comes down by what rises above it, and the characters are laid out again.
  float size = o.SeveralCharSize;
  for (int pass = 0; pass < 4 && !numbers.empty(); ++pass) {
    FreePrintLayout();
    if (proof)
      Lodrix_PrintPos_mfm(&doc->m_file, m_textFontFiles.data(), m_nTextFonts, proofText->lineMode, numbers.data(),
                          &size, frame, &m_printLayout);
    else
      Lodrix_PrintPos_mfm(&doc->m_file, nullptr, 0, 0, numbers.data(), &size, frame, &m_printLayout);
    const int rise = FirstLinesRise(doc, size, frame[4], frame[5]);
    if (rise <= 0) break;
    frame[4] -= rise;
  }
  // 5. The pages of the job.
  if (info) {
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<UINT>(std::max(0, m_printLayout.nCount)));
  }
  // 6. Distances from the top of the page.
  const int top = m.vertSize * 10000;
  for (int p = 0; p < m_printLayout.nCount; ++p) {
    PrintPage& page = m_printLayout.pPages[p];
    for (int l = 0; l < page.nCount; ++l) {
      PrintLine& line = page.pLines[l];
      for (int c = 0; c < line.nCount; ++c) line.pChars[c].y = top - line.pChars[c].y;
    }
  }
}

int FontSheetPrinter::FirstLinesRise(CFontDocument* doc, float size, int top, int direction) {
  // The characters at the top of a page: its first line, or the first of each column.
  double highest = 0;  // tenths of a millimetre above the page's bottom
  bool any = false;
  for (int p = 0; p < m_printLayout.nCount; ++p) {
    const PrintPage& page = m_printLayout.pPages[p];
    for (int l = 0; l < page.nCount; ++l) {
      if (direction == 1 && l > 0) break;
      const PrintLine& line = page.pLines[l];
      for (int k = 0; k < line.nCount && (direction == 1 || k == 0); ++k) {
        const PrintedChar& pc = line.pChars[k];
        KorrinFileAccessParam* file = &doc->m_file;
        const QKFontHeader* header = &doc->m_header;
        if (pc.nFont >= 1 && pc.nFont <= m_nTextFonts) {
          file = m_textFontFiles[static_cast<size_t>(pc.nFont - 1)];
          header = m_textFontHeaders[static_cast<size_t>(pc.nFont - 1)];
        }
        QKCharData c;
        if (ReadSheetChar(file, pc.nChar, c) != 0 || c.PointCount() == 0 || !c.m_hY) continue;
        HandleClass y(c.m_hY, 1);
        const auto* py = static_cast<const float*>(y.Lock());
        const int n = std::min(c.PointCount(), static_cast<int>(GlobalSize(c.m_hY) / sizeof(float)));
        if (!py || n <= 0) continue;
        const float ymax = *std::max_element(py, py + n);
        // One em of the character's font is `size` millimetres on paper.
        const double inkTop = pc.y / 1000.0 + ymax * size * 10.0 / BodyOf(*header);
        highest = any ? std::max(highest, inkTop) : inkTop;
        any = true;
      }
    }
  }
  // Half a millimetre kept clear below the rule.
  return any ? std::max(0, static_cast<int>(std::ceil(highest + 5 - top))) : 0;
}

void FontSheetPrinter::PrepareSheetDC(CDC* dc, CFontDocument* doc) {
  if (!dc || !dc->IsPrinting() || !doc) return;
  const PageMeasures m = Measure(dc);
  const CRect r = OuterFrame(m);
  const int ext = Cut(std::min<double>(r.Height(), r.Width() - 10 * m.ppmX));
  const int em = BodyOf(doc->m_header);
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(em, em);
  dc->SetViewportExt(ext, -ext);
}

void FontSheetPrinter::PrintSheet(CDC* dc, CPrintInfo* info, CFontDocument* doc, const std::string& path) {
  const PrintOptions* options = SheetOptions();
  if (!dc || !info || !doc || !options) return;
  const PrintOptions& o = *options;
  const PageMeasures m = Measure(dc);
  const int em = BodyOf(doc->m_header);
  // 1.-7. Frames, marks, header and footer.
  char pageText[64];
  std::snprintf(pageText, sizeof pageText, "Page: %d / %d", static_cast<int>(info->m_nCurPage),
                static_cast<int>(info->GetMaxPage()));
  // 8-point Arial in the page's logical units.
  const CSize win = dc->GetWindowExt(), vp = dc->GetViewportExt();
  const double perPixel = vp.cx != 0 ? static_cast<double>(win.cx) / vp.cx : 1.0;
  const int textHeight = -Cut(dc->GetDeviceCaps(LOGPIXELSY) * perPixel * 8 / 72);
  PrintPageFrame(dc, path, pageText, textHeight);
  // 8. The print parameters.
  {
    FontScope font(dc, textHeight);
    char t[6][96];
    std::snprintf(t[0], sizeof t[0], "Char Size: %4.2f mm", o.SeveralCharSize);
    std::snprintf(t[1], sizeof t[1], "Char Spacing: %10.2f ", o.CharSpacing);
    std::snprintf(t[2], sizeof t[2], "Line Spacing: %10.2f ", o.LineSpacing);
    std::snprintf(t[3], sizeof t[3], "em Value: %d", em);
    std::snprintf(t[4], sizeof t[4], "%s", o.UseVerticalSetting ? "Vertical" : "Horizontal");
    t[5][0] = '\0';
    const std::string lower[3] = {t[0], t[1], t[2]}, upper[3] = {t[3], t[4], t[5]};
    PrintValueBoxes(dc, lower, upper);
  }
  const int p = static_cast<int>(info->m_nCurPage) - 1;
  if (p < 0 || p >= m_printLayout.nCount) return;
  // 9. The em measures the print size on paper.
  dc->SetViewportExt(Round(o.SeveralCharSize * m.ppmX), -Round(o.SeveralCharSize * m.ppmY));
  // 10. 2.5 mm numbers.
  int numberHeight = 0;
  {
    POINT h[2] = {{0, 0}, {0, Cut(5 * m.ppmY)}};
    dc->DPtoLP(h, 2);
    numberHeight = std::abs(h[1].y - h[0].y);
  }
  FontScope numberFont(dc, -Cut(numberHeight / 2.0));
  const float markSize = o.SeveralCharSize / 150.0f;
  const PrintPage& page = m_printLayout.pPages[p];
  for (int l = 0; l < page.nCount; ++l) {
    const PrintLine& line = page.pLines[l];
    for (int k = 0; k < line.nCount; ++k) {
      const PrintedChar& pc = line.pChars[k];
      // 11.1 The place on the page.
      const int x = Round(pc.x / 10000.0 * m.ppmX), y = Round(pc.y / 10000.0 * m.ppmY);
      // 11.2 The character from its font.
      KorrinFileAccessParam* file = &doc->m_file;
      const QKFontHeader* header = &doc->m_header;
      if (pc.nFont >= 1 && pc.nFont <= m_nTextFonts) {
        file = m_textFontFiles[static_cast<size_t>(pc.nFont - 1)];
        header = m_textFontHeaders[static_cast<size_t>(pc.nFont - 1)];
      }
      QKCharData c;
      if (ReadSheetChar(file, pc.nChar, c) != 0) continue;
      // 11.3 A font of another body size is scaled to the document's.
      const double s = static_cast<double>(em) / BodyOf(*header);
      ScaleGlyphToBody(c, s, RoundsScaledBearings());
      // 11.4 The character's origin at its place.
      const CPoint before = dc->SetViewportOrg(x, y);
      // 11.5 The outline starts after its left side bearing.
      const int lsb = c.m_header[9];
      ShiftRight(c, lsb);
      // 11.6-9 The character, its side bearings and marks.
      DrawSheetChar(dc, &c, o.PrintFillMode ? 0 : 1);
      if (o.PrintLSBRSB && !o.PrintEMSquare) Feylon_DisplayLSBRSB(dc, &c, 0, markSize);
      if (o.PrintMarks) DrawSheetMarks(dc, &c, markSize);
      // 11.10, 11.11 The em squares.
      int d = header->Word(QKFontHeader::kDistance);
      int h = header->Word(QKFontHeader::kCapHeight);
      if (h == 0) h = BodyOf(*header);
      if (s != 1.0) {
        d = Cut(d * s);
        h = Cut(h * s);
      }
      if (o.PrintEMSquare) {
        Feylon_emSquareAx(dc, &c, 0, d, h, 1.0f, static_cast<float>(em));
        if (o.SecondRectangle && o.SecondRectPercent > 0)
          Feylon_emSquareAx(dc, &c, 0, d, h, o.SecondRectPercent / 100.0f, static_cast<float>(em));
      }
      // 11.12, 11.13 Bounding box and base line.
      if (o.PrintBoundingBox) Feylon_DisplayBoundingBox(dc, &c, 0);
      const int width = static_cast<std::uint16_t>(c.m_header[10]);
      if (o.PrintLSBRSB)
        Feylon_DisplayBaseLine(dc, 0, c.m_lLeftEdge, 0, c.m_lLeftEdge + width + c.m_header[11] + c.m_header[9], 0);
      // 11.14 The number under the character.
      if (o.PrintCharNumber) {
        dc->SetViewportOrg(x, Cut(o.TextHeight * m.ppmY + y));
        char number[32];
        const unsigned code = static_cast<std::uint16_t>(c.m_header[3]);
        if (o.PrintInHex) std::snprintf(number, sizeof number, "0x%X", code);
        else std::snprintf(number, sizeof number, "%d", static_cast<int>(code));
        CRect box(-2 * c.m_header[9], 0, static_cast<std::uint16_t>(c.m_header[8]), -numberHeight);
        dc->DrawText(number, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      // 11.15
      dc->SetViewportOrg(before.x, before.y);
    }
  }
}

void FontSheetPrinter::EndSheets() {
  if (m_printLayout.nCount > 0 || m_printLayout.pPages) FreePrintLayout();
  CloseTextFonts();
}

}  // namespace editorkit
