// Timers by id: fire, re-arm restarts, kill, ids are per window.
#include "platform/ui/window_timers.h"
#include "support/bounded_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

#include <gtest/gtest.h>

#include <vector>

using namespace platform::ui;

namespace {

class Window : public WindowTimers {
public:
    std::vector<unsigned> ticks;
    std::function<void(unsigned)> onTick;
    int Count(unsigned id) const { return int(std::count(ticks.begin(), ticks.end(), id)); }

protected:
    void OnTimer(unsigned id) override {
        ticks.push_back(id);
        if (onTick) onTick(id);
    }
};

} // namespace

TEST(WindowTimersTest, FiresUntilKilled) {
    Window window;
    window.SetTimer(245, 10);
    EXPECT_TRUE(window.IsTimerArmed(245));
    EXPECT_EQ(window.TimerPeriod(245), 10);
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return window.Count(245) >= 3; }));
    EXPECT_TRUE(window.KillTimer(245));
    EXPECT_FALSE(window.KillTimer(245)) << "killing twice";
    EXPECT_FALSE(window.KillTimer(999)) << "an id never armed";
    const int after = window.Count(245);
    // A killed timer stays quiet while other work goes on.
    window.SetTimer(1, 5);
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return window.Count(1) >= 5; }));
    EXPECT_EQ(window.Count(245), after);
    EXPECT_EQ(window.TimerPeriod(245), -1);
}

TEST(WindowTimersTest, ArmingAnArmedIdRestartsIt) {
    Window window;
    window.SetTimer(7777, 300);
    QElapsedTimer clock;
    clock.start();
    // Re-armed again and again before it falls due, it never fires. On a loaded machine one pass of the loop
    // can outlast the period, and then the timer rightly fires: the check holds only when every re-arm came in
    // time.
    qint64 last = 0;
    qint64 longestGap = 0;
    while (clock.elapsed() < 900) {
        window.SetTimer(7777, 300);
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (longestGap < 250) {
        EXPECT_EQ(window.Count(7777), 0) << "longest gap between re-arms " << longestGap << " ms";
    }
    // Re-armed with another period, the new period holds.
    window.SetTimer(7777, 20);
    EXPECT_EQ(window.TimerPeriod(7777), 20);
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return window.Count(7777) >= 1; }));
    window.KillAllTimers();
    EXPECT_FALSE(window.IsTimerArmed(7777));
    window.SetTimer(5, 0);
    EXPECT_EQ(window.TimerPeriod(5), 10) << "a period of 0 does not spin the event loop";
    window.KillTimer(5);
}

TEST(WindowTimersTest, HandlerMayKillAndReArmTimers) {
    Window window;
    // One-shot timers kill themselves first, as the dispatcher's branches do, and may arm another.
    window.onTick = [&](unsigned id) {
        if (id == 222) {
            window.KillTimer(222);
            window.SetTimer(333, 5);
        }
        if (id == 333 && window.Count(333) == 2) window.KillTimer(333);
    };
    window.SetTimer(222, 5);
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return window.Count(333) == 2 && !window.IsTimerArmed(333); }));
    EXPECT_EQ(window.Count(222), 1);
}

TEST(WindowTimersTest, IdsArePerWindow) {
    Window a;
    Window b;
    a.SetTimer(1, 5);
    b.SetTimer(1, 5);
    a.KillTimer(1);
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return b.Count(1) >= 2; }));
    EXPECT_EQ(a.Count(1), 0);
    EXPECT_TRUE(b.IsTimerArmed(1));
}
