// The command table of the character editor: the tools, the display switches, undo and
// redo, saving the character; the update rules that enable and check them.
#include "velmora_char_editor.h"
#include "display_switches.h"
#include "velmora_app.h"

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
}  // namespace

void ViewCharEditor::MapCommands() {
  // The tools: the palette holds the current one.
  MapCommandRange(ID_TOOL_FIRST, ID_TOOL_LAST, 0, [this](UINT id) { OnToolCommand(id); });
  platform::MapUpdateCommandUIRange(this, ID_TOOL_FIRST, ID_TOOL_LAST, [this](CCmdUI* ui) { OnUpdateToolsArrow(ui); });
  // The tablet's pen packets.
  MapMessage(WT_PACKET, [this](WPARAM w, LPARAM l) { return OnTabletPacket(w, l); });
  // Display switches of the editor's own copy of the settings.
  editorkit::MapDisplaySwitches(this, {{ID_DISPLAY_GRIDS, &m_IsGridsSet},
                                       {ID_DISPLAY_MARKS, &m_IsMarksSet},
                                       {ID_DISPLAY_EMSQUARE, &m_IsFrame15000Set, false},
                                       {ID_DISPLAY_DIGITIZINGNUMBER, &m_bDigitizingNumber}});
  // Cross cursor, fill, reset, backgrounds, the second em square, the guide line
  // setting, Close All windows and the numeric Shift Smooth (velmora_char_keys.cpp).
  MapDisplaySwitches();
  // The guide lines: only while the program holds a list of them.
  editorkit::MapGuideLineSwitch(this, ID_DISPLAY_HORZGUIDE, &m_IsHorzGuideLineSet, [] {
    CVelmoraApp* app = VelmoraApp();
    return app ? &app->m_horzGuideLines : nullptr;
  });
  editorkit::MapGuideLineSwitch(this, ID_DISPLAY_VERTGUIDE, &m_IsVertGuideLineSet, [] {
    CVelmoraApp* app = VelmoraApp();
    return app ? &app->m_vertGuideLines : nullptr;
  });
  platform::MapUpdateCommandUI(this, ID_GUIDELINE_SETTING, [this](CCmdUI* ui) {
    ui->Enable(platform::HasCommandHandler(this, ID_GUIDELINE_SETTING));
  });
  // File>Import>EPS file.
  MapCommand(ID_IMPORT_EPS, 0, [this] { OnImportEPSFile(); });
  // File>Printing Option: the settings of a single character's printout.
  MapCommand(ID_FILE_PRINTINGOPTION, 0, [this] { OnFilePrintingOption(); });
  // File>Print, Print Preview and the direct print: the page of the character.
  MapCommand(ID_FILE_PRINT, 0, [this] { OnFilePrint(); });
  MapCommand(ID_FILE_PRINT_DIRECT, 0, [this] { OnFilePrintDirect(); });
  MapCommand(ID_FILE_PRINT_PREVIEW, 0, [this] { OnFilePrintPreview(); });
  // The side windows: the coordinate panel and the main window's point list.
  MapCommand(ID_VIEW_EDITCOORDINATE, 0, [this] { OnViewEditCoordinate(); });
  MapCommand(ID_VIEW_POINTLIST, 0, [this] { OnViewPointList(); });
  // Undo and redo.
  MapCommand(ID_EDIT_UNDO, 0, [this] { OnEditUndo(); });
  MapCommand(ID_EDIT_REDO, 0, [this] { OnEditRedo(); });
  platform::MapUpdateCommandUI(this, ID_EDIT_UNDO, [this](CCmdUI* ui) { ui->Enable(CanUndo()); });
  platform::MapUpdateCommandUI(this, ID_EDIT_REDO, [this](CCmdUI* ui) { ui->Enable(CanRedo()); });
  // File>Save writes the character (not the font); stepping, the font header and the
  // side views.
  MapSaveCommands();
  // The background characters.
  MapBackgroundCommands();
  // The rules of commands whose work comes with later parts of the editor: they stay
  // disabled while the view has no handler for them.
  auto handled = [this](UINT id) { return platform::HasCommandHandler(this, id) != 0; };
  platform::MapUpdateCommandUI(this, ID_FUNCTIONS_SELFOVERLAP, [this, handled](CCmdUI* ui) {
    ui->Enable(handled(ui->m_nID));
    ui->SetCheck(m_bSelfOverlap ? 1 : 0);
  });
  platform::MapUpdateCommandUI(this, ID_FUNCTIONS_IMPROVE, [this, handled](CCmdUI* ui) {
    ui->Enable(handled(ui->m_nID));
    ui->SetCheck(m_bImproverMarksShown ? 1 : 0);
  });
  platform::MapUpdateCommandUI(this, ID_VIEW_CHARINFO, [handled](CCmdUI* ui) {
    ui->Enable(handled(ui->m_nID));
    CMainFrame* main = MainFrame();
    ui->SetCheck(main && main->m_wndCharInfoBar.m_hWnd && main->m_wndCharInfoBar.IsWindowVisible() ? 1 : 0);
  });
  for (UINT id : {ID_VIEW_POINTLIST, ID_VIEW_EDITCOORDINATE})
    platform::MapUpdateCommandUI(this, id, [this, handled](CCmdUI* ui) {
      ui->Enable(handled(ui->m_nID));
      ui->SetCheck(m_bEditCoordinate ? 1 : 0);
    });
  platform::MapUpdateCommandUI(this, ID_FUNCTIONS_COLORRASTER, [this, handled](CCmdUI* ui) {
    ui->Enable(handled(ui->m_nID));
    ui->SetCheck(m_bColorRaster ? 1 : 0);
  });
  platform::MapUpdateCommandUI(this, ID_EDIT_COPYINTOBG, [this, handled](CCmdUI* ui) {
    ui->Enable(handled(ui->m_nID) && m_CharData.PointCount() > 0);
  });
  for (UINT id : {ID_EDIT_PASTEFROMBG, ID_EDIT_REPLACEBYBG})
    platform::MapUpdateCommandUI(this, id, [this, handled](CCmdUI* ui) {
      ui->Enable(handled(ui->m_nID) && m_bgQK.m_glyph.PointCount() > 0);
    });
  // The clipboard and the character functions.
  MapClipboardCommands();
  MapFunctionCommands();
  // The commands of the font window that an editor must not pass on to the document
  // (its File>Close and Save As act on the font): disabled in the editor.
  for (UINT id : {ID_FILE_SAVE_AS})
    platform::MapUpdateCommandUI(this, id, [handled](CCmdUI* ui) { ui->Enable(handled(ui->m_nID)); });
}
