// Starting an outside program as a child process: an argument vector (never a shell),
// a working directory, its standard output and error appended to a file, and a text on
// its standard input. The caller waits for its exit status.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct ProcessRequest {
  std::vector<std::string> argv;  // argv[0]: the program's path (not looked up in PATH)
  std::string directory;          // working directory of the child ("": the caller's)
  std::string output;             // standard output and error appended here ("": the caller's)
  std::string input;              // fed on standard input (empty: an empty input)
};

// Runs the program to its end. The exit status (0 to 255), 128 + the signal number when
// a signal ended it, or -1 when it could not be started (no program, no working
// directory, an output file that cannot be opened); `error` then says why.
int RunProcess(const ProcessRequest& request, std::string* error = nullptr);

}  // namespace platform
