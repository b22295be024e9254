// Conversions between the suite's own font formats: QK and BE fonts to QK and BE fonts at
// a given body size, character by character through the QK/BE font converter.
#include "font_file_services.h"
#include "format_converter.h"
#include "log_list.h"
#include "qkbe_font_converter.h"

namespace {
int convert(const CString& source, int bodySize, const CString& output, const char* from,
            const char* to) {
  int status = 0;
  convert_qkbe_font(source, output, from, to, bodySize, 1, status, &CLogList::mproc);
  if (status == 0) {
    const bool qk = to[0] == 'q';
    set_mac_file_type(output, qk ? "QKFO" : "BEFO", qk ? "QKED" : "BEED");
  }
  return status;
}
}  // namespace

int CZVXFormatConverter::ConvertQKtoBE(CString source, int bodySize, CString output) {
  return convert(source, bodySize, output, "qk", "be");
}
int CZVXFormatConverter::ConvertBEtoQK(CString source, int bodySize, CString output) {
  return convert(source, bodySize, output, "be", "qk");
}
int CZVXFormatConverter::ConvertBEtoBE(CString source, int bodySize, CString output) {
  return convert(source, bodySize, output, "be", "be");
}
int CZVXFormatConverter::ConvertQKtoQK(CString source, int bodySize, CString output) {
  return convert(source, bodySize, output, "qk", "qk");
}
