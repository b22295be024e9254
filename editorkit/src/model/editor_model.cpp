// The installed editor model.
#include "editor_model.h"

namespace editorkit {
namespace {
FontModel* g_model = nullptr;
}
FontModel* CurrentModel() { return g_model; }
void InstallModel(FontModel* model) { g_model = model; }
}  // namespace editorkit
