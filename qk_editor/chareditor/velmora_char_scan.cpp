// File>Import>Select Scanner and Scan !: one character scanned into an SC file beside
// the font, traced into a temporary QK file beside it and read back in place of the
// edited character. The two files are named after the font file: its extension
// replaced by ".SC", and by "TMP.QK".
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "brannoc.h"
#include "velmora_char_editor.h"
#include "velmora_char_functions.h"
#include "velmora_char_scan.h"
#include "global_memory.h"
#include "heptal.h"
#include "locked_blocks.h"
#include "lodrix.h"
#include "lumbra.h"
#include "velmora_app.h"

namespace velmora {
namespace {
ScanTracer g_tracer = nullptr;

std::string Base(const std::string& fontPath) {
  std::filesystem::path p(fontPath);
  p.replace_extension();
  return p.string();
}
}  // namespace

ScanTracer SetScanTracer(ScanTracer tracer) {
  ScanTracer previous = g_tracer;
  g_tracer = tracer;
  return previous;
}
ScanTracer GetScanTracer() { return g_tracer ? g_tracer : &SCtoQK; }

std::string ScanFilePath(const std::string& fontPath) { return Base(fontPath) + ".SC"; }
std::string TracedFilePath(const std::string& fontPath) { return Base(fontPath) + "TMP.QK"; }
}  // namespace velmora

namespace {

using WorkBlocks = heptal::LockedBlocks;

}  // namespace

void ViewCharEditor::OnImportSelectScanner() { SelectScanner(reinterpret_cast<HWND>(m_hWnd)); }

int ViewCharEditor::ScanToSC(const std::string& scPath, int characterNumber) {
  WorkBlocks b({2000000, 2000000});
  if (!b.ok()) return -1;
  return lumbra::ScanToSC(scPath, characterNumber, reinterpret_cast<HWND>(m_hWnd), b[0], b[1]);
}

int ViewCharEditor::ConvertSCtoQK(const std::string& scPath, const std::string& qkPath, const void* params, int mode,
                                  int overwrite, int firstChar, int lastChar) {
  return brannoc::ConvertSCtoQK(scPath.c_str(), qkPath.c_str(), *static_cast<const TraceParams*>(params), mode,
                                overwrite, firstChar, lastChar, velmora::GetScanTracer());
}

void ViewCharEditor::OnImportScan() {
  CVelmoraDoc* doc = GetDocument();
  if (!doc) return;
  // The tracing parameters: 5 and 10, the rest 0.
  alignas(8) std::int32_t params[32] = {5, 10};
  static_assert(sizeof params >= sizeof(TraceParams));
  const std::string font = doc->GetPathName().str();
  const std::string sc = velmora::ScanFilePath(font), qk = velmora::TracedFilePath(font);
  std::error_code ec;
  if (::access(qk.c_str(), F_OK) == 0) std::filesystem::remove(qk, ec);
  const int number = m_CharData.m_header[3];
  if (ScanToSC(sc, number) != 0) return;
  ConvertSCtoQK(sc, qk, params, 0, 1, 1, 1);
  KorrinFileAccessParam access;
  if (qk.size() >= sizeof access.m_szFileName) {
    AfxMessageBox("The path of the traced file is too long: " + qk, MB_OK);
    std::filesystem::remove(qk, ec);
    return;
  }
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", qk.c_str());
  access.m_nContainerKind = 0;
  access.m_nUnit = 50;
  access.m_nCommandCode = 4;
  std::memcpy(access.m_szCommand, "read ", 5);
  bool found = false;
  if (::access(qk.c_str(), F_OK) == 0) {
    access.AllocIOBuffer();
    QKFontHeader header{};
    Lodrix_OpenExistingFont(&access, &header);
    if (access.m_nStatus == 0) {
      HGLOBAL index = nullptr;
      Lodrix_GetRecIndex(&access, &header, &index);
      if (index) {
        LockedArray<std::uint16_t> words(index);
        const int count = std::min(static_cast<int>(static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount))),
                                   words.room() / 3);
        for (int i = 0; i < count && !found; ++i) found = words[3 * i] == static_cast<std::uint16_t>(number);
      }
      FreeHandle(&index);
    }
    // The undo state comes whether or not the traced file holds the character.
    SaveUndoState();
    if (found) {
      ClearMarks(true);
      Lodrix_GetCharKXY(&access, number, &m_CharData);
      // The traced file has a body of its own (the tracer's 15000 units to the scan's em):
      // the character is set on the edited font's body.
      const int traced = static_cast<std::uint16_t>(header.Word(QKFontHeader::kBodySize));
      velmora::ScaleToBody(m_CharData, static_cast<double>(velmora::FontBodySize(doc)) / (traced ? traced : 15000));
    }
    Lodrix_CloseFont(&access);
  } else {
    SaveUndoState();
  }
  std::filesystem::remove(qk, ec);
  Invalidate(TRUE);
  UpdateCoordinateList();
  UpdateCharInfo();
}
