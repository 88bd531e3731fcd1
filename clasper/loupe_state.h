// The magnifier's process-wide state: its settings, the lens being shown and the window that shows it.
#pragma once

#include "clasper/loupe_geometry.h"

#include <QPointer>
#include <QWidget>

namespace clasper {

class LoupeWindow;

/// The settings, as `SetConf` stores them (already in their bounds).
struct LoupeConfig {
    int lensWidth = 100;
    int lensHeight = 100;
    float zoom = 2.0f;
    int invertColours = 0;
    int elliptic = 0;
    int drawFrame = 0;
    int lensMode = 1;
    bool operator==(const LoupeConfig&) const = default;
};

struct LoupeState {
    int active = 0; // set once the snapshot is taken; mouse moves then redraw the lens
    int screenWidth = 0;
    int screenHeight = 0;
    LensRect current;
    LensRect previous;
    int centreX = 100;
    int centreY = 100;
    LoupeConfig config;
};

/// What the library holds on to. The screen picture lives in the window and goes with it.
struct LoupeHandles {
    QPointer<LoupeWindow> window;
    QPointer<QWidget> activeBefore; // the caller's window that had the keyboard, which gets it back at the end
};

extern LoupeState g_loupeState;
extern LoupeHandles g_loupeHandles;

/// Puts the state back as it is when the library is loaded; ends a window first. For tests.
void ResetLoupeState();

} // namespace clasper
