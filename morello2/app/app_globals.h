// Process-wide state of the application shell and the editor: program folder, titles, quitting flags, the
// default font and colours, the page view and the page colour.
#pragma once

#include "platform/richedit/formats.h"

#include <string>

// ---- application (start-up and quitting) ----
extern std::string g_appFolder;     // the program folder, without a trailing separator
extern std::string g_versionString; // "6.90"
extern std::string g_appTitle;      // "Tellaro v6.90", the main window's title
extern int g_quitting;              // 1 once QuitApplication has started
extern int g_textOpening;           // 1 while an opened file's text is read into its document a part at a time
extern int g_workBackupDone;        // set by QuitApplication after its work backup
extern int g_antidoteFound;         // result of FindAntidote at start-up
extern int g_liveProfileApply;      // the ribbon's "AUTO" box: apply the profile while typing

// Puts the application group back to its start values (tests).
void ResetApplicationGlobals();

// ---- character formatting ----
extern std::string g_fontName;             // default font name of the text
extern int g_fontSize;                     // default font size in points
extern std::string g_lastStandardFontName; // last chosen font that is not a reading font ("Arial" at start)
extern platform::ColorRef g_textColour;    // last text colour chosen on a colour button

// ---- paragraphs, page view and page colour ----
extern int g_leftAlignToggle;                  // 1 after the left-alignment toggle applied left alignment
extern int g_a4PageView;                       // 1 for the A4 page view, 0 for the normal view
extern platform::ColorRef g_defaultBackColour; // the page colour
extern int g_pageIsWhite;                      // 1 when the page has no colour
extern int g_lineDelimitersShown;              // check box 2045 "Délimiteurs de lignes": the margin markers are drawn

// Puts the formatting and page groups back to their start values (tests).
void ResetFormattingGlobals();
