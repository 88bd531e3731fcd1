// The suggestion window: its list and numbering, the choice of a suggestion, its buttons and menu, and its moves.
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "penwick/engine/character_classes.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/ui/command.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/menus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace penwick {
namespace {

using platform::ui::Notify;

// The pupil sees the chosen row before the word goes in.
constexpr int kChoiceShownMs = 200;
// Pairs of a description and a pattern, separated by "|" and closed by "||".
const char* const kConfigFilter = "Fichiers CM  (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||";

// The list is drawn with its chosen row, then the program waits without handling events. Keys the pupil types
// meanwhile stay queued in order behind the word: handling them inside the wait would take them out of order,
// and the desktop would read them with the keyboard's state after the wait (a Shift already released: "?" came
// in as ",", "L" as "l").
void ShowChoiceFor(QWidget* shown, int ms) {
    // repaint draws at once; an update would wait for the event loop, which the sleep below holds
    // up, and the chosen row would not be seen in time.
    if (shown && shown->isVisible()) shown->repaint();
    QThread::msleep(static_cast<unsigned long>(ms));
}

// The user manual, with the desktop's PDF viewer; a manual that is not there, or no viewer, is said.
void OpenUserManual() {
    // The manual is looked for first, so that a missing file and a missing viewer give two
    // different messages.
    const std::string manual = g_appFolder + "/manuel-utilisateurQF.pdf";
    if (!platform::PathExists(manual)) {
        platform::ui::Warning(QStringLiteral("Le manuel de Penwick est introuvable :\n") + platform::FromCp1252(manual),
                              QStringLiteral("Penwick"));
        return;
    }
    if (!platform::OpenFileWithDesktop(manual))
        platform::ui::Warning(QStringLiteral("Aucun lecteur de documents PDF n'est installé."),
                              QStringLiteral("Penwick"));
}

// A numbering label's text shown one number a row, beside the rows of the list.
QString OneNumberARow(const QString& caption, bool blankRows) {
    // "F1 F2 F3" becomes three lines, and repeated blanks add no empty ones. With blankRows an
    // empty line goes between the numbers, to match a list whose words stand on every second row.
    const QStringList numbers = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return numbers.join(blankRows ? QStringLiteral("\n\n") : QStringLiteral("\n"));
}

} // namespace

CDialogDico::CDialogDico(CMorello2View* view, platform::ui::DialogTemplate dialogTemplate)
    : platform::ui::Dialog(std::move(dialogTemplate)), m_view(view) {
    On(Notify::SelChange, kList, [this] { OnListSelChange(); });
    // The first argument is the direction, 1 or -1; the second tells a move by page (0) from a
    // move by line (1).
    On(Notify::Clicked, kNextPage, [this] { m_view->MoveInSuggestionList(1, 0); });
    On(Notify::Clicked, kNextLine, [this] { m_view->MoveInSuggestionList(1, 1); });
    On(Notify::Clicked, kPreviousPage, [this] { m_view->MoveInSuggestionList(-1, 0); });
    On(Notify::Clicked, kPreviousLine, [this] { m_view->MoveInSuggestionList(-1, 1); });
    On(Notify::Clicked, kOnOff, [this] { m_view->ToggleSuggestions(); });
    // The buttons use the same command numbers as the context menu, so both ways run the same code
    // in RunCommand.
    On(Notify::Clicked, kSettings, [this] { RunCommand(kCmdConfigure); });
    On(Notify::Clicked, kDictionaries, [this] { RunCommand(kCmdDictionaries); });
    On(Notify::Clicked, kOpenEditor, [this] { RunCommand(kCmdOpenEditor); });
    On(Notify::Clicked, kQuit, [this] { RunCommand(kCmdQuit); });
    On(Notify::Clicked, kHide, [this] { HideWindow(); });
    On(Notify::Clicked, kDictionary, [this] { NextLanguageDictionary(); });
    On(Notify::Clicked, kManual, [] { OpenUserManual(); });
    On(Notify::Clicked, kReadAll, [this] {
        m_view->m_readingSuggestions = 1;
        m_view->ToggleReadAllSuggestions();
        // In hook mode the words go to another application, so the focus is not taken from it.
        if (!m_view->m_hookActive) m_view->setFocus();
    });
    // The window floats above the others and does not become active when clicked, so the
    // application being typed into keeps the keyboard.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    SetNoActivate(true);
}

CDialogDico::~CDialogDico() = default;

// The font has to be in the template before Create builds the controls. If the template cannot be
// loaded, the window is created from an empty one with the same id. A size of 0 or less becomes 12
// points.
std::unique_ptr<CDialogDico> CDialogDico::CreateWithFont(CMorello2View* view, const std::string& face, int size) {
    platform::ui::DialogTemplate dialogTemplate;
    if (std::optional<platform::ui::DialogTemplate> loaded = platform::ui::LoadDialogTemplate(kTemplateId))
        dialogTemplate = *loaded;
    dialogTemplate.id = kTemplateId;
    dialogTemplate.fontFamily = platform::FromCp1252(face);
    dialogTemplate.fontPoints = size > 0 ? size : 12;
    auto window = std::make_unique<CDialogDico>(view, std::move(dialogTemplate));
    window->Create();
    // The numbers beside the rows take the list's font, so that they stand each beside its row.
    if (auto* list = window->ControlAs<QListWidget>(kList))
        for (const int label : {kLabelF10, kLabelF5, kLabelDigits5, kLabelDigits10})
            if (auto* widget = window->ControlAs<QLabel>(label)) {
                QFont font = list->font();
                widget->setFont(font);
                // A style sheet replaces the one set before it, so the red of OnInitDialog is
                // stated again here, together with the font.
                widget->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-family: \"%1\"; font-size: %2pt;")
                                          .arg(font.family())
                                          .arg(font.pointSizeF()));
            }
    // At the right of the screen, out of the way of the text being typed.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The size is settled first, because the position depends on the width: with a right edge
        // of 1919 and a width of 300, the window starts at x = 1599, 20 pixels short of the edge.
        window->adjustSize();
        window->move(area.right() - window->width() - 20, area.top() + 60);
    }
    return window;
}

// The window starts with the F10 label alone; LayoutLabels changes the label afterwards.
void CDialogDico::OnInitDialog() {
    ShowControl(kEditorBar, false);
    ShowControl(kLabelF10, true);
    ShowControl(kLabelF5, false);
    ShowControl(kLabelDigits5, false);
    ShowControl(kLabelDigits10, false);
    auto* list = ControlAs<QListWidget>(kList);
    if (list) {
        // The list takes no keyboard focus, so a click on a row does not move the focus to it.
        list->setFocusPolicy(Qt::NoFocus);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setUniformItemSizes(true);
    }
    // The numbers stand one a row beside the rows of the list, in the list's font.
    for (const int label : {kLabelF10, kLabelF5, kLabelDigits5, kLabelDigits10})
        if (auto* widget = ControlAs<QLabel>(label)) {
            // Only the two labels for five suggestions get empty lines between their numbers, as
            // only that layout has blank rows.
            widget->setText(OneNumberARow(widget->text(), label == kLabelF5 || label == kLabelDigits5));
            widget->setAlignment(Qt::AlignTop | Qt::AlignRight);
            widget->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
            // The top margin equals the list's frame, so that the first number is level with the
            // first row and not with the border.
            if (list) widget->setContentsMargins(0, list->frameWidth(), 0, 0);
        }
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(166, 206, 224); }"));
}

// Closing the window ends the program; the hide button is the way to put it out of sight only.
void CDialogDico::OnClose() {
    RunCommand(kCmdQuit);
}

// m_filling is set for the whole fill: emptying and filling the list can change its selection, and
// OnListSelChange would otherwise insert a word nobody chose. The words and kinds are replaced
// before the flag is cleared, so that a row always goes with its own word.
void CDialogDico::ShowRows(const SuggestionRows& rows) {
    m_filling = true;
    ResetContent(kList);
    auto* list = ControlAs<QListWidget>(kList);
    // The rows get the line height of the list's font, the font the number labels also use, so
    // that numbers and rows keep in step down the list.
    const int rowHeight = list ? QFontMetrics(list->font()).lineSpacing() : 0;
    for (const std::string& row : rows.windowRows) {
        // The row's trailing blanks are for the list's width only.
        AddItem(kList, platform::FromCp1252(row).trimmed().prepend(QStringLiteral("  ")));
        if (list && rowHeight > 0) list->item(list->count() - 1)->setSizeHint(QSize(list->width(), rowHeight));
    }
    m_words = rows.words;
    m_kinds = rows.kinds;
    m_filling = false;
}

// The words go together with the rows; left behind, they could still be inserted by row number
// from the list beside the caret.
void CDialogDico::ClearRows() {
    m_filling = true;
    ResetContent(kList);
    m_words.clear();
    m_kinds.clear();
    m_filling = false;
}

// Returns 1 when a word was inserted and 0 otherwise. With lineFlag 0, n is the number of a key,
// counted from 0; with any other value it is already a row of the list. In the layout of five,
// words stand on every second row, so key 3 means row 6 while row 6 stays row 6.
int CDialogDico::ChooseSuggestion(int n, int lineFlag) {
    if (n < 0) return 0;
    int row = n;
    if (lineFlag == 0 && m_view->m_suggestionListLayout == 5) {
        if (n > 5) return 0;
        row = 2 * n;
    }
    // A key whose row the list does not have chooses nothing.
    if (row >= RowCount() || row >= static_cast<int>(m_words.size())) return 0;
    SetCurSel(kList, row);
    ShowChoiceFor(Control(kList), kChoiceShownMs);
    // A copy, not a reference: inserting the word changes the text, which can refill the list and
    // replace m_words before the word is spoken.
    const std::string word = m_words[static_cast<std::size_t>(row)];
    const int kind = m_kinds[static_cast<std::size_t>(row)];
    // The blank rows between words have an empty word and insert nothing.
    if (word.empty()) return 0;
    m_view->InsertChosenSuggestion(word, kind);
    SpeakChosenWord(word);
    return 1;
}

void CDialogDico::SpeakChosenWord(const std::string& word) {
    // "Lire le mot saisi": the chosen word is read (spelled first with "Epellation"), when it has more than one
    // letter or digit.
    if (!m_view->m_configuration.readTypedWord) return;
    // Without a speech engine the word is inserted all the same and simply not read.
    platform::speech::SpeechEngine* engine = platform::speech::Engine();
    if (!engine) return;
    std::string spoken = word;
    // The trailing blanks belong to the insertion and are not spoken.
    while (!spoken.empty() && spoken.back() == ' ')
        spoken.pop_back();
    int alphanumeric = 0;
    // The cast matters for accented letters: in code page 1252 they lie above 127 and could be
    // negative as plain char.
    for (const char c : spoken)
        alphanumeric += IsAlphanumericChar(static_cast<unsigned char>(c));
    // Counts letters and digits, not characters: "l'" has one and stays silent, "le" has two and
    // is read.
    if (alphanumeric <= 1) return;
    if (m_view->m_configuration.spelling)
        for (const char c : spoken)
            m_view->EchoTypedCharacter(static_cast<unsigned char>(c));
    // Speaks without waiting, so that typing can go on during the reading.
    engine->Speak(spoken, platform::speech::kSpeakAsync);
}

// Takes the row from the list beside the caret but the word from this window's m_words, so both
// lists must come from the same fill and have their rows in the same order. No selection, a row
// past the end or a blank row inserts nothing.
void CDialogDico::InsertSelectedSuggestion() {
    QListWidget* list = m_view->PredictionListBox();
    if (!list) return;
    const int row = list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_words.size()) || m_words[static_cast<std::size_t>(row)].empty()) return;
    m_view->InsertChosenSuggestion(m_words[static_cast<std::size_t>(row)], m_kinds[static_cast<std::size_t>(row)]);
}

// Two ways in. With the hook active and the editor's frame not visible, the row goes through
// ChooseSuggestion, which also shows the choice for a moment and may read the word. Otherwise the
// word goes straight into the view, without the pause or the reading.
void CDialogDico::InsertListSelection() {
    const int row = CurSel(kList);
    if (m_view->m_hookActive && !(m_view->Frame() && m_view->Frame()->isVisible())) {
        // In hook mode the chosen row is typed into the application that has the focus.
        ChooseSuggestion(row, 1);
        return;
    }
    if (row < 0 || row >= static_cast<int>(m_words.size()) || m_words[static_cast<std::size_t>(row)].empty()) return;
    m_view->InsertChosenSuggestion(m_words[static_cast<std::size_t>(row)], m_kinds[static_cast<std::size_t>(row)]);
}

void CDialogDico::OnListSelChange() {
    // Rows being added or removed are not a choice of the user.
    if (m_filling) return;
    InsertListSelection();
}

// Hides the four labels, then shows the one that fits: digits or function keys according to the
// keypad mode, five or ten according to the argument. It does not look at m_numberingShown, so a
// caller that wants no numbering hides the labels afterwards.
void CDialogDico::LayoutLabels(int five) {
    for (const int label : {kLabelF10, kLabelF5, kLabelDigits5, kLabelDigits10})
        ShowControl(label, false);
    if (five) {
        m_view->m_fiveSuggestions = 1;
        ShowControl(m_view->m_keypadMode ? kLabelDigits5 : kLabelF5, true);
    } else {
        m_view->m_fiveSuggestions = 0;
        ShowControl(m_view->m_keypadMode ? kLabelDigits10 : kLabelF10, true);
    }
    // Comes last, as the view must find m_fiveSuggestions already changed when it goes through the
    // text again.
    m_view->OnTextChanged();
}

void CDialogDico::OnConfigure() {
    m_view->ShowSuggestionConfig();
}

void CDialogDico::RunCommand(int command) {
    switch (command) {
    case kCmdConfigure:
        OnConfigure();
        break;
    case kCmdSaveConfig: {
        const int active = m_view->m_suggestionsActive;
        // The suggestions are off while the file dialog is open.
        m_view->m_suggestionsActive = 0;
        const QString path = platform::ui::GetSaveFileName(
            QStringLiteral("Sauver la configuration sous *.cm .."), QString::fromUtf8(kConfigFilter),
            QStringLiteral("cm"), platform::FromCp1252(platform::UserFolder(platform::UserPlace::Config)));
        // Put back before the configuration is written and also after a cancel, so the pause is
        // neither saved nor left in force.
        m_view->m_suggestionsActive = active;
        if (!path.isEmpty() && !m_view->WriteConfiguration(platform::ToCp1252(path)))
            platform::ui::Warning(QStringLiteral("La configuration n'a pas pu être enregistrée dans %1.").arg(path),
                                  QStringLiteral("Penwick"));
        break;
    }
    case kCmdLoadConfig: {
        const QString path = platform::ui::GetOpenFileName(
            QStringLiteral("Charger la configuration (*.cm )"), QString::fromUtf8(kConfigFilter),
            platform::FromCp1252(platform::UserFolder(platform::UserPlace::Config)));
        // An empty path means that the dialog was cancelled, and the present configuration stays.
        if (!path.isEmpty()) m_view->ReadConfiguration(platform::ToCp1252(path), 1);
        break;
    }
    case kCmdDictionaries:
        if (m_view->m_pDictionaryManager) {
            m_view->m_pDictionaryManager->show();
            m_view->m_pDictionaryManager->raise();
        }
        break;
    case kCmdAbbreviations:
        m_view->ShowAbbreviations();
        break;
    case kCmdOpenEditor:
        m_view->OpenEditor();
        break;
    case kCmdMinimise:
        showMinimized();
        break;
    case kCmdQuit:
        m_view->QuitProgram();
        break;
    default:
        // A command of no item of the menu does nothing: it is reported, and a test run stops.
        platform::ui::ReportUnknownId(
            QStringLiteral("command %1: the suggestion window's menu has no such item").arg(command));
        break;
    }
}

void CDialogDico::NextLanguageDictionary() {
    // Same order as the languages in languageLine, which FillDictionaryCombos fills: picture 239
    // goes with index 0, picture 243 with index 4.
    static constexpr int kLanguagePictures[] = {239, 240, 241, 242, 243};
    CDialogDC* config = m_view->SuggestionConfig();
    if (languageCounter >= 5) {
        languageCounter = 0;
        SetPicture(kDictionary, 238);
        if (config) config->SetCurSel(CDialogDC::kDictionaryCombo, 0);
    } else {
        // The index is kept before the counter moves on: with the counter at 2, language 2 is
        // taken and the next click finds 3.
        const int language = languageCounter;
        ++languageCounter;
        if (languageLine[static_cast<std::size_t>(language)] > 0) {
            SetPicture(kDictionary, kLanguagePictures[language]);
            if (config)
                config->SetCurSel(CDialogDC::kDictionaryCombo, languageLine[static_cast<std::size_t>(language)]);
        }
    }
    // The combo carries the choice: OnDictionaryChange reads the selected line and does the
    // loading, so the selection has to be set first.
    if (config) config->OnDictionaryChange();
}

void CDialogDico::contextMenuEvent(QContextMenuEvent* event) {
    // Each number needs a case in RunCommand; one without a case ends in its default branch and is
    // reported.
    static const std::pair<int, const char*> kItems[] = {
        {kCmdConfigure, "Configurer l'application"},   {kCmdLoadConfig, "Charger une configuration"},
        {kCmdSaveConfig, "Sauver la configuration"},   {kCmdDictionaries, "Gérer les dictionnaires"},
        {kCmdAbbreviations, "Gérer les abréviations"}, {kCmdOpenEditor, "Ouvrir le traitement de texte"},
        {kCmdMinimise, "Masquer le dictionnaire"},     {kCmdQuit, "Quitter"},
    };
    std::vector<platform::ui::MenuItem> items;
    for (const auto& [id, text] : kItems) {
        platform::ui::MenuItem item;
        item.id = id;
        item.text = QString::fromUtf8(text);
        items.push_back(item);
    }
    // The menu has this window as parent but is owned here, so it is destroyed on return and menus
    // do not pile up with each right click.
    std::unique_ptr<QMenu> menu(platform::ui::BuildMenu(items, this));
    const int chosen = platform::ui::TrackPopupMenu(*menu, event->globalPos());
    // 0 means that the menu was closed without a choice.
    if (chosen != 0) RunCommand(chosen);
}

void CDialogDico::mousePressEvent(QMouseEvent* event) {
    // Kept in screen coordinates, because coordinates relative to the window would shift along
    // with it during the drag.
    if (event->button() == Qt::LeftButton) m_dragStart = event->globalPos();
    platform::ui::Dialog::mousePressEvent(event);
}

void CDialogDico::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // The window moves by as much as the pointer did: pressed at (500, 300) and now at (510, 295),
    // a window at (400, 200) goes to (410, 195).
    const QPoint shift = event->globalPos() - m_dragStart;
    const QPoint corner = pos() + shift;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen to ask, a square of 65536 pixels stands for it, so that dragging still
    // works.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    // The move stops where the corner would leave the screen.
    if (corner.x() > 0 && corner.y() > 0 && corner.x() < area.width() && corner.y() < area.height()) {
        move(corner);
        // The start point moves on only with the window. While a move is refused it stays, so the
        // distance keeps adding up and the window joins the pointer again once the corner is back
        // inside.
        m_dragStart = event->globalPos();
    }
}

} // namespace penwick
