// The editor frame's menus of files, reading aloud and colouring.
#pragma once

class QMenu;

namespace penwick {

class CEditorFrame;

// Adds the file commands to the frame's file menu and the reading and colouring menus to its menu bar.
void AddEditorMenus(CEditorFrame& frame, QMenu& fileMenu);

} // namespace penwick
