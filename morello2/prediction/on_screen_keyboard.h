// CClavier: the on-screen keyboard. A floating window that never takes the focus: the application in front keeps
// it and receives every key as synthesised keystrokes. Five labels above the keys show the first suggestions for
// the word being typed; a switch drives the scanning of rows and keys; each key clicks itself after a rest of
// the pointer when the dwell click is on.
#pragma once

#include "morello2/prediction/key_button.h"
#include "morello2/prediction/keyboard_layout.h"
#include "platform/input/input_service.h"
#include "platform/ui/dialog.h"

#include <array>
#include <string>

class QTimer;

class CClavier : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 109;
    static constexpr int kSettings = 1268, kSound = 1270, kHide = 1271, kMinimise = 1276, kSwitch = 1295,
                         kLanguage = 1332;
    explicit CClavier(QWidget* parent = nullptr);
    ~CClavier() override;

    // The keys (0 to 80), the labels (81 to 85), the add-word picture (86) and the turbo picture (87).
    std::array<CButtonK*, kKeyboardButtonCount> keys{};
    CButtonK* KeyOfId(int id) const;

    int addSpaceAfterWord = 1;
    int typedWordLength = 0;
    int speakKeys = 1;
    int showPredictions = 1;
    int shiftOn = 0, capsLockOn = 0, ctrlOn = 0, altOn = 0, altGrLayerOn = 0;
    int keyCount = kKeyboardKeyCount;
    int languageIndex = 0;
    float scanDelay = 1.5f;
    // The position in the dictionary combos of each language's dictionary (English, German, Spanish, Italian,
    // Portuguese), 0 when the program folder has none.
    std::array<int, 5> languageDictionaryIndex{};
    int unknownWord = 0;
    int spellCursorShown = 0;
    int typedWordCheckPending = 0;
    platform::input::WindowId lastTarget = 0;
    platform::input::WindowId target = 0;
    platform::ColorRef backgroundColour = platform::Rgb(200, 208, 222);
    int useBackgroundBrush = 1;

    // Shows the keyboard without taking the focus from the window in front, and starts following that window.
    void ShowKeyboard();
    // Stops following the target (the input is no longer attached).
    void DetachTargetInput();
    // Gives the foreground back to the target when another window has it.
    void RestoreTargetFocus();
    // Follows the window in front: it becomes the target unless it is the keyboard or one of its own windows.
    void TrackTarget();

    void UpdatePredictionLabels();
    void ChoosePredictionLabel(int id);
    std::string GetLastTypedWord() const;

    // A key of the keyboard: its command (a click, a dwell click or the scanning's choice).
    void OnKey(int id);
    void SpeakKeyName(int id);
    // Every key and label shows its normal, shifted or second-layer picture for the latches.
    void ShowLayerPictures();

    // The command buttons: sound, language, switch, settings, hide.
    void OnSound();
    void OnLanguage();
    // The flag the language button shows now.
    int LanguageFlagPicture() const;
    // The scanning-on or scanning-off picture on the switch, and the one shown.
    void ShowSwitchPicture(int picture);
    int SwitchPicture() const;
    int SoundPicture() const;
    void OnSwitch();
    void StopScanAndSelect();
    void StartScan();
    void ScanTick();
    void HighlightScanItem(int row, bool on, int pos);
    bool ScanTimerRunning() const;
    int ScanPeriodMs() const;

    // The dwell flag and delay of every key and label.
    void SetDwell(bool on);
    void SetDwellDelay(double seconds);

    // The pictures of the language flags (French first) and of the sound and switch buttons.
    static constexpr int kFlagPictures[6] = {432, 433, 434, 435, 436, 437};
    static constexpr int kSoundOnPicture = 304, kSoundOffPicture = 305, kScanOnPicture = 391, kScanOffPicture = 390;

protected:
    void OnInitDialog() override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildKeys();
    void LoadKeyPictures(CButtonK& key);
    // The key's own action (the tables of key sending); returns false when it did nothing at all.
    void KeyAction(int id, bool speakTyping);
    void TypeLetterKey(int id, bool speakTyping);
    void SetKeyHighlights(const std::string& word);
    bool IsOwnWindow(platform::input::WindowId window) const;

    QTimer* m_trackTimer = nullptr;
    QTimer* m_scanTimer = nullptr;
};

// The text typed through the keyboard (code page 1252), the word it last read aloud, its target window.
// g_keyboardTypedText itself is declared with the prediction context.
extern std::string g_lastSpokenWord;
extern platform::input::WindowId g_keyboardTarget;
// The dead key waiting for its vowel: 0 none, 1 circumflex, 2 diaeresis, 3 tilde, 4 grave.
extern int g_deadKeyState;

// The scanning's state.
extern int g_scanStage;
extern int g_scanRow;
extern int g_scanChosenRow;
extern int g_scanKeyPos;
extern int g_scanWrapped;
extern std::array<int, 7> g_scanRowLength;
extern int g_scanHighlightedRow;
extern std::array<std::array<int, 88>, 7> g_scanRows;
extern int g_scanEntryCount;

// Types a character through Alt and the keypad code on Windows; here the input layer types it whatever the
// layout. True when the character is one of the table's accented letters (or ç).
bool TypeAltCode(unsigned char ch);
// A character typed into the target: the table's accented letters, else the layout's key.
void TypeKeyCharacter(unsigned char ch);

// Puts the keyboard's process-wide state back to its start values (tests).
void ResetKeyboardGlobals();
