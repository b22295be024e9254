// The font document of both editors: one open font file (a QK record file, a QI
// typeface or a BE font), read and written only through the program's file library.
// The document holds the file access, the font header, the character index and the
// count, the file unit it took from the program's unit pool, the write lock of its
// file, the read-only flag and the continue-close flag; it opens the font (each cause of
// failure named), reads the index, saves the font under another name through a copy
// renamed over the target, and walks the font's windows when it is closed.
#pragma once
#include <string>
#include <vector>

#include "afx_frame.h"
#include "file_access.h"
#include "unit_pool.h"

class QKCharData;

namespace editorkit {

// The file library of one font kind: the seven steps the document takes on a file.
// Every step acts on the access record; the steps that can fail give the library's
// status (0 when all went well).
class FontFileLibrary {
 public:
  virtual ~FontFileLibrary() = default;
  // The format's short name in messages ("QK", "BE").
  virtual const char* FormatName() const = 0;
  // The container kind of a file of that path (KorrinFileAccessParam::ContainerKind).
  virtual int ContainerKind(const std::string& path) const = 0;
  // The container kind of the copies Save As writes (a record file of the format).
  virtual int CopyKind() const = 0;
  // Opens the font named in the access (its command code and unit set): an existing
  // font only when `create` is false, else a missing file is made with a new header.
  // The status is left in the access; the header is filled after a successful open.
  virtual void Open(KorrinFileAccessParam* file, QKFontHeader* header, bool create) const = 0;
  // Builds the character index (three words a character, the first its number).
  virtual void Index(KorrinFileAccessParam* file, QKFontHeader* header, HGLOBAL* index) const = 0;
  virtual int Read(KorrinFileAccessParam* file, int number, QKCharData* glyph) const = 0;
  // Writes the glyph as that character (replacing one of the same number).
  virtual int Save(KorrinFileAccessParam* file, int number, QKCharData* glyph) const = 0;
  // The same into the buffer only, for a file that is flushed once when it is written
  // whole (Save As's copy).
  virtual int Write(KorrinFileAccessParam* file, int number, QKCharData* glyph) const = 0;
  virtual int Delete(KorrinFileAccessParam* file, int number) const = 0;
  // Writes the changed records of the buffer to the file.
  virtual int Flush(KorrinFileAccessParam* file) const = 0;
  // Flushes, closes the file and frees the buffer.
  virtual void Close(KorrinFileAccessParam* file) const = 0;
  // Closes a file just opened without writing a word of it, and frees the buffer.
  virtual void CloseUnwritten(KorrinFileAccessParam* file) const = 0;
  // Reads the buffer again from the file (after a write that failed); the status.
  virtual int Reload(KorrinFileAccessParam* file, QKFontHeader* header) const = 0;
  // Whether a file of that kind is held locked for writing while it is open.
  virtual bool LocksFile(int kind) const = 0;
  // Why an open of that path failed with that status, as the user is told.
  virtual std::string OpenFailure(const std::string& path, int kind, int status) const = 0;
  // A font that opened but must not be shown (damaged, of another kind): why; empty
  // when it may be shown.
  virtual std::string Damage(const std::string& path, int kind) const = 0;
  // The library's words for a status of a read or a write.
  virtual std::string StatusText(int status) const = 0;
};

// The plain functions of a record-file library (Lodrix's or Kerbol's), each with its
// status where the step can fail.
struct RecordFileSteps {
  void (*open)(KorrinFileAccessParam*, QKFontHeader*);          // a missing file is made
  void (*openExisting)(KorrinFileAccessParam*, QKFontHeader*);  // never makes a file
  void (*index)(KorrinFileAccessParam*, QKFontHeader*, HGLOBAL*);
  int (*read)(KorrinFileAccessParam*, int, QKCharData*);
  int (*save)(KorrinFileAccessParam*, int, QKCharData*);
  // Into the buffer only, flushed later (null: the save, flushed at once).
  int (*write)(KorrinFileAccessParam*, int, QKCharData*);
  int (*remove)(KorrinFileAccessParam*, int);
  int (*flush)(KorrinFileAccessParam*);
  void (*close)(KorrinFileAccessParam*);
};

// A library of record files of one kind on its plain functions, with what every record
// file shares: the write lock, the engine's statuses in words, the diagnosis of a file
// that cannot be opened or shown, the close that writes nothing, the reload.
class RecordFontLibrary : public FontFileLibrary {
 public:
  RecordFontLibrary(const char* format, int kind, const RecordFileSteps& steps)
      : m_format(format), m_kind(kind), m_steps(steps) {}
  const char* FormatName() const override { return m_format; }
  int ContainerKind(const std::string&) const override { return m_kind; }
  int CopyKind() const override { return m_kind; }
  void Open(KorrinFileAccessParam* file, QKFontHeader* header, bool create) const override;
  void Index(KorrinFileAccessParam* file, QKFontHeader* header, HGLOBAL* index) const override;
  int Read(KorrinFileAccessParam* file, int number, QKCharData* glyph) const override;
  int Save(KorrinFileAccessParam* file, int number, QKCharData* glyph) const override;
  int Write(KorrinFileAccessParam* file, int number, QKCharData* glyph) const override;
  int Delete(KorrinFileAccessParam* file, int number) const override;
  int Flush(KorrinFileAccessParam* file) const override;
  void Close(KorrinFileAccessParam* file) const override;
  void CloseUnwritten(KorrinFileAccessParam* file) const override;
  int Reload(KorrinFileAccessParam* file, QKFontHeader* header) const override;
  bool LocksFile(int) const override { return true; }
  std::string OpenFailure(const std::string& path, int kind, int status) const override;
  std::string Damage(const std::string& path, int kind) const override;
  std::string StatusText(int status) const override;

 private:
  const char* m_format;
  int m_kind;
  RecordFileSteps m_steps;
};

// The hint of UpdateAllViews after the document's file was opened anew (Save Font As,
// a reload): the views rebuild their cells from the index.
constexpr LPARAM kHintIndexChanged = 0x4958;

class CFontDocument : public CDocument {
  DECLARE_DYNAMIC(CFontDocument)
 public:
  // The document takes the highest free unit of the pool (none: the unit stays 0 and
  // every open is refused) and gives it back when it is destroyed.
  CFontDocument(const FontFileLibrary& library, CUnitPool& units);
  ~CFontDocument() override;

  const FontFileLibrary& Library() const { return m_library; }

  // Opens the font of the path: the checks of the file, the unit, the open, the index;
  // every failure is shown and leaves the document without a file. A font the user may
  // not write opens read-only.
  BOOL OnOpenDocument(const char* path) override;
  void OnCloseDocument() override;

  // The character numbers of the index, in index order.
  const std::vector<int>& Numbers() const { return m_numbers; }
  // 1 when the index holds the number, else 0.
  int HasCharacter(int number) const;
  // Reads the character index again after characters were added or deleted.
  void RefreshIndex();
  // The font file is gone (it could not be opened again): the index is freed and the
  // document holds no character.
  void DropIndex();
  // After a write that failed: the buffer is read again from the file and the index
  // with it; the views are redrawn. FALSE when that failed.
  BOOL DropBuffer();
  // Writes an empty character n (replacing a character n) and reads the index again.
  // TRUE when n is then in the font.
  BOOL AddEmptyCharacter(int number);
  // Reads character number into the glyph (FALSE when it is not in the font).
  BOOL ReadCharacter(int number, QKCharData& glyph);
  // The same with the read status: 0, or the library's status; -1 when the character
  // is not in the font.
  int ReadCharacterStatus(int number, QKCharData& glyph);
  // The character number at a position of the index; -1 for a position outside it.
  int IndexNumber(int position) const;
  // What the user is told when a character of the font cannot be read.
  std::string UnreadableCharacterText(int number, int status) const;
  // What the user is told when a character could not be written into the font.
  std::string UnwrittenCharacterText(int number, int status) const;
  // The same for a run over several characters: the first one with its status, then
  // every number that was not written.
  std::string UnwrittenCharactersText(const std::vector<int>& numbers, int status) const;
  // Shows that message when the run left any character unwritten.
  void ReportUnwritten(const std::vector<int>& numbers, int status) const;
  // Writes the glyph as character number ("write" for the call); the status.
  int WriteCharacter(int number, QKCharData& glyph);
  // Deletes character number from the file and reads the index again; the status.
  int DeleteCharacter(int number);
  // Writes the changed records to the file; the status.
  int FlushFont();

  // Save As through a reorganised copy written beside the target and renamed over it:
  // every character of the index is written into the copy; onto the document's own file
  // the copy is the reorganization file ("font.eo" for "font.be"). A failure leaves the
  // target and the document as they were. The document is then open on the target.
  virtual BOOL SaveFontAs(const std::string& target);

  // The close walk of the font window's File>Close: the changed character editors ask
  // their save question (Cancel clears m_bContinueClose and stops), the editors and the
  // further windows of the font close, then the font window itself.
  void CloseFontWindows();

  KorrinFileAccessParam m_file;
  QKFontHeader m_header{};
  HGLOBAL m_hIndex = nullptr;
  int m_nChars = 0;
  // The side of the square drawing area of the character editors in glyph units.
  CSize m_sizeDocument{150000, 150000};
  int m_nUnit = 0;
  int m_lockFd = -1;  // holds the exclusive lock of the font file
  // The font file cannot be written (its permissions): it is shown, never written.
  BOOL m_bReadOnly = FALSE;
  // Cleared when the user cancels the save question of a character editor: a close of
  // the document or of the program that asked then stops.
  int m_bContinueClose = 1;

 protected:
  // --- what each program adds.
  // An empty character of the number for the font's body size.
  virtual void MakeEmptyCharacter(QKCharData& glyph, int number, int bodySize) = 0;
  // After a successful open (the header read): the drawing area, the application's
  // counts and settings.
  virtual void OnFontOpened() {}
  // After the open of the file and its checks, before the index is read: notes for the
  // user about the file (the document stays open).
  virtual void OnFileOpened(const std::string& path, BOOL readOnly) {
    (void)path;
    (void)readOnly;
  }
  // The header written into a copy (the document's own by default).
  virtual QKFontHeader CopyHeader() const { return m_header; }
  // Whether a Save As into an existing font keeps that font's other characters (the
  // copy starts as the target's bytes); otherwise the copy starts empty.
  virtual bool KeepsTargetCharacters() const { return false; }
  // Puts the written copy in the target's place; the test seam of the rename.
  virtual bool ReplaceFile(const std::string& copy, const std::string& target);
  // The message boxes of the document (an OK box with the icon).
  virtual void Report(const std::string& text, UINT icon);
  // --- the close walk: the run-time class names of the font view and the editors,
  // whether an editor's character is changed, its number, its save, the destruction of
  // its frame.
  virtual bool EditorChanged(CView* editor) const;
  virtual int EditorCharacter(CView* editor) const;
  // Saves the editor's character; false when it could not be written (the user was
  // told, the editor keeps its edits and the closing stops).
  virtual bool SaveEditor(CView* editor);
  virtual void CloseEditor(CView* editor);

  // Opens the font; on failure the message that names the cause is in m_strOpenError.
  BOOL OpenFile(const std::string& path, int kind, BOOL readOnly = FALSE);
  void ReadIndex();
  void CloseFile();
  std::string m_strOpenError;
  std::vector<int> m_numbers;
  // One flag a character number: the presence set of the index, built with it.
  std::vector<bool> m_present = std::vector<bool>(65536, false);

 private:
  const FontFileLibrary& m_library;
  CUnitPool& m_units;
};

// The characters a run over several characters could not write, told to the user in one
// message at its end. A character kept because it was there already (status 19 of a
// write as new) is no failure.
struct UnwrittenRun {
  void Note(int number, int writeStatus, int flushStatus) {
    const int status = writeStatus != 0 && writeStatus != 19 ? writeStatus : flushStatus;
    if (status == 0) return;
    if (numbers.empty()) firstStatus = status;
    numbers.push_back(number);
  }
  void Report(const CFontDocument& doc) const { doc.ReportUnwritten(numbers, firstStatus); }
  std::vector<int> numbers;
  int firstStatus = 0;
};

}  // namespace editorkit
