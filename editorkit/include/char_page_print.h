// The character editor's printout: one page with the edited character at the print size
// (CharSize millimetres to the em), its value boxes and, as asked, its marks, em
// squares, bounding box, side bearings and base line, with the shown backgrounds
// scaled with it. Printing works on copies; the editor itself is never changed.
#pragma once
#include <functional>
#include <string>

#include "afx_gdi.h"
#include "settings_blocks.h"

class QKCharData;
struct QKFontHeader;
class CWnd;

namespace editorkit {
struct SCBackgroundRecord;
struct OutlineBackgroundRecord;
struct BackgroundStyle;

struct CharacterPageColors {
  COLORREF outline = 0, fill = 0, sideBearing = 0, frame15000 = 0, baseLine = 0;
};

struct CharacterPage {
  std::string path;                           // the header's text: the font file
  const QKCharData* character = nullptr;      // the edited character
  const QKFontHeader* header = nullptr;       // the font's header (body, distance, cap height)
  PrintOptions options;
  CharacterPageColors colors;
  // The em box centred in the frame (else the character's advance width).
  bool centreEm = false;
  // The shown backgrounds, drawn scaled by s (printer pixels a glyph unit).
  std::function<void(CDC* dc, double s)> backgrounds;
  // The model's drawing of the scaled copy (mode 0 filled, 1 outline) and of its marks.
  std::function<void(CDC* dc, QKCharData* copy, int mode, COLORREF fill)> drawCharacter;
  std::function<void(CDC* dc, QKCharData* copy, float size)> drawMarks;
};

// The page on a printer's DC (its mapping is set here: one logical unit a printer
// pixel, y up).
void PrintCharacterPage(CDC* dc, const CharacterPage& page);

// The backgrounds' parts of the page: the scan's runs, and an outline (a copy of the
// settled glyph) scaled by s and drawn by the model with a pen of its colour.
void PrintScanBackground(CDC* dc, SCBackgroundRecord& bg, int fontBody, int xShift, double s, COLORREF color);
void PrintOutlineBackground(CDC* dc, const QKCharData& glyph, double s, COLORREF color,
                            const std::function<void(CDC*, QKCharData*)>& draw);

// The three background layers of an editor on the page (scan, QK through Feylon, BE
// through Tamrix), each when shown and holding a character, scaled by s.
void PrintEditorBackgrounds(CDC* dc, SCBackgroundRecord& sc, OutlineBackgroundRecord& qk, OutlineBackgroundRecord& be,
                            const QKCharData& edited, int fontBody, const BackgroundStyle& style, double s);

// File>Printing Option of a character editor: the Printing Options dialog in its
// character mode on the settings of a single character ("Display Numbers" with
// `withNumbers`). TRUE on OK, the values then taken.
bool EditCharacterPrintOptions(CWnd* parent, PrintOptions& options, bool withNumbers, UINT templateId);
}  // namespace editorkit
