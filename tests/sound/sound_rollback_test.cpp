// A rollback as the sound hears it: a battle that plays sounds, fades them
// and draws from the global generator is saved, runs on, is loaded back and
// re-simulated. What comes out of the mix must be what a run without the
// rollback gives.
#include "sound_test_support.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "sound/sync_rand.h"

namespace {

constexpr int32_t kFrameSamples = kTestRate / 60;  // one display frame of the mix
constexpr const char* kList = "0";

class SoundRollbackTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        CSEff_ElementList* list = SoundEffect_GetManager().AddList(kList);
        ASSERT_TRUE(list);
        // Four different chirps a quarter of a second long, so plays overlap
        // and a sound started twice or cut short shows in the mix. Element 1
        // overlaps itself in duplicate slots.
        for (int n = 0; n < 4; ++n) {
            std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
            const std::vector<uint8_t> file = MonoWave16(Chirp(kTestRate / 4 + 97 * uint32_t(n)));
            ASSERT_EQ(element->LoadFromMemory(file.data(), uint32_t(file.size())), 1);
            element->type = n == 1 ? 1 : 0;
            list->SetElement(n, std::move(element));
        }
        SoundSetting_ApplySeVolume();
        SoundHistory_Enable();
        SoundBattle_Open();
        SyncRand_SeedGlobal(2024);
    }
    void TearDown() override {
        SoundEffect_GetManager().DropLists();
        SoundTest::TearDown();
    }

    // One battle frame: every frame draws the sound it plays (the frame and
    // the draw are the play's keys), and the sound effects fade down from
    // frame 5.
    void BattleFrame() {
        SoundBattle_BeginFrame();
        ++frame;
        if (frame == 5) SeFade_Start(0, 6, 30);
        const int32_t n = SyncRand_Next(4);
        SePlayRecord keys;
        keys.key0 = 6;
        keys.key1 = frame;
        keys.key2 = n;
        SoundEffect_GetManager().Play(kList, n, &keys);
        SoundBattle_EndFrame();
    }
    // The sound tail of the display frame, then what the output plays of it.
    void DisplayFrame(std::vector<int16_t>& heard) {
        SoundFrame_Tail();
        const std::vector<int16_t> mix = PullLeft(kFrameSamples);
        heard.insert(heard.end(), mix.begin(), mix.end());
    }

    // The battle state the sound takes part in: the frame, the generator and
    // the fades.
    std::vector<uint8_t> Save() const {
        std::vector<uint8_t> state(4 + kSyncRandSnapshotBytes + kSoundFadesSnapshotBytes);
        ByteWriter(state.data(), 4).BeI32(frame);
        size_t at = 4;
        at += SyncRandGenerators_Save(state.data() + at, state.size() - at);
        at += SoundFades_Save(state.data() + at, state.size() - at);
        EXPECT_EQ(at, state.size());
        return state;
    }
    void Load(const std::vector<uint8_t>& state) {
        frame = ByteReader(state.data(), 4).BeI32();
        size_t at = 4;
        at += SyncRandGenerators_Load(state.data() + at, state.size() - at);
        at += SoundFades_Load(state.data() + at, state.size() - at);
        EXPECT_EQ(at, state.size());
    }

    int32_t frame = 0;
};

TEST_F(SoundRollbackTest, ARollbackSoundsTheSameAsARunWithoutIt) {
    constexpr int32_t kSavedAt = 2, kRolledBack = 8, kLast = 24;
    std::vector<int16_t> reference;
    for (int32_t f = 1; f <= kLast; ++f) {
        BattleFrame();
        DisplayFrame(reference);
    }
    const auto loud = std::max_element(reference.begin(), reference.end());
    ASSERT_GT(*loud, 4000) << "the frames play sounds";

    // The same battle again from a fresh start. Once the frames since the
    // save have played, a late input makes the battle load the saved state
    // and re-simulate them before its next frame, within one display frame.
    TearDown();
    SetUp();
    frame = 0;
    std::vector<int16_t> heard;
    std::vector<uint8_t> saved;
    for (int32_t f = 1; f <= kLast; ++f) {
        if (frame == kSavedAt + kRolledBack) {
            Load(saved);
            SoundHistory_BeginResim(kRolledBack);
            for (int32_t k = 0; k < kRolledBack; ++k) BattleFrame();
            SoundHistory_EndResim();
        }
        BattleFrame();
        if (frame == kSavedAt) saved = Save();
        DisplayFrame(heard);
    }
    EXPECT_EQ(SoundHistory_RollbackCount(), 1);
    ASSERT_EQ(heard.size(), reference.size());
    size_t firstDifference = 0;
    while (firstDifference < heard.size() && heard[firstDifference] == reference[firstDifference]) ++firstDifference;
    EXPECT_EQ(firstDifference, heard.size()) << "the mix differs from display frame " << firstDifference / kFrameSamples;
}

}  // namespace
