// The shipped start of an editor program: the desktop's dialogs and message boxes (the
// Qt UI services), the application object made, started with the command line and run
// to its end.
#pragma once
#include <functional>
#include <memory>

#include "afx_win.h"

namespace editorkit {

// make builds the program's application object; start runs its start-up with the
// command line (FALSE ends the run: the application's exit then runs at once). The
// result is the event loop's exit code, 1 when start-up ended the run.
int RunProgram(int argc, char** argv, const std::function<std::unique_ptr<CWinApp>()>& make,
               const std::function<BOOL(CWinApp&, int, char**)>& start);

}  // namespace editorkit
