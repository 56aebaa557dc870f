// Sound-effect elements: loading, the volume chain, fade-outs, and plays of
// the own buffer against duplicates.
#include "sound_test_support.h"

namespace {

// The tests load a sound of constant level, so a single pulled sample divided by 16000 gives the
// gain in force. The volume and play state can then be checked both in the fields and in the mixed
// output.
class SoundEffectElementTest : public SoundTest {
protected:
    // An element over a constant 16-bit mono sound of level 16000.
    std::unique_ptr<CSoundEffect_Element> LoadedElement(uint32_t frames = 4410) {
        std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
        const std::vector<uint8_t> file = MonoWave16(std::vector<int16_t>(frames, 16000));
        // A failed load is reported with EXPECT because googletest's ASSERT macros return without
        // a value and cannot stand in a function that returns one.
        EXPECT_EQ(element->LoadFromMemory(file.data(), uint32_t(file.size())), 1);
        return element;
    }
};

TEST_F(SoundEffectElementTest, VolumeScalesByTheElementVolumeTheTypeFadeAndTheFadeOut) {
    std::unique_ptr<CSoundEffect_Element> element = LoadedElement();
    // The element volume is a factor out of 10000, so a request of 10000 reaches the buffer as
    // 5000. The request itself is kept unscaled in requestedVolume, which lets later fades start
    // from it again.
    element->volume = 5000;
    element->SetVolume(10000);
    EXPECT_EQ(element->requestedVolume, 10000);
    EXPECT_EQ(element->buffer->volume, 5000);
    EXPECT_EQ(element->buffer->volumeDb, -999);
    element->Play(nullptr);
    EXPECT_NEAR(PullLeft(10)[5], 16000 * std::pow(10.0, -999 / 2000.0), 2);

    SeFade_Get(SeVolumeType_Effect)->current = 50;
    // The fade percentage enters when the volume is set, hence the repeated calls: 10000 * 5000 /
    // 10000 * 50 / 100 = 2500.
    element->SetVolume(10000);
    EXPECT_EQ(element->buffer->volume, 2500);
    element->nofade = 1;
    element->SetVolume(10000);
    EXPECT_EQ(element->buffer->volume, 5000) << "nofade ignores the type's fade";
    element->nofade = 0;
    element->volumeType = SeVolumeType_Voice;
    element->SetVolume(10000);
    EXPECT_EQ(element->buffer->volume, 5000) << "the voice fade is another one";
}

TEST_F(SoundEffectElementTest, AFadeOutAttenuatesForItsFramesLessOneThenStops) {
    std::unique_ptr<CSoundEffect_Element> element = LoadedElement(44100);
    element->SetVolume(9000);
    element->Play(nullptr);
    // Each step counts fadeRemaining down first and then scales by remaining / total: 9000 * 2 / 3
    // = 6000, then 9000 * 1 / 3 = 3000. At zero the sound stops and fadeTotal is cleared, while
    // requestedVolume keeps 9000 for the next play.
    element->fadeTotal = element->fadeRemaining = 3;
    element->FadeStep();
    EXPECT_EQ(element->buffer->volume, 6000);
    element->FadeStep();
    EXPECT_EQ(element->buffer->volume, 3000);
    EXPECT_TRUE(element->IsPlaying());
    element->FadeStep();
    EXPECT_FALSE(element->IsPlaying());
    EXPECT_EQ(element->fadeTotal, 0);
    EXPECT_EQ(element->requestedVolume, 9000);

    element->Play(nullptr);
    element->fadeTotal = element->fadeRemaining = 1;
    element->FadeStep();
    EXPECT_FALSE(element->IsPlaying()) << "a one-frame fade stops at once";
}

TEST_F(SoundEffectElementTest, TypeOnePlaysDuplicatesThatTheElementDoesNotSee) {
    std::unique_ptr<CSoundEffect_Element> element = LoadedElement(44100);
    element->type = 1;
    element->SetVolume(10000);
    // A play of type 1 goes through the device's ring of 32 slots, so the 33rd wraps round and
    // leaves nextSlot at 1.
    for (int i = 0; i < 33; ++i) element->Play(nullptr);
    EXPECT_EQ(device->nextSlot, 1);
    EXPECT_TRUE(device->slots[0]->IsPlaying());
    // IsPlaying looks at the element's own buffer, which a type 1 play never starts. Code that
    // must know whether such a sound is heard has to look at the device's slots.
    EXPECT_FALSE(element->IsPlaying());
    // One copy alone would give 16000; a higher sample proves that several are mixed.
    EXPECT_GT(PullLeft(10)[5], 16000);

    element->type = 0;
    element->Play(nullptr);
    EXPECT_TRUE(element->IsPlaying());
}

TEST_F(SoundEffectElementTest, APlayRecordOfTheHistoryLearnsItsDuplicateSlot) {
    std::unique_ptr<CSoundEffect_Element> element = LoadedElement();
    element->type = 1;
    SePlayRecord* record = element->history.Add(SePlayRecord{}, 0);
    // This play takes slot 0 without a record, so the record of the next play has to learn slot 1
    // and not merely the first slot.
    element->Play(nullptr);
    element->Play(record);
    EXPECT_EQ(record->hasSlot, 1);
    EXPECT_EQ(record->slot, 1);
}

TEST_F(SoundEffectElementTest, LoadingAddsTheWaveExtensionOnly) {
    const std::vector<uint8_t> wave = MonoWave16(std::vector<int16_t>(100, 1));
    WriteGameFile("se/foo.ogg", MonoOgg(Chirp(4410)));
    std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    EXPECT_EQ(element->Load("se/foo"), 0) << "an Ogg file of the same name is not tried";
    WriteGameFile("se/foo.wav", wave);
    EXPECT_EQ(element->Load("se/foo"), 1);
    EXPECT_EQ(element->GetSize(), 200u);
    EXPECT_EQ(element->buffer->loop, 0);

    WriteGameFile("se/tiny.wav", MonoWave16({1, 2, 3}));
    // Sound_DetectFileKind calls a file below its block size Unreadable. Loading must not depend
    // on that test, or very short sounds would be lost.
    EXPECT_EQ(element->Load("se/tiny"), 1) << "a sound shorter than the kind test's 64 bytes";
    EXPECT_EQ(element->GetSize(), 6u);

    WriteGameFile("se/bad.wav", std::vector<uint8_t>(100, 'x'));
    EXPECT_EQ(element->Load("se/bad"), 0);
    // The element still held the sound of se/tiny. A failed load drops it, so the element ends up
    // empty and does not keep the previous sound.
    EXPECT_FALSE(element->buffer);
    EXPECT_EQ(element->Play(nullptr), 1) << "an element without a sound plays nothing and succeeds";

    // An element made without a manager cannot load, even though se/foo.wav exists and loaded
    // above.
    std::unique_ptr<CSoundEffect_Element> orphan = CSoundEffect_Element::Create(nullptr);
    EXPECT_EQ(orphan->Load("se/foo"), 0);
}

}  // namespace
