// A temporary folder for one test, removed with everything in it at the end; and a
// scope that points XDG_CONFIG_HOME at such a folder so profiles stay out of $HOME.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScopedTempDir {
 public:
  ScopedTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korrin-test-XXXXXX").string();
    if (char* p = ::mkdtemp(tmpl.data())) m_path = p;
  }
  ~ScopedTempDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  // The folder, without a trailing '/'.
  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }
  // Writes a file (creating the folders on its way) and returns its full path.
  std::string Write(const std::string& name, const std::string& content = "") const {
    const std::string full = *this / name;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << content;
    return full;
  }
  std::string Mkdir(const std::string& name) const {
    std::filesystem::create_directories(*this / name);
    return *this / name;
  }

 private:
  std::string m_path;
};

class ScopedConfigHome {
 public:
  ScopedConfigHome() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_old = old, m_had = true;
    ::setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
  }
  ~ScopedConfigHome() {
    if (m_had)
      ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  // The Korrin configuration folder inside, with a trailing '/'.
  std::string korrin() const { return m_dir.path() + "/Korrin/"; }
  const std::string& path() const { return m_dir.path(); }

 private:
  ScopedTempDir m_dir;
  std::string m_old;
  bool m_had = false;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
