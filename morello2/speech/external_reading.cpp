// Reading another application's text through the reading bar: the simulated copy, the clipboard polls and the
// paste into the reading document, direct reading, reading the clipboard, the WAV recording of a selection, and
// the target drag that adapts a window's text with a profile. The user's clipboard is given back after each.
#include "morello2/speech/external_reading.h"

#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/adaptation/profile_apply.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/send_key.h"
#include "morello2/documents/named_documents.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/audio_windows.h"
#include "morello2/speech/reading_bar.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "platform/input/virtual_keys.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace vk = platform::input::vk;

namespace {

// A text handed to the voice at once is at most this long; longer texts are cut at a blank before it.
constexpr size_t kLongestSpokenText = 60000;
// How long the paste back into another application may take to fetch the adapted text.
constexpr int kPasteBackFetchMs = 3000;
// How long an activated window may take to get the focus.
constexpr int kActivationMs = 1000;
// How long the owner of the clipboard may take to answer a direct request.
constexpr int kForeignReadMs = 1000;

bool SynthesisChecked(int box) {
    return SynthesisSettingsWindow && SynthesisSettingsWindow->IsChecked(box);
}

bool ProfilesChecked(int box) {
    return ProfilesWindow && ProfilesWindow->IsChecked(box);
}

int NowSeconds() {
    return int(QDateTime::currentSecsSinceEpoch());
}

// Replaces every occurrence, case respected, from left to right.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::string result;
    size_t walk = 0;
    for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, walk)) {
        result.append(text, walk, found - walk);
        result.append(to);
        walk = found + from.size();
    }
    result.append(text, walk, std::string::npos);
    text = std::move(result);
}

void LineEndsToBlanks(std::string& text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
}

// Queues a text for the voice outside the document: the follower highlights nothing.
void SpeakOutsideTheDocument(const std::string& text) {
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    if (!voice || text.empty()) return;
    g_lastReadingStart = g_lastReadingEnd = -5;
    g_speechEventSource = 1;
    // The voice takes texts of a bounded length: a long one goes in pieces cut at blanks.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.size(), start + kLongestSpokenText);
        if (end < text.size()) {
            const size_t blank = text.rfind(' ', end - 1);
            if (blank != std::string::npos && blank > start) end = blank + 1;
        }
        voice->Speak(std::string_view(text).substr(start, end - start), platform::speech::kSpeakAsync);
        start = end;
    }
}

// Pastes the clipboard into the view only when it holds text (rich or plain): a picture copied by the other
// application is not put into the reading document.
void PasteText(CMorello2View& view) {
    if (platform::ClipboardHasText() || !platform::GetClipboardRtf().empty()) {
        view.Paste();
        return;
    }
    // The toolkit does not see the other program's text yet: it is taken directly, without its formatting.
    const std::string text = CurrentClipboardText();
    if (!text.empty()) view.ReplaceSel(text);
}

// Gives a window the focus and waits until it has it (or the bound passed).
void ActivateAndWait(platform::input::WindowId window) {
    if (!window) return;
    platform::input::InputService& input = platform::input::Input();
    input.ActivateWindow(window);
    QElapsedTimer clock;
    clock.start();
    while (input.ForegroundWindow() != window && clock.elapsed() < kActivationMs)
        WaitForOtherApplication(20);
}

// Waits a moment for the window manager to act on a request of ours, then gives the window the focus again if it
// lost it meanwhile.
void KeepInFront(platform::input::WindowId window) {
    platform::input::InputService& input = platform::input::Input();
    for (int round = 0; round < 3; ++round) {
        WaitForOtherApplication(100);
        if (input.ForegroundWindow() == window) continue;
        ActivateAndWait(window);
    }
}

void ActivateOtherApplication(platform::input::WindowId window) {
    if (window) platform::input::Input().ActivateWindow(window);
}

const QString kNoClipboardText = QString::fromUtf8("Le presse-papiers ne contient pas de texte à lire.");

} // namespace

// ---- text ----

void NormaliseQuotes(std::string& text) {
    static constexpr std::pair<char, const char*> kTable[] = {
        {'\x92', "'"},  {'\xBB', "\""}, {'\xAB', "\""}, {'\x85', "."}, {'\x94', "\""},
        {'\x93', "\""}, {'\x91', "'"},  {'\x92', "'"},  {'\x99', " "},
    };
    for (const auto& [from, to] : kTable)
        ReplaceAll(text, std::string_view(&from, 1), to);
}

std::string ClipboardTextForSpeech(std::string text) {
    LineEndsToBlanks(text);
    NormaliseQuotes(text);
    return text;
}

std::string DirectReadingText(std::string text, int punctuation) {
    LineEndsToBlanks(text);
    NormaliseQuotes(text);
    text = platform::ToLower1252(text);
    ReplaceAll(text, "\x9C", "oe");
    // The liaison of "a-t-il" is written as it is heard.
    ReplaceAll(text, "t-i", "t-ti");
    ReplaceAll(text, "t-e", "t-te");
    ReplaceAll(text, "t-o", "t-to");
    if (punctuation) {
        static constexpr std::pair<const char*, const char*> kNames[] = {
            {",", " virgule, "},       {".", " point. "},       {"!", " point-d\xE8xclamation! "},
            {";", " point-virgule; "}, {":", " deux-points: "}, {"?", " point-dint\xE9rrogation? "},
        };
        for (const auto& [sign, name] : kNames)
            ReplaceAll(text, sign, name);
    }
    if (g_useCustomPronunciations == 1) {
        const int count =
            std::min<int>(g_customPronunciationCount,
                          int(std::min(g_customPronunciationWords.size(), g_customPronunciationSpoken.size())));
        for (int i = 0; i < count; ++i)
            ReplaceNoCase(text, platform::ToLower1252(g_customPronunciationWords[size_t(i)]),
                          platform::ToLower1252(g_customPronunciationSpoken[size_t(i)]));
    }
    return text;
}

// ---- waits and keys ----

void WaitForOtherApplication(int ms) {
    // The events are taken by hand rather than in a nested loop, which returns at once while the program quits.
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, int(left));
        if (ms - clock.elapsed() > 0)
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(5, ms - clock.elapsed())));
    }
}

void PressCtrlLetter(char letter) {
    const int scan = platform::input::Input().KeyScan(char32_t(static_cast<unsigned char>(letter)));
    const int key = scan >= 0 ? (scan & 0xFF) : std::toupper(static_cast<unsigned char>(letter));
    PressCtrlKey(key);
}

void PressCtrlKey(int virtualKey) {
    const int extended = virtualKey == vk::kLeft || virtualKey == vk::kHome || virtualKey == vk::kEnd ? 1 : 0;
    SendKey(vk::kControl, 1, 0);
    SendKey(virtualKey, 1, extended);
    SendKey(virtualKey, 0, extended);
    SendKey(vk::kControl, 0, 0);
}

void PressCtrlShiftEnd() {
    SendKey(vk::kControl, 1, 0);
    SendKey(vk::kShift, 1, 0);
    WaitForOtherApplication(200);
    SendKey(vk::kEnd, 1, 1);
    WaitForOtherApplication(500);
    SendKey(vk::kEnd, 0, 1);
    SendKey(vk::kShift, 0, 0);
    SendKey(vk::kControl, 0, 0);
}

void PressKey(int virtualKey) {
    const int extended = virtualKey == vk::kLeft || virtualKey == vk::kHome || virtualKey == vk::kEnd ? 1 : 0;
    SendKey(virtualKey, 1, extended);
    SendKey(virtualKey, 0, extended);
}

std::string CurrentClipboardText() {
    std::string text = platform::GetClipboardText1252();
    // The toolkit may still answer from what it knew of the former owner: the new owner is asked directly.
    if (text.empty() && !QGuiApplication::clipboard()->ownsClipboard() && QGuiApplication::platformName() == "xcb")
        text = platform::ReadForeignClipboardText1252(kForeignReadMs);
    return text;
}

std::string PollClipboardText(int polls, int intervalMs) {
    std::string text = CurrentClipboardText();
    for (int i = 0; i < polls && text.empty(); ++i) {
        WaitForOtherApplication(intervalMs);
        text = CurrentClipboardText();
    }
    return text;
}

// ---- the clipboard borrowed ----

BorrowedClipboard::BorrowedClipboard() : m_saved(platform::SaveClipboard()) {}

BorrowedClipboard::~BorrowedClipboard() {
    GiveBack();
}

void BorrowedClipboard::GiveBack() {
    if (m_givenBack) return;
    m_givenBack = true;
    platform::RestoreClipboard(m_saved);
}

QVariant WatchedMimeData::retrieveData(const QString& mimeType, QVariant::Type type) const {
    m_fetched = true;
    return QMimeData::retrieveData(mimeType, type);
}

// ---- reading the application in front ----

CMorello2View* CDialogToolBara::ReadingView() {
    return ShowReadingDocument();
}

void CDialogToolBara::ApplyDefaultFormatting(CMorello2View& view) {
    view.SetSel(0, -1);
    view.SetFontSizeAndColour(g_fontName, g_fontSize, g_textColour);
    view.SetSel(0, 0);
}

void CDialogToolBara::SetReadButtonBorder(bool on) {
    if (QWidget* button = Control(readbarid::kRead))
        button->setStyleSheet(on ? QStringLiteral("border: 1px solid black;") : "");
}

void CDialogToolBara::ReadExternalSelection(int readAfter) {
    if (g_readingBarBusy) return;
    const bool direct = SynthesisChecked(synthid::kReadWithoutCopying);
    CMorello2View* view = direct ? nullptr : ReadingView();
    if (!direct && !view) return;
    if (g_externalReadingPaused && view) {
        // The paused text is still in the editor: the reading goes on from there.
        if (SynthesisChecked(synthid::kOpenEditorOnReading)) ShowEditor();
        view->ReadRange(-3, 0);
        ActivateOtherApplication(g_externalTargetWindow);
        return;
    }
    // While the copy runs, hot keys and a second read wait; the user's clipboard comes back at the end.
    g_readingBarBusy = 1;
    QPointer<CMorello2View> guard(view);
    {
        BorrowedClipboard borrowed;
        const int t0 = NowSeconds();
        platform::EmptyClipboard();
        if (view) {
            view->SetSel(0, -1);
            view->ReplaceSel("");
        }
        SetReadButtonBorder(true);
        // Opening the reading document may bring the program to the front, once the window manager has seen the
        // request: the keys are for the other application.
        if (view && g_externalTargetWindow) KeepInFront(g_externalTargetWindow);
        if (direct) {
            PressCtrlLetter('c');
            if (PollClipboardText(20, 100).empty()) {
                PressCtrlShiftEnd();
                WaitForOtherApplication(200);
                PressCtrlLetter('c');
            }
            SetReadButtonBorder(false);
            SpeakExternalText();
            g_readingBarBusy = 0;
            return;
        }
        PressCtrlLetter('c');
        PollClipboardText(10, 100);
        WaitForOtherApplication(500);
        if (!guard) {
            g_readingBarBusy = 0;
            return;
        }
        view->SetSel(0, -1);
        view->ReplaceSel("");
        ApplyDefaultFormatting(*view);
        WaitForOtherApplication(200);
        SetReadButtonBorder(false);
        if (!guard) {
            g_readingBarBusy = 0;
            return;
        }
        PasteText(*view);
        if (!SynthesisChecked(synthid::kKeepSourceFormat)) {
            WaitForOtherApplication(200);
            if (guard) ApplyDefaultFormatting(*view);
        }
        WaitForOtherApplication(200);
        // A slow application: up to three more pastes, one a second from the start.
        for (int k = 0; k < 3 && guard && view->GetTextLength() == 0; ++k) {
            while (NowSeconds() < t0 + k)
                WaitForOtherApplication(50);
            if (guard) PasteText(*view);
        }
        if (!guard) {
            g_readingBarBusy = 0;
            return;
        }
        view->SetSel(0, 0);
        if (view->GetTextLength() < 2) {
            CopyExternalToEnd(readAfter);
            g_readingBarBusy = 0;
            return;
        }
    }
    g_readingBarBusy = 0;
    if (!guard) return;
    view->StripReadingTags();
    if (SynthesisChecked(synthid::kOpenEditorOnReading)) ShowEditor();
    if (readAfter == 1) {
        view->SetSel(0, 0);
        view->ReadRange(-3, 0);
    }
}

void CDialogToolBara::CopyExternalToEnd(int readAfter) {
    g_syllableReadingMode = 0;
    WaitForOtherApplication(100);
    QPointer<CMorello2View> view = GetActiveEditView();
    if (!view) return;
    view->SetSel(0, -1);
    view->ReplaceSel("");
    ApplyDefaultFormatting(*view);
    // Nothing was selected: the text from the caret to the end of the other application's document.
    ActivateAndWait(g_externalTargetWindow);
    PressCtrlShiftEnd();
    PressCtrlLetter('c');
    WaitForOtherApplication(200);
    for (int i = 0; i < 8 && view; ++i) {
        PasteText(*view);
        if (!view || view->GetTextLength() > 0) break;
        WaitForOtherApplication(500);
    }
    if (view && view->GetTextLength() == 0) PasteText(*view);
    if (!view) return;
    const int t1 = NowSeconds();
    if (!SynthesisChecked(synthid::kKeepSourceFormat)) {
        WaitForOtherApplication(200);
        if (view) ApplyDefaultFormatting(*view);
    }
    // Its selection is dropped again.
    ActivateAndWait(g_externalTargetWindow);
    PressCtrlKey(vk::kLeft);
    while (view && view->GetTextLength() == 0 && NowSeconds() < t1 + 2)
        WaitForOtherApplication(50);
    if (!view) return;
    if (view->GetTextLength() == 0) {
        OnStopReading();
        return;
    }
    view->StripReadingTags();
    if (SynthesisChecked(synthid::kOpenEditorOnReading)) ShowEditor();
    view->SetSel(0, 0);
    if (readAfter == 1) view->ReadRange(-3, 0);
}

void CDialogToolBara::SpeakExternalText() {
    g_syllableReadingMode = 0;
    const std::string text = PollClipboardText(20, 100);
    g_lastReadingStart = g_lastReadingEnd = -5;
    ShowIdlePictures();
    SpeakOutsideTheDocument(DirectReadingText(text, g_readingPunctuation));
}

void CDialogToolBara::OnReadClipboard() {
    const std::string text = PollClipboardText(20, 100);
    if (text.empty()) {
        platform::ui::Warning(kNoClipboardText);
        return;
    }
    SpeakOutsideTheDocument(ClipboardTextForSpeech(text));
}

void CDialogToolBara::OnRecordWave() {
    const platform::input::WindowId front = platform::input::Input().ForegroundWindow();
    if (front == 0 || IsOwnWindow(front)) {
        if (CMorello2View* view = GetActiveEditView()) view->OnRecordTextToWaveCommand();
        return;
    }
    g_externalTargetWindow = front;
    RecordExternalSelectionToWave();
    g_externalTargetWindow = 0;
}

void CDialogToolBara::RecordExternalSelectionToWave() {
    if (g_readingBarBusy) return;
    std::string text;
    g_readingBarBusy = 1;
    {
        BorrowedClipboard borrowed;
        platform::EmptyClipboard();
        PressCtrlLetter('c');
        text = PollClipboardText(20, 100);
        if (text.empty()) {
            PressCtrlShiftEnd();
            WaitForOtherApplication(200);
            PressCtrlLetter('c');
            text = PollClipboardText(20, 100);
        }
    }
    NormaliseQuotes(text);
    if (text.empty()) {
        g_readingBarBusy = 0;
        platform::ui::Warning(QString::fromUtf8("la sélection semble vide, l'enregistrement est annulé !"));
        return;
    }
    const QString path = platform::ui::GetSaveFileName(
        QStringLiteral("Enregistrer le texte sous un format audio *.wav .."),
        QStringLiteral("Fichiers WAV  (*.wav)|*.wav|Tous les fichiers (*.*)|*.*||"), QString(),
        QString::fromStdString(g_recordingsFolder), QStringLiteral("texte1.wav"));
    if (!path.isEmpty()) {
        CMorello2View* view = GetActiveEditView();
        if (view) view->ShowRecordingWindow();
        const bool written = view && view->SpeakToWaveFile(platform::ToCp1252(path), text);
        g_readingBarBusy = 0;
        CMorello2View::HideRecordingWindow();
        if (written)
            platform::ui::Information(QStringLiteral("Enregistrement terminé"));
        else
            platform::ui::Warning(QString::fromUtf8("Le fichier audio ne peut pas être écrit :\n") + path);
    }
    g_readingBarBusy = 0;
}

// ---- the target drag ----

void CDialogToolBara::OnTargetClicked() {
    m_tracking = true;
    m_underCursor = m_framedWindow = m_targetWindow = 0;
    setWindowTitle(
        QString::fromUtf8("Déplacez la cible dans un éditeur pour appliquer automatiquement le profil sélectionné"));
    BeginTargetDrag();
}

void CDialogToolBara::BeginTargetDrag() {
    m_dragging = true;
    ShowProfileCombo(false);
    QApplication::setOverrideCursor(Qt::CrossCursor);
    MoveCursorToTarget();
    grabMouse(Qt::CrossCursor);
}

void CDialogToolBara::MoveCursorToTarget() {
    if (QWidget* target = Control(readbarid::kTarget)) {
        const QPoint point = target->mapToGlobal(QPoint(15, 18));
        platform::input::Input().MoveCursor({point.x(), point.y()});
    }
}

void CDialogToolBara::TrackTarget(const QPoint& screenPoint) {
    platform::input::InputService& input = platform::input::Input();
    // The topmost window of another program under the pointer; the frame and the bar are passed over.
    platform::input::WindowId found = 0;
    const std::vector<platform::input::WindowId> windows = input.TopLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend() && !found; ++it)
        if (input.WindowGeometry(*it).contains(screenPoint) && (!IsOwnWindow(*it) || *it == MainWindow())) found = *it;
    if (!found) found = input.WindowAt({screenPoint.x(), screenPoint.y()});
    m_underCursor = found;
    if (found && found == internalWinId()) found = 0;
    if (IsTargetCandidate(found)) {
        HighlightTarget(found);
    } else if (!found) {
        m_targetWindow = 0;
        HighlightTarget(0);
    }
}

bool CDialogToolBara::IsTargetCandidate(platform::input::WindowId window) {
    if (!window || window == m_framedWindow || window == internalWinId()) return false;
    platform::input::InputService& input = platform::input::Input();
    if (input.WindowGeometry(window).isEmpty()) return false;
    if (input.WindowTitle(window).startsWith(QStringLiteral("FolderView"))) return false;
    return !IsOwnWindow(window) || window == MainWindow();
}

void CDialogToolBara::HighlightTarget(platform::input::WindowId window) {
    DrawTargetFrame(window);
    m_targetWindow = window;
    m_framedWindow = window;
}

void CDialogToolBara::DrawTargetFrame(platform::input::WindowId window) {
    if (!m_frame) m_frame = new TargetFrame();
    m_frame->FrameRect(window ? platform::input::Input().WindowGeometry(window) : QRect());
}

void CDialogToolBara::DropTarget() {
    setWindowTitle(QString());
    QApplication::restoreOverrideCursor();
    if (m_frame) m_frame->FrameRect(QRect());
    ShowProfileCombo(true);
    releaseMouse();
    m_tracking = m_dragging = false;
    const platform::input::WindowId target = m_targetWindow;
    m_framedWindow = 0;
    if (!target) return;
    const int item = CurSel(readbarid::kProfileCombo);
    const int profile = item >= kFirstProfileItem ? item - kFirstProfileItem : -1;
    if (target == MainWindow()) {
        // Dropped on the editor: the chosen profile on its text, nothing copied.
        if (CMorello2View* view = GetActiveEditView()) {
            view->viewport()->update();
            if (profile >= 0) ApplyProfileOn(*view, profile);
        }
        return;
    }
    if (g_readingBarBusy) return;
    g_readingBarBusy = 1;
    BorrowedClipboard borrowed;
    platform::EmptyClipboard();
    ActivateAndWait(target);
    WaitForOtherApplication(300);
    PressCtrlLetter('c');
    bool everythingSelected = false;
    std::string text = PollClipboardText(20, 50);
    const bool pasteBack = ProfilesChecked(profileid::kPasteBack) && profile >= 0;
    if (text.empty()) {
        PressCtrlLetter('a');
        WaitForOtherApplication(200);
        PressCtrlLetter('c');
        WaitForOtherApplication(200);
        if (!pasteBack)
            PressKey(vk::kLeft);
        else
            everythingSelected = true;
    }
    WaitForOtherApplication(500);
    text = CurrentClipboardText();
    if (text.empty()) {
        g_readingBarBusy = 0;
        return;
    }
    QPointer<CMorello2View> view = ShowProfileDocument();
    if (!view) {
        g_readingBarBusy = 0;
        return;
    }
    if (ProfilesChecked(profileid::kAppendToProfileDocument)) {
        view->SetSel(view->GetTextLength(), view->GetTextLength());
        view->ReplaceSel("\n");
    } else {
        view->SetSel(0, -1);
        view->ReplaceSel("");
    }
    PasteText(*view);
    // The text that goes back into the other application is never made poorer: its tags and its ç stay. Only a
    // text kept in the profile document loses them, as the profile treatments expect.
    if (!pasteBack) {
        view->StripReadingTags();
        ReplaceAllKeepView(*view, "\xE7", "c", true);
    }
    view->SetSel(0, 0);
    if (profile >= 0) ApplyProfileOn(*view, profile);
    if (!view) {
        g_readingBarBusy = 0;
        return;
    }
    if (pasteBack) {
        view->SetSel(0, -1);
        view->OnEditCopy();
        view->SetSel(0, 0);
        // The copy is watched: the user's clipboard comes back once the other application has fetched it.
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        auto* watched = new WatchedMimeData;
        if (copied)
            for (const QString& format : copied->formats())
                watched->setData(format, copied->data(format));
        QPointer<WatchedMimeData> watch(watched);
        platform::SetClipboardMimeData(watched);
        ActivateAndWait(target);
        WaitForOtherApplication(100);
        PressCtrlLetter('v');
        QElapsedTimer clock;
        clock.start();
        while (watch && !watch->Fetched() && clock.elapsed() < kPasteBackFetchMs)
            WaitForOtherApplication(20);
        WaitForOtherApplication(200);
        if (everythingSelected) {
            ActivateAndWait(target);
            WaitForOtherApplication(200);
            PressCtrlKey(vk::kHome);
        }
    } else if (g_mainFrame) {
        if (!g_mainFrame->isMaximized()) g_mainFrame->showNormal();
        ShowEditor();
    }
    g_readingBarBusy = 0;
}
