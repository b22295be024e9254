// The image strips of the Tools palette's 24 buttons and of the two toolbars, drawn for
// this program (the tool and display pictures are the editors' shared ones).
#include <cmath>
#include <functional>

#include "velmora.h"

namespace {
constexpr COLORREF kInk = editorkit::kStripInk;
using Painter = editorkit::StripPainter;
constexpr COLORREF kGrey = RGB(128, 128, 128), kWhite = RGB(255, 255, 255), kYellow = RGB(230, 190, 40);

// The standard toolbar's images (bitmap 128, 16 x 15 each): New, Open, Print, About.
constexpr int kSW = 16, kSH = 15;
const editorkit::StripImage kStandardImages[4] = {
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
    [](Painter& p) {  // a printer with its sheet
      p.Poly({{4, 1}, {11, 1}, {11, 6}, {4, 6}, {4, 1}}, kWhite, true); p.Box(4, 1, 11, 6);
      p.Poly({{1, 6}, {14, 6}, {14, 11}, {1, 11}, {1, 6}}, kGrey, true); p.Box(1, 6, 14, 11);
      p.Box(4, 10, 11, 14); p.Dot(12, 8, RGB(0, 160, 0));
    },
    [](Painter& p) {  // a question mark
      p.Line(5, 4, 7, 2); p.Line(7, 2, 10, 2); p.Line(10, 2, 11, 4); p.Line(11, 4, 11, 6); p.Line(11, 6, 8, 8);
      p.Line(8, 8, 8, 10); p.Box(7, 12, 9, 14, kInk);
    },
};

}  // namespace

void velmora::RegisterToolPaletteBitmap() {
  // The palette's order (600 to 609, 622, 610 to 615, 623, 616 to 621) is that of the
  // shared pictures.
  editorkit::RegisterStrip(IDR_TOOLPALETTE, editorkit::kPictureWidth, editorkit::kPictureHeight,
                           editorkit::ToolPictures(), editorkit::kToolPictureCount);
  editorkit::RegisterStrip(IDR_DISPLAYBAR, editorkit::kPictureWidth, editorkit::kPictureHeight,
                           editorkit::DisplayPictures(), editorkit::kDisplayPictureCount);
  editorkit::RegisterStrip(IDR_MAINFRAME, kSW, kSH, kStandardImages, 4);
}
