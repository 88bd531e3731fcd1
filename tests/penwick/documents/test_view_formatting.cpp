// The editor's formatting commands from its tool bar.
#include "penwick/sounds/colouring.h"
#include "tests/penwick/editor/editor_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QFontInfo>

namespace penwicktest {
namespace {

// Drives the editor's formatting through its tool bar and reads the result back from the view. A
// test puts text and often a selection in the view, then triggers an action found by its command
// number or signals a choice in a combo. Character formats are then checked position by position,
// paragraph formats through the selection or a range. Commands act on the selection as it stands
// at that moment, so it has to be set before the click.
class FormattingTest : public EditorTest {
protected:
    void TearDown() override {
        // These globals outlive the fixture: without the reset, a choice made in one test would
        // still hold in the next.
        penwick::g_formatting = {};
        penwick::g_layoutOptions = {};
        EditorTest::TearDown();
    }
    // The id is part of the object name, so id 5 looks for "tool5"; findChild gives null when
    // there is no such action.
    QAction* Tool(int id) const { return View()->Frame()->findChild<QAction*>(QStringLiteral("tool%1").arg(id)); }
    // A failed ASSERT leaves only Click, not the test that called it; it keeps a null action from
    // being triggered.
    void Click(int id) {
        QAction* action = Tool(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    platform::ParaFormat Para() const { return View()->GetParaFormat(); }
};

// "Comic Sans MS" may not be on the desktop: the combo shows the face that stands for it, as the text is drawn.
TEST_F(FormattingTest, TheFontComboShowsTheFaceTheTextIsDrawnWith) {
    QComboBox* faces = View()->Frame()->FontCombo();
    // QFontInfo names the family that font matching really picked, not the one asked for.
    const QString drawn = QFontInfo(QFont(QStringLiteral("Comic Sans MS"))).family();
    ASSERT_GE(faces->findText(drawn, Qt::MatchFixedString), 0);
    EXPECT_EQ(QFontInfo(QFont(faces->currentText())).family(), drawn);
}

TEST_F(FormattingTest, BoldItalicAndUnderlineSwitchOnTheSelection) {
    View()->SetText("le chat");
    // Selects "chat", so position 4 shows the change and position 1, in "le", must stay plain.
    View()->SetSel(3, 7);
    Click(penwick::fmtcmd::kBold);
    EXPECT_EQ(View()->GetCharFormatAt(4).weight, 700);
    EXPECT_TRUE(Tool(penwick::fmtcmd::kBold)->isChecked());
    Click(penwick::fmtcmd::kBold);
    EXPECT_EQ(View()->GetCharFormatAt(4).weight, 400);
    Click(penwick::fmtcmd::kItalic);
    EXPECT_TRUE(View()->GetCharFormatAt(4).effects & platform::kCfeItalic);
    Click(penwick::fmtcmd::kUnderline);
    EXPECT_TRUE(View()->GetCharFormatAt(4).effects & platform::kCfeUnderline);
    EXPECT_FALSE(View()->GetCharFormatAt(1).effects & platform::kCfeUnderline);
}

TEST_F(FormattingTest, CentreTwiceChangesNothingAndLeftTwiceReleasesItsButton) {
    View()->SetText("un titre");
    Click(penwick::fmtcmd::kAlignCenter);
    EXPECT_EQ(Para().alignment, platform::kPfaCenter);
    EXPECT_TRUE(Tool(penwick::fmtcmd::kAlignCenter)->isChecked());
    Click(penwick::fmtcmd::kAlignCenter);
    EXPECT_EQ(Para().alignment, platform::kPfaCenter);
    Click(penwick::fmtcmd::kAlignLeft);
    EXPECT_EQ(Para().alignment, platform::kPfaLeft);
    EXPECT_TRUE(Tool(penwick::fmtcmd::kAlignLeft)->isChecked());
    EXPECT_FALSE(Tool(penwick::fmtcmd::kAlignCenter)->isChecked());
    // The alignment stays left, yet the button comes up: its checked state does not follow from
    // the alignment alone.
    Click(penwick::fmtcmd::kAlignLeft);
    EXPECT_EQ(Para().alignment, platform::kPfaLeft);
    EXPECT_FALSE(Tool(penwick::fmtcmd::kAlignLeft)->isChecked());
}

TEST_F(FormattingTest, IndentsGoFromStopToStop) {
    View()->SetText("un paragraphe");
    platform::ParaFormat format;
    format.mask = platform::kPfmStartIndent;
    // The stops are 640 apart: from 700, more goes to 1280 and less to 640, not to 1340 and 60.
    format.startIndent = 700;
    View()->SetParaFormat(format);
    Click(penwick::fmtcmd::kIndentMore);
    EXPECT_EQ(Para().startIndent, 1280);
    format.startIndent = 700;
    View()->SetParaFormat(format);
    Click(penwick::fmtcmd::kIndentLess);
    EXPECT_EQ(Para().startIndent, 640);
    Click(penwick::fmtcmd::kIndentLess);
    // The first of these two clicks goes from 640 to 0; the second must not take the indent below
    // 0.
    Click(penwick::fmtcmd::kIndentLess);
    EXPECT_EQ(Para().startIndent, 0);
    // 20480 is 32 stops of 640 and the upper end, so one more step leaves it there.
    format.startIndent = 20480;
    View()->SetParaFormat(format);
    Click(penwick::fmtcmd::kIndentMore);
    EXPECT_EQ(Para().startIndent, 20480);
}

TEST_F(FormattingTest, BulletsAndNumbersSwitchOnThenOff) {
    View()->SetText("un\rdeux");
    // With the caret in "un" only the first paragraph gets bullets, which makes the range 0 to 7
    // mixed for the next click.
    View()->SetSel(0, 0);
    Click(penwick::fmtcmd::kBullets);
    View()->SetSel(0, 7);
    // A selection of a bulleted and a plain paragraph: bullets for both.
    Click(penwick::fmtcmd::kBullets);
    EXPECT_EQ(View()->GetParaFormatRange(0, 7).numbering, platform::kPfnBullet);
    Click(penwick::fmtcmd::kBullets);
    EXPECT_EQ(View()->GetParaFormatRange(0, 7).numbering, platform::kPfnNone);
    Click(penwick::fmtcmd::kNumbered);
    EXPECT_EQ(Para().numbering, platform::kPfnArabic);
    EXPECT_EQ(Para().offset, 4);
    Click(penwick::fmtcmd::kNumbered);
    EXPECT_EQ(Para().numbering, platform::kPfnNone);
}

TEST_F(FormattingTest, ASizeFromTheComboFormatsAroundTheCaretOrTheWholeShortText) {
    View()->SetText("chat");
    // The caret stands between "h" and "a": those two characters take the size, "c" and "t" do
    // not.
    View()->SetSel(2, 2);
    QComboBox* sizes = View()->Frame()->SizeCombo();
    const int index = sizes->findText(QStringLiteral("28"));
    ASSERT_GE(index, 0);
    // Emitted by hand, because setting a combo's index from code does not send activated.
    emit sizes->activated(index);
    // A height is 20 times the size chosen: 28 gives 560 and, below, 9 gives 180.
    EXPECT_EQ(View()->GetCharFormatAt(1).height, 560);
    EXPECT_EQ(View()->GetCharFormatAt(2).height, 560);
    EXPECT_NE(View()->GetCharFormatAt(0).height, 560);
    EXPECT_NE(View()->GetCharFormatAt(3).height, 560);
    EXPECT_EQ(View()->GetSel(), (platform::CharRange{2, 2}));
    View()->SetText("a");
    emit sizes->activated(sizes->findText(QStringLiteral("9")));
    EXPECT_EQ(View()->GetCharFormatAt(0).height, 180);
}

TEST_F(FormattingTest, TheTextColourGoesToTheSelectionAndTheTypingColour) {
    View()->SetText("chat");
    View()->SetSel(0, 2);
    // The answer has to be waiting before the click, which asks for the colour.
    dialogs->colours.push_back(QColor(0, 128, 0));
    Click(penwick::fmtcmd::kTextColour);
    EXPECT_EQ(View()->GetCharFormatAt(0).textColor, platform::Rgb(0, 128, 0));
    EXPECT_EQ(penwick::g_typingColour, platform::Rgb(0, 128, 0));
    Click(penwick::fmtcmd::kLineSpacing);
    // Only 0 to 2 is selected, but spacing belongs to the paragraph, so all of 0 to 4 reads 40.
    EXPECT_EQ(View()->GetParaFormatRange(0, 4).lineSpacing, 40);
    EXPECT_TRUE(Tool(penwick::fmtcmd::kLineSpacing)->isChecked());
}

} // namespace
} // namespace penwicktest
