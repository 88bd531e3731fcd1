// CMainFrame's waits: the clipboard polls after OCR and the waits for the windows of started outside programs.
#include "morello2/frame/frame_waits.h"

#include "morello2/adaptation/profile_apply.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/outside_tools.h"
#include "morello2/app/splash.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_selection.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"

#include <map>
#include <memory>

int g_ocrInProgress = 0;
int g_clipboardResultReady = 0;
int g_ocrBannerShown = 0;
int g_ocrErrorReported = 0;
int g_readingBarHiddenForOcr = 0;
QPointer<QWidget> g_imageViewerWindow;
int64_t g_ocrProcessId = 0;
std::string g_lastOpenFileName;
std::string g_lastOpenFolder;
int g_dictationPageWaiting = 0;
int g_dictationPageTimeout = 70;
int g_antidoteTool = 0;
std::function<void(bool found)> g_placeDictationPage;

namespace {

std::map<unsigned, WindowFinder>& Finders() {
    static std::map<unsigned, WindowFinder> finders;
    return finders;
}

// The waiting window shared by every wait, and its tick count (the tick counter of the running wait).
QPointer<CTransparentWnd> g_waitWindow;
int g_waitTicks = 0;
// Ticks the poll has seen the ended OCR program's clipboard still holding the sentinel, and how many it allows.
int g_ticksSinceOcrEnded = 0;
constexpr int kTicksAfterOcrEnded = 5;

// What the user had on the clipboard before an OCR run put its sentinel there; given back when the run ends, so
// the run never loses the pupil's own copy.
platform::ClipboardSnapshot g_userClipboard;
bool g_clipboardBorrowed = false;

void BorrowClipboard() {
    if (g_clipboardBorrowed) return; // a run started from another keeps the first copy
    g_clipboardBorrowed = true;
    g_userClipboard = platform::SaveClipboard();
}

void GiveClipboardBack() {
    if (!g_clipboardBorrowed) return;
    g_clipboardBorrowed = false;
    platform::RestoreClipboard(g_userClipboard);
    g_userClipboard = {};
}

// The text the OCR program leaves when its capture failed: "<Error>" in its output format, with a line break.
bool IsOcrErrorReport(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' '))
        trimmed.pop_back();
    return trimmed == "<Error>";
}

CTransparentWnd& WaitWindow() {
    if (!g_waitWindow) {
        g_waitWindow = new CTransparentWnd();
        g_waitWindow->CreateFromBitmap(QRect(0, 0, 64, 64));
    }
    return *g_waitWindow;
}

void AnimateWaitWindow() {
    WaitWindow().NextPicture();
}

void HideWaitWindow() {
    g_waitTicks = 0;
    if (g_waitWindow) g_waitWindow->hide();
}

CSplash& RecognitionBanner() {
    static CSplash* banner = new CSplash(".\\Screen\\recog.bmp");
    return *banner;
}

bool MarkerFile(const char* name) {
    return FileExists(g_appFolder + "/" + name);
}

// The OCR failure message: which error, then what the user can do about it.
QString OcrErrorMessage(const char* error) {
    return QString::fromUtf8(
               "\n%1 Le texte n'a pu être extrait ...\n\n\nSi ce document comporte du texte, assurez vous que Tellaro "
               "n'a pas été installé dans un repertoire protégé ( C:\\Program Files est protégé )\n\nSi c'est le "
               "cas, certaines fonctionnalités de Tellaro seront inopérantes\n\nDéplacez le repertoire Tellaro à un "
               "autre endroit ( c:\\ par exemple ) ou exécutez Tellaro en tant qu'administrateur")
        .arg(QString::fromLatin1(error));
}

void OcrMessage(const char* error) {
    platform::ui::MessageBox(OcrErrorMessage(error), QString(), platform::ui::MessageButtons::Ok,
                             platform::ui::MessageIcon::Warning);
}

bool Checked(platform::ui::Dialog* window, int box) {
    return window && window->IsChecked(box);
}

// The OCR program's text is taken only once the program has ended: until then anything that appears on the
// clipboard may be another program's copy, and the OCR program itself puts its text there as it exits.
bool OcrProgramEnded() {
    return g_ocrProcessId > 0 && platform::HasProcessEnded(pid_t(g_ocrProcessId));
}

void ShowOcrDocument(CMainFrame& frame) {
    const QString title = QString::fromUtf8("Fenêtre OCR");
    // "Ouvrir une nouvelle fenêtre à chaque appel de l'OCR": each result gets a document of its own.
    const bool newEach = Checked(OcrSettingsWindow, ocrid::kNewWindowEachTime);
    for (platform::ui::Document* document : newEach ? std::vector<platform::ui::Document*>{} : frame.Documents())
        if (document->Title() == title && !document->Views().empty()) {
            if (auto* view = dynamic_cast<CMorello2View*>(document->Views().front())) {
                if (QWidget* window = view->window()) window->activateWindow();
                frame.ActivateView(view);
            }
            return;
        }
    if (platform::ui::Document* document = frame.NewDocument()) document->SetTitle(title);
}

// After a preset-zone OCR: the image viewer goes, the reading bar comes back, the main window shows.
void EndPresetZoneOcr(CMainFrame& /*frame*/) {
    if (g_imageViewerWindow) g_imageViewerWindow->close();
    if (g_readingBarHiddenForOcr && !MarkerFile("cext12") && !MarkerFile("cext13") && ReadingBar)
        ReadingBar->ShowNoActivate();
    ShowMainWindowAgain();
}

} // namespace

void SetWindowFinder(unsigned timerId, WindowFinder finder) {
    if (finder)
        Finders()[timerId] = std::move(finder);
    else
        Finders().erase(timerId);
}

const char* GrammarToolName(int index) {
    static const std::map<int, const char*> names = {
        {0, "Definitions"},      {1, "Synonymes"},        {2, "Antonymes"},
        {3, "Cooccurrences"},    {4, "ChampLexical"},     {5, "Conjugaison"},
        {6, "Famille"},          {7, "Citations"},        {8, "DictionnaireHistorique"},
        {9, "Illustrations"},    {10, "Correcteur"},      {20, "Orthographe"},
        {21, "Lexique"},         {22, "Grammaire"},       {23, "Syntaxe"},
        {24, "Ponctuation"},     {25, "Style"},           {26, "Typographie"},
        {27, "GuidePhonetique"}, {28, "GuideHistorique"}, {29, "PointsDeLangue"},
        {30, "GuideParDefaut"}};
    const auto found = names.find(index);
    return found == names.end() ? "Definitions" : found->second;
}

void ResetFrameWaits() {
    g_ocrInProgress = g_clipboardResultReady = g_ocrBannerShown = g_ocrErrorReported = 0;
    g_readingBarHiddenForOcr = 0;
    g_imageViewerWindow = nullptr;
    g_ocrProcessId = 0;
    g_lastOpenFileName.clear();
    g_lastOpenFolder.clear();
    g_dictationPageWaiting = 0;
    g_dictationPageTimeout = 70;
    g_antidoteTool = 0;
    g_placeDictationPage = {};
    Finders().clear();
    HideWaitWindow();
    g_userClipboard = {};
    g_clipboardBorrowed = false;
}

int WaitTickCount() {
    return g_waitTicks;
}

void PlaceWaitWindow(const QRect& place) {
    g_waitTicks = 0;
    WaitWindow().setGeometry(place);
}

void HideWaitingWindow() {
    HideWaitWindow();
}

QRect WaitWindowGeometry() {
    return g_waitWindow ? g_waitWindow->geometry() : QRect();
}

int64_t StartOcrProgram(const std::vector<std::string>& arguments, unsigned timerId, int periodMs) {
    BorrowClipboard();
    platform::SetClipboardText1252(kOcrSentinel);
    g_ocrErrorReported = 0;
    g_clipboardResultReady = 0;
    g_waitTicks = 0;
    g_ticksSinceOcrEnded = 0;
    g_ocrProcessId = platform::Processes().StartDetached(platform::InAppFolder(kOcrProgram), arguments, g_appFolder);
    if (g_mainFrame) g_mainFrame->SetTimer(timerId, periodMs);
    return g_ocrProcessId;
}

void CMainFrame::StopOcrPoll(unsigned id) {
    KillTimer(id);
    g_ocrInProgress = 0;
    g_ocrPending = 0;
    HideWaitWindow();
    if (g_ocrBannerShown) {
        RecognitionBanner().Close();
        g_ocrBannerShown = 0;
    }
}

void CMainFrame::OnOcrPollTimer(unsigned id) {
    const int n = g_waitTicks;
    g_ocrInProgress = 1;
    const std::string text = platform::GetClipboardText1252();
    const bool ended = OcrProgramEnded();
    const bool ready = platform::ClipboardHasText() && text != kOcrSentinel && ended;
    if (id == kTimerOcrImage && ended && text.find("<Error") != std::string::npos) g_ocrErrorReported = 1;
    // A zone the program could not read: its error report is no text to put into the document.
    const bool zoneError = id != kTimerOcrImage && ended && IsOcrErrorReport(text);
    if ((id == kTimerOcrZone && n == 10) || (id == kTimerOcrImage && n == 11)) {
        RecognitionBanner().Show();
        g_ocrBannerShown = 1;
    }
    // The program could not be started, or it ended without leaving any text: nothing will come.
    // An OCR program that has ended puts nothing more on the clipboard: still the sentinel a few ticks later (the
    // clipboard's hand-over settles), it read nothing, and the user need not wait for the time-out.
    if (ended && text == kOcrSentinel) ++g_ticksSinceOcrEnded;
    const bool noProgram = g_ocrProcessId <= 0 || g_ticksSinceOcrEnded > kTicksAfterOcrEnded;
    const bool early = noProgram || zoneError ||
                       (id == kTimerOcrImage ? (n > 10 && text.empty()) || g_ocrErrorReported : n > 20 && text.empty());
    if (early) {
        StopOcrPoll(id);
        GiveClipboardBack();
        if (id == kTimerOcrZone) OcrMessage("Error 1");
        if (id == kTimerOcrImage) {
            if (!g_ocrErrorReported)
                OcrMessage("errorA");
            else if (CMorello2View* view = GetActiveEditView())
                view->ShowImageFullScreen(g_lastOpenFolder, g_lastOpenFileName);
        }
        if (id == kTimerOcrPresetZone) {
            EndPresetZoneOcr(*this);
            OcrMessage("Error 3");
        }
        return;
    }
    if (!ready) {
        g_waitTicks = n + 1;
        if (n <= kWaitTickLimit) return;
        StopOcrPoll(id);
        GiveClipboardBack();
        if (id == kTimerOcrPresetZone) EndPresetZoneOcr(*this);
        OcrMessage(id == kTimerOcrZone ? "Error 2" : id == kTimerOcrImage ? "error B" : "Error 4");
        return;
    }
    StopOcrPoll(id);
    g_clipboardResultReady = 1;
    if (id == kTimerOcrZone) ShowOcrDocument(*this);
    if (CMorello2View* view = GetActiveEditView()) {
        if (Checked(OcrSettingsWindow, ocrid::kAppendToText)) {
            view->SetSel(view->GetTextLength(), view->GetTextLength());
            view->ReplaceSel("\n");
        } else {
            view->SetSel(0, -1);
            view->ReplaceSel("");
        }
        view->Paste();
        view->SetSel(0, -1);
        view->OnFontName();
        view->OnFontSize();
        // The recognised text takes the pupil's profile, as any text opened for reading.
        if (id == kTimerOcrZone && Checked(OcrSettingsWindow, ocrid::kAdaptToProfile)) ApplyProfileToSelection();
        view->SetSel(0, 0);
    }
    GiveClipboardBack();
    if (Checked(OcrSettingsWindow, ocrid::kKeepEditorHidden)) {
        showMinimized();
    } else if (id == kTimerOcrPresetZone) {
        if (!MarkerFile("cext12") && !MarkerFile("cext13")) showNormal();
        activateWindow();
    } else {
        showNormal();
        activateWindow();
    }
    if (id == kTimerOcrPresetZone) EndPresetZoneOcr(*this);
    g_clipboardResultReady = 0;
}

void CMainFrame::OnWindowWaitTimer(unsigned id) {
    AnimateWaitWindow();
    const auto finder = Finders().find(id);
    const bool found = finder != Finders().end() && finder->second();
    const int limit = id == kTimerWaitDictationPage ? std::max(0, g_dictationPageTimeout) * 10 : kWaitTickLimit;
    if (!found) {
        const int n = g_waitTicks++;
        if (n <= limit) return;
    }
    KillTimer(id);
    HideWaitWindow();
    if (id == kTimerWaitDictationPage) {
        g_dictationPageWaiting = 0;
        if (g_placeDictationPage) g_placeDictationPage(found);
        return;
    }
    if (id == kTimerWaitGrammarTool && !found)
        platform::ui::MessageBox(QString::fromUtf8("Incapable d'exécuter Antidote\r\rVérifiez qu'Antidote est bien "
                                                   "installé."),
                                 QString(), platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
}
