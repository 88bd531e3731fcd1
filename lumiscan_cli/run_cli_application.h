// The console OCR program's entry.
#pragma once

// Runs the command-line runner on the arguments; 0 when it succeeded, 1 otherwise.
int RunCliApplication(int argc, char* argv[]);
