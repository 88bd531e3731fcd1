// The editor control's view marks offscreen: drawn over the text, following the edits, never in the document,
// its undo history, its files or the selection.
#include "platform/richedit/rich_edit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// These tests drive the editor offscreen and compare what it reports, exports and paints once part
// of its text carries a view mark. MarkedEditor supplies the shared steps: typing through real key
// events, unwinding the undo history and counting magenta pixels in a grab of the viewport. The
// first test applies one edit per case to the same marked text and checks where the marks end up.
// The second puts a marked editor beside an unmarked twin, so a difference in the RTF or the undo
// steps can only come from the marks.
constexpr std::uint8_t kWave = 0x58; // wave underline in colour 5

struct MarkedEditor {
    RichEdit edit;
    MarkedEditor() {
        edit.resize(600, 300);
        edit.show();
    }
    // Sends key presses as a keyboard would, so the text goes through the editor's own input
    // handling and leaves undo steps for UndoSteps to walk back.
    void Type(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c == ' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&edit, &press);
        }
    }
    // The texts that Undo gives back, one per step, until nothing is left to undo.
    std::vector<std::string> UndoSteps() {
        std::vector<std::string> steps;
        // The cap of 100 steps ends the loop even if CanUndo keeps answering true.
        while (edit.CanUndo() && steps.size() < 100) {
            edit.Undo();
            steps.push_back(edit.GetText());
        }
        return steps;
    }
    // Magenta pixels (the wave is drawn smoothed) in the band of [start, end) on the first line.
    int MagentaPixels(int start, int end) {
        // Pending layout and paint events run first, so that the grab and the positions show the
        // current state.
        QApplication::processEvents();
        const QImage shot = edit.viewport()->grab().toImage();
        const QPoint from = edit.PosFromChar(start), to = edit.PosFromChar(end);
        // Two font heights leave room below the letters, where the wave is drawn.
        const int lineHeight = edit.fontMetrics().height() * 2;
        int count = 0;
        for (int y = from.y(); y < from.y() + lineHeight && y < shot.height(); ++y)
            for (int x = from.x(); x < to.x() && x < shot.width(); ++x)
                if (const QColor p = shot.pixelColor(x, y); p.red() > 150 && p.blue() > 150 && p.green() < 130) ++count;
        return count;
    }
};

TEST(ViewMarks, FollowTheEditsAndLeaveTextAtTheirEndsOutside) {
    struct Case {
        const char* name;
        std::function<void(RichEdit&)> edit;
        std::string text;
        std::vector<CharRange> marks;
    };
    // Each case starts from "le chta chat" with [3, 7) marked, which is "chta". Deleting [5, 9)
    // takes "ta c" away: only "ch" stays under the mark, hence {3, 5}. Clearing [4, 5) cuts the
    // mark in two.
    const std::vector<Case> cases = {
        {"typed at the end", [](RichEdit& e) { e.SetSel(7, 7), e.ReplaceSel("x"); }, "le chtax chat", {{3, 7}}},
        {"typed at the start", [](RichEdit& e) { e.SetSel(3, 3), e.ReplaceSel("x"); }, "le xchta chat", {{4, 8}}},
        {"typed inside", [](RichEdit& e) { e.SetSel(5, 5), e.ReplaceSel("x"); }, "le chxta chat", {{3, 8}}},
        {"text before it deleted", [](RichEdit& e) { e.SetSel(0, 3), e.ReplaceSel(""); }, "chta chat", {{0, 4}}},
        {"part of it deleted", [](RichEdit& e) { e.SetSel(5, 9), e.ReplaceSel(""); }, "le chhat", {{3, 5}}},
        {"replaced whole", [](RichEdit& e) { e.SetSel(3, 7), e.ReplaceSel("chat"); }, "le chat chat", {}},
        {"unmarked inside", [](RichEdit& e) { e.SetViewMark(4, 5, kCfuNone); }, "le chta chat", {{3, 4}, {5, 7}}},
        {"unmarked over all", [](RichEdit& e) { e.SetViewMark(0, -1, kCfuNone); }, "le chta chat", {}},
        {"a new text", [](RichEdit& e) { e.SetText("autre"); }, "autre", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkedEditor e;
        e.edit.SetText("le chta chat");
        e.edit.SetViewMark(3, 7, kWave);
        ASSERT_EQ(e.edit.ViewMarks(), (std::vector<CharRange>{{3, 7}}));
        c.edit(e.edit);
        EXPECT_EQ(e.edit.GetText(), c.text);
        EXPECT_EQ(e.edit.ViewMarks(), c.marks);
    }
}

TEST(ViewMarks, AreDrawnAsAWaveButNeverTouchTheDocumentItsUndoOrTheSelection) {
    // Both editors get the same typing and selection; only one gets marks.
    MarkedEditor plain, marked;
    for (MarkedEditor* e : {&plain, &marked}) {
        e->Type("le chta chat");
        e->edit.SetSel(1, 2);
    }
    marked.edit.SetViewMark(3, 7, kWave);
    marked.edit.SetViewMark(8, 12, kWave);
    marked.edit.SetViewMark(8, 12, kCfuNone);
    EXPECT_EQ(marked.edit.ViewMarkAt(3), kWave);
    // The end of a range is exclusive: 7 is the space after the word.
    EXPECT_EQ(marked.edit.ViewMarkAt(7), kCfuNone);
    EXPECT_EQ(marked.edit.GetSel(), (CharRange{1, 2}));
    EXPECT_EQ(marked.edit.StreamOutRtf(), plain.edit.StreamOutRtf());
    EXPECT_EQ(marked.edit.GetCharFormatAt(4).underlineType, kCfuNone);

    marked.edit.SetSel(12, 12); // no selection highlight over the words
    EXPECT_GT(marked.MagentaPixels(3, 7), 0);
    // The mark set on [8, 12) and then cleared must leave no wave behind.
    EXPECT_EQ(marked.MagentaPixels(8, 12), 0);

    plain.edit.SetSel(12, 12);
    EXPECT_EQ(marked.UndoSteps(), plain.UndoSteps());
}

} // namespace
