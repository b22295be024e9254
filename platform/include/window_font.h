// The font of a window and its children (the dialog font a dialog resource names).
#pragma once

class CWnd;
class CFont;

namespace platform {
// Sets the font on the window and every child that has no font of its own. A face the
// desktop lacks resolves through the system's font configuration.
void SetWindowFont(CWnd* wnd, const CFont& font);
}  // namespace platform
