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
    double ReferenceMedianSeconds() const { return Median(reference_); }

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

// Two plain copies of a buffer's first bytes, into a copy area and back: the
// reference a snapshot's save and load stand beside. The copy area starts at
// the same offset within a 64-byte line as the buffer: between buffers that
// differ there, the C library's copy of a long block runs up to ten times
// slower on some processors (the shared benchmark machine's among them), and
// the reference would then flatter what is measured beside it.
class PlainCopies {
public:
    PlainCopies(uint8_t* buffer, size_t bytes) : buffer_(buffer), bytes_(bytes), storage_(bytes + kLine) {
        const uintptr_t want = reinterpret_cast<uintptr_t>(buffer) % kLine;
        const uintptr_t have = reinterpret_cast<uintptr_t>(storage_.data()) % kLine;
        area_ = storage_.data() + (want + kLine - have) % kLine;
    }
    void Twice() {
        std::memcpy(area_, buffer_, bytes_);
        benchmark::ClobberMemory();
        std::memcpy(buffer_, area_, bytes_);
        benchmark::ClobberMemory();
    }

private:
    static constexpr uintptr_t kLine = 64;
    uint8_t* buffer_;
    size_t bytes_;
    std::vector<uint8_t> storage_;
    uint8_t* area_ = nullptr;
};
