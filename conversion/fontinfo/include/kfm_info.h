// The font information model: everything a font needs beyond its outlines when it is
// exported or imported. KFMMFCInfo holds the font information group (one field per KFM
// keyword, kept in the KFM text), the conversion parameter group (kept in the PAR file),
// the paths of both files and the Windows/Macintosh Latin-1 translation tables.
//
// Metric values are integers in units of the em square of size Bodysize (default
// 15000); a real value becomes an integer rounded half away from zero.
//
// File statuses: 0 done; the writers give a non-zero status (and leave the old file as
// it was) when the new file cannot be written.
#pragma once
#include <cstdint>

#include "afx_string.h"
#include "qi_file.h"

class CLogList;
struct CHALIST;

struct KFMFontInfo {
  KFMFontInfo();
  CString Comment;          // lines joined by CR LF
  CString Copyright;
  CString Notice;
  CString Version;
  CString FamilyName;
  CString FontName;
  CString FullName;
  int UniqueID;
  CString Weight;
  int IsFixedPitch;
  int Ascender;
  int Descender;
  int UnderlinePosition;
  int UnderlineThickness;
  int Bodysize;
  int CapHeight;
  int FigureSize;
  int XHeight;
  int AccentOffset;
  CString MacFileName;
  CString FondName;
  int FondID;
  int MacStyle;             // 1 bold, 2 italic
  int FondAscender;
  int FondDescender;
  int FondLeading;
  CString FaceName;
  int PCWeight;             // hundreds: 4 regular, 7 bold
  CString PitchAndFamily;
  CString Identifier;
  int SubScript;
  int SubScriptSize;
  int SubscriptXSize;
  int SuperScript;
  int SuperScriptSize;
  int SuperscriptXSize;
  int UnderlineOffset;
  int UnderlineWidth;
  int DoubleUpperUnderlineOffset;
  int DoubleUpperUnderlineWidth;
  int DoubleLowerUnderlineOffset;
  int DoubleLowerUnderlineWidth;
  int StrikeOutOffset;
  int StrikeOutWidth;
  int InternalLeading;
  int ExternalLeading;
  int Slant;                // tenths of a degree
  CString FontFamilyName;   // name 1
  CString SubfamilyName;    // name 2
  CString TrueTypeID;       // name 3
  int WidthClass;
  int FamilyClass[2];       // class, subclass
  int Panose[10];
  CString VendID;
  int TypoAscender;
  int TypoDescender;
  int TypoLineGap;
  int AscenderHHEA;
  int DescenderHHEA;
  int LineGapHHEA;
  int LowestRecPpem;
  int FsType;
  int WinAscent;
  int WinDescent;
  int XavgCharWidth;
  int FirstCharIndex;
  int GaspRange[3];
  CString DesignerName;     // name 9
  CString LicenseURL;       // name 14
  CString VendorURL;        // name 11
};

struct KFMConversionParams {
  KFMConversionParams();
  int TTRasterSize;
  float CurveTolerance;
  float StemTolerance;
  float MinLineStemLength;
  int IgnoreBaselines;
  float KerningLimit;
  CString SpacingFile;
  int SpacingTableNumber;
  int DropoutPpem;
  float SingleWidthVertical;
  float SingleWidthHorizontal;
  float SingleWidthCutInVertical;
  float SingleWidthCutInHorizontal;
  int MinBlackDistVertical;
  int MinBlackDistHorizontal;
  int HintingMode;          // 0 on, 1 off, 2 VTT
  int Subroutinize;
  CString FeatureFile;
  CString Type1IconFile;
  CString TrueTypeIconFile;
  int MacExportFiles;       // 0 Mac only, 1 PC only, 2 both, 3 by code page
  int MakeFontFamily;
  CString BaselineChar;
  CString BaselineOvershootChar;
  CString XHeightChar;
  CString XHeightOvershootChar;
  CString AscenderChar;
  CString AscenderOvershootChar;
  CString CapHeightChar;
  CString CapHeightOvershootChar;
  CString DescenderChar;
  CString FigureHeightChar;
  CString FigureHeightOvershootChar;
  CString UnderlineChar;
};

class KFMMFCInfo {
 public:
  explicit KFMMFCInfo(int bodySize = 15000);

  // Changes Bodysize and rescales every value measured in units.
  void UpdateBodysize(int newSize);

  // From the font: header values and reference characters, names from the font name,
  // the kerning data source beside the font.
  void UpdateFontData(CString fontPath, CString layoutPath);
  void UpdateNames(CString fontName);
  void UpdateSpacingFile(CString fontPath);
  // The AFM, else the TFM file beside the font (same folder and title); empty when neither
  // exists.
  static CString SpacingFileBeside(CString fontPath);
  // The information of a font as the font itself and the files beside it give it: the
  // font's data, its kerning source, then the PAR and KFM files (KFM first when asked);
  // a file that is missing or cannot be read leaves the values of the earlier steps.
  void LoadFontAndCompanions(CString fontPath, CString layoutPath, CString kfm, CString par, bool kfmFirst = false);

  // KFM text (font information group).
  int ReadKFMFile(CString path);
  int WriteKFMFile(CString path);
  // PAR file (conversion parameter group): 0 done, 1 the file cannot be opened or
  // created, or (reading) ends before its last item.
  int ReadPARFile(CString path);
  int WritePARFile(CString path);
  // Font-menu name database and the OpenType feature include texts.
  int WriteFDBFile(CString path);
  int WriteOS2FeatFile(CString path);
  int WriteHeadFeatFile(CString path);
  int WriteHheaFeatFile(CString path);
  int WriteNameFeatFile(CString path);

  // The twelve key characters as character numbers: 0 resolved, 1 a problem was
  // reported (to the log when given). layoutPath and log may be null.
  int GetKeyCharNumbers(CString* layoutPath, long* baseline, long* baselineOvershoot, long* xHeight,
                        long* xHeightOvershoot, long* ascender, long* ascenderOvershoot, long* capHeight,
                        long* capHeightOvershoot, long* descender, long* figureHeight,
                        long* figureHeightOvershoot, long* underline, CLogList* log);

  // Text conversions of the writers.
  CString ConvertString(CString text, const char* table);
  CString ConvertToMac(CString text);
  CString ConvertToWin(CString text);
  // The escaped form of feature-file name strings (platform 1 Macintosh, 3 Windows).
  CString ReplaceNoAscii(CString text, int platform, int width);

  // Transfer of a KFM key table into the fields, and its pieces.
  void FinfToKFMParam(QI_FINF* table);
  void GetOTFNames(CString entries);
  CString GetInfoString(QI_INFO* entry);
  int GetInfoInt(QI_INFO* entry, double factor);
  int IsStringInInfo(CString line);
  int IsTTNameInInfo(CString line);

  // A new Type 1 unique identifier (4000001 to 4999999).
  static int EvalUniqueID();
  // Seeds the generator behind EvalUniqueID (one generator for the process).
  static void SeedUniqueID(unsigned seed);

  KFMFontInfo FontInfo;
  KFMConversionParams ConvParams;
  CString KFMFile;
  CString PARFile;
  unsigned char MacToWinTable[256];
  unsigned char WinToMacTable[256];

 private:
  long GetKeyCharNumber(CHALIST* table, long psNameColumn, long korrinNumColumn, const char* text,
                        CLogList* log, int* error);
};

// The KFM text of a file into a key table: 0 done, 21 empty path, 2 missing, 8 not
// readable, 5 open failed, 17 out of memory, 3 last line without line end.
int read_kfm_file(const char* path, int overwrite, QI_FINF* table);
// The same with the key set of the options.
int read_kfm_file(const char* path, int overwrite, QI_FINF* table, const QI_OPTIONS& options);
// Reads (command 4) or writes (command 3) the KFM companion of a QI file.
int kfm_file_io(int* command, int* overwrite, QI_FILE* file);
// A TTName entry: name ID, platform, encoding, language, "text", optional ";" and
// "# comment". 1 when it holds a name ID and a non-empty text; outputs may be null.
int parse_ttname_entry(const char* entry, int* nameId, int* platformId, int* encodingId,
                       int* languageId, char* text, char* comment, int textSize, int commentSize);

// Splits a text at line feeds into at most `maximum` lines, each allocated on its own (a
// run of line feeds is one break; a line whose allocation fails is dropped): the count.
int split_lines(const char* text, int length, char** lines, int maximum);
// Frees the lines of split_lines: 0.
int free_lines(char** lines, int count);

// The four include texts base_table.txt, name_table.txt, head_table.txt and
// os_2_table.txt of a KFM file, written into the folder: 0 done, the read status of the
// KFM file, 1 an output cannot be written or TTBase is invalid.
int kfm2feat(const char* kfmPath, const char* outputFolder);
// The last warning of kfm2feat (empty when it gave none since the process started).
const char* kfm2feat_message();

namespace fontinfo {
// Rounds half away from zero.
int round_half_away(double v);
// Appends one printf-formatted line (with its LF) to `out`.
void append_line(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Writes a text file through a temporary file in the same folder renamed over the
// target: 0 done, 1 the temporary file cannot be made or written, 2 the rename failed.
int write_text_file(const CString& path, const std::string& text);
// Whether written files are synced to the disk before they replace the old ones (on by
// default; the fuzz targets turn it off).
void set_sync_writes(bool on);
bool sync_writes();
}  // namespace fontinfo
