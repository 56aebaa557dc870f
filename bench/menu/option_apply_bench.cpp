// Option_ApplySettings runs every frame of the options scene: with 500
// loaded sound elements (a full menu and battle set) it should stay under
// 20 microseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gfx/wave_writer.h"
#include "menu/menu_shell_hooks.h"
#include "menu/option_apply.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_format.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "sound/bgm_player.h"
#include "sound/sound_device.h"
#include "sound/sound_effect_manager.h"

namespace {
constexpr int32_t kElements = 500;

// A tenth of a second of quiet 16-bit mono at 22050 Hz.
std::vector<uint8_t> QuietWave() {
    const std::vector<uint8_t> pcm(2205 * 2, 0);
    return WaveWriter_Encode(AudioWaveFormat_Pcm(1, 22050, 16), pcm.data(), uint32_t(pcm.size()));
}

void BM_OptionApplySettings(benchmark::State& state) {
    AudioDeviceConfig config;
    config.mode = AudioOutputMode::Pull;
    if (Sound_Init(config) != 1) {
        state.SkipWithError("no sound device");
        return;
    }
    Menu_InstallSettingServices();
    SaveDataFiles_Reset();
    SystemSave_Reset();
    CSEff_ElementList* list = SoundEffect_GetManager().AddList("bench_se");
    const std::vector<uint8_t> wave = QuietWave();
    for (int32_t n = 0; n < kElements; ++n) {
        std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
        element->volumeType = n % 2;
        if (!element->LoadFromMemory(wave.data(), uint32_t(wave.size()))) {
            state.SkipWithError("an element did not load");
            break;
        }
        list->SetElement(n, std::move(element));
    }
    for (auto _ : state) Option_ApplySettings();
    SoundEffect_GetManager().RemoveList("bench_se");
    Sound_Shutdown();
}
BENCHMARK(BM_OptionApplySettings);
}  // namespace
