// Batch>Merge Composites, Batch>Replace Base Characters and Batch>EPS Output of the font
// administration window, on the file library of the program's kind. All three act on
// the font file directly.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "afx_file.h"
#include "afx_input.h"
#include "batch_dialogs.h"
#include "contour_replacement.h"
#include "corvex_merge.h"
#include "eps_output_dlg.h"
#include "font_admin_composites.h"
#include "font_admin_import.h"
#include "font_admin_window.h"
#include "font_document.h"
#include "global_memory.h"
#include "locked_blocks.h"
#include "parameter_dialogs.h"
#include "text_lines.h"

namespace editorkit {
namespace {
// Sizes of the export's buffers.
constexpr SIZE_T kIOBlock = 2000000, kPointBlock = 120000, kKindBlock = 60000;
}  // namespace

void FontAdminFrm::MapBatchCommands() {
  const FontAdminBatchTable* batch = m_table.batch;
  if (!batch) return;
  MapCommand(batch->mergeCommand, 0, [this] { OnBatchMergeComposites(); });
  MapCommand(batch->replaceBaseCommand, 0, [this] { OnBatchReplaceBaseCharacters(); });
  MapCommand(batch->epsCommand, 0, [this] { OnBatchEPSOutput(); });
  MapCommand(batch->importCommand, 0, [this] { OnBatchImport(); });
  // EPS Output needs an installed export.
  platform::MapUpdateCommandUI(this, batch->epsCommand,
                               [batch](CCmdUI* ui) { ui->Enable(batch->epsEntry && batch->epsEntry() != nullptr); });
}

bool FontAdminFrm::RefuseReadOnly(const char* what) {
  if (!m_pDocument || m_bFontLost) return true;
  if (!m_pDocument->m_bReadOnly) return false;
  AfxMessageBox("The font " + m_pDocument->GetPathName().str() + " is open only for reading: " + what, MB_OK);
  return true;
}

// Reads a character into a fresh glyph; a character the font does not hold (or that
// cannot be read) leaves the glyph without points.
void FontAdminFrm::ReadOrEmpty(int number, QKCharData& glyph) {
  if (m_table.batch->readStatus(&m_pDocument->m_file, number, &glyph) != 0) glyph.FreeArrays();
}

// ------------------------------------------------------------------ Merge Composites

void FontAdminFrm::OnBatchMergeComposites() {
  if (!m_pDocument || !m_table.batch || RefuseReadOnly("no composite is built.")) return;
  const std::unique_ptr<CMergeCompositesDlg> dlg = m_table.batch->mergeDialog(this);
  if (dlg->DoModal() != IDOK) return;
  MergeComposites(*dlg);
}

void FontAdminFrm::MergeComposites(const CMergeCompositesDlg& dlg) {
  if (!m_pDocument || !m_table.batch || RefuseReadOnly("no composite is built.")) return;
  const int mode = dlg.m_nMergeMode + 1, keep = dlg.m_bKeepWidth;
  KorrinFileAccessParam& file = m_pDocument->m_file;
  int askBeforeOverwrite = 1, neverOverwrite = 0;
  UnwrittenRun unwritten;
  // Stores the merged glyph as character c after the overwrite question; false when the
  // user cancelled the run.
  auto store = [&](int c, QKCharData& glyph) {
    if (askBeforeOverwrite && CharExists(c)) {
      if (neverOverwrite) return true;
      char text[96];
      std::snprintf(text, sizeof text, "Do you really want to overwrite the character %d ?", c);
      CFontManagementConfirmDlg confirm(this);
      confirm.m_strMessage = text;
      switch (confirm.DoModal()) {
        case IDOK:
          break;
        case IDC_CONFIRM_ALWAYS:
          askBeforeOverwrite = 0;
          break;
        case IDNO:
          return true;
        case IDC_CONFIRM_NEVER:
          neverOverwrite = 1;
          return true;
        default:
          return false;
      }
    }
    glyph.m_header[3] = static_cast<std::int16_t>(c);
    int writeStatus = 0, flushStatus = 0;
    m_table.saveNew(0, &file, c, &glyph, &writeStatus, &flushStatus);
    unwritten.Note(c, writeStatus, flushStatus);
    return true;
  };
  // Merges the accents onto the base and stores the result as the composite.
  auto build = [&](int c, int b, const std::vector<int>& accents) {
    QKCharData base;
    ReadOrEmpty(b, base);
    for (int a : accents) {
      QKCharData accent;
      ReadOrEmpty(a, accent);
      Corvex_MergeChar(&base, &accent, dlg.m_fX, dlg.m_fY, dlg.m_fYOffset, mode, keep);
    }
    return store(c, base);
  };
  {
    CWaitCursor wait;
    if (dlg.m_bInputFromFile) {
      // A file that cannot be opened is reported (the class library's file message)
      // and builds nothing; the font is left as it was.
      try {
        CStdioFile in(dlg.m_strCompositesFile, CFile::modeRead | CFile::typeText);
        CString line;
        while (ReadFileLine(in, line)) {
          // Comments, short lines and lines with a field that is no character number
          // store nothing.
          const std::optional<std::vector<int>> numbers = composites::ParseLine(line.str());
          if (!numbers) continue;
          const std::vector<int> accents(numbers->begin() + 2, numbers->end());
          if (!build((*numbers)[0], (*numbers)[1], accents)) break;
        }
      } catch (const CFileException& e) {
        e.ReportError();
        unwritten.Report(*m_pDocument);
        return;
      }
    } else {
      std::string bases = dlg.m_strBaseChars.str(), composites = dlg.m_strComposites.str();
      const std::vector<int> accent = {static_cast<int>(dlg.m_nAccent)};
      while (!bases.empty() && !composites.empty()) {
        const std::optional<int> b = composites::ParseNumber(composites::SplitField(bases, ','));
        const std::optional<int> c = composites::ParseNumber(composites::SplitField(composites, ','));
        if (!b || !c) continue;  // a pair that is not two character numbers stores nothing
        if (!build(*c, *b, accent)) break;
      }
    }
  }
  unwritten.Report(*m_pDocument);
  // The run may have added characters: the font is read anew and the cells rebuilt.
  ReopenFont(TRUE);
}

// ------------------------------------------------------------------ Replace Base Characters

void FontAdminFrm::OnBatchReplaceBaseCharacters() {
  if (!m_pDocument || !m_table.batch) return;
  CReplaceCompositeDlg dlg(nullptr);
  if (dlg.DoModal() != IDOK) return;
  const int count = dlg.m_nComposites;
  const std::unique_ptr<CompositeEntry[]> entries(dlg.TakeEntries());
  if (entries) ReplaceBaseCharacters(entries.get(), count);
  std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 1);
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

void FontAdminFrm::ReplaceBaseCharacters(const CompositeEntry* entries, int count) {
  if (!entries || !m_table.batch || RefuseReadOnly("no composite is changed.")) return;
  CWaitCursor wait;
  KorrinFileAccessParam& file = m_pDocument->m_file;
  for (int i = 0; i < count; ++i) {
    const CompositeEntry& e = entries[i];
    if (!e.selected) continue;
    // A composite or base the font does not hold is left alone: nothing is made up.
    QKCharData composite, base;
    if (m_table.batch->readStatus(&file, e.composite, &composite) != 0) continue;
    if (m_table.batch->readStatus(&file, e.base, &base) != 0) continue;
    Corvex_ReplaceContours(&composite, &base);
    m_table.batch->save(&file, e.composite, &composite);
  }
}

// ------------------------------------------------------------------ EPS Output

void FontAdminFrm::OnBatchEPSOutput() {
  if (!m_pDocument || !m_table.batch) return;
  const std::unique_ptr<CEpsOutputDlg> dlg = m_table.batch->epsDialog(nullptr);
  if (dlg->DoModal() != IDOK) return;
  ExportEps(*dlg);
}

int FontAdminFrm::ExportEps(const CEpsOutputDlg& dlg) {
  if (!m_pDocument) return -1;
  float params[7] = {dlg.m_fWidth,
                     dlg.m_fHeight,
                     static_cast<float>(dlg.m_nResolution),
                     dlg.m_nSizeMode != 0 ? 1.0f : 0.0f,
                     dlg.m_bWithTiff ? 1.0f : 0.0f,
                     dlg.m_nCompression != 0 ? 1.0f : 0.0f,
                     dlg.m_bTransparent ? 1.0f : 0.0f};
  // "Single" exports one character; "All" (0) and "Group" (2) take the group's numbers.
  int selection = 1;
  int first = static_cast<int>(dlg.m_nSingle), last = first;
  if (dlg.m_nSelection == 1 || dlg.m_nSelection == 2) {
    selection = dlg.m_nSelection == 1 ? 0 : 2;
    first = static_cast<int>(dlg.m_nGroupFrom);
    last = static_cast<int>(dlg.m_nGroupTo);
  }
  const heptal::LockedBlocks blocks({kIOBlock, kIOBlock, kPointBlock, kPointBlock, kKindBlock});
  const std::string fontPath = m_pDocument->GetPathName().str();
  const std::string outputBase = composites::OutputBase(fontPath);
  CWaitCursor wait;
  return RunQKtoEPS(fontPath.c_str(), outputBase.c_str(), params, selection, dlg.m_bOneFile, first, last,
                    dlg.m_bAllowOverwrite, blocks[0], blocks[1], blocks[2], blocks[3], blocks[4]);
}

int FontAdminFrm::RunQKtoEPS(const char* fontPath, const char* outputBase, float* params, int selection, int oneFile,
                             int first, int last, int overwrite, void* io, void* points, void* x, void* y,
                             void* kinds) {
  const FontAdminBatchTable* batch = m_table.batch;
  const QKtoEPSEntry entry = batch && batch->epsEntry ? batch->epsEntry() : nullptr;
  return ustral::RunQKtoEPS(entry, fontPath, outputBase, params, selection, oneFile, first, last, overwrite, io,
                            points, x, y, kinds, batch ? batch->epsPointModel : 0);
}

}  // namespace editorkit
