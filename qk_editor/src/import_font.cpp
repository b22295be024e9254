// File>Import Font: TrueType and OpenType fonts into QK fonts through the format
// converter.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "afx_win.h"
#include "format_converter.h"
#include "nadrel.h"
#include "ui_services.h"
#include "velmora.h"

namespace {
std::string with_extension(const std::string& path, const std::string& ext) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  return stem + "." + ext;
}
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}
}  // namespace

void CVelmoraApp::OnFileImportFont() {
  FileDialogRequest open;
  open.open = true;
  open.title = "Import Font";
  open.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  open.filters.push_back({"TrueType and OpenType Fonts (*.ttf;*.otf)", "*.ttf;*.otf"});
  open.filters.push_back({"All Files (*.*)", "*.*"});
  FileDialogAnswer chosen;
  if (!Ui().FileDialog(open, chosen) || chosen.paths.empty() || chosen.paths.front().empty()) return;
  const std::string source = chosen.paths.front();
  CZVXFormatConverter converter;
  const int format = converter.EvalFontFormat(source.c_str());
  if (format != kFormatTrueType && format != kFormatOpenTypeCFF) {
    AfxMessageBox("Only TrueType and OpenType fonts can be imported: " + source, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  FileDialogRequest save;
  save.open = false;
  save.title = "Import Font As";
  save.defExt = "qk";
  save.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  {
    const std::size_t slash = source.find_last_of('/');
    save.fileName = with_extension(source.substr(slash == std::string::npos ? 0 : slash + 1), "qk");
  }
  save.filters.push_back({"QK Files (*.qk)", "*.qk"});
  FileDialogAnswer target;
  if (!Ui().FileDialog(save, target) || target.paths.empty() || target.paths.front().empty()) return;
  std::string output = target.paths.front();
  if (output.size() < 3 || output.substr(output.size() - 3) != ".qk") output += ".qk";
  if (output.size() > 259) {
    AfxMessageBox("The path of the new font is longer than a font file can name: " + output, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The font is made beside its place and renamed over it: a failed import leaves an
  // old font of that name as it was.
  const std::string part = output + ".part", kfm = with_extension(output, "kfm"), tfm = with_extension(output, "tfm");
  std::remove(part.c_str());
  for (const std::string& f : {kfm, tfm}) std::remove(f.c_str());
  const std::string cha = platform::DataFolder() + "korrinotf.cha";
  const int status = format == kFormatTrueType
                         ? converter.ConvertTTtoBEQK(source.c_str(), part.c_str(), cha.c_str(), kfm.c_str(),
                                                     tfm.c_str(), 15000, 1)
                         : converter.ConvertCFFtoBEQK(source.c_str(), cha.c_str(), 15000, part.c_str(), "qk",
                                                      kfm.c_str());
  if (status != 0 || !exists(part) || std::rename(part.c_str(), output.c_str()) != 0) {
    std::remove(part.c_str());
    for (const std::string& f : {kfm, tfm}) std::remove(f.c_str());
    char text[512];
    std::snprintf(text, sizeof text, "The import of %s failed with error code %d.", source.c_str(), status);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  OpenDocumentFile(output.c_str());
}

// File>BE<->Marbec Bezier: the converter dialog over the main window.
void CVelmoraApp::OnFileMarbec() { MarbecConvertion(m_pMainWnd); }
