// Times a word prediction over the keystrokes of French prose, one letter at a time: the figures every
// prediction benchmark reports (keystrokes, mean and 99th percentile in microseconds).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace bench_prose {

inline double ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Types the words letter by letter, at most 10,000 keystrokes, calling `keystroke` with the text typed so far;
// `reset` runs before each pass. Sets the counters keystrokes, mean_us and p99_us (wall time), and p99_cpu_us
// (the thread's processor time, which a busy machine's waits for a processor leave out). With TELLARO_BENCH_SLOWEST=n,
// the n slowest keystrokes are printed with their processor time and the last letters typed.
template <typename Reset, typename Keystroke>
void TimeKeystrokes(benchmark::State& state, const std::vector<std::string>& words, Reset reset, Keystroke keystroke) {
    constexpr std::size_t kMostKeystrokes = 10000;
    std::vector<double> micros, cpuMicros;
    std::vector<std::pair<double, std::string>> slowest;
    const char* slowestSetting = std::getenv("TELLARO_BENCH_SLOWEST");
    const std::size_t slowestShown = slowestSetting ? std::strtoul(slowestSetting, nullptr, 10) : 0;
    for (auto _ : state) {
        micros.clear();
        cpuMicros.clear();
        slowest.clear();
        reset();
        std::string text;
        for (std::size_t w = 0; w < words.size() && micros.size() < kMostKeystrokes; ++w) {
            for (std::size_t i = 0; i <= words[w].size() && micros.size() < kMostKeystrokes; ++i) {
                const double cpuBegin = ThreadCpuMicros();
                const auto begin = std::chrono::steady_clock::now();
                const std::string typed = text + words[w].substr(0, i);
                keystroke(typed);
                const auto end = std::chrono::steady_clock::now();
                cpuMicros.push_back(ThreadCpuMicros() - cpuBegin);
                if (slowestShown > 0)
                    slowest.emplace_back(cpuMicros.back(), typed.substr(typed.size() > 40 ? typed.size() - 40 : 0));
                micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
            }
            text += words[w] + ' ';
        }
    }
    if (micros.empty()) return;
    std::sort(slowest.begin(), slowest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < slowest.size() && i < slowestShown; ++i)
        std::printf("%8.0f us  |%s|\n", slowest[i].first, slowest[i].second.c_str());
    double total = 0;
    for (double m : micros)
        total += m;
    std::sort(micros.begin(), micros.end());
    std::sort(cpuMicros.begin(), cpuMicros.end());
    state.counters["keystrokes"] = static_cast<double>(micros.size());
    state.counters["mean_us"] = total / static_cast<double>(micros.size());
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["p99_cpu_us"] = cpuMicros[cpuMicros.size() * 99 / 100];
}

} // namespace bench_prose
