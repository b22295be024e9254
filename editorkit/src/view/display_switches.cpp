/*
 * Binds commands to integer flags, so that a command flips its flag and repaints the view, and
 * adds guide lines for a font's heights.
 */
#include "display_switches.h"

#include <utility>

#include "guide_line_store.h"

void editorkit::MapDisplaySwitches(CView* view, std::initializer_list<DisplaySwitch> switches,
                                   std::function<void(UINT)> changed) {
  for (const DisplaySwitch& s : switches) {
    // The handlers run after this call, so they capture the pointer and id, not the list element;
    // the flag and the view must outlive them.
    int* flag = s.flag;
    const UINT id = s.id;
    view->MapCommand(id, 0, [view, flag, id, changed] {
      *flag = *flag ? 0 : 1;
      if (changed) changed(id);
      view->Invalidate(TRUE);
    });
    if (s.checked) platform::MapUpdateCommandUI(view, id, [flag](CCmdUI* ui) { ui->SetCheck(*flag ? 1 : 0); });
  }
}

void editorkit::MapGuideLineSwitch(CView* view, UINT id, int* flag, std::function<const GuideLineList*()> list) {
  view->MapCommand(id, 0, [view, flag] {
    *flag = *flag ? 0 : 1;
    view->Invalidate(TRUE);
  });
  platform::MapUpdateCommandUI(view, id, [flag, list = std::move(list)](CCmdUI* ui) {
    // Asked at each update, so the command follows a list that comes or goes.
    const GuideLineList* lines = list ? list() : nullptr;
    const bool held = lines && lines->m_hLines != nullptr;
    ui->Enable(held);
    if (held) ui->SetCheck(*flag ? 1 : 0);
  });
}

void editorkit::AddFontGuideLines(GuideLineList* horizontal, int capHeight, int xHeight, int distance) {
  if (capHeight != 0) AddGuideLine(horizontal, capHeight, 0);
  if (xHeight != 0) AddGuideLine(horizontal, xHeight, 0);
  // A distance of 200 puts the line at -200.
  if (distance != 0) AddGuideLine(horizontal, -distance, 0);
}
