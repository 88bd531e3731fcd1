// Timers by id on a window: SetTimer, KillTimer and the OnTimer handler.
#pragma once

#include <QObject>

#include <map>
#include <memory>

class QTimer;

namespace platform::ui {

/// Timers of one window, each named by an id the window chooses; the ids of one window are its own.
/// Every tick calls OnTimer(id) on the main thread. Ticks that fall due while a handler runs are not queued
/// up: at most one tick per id is pending, as with window timers.
class WindowTimers {
public:
    WindowTimers();
    virtual ~WindowTimers();
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    /// Arms timer id with a period in milliseconds (at least 10). Arming an armed id restarts it with the new
    /// period.
    void SetTimer(unsigned id, int periodMs);
    /// Stops timer id; an id that is not armed is ignored. Returns true when it was armed.
    bool KillTimer(unsigned id);
    /// True while timer id is armed.
    bool IsTimerArmed(unsigned id) const;
    /// The period of timer id, or -1 when it is not armed.
    int TimerPeriod(unsigned id) const;
    /// Stops every timer of the window.
    void KillAllTimers();

protected:
    /// Called at each tick of an armed timer.
    virtual void OnTimer(unsigned id) = 0;

private:
    std::map<unsigned, std::unique_ptr<QTimer>> m_timers;
};

} // namespace platform::ui
