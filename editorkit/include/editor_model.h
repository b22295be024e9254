// The editor model: what each editor program (QK or BE) gives the shared framework.
// The framework's units never use fixed ids, tables or texts of one program: they ask
// the model the program installs at start-up. The hooks grow as more of the framework
// is shared.
#pragma once
#include <string>

namespace editorkit {

// What a program's document and views offer the shared windows.
class FontHost {
 public:
  virtual ~FontHost() = default;
};

class FontModel {
 public:
  virtual ~FontModel() = default;
  // The program's name: window titles, the profile's file name, messages.
  virtual std::string ProgramName() const = 0;
};

// The model of the running program (none before it installs one).
FontModel* CurrentModel();
void InstallModel(FontModel* model);

}  // namespace editorkit
