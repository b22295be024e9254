// Reading and writing the colour and raster tables.
#include "raster_tables.h"

#include <filesystem>

namespace editorkit {
namespace {
// The kept path wins when it exists or when there is no data path. The data path is taken only if
// it exists, and if neither does the kept path comes back, so the read fails on that one. The
// error_code overload reports a file system error without throwing.
std::string ReadablePath(const std::string& kept, const std::string& data) {
  std::error_code ec;
  if (std::filesystem::exists(kept, ec) || data.empty()) return kept;
  return std::filesystem::exists(data, ec) ? data : kept;
}
}  // namespace

RasterTables::~RasterTables() { FreeRasterTables(); }

void RasterTables::LoadRasterTables() {
  // The colour table: 256 black entries when the file is missing or unreadable.
  m_colorStore.clear();
  const std::string colors = ReadablePath(m_strColorTablePath, m_strColorTableData);
  // When the count is kept, only a missing file brings in the 256 black entries; after any other
  // result the store stays as the reader left it.
  if (m_bKeepColorCount) {
    if (heptal::ReadColorTableKeepingCount(colors, m_colorStore, kMostColors) == heptal::ColorTableRead::kMissing)
      m_colorStore.assign(256, 0x000000);
  } else if (!heptal::ReadColorTable(colors, m_colorStore)) {
    m_colorStore.assign(256, 0x000000);
  }
  // Count and pointer are taken only once the store has its final contents, because filling a
  // vector can move its buffer.
  m_colorTable.count = static_cast<int>(m_colorStore.size());
  m_colorTable.colors = m_colorStore.empty() ? nullptr : m_colorStore.data();
  pColTable = &m_colorTable;
  // The raster table: no records (and a message) when the file is missing or unreadable.
  m_nFixedRasters = heptal::kFixedRasters;
  int extra = 0;
  m_fixedRasterStore.clear();
  m_extraRasterStore.clear();
  if (!heptal::ReadRasterTable(ReadablePath(m_strRasterTablePath, m_strRasterTableData), m_fixedRasterStore,
                                m_extraRasterStore, extra)) {
    m_fixedRasterStore.clear();
    m_extraRasterStore.clear();
    extra = 0;
    ReportRasterTableMissing(m_strRasterTablePath);
  }
  m_rasterTable.extraCount = extra;
  m_rasterTable.fixedRecords = m_fixedRasterStore.empty() ? nullptr : m_fixedRasterStore.data();
  m_rasterTable.extraRecords = m_extraRasterStore.empty() ? nullptr : m_extraRasterStore.data();
  pRasterFile = &m_rasterTable;
  m_bTablesLoaded = true;
}

void RasterTables::SaveRasterTables() {
  // Saving empties the tables, so a second call without a new load must not write.
  if (!m_bTablesLoaded) return;
  // Writing goes to the kept path even when loading fell back to the data path.
  if (!m_colorStore.empty()) heptal::WriteColorTable(m_strColorTablePath, m_colorStore);
  m_colorStore.clear();
  m_colorTable = ColorTable{0, nullptr};
  m_nFixedRasters = heptal::kFixedRasters;
  if (!m_fixedRasterStore.empty())
    heptal::WriteRasterTable(m_strRasterTablePath, m_fixedRasterStore, m_extraRasterStore, m_rasterTable.extraCount);
  m_fixedRasterStore.clear();
  m_extraRasterStore.clear();
  m_rasterTable = RasterTable{0, nullptr, nullptr};
  m_bTablesLoaded = false;
}

void RasterTables::FreeRasterTables() {
  // The shared pointers are cleared only while they point at this object's tables; another object
  // may have set them since.
  if (pColTable == &m_colorTable) pColTable = nullptr;
  if (pRasterFile == &m_rasterTable) pRasterFile = nullptr;
  m_colorStore.clear();
  m_colorTable = ColorTable{0, nullptr};
  m_fixedRasterStore.clear();
  m_extraRasterStore.clear();
  m_rasterTable = RasterTable{0, nullptr, nullptr};
  m_bTablesLoaded = false;
}

}  // namespace editorkit
