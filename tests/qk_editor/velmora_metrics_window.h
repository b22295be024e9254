// The metrics window of a font window, opened as the user does: Edit>Metrics Editor with
// the font window's view in focus.
#pragma once
#include <gtest/gtest.h>

#include "velmora_metrics_editor.h"
#include "velmora_fixture.h"

namespace velmora_test {

struct MetricsWindowParts {
  MetricsFrmWnd* frame = nullptr;
  MetricsInputWnd* form = nullptr;
  MetricsMain* display = nullptr;

  void OpenFrom(CMainFrame* main, CVelmoraView* view, int pumpMs) {
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    ASSERT_TRUE(main->ExecuteCommand(ID_FONT_METRICS));
    platform::PumpFor(pumpMs);
    frame = dynamic_cast<MetricsFrmWnd*>(view->m_pMetricsFrame);
    ASSERT_NE(frame, nullptr);
    form = frame->m_pInputView;
    display = frame->m_pMetricsView;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(display, nullptr);
  }
};

}  // namespace velmora_test
