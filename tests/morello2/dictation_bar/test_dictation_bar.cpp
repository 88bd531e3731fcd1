// The dictation bar in the started program: its buttons and tooltips, its place above the other windows, the
// pictures and level bars the dictation shows on both bars, the frames, the target drag over a desktop of fake
// windows, moving the bar by its body, its context menu, its manual, its close and the help window.
#include "frame_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/dictation/dictation_bar.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/speech/reading_bar.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/speech/typing_echo.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/ui/images.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>

using namespace frametest;

namespace {

constexpr platform::input::WindowId kOther = 500;
constexpr platform::input::WindowId kPage = 501;

// The picture a picture button shows now is the image table's own pixmap of that id.
bool Shows(platform::ui::Dialog* dialog, int control, int picture) {
    auto* label = dialog ? dialog->ControlAs<QLabel>(control) : nullptr;
    return label && !label->pixmap(Qt::ReturnByValue).isNull() &&
           label->pixmap(Qt::ReturnByValue).cacheKey() == platform::ui::PictureById(picture).cacheKey();
}

// A program of this name that does nothing, first on the search path.
QString StandInProgram(const QTemporaryDir& bin, const QString& name) {
    const QString path = bin.path() + "/" + name;
    shelltest::WriteFile(path.toStdString(), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class DictationBarTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        m_path = qgetenv("PATH");
        // Only the programs a test puts there: no desktop mixer or viewer of this machine is found by chance.
        qputenv("PATH", m_bin.path().toLocal8Bit());
        // No browser: a start of the dictation says the program is incomplete and starts nothing.
        SetRecognitionBrowserProgram(std::string());
        auto fake = std::make_unique<platform::input::FakeInput>();
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        ASSERT_TRUE(Start());
        Frame()->KillTimer(kTimerDelayedStart);
        bar = RecognitionBar;
        ASSERT_NE(bar, nullptr);
        bar->ShowNoActivate();
        input->AddWindow(kOther, QStringLiteral("Notes"), QStringLiteral("notes"), 300, 300, 400, 300);
        // The bar lies on top of the desktop's windows.
        const QRect place = bar->geometry();
        input->AddWindow(bar->winId(), bar->windowTitle(), QStringLiteral("Morello2"), place.x(), place.y(),
                         place.width(), place.height());
    }
    void TearDown() override {
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
        SetRecognitionBrowserProgram(std::nullopt);
        qputenv("PATH", m_path);
    }

    QByteArray m_path;
    QTemporaryDir m_bin;
    platform::input::FakeInput* input = nullptr;
    CCOMMA* bar = nullptr;
};

TEST_F(DictationBarTest, TheBarShowsItsButtonsAndTooltipsAboveTheOtherWindowsWithoutTheFocus) {
    struct Button {
        int id;
        const char* tooltip;
        bool shown;
    };
    const Button buttons[] = {
        {dictbarid::kStartDictation, "Démarrer la dictée par reconnaissance vocale", true},
        {dictbarid::kStartCommands, "Démarrer le processus de commandes système par reconnaissance vocale", false},
        {dictbarid::kTarget, "Copie automatique du contenu de l'interface Quenmar vers une autre application", true},
        {dictbarid::kSettings, "Ouvrir l'interface de configuration de la reconnaissance vocale", true},
        {dictbarid::kManual, "Ouvrir la documentation de la reconnaissance vocale", true},
        {dictbarid::kHide, "", false},
        {dictbarid::kMinimise, "", false},
    };
    for (const Button& button : buttons) {
        ASSERT_NE(bar->Control(button.id), nullptr) << button.id;
        EXPECT_EQ(bar->Control(button.id)->toolTip(), QString::fromUtf8(button.tooltip)) << button.id;
        EXPECT_EQ(bar->IsControlShown(button.id), button.shown) << button.id;
    }
    ASSERT_NE(bar->ControlAs<QProgressBar>(dictbarid::kLevel), nullptr);
    EXPECT_TRUE(bar->IsControlShown(dictbarid::kLevel));
    // Its tooltips show although the bar is never the active window.
    EXPECT_TRUE(bar->testAttribute(Qt::WA_AlwaysShowToolTips));
    const Qt::WindowFlags flags = bar->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(flags & Qt::Tool, Qt::Tool);
    EXPECT_EQ(bar->frameGeometry().topLeft(), QPoint(5, 80));
    EXPECT_FALSE(bar->windowIcon().isNull());
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Reconnaissance vocale"));
    // The shared background of the two bars and the recognition settings.
    for (QWidget* window : std::initializer_list<QWidget*>{bar, ReadingBar, RecognitionSettingsWindow}) {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(HasDialogBackground(*window)) << window->windowTitle().toStdString();
        EXPECT_EQ(window->palette().color(QPalette::Window), QColor(200, 208, 222));
    }
    EXPECT_TRUE(Shows(bar, 1346, 26230));
    EXPECT_TRUE(Shows(bar, 13089, 468));
    EXPECT_TRUE(Shows(ReadingBar, readbarid::kDictation, 26230));
    EXPECT_FALSE(bar->m_targetCursor.pixmap().isNull());
    EXPECT_EQ(bar->m_screenWidth, QGuiApplication::primaryScreen()->geometry().width());
}

TEST_F(DictationBarTest, EachStageShowsItsPictureOnBothBarsAndTheVoiceCommandButton) {
    const DictationPicture dictation[] = {DictationPicture::Listening, DictationPicture::Ready, DictationPicture::Idle};
    for (DictationPicture picture : dictation) {
        SetDictationPicture(picture);
        EXPECT_TRUE(Shows(bar, dictbarid::kStartDictation, int(picture))) << int(picture);
        EXPECT_TRUE(Shows(ReadingBar, readbarid::kDictation, int(picture))) << int(picture);
        EXPECT_EQ(DictationPictureShown(), picture);
    }
    const DictationPicture commands[] = {DictationPicture::CommandListening1, DictationPicture::CommandListening2,
                                         DictationPicture::CommandIdle};
    for (DictationPicture picture : commands) {
        SetVoiceCommandPicture(picture);
        EXPECT_TRUE(Shows(bar, dictbarid::kStartCommands, int(picture))) << int(picture);
        EXPECT_EQ(VoiceCommandPictureShown(), picture);
    }
    // Every stage looks different from the others.
    const int ids[] = {26230, 456, 2287, 468, 469, 478};
    for (int a : ids)
        for (int b : ids)
            if (a != b) {
                EXPECT_NE(platform::ui::PictureById(a).toImage(), platform::ui::PictureById(b).toImage())
                    << a << " " << b;
            }
}

TEST_F(DictationBarTest, TheLevelBarsOfBothBarsMoveTogetherAndTurnGreen) {
    auto* level = bar->ControlAs<QProgressBar>(dictbarid::kLevel);
    auto* readingLevel = ReadingBar->ControlAs<QProgressBar>(readbarid::kDictationProgress);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(readingLevel, nullptr);
    SetLevelBars(10);
    EXPECT_EQ(level->value(), 10);
    EXPECT_EQ(readingLevel->value(), 10);
    EXPECT_NE(level->palette().color(QPalette::Highlight), QColor(0, 200, 0));
    // The loudest level lies past the bar's end: the bar is full, not left where it was.
    SetLevelBars(120, true);
    EXPECT_EQ(level->value(), level->maximum());
    EXPECT_EQ(readingLevel->value(), readingLevel->maximum());
    for (QProgressBar* bar : {level, readingLevel})
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            EXPECT_EQ(bar->palette().color(group, QPalette::Highlight), QColor(0, 200, 0));
    SetLevelBars(0);
    EXPECT_EQ(level->value(), 0);
    EXPECT_EQ(readingLevel->value(), 0);
}

TEST_F(DictationBarTest, TheTargetPicksTheWindowUnderItButNeverTheBarAndTheDropMakesItTheFixedTarget) {
    RecognitionSettingsWindow->SetCheck(recoid::kUseTarget, true);
    const QPoint onButton = bar->Control(dictbarid::kTarget)->mapToGlobal(QPoint(15, 18));
    bar->OnTargetButton();
    EXPECT_EQ(bar->m_pickingTarget, 1);
    EXPECT_TRUE(bar->m_captureActive);
    EXPECT_FALSE(bar->IsControlShown(dictbarid::kTarget));
    ASSERT_FALSE(input->CursorMoves().empty());
    EXPECT_EQ(input->CursorMoves().back().x, onButton.x());
    EXPECT_EQ(input->CursorMoves().back().y, onButton.y());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().toImage(), bar->m_targetCursor.pixmap().toImage());

    // Over the bar and over nothing, nothing is picked.
    bar->TrackTarget(bar->geometry().center());
    bar->TrackTarget(QPoint(1000, 900));
    EXPECT_EQ(bar->m_pickedWindow, 0u);
    bar->TrackTarget(QPoint(500, 450));
    EXPECT_EQ(bar->m_pickedWindow, kOther);
    EXPECT_EQ(bar->m_hoverWindow, kOther);
    ASSERT_NE(bar->HoverFrame(), nullptr);
    EXPECT_TRUE(bar->HoverFrame()->isVisible());
    EXPECT_EQ(bar->HoverFrame()->Framed(), QRect(300, 300, 400, 300));
    // Going back over the bar keeps the window picked.
    bar->TrackTarget(bar->geometry().center());
    EXPECT_EQ(bar->m_pickedWindow, kOther);

    input->SetCursorPosition({520, 460});
    bar->OnTargetDrop();
    // The window gets the focus and a click where the target was let go; it is framed now.
    ASSERT_FALSE(input->Activations().empty());
    EXPECT_EQ(input->Activations().back(), kOther);
    ASSERT_EQ(input->SentMouseButtons().size(), 2u);
    EXPECT_EQ(input->SentMouseButtons()[0], std::make_pair(int(platform::input::kButtonLeft), true));
    EXPECT_EQ(bar->m_pickedWindow, kOther);
    EXPECT_EQ(PickedDictationWindow(), kOther);
    EXPECT_EQ(g_framedWindow, kOther);
    EXPECT_FALSE(bar->HoverFrame()->isVisible());
    EXPECT_EQ(bar->m_pickingTarget, 0);
    EXPECT_FALSE(bar->m_captureActive);
    EXPECT_TRUE(bar->IsControlShown(dictbarid::kTarget));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(input->SentKeys().empty());

    // Unticking "Utiliser la cible" forgets the window; ticking it again does not bring it back.
    RecognitionSettingsWindow->Click(recoid::kUseTarget);
    EXPECT_EQ(PickedDictationWindow(), 0u);
    RecognitionSettingsWindow->Click(recoid::kUseTarget);
    EXPECT_EQ(PickedDictationWindow(), 0u);

    // A drag that touches no other window picks nothing.
    bar->OnTargetButton();
    bar->TrackTarget(bar->geometry().center());
    bar->OnTargetDrop();
    EXPECT_EQ(bar->m_pickedWindow, 0u);
    EXPECT_EQ(input->SentMouseButtons().size(), 2u);
}

TEST_F(DictationBarTest, TheCycleFramesAreBlueAroundTheTargetRedAroundOurOwnWindowAndGoAway) {
    DrawDictationFrame(kOther, false);
    ASSERT_NE(DictationFrame(), nullptr);
    EXPECT_TRUE(DictationFrame()->isVisible());
    EXPECT_EQ(DictationFrame()->Framed(), QRect(302, 302, 396, 296));
    EXPECT_EQ(DictationFrame()->Colour(), QColor(0, 0, 255));
    EXPECT_EQ(g_framedWindow, kOther);
    // The frame goes with its window when the window moves.
    input->MoveWindow(kOther, 100, 120, 400, 300);
    EXPECT_TRUE(shelltest::WaitFor([] { return DictationFrame()->Framed() == QRect(102, 122, 396, 296); }));
    // Repainting another window leaves the frame; repainting the framed one erases it.
    RefreshWindowArea(kPage);
    EXPECT_TRUE(DictationFrame()->isVisible());
    RefreshWindowArea(kOther);
    EXPECT_FALSE(DictationFrame()->isVisible());

    input->AddWindow(Frame()->winId(), QStringLiteral("Tellaro"), QStringLiteral("Morello2"), 0, 0, 800, 600);
    DrawDictationFrame(Frame()->winId(), true);
    EXPECT_TRUE(DictationFrame()->isVisible());
    EXPECT_EQ(DictationFrame()->Colour(), QColor(255, 0, 0));
    EXPECT_EQ(DictationFrame()->Framed(), QRect(2, 2, 796, 596));
    // A window that has gone is not framed, and a frame whose window goes goes with it.
    DrawDictationFrame(999, false);
    EXPECT_FALSE(DictationFrame()->isVisible());
    DrawDictationFrame(kOther, false);
    EXPECT_TRUE(DictationFrame()->isVisible());
    input->CloseWindow(kOther);
    EXPECT_TRUE(shelltest::WaitFor([] { return !DictationFrame()->isVisible(); }));
}

TEST_F(DictationBarTest, APressOnTheBarKeepsTheUsersWindowAndGivesItTheForegroundBack) {
    input->AddWindow(kPage, QStringLiteral("Quenmar-Speech - Google Chrome"), QStringLiteral("chromium"), 2000, 50, 300,
                     300);
    input->SetForegroundWindow(kOther);
    bar->FollowUserWindow();
    EXPECT_EQ(g_userWindow, kOther);
    EXPECT_EQ(bar->m_lastUserWindow, kOther);
    // The page, the bars and nothing at all are none of the user's: the user's window comes back to the front.
    for (platform::input::WindowId front :
         {kPage, platform::input::WindowId(bar->winId()), platform::input::WindowId(ReadingBar->winId()), 0ul}) {
        input->ClearRecord();
        input->SetForegroundWindow(front);
        bar->FollowUserWindow();
        EXPECT_EQ(g_userWindow, kOther) << front;
        ASSERT_EQ(input->Activations().size(), 1u) << front;
        EXPECT_EQ(input->Activations().back(), kOther);
    }
    // The editor is a window the user works in.
    input->AddWindow(Frame()->winId(), QStringLiteral("Tellaro"), QStringLiteral("Morello2"), 0, 0, 800, 600);
    input->SetForegroundWindow(Frame()->winId());
    bar->FollowUserWindow();
    EXPECT_EQ(g_userWindow, platform::input::WindowId(Frame()->winId()));
}

// The bar's own button, the reading bar's dictation picture and the "²" key all run the bar's dictation start,
// which without a browser says that the program is incomplete.
TEST_F(DictationBarTest, TheReadingBarsPictureAndTheDictationKeyStartTheDictationAsTheBarsButton) {
    auto incompleteSaid = [this] {
        return dialogs->LastMessageBox() &&
               dialogs->LastMessageBox()->text.startsWith(QString::fromUtf8("Vous exécutez une version incomplète"));
    };
    bar->Click(dictbarid::kStartDictation);
    EXPECT_TRUE(shelltest::WaitFor(incompleteSaid));
    dialogs->shown.clear();
    ReadingBar->ShowNoActivate();
    ReadingBar->Click(readbarid::kDictation);
    EXPECT_TRUE(shelltest::WaitFor(incompleteSaid));
    dialogs->shown.clear();
    platform::input::KeyEvent key;
    key.virtualKey = platform::input::vk::kOem7;
    key.down = true;
    KeyboardHookProc(key);
    // The start runs once the key has been seen, not inside the keyboard watch.
    EXPECT_FALSE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(shelltest::WaitFor(incompleteSaid));
}

TEST_F(DictationBarTest, TheDictationKeyTakesTheWindowInFrontWhileABarShows) {
    input->SetForegroundWindow(kOther);
    platform::input::KeyEvent key;
    key.virtualKey = platform::input::vk::kOem7;
    key.down = true;
    bar->hide();
    ReadingBar->hide();
    KeyboardHookProc(key);
    EXPECT_EQ(g_userWindow, 0u);
    for (platform::ui::Dialog* shown : std::initializer_list<platform::ui::Dialog*>{bar, ReadingBar}) {
        g_userWindow = g_savedUserWindow = 0;
        shown->ShowNoActivate();
        KeyboardHookProc(key);
        EXPECT_EQ(g_userWindow, kOther);
        EXPECT_EQ(g_savedUserWindow, kOther);
        shown->hide();
    }
}

TEST_F(DictationBarTest, TheBarMovesByItsBodyAndStaysOnTheScreen) {
    const QPoint start = bar->pos();
    auto send = [this](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, bar->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    const QPoint grip = start + QPoint(2, 2);
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    send(QEvent::MouseMove, grip + QPoint(30, 40), Qt::LeftButton);
    EXPECT_EQ(bar->pos(), start + QPoint(30, 40));
    // A move that would take its corner off the screen is not made.
    send(QEvent::MouseMove, grip + QPoint(-500, 40), Qt::LeftButton);
    EXPECT_EQ(bar->pos(), start + QPoint(30, 40));
    send(QEvent::MouseButtonRelease, grip + QPoint(30, 40), Qt::NoButton);
    // Without the button held the bar stays.
    send(QEvent::MouseMove, grip + QPoint(90, 90), Qt::NoButton);
    EXPECT_EQ(bar->pos(), start + QPoint(30, 40));
}

TEST_F(DictationBarTest, TheButtonsOpenTheSettingsHideAndMinimiseTheBar) {
    bar->Click(dictbarid::kSettings);
    ASSERT_TRUE(shelltest::WaitFor([] { return RecognitionSettingsWindow->isVisible(); }));
    bar->Click(dictbarid::kMinimise);
    EXPECT_TRUE(shelltest::WaitFor([this] { return bar->isMinimized(); }));
    bar->showNormal();
    bar->Notify(dictbarid::kHide, platform::ui::Notify::Clicked);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(DictationBarTest, TheContextMenuOpensTheDesktopsSoundMixerOrSaysThereIsNone) {
    dialogs->menuChoices.push_back(dictbarmenuid::kSoundPanel);
    QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(3, 3), bar->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(bar, &press);
    ASSERT_EQ(dialogs->PopupMenus().size(), 1u);
    EXPECT_EQ(dialogs->PopupMenus().back().texts,
              QStringList{QString::fromUtf8("Ouvrir le panneau d'enregistrement de Windows")});
    EXPECT_EQ(dialogs->PopupMenus().back().ids, std::vector<int>{30921});
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.startsWith(QString::fromUtf8("Aucun panneau de réglage du son")));

    const QString mixer = StandInProgram(m_bin, QStringLiteral("pavucontrol"));
    dialogs->shown.clear();
    dialogs->menuChoices.push_back(dictbarmenuid::kSoundPanel);
    bar->ShowContextMenu(QPoint(10, 90));
    EXPECT_FALSE(dialogs->LastMessageBox().has_value());
    ASSERT_FALSE(processes.calls.empty());
    EXPECT_EQ(QString::fromStdString(processes.calls.back().program), mixer);
    EXPECT_TRUE(processes.calls.back().arguments.empty());
    // A menu closed without a choice starts nothing.
    const size_t calls = processes.calls.size();
    dialogs->menuChoices.push_back(0);
    bar->ShowContextMenu(QPoint(10, 90));
    EXPECT_EQ(processes.calls.size(), calls);
    // While the target is dragged, a right click shows no menu.
    const size_t menus = dialogs->PopupMenus().size();
    bar->m_pickingTarget = 1;
    QContextMenuEvent dragging(QContextMenuEvent::Mouse, QPoint(3, 3), bar->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(bar, &dragging);
    EXPECT_EQ(dialogs->PopupMenus().size(), menus);
    bar->m_pickingTarget = 0;
}

TEST_F(DictationBarTest, TheManualOpensInTheDesktopsViewerOrIsSaidToBeMissing) {
    bar->OnOpenRecognitionManual();
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("manuel-utilisateurPXTLRECO.pdf")));
    EXPECT_TRUE(processes.calls.empty());

    const std::string manual = PathIn("manuel-utilisateurPXTLRECO.pdf");
    shelltest::WriteFile(manual, "%PDF-1.4\n");
    const QString viewer = StandInProgram(m_bin, QStringLiteral("evince"));
    dialogs->shown.clear();
    bar->OnOpenRecognitionManual();
    EXPECT_FALSE(dialogs->LastMessageBox().has_value());
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(QString::fromStdString(processes.calls[0].program), viewer);
    EXPECT_EQ(processes.calls[0].arguments, std::vector<std::string>{manual});
}

TEST_F(DictationBarTest, ClosingHidesTheBarAndEndsTheProgramOnlyWhenTheBarStandsForIt) {
    struct Case {
        bool readingBarShown;
        const char* marker;
        bool ends;
    };
    const Case cases[] = {{true, nullptr, false}, {false, nullptr, false}};
    for (const Case& c : cases) {
        bar->ShowNoActivate();
        SetDictationPicture(DictationPicture::Listening);
        if (c.readingBarShown)
            ReadingBar->ShowNoActivate();
        else
            ReadingBar->hide();
        bar->close();
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(g_quitting, 0);
        // Closed for good (the reading bar gone too), the session's pictures go back to idle.
        EXPECT_EQ(DictationPictureShown(), c.readingBarShown ? DictationPicture::Listening : DictationPicture::Idle);
    }
    EXPECT_FALSE(dialogs->LastMessageBox().has_value());

    // With "cext12" the main window is kept hidden and the bar is the program: it ends, without the question.
    shelltest::WriteFile(PathIn("cext12"), "");
    ReadingBar->ShowNoActivate();
    bar->ShowNoActivate();
    bar->close();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(g_quitting, 1);
    EXPECT_EQ(g_quitWithoutAsking, 0);
    EXPECT_FALSE(dialogs->LastMessageBox().has_value());
}

TEST_F(DictationBarTest, TheHelpWindowShowsTheStageMessageAndLeadsToTheSettings) {
    const QString message = QString::fromUtf8(
        "\nLe processus de reconnaissance vocale (étape 5Z) semble rencontrer \n un problème de connexion réseau\n\n");
    ShowDictationHelp(message);
    CCDelayOpen* help = DelayOpenWindow;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Dysfonctionnement reconnaissance vocale"));
    EXPECT_EQ(help->Text(recofailid::kMessage), message);
    // The message is shown whole, not typed over: a second stage replaces it.
    ShowDictationHelp(QStringLiteral("autre"));
    EXPECT_EQ(help->Text(recofailid::kMessage), QStringLiteral("autre"));
    EXPECT_EQ(help->Text(recofailid::kOpenSettings), QStringLiteral("Panneau de configuration ( Test micro )"));
    help->Click(recofailid::kOpenSettings);
    EXPECT_TRUE(RecognitionSettingsWindow->isVisible());
    EXPECT_FALSE(help->isVisible());
}

// The bar's start button gives the browser a fresh profile before it opens the dictation page: what an earlier
// run left in the profile is gone, and the page's preferences are there.
TEST_F(DictationBarTest, StartingTheDictationGivesTheBrowserAFreshProfile) {
    SetRecognitionBrowserProgram(std::string("/usr/bin/chromium"));
    const QString profile = QString::fromStdString(RecognitionProfileFolder());
    ASSERT_TRUE(QDir().mkpath(profile + "/Default"));
    QFile stale(profile + "/Default/Reste d'avant");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    processes.calls.clear();
    bar->Click(dictbarid::kStartDictation);
    const auto started = [this] {
        for (const auto& call : processes.calls)
            if (call.program == "/usr/bin/chromium") return true;
        return false;
    };
    ASSERT_TRUE(shelltest::WaitFor(started)) << "the page's browser starts";
    EXPECT_FALSE(QFile::exists(profile + "/Default/Reste d'avant"));
    EXPECT_TRUE(QFile::exists(profile + "/Default/Preferences"));
}
