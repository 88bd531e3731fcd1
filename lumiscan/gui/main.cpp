// Lumiscan, the screen OCR program.
#include "lumiscan/gui/run_application.h"

int main(int argc, char** argv) {
    return RunApplication(argc, argv);
}
