// The main frame's ribbon: its colour lists, the builders of its categories and the commands that live only there.
#pragma once

#include "morello2/app/control_ids.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class CMainFrame;

namespace platform::ui {
class Ribbon;
class StatusBar;
} // namespace platform::ui

// A colour of the ribbon's colour buttons with its name (its tooltip).
struct RibbonColour {
    QColor colour;
    QString name;
};

// The three colour lists of the colour buttons.
struct RibbonColourLists {
    std::vector<RibbonColour> theme;    // 10 theme colours
    std::vector<RibbonColour> shades;   // 50 shades, five rows of ten, one column per theme colour
    std::vector<RibbonColour> standard; // 10 standard colours
};

// Fills the three lists (done once, before the first category is built).
const RibbonColourLists& FillRibbonColourLists();

// The ribbon's build conditions: the outside grammar checker and the outside dictation program are present.
struct RibbonOptions {
    bool antidote = false;
    bool dragon = false;
};

// Appends the eleven categories to ribbon, in their order: the first one filled, the others waiting for their
// first show or the first look into them.
void BuildRibbonCategories(platform::ui::Ribbon& ribbon, const RibbonOptions& options);

// The items (cp1252) of the first combo of command id that BuildRibbonCategories makes (not a font combo), without
// making it; nothing when it makes none.
std::optional<std::vector<std::string>> RibbonComboItems(int id, const RibbonOptions& options);

// Builds the frame's ribbon, puts it above the frame's tool bars, sends its commands to the frame (writing
// the chosen values of combos, sliders and colour buttons into the frame's ribbon state first) and installs
// the handlers of the ribbon's own commands. Called once by the frame's construction.
platform::ui::Ribbon* InstallMainRibbon(CMainFrame& frame);

// The frame's ribbon, or null before it is built.
platform::ui::Ribbon* FrameRibbon(const CMainFrame& frame);

// The frame's status bar with its elements by id (link 31073, progress 31104, STOP 31076, the status label,
// zoom pane 30849 and slider 30848), or null before it is built.
platform::ui::StatusBar* FrameStatusBar(const CMainFrame& frame);

// The address the status-bar link opens: the setting "Telechargement" of section "Liens" under "Kvx".
std::string DownloadPageAddress();

// The reading-mask items of the four "Masque de lecture" menus (line mask, word mask, mask off).
void InstallReadingMaskCommands(CMainFrame& frame);
// Gives the four "Masque de lecture" buttons their active or their normal pictures.
void ShowReadingMaskPictures(const CMainFrame& frame, bool active);
// Takes the mask off every editor view that has one; the masks are drawn over the text, so its colours stay.
void ClearMasksOfEveryView(const CMainFrame& frame);

// The application looks 205-219 (the "Style" menu 200): the look stored in the profile value "ApplicationLook"
// of "Kvx" (218 when there is none).
int StoredApplicationLook();
// Binds the reading-font commands 22858, 22828, 22829, 22821 and 22857 to the frame.
void InstallReadingFontCommands(CMainFrame& frame);

// Binds the looks 205-219 and their radio mark to the frame.
void InstallApplicationLookCommands(CMainFrame& frame);

// The handlers of the ribbon's own commands (link, STOP, zoom, numbering, text colour, bullets, profiles).
void InstallRibbonCommandHandlers(CMainFrame& frame);
