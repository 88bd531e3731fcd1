// Word prediction while typing in the editor: the text before the caret gives the context and the word being
// typed, the suggestion window shows the list, and the F-keys choose from it.
#include "morello2/app/morello2_view.h"
#include "morello2/language/letter_index.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

// The context scan needs the two words before the caret; a bounded piece of text keeps a keystroke cheap.
constexpr int kContextChars = 200;

bool CapsLockOn() {
    return false;
}

// Beside the caret, inside the screen.
void PlaceBesideCaret(CMorello2View& view, CDialogDico& window) {
    const QRect caret = view.cursorRect();
    QPoint at = view.viewport()->mapToGlobal(caret.bottomRight() + QPoint(40, 20));
    if (const QScreen* screen = view.screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = window.sizeHint();
        at.setX(std::min(at.x(), area.right() - size.width()));
        at.setY(std::min(at.y(), area.bottom() - size.height()));
        at.setX(std::max(at.x(), area.left()));
        at.setY(std::max(at.y(), area.top()));
    }
    window.move(at);
}

} // namespace

void UpdateEditorPrediction(CMorello2View& view) {
    CDialogDico* window = SuggestionWindow;
    if (!window) return;
    int start = 0, end = 0;
    view.GetSel(start, end);
    if (start != end) {
        window->ClearRows();
        return;
    }
    const TypedText typed = SplitTypedText(view.GetTextRange(std::max(0, start - kContextChars), start));
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    if (typed.word.empty()) {
        g_predictionSuggestions.fill(std::string());
        window->ClearRows();
        return;
    }
    const PredictionRows rows = FillPredictionList(LetterIndex(typed.word[0]), typed.word, CapsLockOn());
    if (rows.windowRows.empty()) {
        window->ClearRows();
        return;
    }
    window->ShowRows(rows);
    if (!window->isVisible() && !window->isMinimized()) {
        PlaceBesideCaret(view, *window);
        window->ShowNoActivate();
    }
}

bool HandleSuggestionChoiceKey(CMorello2View& view, const QKeyEvent& event) {
    (void)view;
    CDialogDico* window = SuggestionWindow;
    if (!window || !window->isVisible() || window->ItemCount(CDialogDico::kList) == 0) return false;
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
