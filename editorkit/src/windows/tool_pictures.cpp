// The pictures of the editors' tools and display switches (24 x 23 each), drawn by code.
#include <cmath>

#include "tool_palette_bar.h"

namespace editorkit {
namespace {
// Holds two tables of small drawing functions, one for the editors' tools and one for the display
// switches. Each function gets a StripPainter and draws a single picture in coordinates that start
// at its own left edge; the painter adds the offset within the strip. A picture is known only by
// its position in its table, so a new or moved entry must be matched in the enumeration and in the
// tool bar that uses it. Later strokes cover earlier ones, which makes the order of calls within a
// picture matter.
constexpr COLORREF kInk = kStripInk, kRed = kStripRed, kBlue = kStripBlue;
using Painter = StripPainter;

// The tool pictures in the order of ToolPicture.
const StripImage kImages[kToolPictureCount] = {
    [](Painter& p) { p.Poly({{6, 3}, {6, 18}, {10, 14}, {13, 20}, {15, 19}, {12, 13}, {17, 13}, {6, 3}}, kInk, true); },
    [](Painter& p) {  // move screen: a hand with four arrows
      // The two shafts cross at (12, 11), and their ends are the tips of the four open arrow heads
      // drawn next, such as (12, 3) for the upper one. Moving a shaft means moving its heads too.
      p.Line(12, 3, 12, 20); p.Line(3, 11, 21, 11);
      p.Poly({{9, 6}, {12, 3}, {15, 6}}); p.Poly({{9, 17}, {12, 20}, {15, 17}});
      p.Poly({{6, 8}, {3, 11}, {6, 14}}); p.Poly({{18, 8}, {21, 11}, {18, 14}});
    },
    [](Painter& p) { p.Ellipse(3, 3, 15, 15); p.Line(13, 13, 20, 20); p.Line(14, 13, 21, 20); p.Line(6, 9, 12, 9); p.Line(9, 6, 9, 12); },
    [](Painter& p) { p.Curve(); p.Dot(12, 5, kRed); p.Line(8, 1, 16, 9, kRed); p.Line(16, 1, 8, 9, kRed); },
    [](Painter& p) { p.Curve(); p.Dot(12, 5); p.Line(18, 14, 18, 22, kRed); p.Line(14, 18, 22, 18, kRed); },
    [](Painter& p) { p.Box(3, 6, 13, 16); p.Dot(3, 6); p.Ellipse(12, 3, 21, 12, kRed); p.Dot(16, 7, kRed); },
    [](Painter& p) { p.Line(2, 18, 22, 18); for (int x = 2; x <= 22; x += 4) p.Line(x, 14, x, 18); p.Line(4, 6, 20, 6, kRed); p.Poly({{7, 3}, {4, 6}, {7, 9}}, kRed); p.Poly({{17, 3}, {20, 6}, {17, 9}}, kRed); },
    [](Painter& p) { p.Line(2, 12, 22, 12, kRed); p.Dot(12, 6); p.Line(12, 8, 12, 12); p.Poly({{10, 10}, {12, 12}, {14, 10}}); },
    [](Painter& p) { p.Box(3, 3, 20, 19); p.Line(6, 16, 17, 6); p.Dot(6, 16); p.Dot(17, 6); },
    [](Painter& p) { for (int y = 4; y <= 18; y += 3) p.Line(4, y, 20, y, RGB(96, 96, 96)); p.Poly({{9, 1}, {12, 4}, {15, 1}}); p.Poly({{9, 22}, {12, 19}, {15, 22}}); },
    [](Painter& p) { p.Box(3, 3, 20, 19, RGB(96, 96, 96)); p.Poly({{6, 16}, {11, 5}, {16, 16}}, kBlue); p.Line(8, 12, 14, 12, kBlue); },
    [](Painter& p) { p.Line(2, 16, 22, 16, kRed); p.Poly({{6, 16}, {11, 4}, {16, 16}}); p.Poly({{19, 8}, {19, 14}}); p.Poly({{17, 12}, {19, 14}, {21, 12}}); },
    [](Painter& p) { p.Box(4, 4, 19, 18); p.Line(11, 4, 11, 18, kRed); p.Line(4, 11, 11, 11, kRed); },
    [](Painter& p) { p.Box(4, 4, 19, 18); p.Line(9, 4, 9, 18, kRed); p.Line(14, 4, 14, 18, kRed); },
    [](Painter& p) { p.Curve(); p.Dot(12, 5); p.Dot(5, 12); p.Dot(19, 12); p.Poly({{15, 19}, {20, 19}}, kRed); p.Poly({{18, 17}, {20, 19}, {18, 21}}, kRed); },
    [](Painter& p) { p.Box(5, 7, 15, 17); p.Poly({{14, 2}, {19, 4}, {21, 9}}, kRed); p.Poly({{18, 7}, {21, 9}, {22, 5}}, kRed); },
    [](Painter& p) { p.Box(3, 10, 11, 18); p.Box(3, 3, 20, 18, kRed); p.Line(11, 10, 19, 4, kRed); },
    [](Painter& p) { p.Ellipse(4, 4, 19, 19); p.Poly({{15, 2}, {18, 5}, {14, 7}}, kRed); },
    [](Painter& p) { p.Ellipse(3, 3, 20, 20); p.Dot(11, 11, kInk); },
    [](Painter& p) { p.Box(3, 5, 20, 18); },
    [](Painter& p) { p.Poly({{3, 18}, {11, 4}, {20, 18}, {3, 18}}); },
    [](Painter& p) { p.Poly({{2, 17}, {7, 6}, {12, 14}, {17, 4}, {21, 12}}); p.Dot(7, 6); p.Dot(12, 14); p.Dot(17, 4); },
    [](Painter& p) { p.Poly({{11, 2}, {14, 9}, {21, 9}, {15, 13}, {18, 20}, {11, 16}, {5, 20}, {8, 13}, {2, 9}, {9, 9}, {11, 2}}); },
    [](Painter& p) { p.Ellipse(2, 6, 21, 17); },
};
constexpr COLORREF kGrey = RGB(128, 128, 128), kYellow = RGB(230, 190, 40);

// The display toolbar's images (bitmap 195) in its order: Reset, Marks, Fill Color,
// Cross cursor, Grids, Vertical and Horizontal Guidelines, SetBackground Char, Display
// color and raster.
const StripImage kDisplayImages[kDisplayPictureCount] = {
    [](Painter& p) {  // the whole character again: a frame with its corners marked, "1:1"
      // The two dots form the colon of "1:1". A dot is 4 pixels high, so those at y = 9 and y = 14
      // cover rows 7 to 10 and 12 to 15 and leave row 11 free between them.
      p.Box(3, 3, 20, 19, kGrey); p.Line(8, 7, 8, 15); p.Line(7, 8, 8, 7); p.Dot(12, 9, kInk); p.Dot(12, 14, kInk);
      // The second digit is the first one moved 8 pixels to the right.
      p.Line(16, 7, 16, 15); p.Line(15, 8, 16, 7);
    },
    [](Painter& p) { p.Curve(); p.Box(2, 15, 5, 18, kRed); p.Box(10, 4, 13, 7, kRed); p.Box(19, 15, 22, 18, kRed); },
    [](Painter& p) { p.Poly({{4, 19}, {11, 3}, {13, 3}, {20, 19}, {16, 19}, {12, 9}, {8, 19}, {4, 19}}, kBlue, true); },
    [](Painter& p) { p.Line(12, 2, 12, 21); p.Line(2, 11, 22, 11); p.Ellipse(8, 7, 17, 16, kRed); },
    [](Painter& p) {
      // The lines stand at x = 3, 9, 15 and 21, and those of the next loop at y = 2, 8, 14 and 20,
      // which makes a grid of 3 x 3 cells of 6 pixels.
      for (int x = 3; x <= 21; x += 6) p.Line(x, 2, x, 20, kGrey);
      for (int y = 2; y <= 20; y += 6) p.Line(3, y, 21, y, kGrey);
      // Both dots sit on crossings of the grid, (9, 8) and (15, 14), and come last so that the
      // grey lines do not run over them.
      p.Dot(9, 8, kInk); p.Dot(15, 14, kInk);
    },
    [](Painter& p) { for (int y = 2; y <= 20; y += 4) { p.Line(7, y, 7, y + 2, kBlue); p.Line(17, y, 17, y + 2, kBlue); } },
    [](Painter& p) { for (int x = 2; x <= 20; x += 4) { p.Line(x, 6, x + 2, 6, kBlue); p.Line(x, 16, x + 2, 16, kBlue); } },
    [](Painter& p) {  // a grey character behind the one edited
      p.Poly({{3, 20}, {9, 3}, {11, 3}, {17, 20}, {14, 20}, {10, 8}, {6, 20}, {3, 20}}, kGrey, true);
      // Drawn after the grey shape so that it lies in front where the two overlap. It is an open
      // outline without fill, so the grey stays visible through it.
      p.Poly({{10, 20}, {14, 8}, {16, 8}, {21, 20}}, kInk);
    },
    [](Painter& p) {  // colours and the raster
      const COLORREF colors[4] = {kRed, kBlue, RGB(0, 150, 0), kYellow};
      for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row: i = 3 gives x = 12 and y = 11,
        // the lower right square. A step of 9 with squares of 8 keeps neighbours one unit apart.
        const int x = 3 + (i % 2) * 9, y = 2 + (i / 2) * 9;
        // Four points are enough here, because a filled shape goes through Polygon, which joins
        // the last point to the first; an unfilled one would stay open.
        p.Poly({{x, y}, {x + 8, y}, {x + 8, y + 8}, {x, y + 8}}, colors[i], true);
      }
      // The frame uses the outer corners of the four squares, (3, 2) and (20, 19), so it changes
      // with their start and step.
      p.Box(3, 2, 20, 19);
    },
};

}  // namespace

// The table has static storage, so the pointer stays valid. It carries no length: callers must
// stay below kToolPictureCount.
const StripImage* ToolPictures() { return kImages; }
// Same contract as the tool table, with kDisplayPictureCount as the limit.
const StripImage* DisplayPictures() { return kDisplayImages; }
}  // namespace editorkit
