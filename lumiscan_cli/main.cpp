// Lumiscan_CLI: recognises image files or a rectangle of the screen from the command line.
#include "lumiscan_cli/run_cli_application.h"

int main(int argc, char* argv[]) {
    return RunCliApplication(argc, argv);
}
