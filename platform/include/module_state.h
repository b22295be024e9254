// Module states: a library that carries its own resources (its string table) makes its
// state current for the duration of a call into it, so that strings are loaded from its
// own table, as a library's entry points do on the system the suite came from.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "wintypes.h"

struct AFX_MODULE_STATE {
  explicit AFX_MODULE_STATE(std::string module_name,
                            std::vector<std::pair<UINT, std::string>> string_table = {})
      : name(std::move(module_name)), strings(string_table.begin(), string_table.end()) {}
  std::string name;
  std::map<UINT, std::string> strings;
};

// The current module state; null while the program's own resources are current.
AFX_MODULE_STATE* AfxGetModuleState();

// Makes a module state current while it lives and restores the previous one.
class AFX_MAINTAIN_STATE {
 public:
  explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state);
  ~AFX_MAINTAIN_STATE();
  AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
  AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

 private:
  AFX_MODULE_STATE* m_previous;
};

#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE afx_maintain_state_(state)
