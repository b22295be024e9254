// Ostrel's QK-to-TrueType step: the engine command files of its two runs, the KFM file
// of the traced font (its rewrite with the font information, the PANOSE digits) and the
// progress window's title.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine_command_files.h"

struct AnalysisOutline;
struct CharacterRecord;
struct EngineState;
struct QI_FILE;

namespace ostrel {
struct FontInfoDefaults;

// The names of a QK font path: the path without its last three characters (".qk"),
// its file part (after the last '/'), and that without its last three characters.
struct QkNames {
  std::string base, name, stem;
};
QkNames NamesOfQk(const std::string& qkPath);

// The six group files of the QK-to-QI run (the same for every font and setting).
const EngineGroupFiles& TrueTypeGroupFiles();
// The command file of the QK-to-QI run (<base>.bef): 23 lines, 21 without the two
// "fhl 1" lines of ignored baselines.
std::string QkToQiCommands(const std::string& qkPath, const FontInfoDefaults& info);
// The command file of the QI-to-TrueType run (<base>_TT.bef): 18 lines.
std::string QiToTtCommands(const std::string& qkPath, const FontInfoDefaults& info);
// The files are written beside the QK font; their paths, or empty when a file cannot
// be written.
std::string WriteQkToQiCommandFile(const std::string& qkPath, const FontInfoDefaults& info);
std::string WriteQiToTtCommandFile(const std::string& qkPath, const FontInfoDefaults& info);

// The PANOSE digits of a QI font from its measurement file (<qi> with its last two
// characters replaced by "pnr"): 0 done (no file: ten zeros), 8 the file cannot be
// read, 5 it cannot be opened. text receives the digits as the KFM key "Panose" holds
// them (" %2ld" each, the first blank dropped).
int ReadPanoseFile(const std::string& qiPath, std::string& text, long digits[10]);
// The 48 measurements of a measurement file, in their order, then the ten digits.
inline constexpr int kPanoseMeasurements = 48;
inline constexpr std::int32_t kPanoseNotGiven = static_cast<std::int32_t>(0x80000001u);
extern const char* const kPanoseKeywords[kPanoseMeasurements + 10];
// Reads the keyword lines of a measurement file's text into the measurements and
// digits (values of unknown keywords, short keywords and lines without a number are
// ignored).
void ReadPnrValues(const std::string& text, std::int32_t measurements[kPanoseMeasurements],
                   std::int32_t digits[10]);
// Fills every digit that is still not given from the measurements.
void ClassifyPanose(std::int32_t measurements[kPanoseMeasurements], std::int32_t digits[10]);

// The key table of a traced font's QI font (its path kept in the record, its key set
// the tracing program's): made by new_kfm_record, 0 done, 17 out of memory, 21 empty
// path.
int new_kfm_record(const std::string& qiPath, std::unique_ptr<QI_FILE>& record);
// The KFM key table of the QI font made from the QK font: the companion KFM file beside
// the QI font (when there is one), then the metrics of the QK font's header and key
// characters, the notices, the PANOSE digits of the measurement file and the vendor.
// The status goes into `status`: 0, the QK font's open status, the record's, the
// companion's read status (other than missing) or the derivation's.
void build_kfm_record(const std::string& qkPath, const std::string& qiPath, std::unique_ptr<QI_FILE>& record,
                      int& status, int year = 0);
// The copyright text of the derived notices (its year becomes the current one).
inline constexpr const char* kDerivedNotice = "Copyright (c) 0000 Korrin type-production suite";

// Rewrites <base>.kfm with the font information: the keys the record holds replace the
// file's lines of the same keyword (each key once), the names follow the naming choice,
// and the file ends in one "EndFontMetrics". The record's names are set as the choice
// says. 0 done, with the path in kfmPath; 2 when <base>.kfm is missing, 5 when the new
// file cannot be written (the old one then stays as it was).
// fontStem, when given, names the font in place of the QK file's stem.
int WriteKfmFile(const std::string& qkPath, FontInfoDefaults& info, std::string& kfmPath,
                 const std::string* fontStem = nullptr);

// The character layout file of the TrueType step: the chosen one, else "winuni.cha" of
// the data folder when it is there, else the data folder's "quintra.cha".
std::string ChaFileOf(const std::string& chosen);

// The diagonal-stem step of the QI runs (the engine's character hook): the diagonal
// pairs of the character as hints of kind 22, its curve, horizontal, vertical and
// slanted curve-to-straight pairs as kinds 23 to 26. 0, or the module's status.
inline constexpr int kDiagonalHintKind = 22;
int RecognizeDiagonalStems(AnalysisOutline& outline, CharacterRecord& record, void* context);

// The QK-to-QI run of the step in its working folder (the current directory) on the
// engine state given, with the diagonal-stem step: true when the engine wrote the QI
// font, whose path goes into qiPath.
bool RunQkToQi(CEngineCommandFiles& files, EngineState& state, const std::string& commandFile,
               int (*messages)(int, const char*), std::string& qiPath);

// The progress window's title for a percentage: "Progress [50%]".
std::string ProgressTitle(const std::string& title, int percent);
}  // namespace ostrel
