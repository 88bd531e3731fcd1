// LRTimer: the period, one thread per timer, nothing after Stop, and no busy waiting between calls.
#include "morello2/app/lr_timer.h"
#include "support/bounded_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Records the time and thread of every call.
struct Recorder {
    std::mutex mutex;
    std::vector<Clock::time_point> times;
    std::set<std::thread::id> threads;

    LRTimer::Callback Callback() {
        return [this](LRTimer*) {
            std::lock_guard lock(mutex);
            times.push_back(Clock::now());
            threads.insert(std::this_thread::get_id());
        };
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return times.size();
    }
    // Waits, with a bound, until at least n calls happened.
    bool WaitFor(size_t n, std::chrono::milliseconds bound = 5000ms) {
        return tellaro_test::WaitFor([&] { return Count() >= n; }, bound);
    }
};

// The timer threads of the process, known by their name: other threads of the test program (a thread stopped
// from its own callback in an earlier test, the libraries' own) may come and go meanwhile.
int ThreadCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == LRTimer::kThreadName) ++count;
    }
    return count;
}

// A joined thread leaves /proc a moment after the join returns: wait, with a bound, for the count to settle on
// the expected value.
bool ThreadCountBecomes(int expected) {
    return tellaro_test::WaitFor([&] { return ThreadCount() == expected; }, 5s);
}

TEST(LRTimer, CallsComeAtThePeriodStartingOnePeriodAfterStart) {
    Recorder recorder;
    LRTimer timer;
    EXPECT_EQ(timer.Period(), 1000);
    timer.SetPeriod(40);
    timer.SetCallback(recorder.Callback());
    const auto start = Clock::now();
    timer.Start();
    ASSERT_TRUE(recorder.WaitFor(6));
    timer.Stop();

    std::lock_guard lock(recorder.mutex);
    // Never early: call k comes at least k periods after Start.
    for (size_t k = 0; k < recorder.times.size(); ++k)
        EXPECT_GE(recorder.times[k] - start, (k + 1) * 40ms) << k;
    // And not slower than the period by much (a loaded machine may delay a call, never by seconds).
    EXPECT_LT(recorder.times[5] - start, 6 * 40ms + 3000ms);
    EXPECT_EQ(recorder.threads.size(), 1u);
    EXPECT_EQ(recorder.threads.count(std::this_thread::get_id()), 0u);
}

TEST(LRTimer, DefaultPeriodIsOneSecond) {
    Recorder recorder;
    LRTimer timer;
    timer.SetCallback(recorder.Callback());
    const auto start = Clock::now();
    timer.Start();
    ASSERT_TRUE(recorder.WaitFor(1, 10000ms));
    timer.Stop();
    std::lock_guard lock(recorder.mutex);
    EXPECT_GE(recorder.times[0] - start, 1000ms);
}

TEST(LRTimer, StartingTwiceLeavesOneThreadAndStopEndsIt) {
    // The timers of the earlier tests have all been stopped: their threads leave /proc a moment later.
    ASSERT_TRUE(ThreadCountBecomes(0)) << ThreadCount() << " timer threads left from earlier tests";
    const int before = 0;
    Recorder recorder;
    LRTimer timer;
    timer.SetPeriod(20);
    timer.SetCallback(recorder.Callback());
    timer.Start();
    timer.Start();
    EXPECT_TRUE(ThreadCountBecomes(before + 1)) << ThreadCount() << " threads, " << before << " before";
    ASSERT_TRUE(recorder.WaitFor(3));
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_TRUE(ThreadCountBecomes(before)) << ThreadCount() << " threads, " << before << " before";

    // Once Stop has returned, no call comes any more.
    const size_t calls = recorder.Count();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(recorder.Count(), calls);
    timer.Stop(); // a second Stop is harmless
}

// A Stop that waited for the period to pass would run into the test's time-out; how fast it ends is measured in
// bench_app.
TEST(LRTimer, StopEndsAWaitAtOnce) {
    LRTimer timer;
    const int before = ThreadCount();
    timer.SetPeriod(60 * 60 * 1000);
    timer.Start();
    timer.Stop();
    EXPECT_TRUE(ThreadCountBecomes(before)) << "the timer's thread has ended";
}

TEST(LRTimer, PeriodChangesTakeEffectAtTheNextStart) {
    Recorder recorder;
    LRTimer timer;
    timer.SetCallback(recorder.Callback());
    timer.SetPeriod(20);
    timer.Start();
    timer.SetPeriod(60000); // not before the next start
    ASSERT_TRUE(recorder.WaitFor(2));
    timer.Stop();
}

TEST(LRTimer, StopFromTheCallbackAndRestart) {
    LRTimer timer;
    std::atomic<int> calls{0};
    timer.SetPeriod(10);
    timer.SetCallback([&calls](LRTimer* t) {
        ++calls;
        t->Stop();
    });
    timer.Start();
    const auto until = Clock::now() + 5s;
    while (calls < 1 && Clock::now() < until)
        std::this_thread::sleep_for(2ms);
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    const auto again = Clock::now() + 5s;
    while (calls < 2 && Clock::now() < again)
        std::this_thread::sleep_for(2ms);
    EXPECT_EQ(calls, 2);
    timer.Stop();
}

// Counts the calls while keeping what the timer does on each.
struct CountingTimer : LRTimer {
    std::atomic<int> ticks{0};
    void OnTimer() override {
        LRTimer::OnTimer();
        ++ticks;
    }
};

TEST(LRTimer, WithoutCallbackSaysSo) {
    CountingTimer timer;
    timer.SetPeriod(10);
    testing::internal::CaptureStdout();
    timer.Start();
    const auto until = Clock::now() + 5s;
    while (timer.ticks < 2 && Clock::now() < until)
        std::this_thread::sleep_for(2ms);
    timer.Stop();
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_GE(timer.ticks, 2);
    std::string expected;
    for (int i = 0; i < timer.ticks; ++i)
        expected += "No callback function set\n";
    EXPECT_EQ(out, expected);
}

TEST(LRTimer, WaitsWithoutKeepingACoreBusy) {
    Recorder recorder;
    LRTimer timer;
    timer.SetPeriod(50);
    timer.SetCallback(recorder.Callback());
    const std::clock_t cpuBefore = std::clock();
    timer.Start();
    ASSERT_TRUE(recorder.WaitFor(6));
    timer.Stop();
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    // About 300 ms passed; a polling loop would have used about that much processor time.
    EXPECT_LT(cpuSeconds, 0.1);
}

} // namespace
