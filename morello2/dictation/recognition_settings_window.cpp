// The speech recognition settings window (dialog 470): the editor of the user's voice-command list, written back
// to its file at every change, and the waiting delay of the recognition page.
#include "morello2/app/control_ids.h"
#include "morello2/app/helpers.h"
#include "morello2/dictation/dictation_session.h"
#include "morello2/dictation/text_hand_over.h"
#include "morello2/dictation/voice_command_list.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/frame/main_frame.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/ui/dialog_service.h"

using namespace recoid;

namespace {

// The maker's answers to the usual questions, the settings of other antivirus programs among them.
constexpr const char* kAntivirusHelpPage = "https://www.tellaro.fr/faq";

void SaveList() {
    if (!SaveVoiceCommands())
        TraceLine("Reco liste des commandes vocales non sauvegard\xE9"
                  "e");
}

} // namespace

CCABR2::CCABR2(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, kSave, [this] { OnSaveCommand(); });
    On(Notify::Clicked, kNewCommand, [this] { OnNewCommand(); });
    On(Notify::Clicked, kDeleteSelection, [this] { OnDeleteSelection(); });
    On(Notify::Clicked, kDeleteAll, [this] { OnDeleteAll(); });
    On(Notify::SelChange, kList, [this] { OnSelectCommand(); });
    On(Notify::Scroll, kSlider, [this] { OnWaitSliderMove(); });
    On(Notify::Clicked, kTestCommand, [this] { OnTestCommand(); });
    // The microphone test page on the screen, and the desktop's sound mixer with the microphone's level.
    On(Notify::Clicked, kMicrophoneTest, [] { RunMicrophoneTest(); });
    On(Notify::Clicked, kMicrophoneSettings, [] { OpenSoundPanel(); });
    // "Utiliser la cible" unticked: the window picked with the bar's target is forgotten, and the dictation
    // follows the window in front again.
    On(Notify::Clicked, kUseTarget, [this] {
        if (!IsChecked(kUseTarget) && RecognitionBar) RecognitionBar->m_pickedWindow = 0;
        if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
    });
    // Another language or server: the open page is closed and waited for, and the next start opens the page of
    // the new choice.
    for (const int combo : {kLanguage, kServer})
        On(Notify::SelChange, combo, [] {
            StopDictationPage();
            if (g_recognitionPageWindow) CloseRecognitionBrowser();
            if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
        });
    // "Ouvrir" of "Gestions des abréviations texte": the abbreviations the dictated text may hold.
    On(Notify::Clicked, kOpenAbbreviations, [] {
        if (AbbreviationsWindow) AbbreviationsWindow->ShowWindow();
    });
    On(Notify::Clicked, kAntivirusHelp, [] { platform::OpenWebAddress(kAntivirusHelpPage); });
    SetDialogBackground(*this);
}

void CCABR2::ShowVoiceCommands() {
    ResetContent(kList);
    for (const VoiceCommand& command : g_voiceCommands)
        AddItem(kList, platform::FromCp1252(command.phrase));
}

void CCABR2::OnSaveCommand() {
    VoiceCommand entry{Text1252(kPhrase), Text1252(kFile), Text1252(kArgument), Text1252(kMail),
                       IsChecked(kRtf) ? 1 : 0};
    const size_t before = g_voiceCommands.size();
    const int index = StoreVoiceCommand(g_voiceCommands, entry);
    if (index < 0) {
        if (!entry.phrase.empty() && g_voiceCommands.size() >= size_t(kMaxVoiceCommands))
            platform::ui::Warning(
                QString::fromUtf8("La liste des commandes vocales est pleine (%1 commandes).").arg(kMaxVoiceCommands));
        return;
    }
    if (g_voiceCommands.size() > before) AddItem(kList, platform::FromCp1252(entry.phrase));
    SetCurSel(kList, index);
    // A saved phrase changes only through a new entry.
    EnableControl(kPhrase, false);
    SaveList();
}

void CCABR2::OnNewCommand() {
    for (int id : {kPhrase, kFile, kArgument, kMail})
        SetText(id, QString());
    SetCheck(kRtf, false);
    EnableControl(kPhrase, true);
}

void CCABR2::OnDeleteSelection() {
    const int index = CurSel(kList);
    if (RemoveVoiceCommand(g_voiceCommands, index)) RemoveItem(kList, index);
    if (!g_voiceCommands.empty()) {
        SetCurSel(kList, std::min(std::max(index, 0), int(g_voiceCommands.size()) - 1));
        OnSelectCommand();
    } else {
        for (int id : {kPhrase, kFile, kArgument, kMail})
            SetText(id, QString());
        SetCheck(kRtf, false);
    }
    EnableControl(kPhrase, false);
    SaveList();
}

void CCABR2::OnDeleteAll() {
    const auto answer = platform::ui::MessageBox(QString::fromUtf8("Êtes-vous sûr de vouloir tout effacer ?"),
                                                 QStringLiteral("Confirmation"), platform::ui::MessageButtons::YesNo,
                                                 platform::ui::MessageIcon::Information);
    if (answer != platform::ui::Answer::Yes) return;
    g_voiceCommands.clear();
    ResetContent(kList);
    for (int id : {kPhrase, kFile, kArgument, kMail})
        SetText(id, QString());
    EnableControl(kPhrase, false);
    SaveList();
}

void CCABR2::OnSelectCommand() {
    const int index = CurSel(kList);
    if (index < 0 || size_t(index) >= g_voiceCommands.size()) return;
    const VoiceCommand& e = g_voiceCommands[size_t(index)];
    SetText1252(kFile, e.file);
    SetText1252(kArgument, e.argument);
    SetText1252(kMail, e.mail);
    SetText1252(kPhrase, e.phrase);
    SetCheck(kRtf, e.rtfFlag != 0);
}

void CCABR2::OnWaitSliderMove() {
    m_startTimeout = Pos(kSlider);
    g_dictationPageTimeout = m_startTimeout;
    SetText1252(kSliderText, FormatText("%ld s", long(m_startTimeout)));
}

void CCABR2::OnTestCommand() {
    const int index = CurSel(kList);
    if (index < 0 || size_t(index) >= g_voiceCommands.size()) return;
    RunVoiceCommand(g_voiceCommands[size_t(index)]);
}
