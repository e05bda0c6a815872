#pragma once

#include <time.h>

#include <benchmark/benchmark.h>

// The CPU time the calling thread has spent, in milliseconds: set beside a run's wall time, what
// the program's own thread worked rather than waited for the web, the disk or other threads.
inline double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Adds up the calling thread's CPU time over the timed parts of a benchmark's iterations.
class ThreadCpu {
  public:
    void Start() { startedAt_ = ThreadCpuMilliseconds(); }
    void Stop() { spent_ += ThreadCpuMilliseconds() - startedAt_; }
    // The time per iteration, as counter `name` of `state`.
    void Report(benchmark::State& state, const char* name) const {
        state.counters[name] = benchmark::Counter(spent_, benchmark::Counter::kAvgIterations);
    }

  private:
    double startedAt_ = 0;
    double spent_ = 0;
};
