// The private working folder of an engine run and its group files.
#include "engine_command_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine_commands.h"
#include "engine_common.h"
#include "engine_state.h"
#include "whole_file.h"

// Gives an engine run a new temporary folder, writes its group texts there and clears the folder
// away at the end. If the folder cannot be made its name stays empty, and the file methods then
// answer false or an empty text. Enter and Leave change the current directory, which the whole
// process shares, so runs that use them must not overlap.
const char* const CEngineCommandFiles::kGroupFileNames[6] = {"groups.da", "measure.bf", "white.bf",
                                                             "all.bf",    "keychar.bf", "prep.bf"};

CEngineCommandFiles::CEngineCommandFiles(const std::string& prefix, const EngineGroupFiles* groups) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  if (base.back() != '/') base += '/';
  // mkdtemp writes the final name into its argument, so it needs a writable, terminated buffer
  // ending in six X, such as "/tmp/run-XXXXXX".
  std::vector<char> name(base.begin(), base.end());
  for (char c : prefix + "-XXXXXX") name.push_back(c);
  name.push_back('\0');
  if (!::mkdtemp(name.data())) return;
  m_folder = std::string(name.data()) + "/";
  m_ok = true;
  if (!groups) return;
  const std::string* texts[6] = {&groups->groups, &groups->measure, &groups->white,
                                 &groups->all,    &groups->keychar, &groups->prep};
  // Names and texts are paired by position, so both arrays must keep the same order. The first
  // failed write ends the loop and leaves m_ok false.
  for (int i = 0; i < 6 && m_ok; ++i) m_ok = Write(kGroupFileNames[i], *texts[i]);
}

CEngineCommandFiles::~CEngineCommandFiles() {
  // The process must not be left standing in a folder that is about to be removed.
  Leave();
  if (m_folder.empty()) return;
  // The group files first, in their order, then whatever else the run left.
  for (const char* name : kGroupFileNames) std::remove(Path(name).c_str());
  if (DIR* d = ::opendir(m_folder.c_str())) {
    // Names are gathered before anything is removed, because deleting during readdir may change
    // what it returns.
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    for (const std::string& n : names) std::remove(Path(n).c_str());
  }
  ::rmdir(m_folder.c_str());
}

bool CEngineCommandFiles::Write(const std::string& name, const std::string& text) const {
  if (m_folder.empty()) return false;
  std::FILE* f = std::fopen(Path(name).c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose writes out what is still buffered, so a full disk may show only here. It is called
  // first, so the file is closed after a short write too.
  return std::fclose(f) == 0 && written;
}

std::string CEngineCommandFiles::Read(const std::string& name) const {
  std::string text;
  if (!m_folder.empty()) whole_file::read_file(Path(name), text);
  return text;
}

bool CEngineCommandFiles::Exists(const std::string& name) const {
  struct stat st {};
  return !m_folder.empty() && ::stat(Path(name).c_str(), &st) == 0;
}

bool CEngineCommandFiles::Enter() {
  if (m_folder.empty()) return false;
  // A second Enter must not store the working folder as the directory to return to.
  if (m_entered) return true;
  char old[4096] = "";
  if (!::getcwd(old, sizeof old)) old[0] = 0;
  if (::chdir(m_folder.c_str()) != 0) return false;
  m_oldDirectory = old;
  m_entered = true;
  return true;
}

void CEngineCommandFiles::Leave() {
  if (!m_entered) return;
  m_entered = false;
  if (!m_oldDirectory.empty() && ::chdir(m_oldDirectory.c_str()) != 0) std::perror("chdir");
}

void CEngineCommandFiles::StartEngine(EngineState* state, const std::string& title, const std::string& commandFile,
                                      const std::string& secondInput, PointCapacities points) const {
  // The state is selected first, so that engine() and the set-up calls below work on this run's
  // state.
  select_engine(state);
  EngineState& e = engine();
  init_engine_units_();
  init_command_table_();
  init_engine_list_limit_();
  if (points.qk) init_qk_point_capacity_();
  if (points.be) init_be_point_capacity_();
  std::string folder = m_folder;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  e.protocol.directory = folder;
  // The title field is 80 bytes: the text, a zero byte, then blanks. "Hello" takes 5 + 1 and gets
  // 74 blanks; a longer title is cut.
  e.block.title = title + '\0';
  e.block.title.resize(80, ' ');
  e.block.second_input = secondInput;
  e.block.command_file = commandFile;
  e.block.device = " ";
}
