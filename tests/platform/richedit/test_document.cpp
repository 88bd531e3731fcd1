// The document: positions across paragraph ends, hidden runs and characters outside 1252 and the BMP;
// formats with masks; protection; find; plain text.
#include "platform/richedit/rich_document.h"
#include "platform/system/cp1252.h"
#include "test_helpers.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace platform;
using namespace richedit_test;

namespace {

// "a", a character outside the BMP, "b", paragraph end, "c", alpha (outside 1252), "d", "\v", "e".
QString MixedText() {
    // Ten UTF-16 units but nine characters, as the one outside the BMP takes a surrogate pair. The
    // positions are a 0, that character 1, b 2, paragraph end 3, c 4, alpha 5, d 6, "\v" 7 and e
    // 8.
    QString s = QStringLiteral("a");
    s += QString::fromUcs4(U"\U0001F600");
    s += QStringLiteral("b\rc");
    s += QChar(0x03B1);
    s += QStringLiteral("d");
    s += QChar(0x0B);
    s += QStringLiteral("e");
    return s;
}

} // namespace

TEST(RichDocument, OnePositionPerCharacterAndParagraphEnd) {
    RichDocument doc;
    doc.ReplaceRangeUnicode(0, 0, MixedText());
    EXPECT_EQ(doc.Length(), 9);
    EXPECT_EQ(doc.ParagraphCount(), 2);
    // A character without a code in 1252 reads as a single "?", so an index in the byte text
    // equals a position in the document.
    EXPECT_EQ(doc.Text(), std::string("a?b\rc?d\ve"));
    // Each position addresses the character it names, whatever stands before it.
    const std::string expected = "a?b\rc?d\ve";
    for (int i = 0; i < doc.Length(); ++i)
        EXPECT_EQ(doc.TextRange(i, i + 1), expected.substr(static_cast<size_t>(i), 1)) << i;
    // One position wide, yet it returns both halves of the surrogate pair.
    EXPECT_EQ(doc.TextRangeUnicode(1, 2), QString::fromUcs4(U"\U0001F600"));
    // The paragraph end at 3 still belongs to paragraph 0, so the next one starts at 4.
    EXPECT_EQ(doc.ParagraphStart(1), 4);
    EXPECT_EQ(doc.ParagraphFromPosition(3), 0);
    EXPECT_EQ(doc.ParagraphFromPosition(4), 1);
}

// Any stretch of the text reads as the same stretch selected would: paragraph ends, a table's cells and its marks,
// a line break, a picture and characters outside the BMP, wherever the stretch starts and ends.
TEST(RichDocument, AnyStretchReadsAsItsSelection) {
    RichDocument doc;
    ASSERT_TRUE(doc.LoadRtf("{\\rtf1\\ansi un\\line deux\\par\\trowd\\cellx2000\\cellx4000 A\\cell B b\\cell\\row "
                            "apr\\'e8s {\\pict\\pngblip\\picw1\\pich1 89504e470d0a1a0a}\\par fin\\par}")
                    .ok);
    // From here on each later position is one less than Qt's, which counts two units for this
    // character. Stretches that start or end after it therefore test the conversion.
    doc.ReplaceRangeUnicode(2, 2, QString::fromUcs4(U"\U0001F600"));
    const int length = doc.Length();
    ASSERT_GT(length, 20);
    // The reference reading: it takes the same stretch through a Qt selection and rewrites Qt's
    // separators as the document writes them.
    auto selected = [&](int a, int b) {
        QTextCursor c(doc.QtDocument());
        c.setPosition(doc.ToQt(a));
        c.setPosition(doc.ToQt(b), QTextCursor::KeepAnchor);
        QString text = c.selectedText();
        for (QChar& ch : text) {
            // In a selection Qt writes a paragraph end as U+2029 and the start and end of a frame,
            // such as a table, as U+FDD0 and U+FDD1. The document reads each of them as "\r".
            if (ch == QChar::ParagraphSeparator || ch.unicode() == 0xFDD0 || ch.unicode() == 0xFDD1)
                ch = QLatin1Char('\r');
            else if (ch == QChar::LineSeparator)
                ch = QChar(0x0B);
        }
        return text;
    };
    // Every non-empty stretch is compared, so each mark in the text is met at the start, at the
    // end and inside.
    for (int a = 0; a < length; ++a)
        for (int b = a + 1; b <= length; ++b)
            ASSERT_EQ(doc.TextRangeUnicode(a, b), selected(a, b)) << a << "-" << b;
}

TEST(RichDocument, FormatsLandOnTheNamedCharacters) {
    RichDocument doc;
    doc.ReplaceRangeUnicode(0, 0, MixedText());
    doc.SetCharFormat(2, 3, Effect(kCfmBold, true)); // b, after the character outside the BMP
    doc.SetCharFormat(6, 7, Colour(Rgb(255, 0, 0))); // d, after alpha
    for (int i = 0; i < doc.Length(); ++i) {
        const CharFormat f = doc.CharFormatAt(i);
        // Compared for equality at every position, so a format that spills onto a neighbour fails
        // just as one that is missing.
        EXPECT_EQ((f.effects & kCfeBold) != 0, i == 2) << i;
        EXPECT_EQ(!(f.effects & kCfeAutoColor) && f.textColor == Rgb(255, 0, 0), i == 6) << i;
    }
    // A later insertion before them moves them as one block.
    doc.ReplaceRangeUnicode(0, 0, QString::fromUcs4(U"\U0001F680x"));
    // The insertion is three UTF-16 units but two characters, so b moves from 2 to 4 and d from 6
    // to 8.
    EXPECT_TRUE(doc.CharFormatAt(4).effects & kCfeBold);
    EXPECT_EQ(doc.TextRange(4, 5), "b");
    EXPECT_EQ(doc.TextRange(8, 9), "d");
    EXPECT_EQ(doc.CharFormatAt(8).textColor, Rgb(255, 0, 0));
}

TEST(RichDocument, HiddenTextKeepsItsPositions) {
    RichDocument doc;
    doc.SetText("lire <#1> la suite");
    // The range is half open: [5, 9) covers exactly "<#1>". Hiding it changes neither the length
    // nor the text, so "la" is still found at 10.
    doc.SetCharFormat(5, 9, Effect(kCfmHidden, true));
    EXPECT_EQ(doc.Length(), 18);
    EXPECT_EQ(doc.Text(), "lire <#1> la suite");
    EXPECT_EQ(doc.Find("la", 0, -1, kFindDown), 10);
    const CharFormat hidden = doc.GetCharFormat(5, 9);
    EXPECT_TRUE(hidden.mask & kCfmHidden);
    EXPECT_TRUE(hidden.effects & kCfeHidden);
    // [3, 7) holds two visible characters and two hidden ones. A mask bit is set only where the
    // whole range agrees, so the hidden bit is clear and its effect bit tells nothing.
    const CharFormat mixed = doc.GetCharFormat(3, 7);
    EXPECT_FALSE(mixed.mask & kCfmHidden);
    // Shown again, the characters come back with their own format.
    doc.SetCharFormat(5, 9, Effect(kCfmHidden, false));
    EXPECT_FALSE(doc.CharFormatAt(6).effects & kCfeHidden);
    EXPECT_EQ(doc.CharFormatAt(6).height, 240);
}

TEST(RichDocument, MaskNamesOnlyUniformAttributes) {
    RichDocument doc;
    doc.SetText("un deux");
    doc.SetCharFormat(0, 2, Effect(kCfmBold, true));
    CharFormat size;
    // When writing, the mask names what to change: size goes to all seven characters, and the bold
    // of the first two stays.
    size.mask = kCfmSize;
    size.height = 360;
    doc.SetCharFormat(0, 7, size);
    const CharFormat f = doc.GetCharFormat(0, 7);
    // Bold covers "un" but not the rest, so it is not uniform, while the size just written is.
    EXPECT_FALSE(f.mask & kCfmBold);
    EXPECT_TRUE(f.mask & kCfmSize);
    EXPECT_EQ(f.height, 360);
    EXPECT_TRUE(f.mask & kCfmFace);
    EXPECT_EQ(f.faceName, "Arial");
    // Only the named attribute changes.
    EXPECT_TRUE(doc.CharFormatAt(0).effects & kCfeBold);
}

TEST(RichDocument, UnderlineTypeAndEffectAreOneAttribute) {
    RichDocument doc;
    doc.SetText("mot");
    CharFormat wave;
    wave.mask = kCfmUnderline | kCfmUnderlineType;
    wave.effects = kCfeUnderline;
    wave.underlineType = 0x18; // wavy, black
    doc.SetCharFormat(0, 3, wave);
    EXPECT_EQ(doc.CharFormatAt(1).underlineType, 0x18);
    // Clearing the effect also resets the type to 0, so the wavy style isn't remembered.
    doc.SetCharFormat(0, 3, Effect(kCfmUnderline, false));
    EXPECT_FALSE(doc.CharFormatAt(1).effects & kCfeUnderline);
    EXPECT_EQ(doc.CharFormatAt(1).underlineType, 0);
    // Turning the effect on without naming a type gives a single underline.
    doc.SetCharFormat(0, 3, Effect(kCfmUnderline, true));
    EXPECT_EQ(doc.CharFormatAt(1).underlineType, kCfuSingle);
}

TEST(RichDocument, SuperscriptAndSubscriptShareOneMask) {
    RichDocument doc;
    doc.SetText("x2");
    CharFormat sup;
    sup.mask = kCfmSubSuperscript;
    sup.effects = kCfeSuperscript;
    doc.SetCharFormat(1, 2, sup);
    EXPECT_TRUE(doc.CharFormatAt(1).effects & kCfeSuperscript);
    CharFormat sub = sup;
    // The mask covers both effects, so writing one of them clears the other and a character can't
    // carry both.
    sub.effects = kCfeSubscript;
    doc.SetCharFormat(1, 2, sub);
    EXPECT_TRUE(doc.CharFormatAt(1).effects & kCfeSubscript);
    EXPECT_FALSE(doc.CharFormatAt(1).effects & kCfeSuperscript);
}

TEST(RichDocument, ProtectedTextRefusesReplacement) {
    RichDocument doc;
    doc.SetText("garde ceci intact");
    // [6, 10) is the word "ceci". An insertion strictly inside it is refused, but one exactly at
    // its start is not.
    doc.SetCharFormat(6, 10, Effect(kCfmProtected, true));
    EXPECT_FALSE(doc.ReplaceRange(7, 8, "X"));
    EXPECT_FALSE(doc.ReplaceRange(8, 8, "X")); // inside the protected run
    EXPECT_TRUE(doc.ReplaceRange(6, 6, "X"));  // at its edge
    EXPECT_EQ(doc.Text(), "garde Xceci intact");
    EXPECT_TRUE(doc.ReplaceRange(0, 5, "tient"));
    // The X put in at 6 moved "ceci" to 7, and "tient" is as long as "garde", so 8 is the first e
    // of the protected word.
    EXPECT_TRUE(doc.ReplaceRange(8, 9, "E", true, false)); // the caller may override
}

TEST(RichDocument, ReplacedTextTakesTheFormatOfTheFirstReplacedCharacter) {
    RichDocument doc;
    doc.SetText("a <#1> b");
    doc.SetCharFormat(2, 6, Effect(kCfmHidden, true));
    // Retyping the blank and the tag over themselves makes the tag visible (it takes the blank's format).
    doc.ReplaceRange(1, 6, " <#1>");
    EXPECT_EQ(doc.Text(), "a <#1> b");
    // Position 3 is the "#", which was hidden until the replacement gave the whole new text the
    // format of the blank at 1.
    EXPECT_FALSE(doc.CharFormatAt(3).effects & kCfeHidden);
}

TEST(RichDocument, ParagraphFormatsWithMasks) {
    RichDocument doc;
    doc.SetText("un\rdeux\rtrois");
    ParaFormat p;
    p.mask = kPfmLineSpacing | kPfmAlignment | kPfmStartIndent | kPfmOffset;
    p.lineSpacingRule = kLineSpacingTwentieths;
    p.lineSpacing = 40;
    p.alignment = kPfaJustify;
    p.startIndent = 640;
    p.offset = 640;
    doc.SetParaFormat(0, 3, p); // [0, 3) ends just after the first paragraph end: one paragraph
    EXPECT_EQ(doc.GetParaFormat(0, 0).lineSpacing, 40);
    // Position 3 opens the second paragraph, which the range above touched only at its edge, so it
    // keeps the default spacing.
    EXPECT_EQ(doc.GetParaFormat(3, 3).lineSpacing, 0);
    // An end of -1 means the end of the text. Spacing now differs between paragraphs and loses its
    // mask bit, while the right indent, never set, is the same everywhere and keeps it.
    const ParaFormat mixed = doc.GetParaFormat(0, -1);
    EXPECT_FALSE(mixed.mask & kPfmLineSpacing);
    EXPECT_TRUE(mixed.mask & kPfmRightIndent);
    ParaFormat all;
    all.mask = kPfmLineSpacing;
    all.lineSpacingRule = kLineSpacingTwentieths;
    all.lineSpacing = 80;
    doc.SetParaFormat(0, -1, all);
    const ParaFormat f = doc.GetParaFormat(0, -1);
    EXPECT_TRUE(f.mask & kPfmLineSpacing);
    EXPECT_EQ(f.lineSpacingRule, 5);
    EXPECT_EQ(f.lineSpacing, 80);
    EXPECT_EQ(doc.GetParaFormat(0, 0).alignment, kPfaJustify); // kept
    ParaFormat rel;
    // With kPfmOffsetIndent the start indent is added to the present one instead of replacing it:
    // 640 + 100 = 740.
    rel.mask = kPfmStartIndent | kPfmOffsetIndent;
    rel.startIndent = 100;
    doc.SetParaFormat(0, 0, rel);
    EXPECT_EQ(doc.GetParaFormat(0, 0).startIndent, 740);
}

TEST(RichDocument, NumberingAndBullets) {
    RichDocument doc;
    doc.SetText("a\rb\rc");
    ParaFormat num;
    num.mask = kPfmNumbering | kPfmNumberingStyle | kPfmNumberingStart;
    num.numbering = kPfnLcLetter;
    num.numberingStyle = kPfnsParen;
    num.numberingStart = 1;
    doc.SetParaFormat(0, -1, num);
    const ParaFormat f = doc.GetParaFormat(0, -1);
    EXPECT_EQ(f.numbering, kPfnLcLetter);
    EXPECT_EQ(f.numberingStyle, kPfnsParen);
    ParaFormat none;
    none.mask = kPfmNumbering;
    none.numbering = kPfnNone;
    // Position 2 is "b", so only the middle paragraph loses its number, and the numbering of the
    // whole is then no longer uniform.
    doc.SetParaFormat(2, 3, none);
    EXPECT_EQ(doc.GetParaFormat(2, 2).numbering, kPfnNone);
    EXPECT_FALSE(doc.GetParaFormat(0, -1).mask & kPfmNumbering);
}

TEST(RichDocument, FindWithCaseAndWholeWords) {
    RichDocument doc;
    // Where the words stand: "Le" 0, "chat" 3, "le" 9, "chaton" 12, the name in capitals 22, the
    // paragraph end 25 and the last "le" 26. The length is 28.
    doc.SetText("Le chat, le chaton et L\xC9O\rle");
    // Without kFindDown the search runs backwards from start to end: from 28 it meets the "le" at
    // 26, and from 8 the "Le" at 0, as the one at 9 lies behind it.
    struct Case {
        const char* what;
        int start, end, flags, expected;
    } cases[] = {
        {"le", 0, -1, kFindDown, 0},
        {"le", 0, -1, kFindDown | kFindMatchCase, 9},
        {"chat", 5, -1, kFindDown, 12},
        {"chat", 5, -1, kFindDown | kFindWholeWord, -1},
        {"chat", 0, -1, kFindDown | kFindWholeWord, 3},
        {"l\xE9o", 0, -1, kFindDown, 22}, // accented capitals fold as in 1252
        {"l\xE9o", 0, -1, kFindDown | kFindMatchCase, -1},
        {"o\rle", 0, -1, kFindDown, 24}, // across a paragraph end
        {"le", 28, 0, 0, 26},            // backwards from the end
        {"le", 8, 0, 0, 0},
        {"absent", 0, -1, kFindDown, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.Find(c.what, c.start, c.end, c.flags), c.expected) << c.what << " " << c.flags;
}

TEST(RichDocument, PlainTextInAndOutIn1252) {
    RichDocument doc;
    // "\r\n" and a lone "\n" both become one paragraph end, a single "\r" in Text(). ToPlainText
    // writes each as "\r\n", so the lone "\n" doesn't come back as it was.
    doc.LoadPlainText("premi\xE8re ligne\r\ndeuxi\xE8me\nfin \x80\x9C");
    EXPECT_EQ(doc.ParagraphCount(), 3);
    EXPECT_EQ(doc.Text(), "premi\xE8re ligne\rdeuxi\xE8me\rfin \x80\x9C");
    EXPECT_EQ(doc.ToPlainText(), "premi\xE8re ligne\r\ndeuxi\xE8me\r\nfin \x80\x9C");
    // The paragraph ends stand at 14 and 23 and "fin " fills 24 to 27, which puts the euro sign at
    // 28 and the oe at 29.
    EXPECT_EQ(doc.TextRangeUnicode(28, 30), QString::fromUtf8("\xE2\x82\xAC\xC5\x93")); // euro, oe
}

TEST(RichDocument, DeferredFormattingIsOneUndoStep) {
    RichDocument doc;
    doc.SetText("un deux trois quatre cinq six");
    doc.BeginDeferred();
    // Every other character is coloured, so the runs never touch and can't merge into one change
    // by themselves.
    for (int i = 0; i < doc.Length(); i += 2)
        doc.SetCharFormat(i, i + 1, Colour(Rgb(0, 0, 200)));
    doc.EndDeferred();
    EXPECT_EQ(doc.CharFormatAt(0).textColor, Rgb(0, 0, 200));
    EXPECT_TRUE(doc.QtDocument()->isUndoAvailable());
    doc.QtDocument()->undo(); // one step undoes it all
    // Nothing is left to undo after the one step, so SetText is not an undo step of its own
    // either.
    EXPECT_FALSE(doc.QtDocument()->isUndoAvailable());
    EXPECT_TRUE(doc.CharFormatAt(0).effects & kCfeAutoColor);
    EXPECT_TRUE(doc.CharFormatAt(2).effects & kCfeAutoColor);
}

TEST(RichDocument, PositionsSurviveUndoOfTextOutsideTheBmp) {
    RichDocument doc;
    doc.SetText("ab");
    doc.ReplaceRangeUnicode(1, 1, QString::fromUcs4(U"\U0001F600\U0001F601"));
    EXPECT_EQ(doc.Length(), 4);
    // Undone through Qt's document and not through RichDocument, so the position map has to follow
    // changes it did not make itself.
    doc.QtDocument()->undo();
    EXPECT_EQ(doc.Length(), 2);
    EXPECT_EQ(doc.TextRange(1, 2), "b");
    doc.QtDocument()->redo();
    EXPECT_EQ(doc.Length(), 4);
    // After the redo b stands at 3, behind two characters that take four of Qt's positions. A map
    // left from before would read the wrong place.
    EXPECT_EQ(doc.TextRange(3, 4), "b");
}
