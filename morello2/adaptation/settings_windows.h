// The display, tool and profile windows of the adaptation subsystem, created once by the main frame.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/richedit/formats.h"
#include "platform/ui/dialog.h"
#include "platform/ui/lazy_window.h"

#include <functional>
#include <string>

// The window of the custom pronunciations (dialog 759): the associations of "modphon", edited and tested.
class Cpronon : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = pronid::kDialog;
    explicit Cpronon(QWidget* parent = nullptr);

    // Reads "modphon" into the association list, the list box and the reading table.
    void LoadList();
    // Fills the list from the custom pronunciations in memory (and the unpaired line LoadCustomPronunciations
    // kept), as LoadList does after reading them.
    void ShowList();
    // Writes the association list to "modphon" (whole or not at all) and disables the written-form edit; then
    // the reading table follows the list, so a deleted association is no longer spoken.
    void SaveList();

    void OnSaveAssociation();
    void OnDeleteSelection();
    void OnDeleteAll();
    void OnNewAssociation();
    void OnSelectionChange();
    void OnTest();
};

// The window of the spoken instruction (dialog 491): the text the instruction commands show and read aloud.
class CConsigne : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = instructionid::kDialog;
    explicit CConsigne(QWidget* parent = nullptr);
    // Speaks the instruction, outside the document (nothing is followed in the editor); nothing when empty.
    void ReadAloud();
};

// The window of the consonant and vowel colours (dialog 813).
class ConfigCV : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = vowelid::kDialog;
    explicit ConfigCV(QWidget* parent = nullptr);

    platform::ColorRef vowelText = platform::Rgb(255, 0, 0);
    platform::ColorRef vowelBack = platform::Rgb(255, 255, 255);
    platform::ColorRef consonantText = platform::Rgb(0, 0, 255);
    platform::ColorRef consonantBack = platform::Rgb(255, 255, 255);
};

// The window of the enlarged cursors (dialog 821): one radio per pointer, with its picture or animation.
class CCursor : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = cursorid::kDialog;
    explicit CCursor(QWidget* parent = nullptr);

    // The radio of a pointer mode (0 to 29), 0 for none; the mode of a radio, -1 for none.
    static int RadioOfMode(int mode);
    static int ModeOfRadio(int radio);
    // The radio handler: the mode becomes the chosen pointer of every window.
    void OnRadio(int radio);

protected:
    void OnInitDialog() override;
    // The animations play only while the window shows: it is made, hidden, at every start.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The pointers' pictures and the animations' frames, drawn the first time the window shows.
    void DrawPreviews();
    bool m_previewsDrawn = false;
    void RunAnimations(bool run);
};

// The window of the menu customisation (dialog 765): 61 boxes that show or hide optional ribbon commands.
class CConfigMenu : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = menuboxid::kDialog;
    explicit CConfigMenu(QWidget* parent = nullptr);

    // One box: its flag takes the box's state, the ribbon shows or hides its command, the configuration is saved.
    void OnBoxClicked(int box);
    // 1 checks every box, 0 unchecks them, any other value keeps them; then every box is applied in order.
    void SetAll(int value);

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowPictures();
    bool m_picturesShown = false;
};

// The window of the alternate word colours (dialog 760).
class CColorMot : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = wordcolourid::kDialog;
    explicit CColorMot(QWidget* parent = nullptr);
    // The text and highlight colours of word 1 or 2 of each pair.
    platform::ColorRef TextColour(int word) const;
    platform::ColorRef BackColour(int word) const;
};

// The window of the alternate line colours (dialog 770).
class CLignes : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = linecolourid::kDialog;
    explicit CLignes(QWidget* parent = nullptr);

    // Line colours of lines 1 to 3, then their highlight colours.
    platform::ColorRef colours[6] = {platform::Rgb(255, 0, 0),     platform::Rgb(0, 0, 255),
                                     platform::Rgb(0, 150, 0),     platform::Rgb(255, 255, 255),
                                     platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255)};
};

// The window of the letter spacing (dialog 444).
class CESPL : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = letterspaceid::kDialog;
    explicit CESPL(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the text layout (dialog 420).
// Each change applies at once to the active editor view.
class CDialSpace : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = layoutid::kDialog;
    explicit CDialSpace(QWidget* parent = nullptr);
    ~CDialSpace() override;
};

// The window of the magnifier settings (dialog 753).
class CDialConfigLoupe : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = loupeid::kDialog;
    explicit CDialConfigLoupe(QWidget* parent = nullptr);

    // The seven values recomputed from the controls (a combo changed, a box clicked); the magnifier takes them at
    // its next start.
    void OnSettingChanged();
    // The defaults into the values and the controls, then handed to the magnifier library.
    void ResetDefaults();
    // Hands the seven values to the magnifier library (its SetConf).
    void SendToMagnifier() const;

    // The magnifier settings passed to the magnifier library, with their defaults.
    int m_lensMode = 0; // 0 with high resolution
    int m_elliptic = 1; // 0 rectangular
    int m_border = 1;
    int m_invert = 0;
    int m_width = 500;
    int m_height = 400;
    double m_zoom = 3.0;
};

// The window of the copy of the text (dialog 764).
class CCopy : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = copyid::kDialog;
    explicit CCopy(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

class CDlgScrollable;

// The window of the pupil profiles (dialog 816): create, delete, choose, edit and apply profiles, the user's word
// list, export and import. The profile data are the tables of profiles.h; every change is saved at once.
class CProfils : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = profileid::kDialog;
    explicit CProfils(QWidget* parent = nullptr);

    // The current profile on the active view (the two arguments are not used).
    void ApplyProfile(int, int);
    // Makes profile n current from outside the window (the profile tree, the ribbon).
    void SelectProfile(int n);
    void OnSelchangeProfile();
    void OnCreateProfile();
    void OnDeleteProfile();
    void OnAddAdaptation();
    void OnRemoveAdaptation();
    void OnAddWordListEntry(bool wordTool);
    void OnRemoveListEntry();
    void OnExportImport();
    void ImportProfiles();
    void ExportProfiles(int index);
    // Refills the three profile lists (this window's, the reading bar's and the ribbon's) and the profile tree
    // from the tables, each on the current profile.
    void RebuildProfileLists();
    // Refills the profile's adaptation list 1469 and the panel.
    void Refresh();
    CDlgScrollable* Panel() const { return m_panel; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnClose() override;

private:
    CDlgScrollable* m_panel = nullptr;
};

// Reads "modphon" into the custom pronunciations and builds the reading table from them (LoadList without the
// window's list).
void LoadCustomPronunciations();

// The profile pane's hooks (its list of profiles, a profile applied with a click, the profiles window opened),
// on the profiles window that `window` finds when they are used.
void InstallProfilePaneHooks(std::function<CProfils*()> window);

// Writes the profile file: every profile to "profils.cm" (empty exportName), or, with a name, every profile
// (exportIndex -1) or the current one to a file the user chooses. A failure is said to the user; false then.
bool SaveProfiles(int exportIndex, const std::string& exportName);
// Reads the profile file at start-up ("profilsinit.cm" of the program folder when the user has none).
void LoadProfiles();
// Where the profile file is written (the workspace choice of the ribbon).
std::string ProfileFilePath();

// The windows, created once and hidden by the main frame; null before.
extern platform::ui::LazyWindow<Cpronon> PronunciationsWindow;
extern platform::ui::LazyWindow<CConsigne> InstructionWindow;
extern platform::ui::LazyWindow<ConfigCV> ConsonantVowelWindow;
extern platform::ui::LazyWindow<CCursor> EnlargedCursorsWindow;
extern platform::ui::LazyWindow<CConfigMenu> MenuCustomisationWindow;
extern platform::ui::LazyWindow<CColorMot> WordColourWindow;
extern platform::ui::LazyWindow<CLignes> AlternateLinesWindow;
extern platform::ui::LazyWindow<CESPL> LetterSpacingWindow;
extern platform::ui::LazyWindow<CDialSpace> TextSpacingWindow;
extern platform::ui::LazyWindow<CDialConfigLoupe> MagnifierSettingsWindow;
extern platform::ui::LazyWindow<CCopy> CopyWindow;
extern platform::ui::LazyWindow<CProfils> ProfilesWindow;

// ---- adaptation settings kept outside the controls ----
inline constexpr int kProfileCapacity = 200;
extern int g_currentProfile;          // the profile chosen in the profile combo, 0 to kProfileCapacity - 1
extern int g_useCustomPronunciations; // 1 unless check box 13117 is checked
extern int g_enlargedCursor;          // 0 the normal cursors, 1 to 29 an enlarged one
inline constexpr int kEnlargedCursorModes = 30;
// Shows the pointer of g_enlargedCursor over every window of the program (the system's pointers for 0) and
// checks its radio in the enlarged cursors window.
void ApplyEnlargedCursor();

// The magnifier library's settings call (its SetConf: width, height, zoom, frame, elliptic, lens mode, invert);
// tests put a recorder in its place.
using MagnifierConfigCall = int (*)(int, int, float, int, int, int, int);
extern MagnifierConfigCall g_magnifierSetConf;
// Puts the group back to its start values (tests).
void ResetAdaptationWindowState();
