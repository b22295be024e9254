// The PAR file: the conversion parameter group in the class library's archive form.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "afx_file.h"
#include "dialog_item.h"
#include "kfm_info.h"
#include "whole_file.h"

namespace {
// Saves and loads the conversion parameters as one unlabelled sequence of archive values behind a
// version header. Since no value carries a name, writer and reader must list the same fields in
// the same order. Writing goes to a temporary file that takes the target's place only on commit;
// reading fills a local copy that is assigned to ConvParams at the end. Lengths are stored
// together with the body size they belong to, so the reader can rescale them to the current font.
const char kHeader106[] = "HVX Skelda Conversion Parameter File V 1.06";
const char kHeader105[] = "HVX Skelda Conversion Parameter File V 1.05";

// The array order is the file order of the twelve strings, shared by both directions. The pointer
// leads into the object passed in, so the reader fills its copy and not ConvParams; i must be 0 to
// 11.
CString* key_chars(KFMConversionParams& c, int i) {
  CString* keys[12] = {&c.BaselineChar,         &c.BaselineOvershootChar, &c.XHeightChar,
                       &c.XHeightOvershootChar,  &c.AscenderChar,          &c.AscenderOvershootChar,
                       &c.CapHeightChar,         &c.CapHeightOvershootChar, &c.DescenderChar,
                       &c.FigureHeightChar,      &c.FigureHeightOvershootChar, &c.UnderlineChar};
  return keys[i];
}
}  // namespace

int KFMMFCInfo::WritePARFile(CString path) {
  if (path.IsEmpty()) return 1;
  whole_file::Replacement replacement(path.str());
  if (!replacement.ok()) return 1;
  try {
    CFile file(replacement.path().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    CArchive ar(&file, CArchive::store);
    KFMConversionParams& c = ConvParams;
    ar << CString(kHeader106) << FontInfo.Bodysize << c.TTRasterSize << c.CurveTolerance << c.StemTolerance
       << c.MinLineStemLength << c.IgnoreBaselines << c.KerningLimit << c.SpacingFile << c.SpacingTableNumber
       << c.DropoutPpem << c.SingleWidthVertical << c.SingleWidthHorizontal << c.SingleWidthCutInVertical
       << c.SingleWidthCutInHorizontal << c.MinBlackDistVertical << c.MinBlackDistHorizontal << c.HintingMode
       << c.Subroutinize << c.FeatureFile << c.Type1IconFile << c.TrueTypeIconFile << c.MacExportFiles
       << c.MakeFontFamily;
    for (int i = 0; i < 12; ++i) ar << *key_chars(c, i);
    // Closing the archive flushes its buffer, so it comes before the file is closed, and both
    // happen inside the try so that a late write error prevents the commit.
    ar.Close();
    file.Close();
  } catch (const CException&) {
    return 1;  // the temporary file goes with the replacement
  }
  return replacement.commit() ? 0 : 1;
}

int KFMMFCInfo::ReadPARFile(CString path) {
  CFile file;
  if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::typeBinary)) return 1;
  // Read into a copy, so that a file that ends early leaves the object as it was.
  KFMConversionParams c = ConvParams;
  int body = 0;
  CString spacing;
  try {
    CArchive ar(&file, CArchive::load);
    CString header;
    ar >> header;
    const bool v106 = header == kHeader106;
    if (!v106 && header != kHeader105) return 0;
    ar >> body >> c.TTRasterSize >> c.CurveTolerance >> c.StemTolerance >> c.MinLineStemLength >> c.IgnoreBaselines >>
        c.KerningLimit >> spacing >> c.SpacingTableNumber >> c.DropoutPpem >> c.SingleWidthVertical >>
        c.SingleWidthHorizontal >> c.SingleWidthCutInVertical >> c.SingleWidthCutInHorizontal >>
        c.MinBlackDistVertical >> c.MinBlackDistHorizontal >> c.HintingMode >> c.Subroutinize >> c.FeatureFile >>
        c.Type1IconFile >> c.TrueTypeIconFile >> c.MacExportFiles >> c.MakeFontFamily;
    // A 1.05 file ends before these strings, so the copy keeps the current ones.
    if (v106)
      for (int i = 0; i < 12; ++i) ar >> *key_chars(c, i);
  } catch (const CException&) {
    return 1;
  }
  if (body <= 0) body = 15000;  // no writer stores it; taken as the standard size
  // With a current body of 1000 and a stored body of 2000 the factor is 0.5, and a stored
  // tolerance of 4 becomes 2.
  const double factor = static_cast<double>(FontInfo.Bodysize) / body;
  c.CurveTolerance = static_cast<float>(c.CurveTolerance * factor);
  c.StemTolerance = static_cast<float>(c.StemTolerance * factor);
  c.MinLineStemLength = static_cast<float>(c.MinLineStemLength * factor);
  c.KerningLimit = static_cast<float>(c.KerningLimit * factor);
  c.SpacingFile = ConvParams.SpacingFile;
  // An empty name clears the setting, while a name whose file is not found leaves the current one
  // in place.
  if (spacing.IsEmpty() || DlgUtil::DoesFileExist(spacing)) c.SpacingFile = spacing;
  ConvParams = c;
  return 0;
}
