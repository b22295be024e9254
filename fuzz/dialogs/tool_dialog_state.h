// The whole state of a batch tool dialog as one record, for a fuzz target that keeps one
// dialog for all its runs and must show that each run starts from the same state.
//
// The record holds the dialog's own values, every field of each of its dialog objects
// (filters, selectors and their collectors, the layout and code-range selectors, the log
// list), every control below the dialog window (class, text, enabled and hidden state,
// style, the items of combo boxes, lists and list views with their data, check and
// selection states, the current item, the edit text), the names in the folders the
// dialog lists and the number of files in the temporary folder. Objects are told apart
// by the order in which the record first meets them, so that objects made anew in the
// same places give the same record; the names of the log list's temporary files are made
// at random for every log list, so the record holds whether each is set and whether its
// file is there with its length, not the name. The record is compared with a reference
// as it is made and stops at the first difference.
//
// The record is the harness's own bookkeeping: it is kept out of the coverage
// instrumentation, so that it neither costs a hook call for each step nor counts as
// features of the input.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "gui_tool_dlg.h"

#if defined(__clang__)
#define TOOL_STATE_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define TOOL_STATE_NO_COVERAGE
#endif

namespace tool_state {

// Pointers to the protected fields of the dialog objects (a derived class may name them).
struct ItemFields : CDialogItem {
  static constexpr auto parent = &ItemFields::m_pParent;
};
struct FilterFields : CFileFltCombo {
  static constexpr auto index = &FilterFields::m_nFltIndex;
  static constexpr auto count = &FilterFields::m_nFltCount;
  static constexpr auto strings = &FilterFields::m_pFltStrings;
  static constexpr auto names = &FilterFields::m_pFltNames;
  static constexpr auto paths = &FilterFields::m_pFltPaths;
  static constexpr auto buf = &FilterFields::m_pFltBuf;
  static constexpr auto combo = &FilterFields::m_pFltCombo;
};
struct SelectorFields : CPathSelector {
  static constexpr auto newPath = &SelectorFields::m_strNewPath;
  static constexpr auto curPath = &SelectorFields::m_strCurPath;
  static constexpr auto defExt = &SelectorFields::m_strDefExt;
  static constexpr auto filter = &SelectorFields::m_pFilter;
  static constexpr auto ownFilter = &SelectorFields::m_bOwnFilter;
  static constexpr auto allSelected = &SelectorFields::m_bAllSelected;
  static constexpr auto loopIndex = &SelectorFields::m_nLoopIndex;
  static constexpr auto loopCount = &SelectorFields::m_nLoopCount;
  static constexpr auto loopPath = &SelectorFields::m_strLoopPath;
  static constexpr auto savePath = &SelectorFields::m_strSavePath;
  static constexpr auto mode = &SelectorFields::m_nSelectionMode;
};
struct StandardFields : CPathSelStandard {
  static constexpr auto defName = &StandardFields::m_strDefName;
  static constexpr auto fileDialog = &StandardFields::m_pFileDialog;
  static constexpr auto nextFile = &StandardFields::m_posNextFile;
};
struct MemoryFields : CPathColMemory {
  static constexpr auto strings = &MemoryFields::m_pStrings;
};
struct ComboCollectorFields : CPathColCombo {
  static constexpr auto combo = &ComboCollectorFields::m_pCombo;
};
struct ListCollectorFields : CPathColList {
  static constexpr auto list = &ListCollectorFields::m_pList;
};
struct EditCollectorFields : CPathColEdit {
  static constexpr auto edit = &EditCollectorFields::m_pEdit;
};
struct DcflFields : CPathSelDCFL {
  static constexpr auto comboDir = &DcflFields::m_pComboDir;
  static constexpr auto collector = &DcflFields::m_pCollector;
  static constexpr auto editFile = &DcflFields::m_pEditFile;
};
struct LayoutFields : CLayoutSelector {
  static constexpr auto collector = &LayoutFields::m_pChaCollector;
  static constexpr auto keyCombo = &LayoutFields::m_pKeyCombo;
  static constexpr auto key = &LayoutFields::m_strEncodingKey;
  static constexpr auto chaPath = &LayoutFields::m_strChaPath;
  static constexpr auto chaCombo = &LayoutFields::m_bChaCombo;
};
struct RangeFields : CCodeRangeSelCombo {
  static constexpr auto groups = &RangeFields::m_strGroups;
  static constexpr auto minCode = &RangeFields::m_lMinCode;
  static constexpr auto maxCode = &RangeFields::m_lMaxCode;
  static constexpr auto combo = &RangeFields::m_pGroupCombo;
};
struct LogFields : CLogList {
  static constexpr auto prev = &LogFields::m_pPrevLogList;
  static constexpr auto wnd = &LogFields::m_pWnd;
  static constexpr auto save = &LogFields::m_pSaveButton;
  static constexpr auto print = &LogFields::m_pPrintButton;
  static constexpr auto view = &LogFields::m_pViewButton;
  static constexpr auto listBox = &LogFields::m_pListBox;
  static constexpr auto logFile = &LogFields::m_strLogFile;
  static constexpr auto htmlFile = &LogFields::m_strHtmlFile;
  static constexpr auto title = &LogFields::m_strTitle;
  static constexpr auto overflow = &LogFields::m_bOverflow;
  static constexpr auto active = &LogFields::m_bActive;
  static constexpr auto empty = &LogFields::m_bEmpty;
  static constexpr auto stream = &LogFields::m_pLogStream;
  static constexpr auto lastPaint = &LogFields::m_lastPaint;
  static constexpr auto paintPending = &LogFields::m_bPaintPending;
  static constexpr auto repaints = &LogFields::m_nRepaints;
};

// The record: a stream of entries (numbers, texts of the suite, texts of the toolkit),
// either made (no reference) or compared with a reference as it is made, stopping at the
// first difference.
class Record {
 public:
  TOOL_STATE_NO_COVERAGE Record(const CGUIToolDlg& dialog, const Record* reference)
      : m_dialog(dialog), m_reference(reference) {}

  TOOL_STATE_NO_COVERAGE bool Same() const {
    return m_same && (!m_reference || m_at == m_reference->m_entries.size());
  }
  TOOL_STATE_NO_COVERAGE bool Differs() const { return !m_same; }

  TOOL_STATE_NO_COVERAGE void Number(long long v) {
    if (!m_reference) return m_entries.push_back(Entry{kNumber, v, {}, {}});
    if (!m_same) return;
    const Entry* e = Next();
    if (!e || e->kind != kNumber || e->number != v) m_same = false;
  }
  TOOL_STATE_NO_COVERAGE void Text(const std::string& s) {
    if (!m_reference) return m_entries.push_back(Entry{kText, 0, s, {}});
    if (!m_same) return;
    const Entry* e = Next();
    if (!e || e->kind != kText || e->text != s) m_same = false;
  }
  TOOL_STATE_NO_COVERAGE void Text(const CString& s) { Text(s.str()); }
  TOOL_STATE_NO_COVERAGE void Text(const QString& s) {
    if (!m_reference) return m_entries.push_back(Entry{kToolkitText, 0, {}, s});
    if (!m_same) return;
    const Entry* e = Next();
    if (!e || e->kind != kToolkitText || e->qtext != s) m_same = false;
  }

  // A window: the dialog, or the control of that id (-1 for a window not of the dialog),
  // and whether the object is the one bound to that window.
  TOOL_STATE_NO_COVERAGE void Window(const CWnd* w) {
    if (!w) return Number(0);
    if (w == &m_dialog) return Number(1);
    Number(w->m_hWnd ? 2 + w->GetDlgCtrlID() : -1);
    Number(w == CWnd::FromHandlePermanent(w->m_hWnd));
  }

  TOOL_STATE_NO_COVERAGE void Item(const CDialogItem* item) {
    if (m_reference && !m_same) return;
    const auto [id, fresh] = Seen(item);
    Number(id);
    if (!item || !fresh) return;
    const std::type_info& t = typeid(*item);
    Text(std::string(t.name()));
    Window(item->*ItemFields::parent);
    if (t == typeid(CFileFilter) || t == typeid(CFileFltCombo)) {
      Filter(*static_cast<const CFileFilter*>(item));
      if (t == typeid(CFileFltCombo)) Window(static_cast<const CFileFltCombo*>(item)->*FilterFields::combo);
    } else if (t == typeid(CPathColMemory) || t == typeid(CPathColCombo) || t == typeid(CPathColList) ||
               t == typeid(CPathColEdit) || t == typeid(CPathSelDCFL) || t == typeid(CPathSelStandard)) {
      Selector(*static_cast<const CPathSelector*>(item), t);
    } else if (t == typeid(CLayoutSelector)) {
      auto* l = static_cast<const CLayoutSelector*>(item);
      Item((l->*LayoutFields::collector).get());
      Window(l->*LayoutFields::keyCombo);
      Text(l->*LayoutFields::key);
      Text(l->*LayoutFields::chaPath);
      Number(l->*LayoutFields::chaCombo);
    } else if (t == typeid(CCodeRangeSelCombo)) {
      auto* r = static_cast<const CCodeRangeSelCombo*>(item);
      Text(r->*RangeFields::groups);
      Number(r->*RangeFields::minCode);
      Number(r->*RangeFields::maxCode);
      Window(r->*RangeFields::combo);
    } else if (t == typeid(CLogList)) {
      Log(*static_cast<const CLogList*>(item));
    } else {
      Number(-3);  // an object this record does not know: never the same
      m_same = false;
    }
  }

  // The dialog window and every window below it.
  TOOL_STATE_NO_COVERAGE void Controls() {
    QWidget* top = reinterpret_cast<QWidget*>(m_dialog.m_hWnd);
    if (!top) return Number(-4);
    Number(top->isEnabled());
    Text(top->windowTitle());
    Children(top, true);
  }

  // The names in a folder, sorted (read without the C library's directory buffer).
  TOOL_STATE_NO_COVERAGE void Folder(const std::string& path, bool namesCount) {
    if (m_reference && !m_same) return;
    std::vector<std::string> names;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      alignas(8) char buf[4096];
      for (;;) {
        const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
          const auto* e = reinterpret_cast<const linux_dirent64*>(buf + at);
          names.emplace_back(e->d_name);
          at += e->d_reclen;
        }
      }
      ::close(fd);
    }
    Number(static_cast<long long>(names.size()));
    if (!namesCount) return;
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) Text(n);
  }

 private:
  enum Kind : int { kNumber, kText, kToolkitText };
  struct Entry {
    Kind kind;
    long long number;
    std::string text;
    QString qtext;
  };
  struct linux_dirent64 {
    unsigned long long d_ino;
    long long d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
  };

  TOOL_STATE_NO_COVERAGE const Entry* Next() {
    if (m_at >= m_reference->m_entries.size()) return nullptr;
    return &m_reference->m_entries[m_at++];
  }

  TOOL_STATE_NO_COVERAGE std::pair<long long, bool> Seen(const void* p) {
    if (!p) return {0, false};
    for (size_t i = 0; i < m_seen.size(); ++i)
      if (m_seen[i] == p) return {static_cast<long long>(i) + 1, false};
    m_seen.push_back(p);
    return {static_cast<long long>(m_seen.size()), true};
  }

  TOOL_STATE_NO_COVERAGE void Filter(const CFileFilter& f) {
    const int n = f.*FilterFields::count;
    Number(f.*FilterFields::index);
    Number(n);
    for (auto array : {FilterFields::strings, FilterFields::names, FilterFields::paths}) {
      const CString* a = f.*array;
      Number(a != nullptr);
      for (int i = 0; a && i < n; ++i) Text(a[i]);
    }
    const char* buf = (f.*FilterFields::buf).get();
    Number(buf != nullptr);
    if (buf) Text(std::string(buf));
  }

  TOOL_STATE_NO_COVERAGE void Selector(const CPathSelector& s, const std::type_info& t) {
    Text(s.*SelectorFields::newPath);
    Text(s.*SelectorFields::curPath);
    Text(s.*SelectorFields::defExt);
    Number(s.*SelectorFields::ownFilter);
    Item(s.*SelectorFields::filter);
    Number(s.*SelectorFields::allSelected);
    Number(s.*SelectorFields::loopIndex);
    Number(s.*SelectorFields::loopCount);
    Text(s.*SelectorFields::loopPath);
    Text(s.*SelectorFields::savePath);
    Number(s.*SelectorFields::mode);
    if (t == typeid(CPathSelStandard)) {
      auto* p = static_cast<const CPathSelStandard*>(&s);
      Text(p->*StandardFields::defName);
      Number((p->*StandardFields::fileDialog) != nullptr);
      Number((p->*StandardFields::nextFile) != nullptr);
    } else if (t == typeid(CPathColMemory)) {
      const CStringArray* a = (static_cast<const CPathColMemory*>(&s)->*MemoryFields::strings).get();
      Number(a ? a->GetSize() : -1);
      for (int i = 0; a && i < a->GetSize(); ++i) Text(a->GetAt(i));
    } else if (t == typeid(CPathColCombo)) {
      Window(static_cast<const CPathColCombo*>(&s)->*ComboCollectorFields::combo);
    } else if (t == typeid(CPathColList)) {
      Window(static_cast<const CPathColList*>(&s)->*ListCollectorFields::list);
    } else if (t == typeid(CPathColEdit)) {
      Window(static_cast<const CPathColEdit*>(&s)->*EditCollectorFields::edit);
    } else if (t == typeid(CPathSelDCFL)) {
      auto* p = static_cast<const CPathSelDCFL*>(&s);
      Window(p->*DcflFields::comboDir);
      Window(p->*DcflFields::editFile);
      Item((p->*DcflFields::collector).get());
    }
  }

  // A temporary file of the log list: none, named and missing, or there with its size.
  TOOL_STATE_NO_COVERAGE void TempFile(const CString& path) {
    struct stat st {};
    Number(path.IsEmpty() ? 0 : (::stat(path.GetString(), &st) == 0 ? 2 + st.st_size : 1));
  }

  TOOL_STATE_NO_COVERAGE void Log(const CLogList& g) {
    const CLogList* prev = g.*LogFields::prev;
    Number(prev ? Seen(prev).first : 0);
    Number(CLogList::m_this == &g);
    Window(g.*LogFields::wnd);
    Window(g.*LogFields::save);
    Window(g.*LogFields::print);
    Window(g.*LogFields::view);
    Window(g.*LogFields::listBox);
    TempFile(g.*LogFields::logFile);
    TempFile(g.*LogFields::htmlFile);
    Text(g.*LogFields::title);
    Number(g.*LogFields::overflow);
    Number(g.*LogFields::active);
    Number(g.*LogFields::empty);
    Number((g.*LogFields::stream) != nullptr);
    Number((g.*LogFields::lastPaint) != std::chrono::steady_clock::time_point{});
    Number(g.*LogFields::paintPending);
    Number(g.*LogFields::repaints);
  }

  TOOL_STATE_NO_COVERAGE void Model(const QAbstractItemModel* m, const QItemSelectionModel* sel) {
    if (!m) return Number(-5);
    const int rows = m->rowCount(), cols = m->columnCount();
    Number(rows);
    Number(cols);
    for (int c = 0; c < cols; ++c) Text(m->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < rows && !Differs(); ++r)
      for (int c = 0; c < cols; ++c) {
        const QModelIndex i = m->index(r, c);
        Text(m->data(i, Qt::DisplayRole).toString());
        Text(m->data(i, Qt::UserRole).toString());
        Text(m->data(i, Qt::CheckStateRole).toString());
        Number(static_cast<long long>(m->flags(i)));
        if (sel) Number(sel->isSelected(i));
      }
    if (sel) {
      Number(sel->currentIndex().row());
      Number(sel->currentIndex().column());
    }
  }

  // The windows below w; the parts of a combo box or a list (its edit, view, bars) are
  // recorded with it and not walked.
  TOOL_STATE_NO_COVERAGE void Children(QWidget* w, bool controls) {
    for (QObject* o : w->children()) {
      if (m_reference && !m_same) return;
      auto* c = qobject_cast<QWidget*>(o);
      if (!c) continue;
      Text(QString::fromLatin1(c->metaObject()->className()));
      Number(c->isEnabled());
      Number(c->isHidden());
      if (controls) {
        CWnd* bound = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(c));
        Number(bound ? bound->GetDlgCtrlID() : -6);
        if (bound) Number(static_cast<long long>(bound->GetStyle()));
      }
      if (auto* combo = qobject_cast<QComboBox*>(c)) {
        Number(combo->isEditable());
        Number(combo->currentIndex());
        Text(combo->currentText());
        Model(combo->model(), nullptr);
        if (QLineEdit* e = combo->lineEdit()) Edit(e);
      } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
        Edit(e);
      } else if (auto* v = qobject_cast<QAbstractItemView*>(c)) {
        Number(v->selectionMode());
        Model(v->model(), v->selectionModel());
      } else {
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
          Text(b->text());
          Number(b->isChecked());
        }
        Children(c, false);
      }
    }
  }

  TOOL_STATE_NO_COVERAGE void Edit(const QLineEdit* e) {
    Text(e->text());
    Number(e->isReadOnly());
    Number(e->maxLength());
    Number(e->selectionStart());
    Number(e->cursorPosition());
  }

  const CGUIToolDlg& m_dialog;
  const Record* m_reference;
  std::vector<Entry> m_entries;
  size_t m_at = 0;
  bool m_same = true;
  std::vector<const void*> m_seen;
};

// Makes the record of a dialog's state (see above), or compares it with a reference
// record (then Same() tells the outcome). folders: those the dialog lists, whose names
// count; tempFolders: those of temporary files, whose number of names counts.
TOOL_STATE_NO_COVERAGE inline void Make(Record& r, const CGUIToolDlg& d, const std::vector<std::string>& folders,
                                        const std::vector<std::string>& tempFolders) {
  r.Number(d.m_nBodySize);
  r.Number(d.m_bStandardLayout);
  for (int id : d.m_nIDs) r.Number(id);
  r.Number(d.m_hIcon != nullptr);
  for (const CString* s : {&d.m_strPrefFile, &d.m_strNotice, &d.m_strToolName, &d.m_strVersion, &d.m_strSubtitle,
                           &d.m_strAbout, &d.m_strTitle, &d.m_strExeDir, &d.m_strLayoutDir, &d.m_strPersonalDir,
                           &d.m_strTmpDir, &d.m_strDefaultLayout, &d.m_strDefaultKey, &d.m_strInput, &d.m_strInputB,
                           &d.m_strOutDir, &d.m_strOutName, &d.m_strOutput, &d.m_strMore1, &d.m_strMore2,
                           &d.m_strMore3, &d.m_strLayoutFile, &d.m_strEncodingKey, &d.m_strExportDirectory,
                           &d.m_strRunCaption})
    r.Text(*s);
  for (const CString& s : d.m_strTmpFiles) r.Text(s);
  for (const auto* t : {&d.m_fltInput, &d.m_fltInputB, &d.m_fltOutput}) {
    r.Number(t->index);
    r.Number(t->Count());
    for (const CString& s : t->patterns) r.Text(s);
    for (const CString& s : t->names) r.Text(s);
  }
  for (int v : {d.m_nStartNumber, d.m_nTotal, d.m_nRemaining, d.m_nExportFormat, d.m_nPathsAdded,
                d.m_bInputDirPerFilter, d.m_bOutputDirPerFilter, d.m_bAcceptDropFiles, d.m_bPrefsInProfile,
                d.m_bOpenOnDblClick, d.m_bOverwriteAll, d.m_bCanceled, d.m_bNoOutput, d.m_bBusy,
                d.m_bSkipOutputChecks, d.m_bLogWritten, d.m_bNoCancelQuestion, d.m_nLoopMode, d.m_nRunButtonId})
    r.Number(v);
  r.Number(static_cast<long long>(d.m_aExportPaths.size()));
  for (const CString& s : d.m_aExportPaths) r.Text(s);
  r.Number(static_cast<long long>(d.m_aMessages.size()));
  for (const CString& s : d.m_aMessages) r.Text(s);
  r.Number(d.m_prefFile.IsOpen());
  // The objects in the order of the dialog's members; the current input is one of them.
  r.Item(d.m_pLogList.get());
  r.Item(d.m_pInputFilter.get());
  r.Item(d.m_pInputFilterB.get());
  r.Item(d.m_pOutputFilter.get());
  r.Item(d.m_pLayoutSelector.get());
  r.Item(d.m_pCodeRangeSelector.get());
  r.Item(d.m_pInput.get());
  r.Item(d.m_pInputB.get());
  r.Item(d.m_pOutputSelector.get());
  r.Item(d.m_pStdInput.get());
  r.Item(d.m_pStdInputB.get());
  r.Item(d.m_pStdOutput.get());
  r.Item(d.m_pCurInput);
  r.Controls();
  for (const std::string& f : folders) r.Folder(f, true);
  for (const std::string& f : tempFolders) r.Folder(f, false);
}

}  // namespace tool_state
