// Parsed TrueType tables: the records the TrueType readers fill from a font's tables,
// every field in native order, named as in the TrueType and OpenType standards.
#pragma once
#include <cstdint>

struct MaxpTable {
  std::int32_t version;  // Fixed 16.16
  std::uint16_t numGlyphs, maxPoints, maxContours, maxCompositePoints, maxCompositeContours,
      maxZones, maxTwilightPoints, maxStorage, maxFunctionDefs, maxInstructionDefs,
      maxStackElements, maxSizeOfInstructions, maxComponentElements, maxComponentDepth;
};

struct HeadTable {
  std::int32_t version, fontRevision;  // Fixed
  std::uint32_t checkSumAdjustment, magicNumber;
  std::uint16_t flags, unitsPerEm;
  std::uint32_t created, modified;  // low 32 bits of the 64-bit dates
  std::int16_t xMin, yMin, xMax, yMax;
  std::uint16_t macStyle, lowestRecPPEM;
  std::int16_t fontDirectionHint, indexToLocFormat, glyphDataFormat;
};

struct HheaTable {
  std::int32_t version;
  std::int16_t ascender, descender, lineGap;
  std::uint16_t advanceWidthMax;
  std::int16_t minLeftSideBearing, minRightSideBearing, xMaxExtent, caretSlopeRise,
      caretSlopeRun;
  std::int16_t reserved[5];  // caretOffset and the reserved words
  std::int16_t metricDataFormat;
  std::uint16_t numberOfHMetrics;
};

struct HmtxMetric {
  std::uint16_t advanceWidth;
  std::int16_t lsb;
};

// One metric a glyph: glyphs from numberOfHMetrics on take the last advance.
struct HmtxTable {
  std::uint16_t numGlyphs, numberOfHMetrics;
  HmtxMetric* metrics;  // numGlyphs entries, owned
};

struct PostTable {
  std::int32_t format, italicAngle;  // Fixed
  std::int16_t underlinePosition, underlineThickness;
  std::uint32_t isFixedPitch, minMemType42, maxMemType42, minMemType1, maxMemType1;
};

struct Os2Table {
  std::uint16_t version;
  std::int16_t xAvgCharWidth;
  std::uint16_t usWeightClass, usWidthClass, fsType;
  std::int16_t ySubscriptXSize, ySubscriptYSize, ySubscriptXOffset, ySubscriptYOffset,
      ySuperscriptXSize, ySuperscriptYSize, ySuperscriptXOffset, ySuperscriptYOffset,
      yStrikeoutSize, yStrikeoutPosition, sFamilyClass;
  std::uint8_t panose[10];
  std::uint32_t ulUnicodeRange1, ulUnicodeRange2, ulUnicodeRange3, ulUnicodeRange4;
  char achVendID[4];
  std::uint16_t fsSelection, usFirstCharIndex, usLastCharIndex;
  std::int16_t sTypoAscender, sTypoDescender, sTypoLineGap;
  std::uint16_t usWinAscent, usWinDescent;
  std::uint32_t ulCodePageRange1, ulCodePageRange2;
};

struct NameRecord {
  std::uint16_t platformID, encodingID, languageID, nameID, length;
  char* string;  // owned, zero-terminated (platform 3: one Windows-1252 byte a character)
};

struct NameTable {
  std::uint16_t format, count;
  NameRecord* records;  // owned
};

struct KernSubtable {
  std::uint16_t version;   // Windows; 0 for Apple
  std::uint32_t length;
  std::uint16_t coverage;
  std::uint16_t format;
  std::uint16_t tupleIndex;  // Apple
  std::uint32_t nWords;
  std::uint16_t* body;  // owned native words (format 0: nPairs, searchRange, entrySelector,
                        // rangeShift, then left, right, value triples)
};

struct KernTable {
  std::uint32_t version;  // 0 Windows, else the Apple version
  std::uint32_t nTables;
  KernSubtable* subtables;  // owned
};

// Apple glyph metamorphosis.
struct MortLookup {
  std::uint16_t format;
  std::uint16_t unitSize, nUnits, searchRange, entrySelector, rangeShift;
  std::uint32_t nWords;
  std::uint16_t* words;  // the entries (format 0: the value array), owned
};

struct MortStateTable {
  std::uint16_t stateSize, classTable, stateArray, entryTable;
  std::uint16_t firstGlyph, nGlyphs;
  std::uint8_t* classes;  // nGlyphs bytes, owned
  std::uint32_t numStates;
  std::uint8_t* states;  // numStates * stateSize bytes, owned
  std::uint32_t nEntries;
  std::uint16_t* entries;  // newState, flags pairs, owned
  std::uint16_t substitution[4];
};

struct MortSubtable {
  std::uint16_t length, coverage;
  std::uint32_t subFeatureFlags;
  std::uint16_t type;  // coverage & 7
  MortStateTable* contextual;  // type 1
  MortLookup* lookup;          // type 4
};

struct MortFeature {
  std::uint16_t featureType, featureSetting;
  std::uint32_t enableFlags, disableFlags;
};

struct MortChain {
  std::uint32_t defaultFlags, chainLength;
  std::uint16_t nFeatureEntries, nSubtables;
  MortFeature* features;     // owned
  MortSubtable* subtables;   // owned
};

struct MortTable {
  std::int32_t version;
  std::uint32_t nChains;
  MortChain* chains;  // owned
};
