#include "log_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "font_file_services.h"
#include "path_selector.h"
#include "whole_file.h"

CLogList* CLogList::m_this = nullptr;

namespace {
// A list box shows a run's lines at most this often while the run goes on (the last
// line of a burst is shown when the next line comes, at End, or when the window is
// idle): fast enough that the user sees every line at once, without making a run of
// thousands of lines wait for thousands of paints.
constexpr auto kPaintInterval = std::chrono::milliseconds(40);
}  // namespace

CLogList::CLogList(CWnd* pWnd, int nListBoxId, int nSaveId, int nPrintId, int nViewId, const char* pszTitle)
    : CDialogItem(pWnd), m_pPrevLogList(m_this), m_pWnd(pWnd) {
  m_this = this;
  if (nListBoxId >= 1) m_pListBox = DlgUtil::GetListBox(pWnd, nListBoxId);
  if (nSaveId > 0) m_pSaveButton = DlgUtil::GetWnd(pWnd, nSaveId);
  if (nPrintId > 0) m_pPrintButton = DlgUtil::GetWnd(pWnd, nPrintId);
  if (nViewId > 0) m_pViewButton = DlgUtil::GetWnd(pWnd, nViewId);
  m_strLogFile = DlgUtil::GetTempFilePath(nullptr);
  m_strHtmlFile = DlgUtil::GetTempFilePath(".htm");
  if (m_strHtmlFile == ".htm") m_strHtmlFile.Empty();  // no temporary folder: no page
  m_strTitle = pszTitle ? pszTitle : "HVX Zephlin Listing";
  EnableButtons(FALSE);
}

CLogList::~CLogList() {
  m_pLogStream.reset();
  if (!m_strLogFile.IsEmpty()) std::remove(m_strLogFile);
  if (!m_strHtmlFile.IsEmpty()) std::remove(m_strHtmlFile);
  // pop this list from the chain of current log lists, wherever it stands
  if (m_this == this) {
    m_this = m_pPrevLogList;
  } else {
    for (CLogList* l = m_this; l; l = l->m_pPrevLogList)
      if (l->m_pPrevLogList == this) {
        l->m_pPrevLogList = m_pPrevLogList;
        break;
      }
  }
}

void CLogList::Serialize(CZVXArchive& ar) {
  CDialogItem::Serialize(ar);
  if (ar.IsStoring()) {
    ar << "DialogItemClass" << CString("CLogList");
  } else {
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
  }
}

void CLogList::EnableButtons(BOOL enable) {
  for (CWnd* b : {m_pSaveButton, m_pPrintButton, m_pViewButton})
    if (b) b->EnableWindow(enable);
}

void CLogList::Repaint(bool force) {
  if (!m_pListBox) return;
  const auto now = std::chrono::steady_clock::now();
  if (force || now - m_lastPaint >= kPaintInterval) {
    m_pListBox->UpdateWindow();
    m_lastPaint = now;
    m_bPaintPending = false;
    ++m_nRepaints;
  } else if (!m_bPaintPending) {
    m_pListBox->Invalidate();  // painted when the window is next idle
    m_bPaintPending = true;
  }
}

void CLogList::Begin() {
  if (!m_strLogFile.IsEmpty()) std::remove(m_strLogFile);
  if (m_pListBox) {
    m_pListBox->ResetContent();
    m_bOverflow = 0;
    Repaint(true);
  }
  m_pLogStream.reset();
  if (!m_strLogFile.IsEmpty())
    m_pLogStream = std::make_unique<std::ofstream>(m_strLogFile.GetString(), std::ios::out | std::ios::trunc);
  m_bActive = 1;
  m_bEmpty = 1;
  EnableButtons(FALSE);
}

void CLogList::Write(const char* text, int bNewLine) {
  const char* p = text ? text : "";
  for (;;) {
    const char* nl = std::strchr(p, '\n');
    if (!nl) {
      WriteString(p, bNewLine);
      return;
    }
    WriteString(std::string(p, static_cast<size_t>(nl - p)).c_str(), bNewLine);
    p = nl + 1;
  }
}

void CLogList::WriteString(const char* line, int bNewLine) {
  if (m_bActive) {
    if (m_pListBox) {
      DlgUtil::ListBoxLine(*m_pListBox, line, bNewLine, m_bOverflow);
      Repaint(false);
    }
    if (m_pLogStream) {
      *m_pLogStream << line;
      if (bNewLine) *m_pLogStream << '\n';
    }
  }
  m_bEmpty = 0;
}

void CLogList::End() {
  if (m_bOverflow == 1)
    Write(DlgUtil::HostString(13002, "*** Loglist Overflow ***"), 1);
  m_pLogStream.reset();
  m_bActive = 0;
  if (m_bPaintPending) Repaint(true);
  if (!m_bEmpty) EnableButtons(TRUE);
}

void CLogList::Save() {
  if (m_strLogFile.IsEmpty() || m_bActive || m_bEmpty) return;
  CString initial = "loglist.txt";
  CString patterns[2] = {"*.txt;TEXT", "*.cmd"};
  CString names[2] = {DlgUtil::HostString(13003, "Text files (*.txt)"), DlgUtil::HostString(13059, "Command files (*.cmd)")};
  CString defExt = ".txt";
  CPathSelStandard sel(nullptr, 0, &initial, 0, 2, patterns, names, &defExt);
  sel.SetDefName(initial);
  const CString path = sel.SaveGetPath();
  if (path.IsEmpty()) return;
  DlgUtil::SaveMessage(path, m_strLogFile);
  if (DlgUtil::DoesFileExist(path)) set_mac_file_type(path, "TEXT", "ttxt");
}

void CLogList::Print() {
  if (m_strLogFile.IsEmpty() || m_bActive || m_bEmpty) return;
  DlgUtil::DoPrintMsgDlg(m_strLogFile);
}

void CLogList::View() {
  if (m_strLogFile.IsEmpty() || m_strHtmlFile.IsEmpty() || m_bActive || m_bEmpty) return;
  if (write_listing_page(m_strLogFile, m_strHtmlFile, m_strTitle) == 0)
    DlgUtil::OpenDocument(m_pWnd ? m_pWnd->m_hWnd : nullptr, m_strHtmlFile);
}

int CLogList::mproc(int, const char* text) {
  if (!m_this) return 0;
  if (!text) {
    m_this->Write("", 1);
    return 0;
  }
  const size_t n = std::strlen(text);
  if (n > 0 && text[n - 1] == '\n') {
    // One line: the trailing line feed makes no empty line of its own.
    m_this->Write(std::string(text, n - 1).c_str(), 1);
  } else {
    m_this->Write(text, 1);
  }
  return 0;
}

namespace {
void put_escaped(std::FILE* out, int c) {
  switch (c) {
    case '&': std::fputs("&amp;", out); break;
    case '<': std::fputs("&lt;", out); break;
    case '>': std::fputs("&gt;", out); break;
    default:
      // control characters other than tab and line ends cannot stand in a page
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
      std::fputc(c, out);
  }
}
}  // namespace

int write_listing_page(const char* logPath, const char* pagePath, const char* title) {
  if (!pagePath || !*pagePath) return 1;
  // Written beside the page and renamed over it when complete: an older page stays whole.
  const bool written = whole_file::write_file(pagePath, [&](std::FILE* out) {
    std::fputs("<html><head><title>", out);
    for (const char* p = title ? title : ""; *p; ++p) put_escaped(out, static_cast<unsigned char>(*p));
    std::fputs("</title></head><body><pre>\n", out);
    std::FILE* in = logPath && *logPath ? std::fopen(logPath, "rb") : nullptr;
    if (!in) {
      std::fputs("Listing not available!\n", out);
    } else {
      int c;
      while ((c = std::fgetc(in)) != EOF) put_escaped(out, c);
      std::fclose(in);
    }
    std::fputs("</pre></body></html>\n", out);
    return std::ferror(out) == 0;
  });
  return written ? 0 : 1;
}

// ---------------------------------------------------------------------------------------

CSimpleLogListDialog::CSimpleLogListDialog(CWnd* pParent) : CDialog(12010, pParent) { Create(12010, pParent); }

CSimpleLogListDialog::~CSimpleLogListDialog() { delete m_pLogList; }

void CSimpleLogListDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 11143, m_ListBox);
}

BOOL CSimpleLogListDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pLogList = new CLogList(this, 11143, 11140, 11141, 11142, nullptr);
  MapCommand(11140, BN_CLICKED, [this] { OnSaveListing(); });
  MapCommand(11141, BN_CLICKED, [this] { OnPrintListing(); });
  MapCommand(11142, BN_CLICKED, [this] { OnViewListing(); });
  CenterWindow();
  ShowWindow(SW_SHOW);
  return 1;
}

void CSimpleLogListDialog::OnSaveListing() {
  if (m_pLogList) m_pLogList->Save();
}
void CSimpleLogListDialog::OnPrintListing() {
  if (m_pLogList) m_pLogList->Print();
}
void CSimpleLogListDialog::OnViewListing() {
  if (m_pLogList) m_pLogList->View();
}
void CSimpleLogListDialog::OnOK() { DestroyWindow(); }
void CSimpleLogListDialog::OnCancel() { DestroyWindow(); }
void CSimpleLogListDialog::PostNcDestroy() {
  CDialog::PostNcDestroy();
  delete this;
}
