// The command files of the engine runs and the auxiliary files of the autohinting run,
// the key-character line of the Type 1 run, and the spacing file copy.
#include <cstdio>
#include <string>

#include "afx_file.h"
#include "dialog_item.h"
#include "format_converter.h"
#include "spacing_names.h"
#include "kfm_info.h"
#include "log_list.h"
#include "string_table.h"
#include "win_files.h"

namespace {
// A command file: created anew, one command a line. Write errors throw CFileException.
class CommandFile {
 public:
  explicit CommandFile(const char* path) : m_file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText) {}
  // Each operand becomes one line of the file, so a command with several fields is joined with +
  // before it is streamed: "typ " + title + ext is one line, three << operands would be three.
  CommandFile& operator<<(const CString& line) {
    m_file.WriteString(line);
    m_file.WriteString("\n");
    return *this;
  }
  void Close() { m_file.Close(); }

 private:
  CStdioFile m_file;
};

// The argument's type picks the overload, and the conversion in fmt has to agree with it: %f for
// the double versions, %d for the int version. A mismatch is undefined behaviour in a printf-style
// call.
CString format(const char* fmt, double a) {
  CString s;
  s.Format(fmt, a);
  return s;
}

CString format(const char* fmt, int a) {
  CString s;
  s.Format(fmt, a);
  return s;
}

CString format(const char* fmt, double a, double b) {
  CString s;
  s.Format(fmt, a, b);
  return s;
}

// DeleteTempBefFile removes by this list. It has to name each file that CreateTempBefFile writes,
// or a newly added one stays behind in the run's directory.
const char* const kAuxiliaryFiles[] = {"groups.da", "measure.bf", "white.bf", "all.bf", "keychar.bf", "prep.bf"};
}  // namespace

// Writes the six auxiliary files into directory, which must end in a separator because names are
// appended directly. The files are written even when the key-character lookup reports a problem.
// Its status is the return value, while a write error leaves as an exception.
int CZVXFormatConverter::CreateTempBefFile(CString directory, KFMMFCInfo* info, CString& chaPath) {
  // Zeroed so that a number the lookup does not set goes out as 0, not as an indeterminate value.
  long n[12] = {};
  const int status = info->GetKeyCharNumbers(&chaPath, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7],
                                             &n[8], &n[9], &n[10], &n[11], m_pLogList);
  // The slots follow the argument order of GetKeyCharNumbers, which GetCHS spells out with named
  // variables: 2 is the x-height, 6 the cap height, 8 the descender.
  const long xHeight = n[2], capHeight = n[6], descender = n[8];
  {
    // This file refers to the four .bf files below by name, and the typ lines of
    // CreateBEQKQIQBBatch refer to it in turn. Renaming one of them means changing the other
    // places and kAuxiliaryFiles too.
    CommandFile f(directory + "groups.da");
    f << "typ ,measure.bf," << "run" << "typ ,white.bf," << "run" << "typ ,all.bf," << "run"
      << "typ ,keychar.bf," << "run" << "end";
    f.Close();
  }
  {
    CommandFile f(directory + "measure.bf");
    f << "chi" << "chg 101,126" << "chg 304,326" << "chg 1701,1794" << "end";
    f.Close();
  }
  {
    CommandFile f(directory + "white.bf");
    f << "chi" << "chs 313" << "end";
    f.Close();
  }
  {
    CommandFile f(directory + "all.bf");
    f << "chi" << "cha" << "end";
    f.Close();
  }
  {
    CommandFile f(directory + "keychar.bf");
    CString chs;
    // The order here is cap height, x-height, descender, not the slot order of n.
    chs.Format("chs %ld,%ld,%ld", capHeight, xHeight, descender);
    f << "chi" << chs << "end";
    f.Close();
  }
  {
    // The limits below are stated for a body size of 15000 and scale with it. The cast keeps the
    // division from truncating: a body size of 7500 gives s = 0.5, so the first group gets
    // "0.600,15.000" and the second "75.000,100.000".
    const float s = static_cast<float>(info->FontInfo.Bodysize) / 15000.0f;
    CommandFile f(directory + "prep.bf");
    f << "hvx";
    for (const char* key : {"xsm", "ysm", "xcm", "ycm", "slm"})
      f << CString(key) + format(" %5.3f,%5.3f", s * 1.2, s * 30.0);
    for (const char* key : {"xbm", "ybm"}) f << CString(key) + format(" %5.3f,%5.3f", s * 150.0, s * 200.0);
    f << "end";
    f.Close();
  }
  return status;
}

// The results of the removals are ignored, so it may be called when some or all of the files were
// never written.
int CZVXFormatConverter::DeleteTempBefFile(CString directory) {
  for (const char* name : kAuxiliaryFiles) std::remove(directory + name);
  return 0;
}

// Writes two engine runs into one command file, with ppa 13 in the first and ppa 25 in the second.
// Source and result are named without their directory: "dir/abc.be" with qk 0 gives "typ
// abc.be,groups.da,abc.qb", so the engine has to run in the directory of the source.
int CZVXFormatConverter::CreateBEQKQIQBBatch(CString source, KFMMFCInfo* info, CString commandFile, int qk,
                                             int trueType) {
  CString dir, title, ext;
  DlgUtil::SplitPath(source, dir, title, ext);
  const CString typ = "typ " + title + ext + ",groups.da," + title + (qk ? ".qi" : ".qb");
  const KFMConversionParams& c = info->ConvParams;
  // A TrueType export is gridded at the raster size of the conversion parameters, any other export
  // at 1000 units.
  const int grid = trueType ? c.TTRasterSize : 1000;
  CommandFile f(commandFile);
  // Shared by both runs, so that grid, tolerance and stem length cannot drift apart between them.
  auto values = [&] {
    f << format("pgr %d,", grid) + format("%d", grid) << format("pto %5.1f", c.StemTolerance)
      << "psh 1.0" << "fli 11" << "fst 1" << format("pbm %5.1f", c.MinLineStemLength / 100);
  };
  f << "arc 9999,9999,9999" << typ << "chs 3" << "ppa 13" << "sgr 2";
  values();
  // The first run states fhl either way; the second writes it just when baselines are ignored.
  f << (c.IgnoreBaselines ? "fhl 1" : "fhl 0") << "run" << "chi";
  f << "arc 9999,9999,9999" << typ << "ppa 25" << "chs 3" << "sgr 2";
  values();
  if (c.IgnoreBaselines) f << "fhl 1";
  f << "run" << "end";
  f.Close();
  return 0;
}

// Common body of the QI and QB variants, which differ in the extension of the typ line. The layout
// table is not named in the file: TrueTypeStep hands it to the engine through the engine block.
int CZVXFormatConverter::WriteTTBatch(CString typeface, const char* extension, CString key, KFMMFCInfo* info,
                                      CString commandFile) {
  CString dir, title, ext;
  DlgUtil::SplitPath(typeface, dir, title, ext);
  CString spacing = GetSpacingFileName(info);
  // A feature file holds no KPX pairs, so its field stays empty. For title "abc" and ".qi" the
  // line is "typ abc.qi,," then, against "typ abc.qi,zvxfont.af," with an AFM file.
  if (spacing == "featkern.txt") spacing.Empty();
  const KFMConversionParams& c = info->ConvParams;
  CommandFile f(commandFile);
  // Note the pairing of axes: xsm, txs and xss take the Vertical fields, ysm, tys and yss the
  // Horizontal ones.
  f << "arc 9999,9999,9999" << "typ " + title + extension + "," + spacing + "," << format("fli %d", c.HintingMode)
    << format("sgr %d,", c.TTRasterSize) + format("%d", c.TTRasterSize) << format("tab %d", c.SpacingTableNumber)
    << format("cto %5.1f", c.CurveTolerance) << format("kli %5.1f", c.KerningLimit)
    << format("dou %d", c.DropoutPpem) << format("xsm %5.1f", c.SingleWidthVertical)
    << format("ysm %5.1f", c.SingleWidthHorizontal) << format("txs %5.2f", c.SingleWidthCutInVertical)
    << format("tys %5.2f", c.SingleWidthCutInHorizontal) << format("xss %d", c.MinBlackDistVertical)
    << format("yss %d", c.MinBlackDistHorizontal) << "cut " + key << "lng ENG" << "ver 1" << "run" << "end";
  f.Close();
  return 0;
}

int CZVXFormatConverter::CreateQITTBatch(CString typeface, CString, CString key, KFMMFCInfo* info,
                                         CString commandFile) {
  return WriteTTBatch(typeface, ".qi", key, info, commandFile);
}

int CZVXFormatConverter::CreateQBTTBatch(CString typeface, CString, CString key, KFMMFCInfo* info,
                                         CString commandFile) {
  return WriteTTBatch(typeface, ".qb", key, info, commandFile);
}

// Returns the status of the key-character lookup made by GetCHS. The command file is complete even
// when that status is non-zero; Type1Step then skips the engine and deletes the file.
int CZVXFormatConverter::WriteT1Batch(CString typeface, const char* extension, CString chaPath, CString key,
                                      KFMMFCInfo* info, CString commandFile) {
  CString dir, title, ext;
  DlgUtil::SplitPath(typeface, dir, title, ext);
  CString spacing = GetSpacingFileName(info);
  if (spacing == "featkern.txt") spacing.Empty();
  int status = 0;
  const CString chs = GetCHS(chaPath, info, &status);
  const KFMConversionParams& c = info->ConvParams;
  CommandFile f(commandFile);
  // Unlike the TrueType line, typ names the result as well: title "abc" with ".qb" and an AFM file
  // gives "typ abc.qb,zvxfont.af,abc.t1".
  f << "l" << "arc 9999,9999,9999" << "typ " + title + extension + "," + spacing + "," + title + ".t1"
    << format("cto %5.1f", c.CurveTolerance) << format("fli %d", c.HintingMode) << "cin " + key << chs << "run"
    << "end";
  f.Close();
  return status;
}

int CZVXFormatConverter::CreateQIT1Batch(CString typeface, CString chaPath, CString key, KFMMFCInfo* info,
                                         CString commandFile) {
  return WriteT1Batch(typeface, ".qi", chaPath, key, info, commandFile);
}

int CZVXFormatConverter::CreateQBT1Batch(CString typeface, CString chaPath, CString key, KFMMFCInfo* info,
                                         CString commandFile) {
  return WriteT1Batch(typeface, ".qb", chaPath, key, info, commandFile);
}

// Builds the key-character line. The status of the lookup goes to *status when a pointer is given,
// and the line is built whatever it is.
CString CZVXFormatConverter::GetCHS(CString chaPath, KFMMFCInfo* info, int* status) {
  long baseline = 0, baselineOvershoot = 0, xHeight = 0, xHeightOvershoot = 0, ascender = 0, ascenderOvershoot = 0,
       capHeight = 0, capHeightOvershoot = 0, descender = 0, figureHeight = 0, figureHeightOvershoot = 0,
       underline = 0;
  const int s = info->GetKeyCharNumbers(&chaPath, &baseline, &baselineOvershoot, &xHeight, &xHeightOvershoot,
                                        &ascender, &ascenderOvershoot, &capHeight, &capHeightOvershoot, &descender,
                                        &figureHeight, &figureHeightOvershoot, &underline, m_pLogList);
  if (status) *status = s;
  CString line;
  // The order matters, since the numbers carry no labels: the baseline pair has its overshoot
  // first, the later pairs have it second. Twelve numbers are fetched but eleven written, as the
  // descender is left out.
  line.Format("chs %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld", baselineOvershoot, baseline, xHeight,
              xHeightOvershoot, ascender, ascenderOvershoot, capHeight, capHeightOvershoot, figureHeight,
              figureHeightOvershoot, underline);
  return line;
}

// Gives the working name of the spacing file and thereby its kind; callers compare the result with
// "featkern.txt" to recognise a feature file. The extension's case does not matter, "Kern.AFM"
// gives "zvxfont.af", and an extension other than .afm or .tfm counts as a feature file. Empty
// when no spacing file is set.
CString CZVXFormatConverter::GetSpacingFileName(KFMMFCInfo* info) {
  const CString& spacing = info->ConvParams.SpacingFile;
  if (spacing.IsEmpty()) return CString();
  CString dir, title, ext;
  DlgUtil::SplitPath(spacing, dir, title, ext);
  ext.MakeLower();
  if (ext == ".afm") return "zvxfont.af";
  if (ext == ".tfm") return "zvxfont.tf";
  return "featkern.txt";
}

// Puts the spacing file under its working name in directory, where the typ lines expect it. Having
// no spacing file is a success with nothing copied; 1 means the copy failed and a message was
// written.
int CZVXFormatConverter::CopySpacingFile(KFMMFCInfo* info, CString directory) {
  const CString& spacing = info->ConvParams.SpacingFile;
  if (spacing.IsEmpty()) return 0;
  const CString name = GetSpacingFileName(info);
  const CString target = directory + name;
  // A TFM file is binary: copied byte for byte, a line-by-line copy would damage it.
  const int ok = name == "zvxfont.tf" ? CopyFile(spacing, target, FALSE) : CopyTextFile(spacing, target);
  if (!ok) {
    WriteMessage(AfxFormatText(AfxLoadString(13036).c_str(), spacing), 1);
    return 1;
  }
  // A copy may take over the read-only attribute of its source, which would keep RenamePairs from
  // rewriting it in place.
  SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
  // The pairs name their glyphs as the layout table of the run does (the working copy
  // beside it): UNI01c6 of the TrueType import's metrics is the layout's uni01C6.
  if (name != "featkern.txt" && DlgUtil::DoesFileExist(directory + "zvxfont.cha"))
    SpacingNames(directory + "zvxfont.cha").RenamePairs(target);
  return 0;
}
