// The prompter: its 84-byte settings file written and read back, the scrolling pace and its end, the colours,
// spacings and files it takes, and the editor's text brought over without the clipboard.
#include "frame_fixture.h"

#include "morello2/tools/prompter.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/clipboard.h"
#include "platform/ui/controls.h"

#include <QFile>
#include <QScrollBar>

using namespace frametest;
using shelltest::WaitFor;

// Drives the prompter window and its colour window inside a started frame: choices made there must
// reach the settings file, and a file read back must set both windows again. The tests share the
// two window pointers and a folder holding the settings file and the spacing samples. Some button
// clicks are handled only later, so the tests wait for their effect, while handlers called
// directly, such as OnPlay and OnTimer, act at once. Answers for the scripted dialogs must be
// queued before the click that asks for them.
class PrompterTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The character spacing samples of the program folder.
        for (int n = 1; n <= 5; ++n) {
            const QString name = QStringLiteral("cext%1").arg(n);
            QFile::copy(QStringLiteral(TELLARO_BIN_DIR "/") + name, QString::fromStdString(PathIn(name.toStdString())));
        }
        ASSERT_TRUE(Start());
        cue = PrompterWindow;
        colours = PrompterColourWindow;
        ASSERT_NE(cue, nullptr);
        ASSERT_NE(colours, nullptr);
    }
    // Reads the file afresh on each call, so a test sees what the last choice wrote and not a
    // cached copy.
    std::string SettingsBytes() const { return shelltest::ReadFile(PathIn(kPrompterSettingsFile)); }
    platform::RichEdit* Text() const { return cue->TextControl(); }
    // Both pointers are borrowed from the program's globals once Start has succeeded; the fixture
    // never deletes them.
    CCue* cue = nullptr;
    CColorcue* colours = nullptr;
};

TEST_F(PrompterTest, TheSettingsFileHoldsTheColoursAndTheChoices) {
    Frame()->SendCommand(kIdPrompter);
    EXPECT_TRUE(cue->isVisible());
    cue->Click(prompterid::kOpenSettings);
    // The settings button is handled after Click returns, so the colour window has to be waited
    // for.
    ASSERT_TRUE(WaitFor([&] { return colours->isVisible(); }));
    // The colour dialog takes its answer from this queue, so the colour goes in before the click.
    dialogs->colours.push_back(QColor(255, 255, 0));
    colours->Click(promptercolourid::kTextButton);
    colours->Choose(promptercolourid::kLineSpacing, 1);
    const std::string bytes = SettingsBytes();
    ASSERT_EQ(bytes.size(), PrompterSettingsRecord::kSize);
    // A colour is stored with red in the lowest byte, so 255, 255, 0 becomes FF FF 00 00. The
    // explicit length keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\xFF\xFF\x00\x00", 4));
    EXPECT_EQ(IntAt(bytes, 0), int(platform::Rgb(63, 63, 105)));
    // The layout is two colours at 0 and 4, the 60-byte character format at 8, then four integers:
    // character spacing at 68, line spacing at 72, editor settings at 76 and slider at 80, which
    // makes 84 bytes.
    EXPECT_EQ(IntAt(bytes, 72), 1);
    EXPECT_EQ(IntAt(bytes, 68), 0);
    EXPECT_EQ(IntAt(bytes, 80), 75);
    // No font chosen yet: the character format is all zero.
    EXPECT_EQ(bytes.substr(8, 60), std::string(60, '\0'));
    EXPECT_EQ(colours->ControlBackground(promptercolourid::kTextSwatch), QColor(255, 255, 0));
    // The text takes the colour and two lines of spacing.
    Text()->SetText("Il était une fois");
    cue->ApplyFormat();
    cue->ApplyLineSpacing();
    EXPECT_EQ(Text()->GetCharFormatAt(3).textColor, platform::Rgb(255, 255, 0));
    // Heights are in twips, twenty to the point. Although the stored character format is all zero,
    // the text is shown at 24 points, or 480 twips.
    EXPECT_EQ(Text()->GetCharFormatAt(3).height, 24 * 20);
    // The paragraph format is read at the selection, so the caret goes into the first paragraph. A
    // spacing of 40 counts twentieths of a line, hence two lines.
    Text()->SetSel(0, 0);
    EXPECT_EQ(Text()->GetParaFormat().lineSpacing, 40);
}

TEST_F(PrompterTest, AChosenFontIsKeptInTheFileInItsSixtyByteLayout) {
    platform::ui::FontChoice chosen;
    chosen.font = QFont(QStringLiteral("DejaVu Serif"), 36);
    chosen.font.setBold(true);
    chosen.colour = QColor(0, 0, 255);
    dialogs->fonts.push_back(chosen);
    colours->Click(promptercolourid::kFont);
    EXPECT_EQ(cue->faceName, "DejaVu Serif");
    EXPECT_EQ(cue->pointSize, 36);
    const std::string bytes = SettingsBytes();
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_EQ(IntAt(bytes, 8), 60);           // the record's size
    // Each offset is the format's place in the file, 8, plus the field's place inside the format:
    // 12 for the height, 20 for the colour, 26 for the face name and 8 for the effects.
    EXPECT_EQ(IntAt(bytes, 8 + 12), 36 * 20); // height in twips
    EXPECT_EQ(IntAt(bytes, 8 + 20), int(platform::Rgb(0, 0, 255)));
    EXPECT_EQ(TextAt(bytes, 8 + 26), "DejaVu Serif");
    EXPECT_NE(IntAt(bytes, 8 + 8) & int(platform::kCfeBold), 0);
    EXPECT_TRUE(colours->isVisible());
}

TEST_F(PrompterTest, TheFileReadBackSetsTheWindowsAndAShortOrDamagedFileIsHarmless) {
    PrompterSettingsRecord record;
    record.backgroundColour = platform::Rgb(10, 20, 30);
    record.textColour = platform::Rgb(200, 100, 50);
    record.charSpacingItem = 3;
    record.lineSpacingItem = 2;
    record.useEditorSettings = 0;
    record.sliderPosition = 100;
    shelltest::WriteFile(PathIn(kPrompterSettingsFile), record.ToBytes());
    // The file was written after Start, so it is opening the prompter that has to load it.
    Frame()->SendCommand(kIdPrompter);
    EXPECT_EQ(cue->backgroundColour, platform::Rgb(10, 20, 30));
    EXPECT_EQ(cue->textColour, platform::Rgb(200, 100, 50));
    EXPECT_EQ(colours->CurSel(promptercolourid::kCharSpacing), 3);
    EXPECT_EQ(colours->CurSel(promptercolourid::kLineSpacing), 2);
    EXPECT_EQ(cue->Pos(prompterid::kSpeed), 100);
    // The interval is 151 ms less the slider position: 151 - 100 = 51. A higher position therefore
    // scrolls faster.
    EXPECT_EQ(cue->scrollInterval, 51);
    EXPECT_EQ(colours->ControlBackground(promptercolourid::kBackgroundSwatch), QColor(10, 20, 30));
    // Cut after the colours: the rest stays as it was.
    shelltest::WriteFile(PathIn(kPrompterSettingsFile), record.ToBytes().substr(0, 6));
    cue->LoadDefaults();
    EXPECT_EQ(cue->backgroundColour, platform::Rgb(10, 20, 30));
    EXPECT_EQ(colours->CurSel(promptercolourid::kCharSpacing), 3);
    // List items out of range leave the lists alone.
    record.charSpacingItem = 77;
    record.lineSpacingItem = -4;
    shelltest::WriteFile(PathIn(kPrompterSettingsFile), record.ToBytes());
    cue->LoadDefaults();
    EXPECT_EQ(colours->CurSel(promptercolourid::kCharSpacing), 3);
    EXPECT_EQ(colours->CurSel(promptercolourid::kLineSpacing), 2);
}

TEST_F(PrompterTest, ScrollingStepsUpToTheEndOfTheText) {
    Text()->SetText("court");
    cue->Click(prompterid::kPlay);
    auto* play = cue->ControlAs<platform::ui::PictureButton>(prompterid::kPlay);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !play->IsFlashing(); })); // the click's handler has run
    EXPECT_FALSE(cue->IsTimerArmed(CCue::kScrollTimer));       // ten characters or fewer do not scroll
    cue->showNormal();
    cue->resize(600, 300);
    std::string longText;
    // Sixty lines are more than a window 300 pixels high can show, which gives the scroll bar the
    // range the steps below need.
    for (int k = 0; k < 60; ++k)
        longText += "Une ligne du texte lu devant la classe.\r";
    Text()->SetText(longText);
    cue->Move(prompterid::kSpeed, 0);
    EXPECT_EQ(cue->scrollInterval, 151);
    cue->Move(prompterid::kSpeed, 100);
    EXPECT_EQ(cue->scrollInterval, 51);
    cue->OnPlay();
    EXPECT_EQ(cue->TimerPeriod(CCue::kScrollTimer), 51);
    QScrollBar* bar = Text()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Ticks are delivered by hand, so five calls give exactly five steps of one, whatever the real
    // timer does.
    for (int k = 0; k < 5; ++k)
        cue->OnTimer(CCue::kScrollTimer);
    EXPECT_EQ(bar->value(), 5);
    // Back to the top; the timer keeps running from there.
    cue->OnRewind();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(cue->IsTimerArmed(CCue::kScrollTimer));
    bar->setValue(bar->maximum());
    // The step counter runs downwards and is the negative of the wanted position. It is set along
    // with the bar, otherwise the next tick would go on from the old place.
    cue->scrollStep = -bar->maximum();
    cue->OnTimer(CCue::kScrollTimer); // asks for one more than the end
    cue->OnTimer(CCue::kScrollTimer); // nothing moved: the end is reached
    EXPECT_FALSE(cue->IsTimerArmed(CCue::kScrollTimer));
    cue->OnPlay();
    cue->OnStop();
    EXPECT_FALSE(cue->IsTimerArmed(CCue::kScrollTimer));
    EXPECT_EQ(cue->scrolling, 0);
}

TEST_F(PrompterTest, FilesAreReadByTheirEndingAndTheSettingsComeBackAfterTheDialog) {
    // The capital ending must count as rich text too, while the same kind of markup under another
    // ending is shown as it stands.
    shelltest::WriteFile(PathIn("lecture.RTF"), "{\\rtf1\\ansi {\\b Le loup} et l'agneau\\par}");
    shelltest::WriteFile(PathIn("lecture.docx"), "{\\rtf1 pas du RTF}");
    ASSERT_TRUE(cue->LoadFile(PathIn("lecture.RTF")));
    EXPECT_EQ(Text()->GetText(), "Le loup et l'agneau");
    ASSERT_TRUE(cue->LoadFile(PathIn("lecture.docx")));
    EXPECT_EQ(Text()->GetText(), "{\\rtf1 pas du RTF}");
    // A failed load returns false and leaves the text of the previous file in place.
    EXPECT_FALSE(cue->LoadFile(PathIn("absent.txt")));
    EXPECT_EQ(Text()->GetText(), "{\\rtf1 pas du RTF}");
    // A cancelled dialog still reloads the settings file.
    PrompterSettingsRecord record;
    record.backgroundColour = platform::Rgb(1, 2, 3);
    shelltest::WriteFile(PathIn(kPrompterSettingsFile), record.ToBytes());
    cue->Click(prompterid::kOpenFile);
    ASSERT_TRUE(WaitFor([&] { return cue->backgroundColour == platform::Rgb(1, 2, 3); }));
    ASSERT_FALSE(dialogs->FileDialogs().empty());
    EXPECT_TRUE(dialogs->FileDialogs().back().filter.startsWith(QStringLiteral(" *.txt; *.rtf;")));
}

TEST_F(PrompterTest, TheEditorsTextComesOverAndTheClipboardIsLeftAlone) {
    View()->SetText("Le texte de la le\xE7on");
    platform::SetClipboardText1252("copie de l'\xE9l\xE8ve");
    cue->Click(prompterid::kTransfer);
    ASSERT_TRUE(WaitFor([&] { return Text()->GetText() == "Le texte de la le\xE7on"; }));
    EXPECT_EQ(platform::GetClipboardText1252(), "copie de l'\xE9l\xE8ve");
    // This test chooses no colour, so yellow is the one the prompter starts with.
    EXPECT_EQ(Text()->GetCharFormatAt(2).textColor, platform::Rgb(255, 255, 0));
    // The editor's own looks on a white page.
    cue->Click(prompterid::kUseEditorSettings);
    ASSERT_TRUE(WaitFor([&] { return cue->useEditorSettings == 1; }));
    EXPECT_EQ(Text()->GetBackgroundColor(), platform::Rgb(255, 255, 255));
    EXPECT_EQ(Text()->GetCharFormatAt(2).textColor, View()->GetCharFormatAt(2).textColor);
    EXPECT_EQ(IntAt(SettingsBytes(), 76), 1);
}

TEST_F(PrompterTest, TheCharacterSpacingComesFromTheSamples) {
    Text()->SetText("Espacement");
    ASSERT_TRUE(cue->ApplyCharSpacingPreset(3));
    EXPECT_EQ(Text()->GetCharFormatAt(2).spacing, 60);
    colours->Choose(promptercolourid::kCharSpacing, 0);
    const int first = Text()->GetCharFormatAt(2).spacing;
    EXPECT_NE(first, 60);
    // The sample is looked up when the preset is applied, so removing it after Start still makes
    // preset 4 fail, and the text keeps the spacing it had.
    std::remove(PathIn("cext4").c_str());
    EXPECT_FALSE(cue->ApplyCharSpacingPreset(4));
    EXPECT_EQ(Text()->GetCharFormatAt(2).spacing, first);
}
