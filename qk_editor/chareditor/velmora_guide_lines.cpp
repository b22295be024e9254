// The editor's operations on single guide lines of the program-wide lists: finding the
// nearest, reading and setting one, adding and deleting. Vertical lines are kept
// relative to the left side bearing of the edited character while the setting
// IsShiftVGuideLineSet is on.
#include "velmora_char_editor.h"
#include "guide_line_store.h"
#include "heptal.h"
#include "velmora_app.h"

using namespace editorkit;

namespace {
GuideLineList* Horizontal() {
  CVelmoraApp* app = VelmoraApp();
  return app ? &app->m_horzGuideLines : nullptr;
}
GuideLineList* Vertical() {
  CVelmoraApp* app = VelmoraApp();
  return app ? &app->m_vertGuideLines : nullptr;
}
}  // namespace

// Vertical lines follow the left side bearing while the setting is on.
int ViewCharEditor::VerticalGuideShift() const { return m_IsShiftVGuideLineSet ? m_CharData.m_header[9] : 0; }

int ViewCharEditor::FindNearestHorzGuideLine(float y, float* distance) {
  return NearestGuideLine(Horizontal(), y, 0, distance);
}

int ViewCharEditor::FindNearestVertGuideLine(float x, float* distance) {
  return NearestGuideLine(Vertical(), x, VerticalGuideShift(), distance);
}

int ViewCharEditor::GetHorzGuideLine(int i) { return GuideLinePosition(Horizontal(), i, 0); }

int ViewCharEditor::GetVertGuideLine(int i) { return GuideLinePosition(Vertical(), i, VerticalGuideShift()); }

int ViewCharEditor::SetHorzGuideLine(int i, float y) { return SetGuideLinePosition(Horizontal(), i, y, 0); }

int ViewCharEditor::SetVertGuideLine(int i, float x) { return SetGuideLinePosition(Vertical(), i, x, VerticalGuideShift()); }

int ViewCharEditor::AddHorzGuideLine(int y) { return AddGuideLine(Horizontal(), y, 0); }

int ViewCharEditor::AddVertGuideLine(int x) { return AddGuideLine(Vertical(), x, VerticalGuideShift()); }

void ViewCharEditor::DeleteHorzGuideLine(int i) { DeleteGuideLine(Horizontal(), i); }

void ViewCharEditor::DeleteVertGuideLine(int i) { DeleteGuideLine(Vertical(), i); }
