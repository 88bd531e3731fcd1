// Penwick on a real X display beside another application: the pupil types in that application's window, Penwick
// offers words for the word being typed, and its hot key types the rest of the chosen word into that window,
// leaving the pupil's clipboard as it was.
#include "penwick_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

namespace {

using namespace penwicktest;

QString ReadUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

bool RunXdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

class PenwickElsewhere : public PenwickTest {
protected:
    void SetUp() override {
        PenwickTest::SetUp();
        std::unique_ptr<platform::input::InputService> x11 = platform::input::CreateX11Input();
        if (!x11) GTEST_SKIP() << "no X display with XTEST and RECORD";
        platform::input::InstallInput(std::move(x11));
        input = nullptr;
        // The shipped dictionaries of the build.
        platform::SetAppFolder(TELLARO_BIN_DIR);
    }
    void TearDown() override {
        if (m_window.state() != QProcess::NotRunning) {
            m_window.kill();
            m_window.waitForFinished(5000);
        }
        PenwickTest::TearDown();
    }

    QProcess m_window;
};

TEST_F(PenwickElsewhere, TypingInAnotherWindowOffersWordsAndTheHotKeyTypesTheRest) {
    const QString out = QString::fromStdString(Home()) + QStringLiteral("/typed.txt");
    const QString pupilsCopy = QStringLiteral("la phrase que l'élève a copiée");
    m_window.start(QStringLiteral(PENWICK_TEXT_WINDOW), {out, pupilsCopy});
    ASSERT_TRUE(m_window.waitForStarted(10000));
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return QFile::exists(out + ".ready"); }));
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return QApplication::clipboard()->text() == pupilsCopy; }));

    Start();
    ASSERT_EQ(View()->m_suggestionState, penwick::kOnHookMode);
    ASSERT_EQ(View()->m_hookActive, 1);
    // Penwick floats at the right of the screen without taking the focus from the pupil's window.
    Window()->move(720, 60);

    ASSERT_TRUE(RunXdotool({"type", "--delay", "40", "le petit ch"}));
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return ReadUtf8(out) == QStringLiteral("le petit ch"); }));
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return !Rows().empty(); })) << View()->GetText();
    EXPECT_EQ(View()->GetText(), "le petit ch");
    for (const std::string& word : Rows()) {
        if (word.empty()) continue;
        EXPECT_EQ(word.rfind("ch", 0), 0u) << word;
    }
    const std::string chosen = Rows().front();

    if (const char* folder = std::getenv("PENWICK_SHOTS")) {
        tellaro_test::RunEventsFor(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(folder) + "/penwick-beside.png");
    }

    ASSERT_TRUE(RunXdotool({"key", "F1"}));
    const QString expected = QStringLiteral("le petit ") + platform::FromCp1252(chosen) + QStringLiteral(" ");
    EXPECT_TRUE(tellaro_test::WaitFor([&] { return ReadUtf8(out) == expected; }))
        << ReadUtf8(out).toStdString() << " instead of " << expected.toStdString();
    EXPECT_EQ(View()->GetText(), "le petit " + chosen + " ");
    EXPECT_TRUE(Rows().empty());
    // The pupil's clipboard is what it was.
    tellaro_test::RunEventsFor(200);
    EXPECT_EQ(QApplication::clipboard()->text(), pupilsCopy);

    if (const char* folder = std::getenv("PENWICK_SHOTS"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(folder) + "/penwick-after.png");
}

// A pupil typing fast in the editor: the blank takes the first suggestion, and the Shift of "?" and of the next
// capital comes at once. The keys typed while the chosen row is shown keep their order and their Shift.
TEST_F(PenwickElsewhere, KeysTypedWhileTheBlankTakesASuggestionKeepTheirShift) {
    Start();
    Window()->move(720, 60);
    Window()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
    QWidget* frame = app->MainFrame();
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return frame->isVisible(); }));
    frame->move(0, 0);
    frame->activateWindow();
    View()->setFocus();
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return View()->hasFocus() && frame->isActiveWindow(); }));

    // "va" is a word of its own: the blank keeps it, and "?" and "Le" come while its row is shown.
    // xdotool runs beside the program, whose events go on meanwhile, as they do for a pupil's keyboard.
    QProcess typing;
    typing.start(QStringLiteral("xdotool"), {"type", "--delay", "120", "il va ? Le"});
    ASSERT_TRUE(typing.waitForStarted(5000));
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return typing.state() == QProcess::NotRunning; }));
    const std::string expected = "il va ? Le";
    EXPECT_TRUE(tellaro_test::WaitFor(
        [&] {
            const std::string text = View()->GetText();
            return text.size() >= expected.size() && text.compare(0, expected.size(), expected) == 0;
        },
        10000))
        << View()->GetText();
}

} // namespace
