// The rest of a dictation poll: the copy-failure count, the voice-command stage (the user's list, the mail and the
// web search), the hand-over into the editor or the window in front, and the built-in commands acted on.
#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/dictation/dictation_addresses.h"
#include "morello2/dictation/dictation_bar.h"
#include "morello2/dictation/dictation_session.h"
#include "morello2/dictation/text_hand_over.h"
#include "morello2/dictation/voice_command_list.h"
#include "morello2/frame/main_frame.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"

#include <QStandardPaths>

#include <cstdlib>

namespace {

// The command last acted on in this cycle: a command said once acts once, although the page's text keeps it for
// the next polls (a print, a save or a syllable cut every 300 ms would be wrong).
int g_actedCommand = 0;

void EndCycleForCommand() {
    // Bar timer 1 stops with the dictation.
    StopDictation(1);
}

void RefreshFramedWindow() {
    if (g_framedWindow) RefreshWindowArea(g_framedWindow);
    g_framedWindow = 0;
}

void ChooseAndApply(int combo, int item, void (CMorello2View::*apply)()) {
    if (TextSpacingWindow) TextSpacingWindow->SetCurSel(combo, item);
    if (CMorello2View* view = GetActiveEditView()) (view->*apply)();
}

// The desktop's mail program on a "mailto:" address that this program built (its parts percent-encoded, so the
// one argument can be no option).
bool OpenMailAddress(const std::string& address) {
    if (address.rfind("mailto:", 0) != 0) return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    return platform::Processes().StartDetached(platform::ToCp1252(opener), {address}) != 0;
}

void ClickSyllableBar(int id) {
    if (SyllableToolBar) SyllableToolBar->Notify(id, platform::ui::Notify::Clicked);
}

// The built-in command of an utterance, acted on through the editor's own operations.
void ActOnCommand(int code) {
    if (code == kCommandSyllables) {
        ClickSyllableBar(sylbarid::kRunSyllables);
    } else if (code >= 6 && code <= 9) {
        ChooseAndApply(layoutid::kLineSpacing, code - 6, &CMorello2View::ApplyLineSpacingFromCombo);
    } else if (code == kCommandStopMicrophone) {
        WaitWithoutInput(300);
        RefreshFramedWindow();
        EndCycleForCommand();
    } else if (code == kCommandComplexSounds) {
        ClickSyllableBar(sylbarid::kRunSounds);
    } else if (code == kCommandResetText) {
        ClickSyllableBar(sylbarid::kReset);
    } else if (code >= 21 && code <= 25) {
        ChooseAndApply(layoutid::kLetterSpacing, code - 21, &CMorello2View::ApplyLetterSpacingFromCombo);
    } else if (code == kCommandPrint) {
        if (g_dictation.pageState == 1) StopDictationPage();
        if (CMorello2View* view = GetActiveEditView()) view->PrintText();
    } else if (code >= 31 && code <= 35) {
        if (code == kCommandSave) {
            if (g_dictation.pageState == 1) StopDictationPage();
            if (CMorello2View* view = GetActiveEditView()) view->OnFileSave();
        }
        WaitWithoutInput(500);
        ChooseAndApply(layoutid::kWordSpacing, code - 31, &CMorello2View::ApplyWordSpacingFromCombo);
    }
}

} // namespace

void ResetDictationPoll() {
    g_actedCommand = 0;
}

int RunUserVoiceCommand(const std::string& text) {
    const int index = FindUserVoiceCommand(text, g_voiceCommands);
    if (index < 0) return 0;
    const VoiceCommand entry = g_voiceCommands[size_t(index)];
    EndCycleForCommand();
    if (!RunVoiceCommand(entry)) TraceLine("Reco voice command not started\n");
    return 1;
}

int HandleMailCommand(const std::string& text) {
    const std::optional<MailCommand> mail = ParseMailCommand(text, g_voiceCommands);
    if (!mail) return 0;
    EndCycleForCommand();
    std::string body;
    if (mail->withBody)
        if (CMorello2View* view = GetActiveEditView()) body = view->GetText();
    bool cut = false;
    const std::string address = MailAddress(*mail, body, &cut);
    if (cut)
        platform::ui::MessageBox(QString::fromUtf8("Le texte est trop grand pour être copié \n \n Il sera tronqué ..."),
                                 QStringLiteral("Tellaro"), platform::ui::MessageButtons::Ok);
    if (!OpenMailAddress(address)) TraceLine("Reco mail not opened\n");
    return 1;
}

int HandleSearchCommand(const std::string& text) {
    const std::optional<std::string> address = ParseSearchCommand(text);
    if (!address) return 0;
    EndCycleForCommand();
    if (!platform::OpenWebAddress(*address)) TraceLine("Reco search not opened\n");
    return 1;
}

// The poll after its status check: prepared is the text the page left on the clipboard with its command code,
// prepared once for the poll.
void RunDictationCommand(const PreparedText& prepared) {
    const int code = prepared.code;
    if (code == kCommandNoMarker) {
        // A text without the page's marker is somebody else's copy: it is counted, never typed.
        if (++g_copyFailCount > kCopyFailLimit) {
            g_copyFailCount = 0;
            TraceLine(FormatText("Reco PB COPY etape 4W   XNOX1 %d\n", g_copyFailCount));
            ShowDictationHelp(DictationStageMessage("4W"));
        }
        return;
    }
    g_copyFailCount = 0;
    if (code == kCommandEmptyText) {
        g_dictation.handOver = HandOverState{};
        SetLevelBars(10);
        return;
    }
    const std::string text = CapitaliseSentences(prepared.text);
    if (g_dictation.commandMode) {
        if (RunUserVoiceCommand(text) || HandleMailCommand(text)) return;
        HandleSearchCommand(text);
        return;
    }
    if (g_dictation.pageState != 0) {
        size_t i = 0;
        while (i < text.size() && !IsTokenCharAt(int(i), text))
            ++i;
        if (HoldsServiceAddress(text, i)) {
            RefreshFramedWindow();
            StopDictationPage();
            StartDictationPage();
            return;
        }
        HandOverState& state = g_dictation.handOver;
        const std::string before = state.cycleText;
        const PollHandOver plan = PlanPreparedHandOver(state, code, text, g_targetWindow);
        if (plan.step.act) {
            TraceLine(FormatText(
                "%d  %d  %d   %c  %c \n%s \n%s\n", plan.step.fromIndex, int(before.size()), int(plan.newText.size()),
                size_t(plan.step.fromIndex) < before.size() ? before[size_t(plan.step.fromIndex)] : ' ',
                size_t(plan.step.fromIndex) < plan.newText.size() ? plan.newText[size_t(plan.step.fromIndex)] : ' ',
                before.c_str(), plan.newText.c_str()));
            const int difference = std::abs(int(before.size()) - int(plan.newText.size()));
            SetLevelBars(std::min(difference + 2, 20) * 6, true);
            if (g_targetWindow) {
                TypeIntoTargetWindow(g_targetWindow, MainWindow(), plan.newText, plan.step.deleteCount,
                                     plan.step.fromIndex);
            } else if (CMorello2View* view = GetActiveEditView()) {
                InsertIntoEditor(*view, plan.newText, plan.step.deleteCount, plan.step.fromIndex);
            }
            if (!plan.newText.empty()) g_lastRecognitionTime = DictationNowSeconds();
        }
    }
    if (code != kCommandNone && code != g_actedCommand) {
        g_actedCommand = code;
        ActOnCommand(code);
    }
}
