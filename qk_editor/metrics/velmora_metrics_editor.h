// Velmora's metrics editor: the shared metrics window on the QK font, its menu 131.
#pragma once
#include "metrics_window.h"

// The window's menu (Edit>Undo and Redo of its changes).
constexpr UINT IDR_METRICSTYPE = 131;

namespace velmora {
// Template 101 and the window's menu.
void RegisterMetricsEditorResources();
using editorkit::MetricsPixelSize;
}  // namespace velmora
