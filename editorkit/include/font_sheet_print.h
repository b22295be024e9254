// The character sheets of a font window: every character of the font in index order, or
// the proof text in its fonts, laid out in lines and pages and drawn at the print size
// with the page frame, header, footer and the box of print parameters. A font view
// derives from it and gives the program's side through the hooks: its settings, its
// unit pool, its open documents, its file library and its drawing of a character.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "afx_coll.h"
#include "afx_gdi.h"
#include "file_access.h"
#include "print_layout.h"
#include "unit_pool.h"

class CPrintInfo;
class QKCharData;

namespace editorkit {
struct PrintOptions;
struct ProofText;
class CFontDocument;

// Scales a character to another body size about (0, 0): the outline, its edges and side
// bearings, the total width following. The side bearings are cut towards zero, or
// rounded half away from zero with `round`.
void ScaleGlyphToBody(QKCharData& c, double s, bool round = false);

class FontSheetPrinter {
 public:
  FontSheetPrinter() = default;
  virtual ~FontSheetPrinter();
  FontSheetPrinter(const FontSheetPrinter&) = delete;
  FontSheetPrinter& operator=(const FontSheetPrinter&) = delete;

  // Opens the fonts of the proof text (when the proof text is chosen) into the text-font
  // tables: a name listed twice, and a font open as a document, are not opened again;
  // the fonts opened here take free units of the pool. A font that cannot be opened is
  // reported; then either the job stops (FALSE, the tables empty) or, when the program
  // leaves such fonts out, the text goes on without it.
  BOOL OpenTextFonts(const CStringArray* names);
  // Closes the fonts opened here (each once), gives their units back and empties the
  // tables; fonts of open documents stay open.
  void CloseTextFonts();
  void FreePrintLayout();

  // The steps of a job on the document's font.
  // The layout of the characters (all of the font, or the proof text) and the job's
  // pages; every y turned into the distance from the page's top.
  void BeginSheets(CDC* dc, CPrintInfo* info, CFontDocument* doc);
  // A printer's DC: isotropic, one em of the document's font over the page's box.
  void PrepareSheetDC(CDC* dc, CFontDocument* doc);
  // One page: frame, header ("path"), footer ("Page: n / N"), the parameters, the
  // characters of the page.
  void PrintSheet(CDC* dc, CPrintInfo* info, CFontDocument* doc, const std::string& path);
  void EndSheets();

  PrintLayout m_printLayout{0, 0, nullptr};
  int m_nTextFonts = 0;
  std::vector<KorrinFileAccessParam*> m_textFontFiles;
  std::vector<QKFontHeader*> m_textFontHeaders;
  // A text font this view opened itself, with the file unit it holds.
  struct OwnTextFont {
    KorrinFileAccessParam file;
    QKFontHeader header{};
    int unit = -1;
  };
  std::vector<std::unique_ptr<OwnTextFont>> m_ownTextFonts;

 protected:
  // --- the program's side
  virtual const PrintOptions* SheetOptions() const = 0;
  virtual const ProofText* SheetProof() const = 0;
  // Whether the job prints the proof text (else every character of the font).
  virtual bool SheetPrintsProof() const = 0;
  virtual CUnitPool& SheetUnits() const = 0;
  // The program's open font documents (a proof font among them is not opened again).
  virtual std::vector<CFontDocument*> SheetDocuments() const = 0;
  // Opens a proof font for reading (the access names the file and holds the unit);
  // the status is left in the access.
  virtual void OpenSheetFont(KorrinFileAccessParam& file, QKFontHeader& header) = 0;
  virtual void CloseSheetFont(KorrinFileAccessParam& file) = 0;
  virtual int ReadSheetChar(KorrinFileAccessParam* file, int number, QKCharData& glyph) = 0;
  // The character (mode 0 filled, 1 outline) and its point marks at the marks' size.
  virtual void DrawSheetChar(CDC* dc, QKCharData* glyph, int mode) = 0;
  virtual void DrawSheetMarks(CDC* dc, QKCharData* glyph, float size) = 0;
  // Whether a proof font that cannot be opened is left out (the job going on).
  virtual bool LeavesOutUnopenedFonts() const { return false; }
  // Whether the side bearings of a font of another body size are rounded.
  virtual bool RoundsScaledBearings() const { return false; }
  // The message of a proof font that cannot be used.
  virtual void ReportSheetProblem(const std::string& text);

 private:
  // How far (tenths of a millimetre) the ink of the characters at the top of the pages
  // of the present layout rises above the frame's top `top` (tenths of a millimetre above
  // the page's bottom) and half a millimetre below it; 0 when it does not.
  int FirstLinesRise(CFontDocument* doc, float size, int top, int direction);
};

}  // namespace editorkit
