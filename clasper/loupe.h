// The magnifier's behaviour behind the library's exports, and the handlers of its window's events.
#pragma once

#include <QPoint>

namespace clasper {

class LoupeWindow;

/// True when the caller may show windows: a QApplication exists and this is its thread.
bool CanShowWindows();

/// `SetConf`: stores the settings in their bounds; returns the lens mode stored.
int SetLoupeConfig(int lensWidth, int lensHeight, float zoom, int drawFrame, int elliptic, int lensMode,
                   int invertColours);

/// `Startloupe`: freezes the screen under the magnifier window and draws the lens at (200, 200); 1 when shown,
/// 0 when it cannot be (no QApplication, wrong thread, no screen picture).
int StartLoupe();

/// `StartMM`: one lens drawing at (x, y) with the given settings, which are then put back; returns lensMode.
int DrawLensOnce(int x, int y, int lensWidth, int lensHeight, int zoom, int drawFrame, int elliptic, int lensMode);

/// `GetF`: ends any magnifier window at once and starts afresh; returns 3.
int RestartLoupe();

/// Draws the lens of the current settings centred on (x, y).
void DrawLensAt(int x, int y);

/// Ends the magnifier: the window goes away with its picture. `now` deletes it at once, else once the event
/// being handled is over.
void EndLoupe(bool now);

// Events of the magnifier window.
void OnLoupeWheel(int delta, QPoint position);
void OnLoupeKey(int key);
void OnLoupeMouseMove(QPoint position);
void OnLoupeLeftDown();
void OnLoupeClosed(LoupeWindow* window);

} // namespace clasper
