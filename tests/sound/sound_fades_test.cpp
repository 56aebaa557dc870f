// The fades: their linear steps, their snapshot (the battle state's sound
// section) and the settings' volumes they scale.
#include "sound_test_support.h"

#include "files/byte_order.h"

namespace {

// Records current after each of count steps and, if asked, what Step answered, so a whole fade can
// be compared as one list.
std::vector<int32_t> Steps(CSoundProc_Fade& fade, int count, std::vector<bool>* moved = nullptr) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) {
        const bool m = fade.Step();
        if (moved) moved->push_back(m);
        values.push_back(fade.current);
    }
    return values;
}

TEST(SoundFade, StepsRunALineFromTheStartToTheTarget) {
    struct Case {
        const char* name;
        int32_t from, frames, target;
        std::vector<int32_t> currents;
        std::vector<bool> moved;
    };
    // The values fit target + (start - target) * remaining / total, taken before remaining is
    // counted down. The first step therefore still gives the start value, and a fade of 4 frames
    // needs 5 steps to arrive. Step answers true while current was not yet at the target when it
    // was called, so the arriving step is true and the next one false.
    const Case cases[] = {
        {"four frames down to 0", 100, 4, 0, {100, 75, 50, 25, 0, 0}, {true, true, true, true, true, false}},
        {"no frames: the next step jumps", 100, 0, 40, {40, 40}, {true, false}},
        {"up again from 20 over 3", 20, 3, 80, {20, 40, 60, 80, 80}, {true, true, true, true, false}},
        {"already there", 100, 5, 100, {100}, {false}},
    };
    for (const Case& c : cases) {
        CSoundProc_Fade fade;
        fade.current = c.from;
        fade.Start(c.frames, c.target);
        std::vector<bool> moved;
        EXPECT_EQ(Steps(fade, int(c.currents.size()), &moved), c.currents) << c.name;
        EXPECT_EQ(moved, c.moved) << c.name;
    }

    CSoundProc_Fade fade;
    // Start limits its input: negative frames count as 0, and the target is held within 0 to 100.
    fade.Start(-5, 150);
    EXPECT_EQ(fade.target, 100);
    EXPECT_EQ(fade.total, 0);
    EXPECT_EQ(fade.remaining, 0);
    fade.Start(3, -20);
    EXPECT_EQ(fade.target, 0);
}

TEST(SoundFade, ASavedFadeContinuesTheSameLineAfterLoading) {
    CSoundProc_Fade fade;
    fade.Start(10, 30);
    // Four steps leave 6 of the 10 frames and current at 30 + 70 * 7 / 10 = 79. The next value,
    // 72, can only be found from start, total and remaining, which is why the snapshot has to hold
    // more than current and target.
    Steps(fade, 4);
    uint8_t saved[kFadeSnapshotBytes];
    ASSERT_EQ(fade.Save(saved, sizeof saved), kFadeSnapshotBytes);
    const std::vector<int32_t> line = Steps(fade, 8);

    CSoundProc_Fade loaded;
    ASSERT_EQ(loaded.Load(saved, sizeof saved), kFadeSnapshotBytes);
    EXPECT_EQ(loaded.remaining, 6);
    EXPECT_EQ(loaded.total, 10);
    EXPECT_EQ(loaded.start, 100);
    EXPECT_EQ(Steps(loaded, 8), line);

    // A buffer one byte short is refused with 0 in both directions.
    EXPECT_EQ(fade.Save(saved, kFadeSnapshotBytes - 1), 0u);
    EXPECT_EQ(loaded.Load(saved, kFadeSnapshotBytes - 1), 0u);
}

class SoundFadesTest : public SoundTest {};

TEST_F(SoundFadesTest, TheSoundSectionHoldsTheBgmFadeThenEachEffectFadeWithItsId) {
    BgmFade_Get() = {1, 2, 3, 4, 5};
    *SeFade_Get(0) = {11, 12, 13, 14, 15};
    *SeFade_Get(1) = {21, 22, 23, 24, 25};
    // The extra four bytes show that Save answers the bytes it needs, not the size of the buffer
    // it was given.
    uint8_t section[kSoundFadesSnapshotBytes + 4] = {};
    ASSERT_EQ(kSoundFadesSnapshotBytes, 68u);
    ASSERT_EQ(SoundFades_Save(section, sizeof section), 68u);
    // The layout is big-endian 32-bit words: five for the BGM fade, then an id and five words for
    // each of the two effect fades, so 20 + 2 * 24 = 68 bytes.
    const int32_t expected[17] = {1, 2, 3, 4, 5, 0, 11, 12, 13, 14, 15, 1, 21, 22, 23, 24, 25};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(int32_t(Be_ReadU32(section + 4 * i)), expected[i]) << "word " << i;

    // The live fades are reset first, so the values compared below must come from the section.
    BgmFade_Get().Reset();
    SeFade_ResetAll();
    ASSERT_EQ(SoundFades_Load(section, 68), 68u);
    EXPECT_EQ(BgmFade_Get(), (CSoundProc_Fade{1, 2, 3, 4, 5}));
    EXPECT_EQ(*SeFade_Get(1), (CSoundProc_Fade{21, 22, 23, 24, 25}));
    EXPECT_EQ(SoundFades_Load(section, 67), 0u) << "a section cut short is not read";

    uint8_t changed = 0;
    // The effect fades begin after the 20 bytes of the BGM fade. The flag compares the loaded
    // values with the live ones, which the full load has just made equal.
    EXPECT_EQ(SeFade_LoadAll(section + 20, 48, &changed), 48u);
    EXPECT_EQ(changed, 0) << "the same fades again";
    Be_WriteU32(section + 44, 77);  // fade 1's id only
    EXPECT_EQ(SeFade_LoadAll(section + 20, 48, &changed), 48u);
    EXPECT_EQ(changed, 0) << "ids are not compared";
    // Fade 1 starts at 20 + 24 = 44; its id takes 4 bytes and current is the fifth value, so it
    // lies at 44 + 4 + 16 = 64.
    Be_WriteU32(section + 64, 26);  // fade 1's current
    SeFade_LoadAll(section + 20, 48, &changed);
    EXPECT_EQ(changed, 1);
}

TEST_F(SoundFadesTest, SettingsBecomeVolumesThatTheEffectFadesScale) {
    struct Case {
        // The product is cut to a whole percent before it is scaled by 100: 50 and 33 give 16.5,
        // then 16, then 1600 and not 1650. A master of 300 still ends at 10000.
        int32_t master, percent, volume;
    } cases[] = {{90, 70, 6300}, {100, 100, 10000}, {0, 100, 0}, {100, 0, 0}, {50, 33, 1600}, {300, 100, 10000}};
    for (const Case& c : cases) EXPECT_EQ(SoundSetting_LinearVolume(c.percent, c.master), c.volume) << c.master;

    SoundSetting_Get() = {90, 70, 80, 60};
    SoundSetting_ApplySeVolume();
    // The master scales both types: 90 * 80 gives 7200 for effects and 90 * 60 gives 5400 for
    // voices.
    EXPECT_EQ(SoundEffect_GetTypeVolume(SeVolumeType_Effect), 7200);
    EXPECT_EQ(SoundEffect_GetTypeVolume(SeVolumeType_Voice), 5400);

    // A sound-effect fade scales every element once the fades step.
    std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    const std::vector<uint8_t> wave = MonoWave16(std::vector<int16_t>(4410, 1000));
    ASSERT_EQ(element->LoadFromMemory(wave.data(), uint32_t(wave.size())), 1);
    CSEff_ElementList* list = SoundEffect_GetManager().AddList("fade_se");
    CSoundEffect_Element* raw = element.get();
    list->SetElement(0, std::move(element));
    SoundSetting_Get() = {100, 100, 100, 100};
    SoundSetting_ApplySeVolume();
    EXPECT_EQ(raw->buffer->volume, 10000);
    // The percentages run 100, 75, 50, so the first step leaves the volume unchanged.
    // SoundFades_Step passes each new percentage on to the elements' buffers without another
    // SetVolume from the caller.
    SeFade_Start(SeVolumeType_Effect, 2, 50);
    SoundFades_Step();
    EXPECT_EQ(raw->buffer->volume, 10000);
    SoundFades_Step();
    EXPECT_EQ(raw->buffer->volume, 7500);
    SoundFades_Step();
    EXPECT_EQ(raw->buffer->volume, 5000);
}

}  // namespace
