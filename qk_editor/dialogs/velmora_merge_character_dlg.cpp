// "Merge Character from Typeface": a character of the open font or of another QK or QI
// font, chosen from the list with its red preview, and the placement options with which
// the character editor merges it. The other typeface is read on the dialog's own
// read-only record and closed when another one is chosen or the dialog goes.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "velmora_dialogs.h"
#include "feylon.h"
#include "font_file_choice.h"
#include "lodrix.h"
#include "velmora_merge_text_dialogs.h"
#include "record_file.h"
#include "velmora_app.h"

CVelmoraDoc* velmora::CurrentFontDocument() {
  CVelmoraApp* app = VelmoraApp();
  if (!app || !app->m_pActiveFontView) return nullptr;
  return app->m_pActiveFontView->GetDocument();
}

namespace {
const editorkit::MergeFontSteps kLodrixSteps = {Lodrix_OpenExistingFont, Lodrix_GetRecIndex, Lodrix_GetCharKXY,
                                                Lodrix_CloseFont};
}  // namespace

std::string velmora::OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) {
  // A record file that is no QK font (a BE or SC font, damaged data) is not opened.
  const bool typeface = access.m_nContainerKind == 1;
  return editorkit::OpenFontForReading(access, header, index, kLodrixSteps, typeface ? nullptr : "QK",
                                       typeface ? "QI typeface" : "QK font");
}

namespace {
bool EndsWithQI(const std::string& path) {
  if (path.size() < 2) return false;
  return std::toupper(static_cast<unsigned char>(path[path.size() - 2])) == 'Q' &&
         std::toupper(static_cast<unsigned char>(path[path.size() - 1])) == 'I';
}
}  // namespace

CMergeCharacterDlg::CMergeCharacterDlg(CWnd* parent)
    : editorkit::CMergeCharacterDlg(IDD_MERGE_CHARACTER, kLodrixSteps, parent) {}

editorkit::CFontDocument* CMergeCharacterDlg::CurrentFont() const { return velmora::CurrentFontDocument(); }

std::string CMergeCharacterDlg::OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) {
  return velmora::OpenSourceFont(access, header, index);
}

FontFileChoice CMergeCharacterDlg::AskSourceFile() {
  return AskForFontFile("*.qk", 1, nullptr, nullptr, 6, "QK Files|*.qk|All Files|*.*||", nullptr, "*.qi", "");
}

void CMergeCharacterDlg::DrawSourceCharacter(CDC* dc) {
  Feylon_DisplayCharacter(dc, &m_sourceChar, kDisplayOutline, RGB(255, 0, 0));
}

std::string CMergeCharacterDlg::NumberNotFoundText() const { return velmora::EditorText(IDS_MERGE_CHAR_NOT_FOUND); }

int CMergeCharacterDlg::ContainerKindOf(const std::string& path) const { return EndsWithQI(path) ? 1 : 0; }
