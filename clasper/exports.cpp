// The library's exported functions, with plain C names.
#include "clasper/clasper.h"

#include "clasper/loupe.h"

extern "C" {

// Hands each C call straight to its counterpart in the clasper namespace, which clamps settings,
// checks the thread and draws; nothing is stored or checked here.
int SetConf(int lensWidth, int lensHeight, float zoom, int drawFrame, int elliptic, int lensMode, int invertColours) {
    return clasper::SetLoupeConfig(lensWidth, lensHeight, zoom, drawFrame, elliptic, lensMode, invertColours);
}

int Startloupe(void) {
    return clasper::StartLoupe();
}

int StartMM(int unused, int x, int y, int lensWidth, int lensHeight, int zoom, int drawFrame, int elliptic,
            int lensMode) {
    (void)unused;
    // The zoom is still a whole number here; DrawLensOnce converts it to float and clamps it.
    return clasper::DrawLensOnce(x, y, lensWidth, lensHeight, zoom, drawFrame, elliptic, lensMode);
}

int GetF(void) {
    return clasper::RestartLoupe();
}
}
