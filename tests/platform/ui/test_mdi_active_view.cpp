// The active view of a shown MDI frame: activation, command routing and closing, also while the frame is not the
// active window (no window manager, or focus on another window).
#include "control_ids.h"
#include "platform/ui/command.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/mdi.h"
#include "support/bounded_wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// What the views did: the commands they received and their last activation state.
struct ViewLog {
    std::vector<std::string> commands;
    std::map<std::string, bool> active;
};
ViewLog* g_views = nullptr;

class NamedView : public QTextEdit, public View {
public:
    explicit NamedView(std::string name) : m_name(std::move(name)) {
        OnCommand(activecmd::kWhoTakesIt, [this] {
            if (g_views) g_views->commands.push_back(m_name);
        });
        OnUpdateCommand(activecmd::kWhoTakesIt, [](CommandUI& ui) { ui.Enable(true); });
    }
    QWidget* Widget() override { return this; }
    // The program's first view shows the frame once it is loaded, as the word processor does at start-up.
    void OnInitialUpdate() override {
        MdiFrame* frame = GetDocument() ? GetDocument()->Frame() : nullptr;
        if (!frame || !showsFrame) return;
        if (!frame->isVisible()) {
            frame->resize(640, 480);
            frame->show();
        }
        frame->ActivateView(this);
    }
    void OnActivateView(bool active) override {
        if (g_views) g_views->active[m_name] = active;
    }
    const std::string m_name;
    bool showsFrame = false;
};

class NamedFrame : public MdiFrame {
public:
    NamedFrame() {
        SetDocumentTemplate({[] { return std::make_unique<Document>(); },
                             [this](Document&) -> View* {
                                 auto* view = new NamedView("v" + std::to_string(++m_count));
                                 view->showsFrame = m_viewShowsFrame;
                                 return view;
                             },
                             {}});
        OnCommand(activecmd::kWhoTakesIt, [] {
            if (g_views) g_views->commands.push_back("frame");
        });
        // A field outside the tabs, as the word processor's font box.
        auto* bar = addToolBar(QStringLiteral("bar"));
        field = new QLineEdit;
        bar->addWidget(field);
    }
    QLineEdit* field = nullptr;
    int m_count = 0;
    bool m_viewShowsFrame = false;
};

class CommandState : public CommandElement {
public:
    int CommandId() const override { return activecmd::kWhoTakesIt; }
    void ApplyCommandState(const CommandUI& ui) override { enabled = ui.enabled() && *ui.enabled(); }
    bool enabled = false;
};

std::string NameOf(View* view) {
    auto* named = dynamic_cast<NamedView*>(view);
    return named ? named->m_name : std::string("none");
}

// How the frame comes on screen: before or after its first documents, with the focus on it or elsewhere.
struct Showing {
    bool documentsFirst;
    bool focusElsewhere;
    bool byFirstView = false;
};

void PrintTo(const Showing& s, std::ostream* out) {
    *out << (s.documentsFirst ? "documents first" : "shown first") << (s.focusElsewhere ? ", focus elsewhere" : "")
         << (s.byFirstView ? ", shown by the first view" : "");
}

class MdiActiveViewTest : public ::testing::TestWithParam<Showing> {
protected:
    void SetUp() override {
        g_views = &views;
        InstallFakeDialogs();
        frame.m_viewShowsFrame = GetParam().byFirstView;
        if (!GetParam().documentsFirst) Show();
    }
    // Shows the frame once (the tests call it after their first documents).
    void Show() {
        if (m_settled) return;
        m_settled = true;
        frame.resize(640, 480);
        frame.show();
        ASSERT_TRUE(tellaro_test::WaitFor([&] { return frame.isVisible(); }));
        // Let the platform deliver what it does on show (exposure, activation).
        tellaro_test::WaitFor([&] { return frame.isActiveWindow(); }, 500);
        if (GetParam().focusElsewhere) {
            // Focus on another top-level window: the MDI area then has no active sub-window of its own.
            elsewhere.resize(100, 100);
            elsewhere.show();
            elsewhere.activateWindow();
            tellaro_test::WaitFor([&] { return elsewhere.isActiveWindow(); }, 1000);
        }
    }
    void TearDown() override {
        frame.CloseAllDocuments(false);
        tellaro_test::RunEventsFor(20);
        g_views = nullptr;
    }

    // Sends the command and says who received it.
    std::string Receiver() {
        views.commands.clear();
        EXPECT_TRUE(frame.SendCommand(activecmd::kWhoTakesIt));
        return views.commands.empty() ? std::string("nobody") : views.commands.back();
    }

    ViewLog views;
    bool m_settled = false;
    NamedFrame frame;
    QWidget elsewhere;
};

} // namespace

TEST_P(MdiActiveViewTest, TheOnlyDocumentIsActiveOnceTheFrameIsShown) {
    Document* only = frame.NewDocument();
    ASSERT_NE(only, nullptr);
    Show();
    // Whatever the platform delivers after the show (activation of the window, of the area).
    tellaro_test::RunEventsFor(100);
    EXPECT_EQ(frame.ActiveDocument(), only);
    EXPECT_EQ(NameOf(frame.ActiveView()), "v1");
    EXPECT_EQ(Receiver(), "v1");
    EXPECT_TRUE(views.active["v1"]);
    frame.ActivateView(only->Views().front());
    EXPECT_EQ(Receiver(), "v1");

    CommandState state;
    frame.RegisterCommandElement(&state);
    frame.UpdateCommandUI();
    EXPECT_TRUE(state.enabled) << "the view's command is enabled";
    frame.UnregisterCommandElement(&state);
}

TEST_P(MdiActiveViewTest, EachActivatedChildGivesTheActiveViewAndDocument) {
    Document* first = frame.NewDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frame.ActiveDocument(), first);
    EXPECT_EQ(NameOf(frame.ActiveView()), "v1");
    Document* second = frame.NewDocument();
    ASSERT_NE(second, nullptr);
    Show();
    tellaro_test::RunEventsFor(50);
    EXPECT_EQ(frame.ActiveDocument(), second) << "a new document is the active one";
    EXPECT_EQ(Receiver(), "v2");

    // Activated through the layer and through the MDI area itself (what a click on a tab does).
    frame.ActivateView(first->Views().front());
    EXPECT_EQ(frame.ActiveDocument(), first);
    EXPECT_EQ(frame.ActiveChildFrame(), first->Views().front()->Frame());
    EXPECT_EQ(Receiver(), "v1");
    EXPECT_TRUE(views.active["v1"]);
    EXPECT_FALSE(views.active["v2"]);

    frame.MdiArea()->setActiveSubWindow(second->Views().front()->Frame());
    tellaro_test::RunEventsFor(50);
    EXPECT_EQ(frame.ActiveDocument(), second);
    EXPECT_EQ(NameOf(frame.ActiveView()), "v2");
    EXPECT_EQ(Receiver(), "v2");
    EXPECT_TRUE(views.active["v2"]);
    EXPECT_FALSE(views.active["v1"]);

    // The update handlers see the view: its command is enabled.
    CommandState state;
    frame.RegisterCommandElement(&state);
    frame.UpdateCommandUI();
    EXPECT_TRUE(state.enabled);
    frame.UnregisterCommandElement(&state);
}

TEST_P(MdiActiveViewTest, ClosingTheActiveChildMovesToTheOtherAndNoneLeftGivesNull) {
    Document* first = frame.NewDocument();
    Document* second = frame.NewDocument();
    ASSERT_TRUE(first && second);
    Show();
    frame.ActivateView(first->Views().front());
    ASSERT_EQ(frame.ActiveDocument(), first);

    // Closed by its tab (the child frame closes).
    first->Views().front()->Frame()->close();
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return frame.Documents().size() == 1; }));
    tellaro_test::RunEventsFor(50);
    EXPECT_EQ(frame.ActiveDocument(), second);
    EXPECT_EQ(NameOf(frame.ActiveView()), "v2");
    EXPECT_EQ(Receiver(), "v2");
    EXPECT_TRUE(views.active["v2"]);

    // Closed through the frame.
    Document* third = frame.NewDocument();
    ASSERT_EQ(frame.ActiveDocument(), third);
    ASSERT_TRUE(frame.CloseDocument(third, false));
    tellaro_test::RunEventsFor(50);
    EXPECT_EQ(frame.ActiveDocument(), second);
    EXPECT_EQ(Receiver(), "v2");

    ASSERT_TRUE(frame.CloseDocument(second, false));
    tellaro_test::RunEventsFor(50);
    EXPECT_EQ(frame.ActiveView(), nullptr);
    EXPECT_EQ(frame.ActiveDocument(), nullptr);
    EXPECT_EQ(frame.ActiveChildFrame(), nullptr);
    EXPECT_EQ(Receiver(), "frame");
}

// The active document fills its tab, also after the one before it was closed, however it was closed.
TEST_P(MdiActiveViewTest, TheNextDocumentFillsItsTabWhenTheActiveOneCloses) {
    Document* first = frame.NewDocument();
    Document* second = frame.NewDocument();
    Document* third = frame.NewDocument();
    ASSERT_TRUE(first && second && third);
    Show();
    auto activeFillsItsTab = [&] {
        Document* active = frame.ActiveDocument();
        return active && active->Views().front()->Frame()->isMaximized();
    };
    ASSERT_TRUE(tellaro_test::WaitFor(activeFillsItsTab));
    ASSERT_EQ(frame.ActiveDocument(), third);
    ASSERT_TRUE(frame.CloseDocument(third, false));
    tellaro_test::RunEventsFor(50);
    EXPECT_TRUE(tellaro_test::WaitFor(activeFillsItsTab));
    second->Views().front()->Frame()->close();
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return frame.Documents().size() == 1; }));
    tellaro_test::RunEventsFor(50);
    EXPECT_TRUE(tellaro_test::WaitFor(activeFillsItsTab));
}

TEST_P(MdiActiveViewTest, AnOpenedDocumentIsActiveAndReopeningActivatesIt) {
    Document* a = frame.OpenDocument(QStringLiteral("/tmp/active-a.rtf"));
    Document* b = frame.OpenDocument(QStringLiteral("/tmp/active-b.rtf"));
    ASSERT_TRUE(a && b);
    Show();
    EXPECT_EQ(frame.ActiveDocument(), b);
    EXPECT_EQ(frame.OpenDocument(QStringLiteral("/tmp/active-a.rtf")), a);
    EXPECT_EQ(frame.ActiveDocument(), a);
    EXPECT_EQ(Receiver(), "v1");
}

INSTANTIATE_TEST_SUITE_P(Showing, MdiActiveViewTest,
                         ::testing::Values(Showing{false, false}, Showing{false, true}, Showing{true, false},
                                           Showing{true, true}, Showing{true, false, true}, Showing{true, true, true}),
                         [](const auto& info) {
                             return std::string(info.param.documentsFirst ? "DocumentsFirst" : "ShownFirst") +
                                    (info.param.focusElsewhere ? "FocusElsewhere" : "FrameActive") +
                                    (info.param.byFirstView ? "ByFirstView" : "");
                         });
