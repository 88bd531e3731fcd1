// LRTimer: a thread that sleeps until each due time and calls the callback.
#include "morello2/app/lr_timer.h"

#include <cstdio>
#include <pthread.h>
#include <system_error>

LRTimer g_keyboardTimer;

LRTimer::~LRTimer() {
    Stop();
}

void LRTimer::SetPeriod(int milliseconds) {
    m_period = milliseconds;
}

void LRTimer::SetCallback(Callback callback) {
    std::lock_guard lock(m_callbackMutex);
    m_callback = std::move(callback);
}

void LRTimer::Start() {
    if (m_thread.joinable()) Stop();
    m_runPeriod = std::chrono::milliseconds(m_period > 0 ? m_period : 1);
    m_running = true;
    ++m_generation;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error& error) {
        m_running = false;
        std::printf("CreateThread failed (%d)\n", error.code().value());
    }
}

void LRTimer::Stop() {
    {
        // Under the lock, so a thread about to wait cannot miss the wake-up.
        std::lock_guard lock(m_wakeMutex);
        m_running = false;
    }
    m_wake.notify_all();
    if (!m_thread.joinable()) return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach(); // stopped from its own callback: it leaves its loop when the callback returns
    else
        m_thread.join();
}

int LRTimer::Run() {
    // A name of its own, so the timer's threads can be told apart from the program's others.
    pthread_setname_np(pthread_self(), kThreadName);
    // A thread stopped from its own callback may still be finishing it when Start runs again; the generation
    // tells it that it is no longer the timer's thread.
    const unsigned generation = m_generation;
    const auto period = m_runPeriod;
    auto stopped = [this, generation] { return !m_running || m_generation != generation; };
    auto due = std::chrono::steady_clock::now() + period;
    std::unique_lock lock(m_wakeMutex);
    while (!stopped()) {
        if (m_wake.wait_until(lock, due, stopped)) break;
        lock.unlock();
        OnTimer();
        lock.lock();
        // Keep the cadence; after a callback that overran whole periods, continue from now.
        due += period;
        const auto now = std::chrono::steady_clock::now();
        if (due <= now) due = now + period;
    }
    return 0;
}

void LRTimer::OnTimer() {
    Callback callback;
    {
        std::lock_guard lock(m_callbackMutex);
        callback = m_callback;
    }
    if (callback)
        callback(this);
    else
        std::fputs("No callback function set\n", stdout);
}
