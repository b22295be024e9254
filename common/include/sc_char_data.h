// One character of an SC scan font in memory: its header and its run data as the SC font
// library unpacks them.
#pragma once
#include <cstdint>

#include "afx_object.h"
#include "global_memory.h"

class SCCharData : public CObject {
  DECLARE_DYNCREATE(SCCharData)
 public:
  static constexpr SIZE_T kRunBytes = 2000000;   // 1,000,000 16-bit run words
  static constexpr SIZE_T kLineBytes = 60008;    // 15,002 32-bit line-table entries

  SCCharData() { Init(); }
  ~SCCharData() override;
  SCCharData(const SCCharData&) = delete;
  SCCharData& operator=(const SCCharData&) = delete;

  // Header words and both values to 0, both handles to none (without releasing them).
  void Init();
  void Clear() { Init(); }
  // Makes this holder an independent copy of the source; returns this holder.
  SCCharData& CopyFrom(const SCCharData& source);
  SCCharData& Copy(const SCCharData& source) { return CopyFrom(source); }
  // Releases both blocks.
  void FreeBlocks();
  // A character is held while the run data block exists.
  bool HoldsCharacter() const { return m_hRuns != nullptr; }

  std::int32_t m_lRunWords;  // run words in use (line table entry 1), set by a read
  std::int32_t m_lLines;     // scan lines (line table entry 2), set by a read
  std::int16_t m_header[19];  // h0 .. h16 of the character entry, then the line count and 0
  HGLOBAL m_hRuns;            // run words, 16-bit, counted from 1
  HGLOBAL m_hLines;           // line table, 32-bit, counted from 1
};
