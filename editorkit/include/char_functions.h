// The Functions menu of a character editor on the edited character: the numeric
// transforms (Italic, Shift, Rotate, Scaling) with the values a program's editors
// confirmed last, the two mirrors, and the small rules of the improver's first
// tolerances, contouring's mode and the hidden-line operations. Each editor says how it
// takes its undo copy and what it repaints; a cancelled dialog changes nothing.
#pragma once
#include <functional>

class CheckMarkList;
class CWnd;
class QKCharData;

namespace editorkit {

// The edited character as the functions see it.
struct EditedCharacter {
  QKCharData* glyph = nullptr;
  int bodySize = 15000;             // the font's (15000 for a header of 0)
  std::function<void()> saveUndo;   // called once before the character changes
  std::function<void()> changed;    // repaint and read-outs after a change
};

// The values the numeric transforms last confirmed, kept by each program for its run
// (the same in all its editors).
struct NumericValues {
  float italicAngle = 0;
  int shiftX = 0, shiftY = 0;
  float rotationAngle = 0;
  float scaleX = 0, scaleY = 0;  // the first Scaling dialog of a run shows 0
  int scaleOrigin = 1;
};

// The improver's first tolerances for a body size (0 counts as 15000), in the block's
// order: curves, extrema, double points and the fourth (channel, inflection)
// body / 1000 each, peaks 5, the last 10 (body / 15000)^2.
void ImproverStartValues(int body, float tolerances[6]);
// Contouring's mode: 1 corners kept or 2 cut, plus 10 with overlaps removed or 30 kept.
int ContouringMode(int cutCorners, int removeOverlaps);
// The hidden-line operation of the dialog's choice: "Union" 3, "Intersection" 0,
// "1 - 2" 1, "2 - 1" 2.
int HiddenLineOperation(int choice);

// Functions>Mirror: Left <-> Right or Top <-> Bottom of the wholly selected contours or
// of all.
void MirrorCharacter(const EditedCharacter& c, bool leftRight);
// Functions>Numeric. Each dialog opens with the last values and, after OK, stores what
// was confirmed. Italic slants the wholly selected contours when a point is selected,
// else the character. Shift and Rotate take no undo copy and change nothing for a
// displacement of 0, 0 or an angle of 0; Scaling none for 100 % and 100 %.
void RunItalic(CWnd* parent, NumericValues& last, const EditedCharacter& c);
void RunShift(CWnd* parent, NumericValues& last, const EditedCharacter& c);
void RunRotate(CWnd* parent, NumericValues& last, const EditedCharacter& c);
void RunScale(CWnd* parent, NumericValues& last, const EditedCharacter& c);

// One pass of a point improver over a character: (glyph, tolerances, checks, mark x,
// mark y, mark code, count, correct).
using ImproverPass = std::function<void(QKCharData*, float*, int*, float*, float*, int*, int*, int)>;
// Runs the pass into a new mark list. Correcting works on the character itself (the
// caller took its undo copy) and returns null; showing only works on a copy, leaves the
// character as it was and returns the marks found.
// The first step of Improve Points while the marks of a "Display only" run are shown:
// they go (the flag cleared) and TRUE is returned; FALSE when there are none.
bool RemoveImproverMarks(CheckMarkList*& marks, int& shown);
CheckMarkList* RunImproverPass(QKCharData& glyph, const float tolerances[6], const int checks[20], bool correct,
                               const ImproverPass& pass);

}  // namespace editorkit
