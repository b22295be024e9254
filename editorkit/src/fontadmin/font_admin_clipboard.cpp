// Copy, Cut, Paste, Paste by Char Number, Merge and Delete of the font administration
// window, the "QKFontAdmin" clipboard data and the clipboard font "clipboard.qk".
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "afx_clipboard.h"
#include "byte_reader.h"
#include "afx_input.h"
#include "afx_profile.h"
#include "corvex_merge.h"
#include "font_admin_window.h"
#include "font_document.h"
#include "heptal.h"
#include "parameter_dialogs.h"
#include "record_file.h"
#include "string_table.h"

namespace fontadmin {

// The overload without a table works on the QK font kind; both end in the same path rule below.
std::string ClipboardFilePath() { return ClipboardFilePath(editorkit::QkFontAdminTable()); }
std::string ClipboardFilePath(const editorkit::FontAdminTable& table) {
  // Folder and file name are joined as they are, with no separator added here, so the folder text
  // has to bring its own.
  return platform::ConfigFolder() + table.clipboardFile;
}

namespace {
// Lowest byte first, whatever the machine's own order: 0x00000102 is stored as 02 01 00 00.
// Reader::Get32 is the counterpart.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
// The length goes before the characters in the shortest of three forms: one byte up to 254, FF and
// two bytes up to 65533, FF FF FF and four bytes above. A string of 300 characters starts with FF
// 2C 01. 65534 and 65535 already take the long form, so the two-byte value FFFF is free to
// announce it.
void PutString(std::vector<std::uint8_t>& out, const std::string& s) {
  const size_t n = s.size();
  if (n < 0xFF) {
    out.push_back(static_cast<std::uint8_t>(n));
  } else if (n < 0xFFFE) {
    out.push_back(0xFF);
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
  } else {
    out.push_back(0xFF);
    out.push_back(0xFF);
    out.push_back(0xFF);
    Put32(out, static_cast<std::uint32_t>(n));
  }
  out.insert(out.end(), s.begin(), s.end());
}

// A cursor over bytes it does not own; the memory must stay valid while it is used. "at" never
// passes "size", so "size - at" cannot wrap, and every read compares its need with that rest
// before it touches the data. Get16 and Get32 leave the cursor alone when they fail; GetString may
// already have passed the length.
struct Reader {
  const std::uint8_t* p;
  std::size_t size, at = 0;
  bool Get32(std::uint32_t& v) {
    if (size - at < 4) return false;
    v = byteio::load_u32le(p + at);
    at += 4;
    return true;
  }
  bool Get16(std::uint32_t& v) {
    if (size - at < 2) return false;
    v = byteio::load_u16le(p + at);
    at += 2;
    return true;
  }
  bool GetString(std::string& s) {
    if (size - at < 1) return false;
    std::uint32_t n = p[at++];
    if (n == 0xFF) {
      if (!Get16(n)) return false;
      // FF FF is not a length but the sign that four more bytes hold it; Get32 then replaces n.
      if (n == 0xFFFF && !Get32(n)) return false;
    }
    // The length comes from the data, so it is held against the bytes left before anything is
    // copied.
    if (size - at < n) return false;
    s.assign(reinterpret_cast<const char*>(p + at), n);
    at += n;
    return true;
  }
};
}  // namespace

// The count stands first and its numbers last, with the two strings between them.
// DecodeClipboardBlock reads in exactly this order, so a change here needs the same change there.
std::vector<std::uint8_t> EncodeClipboardBlock(const ClipboardBlock& block) {
  std::vector<std::uint8_t> out;
  Put32(out, static_cast<std::uint32_t>(block.numbers.size()));
  PutString(out, block.sourcePath);
  PutString(out, block.layoutFile);
  for (std::int32_t n : block.numbers) Put32(out, static_cast<std::uint32_t>(n));
  return out;
}

bool DecodeClipboardBlock(const std::uint8_t* data, std::size_t size, ClipboardBlock& block) {
  // Emptied before the first check: after a failure the caller holds an empty block, not the
  // contents of an earlier one.
  block = ClipboardBlock{};
  if (!data) return false;
  Reader r{data, size};
  std::uint32_t count = 0;
  // The limit keeps the count within a signed 32-bit int, which PasteFromBlock converts it to.
  if (!r.Get32(count) || count > 0x7FFFFFFF) return false;
  ClipboardBlock out;
  if (!r.GetString(out.sourcePath) || !r.GetString(out.layoutFile)) return false;
  // Dividing the rest avoids the overflow that count * 4 could have, and it keeps a false count
  // from reserving a huge vector. With 11 bytes left a count of 2 passes and 3 is refused. Bytes
  // after the last number are tolerated, because a global memory block may be larger than the data
  // put into it.
  if ((r.size - r.at) / 4 < count) return false;
  out.numbers.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint32_t v = 0;
    // The result needs no test: the check above has already proved that four bytes are there for
    // each number.
    r.Get32(v);
    out.numbers.push_back(static_cast<std::int32_t>(v));
  }
  // The caller's block is filled in one step, after everything was decoded.
  block = std::move(out);
  return true;
}

}  // namespace fontadmin

// ------------------------------------------------------------------ clipboard font

void WriteClipboardFile(KorrinFileAccessParam* source, const std::int32_t* charNumbers, int count, int* status) {
  WriteClipboardFile(editorkit::QkFontAdminTable(), source, charNumbers, count, status);
}

// Copies the records of the given characters from the open source font into a newly made clipboard
// font. Status 0 means that each record that could be read was also written; 1000 stands for
// unusable arguments or no memory, 1001 for a path that is too long or a file that could not be
// created, 1 for an old file that could not be removed or a failed write, flush or close. A
// character that cannot be read does not change the status.
void WriteClipboardFile(const editorkit::FontAdminTable& table, KorrinFileAccessParam* source,
                        const std::int32_t* charNumbers, int count, int* status) {
  int dummy = 0;
  // Callers may pass no status; from here on it can be written without a test.
  if (!status) status = &dummy;
  *status = 0;
  // A count of 0 is accepted even without an array and gives a clipboard font with no characters
  // in it.
  if (!source || !source->m_hIOBuffer || count < 0 || (count > 0 && !charNumbers)) {
    *status = 1000;
    return;
  }
  HandleClass sourceBuffer(source->m_hIOBuffer, 1);
  auto* sourceWords = static_cast<std::int16_t*>(sourceBuffer.Lock());
  // The size in bytes becomes a length in 16-bit words. The limit is applied before the conversion
  // to int, so a very large block cannot overflow it.
  int sourceLength = static_cast<int>(std::min<SIZE_T>(GlobalSize(source->m_hIOBuffer) / 2, 500000));
  const std::string path = fontadmin::ClipboardFilePath(table);
  // The record routines take the path in a field of 256 characters.
  if (path.size() > 255) {
    AfxMessageBox("The clipboard file cannot be made: its path is longer than 255 characters: " + path, MB_OK);
    *status = 1001;
    return;
  }
  std::vector<std::int16_t> buffer, area, points;
  std::vector<short> kinds;
  std::vector<float> x, y, header(20, 0.0f);
  try {
    buffer.assign(100000, 0);
    area.assign(30002, 0);
    points.assign(100000, 0);
    kinds.assign(30000, 0);
    x.assign(30000, 0.0f);
    y.assign(30000, 0.0f);
  } catch (const std::bad_alloc&) {
    *status = 1000;
    return;
  }
  struct stat info {};
  // The file is created anew below, so one left by an earlier copy has to go first. No file at all
  // is the normal first case and not an error.
  if (::stat(path.c_str(), &info) == 0 && std::remove(path.c_str()) != 0) {
    *status = 1;
    return;
  }
  char name[257];
  // The name is filled with blanks to the full 256 characters, the width passed as the last
  // argument of rws_; the array has one more place for the closing zero. The length check above
  // ensures that no path is cut off here.
  std::snprintf(name, sizeof name, "%-256s", path.c_str());
  int unit = 10, command = record_file::kCreate, fileStatus = 0, length = static_cast<int>(buffer.size());
  char mode = ' ';
  rws_(command, unit, name, buffer.data(), length, &mode, fileStatus, 256);
  if (fileStatus != 0) {
    AfxMessageBox("Sorry, could open new clipboard file", MB_OK);
    *status = 1001;
    return;
  }
  new_file_header_(buffer.data(), table.headerName, table.recordKind, 10, 2);
  bool reported = false, writeFailed = false;
  for (int i = 0; i < count; ++i) {
    // These values are set again for each character, so nothing a record call might leave in them
    // reaches the next one.
    int number = charNumbers[i];
    int readStatus = 0, areaRoom = static_cast<int>(area.size()), pointRoom = static_cast<int>(points.size()),
        pointCapacity = static_cast<int>(kinds.size());
    int sourceUnit = source->m_nUnit;
    char sourceMode = source->m_cMode;
    // The same routine reads and writes; the five-character word, blank included, chooses which.
    // What it reads into header, area, points, kinds, x and y is what the write below takes.
    readStatus = table.records("read ", sourceUnit, number, &sourceMode, sourceWords, sourceLength, header.data(),
                               area.data(), areaRoom, points.data(), pointRoom, kinds.data(), x.data(), y.data(),
                               pointCapacity);
    if (readStatus != 0) {
      // One message stands for the whole run, however many characters fail. The rest are still
      // copied.
      if (!reported) AfxMessageBox("Sorry, could not read a character for copying", MB_OK);
      reported = true;
      continue;
    }
    const int writeStatus = table.records("write", unit, number, &mode, buffer.data(), length, header.data(),
                                          area.data(), areaRoom, points.data(), pointRoom, kinds.data(), x.data(),
                                          y.data(), pointCapacity);
    // A record that was not written makes the clipboard incomplete.
    if (writeStatus != 0) writeFailed = true;
  }
  command = record_file::kFlush;
  rws_(command, unit, name, buffer.data(), length, &mode, fileStatus, 256);
  // Kept apart because the close below puts its own result into fileStatus.
  const bool flushFailed = fileStatus != 0;
  // Unit 10 is closed in every case, so that it is free again.
  command = record_file::kClose;
  rws_(command, unit, name, buffer.data(), length, &mode, fileStatus, 256);
  if (flushFailed || fileStatus != 0 || writeFailed) *status = 1;
}

namespace editorkit {

// ------------------------------------------------------------------ reopening

BOOL FontAdminFrm::ReopenFont(BOOL closeFirst) {
  // Brings the document, its index and the window back in line with the file after characters were
  // written or deleted. FALSE means that the font is lost and the window is about to close, so
  // callers must return without using the font again.
  if (!m_pDocument) return FALSE;
  CWaitCursor wait;
  CFontDocument* doc = m_pDocument;
  KorrinFileAccessParam& f = doc->m_file;
  if (closeFirst) m_table.close(&f);
  // 4 opens for reading, as for the clipboard font; a document open only for reading must not come
  // back writable.
  f.m_nCommandCode = doc->m_bReadOnly ? 4 : 1;
  f.AllocIOBuffer();
  // Only the file that is there is opened: a vanished font is never made anew empty.
  m_table.openExisting(&f, &doc->m_header);
  // Five characters are copied without a closing zero; the deletion below saves and restores the
  // same five.
  std::memcpy(f.m_szCommand, "read ", 5);
  if (f.m_nStatus != 0 || !f.m_hIOBuffer) {
    const int status = f.m_nStatus;
    FreeHandle(&f.m_hIOBuffer);
    // The index goes before the view is rebuilt, so the view is not made from entries of a font
    // that is no longer open.
    doc->DropIndex();
    RebuildFontView();
    char text[96];
    std::snprintf(text, sizeof text, " could not be opened again (status %d). Its font administration window closes.",
                  status);
    AfxMessageBox("The font " + doc->GetPathName().str() + text, MB_OK | MB_ICONEXCLAMATION);
    // Paste, merge, delete and the batch run test this flag first, which keeps them off the closed
    // file until the posted message is handled.
    m_bFontLost = true;
    // The window goes once the running command is over (its callers still use it).
    if (m_hWnd) PostMessage(kCloseLostFont);
    return FALSE;
  }
  // The index is read before the view is rebuilt, since the view has to show the new set of
  // characters.
  doc->RefreshIndex();
  RebuildFontView();
  return TRUE;
}

// ------------------------------------------------------------------ copy and cut

std::vector<std::uint8_t> FontAdminFrm::StoreClipboard(BOOL cut, std::vector<int>* writtenNumbers) {
  // Writes the selected characters into the clipboard font and returns the encoded block that
  // describes them. The block is returned even if the file failed; the outcome stands in
  // m_nLastClipboardStatus. When writtenNumbers is given, the finished file is opened again to
  // list what it really holds.
  fontadmin::ClipboardBlock block;
  if (m_pDocument) block.sourcePath = m_pDocument->GetPathName().str();
  block.layoutFile = m_strChaFile;
  std::vector<std::int32_t> numbers;
  // Numbers are collected in cell order, which is the order a paste hands them out in. A selected
  // cell without a character adds its 0 and so keeps its place in the row. The 16-bit conversion
  // makes numbers above 32767 positive: a stored -25536 counts as 40000.
  for (int i = 0; i < 256; ++i)
    if (m_bSelected[i]) numbers.push_back(static_cast<std::uint16_t>(m_nCharNumber[i]));
  block.numbers = numbers;
  // The font copied from: the first open font of that path (normally this window's).
  CFontDocument* from = m_pDocument;
  if (m_pDocument)
    for (CFontDocument* d : OpenDocuments())
      if (d->GetPathName().str() == m_pDocument->GetPathName().str()) {
        from = d;
        break;
      }
  // -1 stands for "nothing was written"; a cut deletes only on 0.
  m_nLastClipboardStatus = -1;
  if (from) {
    int status = 0;
    WriteClipboardFile(m_table, &from->m_file, numbers.data(), static_cast<int>(numbers.size()), &status);
    m_nLastClipboardStatus = status;
    if (status == 0 && writtenNumbers) {
      // The characters the clipboard font now holds.
      KorrinFileAccessParam clip;
      // A status of 0 does not prove that every character arrived, because unreadable ones are
      // passed over. The index of the finished file is therefore asked.
      clip.m_nContainerKind = m_table.containerKind;
      clip.m_nCommandCode = 4;
      clip.m_nUnit = 31;
      std::snprintf(clip.m_szFileName, sizeof clip.m_szFileName, "%s", ClipboardPath().c_str());
      clip.AllocIOBuffer();
      QKFontHeader header{};
      m_table.openExisting(&clip, &header);
      if (clip.m_nStatus == 0) {
        HGLOBAL index = nullptr;
        m_table.index(&clip, &header, &index);
        const int n = static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount));
        if (index) {
          HandleClass lock(index, 1);
          const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
          // An index entry is three 16-bit words, six bytes, with the character number first. The
          // smaller of the header's count and the room counts: a count of 120 over a 600-byte
          // index reads 100 entries.
          const int room = static_cast<int>(GlobalSize(index) / 6);
          for (int k = 0; k < std::min(n, room); ++k) writtenNumbers->push_back(w[3 * k]);
        }
        FreeHandle(&index);
        m_table.close(&clip);
      } else {
        // After a failed open there is no record to close, just the buffer to give back.
        FreeHandle(&clip.m_hIOBuffer);
      }
    }
  }
  if (cut && m_pClient) m_pClient->Invalidate(TRUE);
  return fontadmin::EncodeClipboardBlock(block);
}

namespace {
void HandOver(CWnd* owner, UINT format, const std::vector<std::uint8_t>& bytes) {
  // The clipboard needs a movable block. At least one byte is asked for, because a movable block
  // of size 0 has no memory to lock.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::max<size_t>(bytes.size(), 1));
  if (!block) return;
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  // The block is exactly the data.
  if (GlobalSize(block) != bytes.size()) block = GlobalReAlloc(block, bytes.size(), GMEM_MOVEABLE);
  if (!OpenClipboard(owner)) {
    AfxMessageBox(IDS_CLIPBOARD_OPEN_FAILED, MB_OK);
    // The clipboard never took the block on this path, so it still belongs to this function.
    GlobalFree(block);
    return;
  }
  // The clipboard holds what was copied now: an earlier copy of another kind (the other
  // editor's characters, a character window's contours) is not pasted in its stead.
  EmptyClipboard();
  // From a successful call on, the system owns the block: it must be neither freed nor written
  // here.
  SetClipboardData(format, block);
  CloseClipboard();
}

// The clipboard's block of the format, read into a checked block; false (with the
// messages of the window) when there is none.
bool TakeBlock(CWnd* owner, UINT format, fontadmin::ClipboardBlock& block) {
  if (!OpenClipboard(owner)) {
    AfxMessageBox(IDS_CLIPBOARD_OPEN_FAILED, MB_OK);
    return false;
  }
  // This handle belongs to the clipboard and must not be freed.
  HGLOBAL h = GetClipboardData(format);
  if (!h) {
    AfxMessageBox(IDS_CLIPBOARD_NO_DATA, MB_OK);
    CloseClipboard();
    return false;
  }
  const auto* p = static_cast<const std::uint8_t*>(GlobalLock(h));
  // Decoding copies everything into the caller's block while the clipboard is still open; after
  // CloseClipboard the memory may no longer be used. GlobalSize may be rounded up, which the
  // decoder allows for.
  const bool ok = fontadmin::DecodeClipboardBlock(p, GlobalSize(h), block);
  GlobalUnlock(h);
  CloseClipboard();
  // Data that runs past its own end is not taken.
  if (!ok) AfxMessageBox("The clipboard data of the font administration is damaged: nothing is taken from it.", MB_OK);
  return ok;
}

// The confirmation question: the button pressed.
int Confirm(CWnd* parent, const std::string& text) {
  CFontManagementConfirmDlg dlg(parent);
  dlg.m_strMessage = text.c_str();
  return static_cast<int>(dlg.DoModal());
}
}  // namespace

void FontAdminFrm::OnEditCopy() { HandOver(m_pClient.get(), m_nClipboardFormat, StoreClipboard(FALSE)); }

void FontAdminFrm::OnEditCut() {
  std::vector<int> written;
  // The bytes are made before the deletion, which takes the selection away that they are built
  // from.
  const std::vector<std::uint8_t> bytes = StoreClipboard(TRUE, &written);
  // Only characters that the clipboard font holds are deleted.
  if (m_nLastClipboardStatus == 0) {
    // Cells whose character did not reach the clipboard font are left out of the
    // deletion (and stay selected).
    int masked[256] = {};
    // If 65 and 66 are selected but the clipboard font holds only 65, the cell of 66 is deselected
    // for the deletion and marked to be selected again afterwards.
    for (int i = 0; i < 256; ++i)
      if (m_bSelected[i] &&
          std::find(written.begin(), written.end(), static_cast<std::uint16_t>(m_nCharNumber[i])) == written.end()) {
        m_bSelected[i] = 0;
        masked[i] = 1;
      }
    // This still asks for each character, so a cut can delete fewer characters than it copied.
    OnFileDeleteCharacter();
    for (int i = 0; i < 256; ++i)
      if (masked[i]) m_bSelected[i] = 1;
  } else {
    AfxMessageBox("The characters were not cut: the clipboard file could not be written completely.", MB_OK);
  }
  HandOver(m_pClient.get(), m_nClipboardFormat, bytes);
}

void FontAdminFrm::OnEditPaste() {
  fontadmin::ClipboardBlock block;
  // 0 fills the selected cells in turn; 1, in the next command, puts each character back under its
  // own number.
  if (TakeBlock(m_pClient.get(), m_nClipboardFormat, block)) PasteFromBlock(block, 0);
}

void FontAdminFrm::OnEditPasteByCharNumber() {
  fontadmin::ClipboardBlock block;
  if (TakeBlock(m_pClient.get(), m_nClipboardFormat, block)) PasteFromBlock(block, 1);
}

void FontAdminFrm::OnEditMerge() {
  fontadmin::ClipboardBlock block;
  if (TakeBlock(m_pClient.get(), m_nClipboardFormat, block)) MergeFromBlock(block);
}

namespace {
// The clipboard font, open for reading on unit 31.
struct ClipboardFont {
  explicit ClipboardFont(const FontAdminTable& kind) : table(kind) {
    file.m_nContainerKind = table.containerKind;
    file.m_nCommandCode = 4;
    // Unit 31 stays clear of unit 10, on which the clipboard font is written.
    file.m_nUnit = 31;
    std::snprintf(file.m_szFileName, sizeof file.m_szFileName, "%s", fontadmin::ClipboardFilePath(table).c_str());
    file.AllocIOBuffer();
    table.openExisting(&file, &header);
    // Two separate facts: "opened" means there is a record to close, "open" that the file also
    // passed the diagnosis and may be used. A damaged file is opened but not open: it is closed in
    // the destructor and its index is never loaded.
    opened = file.m_nStatus == 0;
    open = opened && record_file::diagnose_file(file.m_szFileName, table.recordFormat).empty();
    if (open) table.index(&file, &header, &index);
  }
  ~ClipboardFont() {
    FreeHandle(&index);
    // Only the record this object opened is closed; a failed open leaves just its buffer.
    if (opened && file.m_hIOBuffer) table.close(&file);
    else FreeHandle(&file.m_hIOBuffer);
  }
  // Searches the index, so a number that was passed over during copying is noticed before it is
  // read. Without an index the answer is no.
  bool Has(int number) const {
    if (!index) return false;
    const int n = std::min<int>(static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount)),
                                static_cast<int>(GlobalSize(index) / 6));
    HandleClass lock(index, 1);
    const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
    for (int k = 0; k < n; ++k)
      if (w[3 * k] == static_cast<std::uint16_t>(number)) return true;
    return false;
  }
  // A reference: the table must outlive this object.
  const FontAdminTable& table;
  KorrinFileAccessParam file;
  QKFontHeader header{};
  HGLOBAL index = nullptr;
  bool opened = false, open = false;
};
}  // namespace

void FontAdminFrm::PasteFromBlock(const fontadmin::ClipboardBlock& block, int byNumber) {
  if (!m_pDocument || m_bFontLost) return;
  if (m_pDocument->m_bReadOnly) {
    AfxMessageBox("The font " + m_pDocument->GetPathName().str() + " is open only for reading: nothing is pasted.", MB_OK);
    return;
  }
  CWaitCursor wait;
  const int count = static_cast<int>(block.numbers.size());
  // Gathers the result of each save, so that failures are reported together after the run.
  UnwrittenRun unwritten;
  {
    // The braces end the life of this object, and with it the open clipboard font, before the
    // target font is reopened below.
    ClipboardFont clip(m_table);
    // A missing or damaged clipboard font pastes nothing.
    if (!clip.open || count == 0) {
      if (count > 0)
        AfxMessageBox("Nothing is pasted: the clipboard file " + fontadmin::ClipboardFilePath(m_table) +
                          " is missing or damaged.",
                      MB_OK);
      return;
    }
    KorrinFileAccessParam* target = &m_pDocument->m_file;
    // The answers "always" and "never" hold for the rest of this paste; the lambda changes them by
    // reference.
    int overwriteAll = 0, neverOverwrite = 0;
    // Writes source character s under t; false when the paste is to stop.
    auto write = [&](int s, int t) {
      // A character the clipboard lacks is passed over; true lets the paste go on with the next.
      if (!clip.Has(s)) return true;
      QKCharData glyph;
      m_table.read(&clip.file, s, &glyph);
      if (clip.file.m_nStatus != 0) return true;
      // The record carries its own number: character 65 pasted onto 97 must say 97.
      glyph.m_header[3] = static_cast<std::int16_t>(t);
      int status = 0, status2 = 0;
      // With 1 an existing character is left alone and status 19 comes back; with 0 it is
      // overwritten. After "always" the first call therefore overwrites at once.
      m_table.saveNew(overwriteAll ? 0 : 1, target, t, &glyph, &status, &status2);
      if (status == 19 && !neverOverwrite) {
        char text[160];
        std::snprintf(text, sizeof text, "character %d exists already. Do you want to overwrite it with character %d ?", t, s);
        switch (Confirm(m_pClient.get(), text)) {
          case IDOK:
            m_table.saveNew(0, target, t, &glyph, &status, &status2);
            break;
          case IDC_CONFIRM_ALWAYS:
            m_table.saveNew(0, target, t, &glyph, &status, &status2);
            overwriteAll = 1;
            break;
          case IDC_CONFIRM_NEVER:
            // Applies to characters that exist already; numbers still free in the target go on
            // being filled.
            neverOverwrite = 1;
            break;
          case IDCANCEL:
            // Stops the paste here; characters already written stay written.
            return false;
          default:
            break;
        }
      }
      unwritten.Note(t, status, status2);
      return true;
    };
    if (byNumber == 0) {
      int k = 0;
      for (int i = 0; i < 256; ++i) {
        if (!m_bSelected[i]) continue;
        const int t = static_cast<std::uint16_t>(m_nCharNumber[i]);
        // A cell without a number takes its turn but receives nothing. With cells 65, 0, 67 and
        // copied numbers 10, 11, 12, character 10 goes to 65, 11 is dropped and 12 goes to 67.
        if (t != 0 && !write(static_cast<std::uint16_t>(block.numbers[static_cast<size_t>(k)]), t)) break;
        // Keeps k inside the block: two copied characters over three selected cells fill two and
        // leave the third as it is. Surplus numbers are dropped in the same way when the cells run
        // out.
        if (k + 1 == count) break;
        ++k;
      }
    } else {
      for (std::int32_t n : block.numbers) {
        const int number = static_cast<std::uint16_t>(n);
        if (!write(number, number)) break;
      }
    }
  }
  unwritten.Report(*m_pDocument);
  if (!ReopenFont()) return;
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

// Joins all readable characters of the block into one: the character of the first selected cell.
// Further selected cells play no part.
void FontAdminFrm::MergeFromBlock(const fontadmin::ClipboardBlock& block) {
  if (!m_pDocument || m_bFontLost || block.numbers.empty()) return;
  if (m_pDocument->m_bReadOnly) {
    AfxMessageBox("The font " + m_pDocument->GetPathName().str() + " is open only for reading: nothing is merged.", MB_OK);
    return;
  }
  int first = -1;
  for (int i = 0; i < 256 && first < 0; ++i)
    if (m_bSelected[i]) first = i;
  if (first < 0) return;
  const int t = static_cast<std::uint16_t>(m_nCharNumber[first]);
  // Without a character number there is nothing to merge into.
  if (t == 0) return;
  // The source: the open font of the path copied from, else the clipboard font (which
  // holds the copied characters under their numbers).
  CFontDocument* from = nullptr;
  for (CFontDocument* d : OpenDocuments())
    if (d->GetPathName().str() == block.sourcePath) {
      from = d;
      break;
    }
  // Declared outside the branch because "source" may point into it during the whole loop.
  std::unique_ptr<ClipboardFont> clip;
  KorrinFileAccessParam* source = from ? &from->m_file : nullptr;
  if (!source) {
    clip = std::make_unique<ClipboardFont>(m_table);
    if (!clip->open) {
      AfxMessageBox("Nothing is merged: the clipboard file " + fontadmin::ClipboardFilePath(m_table) +
                        " is missing or damaged.",
                    MB_OK);
      return;
    }
    source = &clip->file;
  }
  KorrinFileAccessParam* target = &m_pDocument->m_file;
  QKCharData merged;
  // Decides the starting point: an existing character is the base of the merge, otherwise the
  // first readable piece becomes it.
  const bool exists = CharExists(t) != 0;
  if (exists) m_table.read(target, t, &merged);
  bool any = false;
  int mode = 0;
  for (size_t k = 0; k < block.numbers.size(); ++k) {
    const int s = static_cast<std::uint16_t>(block.numbers[k]);
    QKCharData piece;
    m_table.read(source, s, &piece);
    // The alignment is asked once, for the first number. Cancelling leaves the loop with "any"
    // still false, so nothing is saved. The dialog's choices count from 0 and the merge modes from
    // 1: choice 2 becomes mode 3.
    if (k == 0) {
      CMergeOptionDlg dlg(m_pClient.get());
      if (dlg.DoModal() != IDOK) break;
      mode = dlg.m_nAlignment + 1;
    }
    // Tests the read above, so nothing that uses the source file may come between the two.
    if (source->m_nStatus != 0) continue;
    if (!any && !exists) {
      merged.CopyFrom(piece);
      // The copied piece still has its source number in the record.
      merged.m_header[3] = static_cast<std::int16_t>(t);
    } else {
      Corvex_MergeChar(&merged, &piece, 0, 0, 0, mode, 0);
    }
    any = true;
  }
  clip.reset();
  if (any) {
    int status = 0, status2 = 0;
    m_table.saveNew(1, target, t, &merged, &status, &status2);
    // Overwrites without a question: an existing character was read in as the base, so its drawing
    // is already part of the result.
    if (status == 19) m_table.saveNew(0, target, t, &merged, &status, &status2);
    UnwrittenRun unwritten;
    unwritten.Note(t, status, status2);
    unwritten.Report(*m_pDocument);
  }
  if (!ReopenFont()) return;
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

// ------------------------------------------------------------------ delete

void FontAdminFrm::OnFileDeleteCharacter() {
  if (!m_pDocument || m_bFontLost) return;
  if (m_pDocument->m_bReadOnly) {
    if (HasSelection())
      AfxMessageBox("The font " + m_pDocument->GetPathName().str() + " is open only for reading: nothing is deleted.",
                    MB_OK);
    return;
  }
  // Start: each character is asked for. "Always" clears askEach and the rest go without a
  // question; "never" sets neverDelete and the rest stay.
  int askEach = 1, neverDelete = 0;
  std::vector<int> deleted;
  KorrinFileAccessParam& f = m_pDocument->m_file;
  auto remove = [&](int cell, int n) {
    char saved[5];
    // The command word is borrowed for the removal and put back, so later calls on this file find
    // the one they had.
    std::memcpy(saved, f.m_szCommand, 5);
    std::memcpy(f.m_szCommand, "del  ", 5);
    m_table.remove(&f, n);
    std::memcpy(f.m_szCommand, saved, 5);
    // Only deleted cells lose their selection; a character that was refused stays selected.
    m_bSelected[cell] = 0;
    deleted.push_back(n);
  };
  for (int i = 0; i < 256; ++i) {
    if (!m_bSelected[i]) continue;
    const int n = static_cast<std::uint16_t>(m_nCharNumber[i]);
    if (n == 0) continue;
    const bool holds = CharExists(n) != 0;
    // A number the font does not hold is passed over without a question, and its cell stays
    // selected.
    if (!askEach || !holds) {
      if (holds && !neverDelete) remove(i, n);
      continue;
    }
    if (neverDelete) continue;
    char text[96];
    std::snprintf(text, sizeof text, "Do you really want to delete character %d ?", n);
    bool stop = false;
    switch (Confirm(m_pClient.get(), text)) {
      case IDOK: remove(i, n); break;
      case IDC_CONFIRM_ALWAYS:
        remove(i, n);
        askEach = 0;
        break;
      case IDC_CONFIRM_NEVER: neverDelete = 1; break;
      // Ends the loop but takes nothing back: characters deleted before it are gone, and the font
      // is still reopened for them.
      case IDCANCEL: stop = true; break;
      default: break;
    }
    if (stop) break;
  }
  if (!deleted.empty()) {
    // The font is closed and opened again: its index and count are read anew.
    if (!ReopenFont()) return;
  }
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

}  // namespace editorkit
