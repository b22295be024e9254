// The BE font document: one open BE font file (".be"), read and written through Kerbol,
// with the values the Contouring and Improve Function dialogs keep for the font and the
// list of the character editors opened on it.
#pragma once
#include <string>
#include <vector>

#include "font_document.h"

class CView;

namespace quintra {

// Kerbol's steps on a BE font file.
const editorkit::RecordFontLibrary& Kerbol();

// Commands of the document.
constexpr UINT ID_FILE_CLOSE_FONT = 57602, ID_FILE_SAVE_FONT_AS = 57604, ID_FILE_SAVE_CHARACTER_AS = 32836;

// The values of the Contouring dialog for one font: the X and Y distances of contours
// 1 to 6, the factors, and the four switches as 0.0 or 1.0.
struct ContouringParams {
  float xDistance[6] = {2.0f, 0, 0, 0, 0, 0};
  float yDistance[6] = {2.0f, 0, 0, 0, 0, 0};
  float fx = 1.0f, fy = 1.0f;
  float cutCorners = 0.0f, withOriginalContour = 1.0f, removeOverlaps = 1.0f, keepBaseLine = 0.0f;
};

// The values of the Improve Function dialog for one font: the six tolerances (1/100 mm:
// extrema, curves, double point, inflection, peaks, loops), then the twenty checks in
// the order of the dialog's fields (inflection points, short bezier sections, straight
// sections, aligned lines, extreme points (adjust), double points, single start points,
// open contours, the ten of controls 1019 to 1028, extreme points (insert), double
// contours).
struct ImproveParams {
  float tolerances[6] = {15.0f, 15.0f, 15.0f, 15.0f, 5.0f, 3.0f};
  int checks[20] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

}  // namespace quintra

class CQuintraDoc : public editorkit::CFontDocument {
  DECLARE_DYNCREATE(CQuintraDoc)
 public:
  CQuintraDoc();
  ~CQuintraDoc() override;

  // The serialisation of the framework: the path of a loaded file is recorded; nothing
  // is ever written through it.
  void Serialize(CArchive& ar) override;
  BOOL OnOpenDocument(const char* path) override;
  // The font's character editors close first (their cells still there), then the font.
  void OnCloseDocument() override;
  // File>Save Font As (and Save Character As in the font window): the target from the
  // save dialog, then SaveFontAs.
  void OnFileSaveFontAs();
  // File>Close: every editor of the font asks about its change, then the font closes.
  void OnFileClose();

  // The close-all flag: a close of the whole font was asked for.
  int m_bCloseAll = 0;
  // Cleared when the user cancels a save question of the close (the main frame stops).
  int& m_bCloseAccepted = m_bContinueClose;
  // The character editors opened on the font.
  std::vector<CView*> m_editorList;
  // The path the framework opened.
  std::string m_strFilePath;
  quintra::ContouringParams m_contouring;
  quintra::ImproveParams m_improve;

 protected:
  void MakeEmptyCharacter(QKCharData& glyph, int number, int bodySize) override;
  void OnFontOpened() override;
  bool KeepsTargetCharacters() const override { return true; }
  // The character editors' part of File>Close.
  bool EditorChanged(CView* editor) const override;
  int EditorCharacter(CView* editor) const override;
  bool SaveEditor(CView* editor) override;
};
