// The resource tables of Quintra: string table, menus, accelerators, bitmaps, cursors and
// dialog templates, registered once at start-up.
#pragma once

namespace quintra {
// Everything the program shows (calls RegisterDialogResources).
void RegisterResources();
// The metrics editor's form and menu and the Metrics Table's template (after the
// accelerators: the metrics window takes the font window's table).
void RegisterMetricsResources();
// The templates of the editor's own dialogs.
void RegisterDialogResources();
}  // namespace quintra
