// Lumiscan's entry: the command-line runner for any arguments, otherwise the single tray instance.
#pragma once

int RunApplication(int argc, char** argv);
