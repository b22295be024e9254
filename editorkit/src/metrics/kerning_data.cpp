// The kerning store: AFM and feature files, pair matching, glyph classes.
#include "kerning_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "heptal.h"
#include "ui_services.h"
#include "whole_file.h"

namespace {
// One byte of the name field is kept for the terminator.
constexpr std::size_t kNameRoom = sizeof(KernPair::left) - 1;  // 19 characters

// The next line of the text from pos: its characters up to the first CR or LF, and the
// position after its line break (one CR, LF, CR LF or LF CR).
std::string_view NextLine(const std::string& text, std::size_t& pos) {
  const std::size_t start = pos;
  std::size_t end = start;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  pos = end;
  if (pos < text.size()) {
    const char first = text[pos++];
    // Only a differing second character belongs to the same break. "a\n\nb" therefore gives "a",
    // an empty line and "b", and blank lines survive a rewrite.
    if (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n') && text[pos] != first) ++pos;
  }
  // The view points into the text, so it must not outlive the text or any change to it.
  return std::string_view(text).substr(start, end - start);
}

std::string_view Trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// The word must end at a blank or at the end of the line: "StartKernPairs 12" matches,
// "StartKernPairs0" does not.
bool StartsWord(std::string_view t, std::string_view word) {
  return t.substr(0, word.size()) == word && (t.size() == word.size() || t[word.size()] == ' ' || t[word.size()] == '\t');
}

// The blank-separated words of a line, at most max of them; the count of words found
// (max + 1 when there are more).
std::size_t Words(std::string_view s, std::string_view* out, std::size_t max) {
  std::size_t n = 0, i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) {
      // Reporting one more than max lets a parser that wants exactly four words reject a line of
      // five.
      if (n == max) return max + 1;
      out[n++] = s.substr(i, j - i);
    }
    i = j;
  }
  return n;
}

// A name a record holds: 1 to 19 printable characters.
bool NameFits(std::string_view name) {
  if (name.empty() || name.size() > kNameRoom) return false;
  // Reading the bytes as unsigned lets those from 0x80 up pass; as negative characters they would
  // fail the test for control codes.
  for (unsigned char c : name)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

// A kerning value: a number that fills the word (an AFM value may have a fraction, which
// is cut toward zero), within 32 bits.
bool ParseValue(std::string_view word, bool fraction, std::int32_t& value) {
  char buf[64];
  if (word.empty() || word.size() >= sizeof buf) return false;
  std::memcpy(buf, word.data(), word.size());
  buf[word.size()] = '\0';
  char* end = nullptr;
  // strtod and strtoll set errno on a range error but do not clear it on success, so an old value
  // would make a good number fail.
  errno = 0;
  if (fraction) {
    const double v = std::strtod(buf, &end);
    // The end pointer must reach the terminator, so "12x" is refused, while "-12.7" passes and is
    // stored as -12.
    if (*end != '\0' || errno != 0 || !std::isfinite(v) || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(std::trunc(v));
    return true;
  }
  const long long v = std::strtoll(buf, &end, 10);
  if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

// Copies without a length check: both names must have passed NameFits. The record should start
// zero-filled, because IsModified compares whole records, bytes behind the terminators included.
void SetNames(KernPair& pair, std::string_view left, std::string_view right) {
  std::memcpy(pair.left, left.data(), left.size());
  pair.left[left.size()] = '\0';
  std::memcpy(pair.right, right.data(), right.size());
  pair.right[right.size()] = '\0';
}

// "KPX left right value".
bool ParseKpx(std::string_view line, KernPair& pair) {
  std::string_view w[4];
  if (Words(line, w, 4) != 4 || w[0] != "KPX" || !NameFits(w[1]) || !NameFits(w[2])) return false;
  if (!ParseValue(w[3], true, pair.value)) return false;
  SetNames(pair, w[1], w[2]);
  return true;
}

// "pos left right value;" with plain glyph or class names.
bool ParsePos(std::string_view line, KernPair& pair) {
  std::string_view t = Trimmed(line);
  // The semicolon must be the last character, so a rule with a comment after it is not taken as a
  // pair and stays in the block as plain text.
  if (t.empty() || t.back() != ';') return false;
  t.remove_suffix(1);
  std::string_view w[4];
  if (Words(t, w, 4) != 4 || w[0] != "pos") return false;
  for (int i : {1, 2}) {
    const std::string_view n = w[i];
    // These characters mark inline classes, contextual rules and the like, which a record cannot
    // express. '@' is allowed, so named classes pass.
    if (!NameFits(n) || n.find_first_of("[]'<>;#") != std::string_view::npos) return false;
  }
  if (!ParseValue(w[3], false, pair.value)) return false;
  SetNames(pair, w[1], w[2]);
  return true;
}

// A missing file is not read-only, which lets the writers create one. The mode bits are tested as
// well because access reports write permission to a privileged user even when no write bit is set.
bool IsReadOnly(const char* path) {
  struct stat st {};
  if (::stat(path, &st) != 0) return false;
  return ::access(path, W_OK) != 0 || (st.st_mode & 0222) == 0;
}

// The zero byte keeps the two names apart; without it "ab" with "c" and "a" with "bc" would share
// one key.
std::string Key(const char* left, const char* right) {
  std::string k(left ? left : "");
  k.push_back('\0');
  k += right ? right : "";
  return k;
}

// Does nothing to an empty text, so output never starts with a blank line on this account.
void EndLine(std::string& out) {
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out.push_back('\n');
}
}  // namespace

KerningData::KerningData() = default;

// The question has to come before Clear, since saving needs the pairs and the block.
KerningData::~KerningData() {
  if (IsModified()) AskSave();
  Clear();
}

// Drops the contents but leaves the path and the file kind; CloseFile resets the kind itself.
void KerningData::Clear() {
  if (m_hPairs) GlobalFree(m_hPairs);
  if (m_hHeaderText) GlobalFree(m_hHeaderText);
  m_hPairs = m_hHeaderText = nullptr;
  m_block.clear();
  m_readValues.clear();
  m_pairLines.clear();
  m_strTrailer.clear();
  m_bEndMark = false;
  m_pairIndex.clear();
  m_nIndexed = 0;
  m_classOf.clear();
  m_bClassesIndexed = false;
  m_stored.clear();
}

// Takes the snapshot that IsModified compares with. It has to run after the pairs and the header
// are in place, as the indexes are built from them.
void KerningData::KeepStored() {
  m_stored.resize(static_cast<std::size_t>(PairCount()));
  for (std::size_t i = 0; i < m_stored.size(); ++i) m_stored[i] = Pair(static_cast<int>(i));
  // Every drawing looks the pairs and the members' classes up by name: they are
  // indexed here, when the file was read (or written), not at the first drawing.
  IndexPairs();
  if (m_nFileKind == 2) IndexClasses();
}

// Compares contents instead of keeping a flag, so a value changed and then set back does not count
// as a modification.
bool KerningData::IsModified() const {
  if (m_nFileKind != 1 && m_nFileKind != 2) return false;
  if (static_cast<std::size_t>(PairCount()) != m_stored.size()) return true;
  for (std::size_t i = 0; i < m_stored.size(); ++i) {
    const KernPair now = Pair(static_cast<int>(i));
    if (std::memcmp(&m_stored[i], &now, sizeof now) != 0) return true;
  }
  return false;
}

int KerningData::CloseFile() {
  AskSave();
  Clear();
  m_nFileKind = -1;
  return 0;
}

// The previous contents are replaced only after the whole file has been read, so a failure leaves
// them usable. Success discards them without asking: unsaved changes must be dealt with before a
// read.
int KerningData::ReadFile(const char* path, int kind, std::string& text) {
  if (!path || !*path || IsReadOnly(path)) return -1;
  std::FILE* f = std::fopen(path, "r+b");
  if (!f) return -1;
  std::string data;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return -1;
  m_szPath = path;
  m_nFileKind = kind;
  Clear();
  text.swap(data);
  return 0;
}

void KerningData::SetHeader(const std::string& text) {
  if (text.empty()) return;
  // HeaderText takes the block's size as the length of the text, so no terminator is stored and
  // the size must be exact.
  m_hHeaderText = GlobalAlloc(GHND, text.size());
  HandleClass h(m_hHeaderText, 1);
  std::memcpy(h.Lock(), text.data(), text.size());
}

std::string KerningData::HeaderText() const {
  if (!m_hHeaderText) return std::string();
  HandleClass h(m_hHeaderText, 1);
  return std::string(static_cast<const char*>(h.Lock()), GlobalSize(m_hHeaderText));
}

// Splits the file into header, kerning block and trailer, which WriteAFM joins again in that
// order.
int KerningData::ReadAFM(const char* path) {
  std::string text;
  if (ReadFile(path, 1, text) != 0) return -1;
  const std::size_t p = text.find("StartKernData");
  if (p != std::string::npos) {
    SetHeader(text.substr(0, p));
    ParseAfmBlock(text, p);
  } else {
    // Without a kerning block the header ends before EndFontMetrics and the trailer starts there,
    // so that WriteAFM can put a new block between them. If the mark is missing too, the whole
    // text is header.
    const std::size_t q = text.find("EndFontMetrics");
    SetHeader(text.substr(0, q));
    if (q != std::string::npos) {
      m_strTrailer = text.substr(q);
      m_bEndMark = true;
    }
  }
  KeepStored();
  return 0;
}

void KerningData::ParseAfmBlock(const std::string& text, std::size_t start) {
  std::vector<KernPair> pairs;
  std::size_t pos = start, end = text.size();
  // The end position follows the last line taken into the block, and whatever lies behind it
  // becomes the trailer. A file that breaks off inside the block thus leaves an empty trailer.
  bool counted = false, ended = false;
  for (bool first = true; pos < text.size(); first = false) {
    const std::size_t lineStart = pos;
    const std::string_view line = NextLine(text, pos);
    const std::string_view t = Trimmed(line);
    KernPair pair{};
    if (first) {
      m_block.push_back({Line::Kept, -1, std::string(line)});
    } else if (t.substr(0, 14) == "EndFontMetrics") {
      end = lineStart;  // a block without its end line: the rest follows it
      break;
    } else if (t.substr(0, 11) == "EndKernData") {
      m_block.push_back({Line::EndBlock, -1, std::string(line)});
      end = pos;
      break;
    } else if (!counted && StartsWord(t, "StartKernPairs")) {
      counted = true;
      m_block.push_back({Line::PairCount, -1, std::string(line)});
    } else if (!ended && t.substr(0, 12) == "EndKernPairs") {
      ended = true;
      m_block.push_back({Line::EndPairs, -1, std::string(line)});
    } else {
      // A line that does not parse as a pair is still stored as text, so it survives the rewrite
      // in its place.
      AddBlockLine(line, ParseKpx(t, pair) ? &pair : nullptr, pairs);
    }
    end = pos;
  }
  m_strTrailer = text.substr(end);
  // Remembers whether the closing mark exists, because WriteAFM adds one only when it does not.
  m_bEndMark = m_strTrailer.find("EndFontMetrics") != std::string::npos;
  StorePairs(pairs);
}

int KerningData::ReadFeatureFile(const char* path) {
  std::string text;
  if (ReadFile(path, 2, text) != 0) return -1;
  const std::size_t p = text.find("feature kern ");
  if (p == std::string::npos) {
    // With no kern feature the whole file is header. Its glyph classes can still be indexed, and
    // the block stays empty.
    SetHeader(text);
    KeepStored();
    return 0;
  }
  SetHeader(text.substr(0, p));
  ParseFeatureBlock(text, p);
  KeepStored();
  return 0;
}

void KerningData::ParseFeatureBlock(const std::string& text, std::size_t start) {
  std::vector<KernPair> pairs;
  std::size_t pos = start, end = text.size();
  for (bool first = true; pos < text.size(); first = false) {
    const std::string_view line = NextLine(text, pos);
    const std::string_view t = Trimmed(line);
    KernPair pair{};
    if (first) {
      m_block.push_back({Line::Open, -1, std::string(line)});
      // Such a feature is stored as a single Open line without pairs; WriteFeatureFile looks for
      // the brace again to recognise it.
      if (line.find('}') != std::string_view::npos) {  // the whole feature on one line
        end = pos;
        break;
      }
    } else if (!t.empty() && t[0] == '}' && t.find("kern") != std::string_view::npos) {
      m_block.push_back({Line::Close, -1, std::string(line)});
      end = pos;
      break;
    } else {
      AddBlockLine(line, ParsePos(t, pair) ? &pair : nullptr, pairs);
    }
    end = pos;
  }
  m_strTrailer = text.substr(end);
  StorePairs(pairs);
}

void KerningData::AddBlockLine(std::string_view line, const KernPair* pair, std::vector<KernPair>& pairs) {
  if (!pair) {
    m_block.push_back({Line::Kept, -1, std::string(line)});
    return;
  }
  // The size before the push is the index the pair is about to get, so the line must be added
  // first.
  m_block.push_back({Line::Pair, static_cast<int>(pairs.size()), std::string(line)});
  pairs.push_back(*pair);
}

void KerningData::StorePairs(const std::vector<KernPair>& pairs) {
  if (!pairs.empty()) {
    m_hPairs = GlobalAlloc(GHND, pairs.size() * sizeof(KernPair));
    HandleClass h(m_hPairs, 1);
    std::memcpy(h.Lock(), pairs.data(), pairs.size() * sizeof(KernPair));
  }
  // These values let PairLine tell edited pairs from untouched ones, and their number marks where
  // pairs added after reading begin.
  for (const KernPair& k : pairs) m_readValues.push_back(k.value);
  m_pairLines.assign(pairs.size(), 0);
  for (std::size_t i = 0; i < m_block.size(); ++i)
    if (m_block[i].kind == Line::Pair) m_pairLines[static_cast<std::size_t>(m_block[i].pair)] = i;
}

// No count is stored: it follows from the block's size, so the block must always be an exact
// multiple of the record size.
int KerningData::PairCount() const {
  return m_hPairs ? static_cast<int>(GlobalSize(m_hPairs) / sizeof(KernPair)) : 0;
}

// Returns a copy, so changing it does not change the store. A bad index gives a zero-filled record
// with empty names.
KernPair KerningData::Pair(int index) const {
  KernPair p{};
  if (index < 0 || index >= PairCount()) return p;
  HandleClass h(m_hPairs, 1);
  std::memcpy(&p, static_cast<const char*>(h.Lock()) + static_cast<std::size_t>(index) * sizeof(KernPair), sizeof p);
  p.left[kNameRoom] = p.right[kNameRoom] = '\0';
  return p;
}

// Only the value is overwritten. The names stay, so the pair index remains valid and IsModified
// notices the edit.
void KerningData::SetPairValue(int index, std::int32_t value) {
  if (index < 0 || index >= PairCount()) return;
  HandleClass h(m_hPairs, 1);
  std::memcpy(static_cast<char*>(h.Lock()) + static_cast<std::size_t>(index) * sizeof(KernPair) +
                  offsetof(KernPair, value),
              &value, sizeof value);
}

// A pair whose value is unchanged is written with its original text, keeping spacing and
// fractions. "KPX A V -70.4" is held as -70 and written back as it was; set to -80 it becomes "KPX
// A V -80".
std::string KerningData::PairLine(int index) const {
  const KernPair p = Pair(index);
  if (index < static_cast<int>(m_readValues.size()) && p.value == m_readValues[static_cast<std::size_t>(index)])
    return m_block[m_pairLines[static_cast<std::size_t>(index)]].text + "\n";
  char line[128];
  if (m_nFileKind == 2) std::snprintf(line, sizeof line, "pos %s %s %ld;\n", p.left, p.right, static_cast<long>(p.value));
  else std::snprintf(line, sizeof line, "KPX %s %s %ld\n", p.left, p.right, static_cast<long>(p.value));
  return line;
}

int KerningData::WriteText(const char* path, const std::string& text) {
  if (!path || !*path || IsReadOnly(path)) return -1;
  return whole_file::write_file(path, text.data(), text.size()) ? 0 : -1;
}

// Rebuilds the file from header, block and trailer. Pairs from index read onward were added later
// and have no line of their own, so they are inserted where the pair section ends.
int KerningData::WriteAFM(const char* path) {
  const int count = PairCount();
  const int read = static_cast<int>(m_readValues.size());
  std::string out = HeaderText();
  auto newPairs = [&] {
    std::string s;
    for (int i = read; i < count; ++i) s += PairLine(i);
    return s;
  };
  // The count covers every kerning line of the block: the pairs and the pair lines
  // carried over as they are (KPY lines, names too long for a record).
  long lines = count;
  for (const BlockLine& l : m_block) {
    if (l.kind != Line::Kept) continue;
    std::string_view w[1];
    // Words returns 2 here for a line of several words, as the limit is 1, hence the test for at
    // least one. The first word is filled in either way.
    if (Words(l.text, w, 1) >= 1 && (w[0] == "KP" || w[0] == "KPH" || w[0] == "KPX" || w[0] == "KPY")) ++lines;
  }
  auto countLine = [&] {
    char line[64];
    std::snprintf(line, sizeof line, "StartKernPairs %ld\n", lines);
    return std::string(line);
  };
  if (!m_block.empty()) {
    bool added = false, hasCount = false;
    for (const BlockLine& l : m_block) hasCount = hasCount || l.kind == Line::PairCount;
    // Called at each place where new pairs could go; the flag lets only the first call insert
    // them. A block without a count line gets a StartKernPairs section of its own for them.
    auto addNew = [&] {
      if (added || read == count) return;
      out += hasCount ? newPairs() : countLine() + newPairs() + "EndKernPairs\n";
      added = true;
    };
    for (const BlockLine& l : m_block) {
      switch (l.kind) {
        case Line::Pair: out += PairLine(l.pair); break;
        case Line::PairCount: out += countLine(); break;
        case Line::EndPairs: addNew(); out += l.text + "\n"; break;
        case Line::EndBlock: addNew(); out += l.text + "\n"; break;
        default: out += l.text + "\n"; break;
      }
    }
    // Catches a block that broke off before any end line, where neither case above has run.
    addNew();
  } else if (count > 0) {
    // With no block in the file each pair is a new one, so a complete block is written after the
    // header.
    EndLine(out);
    out += "StartKernData\n" + countLine() + newPairs() + "EndKernPairs\nEndKernData\n";
  }
  if (!m_strTrailer.empty()) {
    out += m_strTrailer;
  }
  if (!m_bEndMark) {
    EndLine(out);
    out += "EndFontMetrics\n";
  }
  return Written(path, WriteText(path, out));
}

// New pairs go before the closing line of the kern feature. A file without one gets a new feature
// after its header, even when there are no pairs.
int KerningData::WriteFeatureFile(const char* path) {
  const int count = PairCount();
  const int read = static_cast<int>(m_readValues.size());
  std::string out = HeaderText();
  auto newPairs = [&] {
    std::string s;
    for (int i = read; i < count; ++i) s += PairLine(i);
    return s;
  };
  bool closed = false, oneLine = false;
  for (const BlockLine& l : m_block) {
    closed = closed || l.kind == Line::Close;
    oneLine = oneLine || (l.kind == Line::Open && l.text.find('}') != std::string::npos);
  }
  if (m_block.empty()) {
    EndLine(out);
    out += "feature kern {\n" + newPairs() + "} kern;\n";
  } else {
    // A feature written on one line holds no pairs of ours: new pairs go into a kern
    // feature of their own before it.
    if (oneLine && read < count) {
      EndLine(out);
      out += "feature kern {\n" + newPairs() + "} kern;\n";
    }
    for (const BlockLine& l : m_block) {
      if (l.kind == Line::Pair) out += PairLine(l.pair);
      else if (l.kind == Line::Close) out += newPairs() + l.text + "\n";
      else out += l.text + "\n";
    }
    // The feature ran to the end of the file without its closing line, so the new pairs and the
    // missing close are added here.
    if (!oneLine && !closed) {
      out += newPairs() + "} kern;\n";
    }
  }
  out += m_strTrailer;
  return Written(path, WriteText(path, out));
}

// Writing to another path leaves the snapshot alone, so the store still counts as modified against
// its own file. The block and the read values are not renewed even after a save; later writes go
// on from the lines as first read.
int KerningData::Written(const char* path, int result) {
  // Saved into its own file: the pairs are what the file holds.
  if (result == 0 && path && m_szPath == path) KeepStored();
  return result;
}

// IDYES means saved and IDNO means nothing to save or declined. IDCANCEL covers both a cancelled
// question and a failed save, so a caller that stops on it loses no changes.
int KerningData::AskSaveChanges() {
  if (!IsModified()) return IDNO;
  const bool afm = m_nFileKind == 1;
  const std::string question = (afm ? "Save Kerning Data to AFM file " : "Save Feature File ") + m_szPath + " ?";
  const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer != IDYES) return answer == IDNO ? IDNO : IDCANCEL;
  if ((afm ? WriteAFM(m_szPath.c_str()) : WriteFeatureFile(m_szPath.c_str())) != 0) {
    AfxMessageBox("Failed to save " + m_szPath + " ! The file is left as it was.", MB_OK | MB_ICONEXCLAMATION);
    return IDCANCEL;
  }
  return IDYES;
}

// Does not test for changes itself; the destructor does that before calling. The result is 0
// whether the file was saved, declined or failed to save.
int KerningData::AskSave() {
  if (m_nFileKind != 1 && m_nFileKind != 2) return 0;
  const bool afm = m_nFileKind == 1;
  const std::string question = (afm ? "Save Kerning Data to AFM file " : "Save Feature File ") + m_szPath + " ?";
  if (AfxMessageBox(question, MB_OKCANCEL) != IDOK) return 0;
  const int result = afm ? WriteAFM(m_szPath.c_str()) : WriteFeatureFile(m_szPath.c_str());
  if (result != 0)
    AfxMessageBox("Failed to save " + m_szPath + " ! The file is left as it was.", MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

// ------------------------------------------------------------------ matching

void KerningData::IndexPairs() {
  const int count = PairCount();
  // Normally only pairs added since the last call are indexed: with 500 indexed and 501 present,
  // just number 500 is read. Fewer pairs than indexed means the old positions no longer hold, so
  // the index is rebuilt.
  if (count < m_nIndexed) {
    m_pairIndex.clear();
    m_nIndexed = 0;
  }
  for (int i = m_nIndexed; i < count; ++i) {
    const KernPair p = Pair(i);
    m_pairIndex.emplace(Key(p.left, p.right), i);  // the first of equal pairs stays
  }
  m_nIndexed = count;
}

// Scans the header once per file. "@A = [A Aacute];" maps A and Aacute to "@A".
void KerningData::IndexClasses() {
  if (m_bClassesIndexed) return;
  m_bClassesIndexed = true;
  m_classOf.clear();
  const std::string text = HeaderText();
  std::string current;  // the class in force goes on across lines
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string_view line = NextLine(text, pos);
    std::size_t i = 0;
    while (i < line.size()) {
      auto separator = [](char c) { return c == ' ' || c == '\t' || c == '=' || c == ';' || c == '[' || c == ']'; };
      while (i < line.size() && separator(line[i])) ++i;
      std::size_t j = i;
      while (j < line.size() && !separator(line[j])) ++j;
      if (j == i) break;
      const std::string token(line.substr(i, j - i));
      i = j;
      // The token is entered before it can become the current class, so a class name is mapped to
      // the class before it. The first entry of a name wins, and names ahead of any class map to
      // an empty text.
      m_classOf.emplace(token, current);
      if (token[0] == '#') break;
      if (token[0] == '@') current = token;
    }
  }
}

// The buffer must hold 20 bytes. It is left untouched when the glyph is unknown or the class name
// is too long, so the caller has to clear it beforehand.
void KerningData::FindGlyphClass(const char* glyph, char* out) {
  if (!glyph || !out || !*glyph) return;
  IndexClasses();
  const auto it = m_classOf.find(glyph);
  if (it != m_classOf.end() && it->second.size() <= kNameRoom)
    std::memcpy(out, it->second.c_str(), it->second.size() + 1);
}

// Tries up to four combinations of glyph and class and returns the lowest index, so file order
// decides and not how specific the match is: a class pair at 3 wins over a glyph pair at 10. Null
// or empty names are skipped.
int KerningData::FindClassPair(const char* glyph1, const char* class1, const char* glyph2, const char* class2) {
  IndexPairs();
  int best = -1;
  const char* lefts[2] = {glyph1, class1};
  const char* rights[2] = {glyph2, class2};
  for (const char* l : lefts) {
    if (!l || !*l) continue;
    for (const char* r : rights) {
      if (!r || !*r) continue;
      const auto it = m_pairIndex.find(Key(l, r));
      if (it != m_pairIndex.end() && (best < 0 || it->second < best)) best = it->second;
    }
  }
  return best;
}

std::int32_t KerningData::GetClassKernValue(const char* glyph1, const char* class1, const char* glyph2,
                                            const char* class2) {
  const int i = FindClassPair(glyph1, class1, glyph2, class2);
  return i < 0 ? 0 : Pair(i).value;
}

// AFM pairs match by exact names only; feature files also match through the classes of both
// glyphs. With no file open the result is -1.
int KerningData::FindPair(const char* left, const char* right) {
  if (m_nFileKind == 1) {
    IndexPairs();
    const auto it = m_pairIndex.find(Key(left, right));
    return it == m_pairIndex.end() ? -1 : it->second;
  }
  if (m_nFileKind == 2) {
    char c1[20] = {}, c2[20] = {};
    FindGlyphClass(left, c1);
    FindGlyphClass(right, c2);
    return FindClassPair(left, c1, right, c2);
  }
  return -1;
}

// A missing pair and a pair of value 0 both give 0; FindPair tells them apart.
std::int32_t KerningData::GetKernValue(const char* left, const char* right) {
  const int i = FindPair(left, right);
  return i < 0 ? 0 : Pair(i).value;
}

// Names over 19 characters are refused, because cutting them could name another glyph. The new
// pair starts at 0 and its index serves SetPairValue. Existing pairs are not checked: with a
// duplicate, lookups keep finding the earlier one.
int KerningData::AddPair(const char* left, const char* right) {
  if (!left || !right || std::strlen(left) > kNameRoom || std::strlen(right) > kNameRoom) return -1;
  return AppendRecord(left, right, 0);
}

// Grows the block by one record, which also raises PairCount. The pair index is not touched here;
// the next lookup picks the record up.
int KerningData::AppendRecord(const char* left, const char* right, std::int32_t value) {
  const int count = PairCount();
  const SIZE_T size = static_cast<SIZE_T>(count + 1) * sizeof(KernPair);
  if (!m_hPairs) m_hPairs = GlobalAlloc(GHND, size);
  else if (!GlobalReAlloc(m_hPairs, size, GMEM_MOVEABLE | GMEM_ZEROINIT)) return -1;
  if (!m_hPairs) return -1;
  // Zero-filled so that the bytes behind the names are defined when IsModified compares records.
  KernPair p{};
  std::snprintf(p.left, sizeof p.left, "%s", left);
  std::snprintf(p.right, sizeof p.right, "%s", right);
  p.value = value;
  HandleClass h(m_hPairs, 1);
  std::memcpy(static_cast<char*>(h.Lock()) + static_cast<std::size_t>(count) * sizeof(KernPair), &p, sizeof p);
  return count;
}
