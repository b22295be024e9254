// Velmora's character clipboard: the shared "QKCharacter" block with QK points.
#pragma once
#include "clipboard_contours.h"

namespace velmora {
using editorkit::ClipboardContour;
using editorkit::kCharacterClipboardFormat;
using editorkit::LeftSideBearing;
using editorkit::ReadClipboardContours;
using editorkit::WriteSelectedContours;
}  // namespace velmora
