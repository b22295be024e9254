// The clipboard over QClipboard: registered formats as MIME types of ours.
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "afx_clipboard.h"
#include "afx_win.h"

namespace {
// byName maps a lower-case key to its format number, and mimeTypes holds the MIME type at index
// format - 0xC000. Entries are only appended: removing one would shift the numbers already given
// out.
struct ClipboardState {
  std::map<std::string, UINT> byName;
  std::vector<std::string> mimeTypes;  // format 0xC000 + i
  bool open = false;
  bool openFails = false;
  std::vector<HGLOBAL> handedOut;  // blocks of GetClipboardData, freed on close
};
ClipboardState g_clipboard;

QClipboard* Board() {
  platform::EnsureGuiApplication();
  return QGuiApplication::clipboard();
}

// CloseClipboard ends the life of these blocks, so a caller of GetClipboardData must copy what it
// needs before closing and must not free the block itself.
void FreeHandedOut() {
  for (HGLOBAL h : g_clipboard.handedOut) GlobalFree(h);
  g_clipboard.handedOut.clear();
}
}  // namespace

namespace {
// The format of a lower-case key (a model's prefix and '-' included).
UINT FormatOfKey(const std::string& key) {
  if (auto it = g_clipboard.byName.find(key); it != g_clipboard.byName.end()) return it->second;
  std::string mime = "application/x-korrin-";
  // Characters other than letters and digits become '-', so the key "my data" gives
  // "application/x-korrin-my-data".
  for (char c : key) mime += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  g_clipboard.mimeTypes.push_back(mime);
  // The number follows from the position in mimeTypes: the first key registered gets 0xC000, the
  // third 0xC002. A key seen before returned its old number above.
  const UINT format = 0xC000 + static_cast<UINT>(g_clipboard.mimeTypes.size() - 1);
  g_clipboard.byName[key] = format;
  return format;
}
std::string Lower(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}
}  // namespace

UINT RegisterClipboardFormat(const char* name) {
  if (!name || !*name) return 0;
  return FormatOfKey(Lower(name));
}

UINT platform::RegisterModelClipboardFormat(const char* model, const char* name) {
  if (!name || !*name) return 0;
  if (!model || !*model) return RegisterClipboardFormat(name);
  return FormatOfKey(Lower(std::string(model) + "-" + name));
}

std::string ClipboardFormatMimeType(UINT format) {
  // An empty result means an unknown format, which the callers test for. The lower bound is
  // checked first because the unsigned subtraction would wrap below 0xC000.
  if (format < 0xC000 || format - 0xC000 >= g_clipboard.mimeTypes.size()) return {};
  return g_clipboard.mimeTypes[format - 0xC000];
}

BOOL OpenClipboard(CWnd*) {
  if (g_clipboard.openFails || g_clipboard.open) return FALSE;
  g_clipboard.open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!g_clipboard.open) return FALSE;
  g_clipboard.open = false;
  FreeHandedOut();
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!g_clipboard.open) return FALSE;
  Board()->clear();
  return TRUE;
}

// On success the block is taken over: its bytes are copied and it is freed here. When nullptr is
// returned, the block still belongs to the caller.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block) {
  const std::string mime = ClipboardFormatMimeType(format);
  if (!g_clipboard.open || !block || mime.empty()) return nullptr;
  QByteArray bytes;
  {
    const SIZE_T n = GlobalSize(block);
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (p) bytes = QByteArray(p, static_cast<qsizetype>(n));
    GlobalUnlock(block);
  }
  GlobalFree(block);
  QClipboard* board = Board();
  // The formats already there stay.
  auto* data = new QMimeData;
  // setMimeData replaces the whole contents, so the other formats are copied into the new object
  // first. The format being set is left out, since its new bytes follow.
  if (const QMimeData* old = board->mimeData())
    for (const QString& f : old->formats())
      if (f != QString::fromStdString(mime)) data->setData(f, old->data(f));
  data->setData(QString::fromStdString(mime), bytes);
  // QClipboard takes ownership of the data object, so it is not deleted here.
  board->setMimeData(data);
  return block;
}

HGLOBAL GetClipboardData(UINT format) {
  const std::string mime = ClipboardFormatMimeType(format);
  if (!g_clipboard.open || mime.empty()) return nullptr;
  const QMimeData* data = Board()->mimeData();
  if (!data || !data->hasFormat(QString::fromStdString(mime))) return nullptr;
  const QByteArray bytes = data->data(QString::fromStdString(mime));
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes.size()));
  if (!h) return nullptr;
  if (!bytes.isEmpty()) {
    std::memcpy(GlobalLock(h), bytes.constData(), static_cast<size_t>(bytes.size()));
    GlobalUnlock(h);
  }
  g_clipboard.handedOut.push_back(h);
  return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  const std::string mime = ClipboardFormatMimeType(format);
  if (mime.empty()) return FALSE;
  const QMimeData* data = Board()->mimeData();
  return data && data->hasFormat(QString::fromStdString(mime)) ? TRUE : FALSE;
}

void platform::SetClipboardOpenFails(bool fail) { g_clipboard.openFails = fail; }
