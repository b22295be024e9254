// Batch>Import (Data Management) of the font administration window: characters copied
// from a source font (a QK font, a QI typeface or the window's own font) into the
// window's font, all of them or groups of numbers moved to new numbers, scaled to the
// target's body size; or a run file of such imports carried out one after the other.
//
// Run file: one keyword line at a time, lines numbered from 1.
//   input <path>        the source font of the run
//   output <path>       kept with the run, not used
//   cha                 every character of the source
//   chg 65-90, 97 - 122, 200   character groups (several lines add up)
//   cts 97, 48          the target start number of each group
//   ssc 0|1             supersede characters already present
//   fbs 0|1             0: keep the size when the body sizes differ
//   run                 ends the run (after its checks); end stops reading
//   c ...               a comment; blank lines are ignored
#pragma once
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "batch_dialogs.h"

constexpr UINT IDD_DATA_MANAGEMENT = 178;

// Velmora's "Data Management": QK fonts and QI typefaces to import from.
class CDataManagementDlg : public editorkit::CDataManagementDlg {
 public:
  explicit CDataManagementDlg(CWnd* parent = nullptr);
};

// One run of a run file.
struct BatchRun {
  std::string sourcefile;
  std::optional<std::string> targetfile;
  int selection = 0;  // 0 none chosen, 1 all characters, 3 character groups
  int num_chargroups = 0;
  std::vector<std::pair<int, int>> chargroups;  // (from, to)
  int num_targets = 0;
  std::vector<int> targets;
  std::optional<int> supersede;
  std::optional<int> fit_to_targetgrid;
};

struct BatchRunList {
  int count = 0;  // complete runs
  std::vector<BatchRun> runs;
};

// Parses the run file: 0 with at least one complete run in result (message empty), else
// 1 with the first error's text in message. A list begun when the error struck is
// returned in result as well. Every line read is echoed to echo (when given) as
// "------------->line".
int ReadBatchRunFile(const char* path, BatchRunList*& result, std::string& message, std::FILE* echo = nullptr);
// The same on the text of a run file held in memory (path for the messages).
int ParseBatchRunText(const char* text, std::size_t size, const std::string& path, BatchRunList*& result,
                      std::string& message, std::FILE* echo = nullptr);
// Frees the list and empties the reference (an empty reference is left alone).
void FreeBatchRunFile(BatchRunList*& list);
