// The recent-file list of the application: kept in the program's profile, shown in the
// File menus in place of the "Recent File" item, each entry opening its file again.
#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "afx_frame.h"
#include "ui_internal.h"

namespace {
constexpr const char* kSection = "Recent File List";
constexpr UINT kMostEntries = 16;

std::string Key(size_t index) { return "File" + std::to_string(index + 1); }
}  // namespace

void CWinApp::LoadStdProfileSettings(UINT maxMRU) {
  m_nMaxRecentFiles = std::min(maxMRU, kMostEntries);
  m_recentFiles.clear();
  m_bRecentFilesChanged = false;
  for (size_t i = 0; i < m_nMaxRecentFiles; ++i) {
    const std::string path = GetProfileString(kSection, Key(i).c_str(), "").str();
    if (!path.empty() && std::find(m_recentFiles.begin(), m_recentFiles.end(), path) == m_recentFiles.end())
      m_recentFiles.push_back(path);
  }
  if (m_nMaxRecentFiles == 0) return;
  MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + m_nMaxRecentFiles - 1, 0,
                  [this](UINT id) { OpenRecentFile(id - ID_FILE_MRU_FILE1); });
  // The "Recent File" item stands for an empty list, greyed.
  platform::MapUpdateCommandUI(this, ID_FILE_MRU_FILE1, [this](CCmdUI* ui) { ui->Enable(!m_recentFiles.empty()); });
}

void CWinApp::AddToRecentFileList(const char* path) {
  if (m_nMaxRecentFiles == 0 || !path || !*path) return;
  std::string p = path;
  std::error_code ec;
  if (const auto abs = std::filesystem::absolute(p, ec); !ec) p = abs.lexically_normal().string();
  std::erase(m_recentFiles, p);
  m_recentFiles.insert(m_recentFiles.begin(), p);
  if (m_recentFiles.size() > m_nMaxRecentFiles) m_recentFiles.resize(m_nMaxRecentFiles);
  m_bRecentFilesChanged = true;
}

BOOL CWinApp::SaveStdProfileSettings() {
  if (m_nMaxRecentFiles == 0 || !m_bRecentFilesChanged) return TRUE;
  BOOL ok = TRUE;
  for (size_t i = 0; i < m_nMaxRecentFiles; ++i) {
    const std::string path = i < m_recentFiles.size() ? m_recentFiles[i] : std::string();
    // Unused entries are emptied: a shorter list leaves no old path behind.
    if (i >= m_recentFiles.size() && GetProfileString(kSection, Key(i).c_str(), "").IsEmpty()) continue;
    if (!WriteProfileString(kSection, Key(i).c_str(), path.c_str())) ok = FALSE;
  }
  if (ok) m_bRecentFilesChanged = false;
  return ok;
}

CDocument* CWinApp::OpenDocumentFile(const char* path) { return platform::OpenDocumentFile(path); }

void CWinApp::OpenRecentFile(size_t index) {
  if (index >= m_recentFiles.size()) return;
  const std::string path = m_recentFiles[index];
  // A file that no longer opens leaves the list (its message was shown by the open).
  if (!OpenDocumentFile(path.c_str())) {
    std::erase(m_recentFiles, path);
    m_bRecentFilesChanged = true;
  }
}

void platform::ui::ShowRecentFiles(QMenu* menu, const std::function<void(UINT)>& run) {
  QAction* first = nullptr;
  for (QAction* a : menu->actions()) {
    const UINT id = a->data().toUInt();
    if (id == ID_FILE_MRU_FILE1) first = a;
    else if (id > ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kMostEntries) delete a;
  }
  if (!first) return;
  if (!first->property("placeholder").isValid()) first->setProperty("placeholder", first->text());
  CWinApp* app = AfxGetApp();
  const std::vector<std::string> none;
  const std::vector<std::string>& files = app ? app->RecentFiles() : none;
  if (files.empty()) {
    first->setText(first->property("placeholder").toString());
    return;
  }
  // The entries as the framework numbers them: "&1 path", the path's '&' doubled.
  auto label = [](size_t i, const std::string& path) {
    QString shown = QString::fromStdString(path);
    shown.replace("&", "&&");
    return QString("&%1 %2").arg(i + 1).arg(shown);
  };
  first->setText(label(0, files[0]));
  const QList<QAction*> actions = menu->actions();
  const qsizetype at = actions.indexOf(first);
  QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
  for (size_t i = 1; i < files.size(); ++i) {
    auto* a = new QAction(label(i, files[i]), menu);
    const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
    a->setData(static_cast<uint>(id));
    QObject::connect(a, &QAction::triggered, menu, [run, id] { run(id); });
    menu->insertAction(before, a);
  }
}
