// The clipboard: the desktop's own (QClipboard). Each registered format is a MIME type
// of ours ("application/x-korrin-" and the format's name in lower case), so that data
// put there by one program instance is read by another. Setting the data of one format
// keeps the data of the other formats on the clipboard (nothing is emptied unless
// EmptyClipboard is called).
#pragma once
#include <string>

#include "global_memory.h"

class CWnd;

constexpr UINT GMEM_DDESHARE = 0x2000, GMEM_SHARE = 0x2000;

// The format number of a name (the same name gives the same number); 0 for an empty name.
UINT RegisterClipboardFormat(const char* name);
namespace platform {
// A format of one data model under a shared format name: its MIME type carries the model
// ("application/x-korrin-" model "-" name), so that programs writing the same name for
// different data never read each other's. The same model and name give the same number.
UINT RegisterModelClipboardFormat(const char* model, const char* name);
}  // namespace platform
// The MIME type of a registered format ("" for an unknown one).
std::string ClipboardFormatMimeType(UINT format);
BOOL OpenClipboard(CWnd* owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Puts a copy of the block's bytes on the clipboard under the format and frees the
// block (the clipboard owns what it was given); returns the handle, 0 on failure (the
// clipboard not open, no block).
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
// A block holding the clipboard's bytes of the format, owned by the clipboard: valid
// until the clipboard is closed. 0 when the clipboard is not open or holds no data of
// the format.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

namespace platform {
// Tests: makes OpenClipboard fail (as when another program holds it open).
void SetClipboardOpenFails(bool fail);
}  // namespace platform
