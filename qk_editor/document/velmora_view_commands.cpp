// The font window's commands on the whole font or the selected character: saving the
// font, deleting a character (menu, Delete and Backspace), the font header, closing the
// character editors of the font, exporting the font.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "velmora_char_editor.h"
#include "velmora_dialogs.h"
#include "engine_entries.h"
#include "format_converter.h"
#include "lodrix.h"
#include "string_table.h"
#include "velmora_app.h"

namespace {
std::string Text(UINT id, const char* fallback) {
  std::string s = AfxLoadString(id);
  return s.empty() ? fallback : s;
}
}  // namespace

void CVelmoraView::MapFontCommands() {
  MapCommand(ID_FILE_SAVE, 0, [this] { OnFileSave(); });
  MapCommand(ID_FILE_DELETECHAR, 0, [this] { OnFileDeleteCharacter(); });
  MapCommand(ID_EDIT_FONTHEADER, 0, [this] { velmora::EditFontHeader(GetDocument(), this); });
  MapCommand(ID_WINDOW_CLOSEALL, 0, [this] { CloseCharacterWindows(); });
  MapCommand(ID_FILE_PRINTINGOPTION, 0, [this] { OnFilePrintingOption(); });
  MapCommand(ID_FILE_PRINT, 0, [this] { OnFilePrint(); });
  MapCommand(ID_FILE_PRINT_DIRECT, 0, [this] { OnFilePrintDirect(); });
  MapCommand(ID_FILE_PRINT_PREVIEW, 0, [this] { OnFilePrintPreview(); });
  MapCommand(ID_EDIT_METRICSTABLE, 0, [this] { OnEditMetricsTable(); });
  MapCommand(ID_FONT_METRICS, 0, [this] { OnEditMetricsEditor(); });
  MapCommand(ID_FILE_EXPORTFONT, 0, [this] { OnFileExportFont(); });
  // Exports need the engines; without any in the engine table the command stays off.
  platform::MapUpdateCommandUI(this, ID_FILE_EXPORTFONT, [this](CCmdUI* ui) {
    const EngineEntries& e = engine_entries();
    const bool engines = e.qi1 || e.beqb || e.run_qi_to_truetype || e.run_qb_to_truetype || e.convert_qi_to_type1;
    CVelmoraDoc* doc = GetDocument();
    // QK fonts only: a QI typeface is an engine's output, not an export's source.
    ui->Enable(engines && doc && doc->m_file.m_szFileName[0] && doc->m_file.m_nContainerKind == 0 ? TRUE : FALSE);
  });
}

void CVelmoraView::OnFileExportFont() {
  CVelmoraDoc* doc = GetDocument();
  if (!doc || !doc->m_file.m_szFileName[0]) return;
  // The export reads the font from its file: changes not yet saved would be missing.
  if (!SaveChangesFirst([this] { OnFileSave(); })) return;
  CZVXFormatConverter converter;
  converter.SetConverterWindow(this);
  converter.BEQKExportFont(doc->m_file.m_szFileName, "HVX Velmora 2.7.0");
}

void CVelmoraView::OnFileSave() {
  CVelmoraDoc* doc = GetDocument();
  if (!doc) return;
  // A read-only font is never written: the document asks for another name.
  if (doc->m_bReadOnly) {
    doc->OnFileSave();
    return;
  }
  SaveFontFile(&doc->m_file, [doc] { return Lodrix_SaveFontStatus(&doc->m_file); });
}

void CVelmoraView::OnFileDeleteCharacter() { OnKeyDown(VK_DELETE, 1, 0x153); }

BOOL CVelmoraView::DeleteKey(UINT key) {
  if (key != VK_DELETE && key != VK_BACK) return FALSE;
  CVelmoraDoc* doc = GetDocument();
  DeleteSteps steps;
  steps.selectFirst = Text(IDS_SELECT_CHARACTER_FIRST, "Please select a character first !");
  steps.question = Text(IDS_REALLY_DELETE, "Do you really want to delete ?");
  steps.file = doc ? &doc->m_file : nullptr;
  steps.remove = [doc](int number) { return Lodrix_DeleteCharStatus(&doc->m_file, number); };
  steps.refreshIndex = [doc] { doc->RefreshIndex(); };
  steps.closeEditors = [this](int position) {
    for (ViewCharFrame* frame : CharacterFrames())
      if (frame->m_pEditor && frame->m_pEditor->m_nCharIndex == position) {
        frame->m_pEditor->m_bModified = 0;
        CloseCharacterFrame(frame);
      }
  };
  DeleteSelectedCharacter(steps);
  return TRUE;
}

void CVelmoraView::CloseCharacterFrame(ViewCharFrame* frame) {
  CVelmoraApp* app = VelmoraApp();
  if (app) {
    std::erase(app->m_charEditorList, static_cast<CFrameWnd*>(frame));
    if (app->m_charEditorList.empty()) {
      app->m_pCurrentCharFrame = nullptr;
      app->m_pActiveCharEditor = nullptr;
    } else {
      app->m_pCurrentCharFrame = app->m_charEditorList.front();
    }
  }
  frame->DestroyWindow();
}

BOOL CVelmoraView::CloseCharacterWindows() {
  CVelmoraApp* app = VelmoraApp();
  if (!app) return TRUE;
  EditorWalk walk;
  walk.currentView = app->m_pActiveView;
  for (ViewCharFrame* frame : CharacterFrames()) walk.frames.push_back(frame);
  walk.question = velmora::EditorText(IDS_CHARACTER_CHANGED);
  walk.changed = [](CFrameWnd* f) {
    ViewCharEditor* editor = static_cast<ViewCharFrame*>(f)->m_pEditor;
    return editor && editor->m_bModified ? static_cast<int>(static_cast<std::uint16_t>(editor->m_CharData.m_header[3])) : -1;
  };
  walk.save = [](CFrameWnd* f) { return static_cast<bool>(static_cast<ViewCharFrame*>(f)->m_pEditor->SaveCharacter()); };
  walk.close = [this](CFrameWnd* f) { CloseCharacterFrame(static_cast<ViewCharFrame*>(f)); };
  return CloseEditorFrames(walk);
}
