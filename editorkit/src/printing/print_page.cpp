// The page frame, header, footer and value boxes of the printed pages.
#include <ctime>

#include "afx_print.h"
#include "feylon_metrics.h"
#include "print_page.h"

using namespace editorkit::print;


void editorkit::PrintPageFrame(CDC* dc, const std::string& path, const std::string& footerMiddle, int fontHeight) {
  const PageMeasures m = Measure(dc);
  // 1. The paper of the printer defaults, else the device's page.
  double paperLength = m.vertSize, paperWidth = m.horzSize;
  PrinterDefaults defaults;
  if (platform::GetPrinterDefaults(defaults)) {
    paperLength = defaults.paperLength / 10.0;
    paperWidth = defaults.paperWidth / 10.0;
  }
  // 2. The frames.
  const CRect outer = OuterFrame(m), inner = InnerFrame(m);
  const CRect outerL = DeviceToLogical(dc, outer), innerL = DeviceToLogical(dc, inner);
  dc->Rectangle(&outerL);
  dc->Rectangle(&innerL);
  // 3. The fold mark at the middle of the inner frame.
  {
    POINT fold[2] = {{0, (inner.top + inner.bottom) / 2}, {Cut(10 * m.ppmX), (inner.top + inner.bottom) / 2}};
    dc->DPtoLP(fold, 2);
    dc->MoveTo(fold[0]);
    dc->LineTo(fold[1]);
  }
  // 4. The registration marks 40 mm above and below the middle of the page.
  Feylon_DrawClipMarks(m.ppmX, dc, 10.0f, static_cast<float>(m.vertSize / 2) - 40.0f, 2.5f, 10.0f);
  Feylon_DrawClipMarks(m.ppmX, dc, 10.0f, static_cast<float>(m.vertSize / 2) + 40.0f, 2.5f, 10.0f);
  // 5. The font of the texts.
  FontScope font(dc, fontHeight);
  // 6. The header: the font file's path.
  CRect header = DeviceToLogical(dc, CRect(inner.left, outer.top, inner.right, inner.top));
  dc->DrawText(path, &header, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // 7. The footer: time, the middle text, the paper size.
  char when[128] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(when, sizeof when, "%A, %B %d, %Y ,%H:%M:%S", &local);
  CRect band = DeviceToLogical(dc, CRect(inner.left, inner.bottom, inner.right, outer.bottom));
  CRect left = band;
  left.left += 20;
  dc->DrawText(when, &left, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  CRect middle = band;
  dc->DrawText(footerMiddle, &middle, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  char paper[96];
  std::snprintf(paper, sizeof paper, "Paper Size: %5.1fmm (H) x %5.1fmm (W)", paperLength, paperWidth);
  CRect right = band;
  right.right -= 20;
  dc->DrawText(paper, &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void editorkit::PrintValueBoxes(CDC* dc, const std::string lower[3], const std::string upper[3]) {
  const PageMeasures m = Measure(dc);
  const CRect inner = InnerFrame(m);
  const int w = inner.Width() / 3, h = Cut(5 * m.ppmY);
  for (int row = 0; row < 2; ++row) {
    const int bottom = inner.bottom - row * h, top = bottom - h;
    for (int col = 0; col < 3; ++col) {
      const int l = inner.left + col * w, r = col == 2 ? inner.right : l + w;
      CRect box = DeviceToLogical(dc, CRect(l, top, r, bottom));
      dc->Rectangle(&box);
      const std::string& text = row == 0 ? lower[col] : upper[col];
      if (!text.empty()) dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
}

