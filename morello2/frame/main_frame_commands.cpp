// CMainFrame's commands of its own: the update of the optional commands by the menu-customisation flags, the
// reading bar, the keypad hot keys, keystroke typing, and the closing of the program.
#include "morello2/frame/main_frame.h"
#include "morello2/frame/window_placement.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/frame_state.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_actions.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"
#include "platform/system/settings.h"
#include "platform/ui/dialog_service.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <map>

int g_quitWithoutAsking = 0;

namespace {

// The optional commands and the menu-customisation box whose flag enables them.
struct FlaggedCommand {
    int command;
    int box;
};

constexpr FlaggedCommand kFlaggedCommands[] = {
    {kIdSyllables, menuboxid::kSyllables},
    {kIdManualCut, menuboxid::kManualCut},
    {kIdLabelMode, menuboxid::kLabelMode},
    {kIdSyllableSettings, menuboxid::kSyllableSettings},
    {kIdConsonantVowelSettings, menuboxid::kSyllableSettings},
    {kIdAlternateWords, menuboxid::kAlternateWords},
    {kIdWordColourSettings, menuboxid::kAlternateWordSettings},
    {kIdComplexSounds, menuboxid::kComplexSounds},
    {kIdComplexSoundSettings, menuboxid::kComplexSoundSettings},
    {kIdAlternateLines2, menuboxid::kAlternateLines2},
    {kIdAlternateLines3, menuboxid::kAlternateLines3},
    {kIdConsonantsVowels, menuboxid::kConsonantsVowels},
    {kIdLetterSettings, menuboxid::kLetters},
    {kIdResetFormatting, menuboxid::kResetFormatting},
    {kIdPageViewButton2, menuboxid::kPageView},
    {kIdSyllableFileSettings, menuboxid::kSyllableFileSettings},
    {kIdNormalFont, menuboxid::kDyslexicFont},
    {kIdOpenDyslexicFont, menuboxid::kDyslexicFont},
    {kIdAlternateLineSettings, menuboxid::kLineColours},
    {kIdShowProfiles, menuboxid::kProfiles},
    {kIdAlphasFont, menuboxid::kAlphasFont},
    {kIdNormalFontKeepView, menuboxid::kAlphasFont},
    {kIdMaskButtonSyllables, menuboxid::kReadingMask},
    {kIdPauseReading2, menuboxid::kExtendedPause},
    {kIdStopReading2, menuboxid::kExtendedStop},
    {kIdExternalReading, menuboxid::kExtendedExternalReading},
    {kIdSpeechSettings2, menuboxid::kExtendedSpeechSettings},
    {kIdWordProcessor, menuboxid::kExtendedWord},
    {kIdSyllableReading, menuboxid::kExtendedSyllableReading},
    {kIdSyllableReading2, menuboxid::kExtendedSyllableReading},
    {kIdReadNextWordSyllables, menuboxid::kExtendedSyllableReading},
    {kIdMaskButtonExtendedReading, menuboxid::kExtendedReadingMask},
    {kIdPauseReading, menuboxid::kSpeechPause},
    {kIdStopReading, menuboxid::kSpeechStop},
    {kIdFollowModeCombo, menuboxid::kSpeechFollowMode},
    {kIdSpeedSlider, menuboxid::kSpeechSpeed},
    {kIdVolumeSlider, menuboxid::kSpeechVolume},
    {kIdVoiceCombo, menuboxid::kSpeechVoice},
    {kIdSpeechSettings, menuboxid::kSpeechSettings},
    {kIdWordPauseCombo, menuboxid::kSpeechWordPause},
    {kIdSpeechRecognition, menuboxid::kAppDictation},
    {kIdPrompter, menuboxid::kAppPrompter},
    {kIdShowInstruction, menuboxid::kInstructionDefine},
    {kIdReadInstruction, menuboxid::kInstructionRead},
    {kIdVirtualKeyboard, menuboxid::kAppKeyboard},
    {kIdRecorder, menuboxid::kAppRecorder},
    {kIdMagnifier, menuboxid::kAppMagnifier},
    {kIdCalculator, menuboxid::kAppCalculator},
    {kIdOcr, menuboxid::kOcr},
    {kIdOcrSettings, menuboxid::kOcrSettings},
    {kIdPdfViewer, menuboxid::kAppPdfReader},
    {kIdEncyclopedia, menuboxid::kAppEncyclopedia},
    {kIdSystemSpeechRecognition, menuboxid::kAppSystemRecognition},
    // The reading commands, shown by their panels' customisation.
    {kIdGoToTextStart, menuboxid::kSpeechStart},
    {kIdStartReading, menuboxid::kSpeechRead},
    {kIdRepeatReading, menuboxid::kSpeechRepeat},
    {kIdGoToTextStart2, menuboxid::kExtendedStart},
    {kIdStartReading2, menuboxid::kExtendedRead},
    {kIdRepeatReading2, menuboxid::kExtendedRepeat},
    {kIdRecordAudio, menuboxid::kExtendedSaveAudio},
    {kIdReadNextWord, menuboxid::kExtendedNextWord},
    {kIdSpellNextWord, menuboxid::kExtendedSpell},
    {kIdClickReadLine, menuboxid::kExtendedReadLine},
    {kIdClickReadSentence, menuboxid::kExtendedReadSentence},
    {kIdClickReadWord, menuboxid::kExtendedReadWord},
    {kIdHoverRead, menuboxid::kExtendedReadHovered},
};

// The flag of a customisation box (11050-11069, 11150-11166, 11250-11260, 11350-11362), or nothing.
const int* FlagOfBox(int box) {
    for (int a = 0; a < kRibbonFlagArrays; ++a) {
        const int first = kRibbonFlagFirstBox[size_t(a)];
        if (box >= first && box < first + kRibbonFlagCounts[size_t(a)]) return &g_ribbonItemFlags[a][box - first];
    }
    return nullptr;
}

bool MarkerFile(const char* name) {
    return FileExists(g_appFolder + "/" + name);
}

// The keypad hot keys are registered with the ids 490 to 499, one per keypad digit.
constexpr int kFirstNumpadHotKey = 490;

// The keypad digits and their reading actions; 8 and 9 do not show the reading bar first.
struct HotKeyAction {
    int digit;
    ReadingAction action;
    bool showReadingBar;
};

constexpr HotKeyAction kHotKeyActions[] = {
    {0, ReadingAction::StopReading, true},
    {1, ReadingAction::ReadText, true},
    {2, ReadingAction::PauseResume, true},
    {3, ReadingAction::ReadSentenceAtCaret, true},
    {4, ReadingAction::ReadWordAtCaret, true},
    {5, ReadingAction::RepeatLastReading, true},
    {6, ReadingAction::ReadNextWord, true},
    {7, ReadingAction::MoveReadingToStart, true},
    {8, ReadingAction::ReadExternalSelection, false},
    {9, ReadingAction::ReadNextWordSpelled, false},
};

// The characters TypeCharacter handles besides the digits: the keypad's character codes of the Windows suite.
constexpr std::string_view kTypedCharacters = "\xC0\xC2\xC3\xC4\xC7\xC8\xCA\xCB\xCC\xCE\xCF\xD1\xD2\xD4\xD5\xD6\xD9"
                                              "\xDB\xDC\xDD\xDF\xE0\xE1\xE2\xE3\xE4\xE8\xEA\xEB\xEC\xEE\xEF\xF1\xF2"
                                              "\xF4\xF5\xF6\xF9\xFB\xFC\xFD\xFF"
                                              "\xBF\xC1\xC9\xCD\xD3\xDA\xE9\xED\xF3\xFA"
                                              "\xE7";

} // namespace

bool CMainFrame::UpdateByRibbonFlag(platform::ui::CommandUI& ui) const {
    for (const FlaggedCommand& entry : kFlaggedCommands)
        if (entry.command == ui.Id()) {
            const int* flag = FlagOfBox(entry.box);
            ui.Enable(flag && *flag != 0);
            return true;
        }
    return false;
}

void CMainFrame::OnShowReadingBar() {
    if (MarkerFile("cext12") || MarkerFile("cext13")) return;
    if (MenuCustomisationWindow && !MenuCustomisationWindow->IsChecked(menuboxid::kExtendedExternalReading)) return;
    if (Documents().empty()) SendCommand(platform::ui::kIdFileNew);
    if (ReadingBar) ReadingBar->ShowNoActivate();
    if (CMorello2View* view = GetActiveEditView()) view->setFocus();
}

void CMainFrame::RegisterNumpadHotKeys(int enable) {
    platform::input::InputService& input = platform::input::Input();
    input.SetHotKeyHandler([this](int id) { OnHotKey(id); });
    // The Windows suite also took the key right of the semicolon (id 500) for no action, which took it from every
    // other program: it is not registered.
    for (int n = 0; n < 10; ++n)
        input.UnregisterHotKey(kFirstNumpadHotKey + n);
    if (!enable) return;
    for (int n = 0; n < 10; ++n)
        input.RegisterHotKey(kFirstNumpadHotKey + n, 0, platform::input::vk::kNumpad0 + n);
}

void CMainFrame::OnHotKey(int id) {
    // A hot key with no document open first opens one.
    QPointer<CMorello2View> view = GetActiveEditView();
    // Nothing while a dictation runs (the reading bar is busy) or the on-screen keyboard shows.
    if (g_readingBarBusy) return;
    if (VirtualKeyboardWindow && VirtualKeyboardWindow->isVisible()) return;
    for (const HotKeyAction& entry : kHotKeyActions)
        if (kFirstNumpadHotKey + entry.digit == id) {
            if (entry.showReadingBar) OnShowReadingBar();
            RunReadingAction(entry.action);
            // After reading the application in front, the editor shows with its caret at the start of the text.
            if (entry.action == ReadingAction::ReadExternalSelection && view) {
                view->SetSel(0, 0);
                if (ReadingBar) {
                    ReadingBar->ShowEditor();
                } else {
                    show();
                    activateWindow();
                }
            }
            return;
        }
}

int TypeCharacter(int character) {
    const unsigned char byte = static_cast<unsigned char>(character & 0xFF);
    const bool digit = byte >= '0' && byte <= '9';
    if (!digit && kTypedCharacters.find(char(byte)) == std::string_view::npos) return 0;
    if (digit) {
        platform::input::InputService& input = platform::input::Input();
        input.SendKeyEvent(platform::input::vk::kNumpad0 + (byte - '0'), true);
        input.SendKeyEvent(platform::input::vk::kNumpad0 + (byte - '0'), false);
        return 1;
    }
    // The display server has no character codes typed on the keypad: the input layer types the character itself.
    const QString text = platform::FromCp1252(std::string(1, char(byte)));
    platform::input::Input().TypeCharacter(text.isEmpty() ? U'?' : char32_t(text.at(0).unicode()));
    return 1;
}

void CMainFrame::OnClose() {
    platform::ui::Answer answer = platform::ui::Answer::Yes;
    if (!g_quitWithoutAsking)
        answer = platform::ui::MessageBox(QStringLiteral("Voulez vous quitter l'application ?"),
                                          QStringLiteral("Fermeture Tellaro"), platform::ui::MessageButtons::YesNo,
                                          platform::ui::MessageIcon::None);
    // The placement is kept whatever the answer; the frame takes it back when it is first shown.
    SavePlacement();
    if (answer != platform::ui::Answer::Yes) return;
    SaveDefaultConfiguration();
    KillTimer(kTimerWorkBackup);
    KillProcessByName("Ocr-Tellaro.exe");
    ResetReadingMasks(true);
    SaveWorkBackup();
    g_workBackupDone = 1;
    g_quitting = 1;
    CloseAllDocuments(false);
    close();
    QCoreApplication::quit();
}

void CMainFrame::SavePlacement() {
    platform::SettingsStore("Kvx").WriteBinary("1.2", "WP", EncodeWindowPlacement(PlacementOf(*this)));
}

void CMainFrame::RestorePlacementOnce() {
    if (m_placementApplied || isVisible()) return;
    m_placementApplied = true;
    if (MarkerFile("cext12") || MarkerFile("cext13")) return;
    const std::optional<WindowPlacement> placement =
        DecodeWindowPlacement(platform::SettingsStore("Kvx").GetBinary("1.2", "WP"));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (placement && screen) ApplyPlacement(*this, *placement, screen->geometry().size());
}

void CMainFrame::setVisible(bool visible) {
    if (visible) RestorePlacementOnce();
    platform::ui::MdiFrame::setVisible(visible);
}
