// The start-up of a program whose whole user interface is one modal window (a dialog or
// a property sheet): the toolkit with its Qt UI services, the application object built
// from the parsed command line, its InitInstance (which runs the window), the event loop
// when InitInstance asks for it, ExitInstance; the UI services go at the end.
#pragma once
#include <functional>
#include <memory>

class CWinApp;
namespace platform {
struct CommandLineInfo;
}

namespace editorkit {
using AppFactory = std::function<std::unique_ptr<CWinApp>(const platform::CommandLineInfo&)>;
// The program's exit code (0).
int RunModalProgram(int argc, char** argv, const AppFactory& make);
}  // namespace editorkit
