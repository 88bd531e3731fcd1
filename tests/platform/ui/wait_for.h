// Helpers of the UI tests: waiting for a condition with the event loop running.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace uitest {

/// Runs the event loop until the condition holds or the bound passes; returns the condition's last value.
inline bool WaitFor(const std::function<bool()>& condition, int boundMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > boundMs) return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Windows closed with delete-on-close go only when deferred deletions run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace uitest
