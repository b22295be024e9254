// The background import of the editors: a foreign font converted into a temporary BE font
// that the Background dialog then reads like any BE font.
#include <cstdio>
#include <string>

#include "afx_win.h"
#include "format_converter.h"
#include "string_table.h"
#include "ui_services.h"

namespace {
std::string Companion(const std::string& path, const char* ext) {
  const std::size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
  const bool has = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has ? path.substr(0, dot) : path) + ext;
}
}  // namespace

int CZVXFormatConverter::BEImportBackgroundFont(CString source, CString output, int showLog) {
  (void)showLog;  // the editors pass 0: a failure is shown in a message box
  const std::string out = output.str();
  const std::string kfm = Companion(out, ".kfm"), tfm = Companion(out, ".tfm"), afm = Companion(out, ".afm");
  for (const std::string& f : {out, afm, tfm, kfm}) std::remove(f.c_str());
  const std::string cha = platform::DataFolder() + "korrinotf.cha";
  int status = 1;
  switch (EvalFontFormat(source)) {
    case kFormatTrueType:
      status = ConvertTTtoBEQK(source, output, cha.c_str(), kfm.c_str(), tfm.c_str(), 15000, 0);
      break;
    case kFormatOpenTypeCFF:
      status = ConvertCFFtoBEQK(source, cha.c_str(), 15000, output, "be", kfm.c_str());
      break;
    default:
      // Type 1 fonts and every other file: no conversion into a BE font.
      WriteMessage(13024);
      status = 1;
      break;
  }
  if (status != 0) {
    for (const std::string& f : {out, afm, tfm, kfm}) std::remove(f.c_str());
    std::string text = AfxLoadString(13061);
    if (text.empty()) text = "Background import of file \"%s\" failed with error code %d.";
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, source.str());
    if (const std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(status));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  return status;
}
