// The format converter: the one object through which the programs import and export
// fonts. This part holds its state and life cycle, the engine's common work arrays, the
// log functions, the shared file copies and the format evaluation.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "afx_string.h"

class CWnd;
class CLogList;
class KFMMFCInfo;
class CLayoutSelector;

// Font format codes of EvalFontFormat.
enum FontFormat : int {
  kFormatUnknown = 0, kFormatBE = 1, kFormatQK = 2, kFormatQI = 3, kFormatSC = 4, kFormatT1 = 5,
  kFormatPFA = 6, kFormatPFB = 7, kFormatMacT1 = 8, kFormatTrueType = 9, kFormatMacSfnt = 10,
  kFormatOpenTypeCFF = 11,
};

class CZVXFormatConverter {
 public:
  CZVXFormatConverter();
  ~CZVXFormatConverter();
  CZVXFormatConverter(const CZVXFormatConverter&) = delete;
  CZVXFormatConverter& operator=(const CZVXFormatConverter&) = delete;

  void SetConverterWindow(CWnd* window) { m_pWnd = window; }
  void SetLogList(CLogList* log) { m_pLogList = log; }
  void SetLoopLeft(int left) { m_nLoopLeft = left; }
  void ResetCancel() { m_bCanceled = 0; }
  int IsCanceled() const { return m_bCanceled; }
  void SetOverwrite(int overwrite) { m_bOverwrite = overwrite; }
  int IsOverwrite() const { return m_bOverwrite; }
  void SetSkipDialog(int skip) { m_bSkipDialog = skip; }

  void WriteMessage(CString text, int mode);
  void WriteMessage(int id);
  // "%1 : %2": the application id and the local date and time ("%b-%d-%Y %X", C locale).
  void WriteAppID(CString appId);
  // Copies an engine protocol file into the log between strings 13029 and 13030.
  void DumpSymesFile(CString path);
  void ClearTmpFiles();
  // Non-zero on success; on failure logs 13025 and leaves last error 1.
  int CopyFileA(const char* src, const char* dst, int failIfExists);
  // Copies a text file with uniform line ends and a final line end; non-zero on success.
  // rename (when given) may change each line before it is written.
  int CopyTextFile(const char* src, const char* dst, void (*rename)(CString&, const void*) = nullptr,
                   const void* data = nullptr);
  // The AFM beside the source font to the AFM path beside the target: 0 copied, 1 failed.
  // The glyph names of its character metrics and kerning pairs are those the characters
  // took in the import of the font (see m_type1Renames).
  int CopyAFM(CString font, CString target);

  int EvalFontFormat(CString path);
  int EvalImportType(CString path, int target);
  int EvalExportType(CString path, int kind);
  int EvalMacExportTypes(KFMMFCInfo* info, CString encodingKey);
  void EvalChaLayout(CString& chaPath, CString& encodingKey, int bExport, int type);
  CString EvalExportPath(CString fontPath, CString outputDirectory, int kind);

  // Own-format font conversions (source path, target body size, output path): the status
  // of the QK/BE font converter, 0 on success.
  int ConvertQKtoBE(CString source, int bodySize, CString output);
  int ConvertBEtoQK(CString source, int bodySize, CString output);
  int ConvertBEtoBE(CString source, int bodySize, CString output);
  int ConvertQKtoQK(CString source, int bodySize, CString output);

  // Imports of outside fonts into QK or BE fonts: the status of the import, 0 on success.
  // TrueType (target 1 a QK font, else BE) with its KFM and TFM files; OpenType CFF (kind
  // "be" or "qk") with its KFM file.
  int ConvertTTtoBEQK(CString source, CString output, CString cha, CString kfm, CString tfm,
                      int bodySize, int target);
  int ConvertCFFtoBEQK(CString source, CString cha, int bodySize, CString output, CString kind,
                       CString kfm);
  // Type 1 (PFA, PFB; kind "be" or "qk") with the KFM file completed from the new font.
  int ConvertPFBtoBEQK(CString source, CString cha, int bodySize, CString output, CString kind, CString kfm);
  // The batch import of any supported font into a BE (target 0) or QK (target 1) font:
  // stale outputs are removed first, a failed import leaves no output font, AFM, TFM or
  // KFM file. 0 success; 1 an unsupported source or an output that is the source itself;
  // else the status of the converter that ran.
  int ConvertToBEQK(CString source, CString cha, int bodySize, int target, CString output);
  // The interactive import: asks for the source and the output, logs into a result
  // listing and returns the path of the new font (empty when nothing was imported). The
  // first form takes the import settings of the program profile.
  CString BEQKImportFont(int target, CString title);
  CString BEQKImportFont(CString cha, CString key, int standardLayout, unsigned bodySize, int target,
                         CString title);
  // A foreign font converted into the BE font output (a background of the editors)
  // through ConvertToBEQK: the status, 0 on success. A failure leaves no output behind and
  // is shown: the listing with showLog set, else a message box.
  int BEImportBackgroundFont(CString source, CString output, int showLog);

  // Engine command files. A directory ends with '/'; the working names of an export are
  // relative to the current directory ("./zvxfont..."). The writers throw the text-file
  // class's CFileException when a file cannot be written.
  // The six auxiliary files of the autohinting run: the key-character status (0 resolved,
  // 1 a key character cannot be resolved); the files are written whatever the status.
  int CreateTempBefFile(CString directory, KFMMFCInfo* info, CString& chaPath);
  int DeleteTempBefFile(CString directory);
  // The autohinting command file: qk 1 a QK source (output ".qi"), 0 BE (".qb"); with
  // trueType the grid is TTRasterSize, else 1000. 0.
  int CreateBEQKQIQBBatch(CString source, KFMMFCInfo* info, CString commandFile, int qk, int trueType);
  // The TrueType command files: 0.
  int CreateQITTBatch(CString typeface, CString chaPath, CString key, KFMMFCInfo* info, CString commandFile);
  int CreateQBTTBatch(CString typeface, CString chaPath, CString key, KFMMFCInfo* info, CString commandFile);
  // The Type 1 command files: the key-character status of GetCHS.
  int CreateQIT1Batch(CString typeface, CString chaPath, CString key, KFMMFCInfo* info, CString commandFile);
  int CreateQBT1Batch(CString typeface, CString chaPath, CString key, KFMMFCInfo* info, CString commandFile);
  // The "chs" line of the Type 1 command file with the eleven key characters.
  CString GetCHS(CString chaPath, KFMMFCInfo* info, int* status);
  // The name of the spacing file copy in the working directory ("" none).
  CString GetSpacingFileName(KFMMFCInfo* info);
  // The spacing source into the directory under that name: 0 copied or nothing to copy,
  // 1 failed (13036 written).
  int CopySpacingFile(KFMMFCInfo* info, CString directory);

  // OpenType feature files: features.txt with its include files in the directory. The
  // OpenType CFF run (0; 1 the feature file or the kerning source cannot be read; 2 the
  // kerning feature cannot be written), the features-only run of TrueType outlines (the
  // result of the kerning conversion), and their removal (0).
  int CreateHOTfiles(CString directory, KFMMFCInfo* info);
  int CreateHFEATfiles(CString directory, KFMMFCInfo* info);
  // Before an export: the font's characters that the layout table has no row for (no
  // road exports them) and the kerning pairs of the spacing file (an AFM or TFM file;
  // empty: none) whose glyphs are not exported, each a count line and the list; placed
  // (when given) receives the number of characters the table has a row for. False (with
  // an error line) when the table has a place for none of the font's characters.
  bool CheckExportLayout(CString font, CString cha, CString spacing, int* placed = nullptr);
  int DeleteHOTfiles(CString directory);

  // Engine steps: one engine run each, through the engine table (engine_entries.h), in
  // the current directory. 0 success, else non-zero (1, or the kit's or the table
  // copy's status). typeface: the typeface path buffer (kEngineTypefacePathSize bytes).
  int ConvertQKtoQI(CString source, KFMMFCInfo* info, CString output, char* typeface, int trueType);
  int ConvertBEtoQB(CString source, KFMMFCInfo* info, CString output, char* typeface, int trueType);
  int ConvertQItoTT(CString typeface, CString kfm, CString chaPath, CString key, int features, KFMMFCInfo* info,
                    CString output, char* buffer);
  int ConvertQBtoTT(CString typeface, CString kfm, CString chaPath, CString key, int features, KFMMFCInfo* info,
                    CString output, char* buffer);
  int ConvertQItoT1(CString typeface, CString kfm, CString chaPath, CString key, KFMMFCInfo* info, CString output,
                    int openType, char* buffer);
  int ConvertQBtoT1(CString typeface, CString kfm, CString chaPath, CString key, KFMMFCInfo* info, CString output,
                    int openType, char* buffer);

  // Export roads of one BE or QK font in the working directory workDir: TrueType
  // (openType 1: OpenType with TrueType outlines), and Type 1 (PFB, AFM, PFM; openType 1:
  // OpenType CFF). 0 success or a refused overwrite, -1 the working directory cannot be
  // entered or left, else the status of the first failed step.
  int ConvertBEQKtoTTF(CString font, CString chaPath, CString key, CString kfm, int sourceIsQK, int openType,
                       KFMMFCInfo* info, CString output, CString workDir);
  int ConvertBEQKtoPFB(CString font, CString chaPath, CString key, CString kfm, KFMMFCInfo* info, int sourceIsQK,
                       int openType, CString output, CString workDir);

  // The batch export of one BE or QK font (no dialog): its font information from the
  // font, the CHA file and the PAR and KFM files beside it, then the road of its export
  // type (kind 0 TrueType, 1 Type 1, 2 OpenType CFF, 3 OpenType with TrueType outlines).
  // The road's status; 1 for a font that no road exports (13024 written).
  int ConvertFromBEQK(CString font, CString cha, CString key, int kind, CString output);

  // The interactive export of the editors: the Export Fonts dialog, the font's KFM and
  // PAR files, the layout checks and the batch export, listed in the converter's log
  // list (or in a result-listing window of its own). The status, 0 also when the user
  // quits the dialog. The first form keeps the layout choice in the profile section
  // "FontExpImpConfig"; the second takes the caller's selector and flag.
  int BEQKExportFont(CString font, CString appId);
  // The name of an export format in the listing ("TrueType Format" ... ; "UNKNOWN" for a
  // number outside 0 to 3).
  static const char* ExportFormatName(int kind);
  // The checks of a layout table before an export, their messages in the log list: the
  // file can be read; then the key and INDEX columns, the "KorrinNum" column and the
  // "PSName" values (none empty, none twice), all three run. 0 all pass, 1 otherwise.
  int CheckExportLayoutTable(CString cha, CString key);
  int BEQKExportFont(CString font, CLayoutSelector& selector, int& standardLayout, CString appId);

  // The program profile's export and import settings. A key that is missing keeps the
  // variable's value. ReadFontExportParameters frees the old directory list (delete[])
  // and allocates a new one of count strings (null for none); the caller frees it.
  void ReadFontExportParameters(CString& dir, int& kind, CString*& paths, int& count);
  void WriteFontExportParameters(CString dir, int kind, CString* paths, int count);
  void ReadFontImportParameters(CString& cha, CString& key, int& standardLayout, unsigned& bodySize);

  const CString& ProgramFolder() const { return m_strExePath; }
  const CString& ScratchFile() const { return m_strTmpFile; }
  const CString& TempDirectory() const { return m_strTmpDir; }
  CLogList* LogList() const { return m_pLogList; }
  int CommonDataStatus() const { return m_nCommonDataStatus; }

 private:
  int AllocBEQKCommonData();
  int WriteTTBatch(CString typeface, const char* extension, CString key, KFMMFCInfo* info, CString commandFile);
  int WriteT1Batch(CString typeface, const char* extension, CString chaPath, CString key, KFMMFCInfo* info,
                   CString commandFile);
  int HintingStep(bool qk, CString source, KFMMFCInfo* info, CString output, char* typeface, int trueType);
  int TrueTypeStep(bool qb, CString typeface, CString chaPath, CString key, int features, KFMMFCInfo* info,
                   CString output);
  int Type1Step(bool qb, CString typeface, CString chaPath, CString key, KFMMFCInfo* info, CString output);
  int FeatureFileCopy(CString directory, KFMMFCInfo* info);
  int ProtocolLeft(const char* title);
  int AskOverwrite();
  void FreeBEQKCommonData();

  CString m_strExePath;
  CString m_strTmpFile;
  CString m_strTmpDir;
  CWnd* m_pWnd = nullptr;
  CLogList* m_pLogList = nullptr;
  int m_nLoopLeft = 0;
  int m_bCanceled = 0;
  int m_bOverwrite = 0;
  int m_bSkipDialog = 0;
  // The glyphs of the last Type 1 import that took another name: glyph name -> name.
  std::map<std::string, std::string> m_type1Renames;
  int m_nCommonDataStatus = 1;
  bool m_bHoldsCommonData = false;
};
