// The batch export of one BE or QK font: its font information, the road of its export
// type and the kerning warning of the roads that cannot export a feature kerning file.
#include "dialog_item.h"
#include "format_converter.h"
#include "kfm_info.h"

namespace {
struct Road {
  bool pfb;         // the Type 1 and OpenType CFF road, else the TrueType road
  int sourceIsQK;
  int openType;
};

// By export type 0 to 7; type 8 has no road.
constexpr Road kRoads[8] = {
    {false, 0, 0}, {false, 1, 0},  // TrueType
    {true, 0, 0},  {true, 1, 0},   // Type 1
    {true, 0, 1},  {true, 1, 1},   // OpenType CFF
    {false, 0, 1}, {false, 1, 1},  // OpenType with TrueType outlines
};
}  // namespace

int CZVXFormatConverter::ConvertFromBEQK(CString font, CString cha, CString key, int kind, CString output) {
  const int type = EvalExportType(font, kind);
  const CString par = DlgUtil::ReplaceExtension(font, "par");
  const CString kfm = DlgUtil::ReplaceExtension(font, "kfm");

  KFMMFCInfo info(15000);
  info.PARFile = par;
  info.KFMFile = kfm;
  // Missing or unreadable files leave the values of the earlier steps.
  info.UpdateFontData(font, cha);
  info.UpdateSpacingFile(font);
  info.ReadPARFile(par);
  info.ReadKFMFile(kfm);

  if (type < 0 || type > 7) {
    WriteMessage(13024);
    // Nothing was exported: the caller must not take this for a success.
    return 1;
  }
  const Road& road = kRoads[type];
  const int status =
      road.pfb ? ConvertBEQKtoPFB(font, cha, key, kfm, &info, road.sourceIsQK, road.openType, output, m_strTmpDir)
               : ConvertBEQKtoTTF(font, cha, key, kfm, road.sourceIsQK, road.openType, &info, output, m_strTmpDir);

  if (status == 0 && !m_bCanceled && !info.ConvParams.SpacingFile.IsEmpty() &&
      GetSpacingFileName(&info) == "featkern.txt" && !road.openType)
    WriteMessage(13041);
  return status;
}
