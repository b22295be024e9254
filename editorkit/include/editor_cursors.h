// The cursors of the character editors' tools, registered by name ("ZOOMOUT", "ZOOMIN",
// "MOVEHAND", "EMPTYCURSOR", "DIGITIZERCURSOR").
#pragma once

namespace editorkit {
void RegisterEditorCursors();
}  // namespace editorkit
