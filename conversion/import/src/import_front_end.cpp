// The format converter's imports of outside fonts: the TrueType and OpenType CFF imports
// with the conversion log as their message callback.
#include "cff_import.h"
#include "format_converter.h"
#include "log_list.h"
#include "truetype_import.h"

int CZVXFormatConverter::ConvertTTtoBEQK(CString source, CString output, CString cha, CString kfm,
                                         CString tfm, int bodySize, int target) {
  char kind[3] = {target == 1 ? 'q' : 'b', target == 1 ? 'k' : 'e', 0};
  const std::string src = source.str(), out = output.str(), c = cha.str(), k = kfm.str(), t = tfm.str();
  return tt_to_be_font(src.c_str(), out.c_str(), c.c_str(), k.c_str(), t.c_str(), bodySize, kind,
                       &CLogList::mproc);
}

int CZVXFormatConverter::ConvertCFFtoBEQK(CString source, CString cha, int bodySize, CString output,
                                          CString kind, CString kfm) {
  const std::string src = source.str(), out = output.str(), c = cha.str(), k = kfm.str(), kd = kind.str();
  return cff_to_qkbe_font(src.c_str(), c.c_str(), out.c_str(), k.c_str(), kd.c_str(), bodySize,
                          &CLogList::mproc);
}
