// The editor control offscreen: selection, protected text against typing, display lines, points, zoom,
// redraw and bulk formatting, links, undo, clipboard, files and printing.
#include "platform/richedit/rich_edit.h"
#include "platform/richedit/text_direction.h"
#include "test_helpers.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace platform;
using namespace richedit_test;

namespace {

struct Editor {
    RichEdit edit;
    Editor() {
        edit.resize(600, 400);
        edit.show();
    }
    void Key(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(&edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(&edit, &release);
    }
    void Click(const QPoint& viewportPoint, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent press(QEvent::MouseButtonPress, viewportPoint, button, button, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, viewportPoint, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &release);
    }
};

std::string ManyParagraphs(int n) {
    std::string t;
    for (int i = 0; i < n; ++i) {
        t += "ligne " + std::to_string(i);
        if (i + 1 < n) t += "\r";
    }
    return t;
}

} // namespace

TEST(RichEdit, SelectionGetSetAndReplace) {
    Editor e;
    e.edit.SetText("Le chat dort.");
    e.edit.SetSel(3, 7);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{3, 7}));
    EXPECT_EQ(e.edit.GetSelText(), "chat");
    EXPECT_TRUE(e.edit.ReplaceSel("chien"));
    EXPECT_EQ(e.edit.GetText(), "Le chien dort.");
    EXPECT_EQ(e.edit.GetSel(), (CharRange{8, 8}));
    e.edit.SetSel(0, -1);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{0, 14}));
    e.edit.SetSel(-1, 0);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{14, 14}));
    e.edit.SetSel(9, 3); // the caret at the start, the range the same
    EXPECT_EQ(e.edit.GetSel(), (CharRange{3, 9}));
    e.edit.SetSel(100, 200);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{14, 14}));
    // A replacement without undo is not undone.
    e.edit.SetSel(0, 2);
    e.edit.ReplaceSel("Un", false);
    EXPECT_FALSE(e.edit.CanUndo());
    EXPECT_EQ(e.edit.GetText(), "Un chien dort.");
}

TEST(RichEdit, HiddenSelectionKeepsTheRange) {
    Editor e;
    e.edit.SetText("un deux trois");
    e.edit.SetSel(3, 7);
    e.edit.HideSelection(true);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{3, 7}));
    EXPECT_FALSE(e.edit.textCursor().hasSelection()); // nothing drawn
    e.edit.SetSel(8, 13);
    EXPECT_EQ(e.edit.GetSelText(), "trois");
    CharFormat bold = Effect(kCfmBold, true);
    e.edit.SetSelectionCharFormat(bold);
    e.edit.HideSelection(false);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{8, 13}));
    EXPECT_TRUE(e.edit.textCursor().hasSelection());
    EXPECT_TRUE(e.edit.GetCharFormatAt(9).effects & kCfeBold);
}

TEST(RichEdit, RedrawOffDefersAndKeepsTheView) {
    Editor e;
    e.edit.SetText(ManyParagraphs(200));
    e.edit.SetSel(10, 12);
    e.edit.LineScroll(20);
    const int first = e.edit.GetFirstVisibleLine();
    EXPECT_EQ(first, 20);
    e.edit.SetRedraw(false);
    EXPECT_FALSE(e.edit.IsRedrawOn());
    const int len = e.edit.GetTextLength();
    for (int i = 0; i + 5 < len; i += 7) {
        e.edit.SetSel(i, i + 3);
        e.edit.SetSelectionCharFormat(Colour(Rgb(200, 0, 0)));
    }
    e.edit.SetSel(10, 12);
    e.edit.SetRedraw(true);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{10, 12}));
    EXPECT_EQ(e.edit.GetFirstVisibleLine(), first);
    EXPECT_EQ(e.edit.GetCharFormatAt(7).textColor, Rgb(200, 0, 0));
    // The whole pass is one undo step.
    e.edit.Undo();
    EXPECT_TRUE(e.edit.GetCharFormatAt(7).effects & kCfeAutoColor);
    EXPECT_TRUE(e.edit.GetCharFormatAt(700).effects & kCfeAutoColor);
}

// A treatment that asks for display lines between its changes (line colouring, numbering) stays one undo step,
// and a layout query before its first change does not fold the user's previous edit into it.
TEST(RichEdit, LayoutQueriesWhileRedrawIsOffKeepOneUndoStep) {
    Editor e;
    e.edit.SetText(ManyParagraphs(200));
    e.edit.SetSel(0, 0);
    e.edit.ReplaceSel("X");
    e.edit.SetRedraw(false);
    ASSERT_GT(e.edit.GetLineCount(), 1);
    const int len = e.edit.GetTextLength();
    for (int line = 0; line < e.edit.GetLineCount(); ++line) {
        const int start = e.edit.LineIndex(line);
        e.edit.SetCharFormatRange(start, std::min(len, start + 3), Colour(Rgb(0, 150, 0)));
        e.edit.PosFromChar(start); // a layout query after each change
    }
    e.edit.SetRedraw(true);
    ASSERT_EQ(e.edit.GetCharFormatAt(1).textColor, Rgb(0, 150, 0));
    const int lastLine = e.edit.LineIndex(e.edit.GetLineCount() - 1);
    ASSERT_EQ(e.edit.GetCharFormatAt(lastLine).textColor, Rgb(0, 150, 0));
    e.edit.Undo();
    EXPECT_TRUE(e.edit.GetCharFormatAt(1).effects & kCfeAutoColor);
    EXPECT_TRUE(e.edit.GetCharFormatAt(lastLine).effects & kCfeAutoColor);
    EXPECT_EQ(e.edit.GetText().substr(0, 1), "X") << "the typing before is its own step";
    e.edit.Undo();
    EXPECT_NE(e.edit.GetText().substr(0, 1), "X");
}

TEST(RichEdit, BulkScopeFormatsWithoutTouchingTheSelection) {
    Editor e;
    e.edit.SetText("a b c d e f g h");
    e.edit.SetSel(2, 3);
    {
        RichEdit::BulkFormatScope bulk(e.edit);
        for (int i = 0; i < 15; i += 4)
            e.edit.SetCharFormatRange(i, i + 1, Effect(kCfmItalic, true));
        EXPECT_EQ(e.edit.LineFromChar(14), 0); // a query inside the scope still works
    }
    EXPECT_EQ(e.edit.GetSel(), (CharRange{2, 3}));
    EXPECT_TRUE(e.edit.GetCharFormatAt(4).effects & kCfeItalic);
    EXPECT_FALSE(e.edit.GetCharFormatAt(2).effects & kCfeItalic);
    EXPECT_FALSE(e.edit.GetSelectionCharFormat().effects & kCfeItalic);
}

TEST(RichEdit, ProtectedTextRefusesTheUsersEdits) {
    Editor e;
    e.edit.SetText("libre garde libre");
    e.edit.SetCharFormatRange(6, 11, Effect(kCfmProtected, true));
    int refused = 0;
    QObject::connect(&e.edit, &RichEdit::ProtectedEditRefused, [&] { ++refused; });
    e.edit.SetSel(8, 8);
    e.Key(Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(e.edit.GetText(), "libre garde libre");
    e.edit.SetSel(11, 11);
    e.Key(Qt::Key_Backspace);
    EXPECT_EQ(e.edit.GetText(), "libre garde libre");
    e.edit.SetSel(6, 6);
    e.Key(Qt::Key_Delete);
    EXPECT_EQ(e.edit.GetText(), "libre garde libre");
    e.edit.SetSel(4, 8);
    e.Key(Qt::Key_Return);
    EXPECT_EQ(e.edit.GetText(), "libre garde libre");
    EXPECT_EQ(refused, 4);
    EXPECT_FALSE(e.edit.ReplaceSel("x"));
    // Outside the protected run typing works, also right before it.
    e.edit.SetSel(5, 5);
    e.Key(Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(e.edit.GetText(), "librey garde libre");
    e.edit.SetSel(0, 0);
    e.Key(Qt::Key_Delete);
    EXPECT_EQ(e.edit.GetText(), "ibrey garde libre");
}

TEST(RichEdit, DisplayLinesFromTheLayout) {
    Editor e;
    e.edit.SetTargetDevice(1440 * 2); // lines wrap at two inches
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "mot" + std::to_string(i) + " ";
    text += "\rcourt\vsuite";
    e.edit.SetText(text);
    const int lines = e.edit.GetLineCount();
    EXPECT_GT(lines, 4);
    int previous = -1;
    int total = 0;
    for (int line = 0; line < lines; ++line) {
        const int start = e.edit.LineIndex(line);
        EXPECT_GT(start, previous) << line;
        EXPECT_EQ(e.edit.LineFromChar(start), line) << line;
        total += e.edit.LineLength(start);
        previous = start;
    }
    EXPECT_EQ(e.edit.LineIndex(lines), -1);
    // Every character is on one line; paragraph ends and the line break are not counted.
    EXPECT_EQ(total, e.edit.GetTextLength() - 2);
    const int breakLine = e.edit.LineFromChar(static_cast<int>(text.find("suite")));
    EXPECT_EQ(breakLine, lines - 1);
    EXPECT_EQ(e.edit.GetLine(breakLine), "suite");
    EXPECT_EQ(e.edit.GetLine(breakLine - 1), "court\v");
    EXPECT_EQ(e.edit.LineLength(static_cast<int>(text.find("court"))), 5);
    e.edit.SetSel(static_cast<int>(text.find("suite")), static_cast<int>(text.find("suite")));
    EXPECT_EQ(e.edit.LineFromChar(-1), breakLine);
}

TEST(RichEdit, FirstVisibleLineAndLineScroll) {
    Editor e;
    e.edit.SetText(ManyParagraphs(300));
    EXPECT_EQ(e.edit.GetFirstVisibleLine(), 0);
    e.edit.LineScroll(40);
    EXPECT_EQ(e.edit.GetFirstVisibleLine(), 40);
    e.edit.LineScroll(-15);
    EXPECT_EQ(e.edit.GetFirstVisibleLine(), 25);
    // The treatments' way back: up by the current first line, then down by the remembered one.
    const int remembered = e.edit.GetFirstVisibleLine();
    e.edit.LineScroll(100);
    e.edit.LineScroll(-e.edit.GetFirstVisibleLine());
    e.edit.LineScroll(remembered);
    EXPECT_EQ(e.edit.GetFirstVisibleLine(), remembered);
}

TEST(RichEdit, CharFromPosAndPosFromCharAgree) {
    Editor e;
    e.edit.SetText("Une phrase assez longue pour tester les positions.\rEt une autre.");
    const int height = QFontMetrics(e.edit.font()).height();
    for (int pos : {0, 4, 11, 30, 51, 55}) {
        const QPoint p = e.edit.PosFromChar(pos);
        EXPECT_EQ(e.edit.CharFromPos(p + QPoint(1, height / 2)), pos) << pos;
    }
    EXPECT_GT(e.edit.PosFromChar(51).y(), e.edit.PosFromChar(0).y());
}

TEST(RichEdit, HiddenTextTakesNoRoom) {
    Editor e;
    e.edit.SetText("avant <#10> apres");
    const int before = e.edit.PosFromChar(6).x();
    const int after = e.edit.PosFromChar(11).x();
    EXPECT_GT(after - before, 10);
    e.edit.SetCharFormatRange(6, 11, Effect(kCfmHidden, true));
    EXPECT_LE(e.edit.PosFromChar(11).x() - e.edit.PosFromChar(6).x(), 1);
    EXPECT_EQ(e.edit.GetTextRange(6, 11), "<#10>");
}

TEST(RichEdit, TheCaretStepsOverHiddenText) {
    Editor e;
    e.edit.SetText("ab<#1>cd");
    e.edit.SetCharFormatRange(2, 6, Effect(kCfmHidden, true));
    e.edit.SetSel(1, 1);
    e.Key(Qt::Key_Right);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{6, 6}));
    e.Key(Qt::Key_Right);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{7, 7}));
    e.Key(Qt::Key_Left); // back before d, then over the hidden tag
    EXPECT_EQ(e.edit.GetSel(), (CharRange{2, 2}));
    e.Key(Qt::Key_Left);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{1, 1}));
    e.Key(Qt::Key_Right, {}, Qt::ShiftModifier); // a selection takes the hidden text with it
    EXPECT_EQ(e.edit.GetSel(), (CharRange{1, 6}));
}

TEST(RichEdit, ZoomScalesTheLayout) {
    Editor e;
    e.edit.SetText("zoom zoom zoom");
    const int x0 = e.edit.PosFromChar(0).x();
    const int plain = e.edit.PosFromChar(10).x() - x0;
    ASSERT_TRUE(e.edit.SetZoom(2, 1));
    int n = 0, d = 0;
    e.edit.GetZoom(n, d);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(d, 1);
    const int zoomed = e.edit.PosFromChar(10).x() - e.edit.PosFromChar(0).x();
    EXPECT_NEAR(zoomed, 2 * plain, plain / 5 + 2);
    EXPECT_FALSE(e.edit.SetZoom(100, 1));
    EXPECT_TRUE(e.edit.SetZoom(0, 0));
    EXPECT_NEAR(e.edit.PosFromChar(10).x() - e.edit.PosFromChar(0).x(), plain, 2);
}

TEST(RichEdit, BackgroundFormattingRectAndTarget) {
    Editor e;
    EXPECT_EQ(e.edit.SetBackgroundColor(false, Rgb(255, 240, 200)), Rgb(255, 255, 255));
    EXPECT_EQ(e.edit.GetBackgroundColor(), Rgb(255, 240, 200));
    EXPECT_EQ(e.edit.palette().color(QPalette::Base), QColor(255, 240, 200));
    const QRect r(50, 30, 400, 300);
    e.edit.SetRect(r);
    EXPECT_EQ(e.edit.GetRect(), r);
    EXPECT_EQ(e.edit.viewport()->geometry().left(), 50);
    e.edit.SetTargetDevice(1);
    EXPECT_EQ(e.edit.lineWrapMode(), QTextEdit::NoWrap);
    e.edit.SetTargetDevice(0);
    EXPECT_EQ(e.edit.lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST(RichEdit, LinksNotifyTheHandler) {
    Editor e;
    std::vector<LinkNotification> seen;
    e.edit.SetLinkHandler([&](const LinkNotification& n) {
        seen.push_back(n);
        return n.kind == LinkNotification::Kind::LeftButtonDown;
    });
    e.edit.SetAutoUrlDetect(true);
    e.edit.SetText("voir www.exemple.fr ou le $$site<http://x.fr> ici");
    const int height = QFontMetrics(e.edit.font()).height();
    ASSERT_TRUE(WaitFor([&] {
        e.Click(e.edit.PosFromChar(9) + QPoint(2, height / 2));
        return !seen.empty();
    }));
    EXPECT_EQ(seen.front().kind, LinkNotification::Kind::LeftButtonDown);
    EXPECT_TRUE(seen.front().automatic);
    EXPECT_EQ(seen.front().text, "www.exemple.fr");
    EXPECT_EQ(seen.front().range, (CharRange{5, 19}));
    // An explicit link (link effect), its target hidden in the text.
    seen.clear();
    e.edit.SetCharFormatRange(26, 45, Effect(kCfmLink, true));
    e.edit.SetCharFormatRange(30, 45, Effect(kCfmHidden, true));
    e.Click(e.edit.PosFromChar(27) + QPoint(2, height / 2));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().text, "$$site<http://x.fr>");
    EXPECT_FALSE(seen.front().automatic);
    // A click elsewhere is the editor's.
    seen.clear();
    e.Click(e.edit.PosFromChar(1) + QPoint(2, height / 2));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(e.edit.GetSel().min, 1);
}

namespace {

// The addresses an editor shows (Qt positions), in order.
std::vector<std::pair<int, int>> ShownAddresses(const RichEdit& edit) {
    std::vector<std::pair<int, int>> shown;
    for (const QTextEdit::ExtraSelection& sel : edit.extraSelections())
        shown.emplace_back(sel.cursor.selectionStart(), sel.cursor.selectionEnd());
    return shown;
}

// The addresses a search of the whole text finds.
std::vector<std::pair<int, int>> AddressesOfTheWholeText(const std::string& text) {
    RichEdit fresh;
    fresh.SetText(text);
    fresh.SetAutoUrlDetect(true);
    return ShownAddresses(fresh);
}

} // namespace

// After an edit only the paragraphs around it are searched again: the addresses shown are still those a search of
// the whole edited text finds, whether the edit is inside an address, before all of them, joins or makes
// paragraphs, cuts an address in two or takes one away, and when several edits come before the search.
TEST(RichEdit, AddressesFollowTheEditsAsASearchOfTheWholeTextFindsThem) {
    Editor e;
    e.edit.SetAutoUrlDetect(true);
    e.edit.SetText("voir www.exemple.fr ici\rle site http://x.fr.\rrien\rmailto:a@b.fr fin\r\"http://c.fr\" et "
                   "<www.d.fr>");
    ASSERT_TRUE(WaitFor([&] { return ShownAddresses(e.edit).size() == 5u; }));
    struct Edit {
        const char* at;
        int offset, removed;
        const char* inserted;
        const char* also = nullptr; // a second edit before the search runs
    };
    const Edit edits[] = {
        {"exemple", 4, 0, "z"},
        {"voir", 0, 0,
         "Au d\xE9"
         "but "},
        {"rien", 4, 0, " http://nouveau.fr"},
        {"ici\r", 3, 1, ""},
        {"x.fr", 1, 0, " "},
        {"mailto:a@b.fr", 0, 14, ""},
        {"c.fr\"", 4, 1, ""},
        {"www.d.fr>", 8, 1, "/page", "fin"},
        {"Au", 0, 0, "\r\r"},
    };
    for (const Edit& edit : edits) {
        for (const char* at : {edit.at, edit.also}) {
            if (!at) continue;
            const size_t found = e.edit.GetText().find(at);
            ASSERT_NE(found, std::string::npos) << at;
            const int pos = static_cast<int>(found) + (at == edit.at ? edit.offset : 0);
            e.edit.SetSel(pos, pos + (at == edit.at ? edit.removed : 0));
            e.edit.ReplaceSel(at == edit.at ? edit.inserted : " www.ajout.fr ");
        }
        const auto expected = AddressesOfTheWholeText(e.edit.GetText());
        EXPECT_TRUE(WaitFor([&] { return ShownAddresses(e.edit) == expected; })) << edit.at;
    }
    // Typed keys too.
    e.edit.SetSel(0, 0);
    for (const char c : std::string("ftp://a.fr "))
        e.Key(0, QString(QChar(c)));
    const auto expected = AddressesOfTheWholeText(e.edit.GetText());
    EXPECT_TRUE(WaitFor([&] { return ShownAddresses(e.edit) == expected; }));
    EXPECT_EQ(e.edit.GetText().substr(0, 11), "ftp://a.fr ");
}

TEST(RichEdit, ModifyFlagUndoRedo) {
    Editor e;
    e.edit.SetText("abc");
    EXPECT_FALSE(e.edit.GetModify());
    EXPECT_FALSE(e.edit.CanUndo());
    e.edit.SetSel(3, 3);
    e.Key(Qt::Key_D, QStringLiteral("d"));
    EXPECT_EQ(e.edit.GetText(), "abcd");
    EXPECT_TRUE(e.edit.GetModify());
    EXPECT_TRUE(e.edit.CanUndo());
    e.edit.Undo();
    EXPECT_EQ(e.edit.GetText(), "abc");
    EXPECT_TRUE(e.edit.CanRedo());
    e.edit.Redo();
    EXPECT_EQ(e.edit.GetText(), "abcd");
    e.edit.SetModify(false);
    EXPECT_FALSE(e.edit.GetModify());
    e.edit.EmptyUndoBuffer();
    EXPECT_FALSE(e.edit.CanUndo());
}

// The keys a pupil uses: Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo.
TEST(RichEdit, UndoAndRedoKeys) {
    Editor e;
    e.edit.SetText("abc");
    e.edit.SetSel(3, 3);
    e.Key(Qt::Key_D, QStringLiteral("d"));
    for (Qt::KeyboardModifiers redo :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        e.Key(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
        ASSERT_EQ(e.edit.GetText(), "abc");
        e.Key(redo & Qt::ShiftModifier ? Qt::Key_Z : Qt::Key_Y, QString(), redo);
        EXPECT_EQ(e.edit.GetText(), "abcd") << redo;
    }
    // A read-only text neither redoes nor takes the letter.
    e.Key(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
    e.edit.setReadOnly(true);
    e.Key(Qt::Key_Y, QStringLiteral("\x19"), Qt::ControlModifier);
    EXPECT_EQ(e.edit.GetText(), "abc");
}

// Qt's warnings while a block runs, to tell a cursor set out of the text.
struct QtWarnings {
    static inline std::vector<std::string>* seen = nullptr;
    std::vector<std::string> messages;
    QtMessageHandler previous;
    QtWarnings() {
        seen = &messages;
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (seen) seen->push_back(text.toStdString());
        });
    }
    ~QtWarnings() {
        qInstallMessageHandler(previous);
        seen = nullptr;
    }
};

// The user's undo puts the caret at the end of what it changed. A step that formats the same stretch several times
// (a profile: font, spacing, colours) makes the document's own answer the stretch's length times the number of
// changes, past the end of the text: the caret stays in the text and nothing is set out of range.
TEST(RichEdit, TheCaretGoesToTheUndoneChangeAndStaysInTheText) {
    Editor e;
    e.edit.SetText("un petit loup");
    e.edit.SetSel(13, 13);
    e.Key(Qt::Key_S, QStringLiteral("s"));
    e.edit.SetSel(0, 0);
    {
        RichEdit::BulkFormatScope step(e.edit);
        for (const std::uint32_t mask : {kCfmBold, kCfmItalic, kCfmSize}) {
            CharFormat format;
            format.mask = mask;
            format.effects = kCfeBold | kCfeItalic;
            format.height = 400;
            e.edit.SetCharFormatRange(0, 14, format);
        }
    }
    ASSERT_TRUE(e.edit.GetCharFormatAt(3).effects & kCfeBold);
    QtWarnings warnings;
    e.Key(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
    EXPECT_FALSE(e.edit.GetCharFormatAt(3).effects & kCfeBold);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{14, 14})) << "the caret at the end of the stretch undone";
    e.edit.UndoMovingCaret();
    EXPECT_EQ(e.edit.GetText(), "un petit loup");
    EXPECT_EQ(e.edit.GetSel(), (CharRange{13, 13})) << "the caret where the letter was";
    e.edit.RedoMovingCaret();
    EXPECT_EQ(e.edit.GetSel(), (CharRange{14, 14})) << "the caret after the letter typed again";
    for (const std::string& message : warnings.messages)
        EXPECT_EQ(message.find("out of range"), std::string::npos) << message;
}

TEST(RichEdit, PasteRtfAndPlainText) {
    Editor e;
    e.edit.SetText("[]");
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 {\\b gras} fin}"));
    mime->setText(QStringLiteral("ignored"));
    QApplication::clipboard()->setMimeData(mime);
    ASSERT_TRUE(e.edit.CanPaste());
    e.edit.SetSel(1, 1);
    e.edit.Paste();
    EXPECT_EQ(e.edit.GetText(), "[gras fin]");
    EXPECT_TRUE(e.edit.GetCharFormatAt(1).effects & kCfeBold);
    EXPECT_FALSE(e.edit.GetCharFormatAt(6).effects & kCfeBold);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{9, 9}));
    QApplication::clipboard()->setText(QStringLiteral("\u00e9t\u00e9\nhiver"));
    e.edit.SetSel(0, 0);
    e.edit.PastePlainText();
    EXPECT_EQ(e.edit.GetText(), "\xE9t\xE9\rhiver[gras fin]");
    // Copy gives RTF, text, and HTML with the colours for programs that read no RTF.
    CharFormat red;
    red.mask = kCfmColor;
    red.textColor = Rgb(255, 0, 0);
    e.edit.SetCharFormatRange(10, 12, red);
    e.edit.SetSel(10, 14);
    e.edit.Copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(), QStringLiteral("gras"));
    EXPECT_TRUE(copied->data(QStringLiteral("text/rtf")).startsWith("{\\rtf1"));
    ASSERT_TRUE(copied->hasHtml());
    QTextDocument other;
    other.setHtml(copied->html());
    EXPECT_EQ(other.toPlainText(), QStringLiteral("gras"));
    QTextCursor inOther(&other);
    for (const auto& [position, colour] : {std::pair{1, QColor(255, 0, 0)}, std::pair{3, QColor(Qt::black)}}) {
        inOther.setPosition(position);
        EXPECT_EQ(inOther.charFormat().foreground().color(), colour) << position;
    }
    // Our own paste of it takes the RTF.
    e.edit.SetSel(0, 0);
    e.edit.Paste();
    EXPECT_EQ(e.edit.GetTextRange(0, 4), "gras");
    EXPECT_TRUE(e.edit.GetCharFormatAt(0).effects & kCfeBold);
    e.edit.Undo();
    // A clipboard with HTML alone gives its text.
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<p>un <b>mot</b><img src=\"https://example.invalid/x.png\"></p>"));
    QApplication::clipboard()->setMimeData(html);
    ASSERT_TRUE(e.edit.CanPaste());
    e.edit.SetSel(0, 0);
    e.edit.Paste();
    EXPECT_EQ(e.edit.GetTextRange(0, 7), "un mot\xE9") << "the picture's mark is left out";
    e.edit.Undo();
    // Pasting over protected text is refused.
    e.edit.SetCharFormatRange(0, 3, Effect(kCfmProtected, true));
    e.edit.SetSel(1, 2);
    e.edit.Paste();
    EXPECT_EQ(e.edit.GetTextRange(0, 3), "\xE9t\xE9");
}

TEST(RichEdit, FormatsThroughTheSelection) {
    Editor e;
    e.edit.SetText("un deux\rtrois");
    e.edit.SetSel(3, 7);
    CharFormat f;
    f.mask = kCfmColor | kCfmBackColor | kCfmSize;
    f.textColor = Rgb(0, 128, 0);
    f.backColor = Rgb(255, 255, 0);
    f.height = 400;
    EXPECT_TRUE(e.edit.SetSelectionCharFormat(f));
    const CharFormat got = e.edit.GetSelectionCharFormat();
    EXPECT_TRUE(got.mask & kCfmColor);
    EXPECT_EQ(got.textColor, Rgb(0, 128, 0));
    EXPECT_EQ(got.backColor, Rgb(255, 255, 0));
    EXPECT_EQ(got.height, 400);
    // With no selection the format is for what is typed next.
    e.edit.SetSel(13, 13);
    e.edit.SetSelectionCharFormat(Effect(kCfmBold, true));
    e.Key(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_TRUE(e.edit.GetCharFormatAt(13).effects & kCfeBold);
    EXPECT_FALSE(e.edit.GetCharFormatAt(12).effects & kCfeBold);
    // Default format.
    CharFormat def;
    def.mask = kCfmFace | kCfmSize;
    def.faceName = "Comic Sans MS";
    def.height = 280;
    e.edit.SetDefaultCharFormat(def);
    EXPECT_EQ(e.edit.GetDefaultCharFormat().faceName, "Comic Sans MS");
    e.edit.SetText("neuf");
    EXPECT_EQ(e.edit.GetCharFormatAt(0).faceName, "Comic Sans MS");
    EXPECT_EQ(e.edit.GetCharFormatAt(0).height, 280);
    // Paragraph formats through the selection.
    e.edit.SetText("a\rb\rc");
    e.edit.SetSel(0, 3);
    ParaFormat centre;
    centre.mask = kPfmAlignment;
    centre.alignment = kPfaCenter;
    e.edit.SetParaFormat(centre);
    EXPECT_EQ(e.edit.GetParaFormatRange(0, 0).alignment, kPfaCenter);
    EXPECT_EQ(e.edit.GetParaFormatRange(2, 2).alignment, kPfaCenter);
    EXPECT_EQ(e.edit.GetParaFormatRange(4, 4).alignment, kPfaLeft);
    EXPECT_FALSE(e.edit.GetParaFormatRange(0, -1).mask & kPfmAlignment);
}

TEST(RichEdit, FindSelectionTypeAndFiles) {
    Editor e;
    e.edit.SetText("Il \xE9tait une fois\rune princesse");
    CharRange found;
    EXPECT_EQ(e.edit.FindText("UNE", 0, -1, kFindDown, &found), 9);
    EXPECT_EQ(found, (CharRange{9, 12}));
    EXPECT_EQ(e.edit.FindText("une", 10, -1, kFindDown | kFindWholeWord), 18);
    EXPECT_EQ(e.edit.GetSelectionType(), kSelEmpty);
    e.edit.SetSel(0, 2);
    EXPECT_EQ(e.edit.GetSelectionType(), kSelText | kSelMultiChar);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    e.edit.Document().InsertPicture(2, image);
    e.edit.SetSel(2, 3);
    EXPECT_EQ(e.edit.GetSelectionType(), kSelObject);
    EXPECT_EQ(e.edit.StreamOutText(), "Il? \xE9tait une fois\r\nune princesse");
    // Selection streams.
    e.edit.SetSel(3, 3);
    e.edit.StreamInRtf("{\\rtf1 {\\i vraiment}}", true);
    EXPECT_EQ(e.edit.GetTextRange(0, 12), "Il?vraiment ");
    EXPECT_TRUE(e.edit.GetCharFormatAt(4).effects & kCfeItalic);
    e.edit.SetSel(3, 11);
    const std::string piece = e.edit.StreamOutRtf(true);
    EXPECT_NE(piece.find("vraiment"), std::string::npos);
    EXPECT_EQ(piece.find("princesse"), std::string::npos);
    // A whole load puts the caret at 0 and clears the modify flag and the undo history.
    e.edit.SetModify(true);
    EXPECT_TRUE(e.edit.StreamInRtf(e.edit.StreamOutRtf()).ok);
    EXPECT_EQ(e.edit.GetSel(), (CharRange{0, 0}));
    EXPECT_FALSE(e.edit.GetModify());
    EXPECT_FALSE(e.edit.CanUndo());
    EXPECT_FALSE(e.edit.StreamInRtf("pas du rtf").ok);
    EXPECT_EQ(e.edit.GetTextRange(0, 3), "Il?");
}

TEST(RichEdit, PrintsToPdf) {
    Editor e;
    e.edit.SetText(ManyParagraphs(120));
    e.edit.SetBackgroundColor(false, Rgb(200, 230, 255));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    e.edit.Print(&printer, 720);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
}

// The copy's HTML is made when a program asks for it, from the selection as it was copied, also once the text
// changed; the text and the RTF are the selection's too.
TEST(RichEdit, TheCopyKeepsWhatWasSelectedWhenTheTextChangesBeforeItIsRead) {
    Editor e;
    e.edit.SetText("un mot rouge");
    CharFormat red;
    red.mask = kCfmColor;
    red.textColor = Rgb(255, 0, 0);
    e.edit.SetCharFormatRange(7, 12, red);
    e.edit.SetSel(3, 12);
    e.edit.Copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->formats(),
              (QStringList{QStringLiteral("text/plain"), QStringLiteral("text/rtf"), QStringLiteral("text/html")}));
    EXPECT_EQ(copied->data(QStringLiteral("text/rtf")).toStdString(), e.edit.Document().ToRtf(3, 12));

    e.edit.SetSel(3, 12);
    e.edit.Copy();
    copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    e.edit.SetSel(0, 12);
    e.edit.ReplaceSel("autre chose");
    EXPECT_EQ(copied->text(), QStringLiteral("mot rouge"));
    const QByteArray rtf = copied->data(QStringLiteral("text/rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("rouge")) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains("autre")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0")) << rtf.toStdString();
    QTextDocument other;
    other.setHtml(copied->html());
    EXPECT_EQ(other.toPlainText(), QStringLiteral("mot rouge"));
}

namespace {

// The direction each paragraph of the text is laid out in, as the layout holds it, and where its first line ends
// against the line width (a right-to-left paragraph is set against the right margin).
struct ShownDirection {
    Qt::LayoutDirection direction;
    bool atTheRight;
};

std::vector<ShownDirection> ShownDirections(RichEdit& edit) {
    QTextDocument* document = edit.document();
    document->documentLayout()->documentSize(); // laid out to the end
    std::vector<ShownDirection> shown;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout && layout->lineCount() > 0 ? layout->lineAt(0) : QTextLine();
        const bool atTheRight = line.isValid() && line.naturalTextWidth() > 0 &&
                                line.naturalTextRect().right() > line.width() - 2 && line.naturalTextRect().left() > 2;
        shown.push_back({layout ? layout->textOption().textDirection() : Qt::LayoutDirectionAuto, atTheRight});
    }
    return shown;
}

// What Qt's automatic direction gives each paragraph of the same text, in a document of its own.
std::vector<Qt::LayoutDirection> AutomaticDirections(const QString& text) {
    QTextDocument reference;
    reference.setPlainText(text);
    std::vector<Qt::LayoutDirection> directions;
    for (QTextBlock block = reference.begin(); block.isValid(); block = block.next())
        directions.push_back(block.textDirection());
    return directions;
}

} // namespace

// A text without right-to-left letters is laid out left to right without Qt reading each paragraph for its
// direction; a paragraph that starts in Hebrew or Arabic still shows right to left however it comes in (read,
// typed, pasted, given back by an undo), and every paragraph shows as Qt's automatic direction has it.
TEST(RichEdit, ARightToLeftParagraphShowsRightToLeftHoweverItComesIn) {
    const QString hebrew = QString::fromUtf8("שלום עולם");
    const QString arabic = QString::fromUtf8("مرحبا بالعالم");
    const std::string hebrewRtf = "\\u1513?\\u1500?\\u1493?\\u1501? \\u1506?\\u1493?\\u1500?\\u1501?";
    const std::string latin = "{\\rtf1\\ansi Le chat dort.\\par Un deuxi\\'e8me paragraphe.\\par}";
    struct Case {
        const char* how;
        std::function<void(Editor&)> bring;
        QString expectedText;
    };
    const std::vector<Case> cases = {
        {"read from an RTF file",
         [&](Editor& e) {
             e.edit.StreamInRtf("{\\rtf1\\ansi Le chat.\\par " + hebrewRtf + "\\par \\'ab 12 \\'bb " + hebrewRtf +
                                "\\par fin\\par}");
         },
         QStringLiteral("Le chat.\n") + hebrew + QStringLiteral("\n« 12 » ") + hebrew + QStringLiteral("\nfin")},
        {"typed into a left-to-right text",
         [&](Editor& e) {
             e.edit.StreamInRtf(latin);
             e.edit.SetSel(0, 0);
             e.Key(Qt::Key_Return, QStringLiteral("\r"));
             e.edit.SetSel(0, 0);
             for (const QChar c : arabic)
                 e.Key(0, QString(c));
         },
         arabic + QStringLiteral("\nLe chat dort.\nUn deuxième paragraphe.")},
        {"pasted into a left-to-right text",
         [&](Editor& e) {
             e.edit.StreamInRtf(latin);
             const int end = e.edit.GetTextLength();
             e.edit.SetSel(end, end);
             e.edit.StreamInRtf("{\\rtf1\\ansi\\par " + hebrewRtf + "}", true);
         },
         QStringLiteral("Le chat dort.\nUn deuxième paragraphe.\n") + hebrew},
        {"given back by an undo after the text was emptied",
         [&](Editor& e) {
             e.edit.StreamInRtf(latin);
             e.edit.SetSel(0, 0);
             e.edit.StreamInRtf("{\\rtf1\\ansi " + hebrewRtf + "\\par}", true);
             e.edit.SetSel(0, e.edit.GetTextLength());
             e.Key(Qt::Key_Delete);
             EXPECT_EQ(e.edit.document()->defaultTextOption().textDirection(), Qt::LeftToRight);
             e.edit.Undo();
         },
         hebrew + QStringLiteral("\nLe chat dort.\nUn deuxième paragraphe.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Editor e;
        e.edit.StreamInRtf(latin);
        // Left to right for the whole text while no right-to-left letter is in it.
        EXPECT_EQ(e.edit.document()->defaultTextOption().textDirection(), Qt::LeftToRight);
        for (const ShownDirection& shown : ShownDirections(e.edit)) {
            EXPECT_EQ(shown.direction, Qt::LeftToRight);
            EXPECT_FALSE(shown.atTheRight);
        }
        c.bring(e);
        const QString text = e.edit.document()->toPlainText();
        ASSERT_EQ(text, c.expectedText);
        const std::vector<Qt::LayoutDirection> automatic = AutomaticDirections(text);
        const std::vector<ShownDirection> shown = ShownDirections(e.edit);
        ASSERT_EQ(shown.size(), automatic.size());
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(paragraphs[static_cast<int>(i)].toStdString());
            const bool rightToLeft = richedit_detail::HoldsRightToLeft(paragraphs[static_cast<int>(i)].left(1)) ||
                                     paragraphs[static_cast<int>(i)].startsWith(QStringLiteral("« 12"));
            EXPECT_EQ(automatic[i], rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            EXPECT_EQ(shown[i].direction, automatic[i]);
            EXPECT_EQ(shown[i].atTheRight, rightToLeft);
        }
        // Emptied, the text is left to right again; a right-to-left letter typed then shows right to left.
        e.edit.SetSel(0, e.edit.GetTextLength());
        e.Key(Qt::Key_Delete);
        EXPECT_EQ(e.edit.document()->defaultTextOption().textDirection(), Qt::LeftToRight);
        e.Key(0, hebrew.left(1));
        EXPECT_EQ(ShownDirections(e.edit).front().direction, Qt::RightToLeft);
    }
}
