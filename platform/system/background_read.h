// A reading done on a thread of its own while the program goes on; every use of what it fills waits for it.
#pragma once

#include <future>
#include <utility>

namespace platform {

// One reading at a time: Start waits for the one before, Wait returns once the reading ended (at once when
// none runs). Started, waited for and destroyed on one thread (the main thread); only the work runs elsewhere,
// and nothing else may touch what it fills until Wait returned.
class BackgroundRead {
public:
    template <class Work> void Start(Work&& work) {
        Wait();
        m_pending = std::async(std::launch::async, [w = std::forward<Work>(work)]() mutable { w(); });
    }
    void Wait() {
        if (m_pending.valid()) m_pending.get();
    }

private:
    std::future<void> m_pending;
};

} // namespace platform
