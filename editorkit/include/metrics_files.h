// The metrics files of the font administration's Batch>Metrics: the AFM and text
// metrics reader (an AFM names the characters through a CHA layout table: "KorrinNum"
// the font's numbers, "PSName" the names), the export writer of AFM and text files in
// a 1000-unit em, the date helpers, and the change of one character's side bearings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "batch_dialogs.h"
#include "cha_list.h"
#include "qk_char_data.h"

namespace editorkit {
class CFontDocument;
}

// One character's imported metrics (-1 as total when the source gave none).
struct AFMCharMetrics {
  std::int32_t number, lsb, rsb, total;
};
// The imported metrics, sorted by character number, one entry a number.
struct AFMMetricsTable {
  int count = 0;
  AFMCharMetrics* entries = nullptr;
};

// Statuses of ReadAFMCharMetrics.
enum : int {
  kAFMMetricsOk = 0,
  kAFMMetricsUnreadable = 101,   // name not recognised, or the file cannot be read
  kAFMMetricsSyntax = 102,       // no "StartCharMetrics", or more entries than announced
  kAFMMetricsThreeValues = 103,  // a text line with only three values
  kAFMMetricsNoLayout = 104,     // CHA table missing or without "KorrinNum" or "PSName"
  kAFMMetricsNoMemory = 105,
};

// Reads an AFM file (name ending ".afm") with the CHA table, or a text file of
// "number;LSB;RSB;total" lines (".txt" or ".par"), into the table.
int ReadAFMCharMetrics(AFMMetricsTable* table, const char* path, const char* chaPath);
// The same on a text held in memory (size bytes, any content): afm true for the AFM
// form, then cha is the layout table (its "KorrinNum" and "PSName" columns present).
int ParseAFMCharMetrics(AFMMetricsTable* table, const char* text, std::size_t size, bool afm, const CHALIST* cha);
// 1 and the three values of the character, or 0 and three zeros.
int FindAFMCharMetrics(const AFMMetricsTable* table, int number, int* lsb, int* rsb, int* total);
void FreeAFMCharMetrics(AFMMetricsTable* table);
int CompareAFMCharMetrics(const void* a, const void* b);
// The start of the next line: after the first CR (or the first LF when there is none)
// and the whole run of CR and LF after it; null at the end of the text.
const char* NextTextLine(const char* text);

int CurrentYear();
int CurrentMonth();
int CurrentDay();

// The metrics export file. The text goes to a temporary file beside the target, which
// takes the target's name when the writer ends, so that a failed write leaves an
// earlier file of that name as it was.
class MetricsFileWriter {
 public:
  MetricsFileWriter(editorkit::CFontDocument* doc, const std::string& path);
  ~MetricsFileWriter();
  MetricsFileWriter(const MetricsFileWriter&) = delete;
  MetricsFileWriter& operator=(const MetricsFileWriter&) = delete;
  bool IsOpen() const { return m_file != nullptr; }
  // count: the number of character lines that follow.
  void WriteAFMHeader(int minLeft, int maxRight, int minBottom, int maxTop, int count);
  void WriteAFMCharLine(const QKCharData& glyph, const char* name, long code);
  void WriteTextLine(const QKCharData& glyph);
  void WriteAFMTrailer();
  // A font value in the AFM's 1000-unit em, cut toward zero.
  long Scaled(double value) const;
  // The glyph's bounds as AFM gives them, in font units from its origin (the left edge):
  // llx = LSB, lly = ymin, urx = LSB + outline width, ury = ymax. A glyph without points
  // has none: four zeros and false.
  static bool GlyphBox(const QKCharData& glyph, long box[4]);

  editorkit::CFontDocument* m_pDoc;
  std::FILE* m_file = nullptr;
  float m_fScale = 1.0f;

 private:
  std::string m_strPath, m_strTemp;
  int m_nBody = 0;  // the font's body size when the writer was made (0: values unscaled)
};

// The values of a change or import mode, as the dialog confirmed them.
struct MetricsChange {
  int mode = 0, subMode = 0;
  int bLSB = 1, bRSB = 1;
  float fLSB = 0, fRSB = 0, fShiftX = 0, fShiftY = 0, fWidth = 0;
  float factor = 1.0f;  // imported values to font units
};
// Changes the character's side bearings (modes 0 to 8; table for 6 to 8) and then its
// total width and edges from them.
void ApplyMetricsChange(QKCharData& glyph, const MetricsChange& change, const AFMMetricsTable* table);
