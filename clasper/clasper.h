// The four functions the magnifier library exports, with plain C names, for programs that load it.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#if defined(CLASPER_BUILDING)
#define CLASPER_EXPORT __attribute__((visibility("default")))
#else
#define CLASPER_EXPORT
#endif

/// Stores the magnifier settings for the next lens drawing and returns the lens mode just stored. Sizes are
/// clamped to 1..8192 pixels and the zoom to 1..256 (a zoom that is not a number becomes 1). Draws nothing.
CLASPER_EXPORT int SetConf(int lensWidth, int lensHeight, float zoom, int drawFrame, int elliptic, int lensMode,
                           int invertColours);

/// Freezes a picture of the screen under a full-screen window and draws the lens centred on (200, 200); returns
/// at once. The window then lives on the caller's event loop until a left click or a key press ends it.
/// Returns non-zero once the lens is drawn; returns 0 and does nothing when the caller has no QApplication,
/// calls from another thread than the application's, or the screen cannot be captured.
CLASPER_EXPORT int Startloupe(void);

/// Draws the lens once, centred on (x, y), on the magnifier window shown, with the given size, whole-number
/// zoom, frame, shape and lens mode, then puts the stored settings back; returns the restored lens mode.
CLASPER_EXPORT int StartMM(int unused, int x, int y, int lensWidth, int lensHeight, int zoom, int drawFrame,
                           int elliptic, int lensMode);

/// Ends any magnifier window, frees the screen picture, initialises the library again; returns 3.
CLASPER_EXPORT int GetF(void);

#ifdef __cplusplus
}
#endif
