// Decoding what a looked-up player's record brings down in one frame: the
// 102,400 bytes of their online data, and an uploaded replay filling the
// 31,744-byte download buffer (its header read into a slot header, the body
// taken as it stands). Goal: both well under 2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "net/net_record_codec.h"
#include "net/online_record_fixture.h"
#include "online/dialogs/uploaded_replay.h"
#include "uploaded_replay_samples.h"

static void BM_DecodeOnlineData(benchmark::State& state) {
    std::vector<uint8_t> image(kNetSaveImageBytes);
    NetOnlineData_SaveWrite(PopulatedRecord(7), image.data());
    NetOnlineData record;
    std::string problem;
    for (auto _ : state) benchmark::DoNotOptimize(NetOnlineData_SaveRead(record, image.data(), image.size(), &problem));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}
BENCHMARK(BM_DecodeOnlineData)->Unit(benchmark::kMicrosecond);

static void BM_ReadUploadedReplay(benchmark::State& state) {
    // The largest body a slot holds, padded to the whole download buffer.
    const std::vector<uint8_t> sample = UploadedReplaySample_Make(kUploadedReplayVersion, UploadedSampleDamage::kNone);
    UploadedReplay read;
    UploadedReplay_Read(sample.data(), sample.size(), read);
    std::vector<uint8_t> body(kUploadedReplayBodyMax, 0x5A);
    std::vector<uint8_t> bytes = UploadedReplay_Write(read.header, body.data(), body.size());
    bytes.resize(kUploadedReplayMaxBytes, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(UploadedReplay_Read(bytes.data(), bytes.size(), read));
        benchmark::DoNotOptimize(read.header);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadUploadedReplay)->Unit(benchmark::kMicrosecond);
