// Process-wide state of the application shell and the editor, with the reset functions of its groups.
#include "morello2/app/app_globals.h"

// Sets the start-up values of two groups of globals and lets each group be put back to them; the
// defaults are written out twice, so a changed one must be edited in both places.
std::string g_appFolder;
std::string g_versionString = "6.90";
// Repeats the version as text instead of building it from g_versionString, so both strings change
// together.
std::string g_appTitle = "Tellaro v6.90";
int g_quitting = 0;
int g_textOpening = 0;
int g_workBackupDone = 0;
int g_antidoteFound = 0;
int g_liveProfileApply = 0;

std::string g_fontName = "Arial";
int g_fontSize = 12;
std::string g_lastStandardFontName = "Arial";
platform::ColorRef g_textColour = 0;

int g_leftAlignToggle = 0;
int g_a4PageView = 0;
platform::ColorRef g_defaultBackColour = platform::Rgb(255, 255, 255);
int g_pageIsWhite = 1;
int g_lineDelimitersShown = 0;

void ResetApplicationGlobals() {
    // The folder stays empty after a reset until other code sets it again.
    g_appFolder.clear();
    g_versionString = "6.90";
    g_appTitle = "Tellaro v6.90";
    g_quitting = 0;
    g_textOpening = 0;
    g_workBackupDone = 0;
    g_antidoteFound = 0;
    g_liveProfileApply = 0;
}

void ResetFormattingGlobals() {
    g_fontName = "Arial";
    g_fontSize = 12;
    g_lastStandardFontName = "Arial";
    g_textColour = 0;
    g_leftAlignToggle = 0;
    g_a4PageView = 0;
    // Reset together with g_pageIsWhite, since the two describe the same page.
    g_defaultBackColour = platform::Rgb(255, 255, 255);
    g_pageIsWhite = 1;
    g_lineDelimitersShown = 0;
}
