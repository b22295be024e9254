// What the character editors' background commands do to the three background records:
// taking the Background dialog's choice, the Show background dialog's answers, and the
// Background chars On/Off switch of the active kind (0 QK, 1 BE, 2 SC).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "editor_backgrounds.h"

class CWnd;
class CBackgroundDlg;
class CString;

namespace editorkit {

// The records of an editor with its active kind and the SC-with-main switch.
struct BackgroundLayers {
  SCBackgroundRecord& sc;
  OutlineBackgroundRecord& qk;
  OutlineBackgroundRecord& be;
  int& active;
  int& scWithMain;
};

// The Background dialog's choice of a format (0 QK, 1 QI, 2 SC, 3 BE; another value
// changes nothing): the record of the format takes the character, its font's header
// and path, and is shown. An outline record is scaled by the document's body over its
// font's (0 read as 15000) and aligned anew. TRUE when a record changed.
bool TakeChosenBackground(BackgroundLayers& layers, int format, const QKCharData& outline,
                          const QKFontHeader& outlineHeader, const SCCharData& scan, const std::int16_t* scHeader,
                          const std::string& path, int documentBody);

// Select Background: the Background dialog (template 129) over the records, starting
// on a format, converting foreign fonts into the editor's temporary font (*tempFont,
// made on first use); prepare may set its hooks. On OK the choice is taken (above) and
// the chosen format returned with the dialog's file name in fileName; -1 on Cancel.
int ChooseBackground(BackgroundLayers& layers, CString* tempFont, int format, int documentBody, CString& fileName,
                     const std::function<void(CBackgroundDlg&)>& prepare = {});

// The Show background dialog over the records (its Position buttons write their modes
// at once). On OK the shown and marks flags, the SC-with-main switch and the active kind
// follow it (BE when shown, else QK when shown, else SC). TRUE on OK.
bool RunShowBackground(BackgroundLayers& layers, CWnd* parent, bool positionsAlwaysEnabled);

// Background chars On/Off: the active kind's background hidden when shown, otherwise
// shown when it holds a character number (the SC one with a QK or BE background when
// the SC-with-main switch is set).
void ToggleActiveBackground(BackgroundLayers& layers);

// Replace by Background: the character takes the background's outline and keeps its own
// number, so that saving writes it where it was read from.
void ReplaceByBackground(QKCharData& character, const QKCharData& background);

}  // namespace editorkit
