// The times of single runs that a benchmark keeps beside Google Benchmark's mean, reported as
// their median and 95th percentile in microseconds, and the clock of this thread's processor
// time that they may be taken on.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include <time.h>

// The processor time of this thread in seconds: the machine may be shared, and the time that
// others take from it would blur every figure taken on a wall clock.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class Timings {
public:
    void Add(std::chrono::duration<double> took) { _micros.push_back(took.count() * 1e6); }
    std::size_t Count() const { return _micros.size(); }

    // The time below which the share (0 to 1) of the runs took, the nearest run's; 0 without runs.
    double Percentile(double share) const
    {
        if (_micros.empty())
            return 0.0;
        std::vector<double> values = _micros;
        const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
        return values[index];
    }

    // The counters "<prefix>median_us" and "<prefix>p95_us".
    void Report(benchmark::State& state, const std::string& prefix = "") const
    {
        state.counters[prefix + "median_us"] = Percentile(0.5);
        state.counters[prefix + "p95_us"] = Percentile(0.95);
    }

private:
    std::vector<double> _micros;
};
