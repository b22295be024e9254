// Batch>Import (Data Management): the dialog, the run-file parser and the copying of
// characters from a source font into the window's font.
#include "batch_import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "afx_filedlg.h"
#include "afx_input.h"
#include "corvex_transform.h"
#include "font_admin.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "velmora.h"

namespace {

// Works in two passes: the first call only measures, the second writes. A failed measurement
// (negative result) yields an empty string.
template <typename... A>
std::string Format(const char* fmt, A... args) {
  const int n = std::snprintf(nullptr, 0, fmt, args...);
  // One byte more than the text, because snprintf also writes a terminating zero; the final resize
  // drops it again.
  std::string out(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt, args...);
  out.resize(static_cast<std::size_t>(std::max(n, 0)));
  return out;
}

// substr shortens itself to what s holds, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()).compare(p) == 0; }
// True for an empty text as well, so callers that need at least one digit have to test for that
// themselves.
bool OnlyOf(std::string_view s, std::string_view allowed) { return s.find_first_not_of(allowed) == s.npos; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number whose digits start at s[i] (digits only; clamped so it cannot overflow).
long long DigitsAt(std::string_view s, std::size_t i) {
  long long v = 0;
  // Clamping after each digit keeps the next multiplication by ten far inside long long and lets
  // callers cast the result to int: "99999999999" gives 2147483647. No digit at s[i] gives 0.
  for (; i < s.size() && IsDigit(s[i]); ++i) v = std::min<long long>(v * 10 + (s[i] - '0'), INT_MAX);
  return v;
}
// The leading number of a piece as the C library reads it: blanks, a sign, digits (0
// when there are none).
long long LeadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  // The sign is consumed here so that DigitsAt starts on the digit: " -12" gives -12, while "- 12"
  // gives 0.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  const long long v = DigitsAt(s, i);
  return negative ? -v : v;
}

// Gives at least one piece, even for an empty text, and keeps empty pieces: "a,,b" becomes "a", ""
// and "b". The pieces are views into s, so the text behind s must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == s.npos ? s.npos : at - start));
    if (at == s.npos) break;
    start = at + 1;
  }
  return out;
}

// "65-90, 97 - 122, 200": false on a syntax error.
bool ParseGroups(std::string_view rest, std::vector<std::pair<int, int>>& groups) {
  // Groups are appended, which is how several chg lines of one run add up. The example above gives
  // (65,90), (97,122) and (200,200).
  if (!OnlyOf(rest, "0123456789-, ")) return false;
  for (std::string_view piece : Split(rest, ',')) {
    if (piece.empty()) continue;  // several commas in a row count as one
    if (!OnlyOf(piece, "0123456789- ")) return false;
    if (std::count(piece.begin(), piece.end(), '-') > 1) return false;
    const std::size_t digit = piece.find_first_of("0123456789");
    // A piece made only of blanks or a dash is an error, unlike the empty piece skipped above:
    // "65," passes, "65, " does not.
    if (digit == piece.npos) return false;
    const long long from = DigitsAt(piece, digit);
    // Without a second number the group is a single character, so "200" becomes (200,200) and
    // "65-" becomes (65,65).
    long long to = from;
    if (const std::size_t dash = piece.find('-'); dash != piece.npos) {
      const std::size_t after = piece.find_first_of("0123456789", dash + 1);
      if (after != piece.npos) to = DigitsAt(piece, after);
    }
    // Character numbers start at 1. The order of the two ends is not checked here; the import
    // swaps them when needed.
    if (from < 1 || to < 1) return false;
    groups.emplace_back(static_cast<int>(from), static_cast<int>(to));
  }
  return true;
}

bool ParseTargets(std::string_view rest, std::vector<int>& targets) {
  // Targets are matched to groups by position, so an empty piece is not skipped as in ParseGroups:
  // it reads as 0 and fails the range test, making "97,,48" a syntax error.
  if (!OnlyOf(rest, "0123456789, ")) return false;
  for (std::string_view piece : Split(rest, ',')) {
    const long long v = LeadingNumber(piece);
    if (v < 1) return false;
    targets.push_back(static_cast<int>(v));
  }
  return true;
}

bool ParseSwitch(std::string_view rest, int& value) {
  // The digit test is needed because LeadingNumber gives 0 for a text without digits, which would
  // otherwise pass as a valid switch value.
  if (!OnlyOf(rest, "0123456789-, ") || rest.find_first_of("0123456789") == rest.npos) return false;
  const long long v = LeadingNumber(rest);
  if (v != 0 && v != 1) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

// ------------------------------------------------------------------ run file

int ParseBatchRunText(const char* text, std::size_t size, const std::string& path, BatchRunList*& result,
                      std::string& message, std::FILE* echo) {
  message.clear();
  result = nullptr;
  BatchRunList* list = nullptr;
  bool inRun = false;
  int lineNumber = 0;
  const char* p = text;
  const char* end = text + size;
  // Hands over whatever list exists so far, so the caller has to free result after a failure too.
  auto fail = [&](std::string why) {
    message = std::move(why);
    result = list;
    return 1;
  };
  // A run is opened by its first keyword line rather than by a marker of its own. Comments, blank
  // lines and "end" are dealt with before this is called and so open nothing.
  auto begin = [&] {
    if (inRun) return;
    if (!list) list = new BatchRunList;
    list->runs.emplace_back();
    inRun = true;
  };
  bool stopped = false;
  while (p < end && !stopped) {
    // One line: up to CR, LF or CR LF, at most 1023 characters.
    const char* e = p;
    while (e < end && *e != '\r' && *e != '\n' && e - p < 1023) ++e;
    // A line of more than 1023 characters ends here without a line break being consumed; its
    // remainder is parsed as the next line and gets a line number of its own.
    const std::string lineText(p, e);
    if (e < end && *e == '\r') {
      // CR LF is taken as one break; counting it as two would put the line numbers in the messages
      // off.
      ++e;
      if (e < end && *e == '\n') ++e;
    } else if (e < end && *e == '\n') {
      ++e;
    }
    p = e;
    ++lineNumber;
    if (echo) std::fprintf(echo, "------------->%s\n", lineText.c_str());
    const std::string_view line(lineText);
    auto syntax = [&] {
      return fail(Format("Syntax error line number %d in %s: %s", lineNumber, path.c_str(), lineText.c_str()));
    };
    if (line.find_first_not_of(" \t") == line.npos) continue;
    // The blank after "c" matters: without it "cha", "chg" and "cts" would be taken for comments.
    // Keywords must start in the first column, as leading blanks are not removed.
    if (StartsWith(line, "c ") || line.compare("c") == 0) continue;
    if (StartsWith(line, "end")) {
      stopped = true;
      break;
    }
    begin();
    // This reference holds for the current line only, since opening another run can move the
    // vector's elements.
    BatchRun& run = list->runs.back();
    if (StartsWith(line, "input ")) {
      // The rest of the line is the path exactly as written, including any trailing blanks.
      run.sourcefile = lineText.substr(6);
    } else if (StartsWith(line, "output ")) {
      run.targetfile = lineText.substr(7);
    } else if (StartsWith(line, "run")) {
      // count holds completed runs only, so the run being closed is numbered one higher.
      const int number = list->count + 1;
      if (run.selection != 1 && run.selection != 3)
        return fail(Format("No character selection in run #%d in %s", number, path.c_str()));
      if (run.sourcefile.empty()) return fail(Format("No Fontfile selected in run #%d in %s", number, path.c_str()));
      // ImportFromDialog indexes targets by group number and relies on this check. Without a cts
      // line the test does not apply.
      if (run.selection == 3 && run.num_targets > 0 && run.num_targets != run.num_chargroups)
        return fail(Format("Character count mismatch (%d groups/ %d to's) in run #%d in %s", run.num_chargroups,
                           run.num_targets, number, path.c_str()));
      ++list->count;
      // The next keyword line now starts a fresh run with nothing carried over: source, selection
      // and switches have to be given again.
      inRun = false;
    } else if (StartsWith(line, "cha")) {
      // The selection made last wins: "cha" after "chg" copies everything and the groups are
      // ignored.
      run.selection = 1;
    } else if (StartsWith(line, "chg ")) {
      run.selection = 3;
      if (!ParseGroups(line.substr(4), run.chargroups)) return syntax();
      // Taken from the whole vector rather than from this line, so a second chg line raises the
      // count: two groups, then one, gives 3.
      run.num_chargroups = static_cast<int>(run.chargroups.size());
    } else if (StartsWith(line, "cts ")) {
      if (!ParseTargets(line.substr(4), run.targets)) return syntax();
      run.num_targets = static_cast<int>(run.targets.size());
    } else if (StartsWith(line, "ssc ") || StartsWith(line, "fbs ")) {
      // The first letter tells ssc from fbs below. A switch that is never given stays empty, which
      // the import treats differently from 0 for fbs.
      int value = 0;
      if (!ParseSwitch(line.substr(4), value))
        return fail(Format("Syntax error or value out of range line number %d in %s: %s", lineNumber, path.c_str(),
                           lineText.c_str()));
      (line[0] == 's' ? run.supersede : run.fit_to_targetgrid) = value;
    } else {
      return syntax();
    }
  }
  // A run not closed by "run" is dropped.
  if (list && inRun) list->runs.pop_back();
  // Also reached when the file holds keywords but no closing "run"; the list returned is then an
  // empty one.
  if (!list || list->count == 0) return fail(Format("No run commands found in %s", path.c_str()));
  result = list;
  return 0;
}

int ReadBatchRunFile(const char* path, BatchRunList*& result, std::string& message, std::FILE* echo) {
  result = nullptr;
  // A null path is treated as an empty one and ends in the "does not exist" message.
  const std::string p = path ? path : "";
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) {
    message = Format("File does not exist:%s", p.c_str());
    return 1;
  }
  if (::access(p.c_str(), R_OK) != 0) {
    message = Format("File does not readable:%s", p.c_str());
    return 1;
  }
  std::ifstream in(p, std::ios::binary);
  // The directory test is separate because opening a directory as a stream can succeed on some
  // systems.
  if (!in || S_ISDIR(st.st_mode)) {
    message = Format("Could not open :%s", p.c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseBatchRunText(text.data(), text.size(), p, result, message, echo);
}

void FreeBatchRunFile(BatchRunList*& list) {
  delete list;
  list = nullptr;
}

// ------------------------------------------------------------------ dialog

CDataManagementDlg::CDataManagementDlg(CWnd* parent)
    : editorkit::CDataManagementDlg({IDD_DATA_MANAGEMENT, "QK Files (*.qk)|*.qk|QI Files (*.qi)|*.qi||"}, parent) {}

// ------------------------------------------------------------------ import

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
  // above 127 have where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The source of one import: the window's own font, or a font opened for reading.
struct ImportSource {
  KorrinFileAccessParam own;
  // Points either at own or at the document's file record. Because it may point into this very
  // object, a copied ImportSource would refer to the original's record.
  KorrinFileAccessParam* record = nullptr;
  QKFontHeader header{};
  std::vector<int> numbers;  // the source index, in its order
  bool isOwn = false;
  bool open = false;
  ~ImportSource() {
    // Only a font opened by OpenSource is closed; the window's own font belongs to the document
    // and stays open.
    if (open && !isOwn) Lodrix_CloseFont(&own);
  }
};

// Whether a path names the document's own font: the same file, or the same name in
// another letter case when no other file has that name.
bool IsOwnFont(const std::string& path, const CVelmoraDoc* doc) {
  const std::string mine = doc->m_file.m_szFileName;
  if (path == mine) return true;
  // The error code overload makes a missing file compare as "not the same" instead of throwing.
  std::error_code ec;
  if (std::filesystem::equivalent(path, mine, ec)) return true;
  return Lower(path) == Lower(mine) && !std::filesystem::exists(path, ec);
}

bool OpenSource(ImportSource& s, const std::string& path, CVelmoraDoc* doc, bool own) {
  if (own) {
    s.isOwn = true;
    s.record = &doc->m_file;
    s.header = doc->m_header;
    // The list is held separately from the document, so characters saved during the import do not
    // change the loop that runs over it.
    s.numbers = doc->Numbers();
    s.open = true;
    return true;
  }
  // The record's field needs room for the terminating zero. A path that does not fit is refused,
  // since a shortened one could name another file.
  if (path.size() >= sizeof s.own.m_szFileName) return false;
  const std::string ext = Lower(std::filesystem::path(path).extension().string());
  s.own.m_nUnit = 31;
  s.own.m_nCommandCode = 4;  // the source is only read
  s.own.m_nContainerKind = ext == ".qi" ? 1 : 0;
  std::snprintf(s.own.m_szFileName, sizeof s.own.m_szFileName, "%s", path.c_str());
  s.own.AllocIOBuffer();
  Lodrix_OpenExistingFont(&s.own, &s.header);
  if (s.own.m_nStatus != 0) {
    // open is still false at this point, so the destructor will not close anything; for container
    // kind 0 the buffer is released here.
    if (s.own.m_nContainerKind == 0 && s.own.m_hIOBuffer) FreeHandle(&s.own.m_hIOBuffer);
    return false;
  }
  // Set before the index is read, so that the font is closed by the destructor even if no index
  // comes back.
  s.open = true;
  s.record = &s.own;
  HGLOBAL index = nullptr;
  Lodrix_GetRecIndex(&s.own, &s.header, &index);
  if (index) {
    // An index entry takes 6 bytes, three 16-bit words with the character number first. The
    // header's count is limited by the block's real size: 600 bytes give at most 100 entries.
    const int count = std::min<int>(static_cast<std::uint16_t>(s.header.Word(QKFontHeader::kCharCount)),
                                    static_cast<int>(GlobalSize(index) / 6));
    // This object lives only inside the braces, so it is gone before the index handle is freed
    // below.
    HandleClass lock(index, 1);
    const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
    for (int i = 0; w && i < count; ++i) s.numbers.push_back(w[3 * i]);
  }
  FreeHandle(&index);
  return true;
}

std::int16_t Cut16(float v) {
  if (!std::isfinite(v)) return 0;
  // Drops the fraction, limits the value to the 32-bit range (the upper bound is the largest float
  // below 2^31) and keeps the low 16 bits. 12.9 gives 12 and -12.9 gives -12, but 40000 wraps to
  // -25536.
  return static_cast<std::int16_t>(static_cast<std::int32_t>(std::clamp(std::trunc(v), -2147483648.0f, 2147483520.0f)));
}

// Copies the characters n of the source for which pick(n) gives a target number.
struct Copier {
  CVelmoraDoc* doc;
  // A reference, so the vector must outlive the copier. Copy never updates it: a number written by
  // one run does not count as present for a later one.
  const std::vector<char>& present;  // the target's characters before the import
  void Copy(ImportSource& s, int n, long long t, float f, bool supersede) {
    // Also keeps the index into present within its 65536 entries. t is wide enough that adding a
    // group's offset cannot wrap into the valid range.
    if (t < 1 || t > 65535) return;
    if (!supersede && present[static_cast<std::size_t>(t)]) return;
    QKCharData g;
    if (Lodrix_GetCharKXYStatus(s.record, n, &g) != 0) return;  // an unreadable character is not written
    Corvex_ScaleChar(&g, f, f, 0.0f, 0.0f, 0);
    auto& h = g.m_header;
    // The scaling call above is told not to touch the side bearings (last argument 0), so both are
    // scaled here: 45 at a factor of 0.5 becomes 22.
    h[9] = Cut16(static_cast<float>(h[9]) * f);
    h[11] = Cut16(static_cast<float>(h[11]) * f);
    // Must follow the two lines above, as it sums the scaled values: 40 + 500 + 60 gives 600.
    h[8] = static_cast<std::int16_t>(static_cast<std::uint16_t>(h[10]) + h[9] + h[11]);
    {
      int count = g.PointCount();
      HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
      const auto* kinds = static_cast<const short*>(k.Lock());
      const auto* xs = static_cast<const float*>(x.Lock());
      const auto* ys = static_cast<const float*>(y.Lock());
      float lo = 0, hi = 0;
      // If a block is missing or there are no points, h[12] to h[15] keep the values they had and
      // the edges below are worked out from those.
      if (kinds && xs && ys && count > 0) {
        // The point count is cut to what all three blocks can hold, so that no array is read past
        // its end.
        count = std::min<int>(count, static_cast<int>(std::min({GlobalSize(g.m_hKinds) / sizeof(short),
                                                                  GlobalSize(g.m_hX) / sizeof(float),
                                                                  GlobalSize(g.m_hY) / sizeof(float)})));
        coord_extent_(kinds, xs, count, lo, hi);
        h[12] = Cut16(lo), h[13] = Cut16(hi);
        coord_extent_(kinds, ys, count, lo, hi);
        h[14] = Cut16(lo), h[15] = Cut16(hi);
      }
    }
    // The file keeps the side bearings as the edges' distances from the outline.
    g.m_lLeftEdge = h[12] - h[9];
    // Both edges need the extents and bearings computed above. With an x extent of 50 to 450 and
    // bearings of 50 each, the left edge is 0 and the right edge 500.
    g.m_lRightEdge = h[13] + h[11];
    // The character was read under its source number; the header has to carry the number it is
    // saved under.
    h[3] = static_cast<std::int16_t>(t);
    Lodrix_SaveCharKXY(&doc->m_file, static_cast<int>(t), &g);
  }
};

float BodyRatio(const CVelmoraDoc* doc, const ImportSource& s) {
  const int target = fontadmin::BodySizeOf(doc->m_header.Word(QKFontHeader::kBodySize));
  const int source = fontadmin::BodySizeOf(s.header.Word(QKFontHeader::kBodySize));
  // Target over source: a body of 1000 filled from one of 2000 gives 0.5. Equal sizes give exactly
  // 1.0, which the dialog path compares against to decide whether to ask.
  return target == source ? 1.0f : static_cast<float>(target) / static_cast<float>(source);
}

bool AllDigits(const std::string& s) { return OnlyOf(s, "0123456789"); }

// The next element of a comma list (the comma dropped), or the whole rest.
std::string TakeElement(std::string& rest) {
  // "65-90,97" returns "65-90" and leaves "97". The last element leaves an empty rest, and an
  // empty rest keeps returning empty elements.
  const std::size_t at = rest.find(',');
  std::string e = rest.substr(0, at);
  rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
  return e;
}

long long Number(const std::string& digits) { return DigitsAt(digits, 0); }

// The message of a source that cannot be opened; a path too long for the file record
// says so.
std::string OpenError(const std::string& path) {
  std::string m = Format("Error during open %s", path.c_str());
  if (path.size() >= sizeof(KorrinFileAccessParam::m_szFileName)) m += " (the path is longer than 259 characters)";
  return m;
}

}  // namespace

void FontAdminFrm::OnBatchImport() {
  if (!m_pFontDoc) return;
  CDataManagementDlg dlg(nullptr);
  if (dlg.DoModal() != IDOK) return;
  ImportFromDialog(dlg);
}

void FontAdminFrm::ImportFromDialog(CDataManagementDlg& dlg) {
  CVelmoraDoc* doc = m_pFontDoc;
  if (!doc || doc->m_bReadOnly) return;
  std::vector<char> present(65536, 0);
  // Filled once, before anything is copied, so "already present" refers to the font as it was when
  // the import began.
  for (int n : doc->Numbers()) present[static_cast<std::uint16_t>(n)] = 1;
  Copier copier{doc, present};
  const std::string batchFile = dlg.m_strBatchFile.str();
  if (!batchFile.empty()) {
    BatchRunList* list = nullptr;
    std::string message;
    // The whole run file is parsed before the first copy, so an error in its last line leaves the
    // font unchanged.
    const int status = ReadBatchRunFile(batchFile.c_str(), list, message, stdout);
    std::fprintf(stdout, "status %d errmsg %s \n", status, message.c_str());
    std::fflush(stdout);
    if (status != 0) {
      FreeBatchRunFile(list);
      AfxMessageBox(message, MB_OK);
      return;
    }
    {
      CWaitCursor wait;
      for (const BatchRun& run : list->runs) {
        // Declared inside the loop so that each source is closed before the next run opens its
        // own.
        ImportSource source;
        if (!OpenSource(source, run.sourcefile, doc, IsOwnFont(run.sourcefile, doc))) {
          AfxMessageBox(OpenError(run.sourcefile), MB_OK);
          continue;
        }
        // Only an explicit "fbs 0" keeps the original size; a missing switch scales like "fbs 1".
        // Unlike the dialog path, no question is asked.
        const float f = run.fit_to_targetgrid && *run.fit_to_targetgrid == 0 ? 1.0f : BodyRatio(doc, source);
        const bool supersede = run.supersede && *run.supersede == 1;
        if (run.selection == 1) {
          for (int n : source.numbers) copier.Copy(source, n, n, f, supersede);
        } else {
          for (std::size_t g = 0; g < run.chargroups.size(); ++g) {
            int from = run.chargroups[g].first, to = run.chargroups[g].second;
            const long long T = run.num_targets > 0 ? run.targets[g] : from;
            if (to < from) std::swap(from, to);
            // The group 65-90 with target 97 has an offset of 32, so 65 goes to 97 and 90 to 122.
            const long long offset = T - from;
            // Walks the source's index rather than the range, so numbers the source lacks are
            // passed over and a huge range costs nothing extra.
            for (int n : source.numbers)
              if (from <= n && n <= to) copier.Copy(source, n, n + offset, f, supersede);
          }
        }
      }
    }
    FreeBatchRunFile(list);
    AfxMessageBox("Batch job is done.", MB_OK | MB_ICONINFORMATION);
  } else {
    const std::string path = dlg.m_strSourceFile.str();
    ImportSource source;
    // An empty source field means the window's own font.
    if (!OpenSource(source, path, doc, path.empty() || IsOwnFont(path, doc))) {
      AfxMessageBox(OpenError(path), MB_OK);
      return;
    }
    auto factor = [&] {
      const float ratio = BodyRatio(doc, source);
      if (ratio == 1.0f) return 1.0f;
      return AfxMessageBox("This font has a different body size, scale the characters ?", MB_YESNO) == IDYES
                 ? ratio
                 : 1.0f;
    };
    const bool supersede = dlg.m_bSupersede != 0;
    if (dlg.m_nCharacterChoice == 0) {
      // Asked before the wait cursor is set, so the question does not appear under it.
      const float f = factor();
      CWaitCursor wait;
      for (int n : source.numbers) copier.Copy(source, n, n, f, supersede);
    } else {
      std::string in = dlg.m_strInputGroups.str(), targets = dlg.m_strTargetGroups.str();
      while (!in.empty()) {
        const std::string element = TakeElement(in);
        // One target is taken for every input element, before empty or malformed elements are
        // skipped, which keeps both lists in step. When the targets run out, the remaining groups
        // keep their numbers.
        const std::string target = TakeElement(targets);
        if (element.empty()) continue;  // two commas in a row
        const bool hasTarget = !target.empty() && AllDigits(target);
        const std::size_t dash = element.find('-');
        const std::string lo = element.substr(0, dash);
        // A single number serves as both ends. With a second dash, as in "65-90-95", hi is "90-95"
        // and the element is skipped by the digit test.
        const std::string hi = dash == std::string::npos ? element : element.substr(dash + 1);
        if (!AllDigits(lo) || !AllDigits(hi)) continue;  // such as A-Z, or blanks around the '-'
        long long from = Number(lo), to = Number(hi);
        if (to < from) std::swap(from, to);
        // Placed after the checks, so a skipped element raises no question. It is asked again for
        // each remaining group while the body sizes differ.
        const float f = factor();
        const long long offset = hasTarget ? Number(target) - from : 0;
        CWaitCursor wait;
        for (int n : source.numbers)
          if (from <= n && n <= to) copier.Copy(source, n, n + offset, f, supersede);
      }
    }
  }
  // The window's font is opened again and the font view shows its characters from the top.
  ReopenFont();
  if (m_pClient) {
    std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 1);
    m_pClient->Invalidate(TRUE);
  }
}
