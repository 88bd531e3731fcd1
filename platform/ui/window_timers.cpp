// Timers by id on a window.
#include "platform/ui/window_timers.h"

#include <QTimer>

namespace platform::ui {
namespace {

// As with window timers, a shorter period is raised to this, so that a timer of 0 does not spin the loop.
constexpr int kMinimumTimerMs = 10;

} // namespace

WindowTimers::WindowTimers() = default;
WindowTimers::~WindowTimers() = default;

void WindowTimers::SetTimer(unsigned id, int periodMs) {
    auto& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        // The handler may kill or re-arm this very timer, or others: timers are stopped, never deleted,
        // while the program runs, so the object that emitted the tick outlives the handler.
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, id] { OnTimer(id); });
    }
    timer->start(std::max(kMinimumTimerMs, periodMs));
}

bool WindowTimers::KillTimer(unsigned id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end() || !it->second->isActive()) return false;
    it->second->stop();
    return true;
}

bool WindowTimers::IsTimerArmed(unsigned id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

int WindowTimers::TimerPeriod(unsigned id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive() ? it->second->interval() : -1;
}

void WindowTimers::KillAllTimers() {
    for (auto& [id, timer] : m_timers)
        timer->stop();
}

} // namespace platform::ui
