// A bar that never takes the focus, under a real window manager: after real clicks and drags on it, the keys and
// the Ctrl shortcuts still reach the editor that had the focus.
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "support/bounded_wait.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using platform::ui::ControlKind;
using platform::ui::ControlTemplate;
using platform::ui::Dialog;
using platform::ui::DialogTemplate;
using tellaro_test::RunEventsFor;
using tellaro_test::WaitFor;

namespace {

constexpr int kButton = 10;

DialogTemplate BarTemplate() {
    DialogTemplate bar;
    bar.caption = QStringLiteral("Barre");
    ControlTemplate button;
    button.id = kButton;
    button.kind = ControlKind::PictureButton;
    button.width = 40;
    button.height = 40;
    bar.controls.push_back(button);
    return bar;
}

// The program's editor window: a text and a Ctrl+B command of the window.
class EditorWindow : public QWidget {
public:
    EditorWindow() {
        setWindowTitle(QStringLiteral("Editeur"));
        auto* layout = new QVBoxLayout(this);
        text = new QPlainTextEdit(this);
        layout->addWidget(text);
        auto* bold = new QAction(this);
        bold->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        addAction(bold);
        connect(bold, &QAction::triggered, this, [this] { ++shortcuts; });
        setGeometry(300, 300, 500, 300);
    }
    QPlainTextEdit* text = nullptr;
    int shortcuts = 0;
};

struct Gesture {
    const char* name;
    bool onButton;  ///< pressed on the picture button, else on an empty spot of the bar
    QPoint dragged; ///< where the pointer goes before the button comes up
    bool moves;     ///< the bar follows the pointer
};

void PrintTo(const Gesture& gesture, std::ostream* out) {
    *out << gesture.name;
}

class BarClicksTest : public ::testing::TestWithParam<Gesture> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        m_service = platform::input::CreateX11Input();
        ASSERT_NE(m_service, nullptr);
        editor.show();
        ASSERT_TRUE(WaitFor([this] { return editor.windowHandle() && editor.windowHandle()->isExposed(); }));
        // A window manager may refuse a program its own activation; asked as the user's pager, it gives it.
        ASSERT_TRUE(WaitFor([this] {
            m_service->ActivateWindow(editor.winId());
            return editor.isActiveWindow();
        }));
        editor.text->setFocus();
        bar.Create();
        bar.setWindowFlag(Qt::Tool, true);
        bar.SetStayOnTop(true);
        bar.SetNoActivate(true);
        bar.SetMovedByAnySpot(true);
        bar.resize(300, 60);
        bar.move(20, 20);
        bar.ShowNoActivate();
        ASSERT_TRUE(WaitFor([this] { return bar.windowHandle() && bar.windowHandle()->isExposed(); }));
        // The window manager puts its frame around the bar: the test goes on once the display and the program
        // agree on where the bar is.
        ASSERT_TRUE(WaitFor([this] { return BarOnScreen().isValid() && BarOnScreen() == BarAsSeen(); }))
            << "on the screen " << Describe(BarOnScreen()) << ", for the program " << Describe(BarAsSeen());
        bar.On(platform::ui::Notify::Clicked, kButton, [this] { ++clicks; });
        ASSERT_TRUE(editor.isActiveWindow());
    }
    void TearDown() override {
        bar.HideWindow();
        editor.hide();
    }
    // The bar's contents where the display has them, and where the program believes they are.
    QRect BarOnScreen() const { return m_service->WindowGeometry(bar.winId()); }
    QRect BarAsSeen() const { return QRect(bar.mapToGlobal(QPoint()), bar.size()); }
    static std::string Describe(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    }
    bool Types(const QString& letters) {
        const QString before = editor.text->toPlainText();
        for (const QChar letter : letters)
            m_service->TypeCharacter(letter.unicode());
        return WaitFor([&] { return editor.text->toPlainText() == before + letters; }, 3000);
    }
    bool Shortcut() {
        const int before = editor.shortcuts;
        m_service->SendKeyEvent(platform::input::vk::kControl, true);
        m_service->SendKeyEvent('B', true);
        m_service->SendKeyEvent('B', false);
        m_service->SendKeyEvent(platform::input::vk::kControl, false);
        return WaitFor([&] { return editor.shortcuts == before + 1; }, 3000);
    }

    std::unique_ptr<platform::input::InputService> m_service;
    EditorWindow editor;
    Dialog bar{BarTemplate()};
    int clicks = 0;
};

TEST_P(BarClicksTest, KeysAndShortcutsStillGoToTheEditor) {
    const Gesture& gesture = GetParam();
    ASSERT_TRUE(Types(QStringLiteral("ab")));
    QWidget* button = bar.Control(kButton);
    ASSERT_NE(button, nullptr);
    const QRect start = BarOnScreen();
    const QPoint press = start.topLeft() + (gesture.onButton ? button->mapTo(&bar, button->rect().center())
                                                             : QPoint(bar.width() - 20, bar.height() / 2));
    // The whole gesture reaches the display before the program reads any of it, as a quick click or tap does.
    m_service->MoveCursor({press.x(), press.y()});
    m_service->SendMouseButton(platform::input::kButtonLeft, true);
    if (!gesture.dragged.isNull()) {
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = press + gesture.dragged * step / 4;
            m_service->MoveCursor({at.x(), at.y()});
        }
    }
    m_service->SendMouseButton(platform::input::kButtonLeft, false);
    if (gesture.onButton) {
        EXPECT_TRUE(WaitFor([this] { return clicks == 1; }));
    }
    const QRect expected = start.translated(gesture.moves ? gesture.dragged : QPoint());
    if (gesture.moves) {
        EXPECT_TRUE(WaitFor([&] { return BarOnScreen() == expected; }));
    }
    RunEventsFor(200);
    EXPECT_EQ(clicks, gesture.onButton ? 1 : 0);
    EXPECT_EQ(BarOnScreen(), expected) << "the bar is at " << Describe(BarOnScreen());
    EXPECT_FALSE(bar.isActiveWindow());
    EXPECT_TRUE(Types(QStringLiteral("cd"))) << "typed after the bar: " << editor.text->toPlainText().toStdString();
    EXPECT_TRUE(Shortcut());
    EXPECT_TRUE(editor.isActiveWindow());
}

INSTANTIATE_TEST_SUITE_P(Gestures, BarClicksTest,
                         ::testing::Values(Gesture{"ButtonClicked", true, {}, false},
                                           Gesture{"EmptySpotClicked", false, {}, false},
                                           Gesture{"EmptySpotDragged", false, {60, 40}, true},
                                           Gesture{"ButtonDraggedOff", true, {0, 80}, false}),
                         [](const ::testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

} // namespace
