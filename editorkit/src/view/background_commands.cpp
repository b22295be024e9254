/*
 * Loads, shows and swaps the background characters drawn behind the edited one, held in one
 * BackgroundLayers record with QK, BE and SC layers. ChooseBackground lets a dialog fill local
 * characters and hands them to TakeChosenBackground only after OK. RunShowBackground edits the
 * visibility flags and sets which layer is active, and ToggleActiveBackground relies on that
 * choice and on scWithMain. The dialogs get pointers to the layers' mode fields, so a mode written
 * there does not wait for OK.
 */
#include "background_commands.h"

#include <cstring>

#include "background_dlg.h"

namespace editorkit {

bool TakeChosenBackground(BackgroundLayers& layers, int format, const QKCharData& outline,
                          const QKFontHeader& outlineHeader, const SCCharData& scan, const std::int16_t* scHeader,
                          const std::string& path, int documentBody) {
  switch (format) {
    case kBgQK:
    case kBgQI:
    case kBgBE: {
      // QK and QI share one record, so choosing either replaces the other.
      OutlineBackgroundRecord& bg = format == kBgBE ? layers.be : layers.qk;
      if (bg.m_nMode >= 10) bg.m_nMode -= 10;  // the new character is aligned again
      bg.m_header = outlineHeader;
      bg.m_glyph.CopyFrom(outline);
      // The scale brings the background to the document's body size: if BackgroundBody gives 2000
      // for the document and 1000 for the font, it is 2. The unsigned casts keep a size above
      // 32767 from turning negative.
      const int body = BackgroundBody(static_cast<std::uint16_t>(outlineHeader.Word(QKFontHeader::kBodySize)));
      bg.m_fXScale = bg.m_fYScale = static_cast<float>(BackgroundBody(static_cast<std::uint16_t>(documentBody))) /
                                    static_cast<float>(body);
      bg.m_strFontPath = path;
      bg.m_bShown = 1;
      return true;
    }
    case kBgSC:
      // Without a header the layer keeps its previous one, while the character is still replaced.
      if (scHeader) std::memcpy(layers.sc.m_header, scHeader, sizeof layers.sc.m_header);
      layers.sc.m_glyph.CopyFrom(scan);
      layers.sc.m_strFontPath = path;
      layers.sc.m_bShown = 1;
      return true;
    default: return false;
  }
}

int ChooseBackground(BackgroundLayers& layers, CString* tempFont, int format, int documentBody, CString& fileName,
                     const std::function<void(CBackgroundDlg&)>& prepare) {
  QKCharData outline;
  SCCharData scan;
  QKFontHeader outlineHeader{};
  std::int16_t scHeader[79] = {};
  CBackgroundDlg dlg(nullptr);
  dlg.m_pTempFontPath = tempFont;
  dlg.m_pnModeSC = &layers.sc.m_nMode;
  dlg.m_pnModeQK = &layers.qk.m_nMode;
  dlg.m_pnModeBE = &layers.be.m_nMode;
  dlg.m_pSCChar = &scan;
  dlg.m_pQKChar = &outline;
  dlg.m_pQKHeader = &outlineHeader;
  dlg.m_pSCHeader = scHeader;
  dlg.m_nFormat = format;
  // The caller's hook runs after all fields are set and before the dialog opens, so it can
  // override any of them.
  if (prepare) prepare(dlg);
  // On cancel the local characters are dropped and fileName is untouched; -1 tells this from a
  // format.
  if (dlg.DoModal() != IDOK) return -1;
  // The format is taken from the dialog, not from the argument, as it can differ by then.
  TakeChosenBackground(layers, dlg.m_nFormat, outline, outlineHeader, scan, scHeader, dlg.m_strBackgroundPath.str(),
                       documentBody);
  fileName = dlg.m_strFileName;
  return dlg.m_nFormat;
}

bool RunShowBackground(BackgroundLayers& layers, CWnd* parent, bool positionsAlwaysEnabled) {
  CShowBackgroundDlg dlg(parent);
  dlg.m_pnPositionSC = &layers.sc.m_nMode;
  dlg.m_pnPositionQK = &layers.qk.m_nMode;
  dlg.m_pnPositionBE = &layers.be.m_nMode;
  dlg.m_bPositionsAlwaysEnabled = positionsAlwaysEnabled ? 1 : 0;
  dlg.m_bHaveQK = layers.qk.m_glyph.PointCount() > 0 ? 1 : 0;
  dlg.m_bHaveSC = layers.sc.m_glyph.HoldsCharacter() ? 1 : 0;
  dlg.m_bHaveBE = layers.be.m_glyph.PointCount() > 0 ? 1 : 0;
  // A layer without a character starts as hidden even if its flag is set, and OK then stores it as
  // hidden.
  dlg.m_bShowQK = dlg.m_bHaveQK && layers.qk.m_bShown == 1;
  dlg.m_bShowSC = dlg.m_bHaveSC && layers.sc.m_bShown == 1;
  dlg.m_bShowBE = dlg.m_bHaveBE && layers.be.m_bShown == 1;
  dlg.m_bShowQKMarks = layers.qk.m_bMarks;
  dlg.m_bShowBEMarks = layers.be.m_bMarks;
  if (dlg.DoModal() != IDOK) return false;
  layers.be.m_bShown = dlg.m_bShowBE;
  layers.qk.m_bShown = dlg.m_bShowQK;
  layers.sc.m_bShown = dlg.m_bShowSC;
  // Remembers whether SC was shown along with the main layer, so that toggling the main layer can
  // bring it back.
  layers.scWithMain = dlg.m_bShowSC;
  layers.qk.m_bMarks = dlg.m_bShowQKMarks;
  layers.be.m_bMarks = dlg.m_bShowBEMarks;
  // BE goes before QK, and 2 stands for SC or nothing shown. With BE and QK both visible, the
  // active layer is 1.
  layers.active = layers.be.m_bShown ? 1 : (layers.qk.m_bShown ? 0 : 2);
  return true;
}

void ToggleActiveBackground(BackgroundLayers& layers) {
  const bool scHolds = layers.sc.m_glyph.m_header[3] > 0;
  // With SC active only SC switches. It can always be hidden, but is shown only if it holds a
  // character.
  if (layers.active != 0 && layers.active != 1) {
    if (layers.sc.m_bShown) layers.sc.m_bShown = 0;
    else if (scHolds) layers.sc.m_bShown = 1;
    return;
  }
  OutlineBackgroundRecord& bg = layers.active == 0 ? layers.qk : layers.be;
  // SC is hidden in both directions and comes back below only when the main layer becomes visible.
  layers.sc.m_bShown = 0;
  if (bg.m_bShown) {
    bg.m_bShown = 0;
  } else if (bg.m_glyph.m_header[3] > 0) {
    bg.m_bShown = 1;
    if (scHolds && layers.scWithMain) layers.sc.m_bShown = 1;
  }
}

void ReplaceByBackground(QKCharData& character, const QKCharData& background) {
  // The number is put aside before the copy and written back after it, so the character takes the
  // background's shape but stays the same entry.
  const std::int16_t number = character.m_header[3];
  character.CopyFrom(background);
  character.m_header[3] = number;
}

}  // namespace editorkit
