// CMorello2View's spelling checks: the checking pass and the step-by-step check run on the view's control, with
// the frame's status text, progress, STOP request and spelling switch, and the spelling window.
#include "morello2/app/morello2_view.h"

#include "morello2/adaptation/treatment_frame.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/status_bar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// While the checking pass walks the text, the user's input reaches only the status bar's STOP button: a key or
// a click elsewhere could change or close the text under the pass.
class StopButtonOnly : public QObject {
public:
    explicit StopButtonOnly(QWidget* stop) : m_stop(stop) {}
    bool eventFilter(QObject* target, QEvent* event) override {
        // The window system's windows hand the input on to their widgets, where it is sorted.
        if (target->isWindowType()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return !(m_stop && target == m_stop);
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_stop;
};

// The check over the view, its frame and the spelling window.
void ConnectToFrame(RichEditSpellCheckView& check, CMorello2View& view) {
    check.pumpEvents = [] {
        QWidget* stop = nullptr;
        if (g_mainFrame)
            if (platform::ui::StatusBar* bar = FrameStatusBar(*g_mainFrame)) stop = bar->Element(kIdStopTreatment);
        StopButtonOnly filter(stop);
        QCoreApplication::instance()->installEventFilter(&filter);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::instance()->removeEventFilter(&filter);
    };
    check.setStatusText = [](const std::string& text) {
        if (const auto& status = GetTreatmentHooks().setStatusText) status(text);
    };
    check.setProgress = [](int value) {
        g_treatmentProgress = value;
        // The pass starts at 0: the frame shows the progress until the value passes 100.
        if (value == 0)
            if (const auto& started = GetTreatmentHooks().progressStarted) started();
    };
    check.takeCancelRequest = [] {
        if (!g_cancelTreatment) return false;
        g_cancelTreatment = 0;
        return true;
    };
    check.spellCheckSwitchedOn = [] { return !g_mainFrame || g_mainFrame->spellingCheckOn != 0; };
    check.findSuggestions = [&view](const std::string& word, int position) {
        FillSpellingWindow(view, word, position);
    };
    check.clearSpellingWindow = [] {
        if (!SpellingWindow) return;
        SpellingWindow->SetText(spellid::kContext, QString());
        SpellingWindow->ResetContent(spellid::kSuggestions);
    };
    check.showSpellingWindow = [](bool show) {
        if (!SpellingWindow) return;
        if (show)
            SpellingWindow->ShowWindow();
        else
            SpellingWindow->HideWindow();
    };
    check.showMessage = [](const std::string& text) {
        platform::ui::MessageBox(platform::FromCp1252(text), QString(), platform::ui::MessageButtons::Ok,
                                 platform::ui::MessageIcon::Warning);
    };
}

SpellCheckState StateOf(const CMorello2View& view) {
    SpellCheckState state;
    state.spellCheckPos = view.spellCheckPos;
    state.spellCheckEnd = view.spellCheckEnd;
    state.spellMarksShown = view.spellMarksShown;
    state.spellCheckRunning = view.spellCheckRunning;
    return state;
}

void KeepState(CMorello2View& view, const SpellCheckState& state) {
    view.spellCheckPos = state.spellCheckPos;
    view.spellCheckEnd = state.spellCheckEnd;
    view.spellMarksShown = state.spellMarksShown;
    view.spellCheckRunning = state.spellCheckRunning;
}

} // namespace

void CMorello2View::CheckSpelling() {
    // A pass lets events through between words: a timer that asks for one meanwhile (the new text's refresh) is
    // answered by the pass already going over the text, not by a second pass inside it.
    // Nor over a text still being read: the opening checks it once it is whole.
    if (g_spellingPassRunning > 0 || g_textOpening > 0) return;
    g_cancelTreatment = 0;
    RichEditSpellCheckView check(*this);
    ConnectToFrame(check, *this);
    SpellCheckState state = StateOf(*this);
    ++g_spellingPassRunning;
    ::CheckSpelling(check, state);
    --g_spellingPassRunning;
    KeepState(*this, state);
    viewport()->update();
}

bool CMorello2View::RemoveSpellingMarks() {
    const int firstLine = GetFirstVisibleLine();
    const platform::CharRange selection = GetSel();
    if (!RemoveAllMisspellingMarksInParts(*this,
                                          [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }))
        return false; // closed while the marks came off
    SetSel(selection);
    RestoreFirstVisibleLine(*this, firstLine);
    SetRedraw(true);
    viewport()->update();
    return true;
}

void CMorello2View::FindFirstMisspelling() {
    RichEditSpellCheckView check(*this);
    ConnectToFrame(check, *this);
    SpellCheckState state = StateOf(*this);
    ::FindFirstMisspelling(check, state);
    KeepState(*this, state);
}

void CMorello2View::FindNextMisspelling(int ignorePending) {
    RichEditSpellCheckView check(*this);
    ConnectToFrame(check, *this);
    SpellCheckState state = StateOf(*this);
    ::FindNextMisspelling(check, state, ignorePending);
    KeepState(*this, state);
}
