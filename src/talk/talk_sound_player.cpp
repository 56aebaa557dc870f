/*
 * Plays one streamed sound per player and scales it by three factors: the play volume, the option
 * volume of its kind, and a level that fades move. Opening a sound replaces the current stream,
 * StartAt sets the level and starts it, and FadeStep, called once a frame, walks the level to its
 * goal and may then stop the sound. The factors reach the buffer through Apply, so code that
 * writes one of them directly has to call it afterwards. A new player has full category volume
 * until RefreshVolume or SetCategoryVolume sets another.
 */
#include "talk/talk_sound_player.h"

#include <algorithm>
#include <initializer_list>

#include "files/dx_file.h"
#include "sound/bgm_player.h"
#include "sound/bgm_table.h"
#include "sound/sound_device.h"
#include "sound/sound_effect_element.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_settings.h"
#include "sound/stream_buffer.h"

namespace {

constexpr int32_t kFullLevel = 10000;

}  // namespace

CSoundStreamPlay::CSoundStreamPlay() = default;

CSoundStreamPlay::~CSoundStreamPlay() = default;

void CSoundStreamPlay::ResetVolumes() {
    categoryVolume = kFullLevel;
    playVolume = kFullLevel;
    Apply();
}

void CSoundStreamPlay::ReleaseBuffer() {
    buffer.reset();
    playing = 0;
}

int32_t CSoundStreamPlay::EffectiveVolume() const {
    // Each product is taken in 64 bits before its division. Play volume 10000, category 5000 and
    // level 8000 give 5000 after the first division and 4000 after the second.
    return int32_t(int64_t(int64_t(playVolume) * categoryVolume / kFullLevel) * level / kFullLevel);
}

void CSoundStreamPlay::Apply() {
    if (buffer) buffer->SetVolume(EffectiveVolume());
}

CTalkSoundPlayer::~CTalkSoundPlayer() { stream.ReleaseBuffer(); }

void CTalkSoundPlayer::RefreshVolume() {
    // This also puts the play volume back to full, but leaves the level alone, so a running fade
    // goes on from where it is.
    stream.ResetVolumes();
    stream.categoryVolume = CategoryVolume();
    stream.Apply();
}

bool CTalkSoundPlayer::PlayFile(const std::string& path, double loopSeconds, int32_t loop, int32_t percent) {
    if (!OpenFile(path, loopSeconds, loop)) return false;
    return StartAt(percent);
}

bool CTalkSoundPlayer::OpenFile(const std::string& path, double loopSeconds, int32_t loop) {
    // Stop may leave a buffer it did not start untouched, so the release follows in any case. Both
    // come before the device check, which means a failed open still ends the old sound.
    Stop();
    ReleaseBuffer();
    stream.fadeState = 0;
    stream.level = kFullLevel;
    stream.playVolume = kFullLevel;
    stream.Apply();
    stream.fileKind = -1;
    CDSoundDevice* device = Sound_GetDevice();
    if (!device) return false;
    for (int kind : {SoundKind_Wave, SoundKind_Ogg}) {
        std::string candidate = path;
        Sound_AppendKindExtension(kind, candidate);
        // The 1 is for the terminator, so 259 characters still fit. A path that is too long ends
        // the search instead of moving on to the next extension.
        if (candidate.size() + 1 > kTalkSoundPathCapacity) return false;
        const char* resolved = Sound_ResolvePath(candidate.c_str());
        if (!DxFile_Exists(resolved)) continue;
        stream.buffer = device->OpenStream(resolved, kind, segmentSeconds_);
        // Only a missing file leads on to the next extension; one that exists but does not open
        // ends the attempt.
        if (!stream.buffer) return false;
        stream.fileKind = kind;
        stream.buffer->SetLoopStart(loopSeconds);
        stream.buffer->sourceLoop = loop != 0 ? 1 : 0;
        return true;
    }
    return false;
}

bool CTalkSoundPlayer::StartAt(int32_t percent) {
    stream.stopAfterFade = 0;
    stream.fadeState = 0;
    // Percent becomes the 0-10000 scale: 80 gives 8000. Any earlier fade is wiped with it, or the
    // next FadeStep would move the level away again.
    stream.level = stream.fadeStart = percent * 100;
    stream.fadeEnd = stream.fadeCounter = stream.fadeDuration = 0;
    stream.Apply();
    if (stream.buffer) {
        // The buffer is started silent and gets its real volume from the Apply below, once it is
        // running.
        stream.buffer->SetVolume(0);
        stream.buffer->Start(0.0);
        stream.buffer->Replay();
        stream.playing = 1;
        stream.Apply();
    }
    // Also reached without a buffer, so the result does not tell whether anything is heard.
    return true;
}

bool CTalkSoundPlayer::PlaySE(const char* name, int32_t loop, int32_t percent) {
    return PlayFile(std::string("se/") + (name ? name : ""), 0.0, loop, percent);
}

bool CTalkSoundPlayer::PlayVoice(const char* name, int32_t percent) {
    return PlayFile(std::string("se/talk/") + (name ? name : ""), 0.0, 0, percent);
}

bool CTalkSoundPlayer::OpenBGMNumber(int32_t number) {
    std::string path;
    double loopSeconds = 0.0;
    int loop = 0;
    Bgm_GetFilePath(number, path, &loopSeconds, &loop);
    // A number without a path still silences the channel, as a failed OpenFile does.
    if (path.empty()) {
        Stop();
        ReleaseBuffer();
        return false;
    }
    return OpenFile(path, loopSeconds, loop);
}

bool CTalkSoundPlayer::PlayBGMNumber(int32_t number, int32_t percent) {
    return OpenBGMNumber(number) && StartAt(percent);
}

void CTalkSoundPlayer::FadeTo(int32_t fromPercent, int32_t toPercent, int32_t frames, int32_t stopAfter) {
    stream.fadeState = 1;
    // Taking the current level lets a new fade pick up in the middle of an old one without a jump.
    stream.fadeStart = fromPercent == -1 ? stream.level : fromPercent * 100;
    stream.level = stream.fadeStart;
    stream.fadeEnd = toPercent * 100;
    stream.fadeCounter = 0;
    stream.fadeDuration = frames;
    stream.stopAfterFade = stopAfter;
    stream.Apply();
    // A fade of no frames is at its end level now rather than dividing by
    // its length at the next step.
    if (frames <= 0) FadeStep();
}

void CTalkSoundPlayer::SetCategoryVolume(int32_t volume) {
    stream.categoryVolume = volume;
    stream.Apply();
}

int32_t CTalkSoundPlayer::Stop() {
    stream.fadeState = 0;
    // Forgetting the pause here is what keeps a later Resume from reviving a stopped sound.
    paused = false;
    if (!stream.buffer || !stream.buffer->IsPlaying()) return 0;
    if (!stream.playing) return 1;
    stream.buffer->Stop();
    stream.playing = 0;
    stream.Apply();
    return 0;
}

void CTalkSoundPlayer::FadeStep() {
    if (stream.fadeState != 1) return;
    // The counter moves before the level is computed, so the first step already changes it. From
    // 10000 to 0 over 4 frames the levels are 7500, 5000, 2500 and 0, and the last step lands
    // exactly on fadeEnd.
    if (stream.fadeCounter < stream.fadeDuration) ++stream.fadeCounter;
    if (stream.fadeCounter >= stream.fadeDuration) {
        stream.fadeState = 0;
        stream.fadeCounter = std::max(stream.fadeDuration, 0);
    }
    stream.level = stream.fadeDuration > 0
                       ? stream.fadeStart + int32_t(int64_t(stream.fadeEnd - stream.fadeStart) * stream.fadeCounter /
                                                    stream.fadeDuration)
                       : stream.fadeEnd;
    stream.Apply();
    // Comes after the state is cleared and the end level applied, so the stop happens once, on the
    // step that finishes the fade.
    if (stream.fadeState == 0 && stream.stopAfterFade == 1) Stop();
}

bool CTalkSoundPlayer::IsPlaying() const { return stream.buffer && stream.buffer->IsPlaying(); }

void CTalkSoundPlayer::Pause() {
    if (!IsPlaying()) return;
    stream.buffer->Stop();
    // Set only for a sound that was playing. The stream's playing flag stays as it was, because
    // the sound still belongs to this player.
    paused = true;
}

void CTalkSoundPlayer::Resume() {
    if (!paused) return;
    paused = false;
    if (!stream.buffer) return;
    // The stream's thread kept its source and ring; the buffer plays on from
    // its cursor at the channel's present volume.
    stream.Apply();
    stream.buffer->Resume();
}

int32_t CTalkSoundBGM::CategoryVolume() const {
    // Music that is off gives 0 whatever the option settings say.
    if (Bgm_IsDisabled()) return 0;
    const SoundSettingRecord& settings = SoundSetting_Get();
    return SoundSetting_LinearVolume(settings.bgm, settings.master);
}

int32_t CTalkSoundSE::CategoryVolume() const { return SoundEffect_GetTypeVolume(SeVolumeType_Effect); }

int32_t CTalkSoundVoice::CategoryVolume() const { return SoundEffect_GetTypeVolume(SeVolumeType_Voice); }
