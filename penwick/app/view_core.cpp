// The view's construction, its delayed start-up one second after its window exists, its shutdown, the trace log
// and the character handling it shares with the editor.
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_engine.h"
#include "penwick/app/suggestion_windows.h"
#include "penwick/documents/web_browser_dialog.h"
#include "penwick/engine/abbreviations.h"
#include "penwick/engine/writing_aid_dictionaries.h"
#include "penwick/reading/speech_settings_dialog.h"
#include "platform/input/input_service.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/checked_file.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/ui/command.h"
#include "platform/ui/dialog_service.h"

#include <QKeyEvent>
#include <QTimer>

#include <cstdio>

namespace penwick {

// The values from here down to g_suggestionTextColour are repeated in ResetViewGlobals, so a
// default changed here must be changed there too. g_appFolder and g_debugLogPath keep their value
// through a reset.
std::string g_typedWord;
int g_letterTyped = 0;
int g_insertingSuggestion = 0;
int g_refreshingSuggestions = 0;
// Stays 0 until OnTimer has finished the delayed start-up, so AutoSaveConfiguration cannot
// overwrite the stored settings with defaults before they are read. ReadConfiguration also looks
// at it: while it is 0, problems wait for the single warning at the end of DelayedStartup.
int g_autoSaveEnabled = 0;
int g_applyingStoredFont = 1;
int g_graveDeadKeyPending = 0;
int g_tildeDeadKeyPending = 0;
std::string g_suggestionTextFontName = "Comic Sans MS";
int g_suggestionTextFontSize = 14;
platform::ColorRef g_suggestionTextColour = platform::Rgb(180, 180, 180);
std::string g_appFolder;
std::string g_debugLogPath;

namespace {

// Not owned. It is null before the first view and after its destruction, so callers of TheView()
// must test it, as SaveDefaultConfiguration does.
CMorello2View* g_view = nullptr;

// keyPressEvent leaves a shown completion in place for these keys when they carry no text:
// pressing Shift on the way to a capital does not yet remove it, the letter does.
bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta || key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R;
}

// Timer of the delayed start-up.
constexpr unsigned kStartupTimer = 222;
constexpr int kStartupDelayMs = 1000;

void Trace(std::string_view text) {
    AppendDebugText(g_debugLogPath, text);
}

} // namespace

// An empty path writes nothing, which makes Trace harmless until StartDebugLog has set
// g_debugLogPath.
void AppendDebugText(const std::string& path, std::string_view text) {
    if (path.empty()) return;
    // Through the checked opener: a pipe or a folder in the log's place is moved aside, never waited on.
    platform::CheckedFile file = platform::OpenChecked(path, platform::CheckedMode::Append, true);
    if (!file.MovedAside().empty())
        file.Write("trace log was not a file, moved aside : " + file.MovedAside().string() + " \n");
    file.Write(text);
}

// Truncates the log, so it holds the current run only; later writes append through
// AppendDebugText. The constructor calls this before CreateChildWindows so that the traces of that
// method reach the file.
void StartDebugLog() {
    g_debugLogPath = platform::UserFilePath("debug2.txt");
    platform::CheckedFile file = platform::OpenChecked(g_debugLogPath, platform::CheckedMode::Truncate, true);
    file.Write("Start test \n");
    if (!file.MovedAside().empty())
        file.Write("trace log was not a file, moved aside : " + file.MovedAside().string() + " \n");
    // The lambda captures nothing and reads g_debugLogPath at each note, so it depends on no view
    // and may outlive one.
    platform::SetFileNoteSink(
        [](std::string_view note) { AppendDebugText(g_debugLogPath, std::string(note) + " \n"); });
}

CMorello2View* TheView() {
    return g_view;
}

// Touches the globals only: g_view, the log path and the members of a living view stay as they
// are.
void ResetViewGlobals() {
    g_typedWord.clear();
    g_letterTyped = 0;
    g_insertingSuggestion = 0;
    g_refreshingSuggestions = 0;
    g_autoSaveEnabled = 0;
    g_applyingStoredFont = 1;
    g_graveDeadKeyPending = 0;
    g_tildeDeadKeyPending = 0;
    g_suggestionTextFontName = "Comic Sans MS";
    g_suggestionTextFontSize = 14;
    g_suggestionTextColour = platform::Rgb(180, 180, 180);
}

// g_view is set first so that TheView() already answers while the child windows are built. The
// text signal is connected last, so changes made during that construction start no follow-up.
CMorello2View::CMorello2View(QWidget* parent) : platform::RichEdit(parent) {
    g_view = this;
    StartDebugLog();
    CreateChildWindows();
    connect(this, &QTextEdit::textChanged, this, [this] {
        // DefaultCharProcessing is in the middle of its edit: the change is only noted here, and
        // that method runs the follow-up itself once it has finished.
        if (m_holdTextChanged) {
            m_textChangedHeld = true;
            return;
        }
        // The change caused by the follow-up's own edits needs no follow-up.
        if (g_insertingSuggestion || g_refreshingSuggestions || m_textChangedQueued) return;
        // Qt tells the change while it is still inside its edit, where moving the caret (which the follow-up
        // does) frees what Qt still uses: the follow-up runs as soon as the edit is over.
        m_textChangedQueued = true;
        // Changes that arrive before the event loop runs again share this one call, thanks to the
        // queued flag. Passing the view as context makes Qt drop the call if the view is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            // Lowered before the follow-up, so that a change arriving during it can queue another
            // one.
            m_textChangedQueued = false;
            OnTextChanged();
        });
    });
}

// Hot keys, hook and handler go first: the handler set in OnCreate holds a pointer to this view
// and must not be called while its windows are being taken down.
CMorello2View::~CMorello2View() {
    RegisterSuggestionHotKeys(0);
    StopKeyboardHook();
    platform::input::Input().SetHotKeyHandler({});
    // The suggestion windows go before the view they point to.
    m_pSuggestionWindow = nullptr;
    // This list owns the windows, and m_pSuggestionWindow only points into it, hence the pointer
    // is nulled beforehand.
    m_suggestionWindows.clear();
    m_pSuggestionConfig.reset();
    // Created without a parent, so Qt does not delete it with the view.
    delete m_predictionListBox;
    // A view built later may already have taken the global; only the view still registered clears
    // it.
    if (g_view == this) g_view = nullptr;
}

void CMorello2View::CreateChildWindows() {
    Trace("CRichEditCtrl \n");
    Trace("dlghtml \n");
    m_pHtmlDialog = new CHTMLDialog(*this, this);
    m_pHtmlDialog->Create();
    Trace("dlgconfig \n");
    Trace("dlgsynt \n");
    Trace("InitDS \n");
    Trace("dlgabr \n");
    // A list that could not be opened is passed over in silence; only one that opened but was read
    // in part is reported. The message waits for ShowStartupProblems.
    const AbbreviationFileResult abbreviations = LoadAbbreviations();
    if (abbreviations.opened && !abbreviations.whole)
        AddStartupProblem(
            QStringLiteral("La liste des abréviations est abîmée : seules les abréviations lisibles sont chargées."));
    m_hookInstalled = 0;
    // Heights are in twips, twenty to a point: 240 is 12 points and 280 is 14. CreateWithFont
    // below takes points, hence its division by 20.
    m_listCharFormat = {"Comic Sans MS", 240};
    m_textCharFormat = {"Comic Sans MS", 280};
    Trace("LoadBitmap \n");
    m_suggestionsActive = 0;
    m_editorOpen = 0;
    m_suggestionState = kNotStarted;
    m_hookActive = 0;
    m_keypadMode = 0;
    m_listFontColour = platform::Rgb(0, 0, 180);
    Trace("syl1col \n");
    m_spaceSelectsFirst = 0;
    m_useAbbreviations = 0;
    m_addNewWords = 0;
    m_fiveSuggestions = 0;
    Trace("dlgajout \n");
    Trace("dlggestion \n");

    Trace("dlgdico \n");
    auto window = CDialogDico::CreateWithFont(this, m_listCharFormat.faceName, m_listCharFormat.heightTwips / 20);
    m_pSuggestionWindow = window.get();
    m_suggestionWindows.push_back(std::move(window));

    Trace("dlgdc \n");
    m_pSuggestionConfig = std::make_unique<CDialogDC>(this);
    m_pSuggestionConfig->Create();
    m_pSuggestionConfig->SetCheck(CDialogDC::kInlineCompletion, false);
    m_pSuggestionConfig->SetCheck(CDialogDC::kSpaceSelectsFirst, true);
    // Box and member are set together because CurrentConfiguration saves this option and the
    // insert-with-space one from the members, not from the boxes.
    m_spaceSelectsFirst = 1;
    m_pSuggestionConfig->SetCheck(CDialogDC::kInsertWithSpace, true);
    m_insertWithSpace = 1;
    m_numberingShown = 1;
    m_pSuggestionConfig->SetCurSel(CDialogDC::kDictionaryCombo, 0);

    Trace("SetLDico \n");
    m_pSuggestionConfig->FillDictionaryCombos();
    Trace("ReadGdico \n");
    CreateWordListWindows();
    m_pSuggestionWindow->SetPicture(CDialogDico::kOnOff, picture::kSuggestionsOff);

    Trace("dico DefaultCharFormat\n");
    m_noRepeatList = 0;
    m_noRepeatFirstWord = 0;
    m_listFollowsCaret = 0;
    m_spellCheckWhileTyping = 0;

    Trace("dlgplay\n");
    Trace("dlgplaya\n");
    m_pReadingBar = new CDialogToolBara(this);
    m_pReadingBar->hide();
    Trace("dlgsp\n");
    Trace("ReadDicoEnt\n");
    for (const std::string& problem : LoadStartupDictionaries())
        AddStartupProblem(platform::FromCp1252(problem));
    m_suggestionListLayout = 10;
    Trace("dlgsp check\n");

    // The list under the caret: a floating list that never takes the focus.
    m_predictionListBox = new QListWidget();
    m_predictionListBox->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_predictionListBox->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Rows appear in sorted order, not in the order they were added, so a row number here does not
    // tell the rank of a suggestion.
    m_predictionListBox->setSortingEnabled(true);
    m_predictionListBox->hide();
    connect(m_predictionListBox, &QListWidget::itemClicked, this, [this] { OnSuggestionListSelChange(); });
}

bool CMorello2View::DictionaryWindowsShown() const {
    return (m_pDictionaryManager && m_pDictionaryManager->isVisible()) ||
           (m_pAbbreviationsDialog && m_pAbbreviationsDialog->isVisible());
}

// The handler is in place before DelayedStartup registers the hot keys, so no press is lost
// between the two.
void CMorello2View::OnCreate() {
    platform::input::Input().SetHotKeyHandler([this](int id) { OnHotKey(id); });
    SetTimer(kStartupTimer, kStartupDelayMs);
}

void CMorello2View::OnTimer(unsigned id) {
    if (id != kStartupTimer) return;
    // The timer would repeat, so it is killed at its first tick; the flag keeps the start-up to
    // one run even if the timer is set again.
    KillTimer(kStartupTimer);
    if (m_delayedStartupDone) return;
    m_delayedStartupDone = true;
    DelayedStartup();
    g_autoSaveEnabled = 1;
}

// Defaults come first and the stored configuration last, so that the file has the final word. If
// it cannot be opened, ReadConfiguration changes nothing and the defaults set here remain.
void CMorello2View::DelayedStartup() {
    Trace("PopulateVoices  \n");
    PopulateVoices();
    Trace("SetFontOrig  \n");
    g_applyingStoredFont = 1;
    SelectFontInCombo("Comic sans MS", 12, 1, 0, 0, platform::Rgb(0, 0, 0));
    g_applyingStoredFont = 0;
    Trace("ActiveReg  \n");
    RegisterSuggestionHotKeys(1);
    Trace("SetDefaultCharFormat  \n");
    m_readingSuggestions = 0;
    setViewportMargins(50, 35, 50, 0);
    platform::CharFormat format;
    format.mask = platform::kCfmFace | platform::kCfmSize | platform::kCfmBold | platform::kCfmItalic |
                  platform::kCfmUnderline | platform::kCfmStrikeOut | platform::kCfmProtected;
    format.faceName = "Comic Sans MS";
    format.height = 280;
    format.effects = 0;
    SetDefaultCharFormat(format);
    // ToggleSuggestions below starts from the state set in these lines, so they must stay ahead of
    // it.
    m_suggestionState = kOnHookMode;
    m_suggestionsActive = 0;
    m_hookInstalled = 0;
    Trace("ChangeOnOff  \n");
    ToggleSuggestions();
    m_pSuggestionWindow->ShowNoActivate();
    Trace("ReadParamsDef  \n");
    // The argument 1 also runs the handlers for the five-suggestion limit, the keypad and the
    // numbering, which ApplyConfiguration otherwise skips.
    ReadDefaultConfiguration(1);
    if (m_pSuggestionConfig) m_pSuggestionConfig->RestoreChosenDictionary();
    Trace("End Init View  \n");
    ShowStartupProblems();
}

void CMorello2View::ShowStartupProblems() {
    if (m_startupProblems.empty()) return;
    const QString text = m_startupProblems.join(QLatin1Char('\n'));
    // Emptied before the warning opens, so a call made while it is on screen does not show the
    // same problems again.
    m_startupProblems.clear();
    platform::ui::Warning(text, QStringLiteral("Penwick"));
}

// The purge flag cuts off speech still under way, so reading does not go on after the window has
// gone. Without an engine there is nothing to stop.
void CMorello2View::OnDestroy() {
    if (platform::speech::SpeechEngine* engine = platform::speech::Engine())
        engine->Speak("", platform::speech::kPurgeBeforeSpeak);
    RegisterSuggestionHotKeys(0);
    StopKeyboardHook();
}

void CMorello2View::ReadDefaultConfiguration(int apply) {
    ReadConfiguration(DefaultConfigurationReadPath(), apply);
}

void AutoSaveConfiguration() {
    if (g_autoSaveEnabled) SaveDefaultConfiguration();
}

// Unlike AutoSaveConfiguration, this does not look at g_autoSaveEnabled and writes at once,
// provided a view exists.
void SaveDefaultConfiguration() {
    if (CMorello2View* view = TheView()) view->WriteConfiguration(DefaultConfigurationWritePath());
}

void CMorello2View::LoadMainDictionary() {
    const std::string failure = LoadWritingAidMainDictionary();
    if (!failure.empty()) platform::ui::Warning(platform::FromCp1252(failure), QStringLiteral("Penwick"));
}

void CMorello2View::LoadUserDictionary(const std::string& path) {
    const std::string failure = LoadWritingAidUserDictionary(path);
    if (!failure.empty()) platform::ui::Warning(platform::FromCp1252(failure), QStringLiteral("Penwick"));
}

void CMorello2View::keyPressEvent(QKeyEvent* event) {
    // Enter inserts the selected suggestion while the list is not empty, outside hook mode.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_pSuggestionWindow &&
        m_pSuggestionWindow->RowCount() > 0 && m_hookActive == 0) {
        m_pSuggestionWindow->InsertListSelection();
        return;
    }
    // Escape ends here: neither OnChar nor Qt's own key handling sees it.
    if (event->key() == Qt::Key_Escape) {
        ClearSuggestions();
        return;
    }
    // Stays 0 for keys that give no single character of code page 1252, such as arrows or Ctrl+C,
    // and those go to the base class. The euro sign, U+20AC, becomes 0x80 and goes to OnChar.
    unsigned ch = 0;
    if (event->key() == Qt::Key_Backspace)
        ch = 8;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        ch = 13;
    else if (event->key() == Qt::Key_Tab)
        ch = 9;
    else if (event->text().size() == 1 && !(event->modifiers() & Qt::ControlModifier)) {
        const int code = platform::UnicodeToCp1252(event->text().at(0).unicode());
        if (code >= 0x20) ch = static_cast<unsigned>(code);
    }
    // The end of a suggestion shown after the caret goes before any key acts (a letter, a move, undo or redo), so
    // it never becomes text of the pupil's.
    if (!IsModifierKey(event->key()) || !event->text().isEmpty()) RemoveShownCompletion();
    if (ch == 0) {
        platform::RichEdit::keyPressEvent(event);
        return;
    }
    OnChar(ch, 1, 0);
}

// Types one character or deletes backwards. However many change signals the edit raises, they are
// held and lead to one OnTextChanged, run directly because the edit is over by then.
void CMorello2View::DefaultCharProcessing(unsigned ch) {
    m_holdTextChanged = true;
    m_textChangedHeld = false;
    if (ch == 8) {
        const platform::CharRange selection = GetSel();
        if (selection.min != selection.max || selection.min > 0) {
            // With the caret at 5, the range 4 to 5 is selected and replaced by nothing. An
            // existing selection is deleted as it stands, and at position 0 without one nothing
            // happens.
            if (selection.min == selection.max) SetSel(selection.min - 1, selection.min);
            ReplaceSel("");
        }
    } else {
        const char c = ch == 13 ? '\r' : static_cast<char>(ch);
        ReplaceSel(std::string_view(&c, 1));
    }
    // Released before the follow-up, so changes made during OnTextChanged take the usual path of
    // the signal handler again.
    m_holdTextChanged = false;
    if (m_textChangedHeld) {
        m_textChangedHeld = false;
        OnTextChanged();
    }
}

// Returns true when the command was dealt with, even if that meant doing nothing, as for
// kConfigure without a suggestion window.
bool CMorello2View::OnCommand(int id) {
    if (id >= viewcmd::kChooseSuggestion1 && id <= viewcmd::kChooseSuggestion11) {
        OnChooseSuggestion(id);
        return true;
    }
    switch (id) {
    case viewcmd::kClearSuggestions:
        ClearSuggestions();
        return true;
    // Accepted without effect, so that they do not reach the report of unknown commands below.
    case viewcmd::kIgnore3013:
    case viewcmd::kIgnore3015:
        return true;
    case viewcmd::kShowSuggestionWindow:
        ShowSuggestionWindow();
        return true;
    case viewcmd::kConfigure:
        if (m_pSuggestionWindow) m_pSuggestionWindow->OnConfigure();
        return true;
    case viewcmd::kSpeechSettings:
        ShowSpeechSettings();
        return true;
    case viewcmd::kCloseEditor:
        OnCloseEditor();
        return true;
    default:
        // The parts are asked from left to right and the first to accept ends the search, so an id
        // known to two of them goes to the earlier one.
        if (OnEditorCommand(id) || OnColouringCommand(id) || OnReadingCommand(id) || OnDocumentCommand(id)) return true;
        // A command that no part of the view handles does nothing: it is reported, and a test run stops.
        platform::ui::ReportUnknownId(QStringLiteral("command %1: the view has no handler for it").arg(id));
        return false;
    }
}

} // namespace penwick
