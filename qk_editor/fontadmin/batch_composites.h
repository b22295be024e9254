// Batch>Merge Composites, Batch>Replace Base Characters and Batch>EPS Output of the font
// administration window: their dialogs, the composites file and the EPS export entry.
//
// Composites file: text lines (CR, LF or both end a line; empty lines are passed over;
// a line whose first character is '/' is a comment); every other line holds decimal
// character numbers separated by ';':
//
//   composite ; base ; accent [ ; accent ... ]
//
// Merge Composites stores the base with each accent merged onto it in turn as the
// composite; Replace Base Characters puts the base's present contours into the
// composite in place of the old ones.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "afx_checklist.h"
#include "afx_dialog.h"
#include "batch_dialogs.h"
#include "eps_output_dlg.h"

constexpr UINT IDD_QKTOEPS = 161, IDD_REPLACE_COMPOSITE = 180, IDD_MERGE_COMPOSITES = 522;
// Commands of the Batch menu.
constexpr UINT ID_BATCH_MERGE_COMPOSITES = 522, ID_BATCH_EPS_OUTPUT = 32864, ID_BATCH_REPLACE_BASE_CHARACTERS = 32865;
// The Merge Composites dialog's messages.
constexpr UINT IDS_GIVE_ACCENT = 125, IDS_SELECT_COMPOSITES_FILE = 126, IDS_GIVE_BASE_AND_COMPOSITE = 219;

// Controls of "Replace Composite Char".
enum : int { IDC_RC_LIST = 1142, IDC_RC_BROWSE = 1143, IDC_RC_CHECK_ALL = 1144 };

namespace velmora {
void RegisterCompositeDialogResources();
}

// ------------------------------------------------------------------ composites file

namespace composites {
// A character number field: optional blanks, decimal digits, optional blanks; 0 to
// 65535. Nothing for an empty field, letters, a sign or a number out of range.
std::optional<int> ParseNumber(const std::string& field);
// The numbers of a composites line (composite, base, then the accents), or nothing for
// a comment, an empty line, a line with fewer than three numbers or with a field that
// is not a number.
std::optional<std::vector<int>> ParseLine(const std::string& line);
// Splits off the text before the first separator (the whole text when there is none,
// which leaves rest empty).
std::string SplitField(std::string& rest, char separator);
// The output base of an EPS export: the font's path without the extension of its file
// name ("/f/Serif.qk" gives "/f/Serif"); a name without an extension stays.
std::string OutputBase(const std::string& fontPath);
}  // namespace composites

// ------------------------------------------------------------------ Merge Composites

// Velmora's "Merge Composites" (template 522).
class CMergeCompositesDlg : public editorkit::CMergeCompositesDlg {
 public:
  explicit CMergeCompositesDlg(CWnd* parent = nullptr);
};

// ------------------------------------------------------------------ Replace Composite Char

// One line of a composites file.
struct CompositeEntry {
  std::int32_t composite;
  std::int32_t base;
  std::int32_t accent;    // read, not used
  std::int32_t selected;  // 1 when the composite is to be rebuilt
};

class CReplaceCompositeDlg : public CDialog {
 public:
  explicit CReplaceCompositeDlg(CWnd* parent = nullptr);
  ~CReplaceCompositeDlg() override;
  void OnBrowse();
  void OnCheckAllComposites();
  void OnOK() override;
  void OnCancel() override;
  // Reads a composites file into the entries and the list of bases (what Browse does
  // once a file is chosen). The list and the entries of an earlier file are replaced.
  // FALSE, with the platform's file message shown, when the file cannot be opened.
  BOOL LoadCompositesFile(const char* path);
  // Hands the entry array to the caller, who frees it with delete[] (the dialog keeps
  // none afterwards).
  CompositeEntry* TakeEntries();

  int m_nComposites = 0;
  CompositeEntry* m_pComposites = nullptr;
  CCheckListBox m_listComposites;
  int m_bCheckAll = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// ------------------------------------------------------------------ QKtoEPS

// "QKtoEPS" (template 161).
class CQKtoEPSDlg : public editorkit::CEpsOutputDlg {
 public:
  explicit CQKtoEPSDlg(CWnd* parent = nullptr) : editorkit::CEpsOutputDlg(IDD_QKTOEPS, parent) {}
};

// ------------------------------------------------------------------ the EPS export entry

// The export's entry: the QK font's path, the selection code (0 all, 1 one character, 2
// a group), the one-file flag, the first and the last character number, the overwrite
// flag, the output base, the seven-float parameter block, the two 2,000,000-byte, two
// 120,000-byte and one 60,000-byte buffers, nine 120,000-byte and one 60,000-byte work
// buffers, the point model (0 QK points) and the status out.
using QKtoEPSEntry = void (*)(const char*, int, int, int, int, int, const char*, const float*, std::int16_t*,
                              std::int16_t*, float*, float*, short*, void*, void*, void*, void*, void*, void*,
                              void*, void*, void*, void*, int, int*);
namespace velmora {
// The entry Batch>EPS Output calls (the program installs the export library's at start);
// with none the command is disabled. Returns the entry installed before.
QKtoEPSEntry SetQKtoEPSEntry(QKtoEPSEntry entry);
QKtoEPSEntry GetQKtoEPSEntry();
// The program's own entry: the export library's.
QKtoEPSEntry DefaultQKtoEPSEntry();
}  // namespace velmora
