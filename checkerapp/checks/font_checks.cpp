// The check of one font: every character read, listed, checked and, when correcting,
// written into the working font, which the batch then copies over the output.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "be_checks.h"
#include "be_extrema.h"
#include "cha_list.h"
#include "check_marks.h"
#include "file_access.h"
#include "font_file_services.h"
#include "glyph_header.h"
#include "heptal.h"
#include "kerbol.h"
#include "lodrix.h"
#include "log_list.h"
#include "qk_char_data.h"
#include "qk_checks.h"
#include "record_file.h"
#include "save_journal.h"
#include "stem_check.h"
#include "string_table.h"
#include "tolvane.h"

namespace {
// The file operations of one outline model.
struct FontLibrary {
  void (*openExisting)(KorrinFileAccessParam*, QKFontHeader*);
  void (*open)(KorrinFileAccessParam*, QKFontHeader*);
  void (*recIndex)(KorrinFileAccessParam*, QKFontHeader*, HGLOBAL*);
  int (*read)(KorrinFileAccessParam*, int, QKCharData*);
  int (*write)(KorrinFileAccessParam*, int, QKCharData*);
  int (*saveFont)(KorrinFileAccessParam*);
  void (*close)(KorrinFileAccessParam*);
};

// A QK character goes into the working font without a sync of its journal (the batch's
// UnsyncedScope): the working font is renamed over the output only once it is whole.
int LodrixWrite(KorrinFileAccessParam* access, int number, QKCharData* glyph) {
  int write = 0, flush = 0;
  Lodrix_SaveCharKXY_New(0, access, number, glyph, &write, &flush);
  std::memcpy(access->m_szCommand, "read ", 5);
  return write != 0 ? write : flush;
}

const FontLibrary kKerbol{Kerbol_OpenExistingFont, Kerbol_OpenFont,      Kerbol_GetRecIndex, Kerbol_GetCharKXYExact,
                          Kerbol_WriteCharKXYStatus, Kerbol_SaveFontStatus, Kerbol_CloseFont};
const FontLibrary kLodrix{Lodrix_OpenExistingFont, Lodrix_OpenFont,     Lodrix_GetRecIndex, Lodrix_GetCharKXYStatus,
                          LodrixWrite,             Lodrix_SaveFontStatus, Lodrix_CloseFont};

CString Text(UINT id) { return CString(AfxLoadString(id)); }

// A listing text with the character number for "%ld" and the path for "%1" (the path is
// never read as a format).
CString CharLine(UINT id, int number, const CString& path) {
  std::string text = AfxLoadString(id);
  if (const size_t at = text.find("%ld"); at != std::string::npos) text.replace(at, 3, std::to_string(number));
  return AfxFormatText(text.c_str(), path.GetString());
}

// The characters of the font's index, ascending.
std::vector<int> CharacterNumbers(const FontLibrary& lib, KorrinFileAccessParam& access, QKFontHeader& header) {
  std::vector<int> numbers;
  HGLOBAL index = nullptr;
  lib.recIndex(&access, &header, &index);
  if (!index) return numbers;
  const SIZE_T words = GlobalSize(index) / sizeof(std::int16_t);
  const int count = static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount));
  {
    HandleClass view(index, 1);
    const auto* w = static_cast<const std::int16_t*>(view.Lock());
    for (SIZE_T i = 0; w && i < static_cast<SIZE_T>(count) && 3 * i < words; ++i)
      numbers.push_back(static_cast<std::uint16_t>(w[3 * i]));
  }
  GlobalFree(index);
  return numbers;
}

// The glyph names of the layout table, by character number.
struct GlyphNames {
  explicit GlyphNames(const CString& path) {
    chalist_init(&table);
    if (path.IsEmpty() || chalist_read(path.GetString(), &table) != 0) return;
    number = chalist_find_key(table, "KorrinNum");
    name = chalist_find_key(table, "PSName");
    on = number > 0 && name > 0;
  }
  ~GlyphNames() { chalist_free(&table); }
  GlyphNames(const GlyphNames&) = delete;
  GlyphNames& operator=(const GlyphNames&) = delete;
  const char* Find(int n) const {
    if (!on) return nullptr;
    const std::int32_t key = n;
    std::int16_t count = 0;
    const char* result[1] = {nullptr};
    chalist_lookup(table, number, name, &key, &count, result, 1);
    return count > 0 && result[0] && *result[0] ? result[0] : nullptr;
  }
  CHALIST table{};
  int number = -1, name = -1;
  bool on = false;
};

bool SetPath(KorrinFileAccessParam& access, const CString& path) {
  if (path.GetLength() >= static_cast<int>(sizeof access.m_szFileName)) return false;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.GetString());
  return true;
}
}  // namespace

void CTolvaneDlg::SetFileTypeCreator(const CString& path, const char* type, const char* creator) {
  // Macintosh file tags: this system has none, the helper does nothing.
  set_mac_file_type(path.GetString(), type, creator);
}

void CTolvaneDlg::CheckBEFont(CString input, CString working, CString output, CString cha, int correct, int* result) {
  CheckFont(false, input, working, output, cha, correct, result);
}

void CTolvaneDlg::CheckQKFont(CString input, CString working, CString output, CString cha, int correct, int* result) {
  CheckFont(true, input, working, output, cha, correct, result);
}

void CTolvaneDlg::CheckStemsOfChar(QKCharData* glyph, int outlineModel, float emSquare, float* guides, int guideCount,
                                   int stemDirection, float stemWidth, int serifWidthDirection, float serifWidth,
                                   int serifLengthDirection, float serifLength, int /*correct: the check only reports*/,
                                   int (*callback)(int, const char*)) {
  const int points = glyph->PointCount();
  // The buffer holds every contour the area's length names (the copy takes that many).
  const int contours = std::max({0, static_cast<int>(glyph->m_nContours), (glyph->AreaLength() - 2) / 6});
  const int bytes = contours * 12 + 4;
  std::vector<std::int16_t> area(static_cast<std::size_t>(bytes / 2), 0);
  Jorrel_CopyContourHeader(glyph, area.data());
  if (points <= 0 || !glyph->m_hKinds || !glyph->m_hX || !glyph->m_hY) return;
  HandleClass k(glyph->m_hKinds, 1), x(glyph->m_hX, 1), y(glyph->m_hY, 1);
  const auto* kinds = static_cast<const std::int16_t*>(k.Lock());
  const auto* xs = static_cast<const float*>(x.Lock());
  const auto* ys = static_cast<const float*>(y.Lock());
  // Handles hold at least the glyph's points; a shorter one is not read past its end.
  if (!kinds || !xs || !ys || GlobalSize(glyph->m_hKinds) < static_cast<SIZE_T>(points) * sizeof(std::int16_t) ||
      GlobalSize(glyph->m_hX) < static_cast<SIZE_T>(points) * sizeof(float) ||
      GlobalSize(glyph->m_hY) < static_cast<SIZE_T>(points) * sizeof(float)) {
    if (callback) callback(0, "stems not checked: the character's points are incomplete");
    return;
  }
  check_stem_widths_(outlineModel, points, kinds, xs, ys, bytes, area.data(), emSquare, guides, guideCount,
                     stemDirection, stemWidth, serifWidthDirection, serifWidth, serifLengthDirection, serifLength,
                     callback);
}

void CTolvaneDlg::CheckFont(bool qk, CString input, CString working, CString output, CString cha, int correct,
                            int* result) {
  *result = 0;
  m_bCheckFailedInside = false;
  // The working font is written without syncs of its journal: it reaches the output only
  // whole, copied beside the output and renamed over it, so a crash leaves the output as
  // it was and at worst a working file in the temporary folder.
  const save_journal::UnsyncedScope unsynced;
  const FontLibrary& lib = qk ? kLodrix : kKerbol;
  tolvane::CheckOptionSet& options = qk ? m_qkOptions : m_beOptions;
  GlyphNames names(cha);

  // The source is only read: opened read-only, never created.
  KorrinFileAccessParam in;
  in.m_nContainerKind = 0;
  in.m_nUnit = 99;
  in.m_nCommandCode = 4;
  if (!SetPath(in, input)) {
    *result = 1;
    return;
  }
  in.AllocIOBuffer();
  QKFontHeader inHeader{};
  lib.openExisting(&in, &inHeader);
  if (in.m_nStatus != 0) {
    *result = in.m_nStatus;
    // Why the font does not open: not a font of this kind, empty, cut short at a byte.
    const std::string why = record_file::diagnose_file(input.GetString(), qk ? "QK" : "BE");
    if (!why.empty()) {
      CString text;
      text.Format("*** error: unable to open input file \"%s\": it %s ***", input.GetString(), why.c_str());
      WriteMessage(text, 1);
      m_bCheckFailedInside = true;
    }
    return;
  }
  const int body = static_cast<std::uint16_t>(inHeader.Word(QKFontHeader::kBodySize));
  CString line;
  line.Format(Text(tolvane::IDS_EM_SQUARE_LINE).GetString(), body);
  WriteMessage(line, 1);

  // Only what is corrected is written: the working font, made anew.
  KorrinFileAccessParam work;
  QKFontHeader workHeader{};
  if (correct) {
    work.m_nContainerKind = 0;
    work.m_nUnit = 98;
    work.m_nCommandCode = 1;
    std::remove(working.GetString());
    if (working.IsEmpty() || !SetPath(work, working)) {
      *result = 1;
      lib.close(&in);
      return;
    }
    work.AllocIOBuffer();
    lib.open(&work, &workHeader);
    if (work.m_nStatus != 0) {
      *result = work.m_nStatus;
      if (work.m_hIOBuffer) lib.close(&work);
      lib.close(&in);
      return;
    }
    std::memcpy(work.m_szCommand, "read ", 5);
    for (int w = QKFontHeader::kCapHeight; w <= QKFontHeader::kCharWidth; ++w) workHeader.Word(w) = inHeader.Word(w);
    CString dir, title, ext;
    DlgUtil::SplitPath(output, dir, title, ext);
    const CString name = title + ext;
    std::memset(workHeader.m_szFontName, 0, sizeof workHeader.m_szFontName);
    std::snprintf(workHeader.m_szFontName, 41, "%s", name.GetString());
    HandleClass buffer(work.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&workHeader, static_cast<short*>(buffer.Lock()));
  }

  float guides[4] = {0, 0, 0, 0};
  int guideCount = 0;
  if (options.AnyStemCheck() && GetGuideLines(&in, &inHeader, guides, &guideCount, 4, qk ? 1 : 0) == 0)
    WriteMessage(Text(tolvane::IDS_GUIDE_NOTE), 1);

  int stemDir = -1, serifWidthDir = -1, serifLengthDir = -1;
  float stemWidth = 0, serifWidth = 0, serifLength = 0;
  options.StemPair("StemWidth", stemDir, stemWidth);
  options.StemPair("SerifWidth", serifWidthDir, serifWidth);
  options.StemPair("SerifLength", serifLengthDir, serifLength);

  // Every character of the font's index is read; one that cannot be read ends the check
  // of the font as a failure, so a damaged or cut font never becomes the output.
  const std::vector<int> numbers = CharacterNumbers(lib, in, inHeader);
  QKCharData glyph;
  std::memcpy(in.m_szCommand, "read ", 5);
  for (const int number : numbers) {
    const int status = lib.read(&in, number, &glyph);
    if (status != 0 || static_cast<std::uint16_t>(glyph.m_header[3]) != number) {
      WriteMessage(CharLine(tolvane::IDS_CHAR_UNREADABLE, number, input), 1);
      *result = status != 0 ? status : 18;
      m_bCheckFailedInside = true;
      break;
    }
    const char* psName = names.Find(number);
    if (psName) line.Format("Processing Character %ld (%s)", static_cast<long>(number), psName);
    else line.Format("Processing Character %ld", static_cast<long>(number));
    WriteMessage(line, 1);

    CheckMarkList marks;
    int flags[tolvane::kFlagCount];
    float tolerances[tolvane::kToleranceCount];
    options.Flags(flags);
    options.Tolerances(tolerances);
    {
      HandleClass mx(marks.m_hMarkX, 1), my(marks.m_hMarkY, 1), mc(marks.m_hMarkCode, 1);
      auto* markX = static_cast<float*>(mx.Lock());
      auto* markY = static_cast<float*>(my.Lock());
      auto* markCode = static_cast<int*>(mc.Lock());
      int count = 0;
      if (options.AnyStemCheck())
        CheckStemsOfChar(&glyph, qk ? 0 : 1, static_cast<float>(body), guides, guideCount, stemDir, stemWidth,
                         serifWidthDir, serifWidth, serifLengthDir, serifLength, correct, CLogList::mproc);
      if (qk) {
        Corvex_ImproveBEPoints1(&glyph, tolerances, flags, markX, markY, markCode, &count, correct,
                                CLogList::mproc);
      } else {
        if (flags[tolvane::kExtremInsertFlag]) {
          const int before = glyph.PointCount();
          Mirvale_SetExtrema(&glyph, options.Float("ExtremTol"), markX, markY, markCode, &count, correct,
                             CLogList::mproc);
          if (correct && glyph.PointCount() > before) {
            line.Format("corrected by adding %ld points", static_cast<long>(glyph.PointCount() - before));
            WriteMessage(line, 1);
          }
          flags[tolvane::kExtremInsertFlag] = 0;
        }
        Mirvale_ImproveBEPoints1(&glyph, tolerances, flags, markX, markY, markCode, &count, correct,
                                 CLogList::mproc);
      }
      marks.m_nCount = count;
    }
    if (correct) {
      if (const int saved = lib.write(&work, number, &glyph); saved != 0) {
        WriteMessage(CharLine(tolvane::IDS_CHAR_UNSAVED, number, output), 1);
        *result = saved;
        m_bCheckFailedInside = true;
        break;
      }
    }
  }
  lib.close(&in);
  if (correct) {
    if (*result == 0) {
      if (const int saved = lib.saveFont(&work); saved != 0) {
        WriteMessage(AfxFormatText(Text(tolvane::IDS_FONT_UNSAVED).GetString(), output.GetString()), 1);
        *result = saved;
        m_bCheckFailedInside = true;
      }
    }
    lib.close(&work);
    if (*result == 0) SetFileTypeCreator(working, qk ? "QKFO" : "BEFO", qk ? "QKED" : "BEED");
  }
}
