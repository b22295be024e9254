// The EPS import of the character editors through a run-time loaded plug-in.
#include "char_eps_import.h"

#include <memory>

#include "afx_input.h"
#include "afx_win.h"
#include "heptal.h"
#include "ui_services.h"

namespace editorkit {

namespace {
// The import target, its arrays released when the command ends.
struct ImportTarget {
  QKCharData glyph;
  // Runs on each way out of the import block, so the plug-in's arrays need no release of their own
  // there.
  ~ImportTarget() { glyph.FreeArrays(); }
};
}  // namespace

// Cuts toward zero, not to the nearest: with factor 1.5 a 5 becomes 7.5 and then 7, and -5 becomes
// -7. Points are cut only on request, header words 12 to 15 in every case.
void ScaleImportedGlyph(QKCharData& g, double factor, bool truncatePoints) {
  const int n = g.PointCount();
  if (n > 0) {
    LockedArray<float> xs(g.m_hX);
    LockedArray<float> ys(g.m_hY);
    // The loop also stops at the room of both arrays, in case the header counts more points than
    // they hold.
    for (int i = 0; i < n && i < xs.room() && i < ys.room(); ++i) {
      const double x = xs[i] * factor, y = ys[i] * factor;
      xs[i] = static_cast<float>(truncatePoints ? static_cast<double>(static_cast<long long>(x)) : x);
      ys[i] = static_cast<float>(truncatePoints ? static_cast<double>(static_cast<long long>(y)) : y);
    }
  }
  for (int w = 12; w <= 15; ++w) {
    g.m_header[w] = static_cast<std::int16_t>(static_cast<long long>(g.m_header[w] * factor));
  }
}

void ImportEpsFile(const std::string& path, int body, const EpsImportPlugin& plugin) {
  if (body == 0) body = 15000;
  HCURSOR previous = SetCursor(LoadStockCursor(IDC_WAIT));
  HMODULE module = LoadLibrary(plugin.module);
  // A module that did not load leaves entry null as well, so the module is tested first to show
  // the right message.
  auto entry = module ? reinterpret_cast<EpsImportEntry>(GetProcAddress(module, plugin.entry)) : nullptr;
  if (module == nullptr) {
    AfxMessageBox(plugin.loadFailed, MB_OK);
  } else if (entry == nullptr) {
    AfxMessageBox(plugin.entryMissing, MB_OK);
  } else {
    auto target = std::make_unique<ImportTarget>();
    QKCharData& g = target->glyph;
    // A header word holds 16 bits: a body beyond it is passed as the largest one.
    if (plugin.bodyInXmax) g.m_header[13] = static_cast<std::int16_t>(body > 0xFFFF ? 0xFFFF : body);
    const int result = entry(path.c_str(), &g);
    // The report is given the module, so it has to run before FreeLibrary.
    if (plugin.report) plugin.report(result, module);
    if (AfxMessageBox("Scale imported data to Em square size? (Select No to keep original size)", MB_YESNO) ==
        IDYES) {
      const int dx = g.m_header[13] - g.m_header[12];
      const int dy = g.m_header[15] - g.m_header[14];
      // The longer side is fitted to the body: sides of 500 and 750 with body 15000 give the
      // factor 20. An extent of 0 becomes 1 to avoid dividing by zero.
      int extent = dx >= dy ? dx : dy;
      if (extent == 0) extent = 1;
      ScaleImportedGlyph(g, static_cast<double>(body) / extent, plugin.truncatePoints);
    }
    // Runs after either answer. The glyph's arrays are freed when this block ends, so merge must
    // take what it needs before it returns.
    if (plugin.merge) plugin.merge(g);
  }
  if (module != nullptr) FreeLibrary(module);
  SetCursor(previous);
}

}  // namespace editorkit
