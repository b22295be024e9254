// The documents of the document/view layer (see afx_frame.h).
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTabletEvent>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QtMath>
#include <QToolBar>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "afx_dialog.h"
#include "afx_file.h"
#include "afx_frame.h"
#include "afx_input.h"
#include "wintab.h"
#include "raster_dc.h"
#include "string_table.h"
#include "ui_internal.h"
#include "whole_file.h"
#include "frame_widgets.h"

using namespace platform::ui;

// ------------------------------------------------------------------ documents

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() {
  // These ids reach the document when a view finds no handler of its own and passes the command on
  // through CView::OnCmdMsg.
  MapCommand(ID_FILE_SAVE, 0, [this] { OnFileSave(); });
  MapCommand(ID_FILE_SAVE_AS, 0, [this] { OnFileSaveAs(); });
  MapCommand(ID_FILE_CLOSE, 0, [this] { OnFileClose(); });
}

// Clears the pointers that views and the template hold to this document. The views are not deleted
// here; with a null document, a view destroyed later skips its RemoveView call.
CDocument::~CDocument() {
  platform::ForgetUpdateHandlers(this);
  for (CView* v : m_views) v->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* title) {
  m_strTitle = title ? title : "";
  for (CView* v : m_views)
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}

// Stores the path in absolute, normalised form, because CDocTemplate::MatchDocType compares it as
// text to find a document that is already open. With /w as current directory, "a/../b.txt" is
// stored as /w/b.txt and the title becomes b.txt. If the absolute path cannot be formed, the path
// is kept as given; a null or empty one clears path and title and stays out of the recent files.
void CDocument::SetPathName(const char* path, BOOL addToMRU) {
  std::string p = path ? path : "";
  std::error_code ec;
  if (!p.empty()) {
    const auto abs = std::filesystem::absolute(p, ec);
    if (!ec) p = abs.lexically_normal().string();
  }
  m_strPathName = p.c_str();
  SetTitle(std::filesystem::path(p).filename().string().c_str());
  if (addToMRU && !p.empty())
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(p.c_str());
}

void CDocument::AddView(CView* view) {
  // Adding the same view twice keeps a single entry, so it is updated once per UpdateAllViews.
  if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  std::erase(m_views, view);
  view->m_pDocument = nullptr;
  // The last view to leave closes the document, and closing deletes it when m_bAutoDelete is set,
  // so a caller must not touch the document after this. m_bClosing keeps the frames destroyed by
  // OnCloseDocument from starting a second close.
  if (m_views.empty() && m_bAutoDelete && !m_bClosing) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // Walks a copy, since an OnUpdate that adds or removes a view would invalidate an iterator into
  // m_views. A null sender excludes no view.
  for (CView* v : std::vector<CView*>(m_views))
    if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

// Leaves the title alone: CDocTemplate::OpenDocumentFile sets the untitled name before it calls
// this.
BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName = "";
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path) {
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
    AfxMessageBox(std::string("Cannot open the file ") + (path ? path : "") + ".", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The old contents go only after the file has opened, so a path that cannot be opened leaves the
  // document as it was. A failure while reading leaves it empty instead.
  DeleteContents();
  try {
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    ar.Close();
  } catch (...) {
    DeleteContents();
    AfxMessageBox(std::string("The file ") + path + " could not be read.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path) {
  if (!path || !*path) return FALSE;
  // Written beside the target and renamed over it: a failed write keeps the old file.
  const std::string target = path;
  whole_file::Replacement replacement(target);
  bool ok = false;
  try {
    CFile file;
    if (replacement.ok() && file.Open(replacement.path().c_str(), CFile::modeCreate | CFile::modeWrite)) {
      CArchive ar(&file, CArchive::store);
      Serialize(ar);
      // Closed inside the try, so that an exception thrown while closing counts as a failed save
      // too.
      ar.Close();
      file.Close();
      ok = true;
    }
  } catch (...) {
    ok = false;
  }
  // The commit comes after the file is closed, and a failed commit takes the same path as a failed
  // write: discard, message, FALSE, with the modified flag left as it was.
  if (ok) ok = replacement.commit();
  if (!ok) {
    replacement.discard();
    AfxMessageBox(std::string("The file ") + target + " could not be saved.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Closes without asking about changes; callers that must ask run SaveModified first, as
// OnFileClose does.
void CDocument::OnCloseDocument() {
  if (m_bClosing) return;
  m_bClosing = TRUE;
  // The frames are gathered before any is destroyed, because destroying one can remove views from
  // m_views. Two splitter panes share one frame, which is listed once.
  std::vector<CFrameWnd*> frames;
  for (CView* v : m_views)
    if (CFrameWnd* f = v->GetParentFrame(); f && std::find(frames.begin(), frames.end(), f) == frames.end())
      frames.push_back(f);
  for (CFrameWnd* f : frames) f->DestroyWindow();
  DeleteContents();
  // After the delete no member may be used. A document that is kept gets its flag reset, so it can
  // be closed again later.
  if (m_bAutoDelete) delete this;
  else m_bClosing = FALSE;
}

// TRUE means the caller may go on: nothing was modified, the user answered No, or the save
// succeeded. Cancel, a dismissed file dialog and a failed write all give FALSE.
BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  std::string name = m_strTitle.str();
  const int answer = AfxMessageBox("Save changes to " + name + "?", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDCANCEL) return FALSE;
  if (answer == IDYES) return DoFileSave();
  return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

BOOL CDocument::DoSave(const char* path, BOOL replace) {
  std::string target = path ? path : "";
  if (target.empty()) {
    FileDialogRequest req;
    req.open = false;
    req.fileName = m_strPathName.IsEmpty() ? m_strTitle.str() : m_strPathName.str();
    req.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    if (m_pDocTemplate) {
      CString filter, ext;
      m_pDocTemplate->GetDocString(filter, CDocTemplate::filterName);
      m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
      // An extension string ".txt" gives the pattern "*.txt" here and the default extension "txt"
      // below, without its dot.
      if (!filter.IsEmpty()) req.filters.push_back({filter.str(), "*" + ext.str()});
      if (!ext.IsEmpty()) req.defExt = ext.str().substr(ext.str()[0] == '.' ? 1 : 0);
    }
    FileDialogAnswer ans;
    if (!Ui().FileDialog(req, ans) || ans.paths.empty()) return FALSE;
    target = ans.paths.front();
  }
  if (!OnSaveDocument(target.c_str())) return FALSE;
  // The name changes only after a successful write, so a failed save keeps the old path and title.
  if (replace) SetPathName(target.c_str());
  return TRUE;
}

BOOL CDocument::DoFileSave() {
  if (m_strPathName.IsEmpty()) return DoSave(nullptr);
  return DoSave(m_strPathName);
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT id, UINT code) {
  if (CCmdTarget::OnCmdMsg(id, code)) return TRUE;
  return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(id, code) : FALSE;
}
