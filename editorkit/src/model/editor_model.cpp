// The installed editor model.
#include "editor_model.h"

namespace editorkit {
namespace {
FontModel* g_model = nullptr;
}
FontModel* CurrentModel() { return g_model; }
void InstallModel(FontModel* model) { g_model = model; }
int FontStripWidth() { return g_model ? g_model->FontStripWidth() : 0; }
std::string StandardLayoutFile() { return g_model ? g_model->StandardLayoutFile() : std::string(); }
}  // namespace editorkit
