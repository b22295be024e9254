/*
 * Reads command files through a stack of open files, of which only the innermost is read.
 * cmdfile_open and cmdfile_cancel just leave a state behind; the next cmdfile_read_line turns it
 * into an event code, an end or a close before it reads text. A line is split into keyword and
 * argument inside the reader's own buffers, so the texts handed out last only until the next read.
 */
#include "cmdfile.h"

#include <cstring>

#include "qi_access.h"

// The index of an entry is the code a read returns, so the order must match ToolCommand. The
// closing null ends the lookup loop.
const char* const kToolCommands[kToolCommandCount + 1] = {
    "#",
    "SelectBasicFont",
    "BasicFontDirectory",
    "BasicFormat",
    "BasicEmSquare",
    "CharacterLayoutFile",
    "CharacterLayoutCodePage",
    "CharacterLayoutUseStandard",
    "ExportFontName",
    "ExportFontFormat",
    "ExportTargetDirectory",
    "ExportSkipDialog",
    "StartFontExport",
    "OverwriteExistingFiles",
    "CommandOpen",
    "CommandCancel",
    nullptr,
};

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void Hand(CMDFILE* r, char** args, char** keyword, char** line, const char* const** keywords) {
  if (args) *args = r ? r->args : nullptr;
  if (keyword) *keyword = r ? r->keyword : nullptr;
  if (line) *line = r ? r->line : nullptr;
  if (keywords && r && r->depth >= 0) *keywords = r->tables[r->depth];
}
}  // namespace

void cmdfile_init(CMDFILE* reader) {
  if (!reader) return;
  std::memset(reader, 0, sizeof *reader);
  reader->depth = -1;
}

int cmdfile_open(CMDFILE* reader, const char* path, const char* const* keywords) {
  if (!reader || reader->depth >= kCmdFileDepth - 1) return CMDFILE_REFUSED;
  std::FILE* f = path ? std::fopen(path, "r") : nullptr;
  if (!f) return CMDFILE_FAILED;
  ++reader->depth;
  reader->files[reader->depth] = f;
  reader->tables[reader->depth] = keywords;
  // The next read reports CMDFILE_OPENED once and consumes no line.
  reader->state = 1;
  return 0;
}

int cmdfile_close(CMDFILE* reader) {
  if (!reader || reader->depth < 0) return CMDFILE_NOT_OPEN;
  std::fclose(reader->files[reader->depth]);
  reader->files[reader->depth] = nullptr;
  reader->tables[reader->depth] = nullptr;
  // The enclosing file becomes innermost again, and reading goes on where it stopped.
  --reader->depth;
  reader->state = 0;
  return 0;
}

int cmdfile_cancel(CMDFILE* reader) {
  if (!reader || reader->depth < 0) return CMDFILE_NOT_OPEN;
  reader->state = 3;
  return 0;
}

void cmdfile_exit() {}

namespace {
int ReadLine(CMDFILE* reader);
}

int cmdfile_read_line(CMDFILE* reader, char** args, char** keyword, char** line, const char* const** keywords) {
  // Event and error codes thus come with empty texts, not those of the line before.
  if (reader) reader->line[0] = reader->args[0] = reader->keyword[0] = '\0';
  const int code = ReadLine(reader);
  // The table of the file that is innermost now, when one is open.
  Hand(reader, args, keyword, line, keywords);
  return code;
}

namespace {
int ReadLine(CMDFILE* reader) {
  if (!reader || reader->depth < 0) return CMDFILE_NOT_OPEN;
  if (reader->state == 1) {
    reader->state = 0;
    return CMDFILE_OPENED;
  }
  if (reader->state == 2) {
    // After an ended file the same call goes on with the enclosing file's next line, while a
    // cancel returns at once.
    cmdfile_close(reader);
  } else if (reader->state == 3) {
    cmdfile_close(reader);
    return CMDFILE_CANCELED;
  }
  if (reader->depth < 0) return CMDFILE_NO_FILE_LEFT;

  // Up to 255 characters and the line feed the line reader always ends with.
  std::FILE* f = reader->files[reader->depth];
  char text[kCmdFileLine + 1];
  if (!read_text_line(text, sizeof text, f)) {
    reader->state = 2;
    return std::ferror(f) ? CMDFILE_FAILED : CMDFILE_END;
  }
  if (std::ferror(f)) {
    reader->state = 2;
    return CMDFILE_FAILED;
  }
  size_t n = std::strlen(text);
  if (n > 0 && text[n - 1] == '\n') text[--n] = '\0';
  std::memcpy(reader->line, text, n + 1);

  // The keyword: the first blank-delimited word.
  const char* p = reader->line;
  while (*p == ' ') ++p;
  const char* end = p;
  while (*end && *end != ' ') ++end;
  if (end == p) return CMDFILE_NO_WORD;
  // Only spaces end the keyword: "BasicFormat 2 " gives index 3 with argument "2", but a tab after
  // the word would become part of the keyword.
  std::memcpy(reader->keyword, p, static_cast<size_t>(end - p));
  reader->keyword[end - p] = '\0';

  // The argument: the rest, without leading and trailing blanks, tabs and line feeds.
  const char* a = end;
  while (*a && IsSpace(*a)) ++a;
  size_t len = std::strlen(a);
  while (len > 0 && IsSpace(a[len - 1])) --len;
  std::memcpy(reader->args, a, len);
  reader->args[len] = '\0';

  const char* const* table = reader->tables[reader->depth];
  for (int i = 0; table && table[i]; ++i)
    if (std::strcmp(table[i], reader->keyword) == 0) return i;
  // Keyword and argument are already filled in, so the caller can name the unknown word.
  return CMDFILE_UNKNOWN;
}
}  // namespace
