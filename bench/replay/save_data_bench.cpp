// What a save costs the frame that starts it: the packed block packed and
// unpacked (goal: under 1 ms together), and SYS-DATA built and applied
// (goal: under 2 ms together). The records are attached first, as at a
// running game's save, so the unpack's re-checks read no file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/folders.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_buffer.h"
#include "training/training_settings.h"

namespace {
void StartSaveData() {
    std::string folder = (std::filesystem::temp_directory_path() / "talvorin-save-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return;
    Os_SetUserFolder(folder);
    SaveDataFiles_Reset();
    SaveDataFiles_LoadSettings();
    SaveDataFiles_LoadGroup();
    SaveDataFiles_LoadSound();
    TrainingSettings_Reset();
    SystemSave_Reset();
}

void BM_PackAndUnpack(benchmark::State& state) {
    StartSaveData();
    for (auto _ : state) {
        const std::vector<uint8_t> block = SaveDataBuffer_Pack();
        benchmark::DoNotOptimize(SaveDataBuffer_Unpack(block.data(), block.size()));
    }
}
BENCHMARK(BM_PackAndUnpack)->Unit(benchmark::kMicrosecond);

void BM_BuildAndApplySystemSave(benchmark::State& state) {
    StartSaveData();
    std::vector<uint8_t> image(kSystemSaveBytes);
    for (auto _ : state) {
        SystemSave_Build(image.data());
        benchmark::DoNotOptimize(SystemSave_Apply(image.data(), image.size()));
    }
}
BENCHMARK(BM_BuildAndApplySystemSave)->Unit(benchmark::kMicrosecond);
}  // namespace
