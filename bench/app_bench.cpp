// The application's timer thread: how long Start and Stop take when the period is long (Stop must not wait it).
#include "morello2/app/lr_timer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LRTimerStopDuringALongPeriod(benchmark::State& state) {
    for (auto _ : state) {
        LRTimer timer;
        timer.SetPeriod(60 * 60 * 1000);
        timer.Start();
        timer.Stop();
    }
}
BENCHMARK(BM_LRTimerStopDuringALongPeriod)->Unit(benchmark::kMicrosecond);

} // namespace
