// Quintra, the BE editor: the application object and the state its windows share.
#pragma once
#include <string>
#include <vector>

#include "afx_frame.h"
#include "app_commands.h"
#include "editor_model.h"
#include "printing_dialogs.h"
#include "quintra_settings.h"
#include "unit_pool.h"

namespace editorkit {
class CFontDocument;
}

namespace quintra {
// The application's own commands and texts.
constexpr UINT ID_FILE_IMPORT_FONT = 32806;

// What the shared windows ask of the BE editor.
class QuintraModel : public editorkit::FontModel {
 public:
  std::string ProgramName() const override { return "Quintra"; }
  int ToolCount() const override;
  std::vector<CFrameWnd*> CharacterFrames() const override;
  const char* FontViewClass() const override { return "CQuintraView"; }
  const char* CharEditorClass() const override { return "ViewCharEditor"; }
  UINT ResetViewCommand() const override;
  // The font window's strip of 130 pixels.
  int FontStripWidth() const override { return 130; }
  int MeasureTextControl() const override;
  std::string StandardLayoutFile() const override { return "quintra.cha"; }
  UINT HelpMenuString() const override;
  UINT TipMenuString() const override;
  UINT TipCommand() const override;
  UINT SplashBitmap() const override;
  editorkit::SplashTexts Splash() const override;
  bool ActiveCharacterInfo(std::array<int, 10>& values) const override;
  void PaintCharacterPreview(CWnd* preview, CDC* dc) const override;
  void ReadCharacter(KorrinFileAccessParam* file, int number, QKCharData* glyph) const override;
  void DrawCharacterOutline(CDC* dc, QKCharData* glyph, COLORREF color) const override;
  std::string MessageText(UINT id) const override;
  bool ArchiveDialogsEnabled() const override;
  // The metrics windows: menu 131, template 150, the BE outlines converted for the grey
  // images, the font's character editors closed before the table.
  UINT MetricsMenu() const override { return 131; }
  UINT MainAccelerators() const override { return 128; }
  UINT MetricsEditorCommand() const override { return 32791; }
  UINT MetricsTableTemplate() const override { return 150; }
  std::string ChaFilePath(bool tell) const override;
  bool GreyOutline(QKCharData* glyph, float* header, std::vector<std::int16_t>& area, std::vector<short>& kinds,
                   std::vector<float>& x, std::vector<float>& y, int& count) const override;
  bool CloseCharacterWindows(CView* fontView) const override;
  // The width and side-bearing edit writes the character into the BE font at once.
  CWnd* OpenMetricEdit(const editorkit::MetricsEditSpec& spec, QKCharData* glyph, int field,
                       editorkit::CFontDocument* doc) const override;
};


// The command line: the platform's, with the shell's print-to verb ("/pt file printer
// driver port") besides its print verb ("/p file").
struct CommandLine : platform::CommandLineInfo {
  bool m_bPrintTo = false;
  std::string m_strPrinterName, m_strDriverName, m_strPortName;
};
void ParseCommandLine(int argc, const char* const* argv, CommandLine& info);
}  // namespace quintra

class CQuintraApp : public CWinApp, public quintra::AppSettings {
  DECLARE_DYNAMIC(CQuintraApp)
 public:
  CQuintraApp();
  ~CQuintraApp() override;

  // Start-up with a command line: resources, main frame, the shell command, settings.
  // FALSE when the main frame cannot be made or the shell command ends the run.
  BOOL InitInstanceWith(int argc, const char* const* argv);
  BOOL InitInstance() override { return InitInstanceWith(0, nullptr); }
  // Acts on the parsed command line: nonzero lets the run go on.
  BOOL ProcessShellCommand(quintra::CommandLine& cmd);
  // The only way documents are opened: a file that is not there is refused with "This
  // File does not exist!"; any other goes to the framework's document manager.
  CDocument* OpenDocumentFile(const char* path);
  // The commands of the application (File New, Open, Import Font, About, Tip of the
  // Day), mapped at construction.
  void MapAppCommands();
  void OnFileNew();
  void OnFileOpen();
  void OnFileImportFont();
  void OnHelpAboutQuintra();
  void ShowTipOfTheDay();
  void OnFilePreferences();
  // A new, empty character n in the font of the current font view (one of that number
  // is replaced); its cell is selected. FALSE without a current font view.
  BOOL CreateCharacterWindow(int number);
  // Non-zero when File>Open and Save As go through the archive dialogs: the machine-wide
  // value ArchiveDialog read "1" at start (only read: this program never writes it).
  int IsArchiveDialogEnabled() const { return m_bArchiveDialog; }
  // The font of the current font view, and whether it holds character n.
  editorkit::CFontDocument* FontViewDocument() const;
  bool FontViewHolds(int number) const;
  editorkit::AppCommandSpec CommandSpec() const;
  editorkit::AppCommandHost CommandHost();
  // The splash window sees every message first.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Writes the settings back (only what was read) and frees what the run held.
  int ExitInstance() override;

  CUnitPool* m_pUnitPool = nullptr;
  // The shell command being carried out (while a print from the shell runs).
  quintra::CommandLine* m_pCmdInfo = nullptr;
  // The windows: the view that last had the focus (a font view or a character
  // editor), the character editor activated last and the font view focused last.
  CView *m_pActiveView = nullptr, *m_pActiveCharEditor = nullptr, *m_pActiveFontView = nullptr;
  // The open character editor frames in the order they were opened, and the last.
  std::vector<CFrameWnd*> m_charFrameList;
  CFrameWnd* m_pCurrentCharFrame = nullptr;
  int m_nFontsOpened = 0;  // raised by each open, never lowered
  int m_bArchiveDialog = 0;
  // The Proof flag of printing (command 32851): the proof text rather than every character.
  int m_bProof = 0;
  // The proof text of the font window's printing: kept while the program runs.
  editorkit::ProofText m_proof;
  CWnd* m_pMainFrame = nullptr;  // the main frame object, owned
  CDocTemplate* m_pDocTemplate = nullptr;  // the BE font's, owned by the framework
  quintra::QuintraModel m_model;           // installed while the application lives
};

CQuintraApp* QuintraApp();

namespace quintra {
// The shipped program: starts the application with the command line and runs it.
int RunProgram(int argc, char** argv);
}  // namespace quintra
