// The suggestion window: the list of proposed words, its paging buttons and number labels, the choice of a row
// and the insertion of the chosen word into the editor, and the window's context menu.
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/numbers_in_words.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/speech_windows.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/menus.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include <memory>

int g_limitToFiveSuggestions = 0;
int g_suggestionSpeaking = 0;
int g_editorOpened = 0;
int g_suggestionDisplayState = 1;

namespace {

using platform::ui::Notify;

// The pupil sees the chosen row before the word goes in.
constexpr int kChoiceShownMs = 200;

const char* const kConfigFilter = "Fichiers CM  (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||";

// Waits with the events running (the list shows its selection meanwhile).
void ShowChoiceFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

QColor FromColorRef(platform::ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

bool IsApostrophe(char c) {
    return c == '\'' || c == '\x92';
}

bool IsTypedWordChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0xC0 || c == '-';
}

} // namespace

CDialogDico::CDialogDico(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(Notify::SelChange, suggestid::kList, [this] { OnSelectSuggestion(); });
    const auto page = [this](int direction, bool oneLine) {
        // The settings' box "Proposition de la fin  du mot incluse dans le texte" is off while the context is
        // taken again, and on afterwards.
        ScrollPredictionList(direction, oneLine, ItemCount(suggestid::kList), [](bool after) {
            if (PredictionSettingsWindow) PredictionSettingsWindow->SetCheck(predictid::kEndInText, after);
        });
    };
    On(Notify::Clicked, suggestid::kNextPage, [page] { page(1, false); });
    On(Notify::Clicked, suggestid::kNextRow, [page] { page(1, true); });
    On(Notify::Clicked, suggestid::kPreviousPage, [page] { page(-1, false); });
    On(Notify::Clicked, suggestid::kPreviousRow, [page] { page(-1, true); });
    On(Notify::Clicked, suggestid::kSpeak, [this] { OnSpeakSuggestion(); });
    On(Notify::Clicked, suggestid::kNoAction, [] {});
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void CDialogDico::OnInitDialog() {
    ShowControl(suggestid::kLabelF10, true);
    ShowControl(suggestid::kLabelF5, false);
    ShowControl(suggestid::kLabelDigits10, false);
    ShowControl(suggestid::kLabelDigits5, false);
    // The list keeps the colours of the prediction settings.
    QColor text(100, 100, 180), back(Qt::white);
    if (PredictionSettingsWindow) {
        text = FromColorRef(PredictionSettingsWindow->listTextColour);
        back = FromColorRef(PredictionSettingsWindow->listBackColour);
    }
    SetControlColours(suggestid::kList, text, back);
    // The font the frame keeps for the suggestion list.
    setFont(QFont(platform::FromCp1252(g_defaultCharFormat.faceName), std::max(1, g_defaultCharFormat.height / 20)));
    // The window never takes the focus from the editor where the pupil types; it floats above the editor's
    // window only (the typing shows it for that window), never above other programs.
    SetNoActivate(true);
    setWindowFlag(Qt::Tool, true);
}

void RecreateSuggestionWindow(const std::string& face, int points) {
    // The window keeps its place and rows: only its font changes, for every control.
    if (!SuggestionWindow) return;
    SuggestionWindow->setFont(QFont(platform::FromCp1252(face), std::max(1, points)));
    SuggestionWindow->adjustSize();
}

void CDialogDico::ShowRows(const PredictionRows& rows) {
    Create();
    ResetContent(suggestid::kList);
    for (const std::string& row : rows.windowRows)
        AddItem(suggestid::kList, platform::FromCp1252(row));
    if (!rows.windowRows.empty()) SetCurSel(suggestid::kList, 0);
}

void CDialogDico::ClearRows() {
    if (IsCreated()) ResetContent(suggestid::kList);
}

void CDialogDico::ShowSuggestionNumbering(bool limit) {
    for (int id : {suggestid::kLabelF10, suggestid::kLabelF5, suggestid::kLabelDigits10, suggestid::kLabelDigits5})
        ShowControl(id, false);
    g_limitToFiveSuggestions = limit ? 1 : 0;
    if (limit)
        ShowControl(g_chooseWithKeypad == 1 ? suggestid::kLabelDigits5 : suggestid::kLabelF5, true);
    else
        ShowControl(g_chooseWithKeypad == 1 ? suggestid::kLabelDigits10 : suggestid::kLabelF10, true);
}

void CDialogDico::OnSelectSuggestion() {
    const int row = CurSel(suggestid::kList);
    if (row < 0 || row >= kPredictionRowCount) return;
    const std::string word = g_predictionSuggestions[static_cast<std::size_t>(row)];
    if (!word.empty()) InsertChosenWord(word, GetActiveEditView());
}

void SpeakSelectedSuggestion() {
    const int row = SuggestionWindow ? SuggestionWindow->CurSel(suggestid::kList) : -1;
    if (row < 0 || row >= kPredictionRowCount) return;
    const std::string word = g_predictionSuggestions[static_cast<std::size_t>(row)];
    if (word.empty()) return;
    g_lastReadingStart = g_lastReadingEnd = -5;
    if (g_mainFrame) g_mainFrame->PurgeSpeech();
    g_speechEventSource = 0;
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    if (!voice) return;
    voice->Speak(CleanWord(word, g_ignoredCharacters), platform::speech::kSpeakAsync);
}

void CDialogDico::OnSpeakSuggestion() {
    g_suggestionSpeaking = 1;
    SpeakSelectedSuggestion();
    if (CMorello2View* view = GetActiveEditView()) view->setFocus();
}

void CDialogDico::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenu(event->globalPos());
}

void CDialogDico::ShowContextMenu(const QPoint& globalPosition) {
    const std::optional<platform::ui::MenuTemplate> menu = platform::ui::LoadMenuTemplate(suggestmenuid::kMenu);
    if (!menu || menu->items.empty()) return;
    std::unique_ptr<QMenu> popup(platform::ui::BuildMenu(menu->items.front().items, this));
    const int command = platform::ui::TrackPopupMenu(*popup, globalPosition);
    namespace ui = platform::ui;
    switch (command) {
    case suggestmenuid::kConfigure:
        if (PredictionSettingsWindow) PredictionSettingsWindow->ShowWindow();
        break;
    case suggestmenuid::kLoadConfig:
    case suggestmenuid::kSaveConfig: {
        ui::FileDialogRequest request;
        request.save = command == suggestmenuid::kSaveConfig;
        request.title = request.save ? QStringLiteral("Sauver la configuration sous *.cm ..")
                                     : QStringLiteral("Charger la configuration (*.cm )");
        request.filter = QString::fromLatin1(kConfigFilter);
        if (request.save) request.initialName = QStringLiteral("*.cm");
        const QStringList chosen = ui::Dialogs().ShowFileDialog(request);
        if (chosen.isEmpty() || !g_mainFrame) break;
        const std::string path = platform::ToCp1252(chosen.front());
        if (request.save)
            g_mainFrame->WriteConfiguration(path);
        else
            g_mainFrame->ReadConfiguration(path);
        break;
    }
    case suggestmenuid::kDictionaries:
        if (DictionaryManagerWindow) DictionaryManagerWindow->ShowWindow();
        break;
    case suggestmenuid::kAbbreviations:
        if (AbbreviationsWindow) AbbreviationsWindow->ShowWindow();
        break;
    case suggestmenuid::kOpenEditor:
        OpenEditorFromSuggestions();
        break;
    case suggestmenuid::kHide:
        showMinimized();
        break;
    case suggestmenuid::kQuit:
        // The normal quit, with its question, saves and backups: nothing typed is lost.
        if (g_mainFrame) g_mainFrame->close();
        break;
    default:
        break;
    }
}

bool ChooseSuggestion(int n) {
    const int row = SuggestionRowForChoice(n);
    if (row < 0) return false;
    if (SuggestionWindow && SuggestionWindow->IsCreated() && row < SuggestionWindow->ItemCount(suggestid::kList)) {
        SuggestionWindow->SetCurSel(suggestid::kList, row);
        ShowChoiceFor(kChoiceShownMs);
    }
    const std::string word = g_predictionSuggestions[static_cast<std::size_t>(row)];
    if (word.empty()) return false;
    InsertChosenWord(word, GetActiveEditView());
    return true;
}

void InsertChosenWord(const std::string& word, CMorello2View* view) {
    if (!view || word.empty() || !view->CanEditText()) return;
    int start = 0, end = 0;
    view->GetSel(start, end);
    const int from = std::max(0, start - 255);
    const std::string before = view->GetTextRange(from, start);
    int wordStart = start;
    while (wordStart > from && IsTypedWordChar(static_cast<unsigned char>(before[std::size_t(wordStart - from - 1)])) &&
           !IsApostrophe(before[std::size_t(wordStart - from - 1)]))
        --wordStart;
    view->SetSel(wordStart, end);
    view->ReplaceSel(IsApostrophe(word.back()) ? word : word + " ");
    g_predictionSuggestions.fill(std::string());
    if (SuggestionWindow) SuggestionWindow->ClearRows();
    HidePredictionListBox();
    // The context follows the word just inserted.
    g_keyboardTypedText = view->GetTextRange(std::max(0, wordStart - 200), wordStart) + word + " ";
    UpdatePredictionContext();
    view->setFocus();
}

void SpeakShortText(const std::string& text1252) {
    if (text1252.empty()) return;
    if (g_mainFrame) g_mainFrame->PurgeSpeech();
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    if (!voice) return;
    g_speechEventSource = 1;
    voice->Speak(text1252, platform::speech::kSpeakAsync);
}

void OpenEditorFromSuggestions() {
    // The first opening starts on an empty text; a text the pupil has changed and not saved is never thrown away.
    if (g_editorOpened == 0)
        if (CMorello2View* view = GetActiveEditView(); view && !view->GetModify() && view->CanEditText())
            view->SetText("");
    if (g_mainFrame) {
        g_mainFrame->showNormal();
        g_mainFrame->raise();
    }
    g_editorOpened = 1;
    if (g_suggestionDisplayState != 3) g_suggestionDisplayState = 2;
}

void NoteEditorClosed() {
    g_editorOpened = 0;
    // The suggestion window's small button, pressed unless the window is in display state 3, has no action.
    if (g_suggestionDisplayState != 3 && SuggestionWindow && SuggestionWindow->IsCreated())
        SuggestionWindow->Notify(suggestid::kNoAction, platform::ui::Notify::Clicked);
}
