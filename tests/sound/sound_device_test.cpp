// The volume law, kind detection, whole-sound buffers from WAVE and Ogg
// images, and the ring of duplicate buffers.
#include "sound_test_support.h"

namespace {

// The expected values fit 3320 * log10(linear / 10000): 5000 gives -999, 10 gives -9960 and 1
// gives -13280. Zero and negative input is cut to -10000 instead, so the volumes 1 to 9 come out
// lower than silence itself. VolumesOneToNineKeepTheLevelTheBufferHad shows what a buffer does
// with such a value.
TEST(SoundVolume, LinearVolumesBecomeHundredthsOfADecibel) {
    const std::pair<int32_t, int32_t> cases[] = {{-5, -10000}, {0, -10000}, {1, -13280},  {5, -10959}, {10, -9960},
                                                 {5000, -999}, {9999, 0},   {10000, 0},   {20000, 0}};
    for (const auto& [linear, db] : cases) EXPECT_EQ(Snd_VolumeToDb(linear), db) << linear;
}

TEST(SoundKind, FirstBytesAndExtensions) {
    // Zero padding makes each text a full detection block, so a short one such as "ID3" can be
    // read to the end of the block. The terminator is not copied; the texts must fit in
    // kSoundDetectBytes.
    auto block = [](const char* text) {
        std::vector<uint8_t> bytes(kSoundDetectBytes, 0);
        std::memcpy(bytes.data(), text, std::strlen(text));
        return bytes;
    };
    // No data at all is a different answer from data of an unfamiliar kind: null gives Unreadable,
    // a readable "ID3" block gives Unknown.
    EXPECT_EQ(Sound_DetectKind(nullptr), SoundKind_Unreadable);
    EXPECT_EQ(Sound_DetectKind(block("OggS").data()), SoundKind_Ogg);
    EXPECT_EQ(Sound_DetectKind(block("RIFF....WAVEfmt ").data()), SoundKind_Wave);
    // A RIFF tag alone is not enough, since AVI files carry it too; the form type at byte 8 has to
    // be WAVE.
    EXPECT_EQ(Sound_DetectKind(block("RIFF....AVI LIST").data()), SoundKind_Unknown);
    EXPECT_EQ(Sound_DetectKind(block("ID3").data()), SoundKind_Unknown);

    const std::pair<int, const char*> extensions[] = {{1, "a.wav"}, {2, "a.ogg"}, {3, "a.msf"}, {4, "a.at3"},
                                                      {5, "a.at9"}, {6, "a.vag"}, {7, "a"},     {0, "a"}};
    // The extension is appended to what the path already holds. Kinds outside 1 to 6 must leave
    // the path untouched and answer 0, which the cases 7 and 0 pin on both sides of the range.
    for (const auto& [kind, expected] : extensions) {
        std::string path = "a";
        EXPECT_EQ(Sound_AppendKindExtension(kind, path), kind >= 1 && kind <= 6 ? 1 : 0) << kind;
        EXPECT_EQ(path, expected);
    }
}

class SoundDeviceTest : public SoundTest {};

TEST_F(SoundDeviceTest, DetectsTheKindOfGameFiles) {
    WriteGameFile("se/a.wav", MonoWave16(std::vector<int16_t>(100, 1)));
    WriteGameFile("se/b.ogg", MonoOgg(Chirp(4410)));
    // With 40 bytes the file exists but cannot fill the detection block, so it counts as
    // Unreadable, the same answer as for a missing file.
    WriteGameFile("se/short.wav", std::vector<uint8_t>(40, 'R'));
    EXPECT_EQ(Sound_DetectFileKind("se/a.wav"), SoundKind_Wave);
    // The file was written as se/b.ogg; a backslash and a capital letter in the asked path must
    // still reach it.
    EXPECT_EQ(Sound_DetectFileKind("se\\B.ogg"), SoundKind_Ogg);
    EXPECT_EQ(Sound_DetectFileKind("se/short.wav"), SoundKind_Unreadable);
    EXPECT_EQ(Sound_DetectFileKind("se/none.wav"), SoundKind_Unreadable);
}

TEST_F(SoundDeviceTest, AWaveBufferHoldsExactlyTheDataBytesAndPlaysThem) {
    // An odd count of 8-bit samples is deliberate. RIFF pads an odd chunk to an even length, and
    // the buffer must hold the 301 data bytes without the pad byte.
    std::vector<uint8_t> pcm(301);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t(128 + (i % 50));
    const std::vector<uint8_t> file = WaveWriter_Encode(AudioWaveFormat_Pcm(1, kTestRate, 8), pcm.data(), 301);
    std::unique_ptr<CDSoundBuffer> sound = device->CreateFromWave(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->size, 301u);
    EXPECT_EQ(sound->volume, 0) << "a fresh buffer is silent";
    EXPECT_EQ(sound->volumeDb, -10000);

    // Without this the buffer would still be at -10000 and the pulled samples would say nothing
    // about the data.
    sound->SetVolume(10000);
    sound->Replay();
    const std::vector<int16_t> out = PullLeft(400);
    // 8-bit PCM has its zero at 128, so byte 177 becomes 49 * 256 = 12544. The tolerance of 260 is
    // just over one 8-bit step.
    for (size_t i = 0; i < 301; ++i) EXPECT_NEAR(out[i], (int(pcm[i]) - 128) * 256, 260) << i;
    EXPECT_EQ(out[350], 0) << "a one-shot ends after its data";
    EXPECT_FALSE(sound->IsPlaying());

    const std::vector<uint8_t> text(200, 'x');
    EXPECT_FALSE(device->CreateFromWave(text.data(), uint32_t(text.size())));
    EXPECT_FALSE(device->CreateFromOgg(text.data(), uint32_t(text.size())));
}

TEST_F(SoundDeviceTest, AnOggBufferHoldsTheWholeDecodedStream) {
    const std::vector<uint8_t> image = MonoOgg(Chirp(8820));
    const std::vector<int16_t> decoded = DecodeOgg(image);
    std::unique_ptr<CDSoundBuffer> sound = device->CreateFromOgg(image.data(), uint32_t(image.size()));
    ASSERT_TRUE(sound);
    // 8820 mono samples of two bytes each make 17640 bytes: the stream is decoded to its full
    // length when the buffer is created, not while it plays.
    EXPECT_EQ(sound->size, 8820u * 2);
    sound->SetVolume(10000);
    sound->Replay();
    const std::vector<int16_t> out = PullLeft(8820);
    for (size_t i = 0; i < out.size(); i += 97) EXPECT_NEAR(out[i], decoded[i], 2) << i;
}

TEST_F(SoundDeviceTest, VolumesOneToNineKeepTheLevelTheBufferHad) {
    const std::vector<uint8_t> file = MonoWave16(std::vector<int16_t>(1000, 16000));
    std::unique_ptr<CDSoundBuffer> sound = device->CreateFromWave(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(sound);
    sound->SetVolume(5000);
    // The object records the new request, 5 and -10959, but the level underneath stays at the -999
    // set by 5000. The two therefore disagree after this call, and the output comes out at about
    // 5065 of 16000, not silent.
    sound->SetVolume(5);
    EXPECT_EQ(sound->volume, 5);
    EXPECT_EQ(sound->volumeDb, -10959);
    EXPECT_EQ(sound->buffer->Volume(), -999);
    sound->Play();
    EXPECT_NEAR(PullLeft(10)[5], 16000 * std::pow(10.0, -999 / 2000.0), 2);
}

TEST_F(SoundDeviceTest, TheThirtyThirdDuplicateReplacesTheFirst) {
    const std::vector<uint8_t> file = MonoWave16(std::vector<int16_t>(44100, 1000));
    std::unique_ptr<CDSoundBuffer> sound = device->CreateFromWave(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(sound);
    sound->SetVolume(10000);
    for (int i = 0; i < CDSoundDevice::kSlotCount; ++i) {
        int slot = -1;
        // The return value is the slot the next duplicate will take, while the out parameter names
        // the one just used. For i = 31 the return value wraps to 0 and slot is 31.
        EXPECT_EQ(device->PlayDuplicate(*sound, &slot), (i + 1) % 32);
        EXPECT_EQ(slot, i);
    }
    ASSERT_TRUE(device->slots[0] && device->slots[0]->IsPlaying());
    EXPECT_EQ(device->slots[0]->volumeDb, 0) << "duplicates copy the decibel volume";
    EXPECT_FALSE(sound->IsPlaying()) << "duplicates leave the source alone";
    // The level of 1000 keeps the sum of 32 duplicates at 32000, still inside the 16-bit range, so
    // a missing duplicate would show as a gap of 1000.
    EXPECT_NEAR(PullLeft(100)[50], 32 * 1000, 40) << "every duplicate sounds";

    int slot = -1;
    EXPECT_EQ(device->PlayDuplicate(*sound, &slot), 1);
    EXPECT_EQ(slot, 0);
    // The starting values differ from the expected ones, so a position that was never written
    // cannot pass.
    uint32_t restarted = 1, kept = 0;
    device->slots[0]->buffer->GetCurrentPosition(&restarted, nullptr);
    device->slots[1]->buffer->GetCurrentPosition(&kept, nullptr);
    EXPECT_EQ(restarted, 0u) << "slot 0 holds a new duplicate from the start";
    // Slot 1 has run through the 100 frames pulled above, at two bytes a frame, which gives 200.
    EXPECT_EQ(kept, 200u);

    device->ReleaseFinished();
    EXPECT_TRUE(device->slots[5]);
    // A full second lets even the restarted slot 0 reach its end; ReleaseFinished empties a slot
    // only once its duplicate has stopped, as slot 5 showed just before.
    PullLeft(44100);
    device->ReleaseFinished();
    for (const auto& duplicate : device->slots) EXPECT_FALSE(duplicate);
}

// A new primary format: the output runs at the new rate, and a sound made at
// that rate mixes sample for sample; a rate the output cannot take is refused
// and the old format stays.
TEST_F(SoundDeviceTest, ResettingThePrimaryAppliesTheStoredFormat) {
    const std::vector<int16_t> chirp = Chirp(2000, 22050);
    const std::vector<uint8_t> file = MonoWave16(chirp, 22050);
    std::unique_ptr<CDSoundBuffer> sound = device->CreateFromWave(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(sound);
    // SetPrimaryFormat only stores the request. The output changes in ResetPrimary, which answers
    // 1 when it took the format and 0 when it was refused. The sound was created before the change
    // and has to keep playing after it.
    device->SetPrimaryFormat(2, 22050, 16);
    ASSERT_EQ(device->ResetPrimary(), 1);
    EXPECT_EQ(device->rate, 22050);
    EXPECT_EQ(device->channels, 2);
    sound->SetVolume(10000);
    sound->Replay();
    const std::vector<int16_t> out = PullLeft(2000);
    for (size_t i = 0; i < out.size(); i += 37) EXPECT_NEAR(out[i], chirp[i], 2) << i;

    device->SetPrimaryFormat(2, 1, 16);
    EXPECT_EQ(device->ResetPrimary(), 0);
    // This asks the output itself, so it shows what is really running after the refusal, whatever
    // the device has stored.
    EXPECT_EQ(device->output->OutputFormat().rate, 22050u);
}

}  // namespace
