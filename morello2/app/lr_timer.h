// LRTimer: a periodic timer that calls one function at a fixed period on a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The timer thread sleeps until the next due time (or until Stop wakes it); the callback runs on that thread,
// never on the main thread, so it must only do what is safe from another thread.
class LRTimer {
public:
    /// The name every timer thread carries (at most 15 characters, the system's limit).
    static constexpr const char* kThreadName = "lrtimer";
    using Callback = std::function<void(LRTimer*)>;

    LRTimer() = default;
    virtual ~LRTimer();
    LRTimer(const LRTimer&) = delete;
    LRTimer& operator=(const LRTimer&) = delete;

    // The period in milliseconds (default 1000); takes effect at the next Start.
    void SetPeriod(int milliseconds);
    int Period() const { return m_period; }

    // The function called at each period.
    void SetCallback(Callback callback);

    // Starts the timer thread (stopping a running one first); the first call comes one period after Start.
    void Start();

    // Ends the timer thread: once Stop returns no callback runs any more. Called from the callback itself, the
    // thread ends after the callback returns.
    void Stop();

    bool IsRunning() const { return m_running; }

protected:
    // The thread body: returns 0 after a normal stop, 1 when the timer could not run.
    virtual int Run();
    // Calls the callback with this timer, or writes "No callback function set\n" to the standard output.
    virtual void OnTimer();

private:
    int m_period = 1000;
    Callback m_callback;
    std::mutex m_callbackMutex;
    std::atomic<bool> m_running{false};
    std::atomic<unsigned> m_generation{0};
    std::thread m_thread;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::chrono::milliseconds m_runPeriod{1000};
};

// The process-wide timer of the on-screen keyboard: period 1000 ms, no callback, not running.
extern LRTimer g_keyboardTimer;
