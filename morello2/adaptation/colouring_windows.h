// The colouring settings windows: the syllable window, the complex-sounds window, the letter window, the
// syllable tool bar and the save-and-load window, built from their templates; the treatments read their controls.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/richedit/formats.h"
#include "platform/ui/dialog.h"

#include <array>
#include <functional>
#include <string>

namespace platform {
class RichEdit;
}

// The separator characters of combo 1399, in item order.
inline constexpr std::array<char, 7> kSeparatorItems = {'_', '+', '~', '|', '/', '.', '\x95'};

// Where the windows send the treatments they start: the frame binds them to the active editor view. Unset
// entries do nothing. The editor given is the active view's, or null when no document is open.
struct ColouringActions {
    std::function<platform::RichEdit*()> activeEditor;
    std::function<void()> syllableImpregnation; // the frame's syllable command (button 1315)
    std::function<void()> complexSounds;        // the complex-sound treatment (1043, tool bar 1294)
    std::function<void()> consonantsVowels;     // tool bar 13325
    std::function<void()> alternateLines2;      // tool bar 1310
    std::function<void()> alternateLines3;      // tool bar 1311
    std::function<void(const std::string& letter, platform::ColorRef text, platform::ColorRef back, int style)>
        formatLetter;                      // letter window 2037
    std::function<void()> showTextSpacing; // tool bar 1323
};
ColouringActions& GetColouringActions();

// The syllable window: the options of the syllable treatment.
class CConfig : public platform::ui::Dialog {
    Q_OBJECT
public:
    explicit CConfig(QWidget* parent = nullptr);
    int Mode() const { return CurSel(cfgid::kMode); }
    // The separator character of combo 1399 ("_" when nothing usable is chosen).
    char SeparatorChar() const;

protected:
    void OnInitDialog() override;
    void OnClose() override;
};

// The complex-sounds window.
class DialogSP : public platform::ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kSoundCount = 39;
    // Check box and colour picker of sound k (1 to 39).
    static int SoundBox(int sound);
    static int SoundPicker(int sound);

    explicit DialogSP(QWidget* parent = nullptr);
    bool SoundTicked(int sound) const { return IsChecked(SoundBox(sound)); }
    platform::ColorRef SoundColour(int sound) const;
    platform::ColorRef HighlightColour() const;

    platform::ColorRef storedSoundColour = platform::Rgb(255, 0, 0);
    platform::ColorRef storedSoundBack = platform::Rgb(255, 255, 255);
    // Per-sound flags, index 1 to 39 (index 0 unused).
    std::array<int, kSoundCount + 1> soundFlags{};

protected:
    void OnInitDialog() override;
    void OnClose() override;
};

// The letter window.
class Clettres : public platform::ui::Dialog {
    Q_OBJECT
public:
    explicit Clettres(QWidget* parent = nullptr);
    // The 1252 code of item k of combo 1301 (k from 0 to 35), 0 outside.
    static unsigned char LetterOfItem(int item);

    platform::ColorRef storedLetterColour = platform::Rgb(255, 0, 0);
    platform::ColorRef storedLetterBack = platform::Rgb(255, 255, 255);

protected:
    void OnInitDialog() override;
};

// The syllable tool bar: picture buttons that start the treatments, and the six syllable colours.
class CDialSyl : public platform::ui::Dialog {
    Q_OBJECT
public:
    explicit CDialSyl(QWidget* parent = nullptr);

    // Text colours 1 to 3 (index 0 to 2) and highlight colours 1 to 3.
    std::array<platform::ColorRef, 3> textColours{platform::Rgb(255, 0, 0), platform::Rgb(0, 0, 255),
                                                  platform::Rgb(155, 155, 155)};
    std::array<platform::ColorRef, 3> backColours{platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255),
                                                  platform::Rgb(255, 255, 255)};
    int manualCutMode = 0;
    int labelMode = 0;
    // Gives the three swatches text colours 1 to 3 as background.
    void UpdateSwatches();

protected:
    void OnInitDialog() override;
};

// The save-and-load window of the colouring configuration.
class CSaveSyl : public platform::ui::Dialog {
    Q_OBJECT
public:
    explicit CSaveSyl(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
};

// The tool-window pointers (created once, hidden; null before CreateColouringWindows).
extern CConfig* ConfigWindow;
extern DialogSP* ComplexSoundsWindow;
extern Clettres* LetterTreatmentWindow;
extern CDialSyl* SyllableToolBar;
extern CSaveSyl* SyllableConfigWindow;

// Creates the five windows hidden and gives them their start values (a window that exists is kept).
void CreateColouringWindows();
// Destroys them (the end of the program, tests).
void DestroyColouringWindows();

// Colours between the controls' QColor and the stored ColorRef.
platform::ColorRef ToColorRef(const QColor& colour);
QColor FromColorRef(platform::ColorRef colour);
