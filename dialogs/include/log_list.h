// The log list of a dialog: shows the lines of a run in a list box, writes them into a
// temporary log file at the same time, and saves, prints or shows the whole listing
// afterwards. CLogList::mproc is the message callback handed to every engine run; it
// writes into the most recently constructed log list.
#pragma once
#include <chrono>
#include <fstream>
#include <memory>

#include "afx_dialog.h"
#include "dialog_item.h"

class CLogList : public CDialogItem {
 public:
  CLogList(CWnd* pWnd = nullptr, int nListBoxId = -1, int nSaveId = -1, int nPrintId = -1, int nViewId = -1,
           const char* pszTitle = nullptr);
  ~CLogList() override;
  void Serialize(CZVXArchive& ar) override;

  void Begin();
  void Write(const char* text, int bNewLine);
  void End();
  void Save();
  void Print();
  void View();
  static int mproc(int level, const char* text);

  static CLogList* m_this;

  const CString& LogFile() const { return m_strLogFile; }
  const CString& HtmlFile() const { return m_strHtmlFile; }
  int IsOverflow() const { return m_bOverflow; }
  CListBox* ListBox() const { return m_pListBox; }
  // Paints of the list box made by the log list (repaints are paced, see WriteString).
  int RepaintCount() const { return m_nRepaints; }

 protected:
  void WriteString(const char* line, int bNewLine);
  void EnableButtons(BOOL enable);
  void Repaint(bool force);

  CLogList* m_pPrevLogList;
  CWnd* m_pWnd;
  CWnd* m_pSaveButton = nullptr;
  CWnd* m_pPrintButton = nullptr;
  CWnd* m_pViewButton = nullptr;
  CListBox* m_pListBox = nullptr;
  CString m_strLogFile;
  CString m_strHtmlFile;
  CString m_strTitle;
  int m_bOverflow = 0;
  int m_bActive = 0;
  int m_bEmpty = 1;
  std::unique_ptr<std::ofstream> m_pLogStream;
  std::chrono::steady_clock::time_point m_lastPaint{};
  bool m_bPaintPending = false;
  int m_nRepaints = 0;
};

// The listing as an HTML page: 0 written, 1 the page cannot be created.
int write_listing_page(const char* logPath, const char* pagePath, const char* title);

// The modeless "Result Listing" window (template 12010) that owns one log list.
class CSimpleLogListDialog : public CDialog {
 public:
  explicit CSimpleLogListDialog(CWnd* pParent = nullptr);
  ~CSimpleLogListDialog() override;
  BOOL OnInitDialog() override;
  CLogList* LogList() { return m_pLogList; }
  void OnSaveListing();
  void OnPrintListing();
  void OnViewListing();
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CListBox m_ListBox;
  CLogList* m_pLogList = nullptr;
};
