// Questions and file dialogs under a real window manager come above the program's own floating windows that stay
// on top (the suggestion list, the reading bar), which used to hide their text and their buttons.
#include "platform/input/input_service.h"
#include "platform/ui/dialog_service.h"
#include "support/bounded_wait.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using tellaro_test::WaitFor;

namespace {

// A floating window of the program over the middle of the screen, where dialogs open.
class FloatingWindow : public QWidget {
public:
    FloatingWindow() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
        setWindowTitle(QStringLiteral("Suggestions"));
        setGeometry(QApplication::primaryScreen()->geometry().adjusted(100, 100, -100, -100));
    }
};

class DialogsAboveTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::input::InstallDefaultInput();
        floating.show();
        ASSERT_TRUE(WaitFor([this] { return Shown(floating.winId()); }));
    }
    void TearDown() override { platform::input::InstallInput(nullptr); }

    static bool Shown(WId window) {
        const auto windows = platform::input::Input().TopLevelWindows();
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
    // Where a window stands among the shown windows, bottom to top; -1 when it is not shown.
    static int StackPlace(WId window) {
        const auto windows = platform::input::Input().TopLevelWindows();
        const auto it = std::find(windows.begin(), windows.end(), window);
        return it == windows.end() ? -1 : static_cast<int>(it - windows.begin());
    }
    // Once the dialog the call opens is shown, notes whether it lies above the floating window and closes it.
    void CheckWhenShown(const std::function<void()>& open) {
        bool checked = false;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !Shown(dialog->winId())) return;
            // The window manager stacks the new window in a moment.
            if (!WaitFor([&] { return StackPlace(dialog->winId()) > StackPlace(floating.winId()); }, 3000)) {
                ADD_FAILURE() << "the dialog lies under the floating window";
            }
            checked = true;
            poll.stop();
            dialog->reject();
        });
        poll.start();
        open();
        EXPECT_TRUE(checked) << "the dialog was not seen";
    }

    FloatingWindow floating;
    platform::ui::QtDialogService dialogs;
};

TEST_F(DialogsAboveTest, AQuestionComesAboveTheFloatingWindows) {
    CheckWhenShown([this] {
        platform::ui::MessageBoxRequest request;
        request.text = QStringLiteral("Le document a changé, voulez-vous l'enregistrer avant de le fermer ?");
        request.buttons = platform::ui::MessageButtons::YesNo;
        dialogs.ShowMessageBox(request);
    });
}

TEST_F(DialogsAboveTest, AFileDialogComesAboveTheFloatingWindows) {
    CheckWhenShown([this] {
        platform::ui::FileDialogRequest request;
        request.title = QStringLiteral("Ouvrir");
        request.initialFolder = QDir::tempPath();
        dialogs.ShowFileDialog(request);
    });
}

} // namespace
