// The hand-over of dictated text: typed into another application's window, or put at the editor's caret.
#include "morello2/dictation/text_hand_over.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/profile_apply.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"
#include "platform/system/process.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Plans what a poll changes in the dictated text and carries it out, by key events in another
// window or by a replacement in the editor. PlanPollHandOver prepares and capitalises, then
// PlanPreparedHandOver shapes the text and lets PlanHandOver compute the step. That call already
// moves the HandOverState on, so each planned step has to be carried out once and in order. The
// step's counts refer to newText, not to the pasted text. RunVoiceCommand stands apart and starts
// what a list entry names.
void Tap(platform::input::InputService& input, int key) {
    input.SendKeyEvent(key, true);
    input.SendKeyEvent(key, false);
}

} // namespace

int TypeIntoTargetWindow(platform::input::WindowId target, platform::input::WindowId ownWindow, std::string_view text,
                         int deleteCount, int fromIndex) {
    namespace vk = platform::input::vk;
    if (target == 0 || target == ownWindow) return 0;
    platform::input::InputService& input = platform::input::Input();
    input.ActivateWindow(target);
    // Asked again before each key, since the front window can change between two keys. With an
    // ownWindow of 0 it never holds.
    auto ownInFront = [&] { return ownWindow != 0 && input.ForegroundWindow() == ownWindow; };
    for (int k = 0; k < deleteCount; ++k) {
        if (ownInFront()) return 0;
        Tap(input, vk::kBack);
    }
    int typed = 0;
    for (size_t k = size_t(std::max(fromIndex, 0)); k < text.size(); ++k) {
        if (ownInFront()) break;
        const char c = text[k];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
            Tap(input, vk::kReturn);
        } else if (c == '\t') {
            Tap(input, vk::kTab);
        } else if (!input.TypeCharacter(platform::Cp1252ToUnicode(static_cast<unsigned char>(c)))) {
            // A character the input layer refuses is passed over without being counted, and typing
            // goes on with the next one.
            continue;
        }
        ++typed;
    }
    return typed;
}

void InsertIntoEditor(CMorello2View& view, std::string_view text, int deleteCount, int fromIndex) {
    int start = 0, end = 0;
    view.GetSel(start, end);
    fromIndex = std::max(fromIndex, 0);
    // A deletion reaching before the start of the document is dropped altogether, not shortened.
    if (end - deleteCount < 0) deleteCount = 0;
    std::string piece;
    for (size_t k = size_t(fromIndex); k < text.size(); ++k) {
        const char c = text[k];
        // From index 0, "a\r b" becomes "a\rb", while "\r b" keeps its blank because the line end
        // is the first character of the piece.
        if (c == ' ' && k > size_t(fromIndex) && (text[k - 1] == '\r' || text[k - 1] == '\n') &&
            k - 1 != size_t(fromIndex))
            continue;
        piece += c;
    }
    if (piece.empty() && deleteCount == 0) return;
    view.HideSelection(true);
    view.SetSel(end - deleteCount, end);
    view.ReplaceSel(piece);
    // The selection read after ReplaceSel gives the end of the inserted piece. The piece is
    // selected for the profile, then the caret is put back at that end.
    if (g_liveProfileApply) {
        int s = 0, e = 0;
        view.GetSel(s, e);
        view.SetSel(end - deleteCount, e);
        ApplyProfileToSelection();
        view.SetSel(e, e);
    }
    view.HideSelection(false);
}

PollHandOver PlanPollHandOver(HandOverState& state, std::string_view pasted, uint64_t target) {
    const PreparedText prepared = PrepareRecognizedText(pasted);
    if (prepared.code == kCommandNoMarker || prepared.code == kCommandEmptyText)
        return PlanPreparedHandOver(state, prepared.code, {}, target);
    return PlanPreparedHandOver(state, prepared.code, CapitaliseSentences(prepared.text), target);
}

PollHandOver PlanPreparedHandOver(HandOverState& state, int code, const std::string& text, uint64_t target) {
    PollHandOver out;
    out.code = code;
    // Returns before PlanHandOver, so a poll without usable text leaves the state as it was and
    // the next one is still compared with the last text handed over.
    if (code == kCommandNoMarker || code == kCommandEmptyText) return out;
    // A cancelled first word can leave a blank in front: "chat annuler noir" arrives as " noir".
    size_t i = 0;
    while (i < text.size() && !IsTokenCharAt(int(i), text))
        ++i;
    // Line ends as the target receives them (one character, no blank after it), so that the characters counted
    // for the next poll's Backspaces are the target's own.
    for (size_t k = i; k < text.size(); ++k) {
        const char c = text[k];
        // With the next test, "un\r\n deux" becomes "un\rdeux", and the final blank is added after
        // the loop.
        if (c == '\n' && k > i && text[k - 1] == '\r') continue;
        if (c == ' ' && k > i && (text[k - 1] == '\r' || text[k - 1] == '\n') && k - 1 != i) continue;
        out.newText += c == '\n' ? '\r' : c;
    }
    // The blank belongs to the compared text: going from "chat " to "chat noir " deletes nothing
    // and types "noir ".
    if (!out.newText.empty()) out.newText += ' ';
    if (g_liveProfileApply && !out.newText.empty() && target == 0) {
        // The blanks are widened before planning, so the deletions of the next poll count them as
        // they stand in the editor.
        const int n = GetProfileWordSpacing();
        if (n >= 1) out.newText = ExpandWordSpaces(out.newText, n);
    }
    out.step = PlanHandOver(state, out.newText, target);
    return out;
}

bool RunVoiceCommand(const VoiceCommand& entry) {
    if (OpensInEditor(entry)) {
        if (!g_mainFrame || entry.argument.empty()) return false;
        // Must be set before the document is opened, as the call below is given no path.
        g_documentPath = entry.argument;
        if (g_mainFrame->isHidden() || g_mainFrame->isMinimized()) g_mainFrame->showNormal();
        return g_mainFrame->OpenDocumentWithConversion(0, 0, 0, 0, 0, 0);
    }
    if (entry.file.empty()) return false;
    const QString file = platform::FromCp1252(entry.file);
    QString program;
    const QFileInfo info(file);
    // An executable file is taken by its path, and a bare name is looked up in the program search
    // path. Anything else, such as a document, leaves program empty and goes to the desktop
    // without the argument.
    if (info.isFile() && info.isExecutable())
        program = info.absoluteFilePath();
    else if (!file.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(file);
    if (!program.isEmpty()) {
        std::vector<std::string> arguments;
        if (entry.argument.size() >= 3) arguments.push_back(entry.argument);
        return platform::Processes().StartDetached(platform::ToCp1252(program), arguments) != 0;
    }
    return OpenWithDesktop(entry.file);
}
