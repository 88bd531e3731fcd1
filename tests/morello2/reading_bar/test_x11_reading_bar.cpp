// The reading bar on a real X display over another application, a small editor started as a program of its own:
// its selection read in the editor with each word followed, the fallback when nothing is selected, direct
// reading, the clipboard button, the WAV recording, a window that never answers, and the user's clipboard given
// back whole after each.
#include "frame_fixture.h"

#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/panes.h"
#include "morello2/speech/external_reading.h"
#include "morello2/speech/reading_bar.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "platform/audio/wav_file.h"
#include "platform/input/fake_input.h"
#include "platform/input/input_service.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>

using namespace frametest;

// Each test drives two programs: the frame under test in this process and the small editor in a
// QProcess. The fake voice plays nothing by itself, so a test steps it with NextWord() or
// engine->Advance(), while anything that depends on the display or on the other process is polled
// with WaitFor.
class ReadingBarX11Test : public FrameTest {
protected:
    // The base SetUp comes first, as the frame, the bar and the voice engine used below belong to
    // the fixture it prepares. The wrapper around StartOnX11() matters because a fatal failure
    // inside a helper returns from that helper alone, and SetUp would otherwise carry on to the
    // null check.
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnX11());
        ASSERT_NE(ReadingBar, nullptr);
        ReadingBar->ShowNoActivate();
        // With automatic play left on, words would go by while a test is still checking the
        // previous one. From here on the voice moves when Advance() is called.
        engine->SetAutoPlay(false);
    }
    // The other editor goes first, so that its window cannot keep the foreground or own the
    // clipboard in the next test. The input service is reset last, after the frame has been torn
    // down, which also replaces the FakeInput that one test installs.
    void TearDown() override {
        if (m_other.state() != QProcess::NotRunning) {
            m_other.kill();
            m_other.waitForFinished(5000);
        }
        ResetReadingSegments();
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    // Starts the other application with this text and these options, and gives it the focus.
    void StartOther(const QString& text, QStringList options) {
        // The text travels through a UTF-8 file, which is how the editor reads it, so accents and
        // long texts do not depend on the command line. The title passed along is the one the
        // window is then searched by.
        const QString file = QString::fromStdString(PathIn("other.txt"));
        shelltest::WriteFile(file.toStdString(), text.toUtf8().toStdString());
        m_other.start(TELLARO_OTHER_EDITOR, QStringList{"--title", kOtherTitle, "--text-file", file} + options);
        ASSERT_TRUE(m_other.waitForStarted(10000));
        platform::input::InputService& input = platform::input::Input();
        // The process being started does not mean that its window is on the display. The wait ends
        // once the window is found and has a size, since the target drag later aims at the centre
        // of that geometry.
        ASSERT_TRUE(shelltest::WaitFor([&] {
            otherWindow = input.FindWindow({}, kOtherTitle);
            return otherWindow != 0 && !input.WindowGeometry(otherWindow).isEmpty();
        }));
        // Activation is a request that the window manager grants in its own time and may pass
        // over, so it is repeated at each poll until the foreground window really is the editor.
        // The bar works on the window in front, and a test that went on too early would read
        // another one.
        ASSERT_TRUE(shelltest::WaitFor([&] {
            input.ActivateWindow(otherWindow);
            return input.ForegroundWindow() == otherWindow;
        }));
    }
    // Plays the voice's events until the word follower has moved on; false when the voice has nothing left.
    bool NextWord() {
        // A step is recognised by a change of g_lastReadingEnd. Voice events that move no word are
        // passed over after a wait of up to 300 ms each. With "Le chat", the end goes to 2 at the
        // first call and to 7 at the second.
        const int before = g_lastReadingEnd;
        while (engine->Advance())
            if (shelltest::WaitFor([before] { return g_lastReadingEnd != before; }, 300)) return true;
        return false;
    }
    // The list is returned by value, so a copy taken earlier does not grow with later speech.
    // Tests that need to notice new speech compare sizes.
    std::vector<std::string> Spoken() const { return SpokenTexts(*engine); }

    QProcess m_other;
    // 0 stands for no window found yet. StartOther() fills it in, so it has to run before a test
    // compares the foreground window with it.
    platform::input::WindowId otherWindow = 0;
};

TEST_F(ReadingBarX11Test, TheBarStaysOnTopWithoutTakingTheFocusFromTheApplicationInFront) {
    StartOther(QStringLiteral("Le chat dort."), {"--select-all"});
    const Qt::WindowFlags flags = ReadingBar->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    // Qt::Tool is made of several bits, some of them shared with other window types. A plain
    // non-zero test would pass for an ordinary dialog too, hence the comparison with the whole
    // mask.
    EXPECT_EQ(flags & Qt::Tool, Qt::Tool);
    // A window can take the focus at the moment it is shown, so the bar is hidden and shown again
    // while the editor is in front. As the test expects nothing to happen, there is no condition
    // to poll: the 300 ms give the window manager time to act wrongly.
    ReadingBar->hide();
    ReadingBar->ShowNoActivate();
    shelltest::RunEventsFor(300);
    EXPECT_EQ(platform::input::Input().ForegroundWindow(), otherWindow);
    // Reduced at first, the bar shows its whole width again and back.
    const int reduced = ReadingBar->width();
    EXPECT_LT(reduced, ReadingBar->FullWidth());
    ReadingBar->OnShrinkEnlarge();
    EXPECT_EQ(ReadingBar->width(), ReadingBar->FullWidth());
    ReadingBar->OnShrinkEnlarge();
    EXPECT_EQ(ReadingBar->width(), reduced);
}

TEST_F(ReadingBarX11Test, TheSelectionOfTheWindowInFrontIsReadInTheEditorWordByWordAndTheClipboardComesBack) {
    // Positions 0 to 13 cover "Le chat dort." with its full stop. The second sentence stays
    // outside the selection, so it would show up in the view if the whole text were taken instead.
    StartOther(QString::fromUtf8("Le chat dort. Le chien aboie très fort."), {"--select", "0", "13"});
    PutUserClipboard();
    const platform::ClipboardSnapshot before = platform::SaveClipboard();
    // Two empty snapshots would compare equal, and the check of the restored clipboard would then
    // prove nothing.
    ASSERT_FALSE(before.empty());
    ReadingBar->OnReadText();
    EXPECT_EQ(g_externalTargetWindow, otherWindow);
    CMorello2View* view = GetActiveEditView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->documentName, "Fen\xEAtre lecture vocale");
    EXPECT_EQ(view->GetText(), "Le chat dort.");
    ASSERT_TRUE(shelltest::WaitFor([this] { return !Spoken().empty(); }));
    // rfind() with position 0 tests the beginning of the string, so the voice may receive
    // something after the sentence without failing the test.
    EXPECT_EQ(Spoken().back().rfind("Le chat dort.", 0), 0u) << Spoken().back();
    // The spoken words are followed in the editor.
    ASSERT_TRUE(NextWord());
    // The end of the selection is exclusive: "Le" is 0 to 2, the blank at 2 is skipped, and "chat"
    // is 3 to 7.
    EXPECT_EQ(view->GetSel().min, 0);
    EXPECT_EQ(view->GetSel().max, 2);
    ASSERT_TRUE(NextWord());
    EXPECT_EQ(view->GetSel().min, 3);
    EXPECT_EQ(view->GetSel().max, 7);
    EXPECT_TRUE(SameClipboard(platform::SaveClipboard(), before));
    // At the end of the reading the other application has the foreground again.
    while (engine->Advance())
        shelltest::RunEventsFor(5);
    EXPECT_TRUE(shelltest::WaitFor([this] { return platform::input::Input().ForegroundWindow() == otherWindow; }));
    EXPECT_EQ(g_externalTargetWindow, 0u);
}

TEST_F(ReadingBarX11Test, WithNothingSelectedTheTextFromTheCaretToTheEndIsRead) {
    // "Le chat dort. " is 14 characters long, so the caret stands just before the second "Le".
    // Reading from the start of the text or from the start of the line would bring the first
    // sentence along and fail below.
    StartOther(QStringLiteral("Le chat dort. Le chien court."), {"--caret", "14"});
    PutUserClipboard();
    const platform::ClipboardSnapshot before = platform::SaveClipboard();
    ReadingBar->OnReadText();
    CMorello2View* view = GetActiveEditView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetText(), "Le chien court.");
    ASSERT_TRUE(shelltest::WaitFor([this] { return !Spoken().empty(); }));
    EXPECT_EQ(Spoken().back().rfind("Le chien court.", 0), 0u) << Spoken().back();
    EXPECT_TRUE(SameClipboard(platform::SaveClipboard(), before));
}

TEST_F(ReadingBarX11Test, DirectReadingSpeaksThePreparedTextWithoutTheEditor) {
    SynthesisSettingsWindow->SetCheck(synthid::kReadWithoutCopying, true);
    g_readingPunctuation = 1;
    StartOther(QString::fromUtf8("Viendra-t-il, demain ?"), {"--select-all"});
    PutUserClipboard();
    const platform::ClipboardSnapshot before = platform::SaveClipboard();
    // The document count is taken before the reading because an unchanged count is the evidence
    // that the text went to the voice without passing through an editor document.
    const int documents = int(Frame()->Documents().size());
    ReadingBar->OnReadText();
    ASSERT_FALSE(Spoken().empty());
    // The voice gets a prepared text rather than the original: the capital is lowered, "-t-il" is
    // respelt for the ear, and with g_readingPunctuation at 1 the comma and the question mark are
    // also spoken by name. The doubled blanks belong to the expected result.
    EXPECT_EQ(Spoken().back(), "viendra-t-til virgule,  demain  point-dint\xE9rrogation? ");
    EXPECT_EQ(int(Frame()->Documents().size()), documents);
    EXPECT_EQ(g_lastReadingStart, -5);
    EXPECT_EQ(g_speechEventSource, 1);
    EXPECT_TRUE(SameClipboard(platform::SaveClipboard(), before));
}

TEST_F(ReadingBarX11Test, AWindowThatNeverAnswersEndsTheReadingWithinTheWaitsAndLeavesTheClipboard) {
    StartOther(QStringLiteral("Le chat dort."), {"--select-all", "--deaf"});
    PutUserClipboard();
    const platform::ClipboardSnapshot before = platform::SaveClipboard();
    QElapsedTimer clock;
    clock.start();
    ReadingBar->OnReadText();
    // OnReadText() does its waiting before it returns, so the clock around the call measures all
    // of it. The limit is an upper bound for a copy that is not answered, not the expected
    // duration.
    EXPECT_LT(clock.elapsed(), 25000);
    EXPECT_TRUE(Spoken().empty());
    // A reading given up halfway must also leave its state behind it: both the speaking state and
    // the bar's busy mark are back at 0.
    EXPECT_EQ(g_speakingState, 0);
    EXPECT_EQ(g_readingBarBusy, 0);
    EXPECT_TRUE(SameClipboard(platform::SaveClipboard(), before));
    // The editor is still there for the pupil.
    CMorello2View* view = GetActiveEditView();
    ASSERT_NE(view, nullptr);
    view->SetText("encore utilisable");
    EXPECT_EQ(view->GetText(), "encore utilisable");
}

TEST_F(ReadingBarX11Test, TheClipboardButtonReadsTextAndSaysWhenThereIsNone) {
    platform::SetClipboardText1252("\xAB Bonjour \xBB les amis\r\nde la classe\x85");
    ReadingBar->OnReadClipboard();
    ASSERT_FALSE(Spoken().empty());
    // The clipboard text is made speakable: the two guillemets become straight quotes, the
    // carriage return and the line feed become one blank each, which gives the two blanks after
    // "amis", and the ellipsis character \x85 becomes a full stop.
    EXPECT_EQ(Spoken().back(), "\" Bonjour \" les amis  de la classe.");
    EXPECT_EQ(g_lastReadingStart, -5);

    // This count serves twice: to show that the two refusals below speak nothing, and as the index
    // of the first piece of the long text afterwards.
    const size_t spokenBefore = Spoken().size();
    for (bool picture : {false, true}) {
        if (picture) {
            auto* data = new QMimeData;
            data->setData("image/png", QByteArray("\x89PNG", 4));
            platform::SetClipboardMimeData(data);
        } else {
            platform::EmptyClipboard();
        }
        // Without clearing, the message of the empty clipboard would still be there in the second
        // round and would satisfy the check for the picture.
        dialogs->shown.clear();
        ReadingBar->OnReadClipboard();
        ASSERT_TRUE(dialogs->LastMessageBox().has_value()) << picture;
        EXPECT_EQ(dialogs->LastMessageBox()->text,
                  QString::fromUtf8("Le presse-papiers ne contient pas de texte à lire."));
    }
    EXPECT_EQ(Spoken().size(), spokenBefore);

    // Ten megabytes: spoken whole, in pieces the voice takes.
    std::string huge;
    // The sentence is 44 bytes long, so the loop stops at 227273 repetitions, or 10,000,012 bytes.
    // At 60,000 bytes a piece at most, that takes at least 167 pieces.
    while (huge.size() < 10'000'000)
        huge += "Le petit chat boit du lait dans la cuisine. ";
    platform::SetClipboardText1252(huge);
    QElapsedTimer clock;
    clock.start();
    ReadingBar->OnReadClipboard();
    EXPECT_LT(clock.elapsed(), 30000);
    size_t total = 0;
    const std::vector<std::string> spoken = Spoken();
    for (size_t i = spokenBefore; i < spoken.size(); ++i) {
        EXPECT_LE(spoken[i].size(), 60000u);
        total += spoken[i].size();
    }
    // Equal totals show that no byte is dropped or doubled where the text is cut. This sentence
    // suits the sum because its preparation leaves its length unchanged.
    EXPECT_EQ(total, huge.size());
}

TEST_F(ReadingBarX11Test, TheSelectionOfTheWindowInFrontIsRecordedWholeIntoAWavFile) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "Le chat dort au soleil. ";
    StartOther(QString::fromStdString(text), {"--select-all"});
    PutUserClipboard();
    const platform::ClipboardSnapshot before = platform::SaveClipboard();
    const std::string wav = PathIn("lecture.wav");
    // The answer to the file dialog is queued beforehand, because OnRecordWave() asks for the name
    // and records within the same call.
    dialogs->files.push_back({QString::fromStdString(wav)});
    ReadingBar->OnRecordWave();
    ASSERT_EQ(dialogs->FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs->FileDialogs().back().title,
              QStringLiteral("Enregistrer le texte sous un format audio *.wav .."));
    EXPECT_EQ(dialogs->FileDialogs().back().initialName, QStringLiteral("texte1.wav"));
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_EQ(dialogs->LastMessageBox()->text, QStringLiteral("Enregistrement terminé"));
    EXPECT_EQ(dialogs->LastMessageBox()->icon, platform::ui::MessageIcon::Information);
    // The cast gives null for windows of other classes, so the check concerns Enreg windows alone:
    // one may still exist, but it must not be visible.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Enreg*>(window) && window->isVisible()) << "the recording notice is hidden";
    // The whole text went into the file: the fake voice writes a tenth of a second for each word it speaks.
    const auto& spoken = engine->SpokenTexts();
    ASSERT_FALSE(spoken.empty());
    EXPECT_EQ(spoken.back().text, text);
    EXPECT_EQ(spoken.back().output, std::filesystem::path(wav));
    const std::optional<platform::audio::WavData> file = platform::audio::ReadWavFile(wav);
    ASSERT_TRUE(file.has_value());
    // 300 sentences of 5 words make 1500 words, or 150 seconds of sound. The bytes of a tenth of a
    // second are worked out first, then multiplied, as each word is written separately. A
    // recording cut short would give a smaller size.
    EXPECT_EQ(file->data.size(), size_t(300 * 5) * (file->format.AverageBytesPerSecond() / 10));
    EXPECT_TRUE(SameClipboard(platform::SaveClipboard(), before));
    EXPECT_EQ(g_readingBarBusy, 0);
}

TEST_F(ReadingBarX11Test, AnEmptySelectionIsNotRecordedAndNoForegroundWindowIsSaid) {
    // With no text at all, reading from the caret to the end finds nothing either, so this case
    // gets past the fallback. The message has to come before any file name is asked for.
    StartOther(QString(), {});
    ReadingBar->OnRecordWave();
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_EQ(dialogs->LastMessageBox()->text,
              QString::fromUtf8("la sélection semble vide, l'enregistrement est annulé !"));
    EXPECT_TRUE(dialogs->FileDialogs().empty());

    // A desktop where nothing has the focus: nothing is copied and the pupil is told what to do.
    auto fake = std::make_unique<platform::input::FakeInput>();
    // The ownership of the fake moves into InstallInput(), so a plain pointer is kept to look at
    // the keys it was sent. It stays valid until another input service is installed, which happens
    // in TearDown.
    platform::input::FakeInput* input = fake.get();
    platform::input::InstallInput(std::move(fake));
    dialogs->shown.clear();
    ReadingBar->OnReadText();
    // No key sent means that no copy was even attempted, which a check of the clipboard alone
    // could not show.
    EXPECT_TRUE(input->SentKeys().empty());
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(
        dialogs->LastMessageBox()->text.startsWith(QString::fromUtf8("Aucune application n'est au premier plan")));
    EXPECT_TRUE(Spoken().empty());
}

TEST_F(ReadingBarX11Test, AnotherProgramsClipboardIsReadDirectlyLargeTextsInPieces) {
    // Large enough for the owner to hand it over in pieces.
    QString text;
    while (text.size() < 1'500'000)
        text += QString::fromUtf8("L'élève lit à voix haute. ");
    StartOther(text, {"--select-all"});
    PressCtrlLetter('c');
    std::string read;
    // The key press is answered by another process in its own time, so an empty result means "not
    // yet" and the read is tried again.
    ASSERT_TRUE(shelltest::WaitFor([&] {
        read = platform::ReadForeignClipboardText1252(2000);
        return !read.empty();
    }));
    // Comparing the whole text catches a piece that is missing, repeated or out of order. The
    // 1,500,018 characters become as many bytes, since each of them has a one-byte form in code
    // page 1252.
    EXPECT_EQ(read, platform::ToCp1252(text));
}

TEST_F(ReadingBarX11Test, TheTargetDragCopiesAWindowsTextAndPastesTheAdaptedTextBackWhole) {
    const std::string report = PathIn("other-now.txt");
    const QString original = QString::fromUtf8("Le garçon lit <#1> une leçon.");
    StartOther(original, {"--caret", "0", "--report", QString::fromStdString(report)});
    PutUserClipboard();
    const platform::ClipboardSnapshot before = platform::SaveClipboard();
    // The drag is played through the bar's own methods, in the order of a real one: the click
    // starts the tracking, a point inside the window selects it and frames it, and the drop
    // carries out the treatment and ends the tracking.
    auto drag = [this] {
        ReadingBar->OnTargetClicked();
        EXPECT_TRUE(ReadingBar->Tracking());
        const QRect place = platform::input::Input().WindowGeometry(otherWindow);
        ReadingBar->TrackTarget(place.center());
        EXPECT_EQ(ReadingBar->TargetWindow(), otherWindow);
        ASSERT_NE(ReadingBar->Frame(), nullptr);
        EXPECT_EQ(ReadingBar->Frame()->Framed(), place);
        ReadingBar->DropTarget();
        EXPECT_FALSE(ReadingBar->Tracking());
    };

    // Without a profile: the text lands in the profile document, made plain for the profile treatments.
    ReadingBar->SetCurSel(readbarid::kProfileCombo, CDialogToolBara::kNoAdaptItem);
    drag();
    CMorello2View* view = GetActiveEditView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->documentName, "Fen\xEAtre profil");
    // Each ç becomes c, and the tag <#1> disappears with one of the two blanks around it, so that
    // the words stay one blank apart.
    EXPECT_EQ(view->GetText(), "Le garcon lit une lecon.");
    EXPECT_TRUE(SameClipboard(platform::SaveClipboard(), before));

    // With a profile and the paste back asked for: what goes back keeps its letters and its tags.
    ASSERT_EQ(CreateProfileRecord("Essai"), ProfileEdit::Done);
    ASSERT_NE(ProfilesWindow, nullptr);
    // The lists are rebuilt after the record is created, so that the new profile has its item
    // before it is chosen by index below.
    ProfilesWindow->RebuildProfileLists();
    ProfilesWindow->SetCheck(profileid::kPasteBack, true);
    // The profile just created is taken as the last one: with a single profile the index is
    // kFirstProfileItem, with three it is two further.
    ReadingBar->SetCurSel(readbarid::kProfileCombo, CDialogToolBara::kFirstProfileItem + g_profileCount - 1);
    // The text expected back equals the original, so the editor's content alone could not tell a
    // paste from no change. Emptying the report first makes any content in it the trace of a later
    // change.
    shelltest::WriteFile(report, "");
    // The editor came to the front after the first drag: the other window is brought back over it.
    ASSERT_TRUE(shelltest::WaitFor([this] {
        platform::input::Input().ActivateWindow(otherWindow);
        return platform::input::Input().ForegroundWindow() == otherWindow;
    }));
    shelltest::RunEventsFor(200);
    drag();
    EXPECT_TRUE(shelltest::WaitFor([&] { return !shelltest::ReadFile(report).empty(); }));
    // Equality also shows that the paste replaced the old text: inserted at the caret, it would
    // have left the sentence there twice.
    EXPECT_EQ(QString::fromUtf8(shelltest::ReadFile(report).c_str()), original);
    EXPECT_TRUE(SameClipboard(platform::SaveClipboard(), before));
}

TEST_F(ReadingBarX11Test, APausedReadingGoesOnFromTheEditorAndGoingToTheStartCopiesAfresh) {
    StartOther(QStringLiteral("Le chat dort. Le chien court."), {"--select-all"});
    ReadingBar->OnReadText();
    ASSERT_TRUE(shelltest::WaitFor([this] { return !Spoken().empty(); }));
    // Two steps bring the follower to the end of "chat", so the pause falls before "dort.", where
    // the resumed reading is expected to begin.
    ASSERT_TRUE(NextWord());
    ASSERT_TRUE(NextWord());
    ReadingBar->OnPauseResume();
    EXPECT_EQ(g_readingPaused, 1);
    EXPECT_EQ(g_externalReadingPaused, 1);
    EXPECT_TRUE(shelltest::WaitFor([this] { return platform::input::Input().ForegroundWindow() == otherWindow; }));
    // The pupil copies something meanwhile: resuming reads on in the editor and copies nothing.
    platform::SetClipboardText1252("autre chose");
    // The voice has already spoken once, so a non-empty list would not show that the reading went
    // on. The wait looks for one more text than before.
    const size_t spoken = Spoken().size();
    ReadingBar->OnPauseResume();
    ASSERT_TRUE(shelltest::WaitFor([&] { return Spoken().size() > spoken; }));
    // This is what tells resuming from copying again: the other window still has its whole text
    // selected, so a fresh copy would begin with "Le chat dort."
    EXPECT_EQ(Spoken().back().rfind("dort. Le chien", 0), 0u) << "[" << Spoken().back() << "]";
    EXPECT_EQ(platform::GetClipboardText1252(), "autre chose");
    // Back to the start: the next read copies the other application's selection again.
    ReadingBar->OnGoToStart();
    EXPECT_EQ(g_externalReadingPaused, 0);
    ASSERT_TRUE(shelltest::WaitFor([this] {
        platform::input::Input().ActivateWindow(otherWindow);
        return platform::input::Input().ForegroundWindow() == otherWindow;
    }));
    ReadingBar->OnReadText();
    // The start of the whole text is back, which the remembered position would not give. The
    // clipboard check that follows shows that this new copy gave back what the pupil had put there
    // meanwhile.
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().back().rfind("Le chat dort. Le chien court.", 0) == 0; }));
    EXPECT_EQ(platform::GetClipboardText1252(), "autre chose");
}
