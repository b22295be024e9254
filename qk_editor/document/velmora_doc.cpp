// The font document: one open QK record file or QI typeface.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine_command_files.h"
#include "engine_commands.h"
#include "engine_common.h"
#include "engine_messages.h"
#include "engine_runs.h"
#include "engine_state.h"
#include "tt_run.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_file.h"
#include "record_file.h"
#include "save_journal.h"
#include "velmora_app.h"
#include "whole_file.h"

using editorkit::CFontDocument;
IMPLEMENT_DYNCREATE(CVelmoraDoc, CFontDocument)

namespace {
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
int KindOf(const std::string& path) {
  return Upper(path.size() >= 2 ? path.substr(path.size() - 2) : path) == "QI" ? 1 : 0;
}
std::string QiStatusText(int status) {
  switch (status) {
    case qi::kMissing: return "file missing";
    case qi::kReadError: return "read error or damaged data";
    case qi::kCannotOpen: return "cannot be opened";
    case qi::kNotReadable: return "not readable";
    case qi::kNoMemory: return "not enough memory";
    case qi::kBadLayout: return "not a QI file, or its chunks are damaged";
    case qi::kBadDirectory: return "damaged character directory";
    case qi::kBadRecord: return "damaged character record";
    default: return "error";
  }
}
}  // namespace

// ------------------------------------------------------------------ Lodrix

namespace {
// A character missing from a record file reads as the placeholder.
int ReadLodrix(KorrinFileAccessParam* file, int number, QKCharData* glyph) {
  const int status = Lodrix_GetCharKXYStatus(file, number, glyph);
  return status == record_file::kNotFound ? 0 : status;
}
int SaveLodrix(KorrinFileAccessParam* file, int number, QKCharData* glyph) {
  int write = 0, flush = 0;
  Lodrix_SaveCharKXY_New(0, file, number, glyph, &write, &flush);
  return write != 0 ? write : flush;
}
}  // namespace

velmora::LodrixLibrary::LodrixLibrary()
    : RecordFontLibrary("QK", KorrinFileAccessParam::kRecordFileQK,
                        {Lodrix_OpenFont, Lodrix_OpenExistingFont, Lodrix_GetRecIndex, ReadLodrix, SaveLodrix,
                         Lodrix_WriteCharKXYStatus, Lodrix_DeleteCharStatus, Lodrix_SaveFontStatus,
                         Lodrix_CloseFont}) {}

int velmora::LodrixLibrary::ContainerKind(const std::string& path) const { return KindOf(path); }

int velmora::LodrixLibrary::Reload(KorrinFileAccessParam* file, QKFontHeader* header) const {
  return Lodrix_DropBuffer(file, header);
}

std::string velmora::LodrixLibrary::OpenFailure(const std::string& path, int kind, int status) const {
  if (kind != KorrinFileAccessParam::kQIFile) return RecordFontLibrary::OpenFailure(path, kind, status);
  struct stat st {};
  const bool empty = ::stat(path.c_str(), &st) == 0 && st.st_size == 0;
  return path + (empty ? " is empty: it holds no font." : " is not a QI typeface that can be opened") +
         (empty ? "" : " (status " + std::to_string(status) + ": " + QiStatusText(status) + ").");
}

std::string velmora::LodrixLibrary::Damage(const std::string& path, int kind) const {
  return kind == KorrinFileAccessParam::kQIFile ? std::string() : RecordFontLibrary::Damage(path, kind);
}

const velmora::LodrixLibrary& velmora::Lodrix() {
  static const LodrixLibrary library;
  return library;
}

// ------------------------------------------------------------------ document

CVelmoraDoc::CVelmoraDoc() : CFontDocument(velmora::Lodrix(), UnitTable()) {
  MapCommand(ID_FILE_SAVE_AS, 0, [this] { OnFileSaveAs(); });
  MapCommand(ID_FILE_SAVE, 0, [this] { OnFileSave(); });
  MapCommand(ID_FONT_AUTOHINT, 0, [this] { OnFontAutohint(); });
  MapCommand(ID_FONT_TRUETYPE, 0, [this] { OnFontTrueType(); });
}

CVelmoraDoc::~CVelmoraDoc() = default;

void CVelmoraDoc::OnFileOpened(const std::string& path, BOOL readOnly) {
  // A save cut off earlier that the open undid, and a folder that cannot hold the save
  // journal: the user is told before anything is saved.
  if (const std::string note = save_journal::take_note(path); !note.empty())
    AfxMessageBox(note, MB_OK | MB_ICONINFORMATION);
  if (!readOnly && !save_journal::folder_holds_journal(path)) {
    AfxMessageBox("The folder of " + path + " cannot hold its save journal " + save_journal::path_of(path) +
                      ": the saves of this font are not protected against an interruption.",
                  MB_OK | MB_ICONEXCLAMATION);
    Lodrix_AllowUnprotectedSaves(&m_file);
  }
}

void CVelmoraDoc::MakeEmptyCharacter(QKCharData& glyph, int number, int bodySize) {
  velmora::MakeEmptyGlyph(glyph, number, bodySize);
}

QKFontHeader CVelmoraDoc::CopyHeader() const {
  // The copy is a QK record file, whatever the kind word of a typeface's header says.
  QKFontHeader header = m_header;
  if (m_file.m_nContainerKind == KorrinFileAccessParam::kQIFile) std::memcpy(header.m_szKind, "QK", 2);
  return header;
}

BOOL CVelmoraDoc::OnOpenDocument(const char* path) { return CFontDocument::OnOpenDocument(path); }

void CVelmoraDoc::OnFontOpened() {
  const int body = m_header.Word(QKFontHeader::kBodySize);
  m_sizeDocument = CSize(body * 10, body * 10);
  if (CVelmoraApp* app = VelmoraApp()) {
    ++app->m_nFontsOpened;
    app->m_settings.DisplayFrameSize = body;
  }
}

void CVelmoraDoc::OnFileSave() {
  if (m_bReadOnly) {
    SaveUnderAnotherName();
    return;
  }
  DoFileSave();
}

BOOL CVelmoraDoc::SaveUnderAnotherName() {
  if (!m_bReadOnly) return TRUE;
  AfxMessageBox(std::string(m_file.m_szFileName) + " is read-only: save the font under another name.",
                MB_OK | MB_ICONINFORMATION);
  OnFileSaveAs();
  return m_bReadOnly ? FALSE : TRUE;
}

BOOL CVelmoraDoc::OnSaveDocument(const char* path) {
  if (!path) return FALSE;
  const std::string own = m_file.m_szFileName;
  if (Upper(path) == Upper(own)) {
    if (m_bReadOnly) return FALSE;
    Lodrix_SaveFont(&m_file);
    SetModifiedFlag(FALSE);
    return TRUE;
  }
  return SaveFontAs(path);
}

void CVelmoraDoc::OnFileSaveAs() {
  FileDialogRequest req;
  req.open = false;
  req.fileName = m_strPathName.str();
  req.defExt = "qk";
  req.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  req.filters = {{"Korrin Tarsel Format (*.qk)", "*.qk;QKFN;QKFO"}, {"All files (*.*)", "*.*;****"}};
  if (m_file.m_nContainerKind == KorrinFileAccessParam::kQIFile) {
    req.defExt = "qi";
    req.filters.insert(req.filters.begin(), {"Korrin QI Typeface (*.qi)", "*.qi"});
  }
  for (;;) {
    FileDialogAnswer ans;
    if (!Ui().FileDialog(req, ans) || ans.paths.empty() || ans.paths.front().empty()) return;
    const std::string& target = ans.paths.front();
    // A read-only font is never written over: the user gives another name.
    if ((m_bReadOnly && Upper(target) == Upper(m_file.m_szFileName)) || velmora::IsReadOnlyFile(target)) {
      AfxMessageBox(target + " is read-only: save the font under another name.", MB_OK | MB_ICONEXCLAMATION);
      req.fileName = target;
      continue;
    }
    SaveFontAs(target);
    return;
  }
}

namespace {
bool CopyBeside(const std::string& from, const std::string& to);
}  // namespace

BOOL CVelmoraDoc::SaveFontAs(const std::string& target) {
  const std::string own = m_file.m_szFileName;
  const bool same = Upper(target) == Upper(own);
  // A QI typeface saved under a QI name stays one: saved, then copied whole, so that the
  // copy keeps its kind (a QB typeface stays QB) and every record where the original has it.
  if (m_file.m_nContainerKind == KorrinFileAccessParam::kQIFile && KindOf(target) == 1) {
    if (same) {
      if (m_bReadOnly) return FALSE;
      const int st = Lodrix_SaveFontStatus(&m_file);
      if (st == 0 || st == 50) SetModifiedFlag(FALSE);
      return st == 0 || st == 50 ? TRUE : FALSE;
    }
    const int st = m_bReadOnly ? 0 : Lodrix_SaveFontStatus(&m_file);
    if ((st != 0 && st != 50) || !CopyBeside(own, target)) {
      AfxMessageBox("Error writing output file " + target + " !", MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
    CloseFile();
    std::string reopen = target;
    if (!OpenFile(reopen, 1, velmora::IsReadOnlyFile(reopen) ? TRUE : FALSE)) {
      AfxMessageBox(m_strOpenError, MB_OK | MB_ICONEXCLAMATION);
      reopen = own;
      if (!OpenFile(reopen, 1, velmora::IsReadOnlyFile(reopen) ? TRUE : FALSE)) return FALSE;
    }
    SetPathName(reopen.c_str());
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
    return reopen == target;
  }
  return CFontDocument::SaveFontAs(target);
}

namespace {

// The messages of an engine call, line by line.
std::string g_engine_messages;
int CollectEngineMessage(int, const char* text) {
  g_engine_messages += text;
  g_engine_messages += "\n";
  return 0;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && written;
}

std::string ReadText(const std::string& path) {
  std::string text;
  whole_file::read_file(path, text);
  return text;
}

// The converter's autohinting command file of a QK font "zvxfont" in the working folder.
std::string AutohintCommands() {
  const std::string pass = "pgr 1000,1000\npto  10.0\npsh 1.0\nfli 11\nfst 1\npbm   1.0\n";
  return "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nchs 3\nppa 13\nsgr 2\n" + pass +
         "fhl 0\nrun\nchi\narc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nppa 25\nchs 3\nsgr 2\n" +
         pass + "run\nend\n";
}

}  // namespace

std::string CVelmoraDoc::OnFontAutohint(bool show) {
  const std::string font = m_file.m_szFileName;
  // A written file is news, not a warning.
  auto report = [&](const std::string& text, bool written = false) {
    if (show) AfxMessageBox(text, MB_OK | (written ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    return text;
  };
  bool written = false;
  if (font.empty() || KindOf(font) == 1) return report("Autohinting needs a QK font.");
  const std::size_t dot = font.find_last_of('.');
  const std::string target = (dot == std::string::npos ? font : font.substr(0, dot)) + ".qi";
  // Every file of the run lies in a private working folder and goes at its end (the
  // typeface reaches its target as a whole, renamed over it): the saves into them need
  // no syncs.
  const EngineGroupFiles groups{
      "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n",
      "chi\nchg 101,126\nchg 304,326\nchg 1701,1794\nend\n",
      "chi\nchs 313\nend\n",
      "chi\ncha\nend\n",
      "chi\nchs 72,120,112\nend\n",
      "hvx\nxsm 1.200,30.000\nysm 1.200,30.000\nxcm 1.200,30.000\nycm 1.200,30.000\nslm 1.200,30.000\n"
      "xbm 150.000,200.000\nybm 150.000,200.000\nend\n"};
  CEngineCommandFiles files("velmora-autohint", &groups);
  if (!files.Ok()) return report("No working folder for the autohinting.");
  const std::string work = files.Folder().substr(0, files.Folder().size() - 1);
  const save_journal::UnsyncedScope unsynced;
  // The engine reads a copy of the font in its working folder (archive 9999), written
  // character by character as Save As writes it.
  {
    KorrinFileAccessParam out;
    out.m_nContainerKind = 0;
    out.m_nCommandCode = 1;
    out.m_nUnit = 30;
    out.m_nStatus = 0;
    std::snprintf(out.m_szFileName, sizeof out.m_szFileName, "%s", (work + "/zvxfont.qk").c_str());
    out.AllocIOBuffer();
    QKFontHeader outHeader{};
    Lodrix_OpenFont(&out, &outHeader);
    if (out.m_nStatus != 0) {
      if (out.m_hIOBuffer) Lodrix_CloseFont(&out);
      return report("No working copy of the font for the autohinting.");
    }
    {
      HandleClass buf(out.m_hIOBuffer, 1);
      Jorrel_UpdateFontHeader(&m_header, static_cast<short*>(buf.Lock()));
    }
    for (int number : m_numbers) {
      QKCharData glyph;
      Lodrix_GetCharKXY(&m_file, number, &glyph);
      std::memcpy(out.m_szCommand, "write", 5);
      Lodrix_SaveCharKXY(&out, number, &glyph);
      std::memcpy(out.m_szCommand, "read ", 5);
    }
    Lodrix_SaveFont(&out);
    Lodrix_CloseFont(&out);
  }
  files.Write("zvxfont.bef", AutohintCommands());
  std::string result;
  if (files.Enter()) {
    files.StartEngine(nullptr, "QI Processing", work + "/zvxfont.bef", "", {true, true});
    g_engine_messages.clear();
    std::vector<char> out(4096, '\0');
    qi1(&CollectEngineMessage, out.data());
    close_protocol_file_();
    files.Leave();
    const std::string protocol = ReadText(work + "/QI Processing");
    const std::string qi = ReadText(work + "/zvxfont.qi");
    if (!protocol.empty() || qi.empty()) {
      result = "Autohinting failed:\n" + protocol;
    } else {
      // Written beside the target, synced and renamed over it: a failure leaves the old file.
      if (whole_file::write_file(target, qi.data(), qi.size())) {
        result = "QI typeface written: " + target;
        written = true;
      } else {
        result = "The QI typeface cannot be written to " + target;
      }
    }
  } else {
    result = "No working folder for the autohinting.";
  }
  return report(result, written);
}

namespace {
// Copies a file through a temporary file beside the target renamed over it: false when
// it cannot be read or written (the old target is then as it was).
bool CopyBeside(const std::string& from, const std::string& to) { return whole_file::copy_file(from, to); }

std::string Stem(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}
}  // namespace

std::string CVelmoraDoc::OnFontTrueType(bool show) {
  const std::string font = m_file.m_szFileName;
  // A written file is news, not a warning.
  auto report = [&](const std::string& text, bool written = false) {
    if (show) AfxMessageBox(text, MB_OK | (written ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    return text;
  };
  bool written = false;
  if (font.empty() || KindOf(font) != 1) return report("A TrueType font is made from a QI typeface.");
  const std::string stem = Stem(font);
  const std::string target = stem + ".ttf";
  CEngineCommandFiles files("velmora-truetype", nullptr);
  if (!files.Ok()) return report("No working folder for the TrueType font.");
  const std::string work = files.Folder().substr(0, files.Folder().size() - 1);
  std::string result;
  if (!CopyBeside(font, work + "/zvxfont.qi")) {
    result = "The QI typeface cannot be read: " + font;
  } else {
    // The metrics of the typeface: its KFM file, or the names its file name gives.
    if (!CopyBeside(stem + ".kfm", work + "/zvxfont.kfm")) {
      const std::size_t slash = stem.find_last_of('/');
      const std::string name = slash == std::string::npos ? stem : stem.substr(slash + 1);
      WriteText(work + "/zvxfont.kfm", "StartFontMetrics 2.0\nFontName " + name + "\nFontFamilyName " + name +
                                           "\nSubfamilyName Regular\nVersion 1.0\nEndFontMetrics\n");
    }
    // Plain hinting from the typeface's hints; the kerning pairs of an AFM file beside
    // the typeface (typeface 2: its extension is "af" and the first letter of typeface
    // 3's).
    const bool kerning = CopyBeside(stem + ".afm", work + "/zvxkern.afm");
    WriteText(work + "/zvxfont.bef", std::string("arc 9999,9999,9999\ntyp zvxfont.qi,") +
                                         (kerning ? "zvxkern.af,zvxfont.mt" : "zvxfont,zvxfont") +
                                         "\nfli 0\nsgr 2048\ncut QDNum\nrun\nend\n");
    if (files.Enter()) {
      files.StartEngine(nullptr, "TT Processing", work + "/zvxfont.bef", platform::DataFolder() + "quintra.cha", {});
      g_engine_messages.clear();
      std::fflush(stdout);
      run_qi_to_truetype(&CollectEngineMessage);
      std::fflush(stdout);
      files.Leave();
      const std::string protocol = ReadText(work + "/TT Processing");
      if (!protocol.empty() || ReadText(work + "/zvxfont.ttf").empty()) {
        result = "The TrueType font was not made:\n" + protocol + g_engine_messages;
      } else if (CopyBeside(work + "/zvxfont.ttf", target) && CopyBeside(work + "/zvxfont.n2g", stem + ".n2g")) {
        result = "TrueType font written: " + target;
        written = true;
      } else {
        result = "The TrueType font cannot be written to " + target;
      }
    } else {
      result = "No working folder for the TrueType font.";
    }
  }
  return report(result, written);
}
