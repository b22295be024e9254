// The kerning pairs of the metrics editor: read from an AFM file (KPX lines) or an
// OpenType feature file (the pos lines of its kern feature, with glyph classes), kept
// as 44-byte records in a movable block that the value edits write into, and written
// back into the same file. Everything of the file that is not a pair is kept: the text
// before the kerning block (the header text), the lines of the block that are no
// pairs, and the text after the block. A pair whose value was not changed is written
// back as the line it was read from.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cha_name_map.h"
#include "global_memory.h"

// One record of the pair block: two names of at most 19 characters (in a feature file
// also class names beginning with "@") and the value in font units.
struct KernPair {
  char left[20];
  char right[20];
  std::int32_t value;
};
static_assert(sizeof(KernPair) == 44, "a pair record is 44 bytes");

class KerningData : public ChaNameMap {
 public:
  KerningData();
  ~KerningData();

  // 0, or -1 when the file cannot be opened for reading and writing (the state is then
  // left as it was).
  int ReadAFM(const char* path);
  int ReadFeatureFile(const char* path);
  // 0, or -1 when the file cannot be written (the file on disk is then left as it was).
  int WriteAFM(const char* path);
  int WriteFeatureFile(const char* path);
  // Asks whether to save the open file; OK writes it (a failed write is reported).
  int AskSave();
  // Closing the metrics editor: when the pairs differ from the file's, asks whether to
  // save them with Yes, No and Cancel. IDYES (saved), IDNO (nothing changed, or not to
  // be saved) or IDCANCEL (the user cancelled, or the save failed: the window stays).
  int AskSaveChanges();
  // The pairs differ from what the open file holds (added pairs, changed values).
  bool IsModified() const;
  // AskSave, Clear, no file.
  int CloseFile();
  // Frees the pairs and the header text; kind and path stay.
  void Clear();

  // The value of the pair of two glyphs (0 when none matches or no file is open), and
  // the index of that pair (-1). In a feature file a pair of the glyphs' classes
  // matches too; the first matching pair in the block's order wins.
  std::int32_t GetKernValue(const char* left, const char* right);
  int FindPair(const char* left, const char* right);
  // The class of a glyph from the class definitions of a feature file's header text;
  // out (20 bytes, cleared by the caller) stays empty when the glyph is in no class.
  void FindGlyphClass(const char* glyph, char* out);
  // The first pair whose left name is glyph 1 or class 1 and whose right name is glyph 2
  // or class 2 (empty classes match nothing).
  std::int32_t GetClassKernValue(const char* glyph1, const char* class1, const char* glyph2, const char* class2);
  int FindClassPair(const char* glyph1, const char* class1, const char* glyph2, const char* class2);
  // Appends a pair of value 0 and returns its index; -1 when a name is longer than a
  // record holds.
  int AddPair(const char* left, const char* right);

  int PairCount() const;
  // A copy of a record (zeroed outside the block).
  KernPair Pair(int index) const;
  void SetPairValue(int index, std::int32_t value);
  std::string HeaderText() const;
  // The text written after the kerning block.
  const std::string& TrailerText() const { return m_strTrailer; }

  std::int32_t m_nFileKind = -1;  // -1 none, 1 AFM file, 2 feature file
  HGLOBAL m_hHeaderText = nullptr;
  HGLOBAL m_hPairs = nullptr;
  std::string m_szPath;

 private:
  // One line of the kerning block as read: a pair (its record index and the line
  // text), or a line kept as it is.
  enum class Line { Kept, Pair, PairCount, EndPairs, EndBlock, Open, Close };
  struct BlockLine {
    Line kind;
    int pair;  // the record of a pair line
    std::string text;
  };
  int ReadFile(const char* path, int kind, std::string& text);
  void SetHeader(const std::string& text);
  void ParseAfmBlock(const std::string& text, std::size_t start);
  void ParseFeatureBlock(const std::string& text, std::size_t start);
  // A line of the kern block: a pair read from it (pair set) or a line kept as it is.
  void AddBlockLine(std::string_view line, const KernPair* pair, std::vector<KernPair>& pairs);
  // The pairs read from the block: the pair array, their values as read and their lines.
  void StorePairs(const std::vector<KernPair>& pairs);
  int AppendRecord(const char* left, const char* right, std::int32_t value);
  std::string PairLine(int index) const;
  int WriteText(const char* path, const std::string& text);
  // The pairs as the file holds them, after a read and after a save into it.
  void KeepStored();
  int Written(const char* path, int result);
  void IndexPairs();
  void IndexClasses();

  std::vector<BlockLine> m_block;  // the block as read; empty when the file had none
  std::vector<std::int32_t> m_readValues;  // the values of the pairs as read
  std::vector<std::size_t> m_pairLines;    // the block line of each pair as read
  std::string m_strTrailer;
  bool m_bEndMark = false;  // the file had an "EndFontMetrics" after its kerning block
  // First record of each name pair, and the class of each glyph of the header text.
  std::unordered_map<std::string, int> m_pairIndex;
  int m_nIndexed = 0;
  std::unordered_map<std::string, std::string> m_classOf;
  bool m_bClassesIndexed = false;
  std::vector<KernPair> m_stored;
};
