// The document templates and the application side of the document/view layer
// (see afx_frame.h).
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

// The document templates of the process.
namespace {
// Owns the templates. g_templateList holds the same pointers in order of registration, and both
// are changed together.
std::vector<std::unique_ptr<CDocTemplate>> g_templates;
std::vector<CDocTemplate*> g_templateList;
}  // namespace

// ------------------------------------------------------------------ templates

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT id, const CRuntimeClass* doc, const CRuntimeClass* frame, const CRuntimeClass* view)
    : m_nIDResource(id), m_pDocClass(doc), m_pFrameClass(frame), m_pViewClass(view) {}

// Documents may outlive their template; they lose only the pointer back to it.
CDocTemplate::~CDocTemplate() {
  for (CDocument* d : m_docs) d->m_pDocTemplate = nullptr;
  platform::ForgetUpdateHandlers(this);
}

// The resource string holds fields separated by newlines, and index is the number of newlines to
// skip. In "A\nB\n.txt" index 2 moves start to 2 and then to 4, which yields ".txt"; index 3 finds
// no further newline and returns FALSE. A field that exists but is empty returns FALSE as well.
BOOL CDocTemplate::GetDocString(CString& out, DocStringIndex index) const {
  const std::string s = AfxLoadString(m_nIDResource);
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = s.find('\n', start);
    if (start == std::string::npos) {
      out = "";
      return FALSE;
    }
    ++start;
  }
  const size_t end = s.find('\n', start);
  out = s.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str();
  return !out.IsEmpty();
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const char* path, CDocument*& match) {
  match = nullptr;
  if (!path) return noAttempt;
  std::error_code ec;
  // Brought to the same form as in CDocument::SetPathName, so different spellings of one path
  // compare equal. The comparison is by text and by case, and links are not resolved.
  const std::string abs = std::filesystem::absolute(path, ec).lexically_normal().string();
  for (CDocument* d : m_docs)
    if (d->GetPathName().str() == abs) {
      match = d;
      return yesAlreadyOpen;
    }
  CString ext;
  GetDocString(ext, filterExt);
  std::string e = ext.str(), p = path;
  auto lower = [](std::string s) {
    // The cast matters because tolower is undefined for negative char values other than EOF, which
    // bytes above 127 can become.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // Compares the end of the path with the extension, ignoring case: "A.TXT" with ".txt" compares
  // the last four of five characters and is native. The size test keeps the subtraction from
  // wrapping on a shorter path. A template without an extension rates a path that is not already
  // open as foreign.
  if (!e.empty() && p.size() >= e.size() && lower(p.substr(p.size() - e.size())) == lower(e)) return yesAttemptNative;
  return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* o = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  auto* d = dynamic_cast<CDocument*>(o);
  // A class that creates something other than a document fails here, and the object is deleted
  // through its CObject pointer.
  if (!d) {
    delete o;
    return nullptr;
  }
  AddDocument(d);
  return d;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*) {
  CObject* o = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  auto* f = dynamic_cast<CMDIChildWnd*>(o);
  if (!f) {
    delete o;
    return nullptr;
  }
  if (!f->LoadFrame(m_nIDResource, WS_CHILD, AfxGetMainWnd()) || !f->CreateView(m_pViewClass, doc)) {
    // Once the child window exists, the frame has to be taken down through DestroyWindow; before
    // that there is only the object to delete.
    if (f->m_impl->child) f->DestroyWindow();
    else delete f;
    return nullptr;
  }
  return f;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL visible) {
  frame->InitialUpdateFrame(doc, visible);
}

void CDocTemplate::AddDocument(CDocument* d) {
  m_docs.push_back(d);
  d->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* d) {
  std::erase(m_docs, d);
  // The test leaves the pointer alone if the document has meanwhile been added to another
  // template.
  if (d->m_pDocTemplate == this) d->m_pDocTemplate = nullptr;
}

// Builds document, frame and view first, then fills the document, and sends the initial update
// last, so the views first update from loaded data. Returns null on failure.
CDocument* CDocTemplate::OpenDocumentFile(const char* path, BOOL visible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  const BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // a failed frame must not delete it under us
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  // While the flag was off, a view lost in a failed CreateNewFrame could not delete the document,
  // so the branch below can do so itself. With the flag restored, a document that deletes itself
  // goes when its last view leaves, which is why the later failures destroy just the frame.
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    delete doc;
    return nullptr;
  }
  if (!path) {
    CString name;
    GetDocString(name, docName);
    if (name.IsEmpty()) name = "Untitled";
    // The counter belongs to the template and rises even if OnNewDocument then fails: from 2, the
    // next title is "Untitled3".
    doc->SetTitle((name.str() + std::to_string(++m_untitled)).c_str());
    if (!doc->OnNewDocument()) {
      frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(path)) {
      frame->DestroyWindow();
      return nullptr;
    }
    // Set only after a successful load, so a file that could not be read does not give the
    // document its name.
    doc->SetPathName(path);
  }
  InitialUpdateFrame(frame, doc, visible);
  return doc;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // A copy is needed because closing can delete the document, whose destructor removes it from
  // m_docs.
  for (CDocument* d : std::vector<CDocument*>(m_docs)) d->OnCloseDocument();
}

BOOL CDocTemplate::SaveAllModified() {
  // Stops at the first document that refuses; those saved before it stay saved.
  for (CDocument* d : std::vector<CDocument*>(m_docs))
    if (!d->SaveModified()) return FALSE;
  return TRUE;
}

// ------------------------------------------------------------------ application side

void platform::ParseCommandLine(int argc, const char* const* argv, CommandLineInfo& info) {
  info = CommandLineInfo{};
  bool print = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i] ? argv[i] : "";
    // Each argument is recorded, including the switches handled below.
    info.params.push_back(a);
    if (a == "/Embedding" || a == "-Embedding" || a == "/Automation" || a == "-Automation") {
      info.m_bShowSplash = false;
      continue;
    }
    // Only arguments of exactly two characters count as switches here, so an absolute path such as
    // /home/a.txt goes on to be taken as the file name. Switches other than p are ignored.
    if (!a.empty() && (a[0] == '-' || a[0] == '/') && a.size() == 2) {
      if (a[1] == 'p' || a[1] == 'P') print = true;
      continue;
    }
    // The first file name wins; later ones appear only in params.
    if (info.m_strFileName.empty()) info.m_strFileName = a;
  }
  // "/p a.txt" gives FilePrint with a.txt. With "/p" alone there is no file, and the command keeps
  // its default.
  if (!info.m_strFileName.empty()) info.m_nShellCommand = print ? CommandLineInfo::FilePrint : CommandLineInfo::FileOpen;
}

std::vector<CDocTemplate*>& platform::DocTemplates() { return g_templateList; }

// Takes ownership, so the template must come from new and be added once; a second entry would
// delete it twice.
void platform::AddDocTemplate(CDocTemplate* t) {
  g_templates.emplace_back(t);
  g_templateList.push_back(t);
}

void platform::ReleaseDocTemplates() {
  // The plain pointers go first, so the list does not hold a template that is already destroyed.
  g_templateList.clear();
  g_templates.clear();
}

// Asks each template in turn and keeps the best answer, relying on the confidence values rising in
// order. A document that is already open ends the search at once, even if an earlier template had
// claimed the path.
CDocument* platform::OpenDocumentFile(const char* path) {
  if (!path || !*path) return nullptr;
  CDocTemplate* best = nullptr;
  CDocTemplate::Confidence bestConf = CDocTemplate::noAttempt;
  for (CDocTemplate* t : g_templateList) {
    CDocument* match = nullptr;
    const auto c = t->MatchDocType(path, match);
    if (c == CDocTemplate::yesAlreadyOpen) {
      for (CView* v : match->Views())
        if (CFrameWnd* f = v->GetParentFrame()) f->ActivateFrame();
      return match;
    }
    // The strict comparison lets the template registered first win a tie.
    if (c > bestConf) {
      bestConf = c;
      best = t;
    }
  }
  return best ? best->OpenDocumentFile(path) : nullptr;
}

void platform::DoFileOpen() {
  FileDialogRequest req;
  req.open = true;
  req.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  for (CDocTemplate* t : g_templateList) {
    CString name, ext;
    t->GetDocString(name, CDocTemplate::filterName);
    t->GetDocString(ext, CDocTemplate::filterExt);
    // A template without a filter name is left out of the dialog, but its files can still be
    // opened through the entry for all files.
    if (!name.IsEmpty()) req.filters.push_back({name.str(), "*" + ext.str()});
  }
  req.filters.push_back({"All Files (*.*)", "*.*"});
  FileDialogAnswer ans;
  if (!Ui().FileDialog(req, ans)) return;
  // One file that fails to open does not stop the rest.
  for (const std::string& p : ans.paths) OpenDocumentFile(p.c_str());
}

BOOL platform::SaveAllModified() {
  for (CDocTemplate* t : g_templateList)
    if (!t->SaveAllModified()) return FALSE;
  return TRUE;
}

// Closes without asking; SaveAllModified is the step that lets the user refuse.
void platform::CloseAllDocuments(BOOL endSession) {
  for (CDocTemplate* t : g_templateList) t->CloseAllDocuments(endSession);
}

void platform::RunIdle() {
  if (auto* f = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) f->UpdateAllCommands();
}

// Runs the event loop for about ms milliseconds. The test comes at the end, so even 0 gives one
// pass.
void platform::PumpFor(int ms) {
  if (!QApplication::instance()) return;
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (t.elapsed() < ms);
  // Outside every event, the windows that waited for their event to return go now (an
  // event sent straight to a widget, as a test sends it, leaves them to the next loop).
  if (!InEvent()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
