// The working folder of an engine run: the hinting engine and the TrueType generator
// find every typeface, group file and command file of a run in the current directory
// (archive 9999), so each run gets a private folder of its own, holding the six group
// files of its character groups. The folder and everything the run left in it go when
// the object ends; missing files are no error.
#pragma once
#include <string>

struct EngineState;

// The texts of the six group files: the group definition file first, then the command
// files of the groups it names ("measure", "white", "all", "keychar") and the stem
// parameters of the run. Each text is written as it stands (its lines end in LF).
struct EngineGroupFiles {
  std::string groups, measure, white, all, keychar, prep;
};

class CEngineCommandFiles {
 public:
  // Makes a private folder under the system's temporary folder, named from prefix
  // (letters only, for example "ostrel-truetype"), and writes the group files into it
  // when groups is given. Ok() tells whether the folder and the files were made.
  CEngineCommandFiles(const std::string& prefix, const EngineGroupFiles* groups);
  // Deletes every file left in the folder and the folder itself, and goes back to the
  // directory the run started in when it is still inside the folder.
  ~CEngineCommandFiles();
  CEngineCommandFiles(const CEngineCommandFiles&) = delete;
  CEngineCommandFiles& operator=(const CEngineCommandFiles&) = delete;

  bool Ok() const { return m_ok; }
  // The folder with its final '/'; empty when it could not be made.
  const std::string& Folder() const { return m_folder; }
  // A file of the folder.
  std::string Path(const std::string& name) const { return m_folder + name; }
  // Writes a text file of the folder (LF line ends): false when it cannot be written.
  bool Write(const std::string& name, const std::string& text) const;
  // The text of a file of the folder; empty when it is missing.
  std::string Read(const std::string& name) const;
  // Whether a file of the folder exists.
  bool Exists(const std::string& name) const;
  // Makes the folder the current directory until Leave (or the end of the object):
  // false when it cannot be entered.
  bool Enter();
  void Leave();

  // The engine's start-up before a run, in its order: the engine state the routines
  // work on (null: the library's own), units and constants, the working command table,
  // the list capacities, then the point capacities asked for (those of a QK character,
  // of a BE character). The engine block gets the title (the protocol file's name, in
  // the folder), the command file, the second input and the device " ".
  struct PointCapacities {
    bool qk = false, be = false;
  };
  void StartEngine(EngineState* state, const std::string& title, const std::string& commandFile,
                   const std::string& secondInput, PointCapacities points) const;

  // The group files of the folder, in the order they are written.
  static const char* const kGroupFileNames[6];

 private:
  std::string m_folder;
  std::string m_oldDirectory;
  bool m_entered = false;
  bool m_ok = false;
};
