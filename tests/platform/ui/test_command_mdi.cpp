// Command routing (active view, document, child frame, frame, application), update handlers, MDI and the
// recent-file list.
#include "control_ids.h"
#include "platform/system/cp1252.h"
#include "platform/system/settings.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/mdi.h"
#include "support/bounded_wait.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using namespace routecmd;

namespace {

// Points to the running fixture's log and is null between tests. Views write here from their
// destructor, which may run late, and Log drops the line when no test listens.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& line) {
    if (g_log) g_log->push_back(line);
}
// The line a handler logs: who took the command, and its number ("doc 200").
std::string Took(const std::string& who, int command) {
    return who + " " + std::to_string(command);
}
void LogTook(const std::string& who, int command) {
    Log(Took(who, command));
}

// A view that logs its creation, its commands and its end under its own name, so that a test can
// tell which of several views was reached.
class TestView : public QTextEdit, public View {
public:
    explicit TestView(std::string name) : m_name(std::move(name)) {
        OnCommand(kTakenByAll, [this] { LogTook(m_name + " view", kTakenByAll); });
        // An update handler without a command handler for the same id: the command can be checked
        // but still counts as unhandled.
        OnUpdateCommand(kCheckedByView, [](CommandUI& ui) { ui.SetCheck(1); });
    }
    // The line is written when the object really goes, which lets a test see the order of closing
    // a document and deleting its view.
    ~TestView() override { Log(m_name + " view gone"); }
    QWidget* Widget() override { return this; }
    void OnInitialUpdate() override { Log(m_name + " initial update"); }
    std::string m_name;
};

class TestDocument : public Document {
public:
    TestDocument() {
        OnCommand(kTakenByAll, [] { LogTook("doc", kTakenByAll); });
        OnCommand(kTakenByDocumentAndFrame, [] { LogTook("doc", kTakenByDocumentAndFrame); });
    }
    // A path that ends in "broken" is refused, which plays a failing read without any file; other
    // paths open although nothing exists on disk.
    bool OnOpenDocument(const QString& path) override { return !path.endsWith(QLatin1String("broken")); }
    bool OnSaveDocument(const QString& path) override {
        Log("saved " + path.toStdString());
        return true;
    }
    void OnCloseDocument() override { Log("close " + Title().toStdString()); }
};

class TestApplication : public CommandTarget {
public:
    TestApplication() {
        OnCommand(kTakenByAll, [] { LogTook("app", kTakenByAll); });
        OnCommand(kTakenByApplication, [] { LogTook("app", kTakenByApplication); });
    }
};

// Holds the frame's link of the route and builds its own documents and views. The flag drives the
// update handler, so a test changes the state of a command by setting one field.
class TestFrame : public MdiFrame {
public:
    TestFrame() {
        // Views are numbered by a counter in the frame: the first document gets "v1", the second
        // "v2", and each new frame starts again at "v1".
        SetDocumentTemplate({[] { return std::make_unique<TestDocument>(); },
                             [this](Document&) -> View* { return new TestView("v" + std::to_string(++m_views)); },
                             {}});
        OnCommand(kTakenByAll, [] { LogTook("frame", kTakenByAll); });
        OnCommand(kTakenByDocumentAndFrame, [] { LogTook("frame", kTakenByDocumentAndFrame); });
        OnCommand(kTakenByFrame, [] { LogTook("frame", kTakenByFrame); });
        // One handler serves eight ids in a row; it logs the distance from the first, so
        // kIdFileMru1 + 2 gives "mru 2".
        OnCommandRange(kIdFileMru1, kIdFileMru1 + 7, [](int id) { Log("mru " + std::to_string(id - kIdFileMru1)); });
        OnUpdateCommand(kTakenByFrame, [this](CommandUI& ui) {
            ui.Enable(m_frameCommandOn);
            ui.SetCheck(m_frameCommandOn ? 0 : 1);
            ui.SetText(m_frameCommandOn ? "on" : "off");
        });
    }
    bool m_frameCommandOn = true;
    int m_views = 0;
};

// Stands in for a ribbon button: it keeps the last state it was given, with no widget behind it.
class Element : public CommandElement {
public:
    explicit Element(int id) : m_id(id) {}
    int CommandId() const override { return m_id; }
    void ApplyCommandState(const CommandUI& ui) override {
        ++updates;
        // A part of the state that no handler has set arrives empty and leaves the field alone.
        // The start values, false and -1, therefore show that nothing was given.
        if (ui.enabled()) enabled = *ui.enabled();
        if (ui.check()) check = *ui.check();
        if (ui.text()) text = *ui.text();
    }
    int m_id;
    int updates = 0;
    bool enabled = false;
    int check = -1;
    QString text;
};

class CommandMdiTest : public ::testing::Test {
protected:
    // Runs before the test builds its frame, so the log and the application's link of the route
    // are ready for the first command.
    void SetUp() override {
        g_log = &log;
        fake = &InstallFakeDialogs();
        SetApplicationCommandTarget(&application);
    }
    void TearDown() override {
        // The application target is a member of the fixture, so it is taken out of the route
        // before the fixture is destroyed; a pointer left behind would dangle in the next test.
        SetApplicationCommandTarget(nullptr);
        g_log = nullptr;
    }
    std::vector<std::string> log;
    FakeDialogService* fake = nullptr;
    TestApplication application;
};

} // namespace

TEST_F(CommandMdiTest, CommandReachesTheActiveViewBeforeTheFrame) {
    TestFrame frame;
    // Without a document the frame is first, then the application.
    EXPECT_TRUE(frame.SendCommand(kTakenByAll));
    EXPECT_TRUE(frame.SendCommand(kTakenByApplication));
    EXPECT_EQ(log, (std::vector<std::string>{Took("frame", kTakenByAll), Took("app", kTakenByApplication)}));
    ASSERT_NE(frame.NewDocument(), nullptr);
    log.clear();
    // Four ids, each handled by one link fewer at the front: all four targets, then document and
    // frame, then the frame, then the application. Each logs one line, so the first taker ends the
    // route.
    EXPECT_TRUE(frame.SendCommand(kTakenByAll));
    EXPECT_TRUE(frame.SendCommand(kTakenByDocumentAndFrame));
    EXPECT_TRUE(frame.SendCommand(kTakenByFrame));
    EXPECT_TRUE(frame.SendCommand(kTakenByApplication));
    std::vector<QString> reported;
    // The handler is replaced while an unknown command is sent, and the previous one is kept and
    // put back below. The lambda refers to a local vector and must not outlive this test.
    const UnknownIdHandler previous = SetUnknownIdHandler([&](const QString& m) { reported.push_back(m); });
    EXPECT_FALSE(frame.SendCommand(kTakenByNone));
    const std::vector<std::string> expected = {Took("v1 view", kTakenByAll), Took("doc", kTakenByDocumentAndFrame),
                                               Took("frame", kTakenByFrame), Took("app", kTakenByApplication)};
    EXPECT_EQ(log, expected);
    // A command with no handler and no element is reported. With an element (a ribbon button that nothing handles
    // yet) it is a disabled command, not an unknown one.
    Element byNone(kTakenByNone);
    frame.RegisterCommandElement(&byNone);
    // Still false, since nobody takes the command, but the list of reports compared below must
    // hold the one entry from before the element was registered.
    EXPECT_FALSE(frame.SendCommand(kTakenByNone));
    frame.UnregisterCommandElement(&byNone);
    SetUnknownIdHandler(previous);
    EXPECT_EQ(reported,
              std::vector<QString>{
                  QStringLiteral("command %1: no handler takes it and no ribbon element or menu item carries it")
                      .arg(kTakenByNone)});
}

TEST_F(CommandMdiTest, EachTabHasItsViewAndTheActiveOneGetsTheCommands) {
    TestFrame frame;
    Document* first = frame.NewDocument();
    Document* second = frame.NewDocument();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(frame.MdiArea()->viewMode(), QMdiArea::TabbedView);
    EXPECT_EQ(frame.Documents().size(), 2u);
    EXPECT_EQ(frame.ActiveDocument(), second);
    // The document created last was active; activating a view of the first makes that document the
    // active one, and the commands follow.
    frame.ActivateView(first->Views().front());
    EXPECT_EQ(frame.ActiveDocument(), first);
    log.clear();
    // Both views handle this id, so the single line from v1 shows that the view in the background
    // is not asked.
    frame.SendCommand(kTakenByAll);
    EXPECT_EQ(log, std::vector<std::string>{Took("v1 view", kTakenByAll)});
}

TEST_F(CommandMdiTest, UpdateHandlersEnableCheckAndNameElements) {
    TestFrame frame;
    Element byFrame(kTakenByFrame), byAll(kTakenByAll), byNone(kTakenByNone), checkedByView(kCheckedByView),
        byApplication(kTakenByApplication);
    for (Element* e : {&byFrame, &byAll, &byNone, &checkedByView, &byApplication})
        frame.RegisterCommandElement(e);
    // No document exists yet, so the states come from the frame and the application alone.
    frame.UpdateCommandUI();
    EXPECT_TRUE(byFrame.enabled);
    EXPECT_EQ(byFrame.check, 0);
    EXPECT_EQ(byFrame.text, QStringLiteral("on"));
    EXPECT_TRUE(byAll.enabled) << "a handler and no update handler: enabled";
    EXPECT_FALSE(byNone.enabled) << "no handler anywhere: disabled";
    EXPECT_TRUE(byApplication.enabled) << "the application's handlers count";
    EXPECT_FALSE(checkedByView.enabled) << "no view yet";
    // Only the flag and the new document change here; UpdateCommandUI is not called, so the new
    // states must come from the update that runs when the program is idle.
    frame.m_frameCommandOn = false;
    frame.NewDocument();
    // The idle update runs by itself.
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return !byFrame.enabled; }));
    EXPECT_EQ(byFrame.check, 1);
    EXPECT_EQ(byFrame.text, QStringLiteral("off"));
    EXPECT_EQ(checkedByView.check, 1);
    EXPECT_FALSE(checkedByView.enabled)
        << "an update handler that only checks leaves a command without handler disabled";

    // A menu action follows its command.
    QAction action;
    // The action takes its state from the same update handler as the elements, and triggering it
    // sends the command along the route.
    frame.AddCommandAction(&action, kTakenByFrame);
    frame.UpdateCommandUI();
    // The flag is still off from above, so the handler gives disabled and check 1, seen here as a
    // greyed action with a tick.
    EXPECT_FALSE(action.isEnabled());
    EXPECT_TRUE(action.isChecked());
    frame.m_frameCommandOn = true;
    frame.UpdateCommandUI();
    EXPECT_TRUE(action.isEnabled());
    log.clear();
    action.trigger();
    EXPECT_EQ(log, std::vector<std::string>{Took("frame", kTakenByFrame)});
    // The elements are declared after the frame and so are destroyed before it; they are taken off
    // its list while they still exist.
    for (Element* e : {&byFrame, &byAll, &byNone, &checkedByView, &byApplication})
        frame.UnregisterCommandElement(e);
}

TEST_F(CommandMdiTest, ClosingTheLastViewClosesTheDocumentAfterAsking) {
    TestFrame frame;
    Document* document = frame.NewDocument();
    document->SetModified();
    // Answers are queued ahead and used up one for each question, so the first close is cancelled
    // and the second, below, is answered with No.
    fake->answers.push_back(Answer::Cancel);
    // Closing the child frame is what the user does on a tab. As it holds the document's last
    // view, the question about the changes comes first.
    document->Views().front()->Frame()->close();
    EXPECT_EQ(frame.Documents().size(), 1u) << "cancel keeps the document";
    ASSERT_EQ(fake->MessageBoxes().size(), 1u);
    EXPECT_EQ(fake->MessageBoxes()[0].buttons, MessageButtons::YesNoCancel);
    fake->answers.push_back(Answer::No);
    log.clear();
    document->Views().front()->Frame()->close();
    EXPECT_TRUE(frame.Documents().empty());
    EXPECT_EQ(frame.ActiveView(), nullptr);
    // The document is closed at once but its view is deleted later by the event loop, so the
    // second line has to be waited for.
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return log.size() == 2; }));
    EXPECT_EQ(log[0], "close Document1");
    EXPECT_EQ(log[1], "v1 view gone");
}

TEST_F(CommandMdiTest, CloseAllStopsAtARefusalAndClosesWithoutAskingWhenTold) {
    TestFrame frame;
    frame.NewDocument()->SetModified();
    frame.NewDocument();
    // One answer is enough: of the two documents only the first is modified, and its refusal
    // leaves both open.
    fake->answers.push_back(Answer::Cancel);
    EXPECT_FALSE(frame.CloseAllDocuments(true));
    EXPECT_EQ(frame.Documents().size(), 2u);
    // With false nothing is asked even though the first document is still modified; the count of
    // message boxes below stays at one.
    EXPECT_TRUE(frame.CloseAllDocuments(false));
    EXPECT_TRUE(frame.Documents().empty());
    EXPECT_EQ(fake->MessageBoxes().size(), 1u);
}

TEST_F(CommandMdiTest, OpeningPutsThePathOnTheRecentListOnce) {
    MemoryProfileStore store;
    TestFrame frame;
    frame.RecentFiles().SetStore(&store);
    // No file is needed at this path: the test document accepts it without reading.
    Document* a = frame.OpenDocument("/tmp/a.rtf");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Title(), QStringLiteral("a.rtf"));
    EXPECT_EQ(frame.OpenDocument("/tmp/a.rtf"), a) << "an open document is activated, not opened twice";
    EXPECT_EQ(frame.Documents().size(), 1u);
    // The document refuses this path, so no document is added, and the path must not reach the
    // recent list, which is compared next.
    EXPECT_EQ(frame.OpenDocument("/tmp/broken"), nullptr);
    EXPECT_EQ(frame.Documents().size(), 1u);
    EXPECT_EQ(frame.RecentFiles().Paths(), QStringList{"/tmp/a.rtf"});
    EXPECT_EQ(store.ReadString("Recent File List", "File1"), QStringLiteral("/tmp/a.rtf"));
    log.clear();
    // Sent as the menu entry would send it. The frame's range handler takes the id whatever the
    // list holds, so it need not have a third file.
    frame.SendCommand(kIdFileMru1 + 2);
    EXPECT_EQ(log, std::vector<std::string>{"mru 2"});
}

TEST(RecentFileListTest, KeepsEightMostRecentFirstWithoutDuplicates) {
    MemoryProfileStore store;
    RecentFileList list(&store);
    // Ten paths into eight places: f1 and f2 fall off the end, which leaves f10 at index 0 and f3
    // at index 7. Indexes outside 0 to 7 give an empty string.
    for (int i = 1; i <= 10; ++i)
        list.Add(QStringLiteral("/d/f%1.rtf").arg(i));
    ASSERT_EQ(list.Count(), 8);
    EXPECT_EQ(list.At(0), QStringLiteral("/d/f10.rtf"));
    EXPECT_EQ(list.At(7), QStringLiteral("/d/f3.rtf"));
    EXPECT_EQ(list.At(8), QString());
    EXPECT_EQ(list.At(-1), QString());
    // f5 is already in the list, so it moves to the front instead of being added: the count stays
    // 8 and f10 slides to index 1.
    list.Add(QStringLiteral("/d/f5.rtf"));
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list.At(0), QStringLiteral("/d/f5.rtf"));
    EXPECT_EQ(list.At(1), QStringLiteral("/d/f10.rtf"));
    list.Remove(0);
    // An index past the end changes nothing, so the two calls together take the count from 8 to 7.
    list.Remove(42);
    EXPECT_EQ(list.Count(), 7);
    // Another list on the same store reads the same entries, in order; a removed slot is gone.
    RecentFileList again(&store);
    EXPECT_EQ(again.Paths(), list.Paths());
    // Seven entries remain, so the eighth key must be empty; a value left there would come back as
    // a file when the list is next read.
    EXPECT_EQ(store.ReadString("Recent File List", "File8"), QString());
}

TEST(RecentFileListTest, IniStoreKeepsTheListAcrossRuns) {
    QTemporaryDir dir;
    const QString path = dir.filePath("profile.ini");
    {
        // The inner block ends the first store and list before the file is opened again, as the
        // end of a run would. What is read afterwards can only come from the file.
        IniProfileStore store(path);
        RecentFileList list(&store);
        list.Add(QString::fromUtf8("/home/élève/Mon cartable/lecture.rtf"));
        list.Add(QStringLiteral("/tmp/b.txt"));
    }
    IniProfileStore store(path);
    RecentFileList list(&store);
    ASSERT_EQ(list.Count(), 2);
    // The path added first is now second, as the newest goes to the front. Its accented letters
    // must survive the trip through the file.
    EXPECT_EQ(list.At(1), QString::fromUtf8("/home/élève/Mon cartable/lecture.rtf"));
}

TEST(RecentFileListTest, SettingsStoreKeepsTheListUnderTheProfileKey) {
    QTemporaryDir dir;
    // Sends the settings to a temporary folder; the empty value at the end of the test takes this
    // back, as the folder is removed with the test.
    platform::SetSettingsFolder(dir.path().toStdString());
    {
        platform::SettingsStore kvx("Kvx");
        SettingsProfileStore store(kvx);
        RecentFileList list(&store);
        list.Add(QString::fromUtf8("/home/élève/dictée.rtf"));
        list.Add(QStringLiteral("/tmp/b.txt"));
        // Index 0 is the newest, b.txt; the older path moves up and must be rewritten as File1,
        // with File2 taken out of the store.
        list.Remove(0);
    }
    platform::SettingsStore kvx("Kvx");
    // Read without the list, to check the stored form: the text is kept in code page 1252, so the
    // expected UTF-8 text is converted before comparing.
    EXPECT_EQ(kvx.GetString("Recent File List", "File1"), platform::Utf8ToCp1252("/home/élève/dictée.rtf"));
    EXPECT_FALSE(kvx.Contains("Recent File List", "File2"));
    platform::SetSettingsFolder({});
}

namespace {

class TimedFrame : public MdiFrame {
public:
    std::vector<unsigned> ticks;

protected:
    void OnTimer(unsigned id) override {
        ticks.push_back(id);
        // The timer is killed from inside its own tick. Without this line it would fire again like
        // 245.
        if (id == 222) KillTimer(222);
    }
};

} // namespace

TEST_F(CommandMdiTest, FrameTimerFiresIsReArmedAndKilled) {
    TimedFrame frame;
    frame.SetTimer(222, 10);
    frame.SetTimer(245, 10);
    // Three ticks show that a timer repeats until it is killed; the wait also gives 222 ample time
    // to fire a second time if the kill had failed.
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return std::count(frame.ticks.begin(), frame.ticks.end(), 245u) >= 3; }));
    EXPECT_EQ(std::count(frame.ticks.begin(), frame.ticks.end(), 222u), 1) << "a one-shot branch kills itself";
    // Setting an id that is already running changes its period instead of adding a second timer;
    // the single kill below must silence it.
    frame.SetTimer(245, 40);
    EXPECT_EQ(frame.TimerPeriod(245), 40);
    frame.KillTimer(245);
    const auto count = frame.ticks.size();
    // 100 ms is more than two periods of 40 ms, so a timer still alive would have added ticks.
    tellaro_test::RunEventsFor(100);
    EXPECT_EQ(frame.ticks.size(), count);
}

TEST_F(CommandMdiTest, AcceleratorsSendTheirCommand) {
    TestFrame frame;
    frame.AddAccelerator(QKeySequence(QStringLiteral("Alt+Z")), kTakenByFrame);
    frame.show();
    frame.activateWindow();
    // Qt matches shortcuts of the active window, so the keys are not sent before the frame is
    // active.
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return frame.isActiveWindow(); }));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::AltModifier);
    // Keys go where a real key press would arrive, the focused widget, or the frame itself when
    // nothing has the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &frame;
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    EXPECT_EQ(log, std::vector<std::string>{Took("frame", kTakenByFrame)});
}
