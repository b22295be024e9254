// The colour and raster tables of the filled display ("RasterColor.Tab", "Raster.Tab"),
// read at start and handed to the drawing libraries through the memory library's
// shared pointers. Each editor gives the tables' paths and its own message for a
// missing raster table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "heptal.h"
#include "table_files.h"

namespace editorkit {

class RasterTables {
 public:
  // The most colours a short colour table keeps its count for.
  static constexpr std::uint64_t kMostColors = 1u << 20;

  virtual ~RasterTables();

  // Reads both tables (each from its path, or from its data path when the first file
  // is missing) and points pColTable and pRasterFile at them. A missing or unreadable
  // colour table gives 256 black colours, a missing or unreadable raster table no
  // records and the program's message.
  void LoadRasterTables();
  // Writes the tables back to their paths (a failed write keeps the old files) and
  // empties them.
  void SaveRasterTables();
  // Empties the tables without writing; the shared pointers are let go when they point
  // here.
  void FreeRasterTables();

  std::string m_strColorTablePath, m_strRasterTablePath;
  std::string m_strColorTableData, m_strRasterTableData;  // read when the first is missing
  // A colour table shorter than its count keeps the count (the colours it lacks black)
  // and a count too large to hold gives no colours; off: such a table reads as missing.
  bool m_bKeepColorCount = false;
  ColorTable m_colorTable{0, nullptr};
  std::uint16_t m_nFixedRasters = heptal::kFixedRasters;
  RasterTable m_rasterTable{0, nullptr, nullptr};

 protected:
  // Tells the user that the raster table at `path` could not be read.
  virtual void ReportRasterTableMissing(const std::string& path) = 0;

 private:
  std::vector<COLORREF> m_colorStore;
  std::vector<BYTE> m_fixedRasterStore, m_extraRasterStore;
  bool m_bTablesLoaded = false;
};

}  // namespace editorkit
