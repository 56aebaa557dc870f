/*
 * Loads a requested voice file on a thread and plays it from the frame update. A joinable loader
 * means a load is running or waiting to be picked up; until it is joined, image belongs to the
 * thread.
 */
#include "flow/tutorial_voice.h"

#include "sound/sound_effect_manager.h"

namespace {
void JoinLoader(TutorialVoicePlayer& player) {
    if (player.loader.joinable()) player.loader.join();
}

void PlayLoaded(TutorialVoicePlayer& player) {
    JoinLoader(player);
    player.loaded = false;
    if (!player.image.Data()) return;
    player.voice = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    player.voice->volumeType = SeVolumeType_Voice;
    if (player.voice->LoadFromMemory(reinterpret_cast<const uint8_t*>(player.image.Data()), player.image.Size()))
        player.voice->PlayAtVoiceVolume();
}
}  // namespace

// Destroying a joinable std::thread ends the program, and the thread writes into this object.
TutorialVoicePlayer::~TutorialVoicePlayer() { JoinLoader(*this); }

void TutorialVoice_Update(TutorialVoicePlayer& player) {
    if (player.loader.joinable()) {
        if (player.loaded) PlayLoaded(player);
        return;
    }
    if (player.requested.empty() || player.requested == player.playing) return;
    if (player.voice) player.voice->StopNow();
    player.voice.reset();
    // Noted before the load, so an unreadable file is not retried every frame.
    player.playing = player.requested;
    const std::string path = player.playing + ".wav";
    player.loaded = false;
    // The path is captured by value; the player, by reference, must outlive the thread.
    player.loader = std::thread([&player, path] {
        player.image.Load(path.c_str());
        player.loaded = true;
    });
}

void TutorialVoice_Stop(TutorialVoicePlayer& player) {
    // Blocks until the file is read; joining first keeps the thread from setting loaded again
    // afterwards.
    JoinLoader(player);
    player.loaded = false;
    if (player.voice) player.voice->StopNow();
    player.voice.reset();
    player.playing.clear();
    player.requested.clear();
}
