// A benchmark's figure beside its reference, measured in the same
// iterations turn about: on a shared machine whose speed drifts, the pair of
// one iteration saw the same load, so their ratio holds where the times do
// not. Measure and Reference each time one call; Report adds the reference's
// median time and the ratios (the median of the iterations' own ratios, and
// fastest over fastest) as the benchmark's counters.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class BenchReference {
public:
    template <typename Work>
    void Measure(Work&& work) {
        measured_.push_back(Time(work));
    }
    template <typename Work>
    void Reference(Work&& work) {
        reference_.push_back(Time(work));
    }
    // The last measured call's seconds, for the benchmark's manual time.
    double LastSeconds() const { return measured_.empty() ? 0.0 : measured_.back(); }
    double MedianSeconds() const { return Median(measured_); }

    // Counters "<name>_us" (the reference's median), "ratio_to_<name>" (the
    // median of measured over reference, iteration by iteration) and
    // "fastest_ratio_to_<name>".
    void Report(benchmark::State& state, const std::string& name) const {
        if (measured_.empty() || measured_.size() != reference_.size()) return;
        std::vector<double> ratios;
        for (size_t i = 0; i < measured_.size(); ++i)
            if (reference_[i] > 0) ratios.push_back(measured_[i] / reference_[i]);
        const double fastest = *std::min_element(reference_.begin(), reference_.end());
        state.counters[name + "_us"] = Median(reference_) * 1e6;
        state.counters["ratio_to_" + name] = Median(ratios);
        if (fastest > 0)
            state.counters["fastest_ratio_to_" + name] =
                *std::min_element(measured_.begin(), measured_.end()) / fastest;
    }

    // Two plain copies of `bytes` bytes: from into to and back.
    static void CopyTwice(uint8_t* from, uint8_t* to, size_t bytes) {
        std::memcpy(to, from, bytes);
        benchmark::ClobberMemory();
        std::memcpy(from, to, bytes);
        benchmark::ClobberMemory();
    }

private:
    template <typename Work>
    static double Time(Work& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    static double Median(std::vector<double> values) {
        if (values.empty()) return 0.0;
        const size_t middle = values.size() / 2;
        std::nth_element(values.begin(), values.begin() + ptrdiff_t(middle), values.end());
        return values[middle];
    }

    std::vector<double> measured_;
    std::vector<double> reference_;
};
