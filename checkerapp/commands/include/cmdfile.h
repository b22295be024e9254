// A reader of line-oriented command files: a stack of up to 16 nested open files, read
// one line at a time from the innermost. The first word of a line is its keyword, looked
// up (exactly, case-sensitive) in the keyword table given with the file; the rest of the
// line, trimmed, is its argument text. Events and errors are negative codes.
#pragma once
#include <cstdio>

constexpr int kCmdFileDepth = 16;
constexpr int kCmdFileLine = 256;

// Codes of the reader.
constexpr int CMDFILE_NO_FILE_LEFT = -1000;  // the last open file has ended and been closed
constexpr int CMDFILE_OPENED = -1001;        // a file has just been opened; nothing was read
constexpr int CMDFILE_END = -1002;           // end of the innermost file; the next read closes it
constexpr int CMDFILE_CANCELED = -1003;      // the innermost file has been closed by a cancel
constexpr int CMDFILE_NO_WORD = -1004;       // the line holds no word
constexpr int CMDFILE_UNKNOWN = -1005;       // the first word is not in the table
constexpr int CMDFILE_NOT_OPEN = -2000;      // no reader, or no file open
constexpr int CMDFILE_REFUSED = -4000;       // open refused: no reader, or 16 files open
constexpr int CMDFILE_FAILED = -4001;        // open failed, or a read error

struct CMDFILE {
  std::FILE* files[kCmdFileDepth];
  const char* const* tables[kCmdFileDepth];
  int depth;  // the innermost open file, -1 none
  char line[kCmdFileLine];
  char args[kCmdFileLine];
  char keyword[kCmdFileLine];
  int state;  // 0 normal, 1 a file was just opened, 2 the innermost file ended or failed, 3 cancel asked
};

void cmdfile_init(CMDFILE* reader);
// Opens the file for reading as the innermost, with its keyword table (null-ended).
int cmdfile_open(CMDFILE* reader, const char* path, const char* const* keywords);
// Reads the next line: the keyword's index, or a negative code. Each receiving pointer
// may be null; the texts point into the reader, the table is given when a file is open.
int cmdfile_read_line(CMDFILE* reader, char** args, char** keyword, char** line, const char* const** keywords);
int cmdfile_close(CMDFILE* reader);
// The next read closes the innermost file and returns CMDFILE_CANCELED.
int cmdfile_cancel(CMDFILE* reader);
void cmdfile_exit();

// The command vocabulary of the batch tool dialog: 16 keywords and the null.
enum ToolCommand : int {
  kCmdRemark, kCmdSelectBasicFont, kCmdBasicFontDirectory, kCmdBasicFormat, kCmdBasicEmSquare,
  kCmdCharacterLayoutFile, kCmdCharacterLayoutCodePage, kCmdCharacterLayoutUseStandard, kCmdExportFontName,
  kCmdExportFontFormat, kCmdExportTargetDirectory, kCmdExportSkipDialog, kCmdStartFontExport,
  kCmdOverwriteExistingFiles, kCmdCommandOpen, kCmdCommandCancel, kToolCommandCount
};
extern const char* const kToolCommands[kToolCommandCount + 1];
