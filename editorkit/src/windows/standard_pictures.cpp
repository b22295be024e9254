// The pictures of the standard tool bar's commands (16 x 15 each), drawn by code.
#include "tool_palette_bar.h"

#include <vector>

namespace editorkit {
namespace {
constexpr COLORREF kInk = kStripInk, kBlue = kStripBlue;
using Painter = StripPainter;
constexpr COLORREF kGrey = RGB(128, 128, 128), kWhite = RGB(255, 255, 255), kYellow = RGB(230, 190, 40),
                   kBrown = RGB(150, 100, 40);

// A sheet of paper with its outline and, when asked, lines of text.
void Sheet(Painter& p, int l, int t, int r, int b, bool text) {
  p.Poly({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}, kWhite, true);
  p.Box(l, t, r, b);
  if (text)
    for (int y = t + 2; y <= b - 2; y += 2) p.Line(l + 2, y, r - 1, y, kGrey);
}

// A question mark whose top left is at x, y (6 x 12 pixels).
void QuestionMark(Painter& p, int x, int y) {
  p.Line(x, y + 2, x + 2, y); p.Line(x + 2, y, x + 5, y); p.Line(x + 5, y, x + 6, y + 2); p.Line(x + 6, y + 2, x + 6, y + 4);
  p.Line(x + 6, y + 4, x + 3, y + 6); p.Line(x + 3, y + 6, x + 3, y + 8); p.Box(x + 2, y + 10, x + 4, y + 12, kInk);
}

// The pictures in the order of StandardPicture.
const StripImage kImages[kStandardPictureCount] = {
    [](Painter& p) {  // a blank page with its corner folded
      p.Poly({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}, {3, 1}}, kWhite, true);
      p.Poly({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}, {3, 1}});
      p.Poly({{10, 1}, {10, 4}, {13, 4}});
    },
    [](Painter& p) {  // an open folder
      p.Poly({{1, 4}, {5, 4}, {6, 3}, {10, 3}, {10, 5}, {14, 5}, {14, 13}, {1, 13}, {1, 4}}, kYellow, true);
      p.Poly({{1, 4}, {5, 4}, {6, 3}, {10, 3}, {10, 5}, {14, 5}, {14, 13}, {1, 13}, {1, 4}});
      p.Line(1, 13, 4, 7); p.Line(4, 7, 15, 7); p.Line(15, 7, 14, 13);
    },
    [](Painter& p) {  // a diskette: its label above, its shutter below
      p.Poly({{1, 1}, {13, 1}, {14, 2}, {14, 14}, {1, 14}, {1, 1}}, kBlue, true);
      p.Poly({{1, 1}, {13, 1}, {14, 2}, {14, 14}, {1, 14}, {1, 1}});
      Sheet(p, 4, 1, 11, 6, false);
      p.Poly({{4, 9}, {11, 9}, {11, 14}, {4, 14}, {4, 9}}, kGrey, true);
      p.Line(9, 10, 9, 13, kWhite);
    },
    [](Painter& p) {  // scissors: two blades crossing above their rings
      p.Line(5, 9, 11, 1); p.Line(6, 9, 12, 1);
      p.Line(10, 9, 4, 1); p.Line(11, 9, 5, 1);
      p.Ellipse(1, 9, 7, 15); p.Ellipse(9, 9, 15, 15);
    },
    [](Painter& p) {  // two sheets, one over the other
      Sheet(p, 1, 1, 9, 10, true);
      Sheet(p, 6, 4, 14, 14, true);
    },
    [](Painter& p) {  // a sheet on a clipboard
      p.Poly({{1, 2}, {11, 2}, {11, 14}, {1, 14}, {1, 2}}, kBrown, true);
      p.Box(1, 2, 11, 14);
      p.Poly({{4, 1}, {8, 1}, {8, 4}, {4, 4}, {4, 1}}, kGrey, true);
      p.Box(4, 1, 8, 4);
      Sheet(p, 6, 6, 14, 14, true);
    },
    [](Painter& p) {  // a printer with its sheet
      p.Poly({{4, 1}, {11, 1}, {11, 6}, {4, 6}, {4, 1}}, kWhite, true); p.Box(4, 1, 11, 6);
      p.Poly({{1, 6}, {14, 6}, {14, 11}, {1, 11}, {1, 6}}, kGrey, true); p.Box(1, 6, 14, 11);
      p.Box(4, 10, 11, 14); p.Dot(12, 8, RGB(0, 160, 0));
    },
    [](Painter& p) { QuestionMark(p, 5, 2); },
    [](Painter& p) {  // the pointer with a question mark beside it
      p.Poly({{1, 1}, {1, 12}, {4, 9}, {6, 13}, {8, 12}, {6, 8}, {9, 8}, {1, 1}}, kInk, true);
      QuestionMark(p, 9, 1);
    },
};
}  // namespace

const StripImage* StandardPictures() { return kImages; }

void RegisterStandardStrip(UINT id, std::initializer_list<StandardPicture> pictures) {
  std::vector<StripImage> chosen;
  for (StandardPicture picture : pictures) chosen.push_back(kImages[picture]);
  RegisterStrip(id, kStandardPictureWidth, kStandardPictureHeight, chosen.data(), static_cast<int>(chosen.size()));
}
}  // namespace editorkit
