// The application's commands: File New (a new BE font or a new character in the current
// font), File Open, File Import Font, Help About and the Tip of the Day, on the editors'
// shared commands with Kerbol's calls and this program's texts.
#include "app_commands.h"

#include <algorithm>
#include <cstdint>

#include "afx_dialog.h"
#include "archive_dialogs.h"
#include "kerbol.h"
#include "qk_editor_dialogs.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "font_document.h"
#include "quintra_view.h"
#include "quintra_frames.h"
#include "quintra_preferences.h"
#include "string_table.h"

void CQuintraApp::MapAppCommands() {
  MapCommand(ID_FILE_NEW, 0, [this] { OnFileNew(); });
  MapCommand(ID_FILE_OPEN, 0, [this] { OnFileOpen(); });
  MapCommand(quintra::ID_FILE_IMPORT_FONT, 0, [this] { OnFileImportFont(); });
  MapCommand(ID_APP_ABOUT, 0, [this] { OnHelpAboutQuintra(); });
  MapCommand(quintra::ID_TIP_OF_THE_DAY, 0, [this] { ShowTipOfTheDay(); });
  MapCommand(quintra::ID_FILE_PREFERENCES, 0, [this] { OnFilePreferences(); });
}

editorkit::AppCommandSpec CQuintraApp::CommandSpec() const {
  editorkit::AppCommandSpec spec;
  spec.library = {2, Kerbol_OpenFont, Kerbol_SaveCharKXY, Kerbol_CloseFont};
  spec.extension = "be";
  spec.newFontFilter = "BE Files|*.be|All Files|*.*||";
  spec.replaceOtherExtension = true;
  spec.bodySizeInHeader = true;
  spec.openSuffixes = {"BE"};
  spec.wrongFormatString = quintra::IDS_NOT_VALID_FORMAT;
  spec.confirmCaption = AfxLoadString(IDS_CONFIRM_NEW_CHAR);
  spec.importTarget = 0;
  spec.importTitle = "Quintra 1.0.0";
  return spec;
}

editorkit::AppCommandHost CQuintraApp::CommandHost() {
  editorkit::AppCommandHost host;
  host.mainWindow = [this] { return m_pMainWnd; };
  host.displayFrameSize = [this] { return static_cast<int>(static_cast<std::int16_t>(m_display.DisplayFrameSize)); };
  host.fontOpen = [this] { return FontViewDocument() != nullptr; };
  host.numberTaken = [this](int n) { return FontViewHolds(n); };
  host.openDocument = [this](const char* path) { return OpenDocumentFile(path); };
  host.createCharacterWindow = [this](int n) { return CreateCharacterWindow(n); };
  return host;
}

void CQuintraApp::OnFileNew() { editorkit::RunFileNew(CommandSpec(), CommandHost()); }

// The framework's open prompt, or a BE font of an archive when the archive dialogs are
// on; a path of another kind is refused, a read-only font opens read-only (the file's
// permissions decide, as the document's open finds them).
void CQuintraApp::OnFileOpen() {
  std::string path;
  if (m_bArchiveDialog) {
    COpenFromArchiveDlg archive(m_pMainWnd);
    archive.m_strMask1 = "*.be";
    if (archive.DoModal() != IDOK) return;
    path = archive.m_strPath.str();
  } else {
    path = editorkit::AskFontToOpen(m_pDocTemplate);
  }
  if (path.empty()) return;
  editorkit::OpenFontOfKind(path, CommandSpec(), CommandHost());
}

void CQuintraApp::OnFileImportFont() { editorkit::RunImportFont(CommandSpec(), CommandHost()); }

void CQuintraApp::OnHelpAboutQuintra() {
  quintra::CAboutDlg about;
  about.DoModal();
}

// The sheet on the application's blocks: the choices become the defaults of the
// character editors opened later.
void CQuintraApp::OnFilePreferences() { quintra::RunPreferencesSheet(&m_display, &m_colors); }

void CQuintraApp::ShowTipOfTheDay() {
  CTipDlg tip(nullptr);
  tip.DoModal();
}

quintra::CAboutDlg::CAboutDlg()
    : editorkit::CAboutBox(IDD_ABOUTBOX, IDC_ABOUT_NAME, IDC_ABOUT_NOTICE, "Quintra", "Quintra Version 1.0.0",
                           "Copyright (C) Korrin. All rights reserved.") {}

editorkit::CFontDocument* CQuintraApp::FontViewDocument() const {
  return m_pActiveFontView ? dynamic_cast<editorkit::CFontDocument*>(m_pActiveFontView->CView::GetDocument()) : nullptr;
}

bool CQuintraApp::FontViewHolds(int number) const {
  const editorkit::CFontDocument* doc = FontViewDocument();
  return doc && doc->HasCharacter(number) != 0;
}

BOOL CQuintraApp::CreateCharacterWindow(int number) {
  auto* view = dynamic_cast<CQuintraView*>(m_pActiveFontView);
  editorkit::CFontDocument* doc = FontViewDocument();
  if (!view || !doc) return FALSE;
  // A character of that number is replaced and keeps its one cell; a new one gets the
  // cell of its index position. The character opens in an editor of its own.
  const int index = editorkit::AddCharacterToFont(
      number, [doc](int n) { return doc->AddEmptyCharacter(n) != 0; }, [doc] { return doc->Numbers(); },
      [view](int at) { view->AddCharacterCell(at); });
  if (index < 0) return FALSE;
  view->Invalidate(TRUE);
  quintra::CCharCellWnd* cell = view->Cell(index);
  return cell && quintra::OpenCharacterEditor(view, cell) ? TRUE : FALSE;
}
