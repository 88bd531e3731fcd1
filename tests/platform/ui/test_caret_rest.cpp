// An idle application's caret stops blinking, and the next input gives it back its blink.
#include "platform/ui/caret_rest.h"
#include "support/bounded_wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace platform::ui;
using tellaro_test::WaitFor;

TEST(CaretRest, TheBlinkStopsWhenIdleAndComesBackWithTheNextInput) {
    QApplication::setCursorFlashTime(1000);
    QLineEdit field;
    LetTheCaretRestWhenIdle(50);
    ASSERT_TRUE(WaitFor([] { return QApplication::cursorFlashTime() == 0; }, 10000));

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&field, &key);
    EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
    // Idle again after that input: the blink stops again.
    ASSERT_TRUE(WaitFor([] { return QApplication::cursorFlashTime() == 0; }, 10000));

    // A flash time the desktop sets while the caret rests is the one kept.
    QApplication::setCursorFlashTime(800);
    QCoreApplication::sendEvent(&field, &key);
    EXPECT_EQ(QApplication::cursorFlashTime(), 800);

    // The other tests of this program keep their blink: the delay is pushed far away.
    LetTheCaretRestWhenIdle(24 * 3600 * 1000);
    QCoreApplication::sendEvent(&field, &key);
    EXPECT_EQ(QApplication::cursorFlashTime(), 800);
    QApplication::setCursorFlashTime(1000);
}
