// The frame's commands on the text of the active view (spelling check, word cuts, links, line markers and
// underlining, word spacing) with the check states the ribbon shows, and the work-location combo, the drop target
// and the tutorials.
#include "frame_fixture.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/control_ids.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/language/spell_check.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_settings.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/ui/ribbon.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTimer>

#include <set>

using namespace frametest;
using platform::ui::RibbonElement;
using shelltest::WriteFile;

namespace {

// Decodes a UTF-8 literal, so that labels with accented letters such as "Vérif. Activée" compare
// equal to the ribbon's QString texts.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

class TextCommandTest : public FrameTest {
protected:
    // The tables and spelling globals are reset and the word list is written before Start, so the
    // program starts with this test's data and not with what an earlier test left. A failed ASSERT
    // here skips the test body, but TearDown still runs.
    void SetUp() override {
        FrameTest::SetUp();
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
        // The spelling list knows these words; the program folder has no main dictionary, so any other is unknown.
        WriteFile(PathIn("dcp.lib"), "chat\r\nCHA\r\nmange\r\nMANJ\r\nsouris\r\nSOURI\r\n");
        PutStandInOpenerOnPath();
        ASSERT_TRUE(Start());
        ASSERT_NE(View(), nullptr);
        ribbon = FrameRibbon(*Frame());
        ASSERT_NE(ribbon, nullptr);
        // Drops whatever was recorded during the start, so that a test counts only the processes
        // it causes itself.
        processes.calls.clear();
    }
    // An empty function takes back the connection check a test may have installed, since its
    // answer would otherwise reach the next test. The dictionary and spelling globals outlive the
    // fixture object, so they are reset again once the base class has closed down.
    void TearDown() override {
        SetInternetConnectionCheck({});
        FrameTest::TearDown();
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. A
    // missing element is therefore reported but still returned as null, and callers that go on to
    // use it must check.
    RibbonElement* Element(int id) const {
        RibbonElement* element = ribbon->FindElement(id);
        EXPECT_NE(element, nullptr) << id;
        return element;
    }
    // Clicks a ribbon element and runs the update the idle loop would run.
    void Click(int id) {
        if (RibbonElement* element = Element(id)) element->Click();
        Frame()->UpdateCommandUI();
    }
    // The words of the view's text that carry the spelling mark.
    std::vector<std::string> MarkedWords() const {
        std::vector<std::string> words;
        const std::string text = View()->GetText();
        std::string current;
        // Runs one step past the last character so that a marked word ending the text is also
        // closed and stored. The bounds test comes first, so neither the mark nor the character is
        // read at that extra position. Marked letters are joined until an unmarked one, so two
        // words count as two only if the gap between them is unmarked.
        for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
            if (i < static_cast<int>(text.size()) && HasMisspellingMark(*View(), i)) {
                current += text[size_t(i)];
            } else if (!current.empty()) {
                words.push_back(current);
                current.clear();
            }
        }
        return words;
    }
    // The files and addresses handed to the desktop's opener, in order.
    std::vector<std::string> Opened() const {
        std::vector<std::string> opened;
        // Calls to other programs, or with more or fewer than one argument, are left out. A test
        // that wants to prove nothing at all was started must look at processes.calls instead.
        for (const auto& call : processes.calls)
            if (call.program.find("xdg-open") != std::string::npos && call.arguments.size() == 1)
                opened.push_back(call.arguments[0]);
        return opened;
    }

    // Found by SetUp after the start and null before that; it is borrowed from the frame and not
    // deleted here.
    platform::ui::Ribbon* ribbon = nullptr;
};

TEST_F(TextCommandTest, TheTextCommandsShowEnabledOnTheRibbon) {
    Frame()->UpdateCommandUI();
    // The numbers are collected instead of checked one by one, so that a single failure message
    // names every disabled command.
    QStringList disabled;
    for (int id : {kIdCorrectSpelling, kIdSpellingCheck, kIdJoinCutWords, kIdRemoveLinks, kIdLineMarkers,
                   kIdLineUnderlining, kIdWorkLocationCombo, viewcmd::kWordSpacing, kIdDropTarget, kIdTutorialsButton})
        for (RibbonElement* element : ribbon->FindElements(id))
            if (!element->Widget()->isEnabled()) disabled << QString::number(id);
    EXPECT_TRUE(disabled.isEmpty()) << disabled.join(' ').toStdString();
    // An id with no element adds nothing to the list above and would pass unnoticed, so these two
    // are checked for being on the ribbon at all.
    ASSERT_FALSE(ribbon->FindElements(kIdTutorialsButton).empty());
    ASSERT_FALSE(ribbon->FindElements(kIdDropTarget).empty());
}

TEST_F(TextCommandTest, TheSpellingCheckMarksUnknownWordsAndTakesOnlyItsMarksOffAgain) {
    View()->SetText("le chat zorglub mange la souris");
    // The pupil's own underlining of "souris" must survive the check switched on and off.
    platform::CharFormat underline;
    // The mask limits the change to the underline and its type; the rest of the format of
    // "souris", positions 25 to 30, stays as it is.
    underline.mask = platform::kCfmUnderline | platform::kCfmUnderlineType;
    underline.effects = platform::kCfeUnderline;
    underline.underlineType = platform::kCfuSingle;
    View()->SetCharFormatRange(25, 31, underline);

    Click(kIdSpellingCheck);
    EXPECT_EQ(Frame()->spellingCheckOn, 1);
    EXPECT_EQ(g_spellingListLoaded, 1);
    RibbonElement* button = Element(kIdSpellingCheck);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ImageIndex(), 7);
    EXPECT_EQ(button->Text(), U("Vérif. Activée"));
    EXPECT_TRUE(button->IsChecked());
    EXPECT_EQ(View()->spellMarksShown, 1);
    // The words of the spelling list keep their format.
    EXPECT_EQ(MarkedWords(), (std::vector<std::string>{"le", "zorglub", "la"}));
    // "souris" is in the spelling list, so the check must not replace its single underline with
    // the mark.
    EXPECT_EQ(View()->GetCharFormatAt(25).underlineType, platform::kCfuSingle);

    Click(kIdSpellingCheck);
    EXPECT_EQ(Frame()->spellingCheckOn, 0);
    EXPECT_EQ(button->ImageIndex(), 8);
    // The spaces at the end belong to the label and count in the comparison.
    EXPECT_EQ(button->Text(), U("Vérifier       "));
    EXPECT_FALSE(button->IsChecked());
    EXPECT_EQ(View()->spellMarksShown, 0);
    EXPECT_TRUE(MarkedWords().empty());
    // Positions 0 to 24 are everything before "souris", including the gaps between words; no
    // underline may remain there.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(View()->GetCharFormatAt(i).effects & platform::kCfeUnderline, 0u) << i;
    const platform::CharFormat kept = View()->GetCharFormatAt(30);
    EXPECT_NE(kept.effects & platform::kCfeUnderline, 0u);
    EXPECT_EQ(kept.underlineType, platform::kCfuSingle);
    EXPECT_EQ(View()->GetText(), "le chat zorglub mange la souris");
}

// Every way of switching the marks off takes them off a few paragraphs at a time over a long text, with the
// window's events let through between the parts: the ribbon's button, a click into a text whose marks the switch
// no longer wants, and unticking the check while typing in the prediction settings.
TEST_F(TextCommandTest, EveryWayOfSwitchingTheMarksOffTakesThemOffInPartsOverALongText) {
    enum class Way { RibbonButton, ClickIntoTheText, PredictionSettings };
    for (const Way way : {Way::RibbonButton, Way::ClickIntoTheText, Way::PredictionSettings}) {
        SCOPED_TRACE(static_cast<int>(way));
        std::string text;
        // Gives 60 paragraphs of 31 characters with a "\r" between them and none at either end,
        // 1919 characters in all.
        for (int paragraph = 0; paragraph < 60; ++paragraph)
            text += std::string(paragraph ? "\r" : "") + "le chat zorglub mange la souris";
        View()->SetText(text);
        // Selects "chat" in the first paragraph, to see further down whether the removal puts the
        // selection back.
        View()->SetSel(3, 7);
        std::vector<int> marked;
        // The letter z occurs once per paragraph, so this finds the start of each "zorglub": 8,
        // 40, 72 and so on up to 1896. The mark set below covers its seven letters.
        for (int at = 0; at < View()->GetTextLength(); ++at)
            if (text[size_t(at)] == 'z') marked.push_back(at);
        for (const int at : marked)
            View()->MarkMisspelled(at, at + 7, true, false);
        ASSERT_TRUE(HasMisspellingMark(*View(), marked.back()));
        // The marks were set by hand, so the view must also be told that it shows them.
        View()->spellMarksShown = 1;
        // The ribbon's button is a toggle and must start from on to switch off. In the other two
        // cases the frame's switch is already off while the view still shows marks.
        Frame()->spellingCheckOn = way == Way::RibbonButton ? 1 : 0;

        // Posted before the switch: it runs at the first turn of the event loop, which in-parts removal gives
        // between two parts, with marks still on the text.
        int marksLeftWhenTheEventsRan = -1;
        QTimer::singleShot(0, [&] {
            // The starting value of -1 means the timer never ran and 0 that it ran with no marks
            // left. Both fail the check below; only a count above 0 shows that events got through
            // in the middle of the removal.
            marksLeftWhenTheEventsRan = 0;
            for (const int at : marked)
                marksLeftWhenTheEventsRan += HasMisspellingMark(*View(), at) ? 1 : 0;
        });
        switch (way) {
        case Way::RibbonButton:
            Click(kIdSpellingCheck);
            break;
        case Way::ClickIntoTheText: {
            const QPoint inside(5, 5);
            QMouseEvent press(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(View()->viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(View()->viewport(), &release);
            break;
        }
        case Way::PredictionSettings:
            ASSERT_NE(PredictionSettingsWindow, nullptr);
            // The box is ticked first so that the click unticks it; the assertion after the click
            // makes sure it went that way round.
            PredictionSettingsWindow->SetCheck(predictid::kSpellWhileTyping, true);
            PredictionSettingsWindow->Click(predictid::kSpellWhileTyping);
            ASSERT_EQ(g_checkSpellingWhileTyping, 0);
            break;
        }
        EXPECT_GT(marksLeftWhenTheEventsRan, 0);
        EXPECT_TRUE(MarkedWords().empty());
        EXPECT_EQ(View()->GetText(), text);
        EXPECT_TRUE(View()->IsRedrawOn());
        // A click into the text moves the caret, so only the other two ways must leave "chat"
        // selected.
        if (way != Way::ClickIntoTheText) {
            EXPECT_EQ(View()->GetSel().min, 3);
            EXPECT_EQ(View()->GetSel().max, 7);
        }
        // The prediction settings case leaves this at 0; it is put back so that the next turn and
        // later tests start with it on.
        g_checkSpellingWhileTyping = 1;
    }
}

TEST_F(TextCommandTest, CorrectStopsAtTheFirstUnknownWordInTheSpellingWindow) {
    View()->SetText("le chat mange la plouf");
    View()->SetSel(0, 0);
    Click(kIdCorrectSpelling);
    EXPECT_EQ(g_spellingListLoaded, 1);
    // "le" is an ordinary word, but the small test list does not hold it, so it is the first
    // unknown one.
    EXPECT_EQ(View()->GetSelText(), "le");
    EXPECT_EQ(g_pendingMisspelling, "le");
    ASSERT_NE(SpellingWindow, nullptr);
    EXPECT_TRUE(SpellingWindow->isVisible());
    SpellingWindow->hide();
    // The step-by-step check goes on from there.
    View()->FindNextMisspelling(0);
    // "chat" and "mange" are in the list and are passed over, so the next stop is "la" and not yet
    // "plouf".
    EXPECT_EQ(View()->GetSelText(), "la");
}

TEST_F(TextCommandTest, WordCutsAtLineEndsAreJoinedAndCompoundWordsStay) {
    struct Case {
        const char* text;
        const char* joined;
    };
    // A hyphen or the byte 0x97, followed by one or two paragraph ends, disappears with them and
    // joins the word. The hyphens of "arc-en-ciel" have no paragraph end right after them and
    // stay. In the last case the hyphen goes with two of the three paragraph ends, and the third
    // still separates the lines.
    const Case cases[] = {
        {"un exem-\r\rple ici", "un exemple ici"},      {"un exem-\rple ici", "un exemple ici"},
        {"un exem\x97\r\rple ici", "un exemple ici"},   {"un exem\x97\rple ici", "un exemple ici"},
        {"un arc-en-ciel\rici", "un arc-en-ciel\rici"}, {"la fin -\r\r\rsuite", "la fin \rsuite"},
    };
    for (const Case& c : cases) {
        View()->SetText(c.text);
        Click(kIdJoinCutWords);
        EXPECT_EQ(View()->GetText(), c.joined) << c.text;
        EXPECT_FALSE(Element(kIdJoinCutWords)->IsChecked());
    }
}

TEST_F(TextCommandTest, LinkMarkupGoesAndTheCheckBoxNeverStaysTicked) {
    View()->SetText("Voir $$le site<http://www.exemple.fr> et <b><i>gras</i></b>, "
                    "HYPERLINK \"https://a.fr/b\" lien puis https://ici.fr ou www.la.fr; 3 < 4");
    Click(kIdRemoveLinks);
    EXPECT_EQ(View()->GetText(), "Voir le site et gras,   lien puis ici.fr ou la.fr; 3 < 4");
    EXPECT_FALSE(Element(kIdRemoveLinks)->IsChecked());
}

TEST_F(TextCommandTest, LineMarkersAndUnderliningToggleAndTheirCheckBoxesFollow) {
    View()->SetText("une ligne\rune autre ligne\rencore une");
    ASSERT_NE(TextSpacingWindow, nullptr);
    RibbonElement* markers = Element(kIdLineMarkers);
    RibbonElement* underlining = Element(kIdLineUnderlining);
    ASSERT_TRUE(markers && underlining);

    Click(kIdLineMarkers);
    EXPECT_EQ(Frame()->lineMarkersOn, 1);
    EXPECT_TRUE(markers->IsChecked());
    EXPECT_TRUE(TextSpacingWindow->IsChecked(layoutid::kLineDelimiters));
    EXPECT_EQ(g_lineDelimitersShown, 1);
    EXPECT_TRUE(shelltest::WaitFor([&] { return View()->MarginMarkersShown(); }));

    Click(kIdLineUnderlining);
    EXPECT_EQ(Frame()->lineUnderliningOn, 1);
    EXPECT_TRUE(underlining->IsChecked());
    // Each line gets one of the four alternating underline types.
    std::set<int> types;
    // One position in each of the three lines, which start at 0, 10 and 26.
    for (int pos : {0, 10, 27}) {
        const platform::CharFormat f = View()->GetCharFormatAt(pos);
        EXPECT_NE(f.effects & platform::kCfeUnderline, 0u) << pos;
        types.insert(f.underlineType);
    }
    // Three lines are fewer than the four types, so no type may come twice.
    EXPECT_EQ(types.size(), 3u);

    Click(kIdLineMarkers);
    Click(kIdLineUnderlining);
    EXPECT_EQ(Frame()->lineMarkersOn, 0);
    EXPECT_EQ(Frame()->lineUnderliningOn, 0);
    EXPECT_FALSE(markers->IsChecked());
    EXPECT_FALSE(underlining->IsChecked());
    EXPECT_FALSE(TextSpacingWindow->IsChecked(layoutid::kLineDelimiters));
    EXPECT_EQ(g_lineDelimitersShown, 0);
    EXPECT_TRUE(shelltest::WaitFor([&] { return !View()->MarginMarkersShown(); }));
    for (int pos = 0; pos < View()->GetTextLength(); ++pos)
        EXPECT_EQ(View()->GetCharFormatAt(pos).effects & platform::kCfeUnderline, 0u) << pos;
}

TEST_F(TextCommandTest, TheWordSpacingComboMakesEveryGapAsWideAsItsItem) {
    RibbonElement* combo = Element(viewcmd::kWordSpacing);
    ASSERT_NE(combo, nullptr);
    // Item n stands for n + 1 spaces: item 1 gives two, item 3 gives four and item 0 goes back to
    // one.
    const std::pair<int, const char*> cases[] = {
        {1, "un  mot  de  plus"}, // "Espace mots x 2"
        {3, "un    mot    de    plus"},
        {0, "un mot de plus"},
    };
    for (auto [item, spaced] : cases) {
        // The gaps start out as one, three and two spaces, which shows that each is set to the
        // chosen width and not multiplied. The text is set afresh on each turn, so no case builds
        // on the one before.
        View()->SetText("un mot   de  plus");
        View()->SetSel(0, 0);
        combo->Choose(item);
        EXPECT_EQ(Frame()->Ribbon().Selection(viewcmd::kWordSpacing), item);
        EXPECT_EQ(View()->GetText(), spaced) << item;
    }
}

TEST_F(TextCommandTest, TheWorkLocationWritesTheConfigurationAtTheChosenPlace) {
    g_configurationSaveEnabled = 1;
    const std::string inDocuments = platform::DocumentsFolder() + "/defaut2.cm";
    // The file must be missing beforehand, or finding it afterwards would not prove that the
    // choice wrote it.
    ASSERT_FALSE(QFileInfo::exists(QString::fromStdString(inDocuments)));
    RibbonElement* combo = Element(kIdWorkLocationCombo);
    ASSERT_NE(combo, nullptr);
    combo->Choose(1);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(inDocuments)));
}

TEST_F(TextCommandTest, TutorialsOpenThePageWhenConnectedAndElseTheVideoOfTheProgramFolder) {
    platform::SettingsStore("Kvx").WriteString("Liens", "Tutoriels", "https://tutos.example/page?x=1");
    // A fixed answer keeps the test independent of the network of the machine it runs on.
    SetInternetConnectionCheck([] { return true; });
    Frame()->SendCommand(kIdTutorialsButton);
    Frame()->SendCommand(kIdTutorials2);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://tutos.example/page?x=1", "https://tutos.example/page?x=1"}));

    // A setting that is not a web address starts nothing.
    processes.calls.clear();
    // An option, a local file, a program's path and a scheme with no host: each must be refused
    // even though the connection check still answers yes.
    for (const char* address : {"--help", "file:///etc/passwd", "/usr/bin/xterm", "https://"}) {
        platform::SettingsStore("Kvx").WriteString("Liens", "Tutoriels", address);
        Frame()->SendCommand(kIdTutorialsButton);
    }
    EXPECT_TRUE(processes.calls.empty());

    // No connection: the folder of the video is made when it is missing, and its video plays once it is there.
    SetInternetConnectionCheck([] { return false; });
    const QString folder = QString::fromStdString(PathIn("videot"));
    ASSERT_FALSE(QFileInfo(folder).isDir());
    Frame()->SendCommand(kIdTutorialsButton);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The first command only makes the folder; with no video in it there is nothing to open.
    EXPECT_TRUE(processes.calls.empty());
    WriteFile(PathIn("videot/noconnect.avi"), "RIFF");
    Frame()->SendCommand(kIdTutorialsButton);
    EXPECT_EQ(Opened(), std::vector<std::string>{g_appFolder + "/videot/noconnect.avi"});
}

TEST_F(TextCommandTest, TheRefreshOfALaterDocumentChecksItsSpellingOnlyWhileTheCheckIsOn) {
    Click(kIdSpellingCheck);
    View()->SetText("zorglub chat");
    // The timer's handler is called directly, so the test does not wait for the refresh to fall
    // due.
    Frame()->OnTimer(kTimerRefresh);
    EXPECT_EQ(MarkedWords(), std::vector<std::string>{"zorglub"});
    Click(kIdSpellingCheck);
    // "plouf" is not in the list either, so it stays unmarked only because the check is off.
    View()->SetText("plouf chat");
    Frame()->OnTimer(kTimerRefresh);
    EXPECT_TRUE(MarkedWords().empty());
}

TEST_F(TextCommandTest, LineMarkersReadFromTheConfigurationTickTheirBoxAndShow) {
    Click(kIdLineMarkers);
    WriteNow("markers.cm");
    // Switches the markers off after saving, so that only reading the file can bring them back.
    Click(kIdLineMarkers);
    ASSERT_FALSE(TextSpacingWindow->IsChecked(layoutid::kLineDelimiters));
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("markers.cm")));
    Frame()->UpdateCommandUI();
    EXPECT_EQ(Frame()->lineMarkersOn, 1);
    EXPECT_TRUE(Element(kIdLineMarkers)->IsChecked());
    EXPECT_TRUE(TextSpacingWindow->IsChecked(layoutid::kLineDelimiters));
    EXPECT_TRUE(shelltest::WaitFor([&] { return View()->MarginMarkersShown(); }));
}

// The ribbon's font boxes and spacing combo show what the text has where the caret is: after a click into
// another font, after an undo, and in another document.
TEST_F(TextCommandTest, TheFormatControlsFollowTheTextAtTheCaret) {
    QComboBox* font = Element(viewcmd::kFontName)->Combo();
    QComboBox* size = Element(viewcmd::kFontSize)->Combo();
    QComboBox* spacing = Element(viewcmd::kWordSpacing)->Combo();
    ASSERT_TRUE(font && size && spacing);
    // Pending events are handled first, so that the command update then sees the caret and text as
    // they have become.
    auto settle = [this] {
        QCoreApplication::processEvents();
        Frame()->UpdateCommandUI();
    };
    // RTF gives font sizes in half points: \fs24 is shown as 12 and \fs36 as 18.
    View()->StreamInRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Liberation Serif;}}"
                        "\\f0\\fs24 Un d\\'e9but \\f1\\fs36 puis la suite.}");
    const std::string text = View()->GetText();
    // Two letters into "suite", well inside the second font, so the result does not depend on
    // which side counts at a font boundary.
    View()->SetSel(static_cast<int>(text.find("suite")) + 2, static_cast<int>(text.find("suite")) + 2);
    settle();
    EXPECT_EQ(font->currentText(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(size->currentText(), QStringLiteral("18"));
    View()->SetSel(1, 1);
    settle();
    EXPECT_EQ(font->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(size->currentText(), QStringLiteral("12"));

    View()->SetText("un mot de plus");
    View()->SetSel(0, 0);
    spacing->setCurrentIndex(1); // "Espace mots x 2", chosen as the user does
    Element(viewcmd::kWordSpacing)->Choose(1);
    ASSERT_EQ(View()->GetText(), "un  mot  de  plus");
    settle();
    EXPECT_EQ(spacing->currentIndex(), 1);
    View()->OnEditUndo();
    settle();
    ASSERT_EQ(View()->GetText(), "un mot de plus");
    EXPECT_EQ(spacing->currentIndex(), 0) << "the undone spacing is no longer shown";

    // Leaves the combo on item 2, so that the 0 expected for the new document cannot be a leftover
    // of the undo above.
    Element(viewcmd::kWordSpacing)->Choose(2);
    settle();
    EXPECT_EQ(spacing->currentIndex(), 2);
    Frame()->SendCommand(platform::ui::kIdFileNew); // a new document
    ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->Documents().size() == 2u; }));
    settle();
    View()->setFocus();
    settle();
    EXPECT_EQ(spacing->currentIndex(), 0) << "a new text has single spaces";
}
