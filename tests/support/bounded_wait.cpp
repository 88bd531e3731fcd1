// The one bounded wait of the tests.
#include "support/bounded_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <thread>

namespace tellaro_test {

// Polls a condition against a steady-clock deadline, handling Qt events between polls when it runs
// on the application's thread; the other functions here all end in this loop.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        // Asked once more, since the condition may have come true after the loop's own test.
        if (std::chrono::steady_clock::now() >= until) return condition();
        // Only the thread that owns the application may run its events.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // Sent by hand, because processEvents does not deliver deferred deletions.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool WaitFor(const std::function<bool()>& condition, int boundMs) {
    return WaitFor(condition, std::chrono::milliseconds(boundMs));
}

void RunEventsFor(std::chrono::milliseconds duration) {
    // A condition that never holds uses up the whole duration.
    WaitFor([] { return false; }, duration);
}

void RunEventsFor(int ms) {
    RunEventsFor(std::chrono::milliseconds(ms));
}

} // namespace tellaro_test
