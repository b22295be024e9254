// Fuzz target: the command-file line reader on nested command files from outside.
// The input is up to 17 files separated by the byte 0x01; the first is opened with the
// tool's keyword table. A line "CommandOpen N" opens file N (N modulo the number of
// files; the 17th nesting is refused), "CommandCancel" cancels the innermost file.
// Every code the reader gives is one of its codes; texts stay within the reader's line;
// the nesting never goes beyond 16 files; every file is closed at the end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmdfile.h"
#include "fuzz_support.h"

namespace {
void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool known(int code) {
  switch (code) {
    case CMDFILE_NO_FILE_LEFT:
    case CMDFILE_OPENED:
    case CMDFILE_END:
    case CMDFILE_CANCELED:
    case CMDFILE_NO_WORD:
    case CMDFILE_UNKNOWN:
    case CMDFILE_FAILED:
    case CMDFILE_NOT_OPEN:
      return true;
    default:
      return code >= 0 && code < kToolCommandCount;
  }
}

size_t bounded_length(const char* text) {
  size_t n = 0;
  while (n < kCmdFileLine && text[n]) ++n;
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size && paths.size() < kCmdFileDepth + 1; ++i) {
    if (i < size && data[i] != 0x01) continue;
    const std::string path = fuzz_support::scratch_path(("cmd" + std::to_string(paths.size())).c_str());
    if (!fuzz_support::write_file(path, data + start, i - start)) return 0;
    paths.push_back(path);
    start = i + 1;
  }
  CMDFILE reader;
  cmdfile_init(&reader);
  check(cmdfile_open(&reader, paths[0].c_str(), kToolCommands) == 0);
  // Each read consumes a line or an event; a file opened costs at most one more. The
  // bound keeps a file that opens itself over and over from running forever.
  for (int steps = 0; steps < 4096; ++steps) {
    char *args = nullptr, *keyword = nullptr, *line = nullptr;
    const char* const* table = nullptr;
    const int code = cmdfile_read_line(&reader, &args, &keyword, &line, &table);
    check(known(code));
    check(args == reader.args && keyword == reader.keyword && line == reader.line);
    check(bounded_length(line) < kCmdFileLine && bounded_length(args) < kCmdFileLine &&
          bounded_length(keyword) < kCmdFileLine);
    check(reader.depth >= -1 && reader.depth < kCmdFileDepth);
    // The last file ended (or was cancelled: the next read finds none open).
    if (code == CMDFILE_NO_FILE_LEFT || code == CMDFILE_NOT_OPEN) break;
    if (reader.depth >= 0) check(table == kToolCommands);
    if (code == kCmdCommandOpen) {
      const unsigned n = static_cast<unsigned>(std::strtoul(args, nullptr, 10)) % paths.size();
      const int before = reader.depth;
      const int opened = cmdfile_open(&reader, paths[n].c_str(), kToolCommands);
      if (opened == 0) check(reader.depth == before + 1);
      else check(reader.depth == before && (opened == CMDFILE_FAILED || (opened == CMDFILE_REFUSED && before == kCmdFileDepth - 1)));
    } else if (code == kCmdCommandCancel) {
      check(cmdfile_cancel(&reader) == 0);
    }
  }
  while (reader.depth >= 0) check(cmdfile_close(&reader) == 0);
  check(cmdfile_close(&reader) == CMDFILE_NOT_OPEN);
  check(cmdfile_read_line(&reader, nullptr, nullptr, nullptr, nullptr) == CMDFILE_NOT_OPEN);
  cmdfile_exit();
  return 0;
}
