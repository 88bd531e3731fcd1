// Word prediction while typing in the editor: the text before the caret gives the context and the word being
// typed, the suggestion window shows the list, the list under the caret follows the typing when asked, the
// F-keys choose from it, and the view's suggestion commands choose or clear.
#include "morello2/adaptation/char_classes.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/letter_index.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/speech/typing_echo.h"
#include "platform/input/input_service.h"
#include "platform/system/cp1252.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace {

// The context scan needs the two words before the caret; a bounded piece of text keeps a keystroke cheap.
constexpr int kContextChars = 200;
// The list under the caret: its control id, width and height in pixels.
constexpr int kCaretListId = 1197;
constexpr int kCaretListWidth = 130, kCaretListHeight = 200;

QPointer<QListWidget> g_caretList;

bool CapsLockOn() {
    return platform::input::Input().CapsLockOn();
}

// The list under the caret of a view, created at its first use, hidden; a click on a row inserts its word.
QListWidget& CaretList(CMorello2View& view) {
    if (!g_caretList || g_caretList->parentWidget() != view.viewport()) {
        delete g_caretList;
        g_caretList = new QListWidget(view.viewport());
        g_caretList->setObjectName(QStringLiteral("ctl%1").arg(kCaretListId));
        g_caretList->setProperty("controlId", kCaretListId);
        g_caretList->setFocusPolicy(Qt::NoFocus);
        g_caretList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        g_caretList->hide();
        g_suggestionIsAbbreviation.fill(0);
        QObject::connect(g_caretList, &QListWidget::itemClicked, g_caretList,
                         [](QListWidgetItem*) { InsertSelectedSuggestion(); });
    }
    return *g_caretList;
}

// Under the caret: its left edge, a tenth of the line's height below the caret's bottom.
void PlaceUnderCaret(CMorello2View& view, QListWidget& list) {
    const QRect caret = view.cursorRect();
    const int top = caret.bottom() + caret.height() / 10;
    list.setGeometry(caret.left(), top, kCaretListWidth, kCaretListHeight);
}

// The line being typed on the screen, across the whole width of the text.
QRect CaretLineOnScreen(CMorello2View& view) {
    const QRect caret = view.cursorRect();
    return QRect(view.viewport()->mapToGlobal(QPoint(0, caret.top())), QSize(view.viewport()->width(), caret.height()));
}

// The window manager's title bar, counted before the window was first framed.
constexpr int kTitleBarAllowance = 32;

// Beside the caret, never over the line being typed: below it when it fits on the screen there, else above it
// when it fits there; else below it all the same, the first suggestions next to the line and the last ones off
// the screen's edge.
void PlaceBesideCaret(CMorello2View& view, CDialogDico& window) {
    const QRect caret = view.cursorRect();
    const QPoint below = view.viewport()->mapToGlobal(caret.bottomRight() + QPoint(40, 20));
    QPoint at = below;
    if (const QScreen* screen = view.screen()) {
        const QRect area = screen->availableGeometry();
        QSize size = window.frameGeometry().size().expandedTo(window.sizeHint());
        if (window.frameGeometry() == window.geometry()) size.rheight() += kTitleBarAllowance;
        const int aboveTop = view.viewport()->mapToGlobal(caret.topRight() + QPoint(40, -20)).y() - size.height();
        if (at.y() + size.height() > area.bottom() && aboveTop >= area.top()) at.setY(aboveTop);
        at.setX(std::min(at.x(), area.right() - size.width()));
        at.setX(std::max(at.x(), area.left()));
    }
    window.move(at);
}

// Above the editor's window only, never above other programs: a tool window of the frame, not one that stays on
// top of the whole desktop.
void KeepAboveFrameOnly(CMorello2View& view, CDialogDico& window) {
    QWidget* frame = view.window();
    if (!frame || frame == &window) return;
    window.winId();
    frame->winId();
    if (QWindow* handle = window.windowHandle(); handle && handle->transientParent() != frame->windowHandle())
        handle->setTransientParent(frame->windowHandle());
}

} // namespace

void UpdateEditorPrediction(CMorello2View& view) {
    CDialogDico* window = SuggestionWindow;
    if (!window) return;
    int start = 0, end = 0;
    view.GetSel(start, end);
    if (start != end) {
        window->ClearRows();
        HidePredictionListBox();
        return;
    }
    const TypedText typed = SplitTypedText(view.GetTextRange(std::max(0, start - kContextChars), start));
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    if (typed.word.empty()) {
        g_predictionSuggestions.fill(std::string());
        window->ClearRows();
        HidePredictionListBox();
        return;
    }
    const PredictionRows rows = FillPredictionList(LetterIndex(typed.word[0]), typed.word, CapsLockOn());
    if (rows.windowRows.empty()) {
        window->ClearRows();
        HidePredictionListBox();
        return;
    }
    window->ShowRows(rows);
    QListWidget& caretList = CaretList(view);
    caretList.clear();
    for (const std::string& row : rows.caretRows)
        caretList.addItem(platform::FromCp1252(row));
    if (g_listFollowsCaret == 1) {
        PlaceUnderCaret(view, caretList);
        caretList.show();
    } else {
        caretList.hide();
    }
    if (!window->isVisible() && !window->isMinimized()) {
        KeepAboveFrameOnly(view, *window);
        PlaceBesideCaret(view, *window);
        window->ShowNoActivate();
    } else if (window->isVisible() && window->frameGeometry().intersects(CaretLineOnScreen(view))) {
        // The typing went down (or up) to the window: it moves off the line again.
        PlaceBesideCaret(view, *window);
    }
}

bool HandleSuggestionChoiceKey(CMorello2View& view, const QKeyEvent& event) {
    (void)view;
    CDialogDico* window = SuggestionWindow;
    if (!window || !window->isVisible() || window->ItemCount(suggestid::kList) == 0) return false;
    const int key = event.key();
    int choice = -1;
    if (g_chooseWithKeypad == 1) {
        if ((event.modifiers() & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9) choice = key - Qt::Key_0;
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F10 &&
               !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        choice = key - Qt::Key_F1;
    }
    if (choice < 0) return false;
    ChooseSuggestion(choice);
    return true;
}

QListWidget* PredictionListBox() {
    return g_caretList;
}

void HidePredictionListBox() {
    if (!g_caretList) return;
    g_caretList->clear();
    g_caretList->hide();
}

void InsertSelectedSuggestion() {
    const QListWidget* list = PredictionListBox();
    if (!list) return;
    const int row = list->currentRow();
    if (row < 0 || row >= kPredictionRowCount) return;
    const std::string word = g_predictionSuggestions[static_cast<std::size_t>(row)];
    if (!word.empty()) InsertChosenWord(word, GetActiveEditView());
}

void CMorello2View::OnChooseSuggestion(int n) {
    if (SuggestionWindow && SuggestionWindow->isVisible()) ChooseSuggestion(n);
}

void CMorello2View::ClearSuggestions() {
    if (g_suggestionSpeaking) {
        if (CMainFrame* frame = MainFrame()) frame->PurgeSpeech();
        g_suggestionSpeaking = 0;
    }
    g_wordCharTyped = 0;
    const int length = GetTextLength();
    int c = 0, selEnd = 0;
    GetSel(c, selEnd);
    int start = 0, end = 0;
    GetWordBoundsAtCaret(start, end);
    const bool windowShown = SuggestionWindow && SuggestionWindow->isVisible();
    if (length > 0) {
        // The rest of the word after the caret.
        if (windowShown && end > c && SuggestionWindow->ItemCount(suggestid::kList) > 0) {
            SetSel(c, end);
            ReplaceSel("");
        }
        if (windowShown) {
            SuggestionWindow->ClearRows();
            HidePredictionListBox();
        }
    }
    if (!windowShown && SynthesisSettingsWindow && SynthesisSettingsWindow->IsChecked(synthid::kReadTypedWord))
        ReadWordBeforeCaret();
}
