// The file menu and the formatting tool bar of the main frame: the editor's commands within reach until the
// ribbon takes their place.
#pragma once

class CMainFrame;

// Adds the menus "Fichier" and "Format" and the formatting tool bar to the frame; their controls read and
// write the frame's ribbon state and send the editor's commands.
void InstallFormatBar(CMainFrame& frame);
