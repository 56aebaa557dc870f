/*
 * Creates and tears down the sound device and keeps the single music track in g_bgm under one
 * recursive lock. A track is opened by number through the table, adopted as the loaded one, then
 * started by Bgm_Play, which also gives it its volume. Volume and track volume are kept unscaled,
 * so the stream's level can be worked out again when the fade or the output gate changes. While
 * the disabled flag is set, loading, playing, pausing, stopping and unloading leave the player as
 * it is.
 */
#include "sound/bgm_player.h"

#include <algorithm>
#include <cstdint>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "files/pack_index.h"
#include "sound/bgm_table.h"
#include "sound/sound_device.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_fades.h"
#include "sound/sound_output.h"
#include "sound/stream_buffer.h"

namespace {
// loaded and stream are separate: Bgm_DeleteStream drops the stream but leaves loaded and
// currentNo, so code that uses the stream tests the pointer itself.
struct BgmPlayer {
    std::unique_ptr<CDSoundStreamBuffer> stream;
    int32_t loaded = 0;
    int32_t currentNo = -1;
    int32_t playState = BgmPlayState_Stopped;
    int32_t volume = 10000;
    int32_t trackVolume = 10000;
    int32_t fileKind = SoundKind_Ogg;
    int32_t disabled = 0;
    int32_t battleNo = 0;
    int32_t loadDelay = 0;  // seconds to sleep after a load, a debugging aid
};

BgmPlayer g_bgm;
std::unique_ptr<CDSoundDevice> g_device;
// Guards g_bgm. A scene's loader thread changes the music while the game
// thread keeps calling the player, so every function holds it. Recursive,
// as the player's functions call one another. Taken before the mixer's lock
// (the stream calls take that one), never while holding it.
std::recursive_mutex g_bgmLock;
using BgmGuard = std::lock_guard<std::recursive_mutex>;

// Volumes only reach streams of the kinds that can be played.
bool HasPlayableStream() { return g_bgm.fileKind <= SoundKind_At9 && g_bgm.stream; }
}  // namespace

int Sound_Init(const AudioDeviceConfig& config) {
    g_device = std::make_unique<CDSoundDevice>();
    g_device->Init(config);
    // A table that cannot be read does not stop start-up: its entries then have no file and volume
    // 0.
    Bgm_LoadTable();
    SoundEffect_GetManager().device = g_device.get();
    return 1;
}

// What uses the device goes first: the effect lists, then the music stream, then the output. The
// player is reset by assignment because Bgm_Unload would keep the stream while the music is
// disabled.
void Sound_Shutdown() {
    SoundEffect_GetManager().DropLists();
    SoundEffect_GetManager().device = nullptr;
    {
        BgmGuard guard(g_bgmLock);
        g_bgm = BgmPlayer{};
    }
    if (g_device) g_device->Release();
    g_device.reset();
}

std::recursive_mutex& Bgm_Lock() { return g_bgmLock; }

CDSoundDevice* Sound_GetDevice() { return g_device.get(); }

const char* Sound_ResolvePath(const char* path) {
    static char resolved[kGamePathMax + 1];
    // strncpy writes no terminator when the path fills all kGamePathMax characters, so the last
    // one is set by hand. A longer path is cut, and null gives "".
    std::strncpy(resolved, path ? path : "", kGamePathMax);
    resolved[kGamePathMax] = '\0';
    for (char* c = resolved; *c; ++c)
        if (*c == '/') *c = '\\';
    return resolved;
}

int Bgm_Load(int n) {
    {
        BgmGuard guard(g_bgmLock);
        // A track that is already playing carries on without a restart; a negative number or
        // disabled music also answers 1 with nothing changed.
        if (n < 0 || g_bgm.disabled || n == Bgm_GetPlayingNo()) return 1;
        Bgm_Unload();
    }
    // The stream opens without the lock, so the game thread's calls do not
    // wait for the file.
    return Bgm_AdoptTrack(n, Bgm_OpenTrack(n));
}

std::unique_ptr<CDSoundStreamBuffer> Bgm_OpenTrack(int n) {
    if (n < 0 || n >= kBgmCount || !g_device) return nullptr;
    std::string path;
    double loopPos = 0.0;
    int isLoop = 0;
    int32_t fileKind = SoundKind_Ogg;
    int32_t loadDelay = 0;
    {
        BgmGuard guard(g_bgmLock);
        fileKind = g_bgm.fileKind;
        loadDelay = g_bgm.loadDelay;
    }
    Bgm_GetFilePath(n, path, &loopPos, &isLoop);
    Sound_AppendKindExtension(fileKind, path);
    // Sound_ResolvePath's buffer is shared; a loader thread keeps its own.
    std::replace(path.begin(), path.end(), '/', '\\');
    std::unique_ptr<CDSoundStreamBuffer> stream = g_device->OpenStream(path.c_str(), fileKind, kBgmSegmentSeconds);
    if (!stream) return nullptr;
    stream->SetLoopStart(loopPos);
    stream->sourceLoop = isLoop;
    if (loadDelay > 0) std::this_thread::sleep_for(std::chrono::seconds(loadDelay));
    return stream;
}

// A refused stream is freed on return, as the parameter owns it. The new number is stored after
// Bgm_Unload, which sets it to -1. The track volume is only kept here; Bgm_Play brings it to the
// stream.
int Bgm_AdoptTrack(int n, std::unique_ptr<CDSoundStreamBuffer> stream) {
    BgmGuard guard(g_bgmLock);
    if (!stream || g_bgm.disabled) return 0;
    Bgm_Unload();
    g_bgm.stream = std::move(stream);
    g_bgm.loaded = 1;
    g_bgm.currentNo = n;
    g_bgm.trackVolume = Bgm_GetTableVolume(n);
    return 1;
}

void Bgm_Play() {
    BgmGuard guard(g_bgmLock);
    if (!g_bgm.loaded || g_bgm.disabled) return;
    CDSoundStreamBuffer* stream = g_bgm.stream.get();
    if (stream) {
        // Silent first, so nothing is heard at an old level before the fade is reset and the real
        // volume set below. While output is not allowed, the stream stays at 0.
        stream->SetVolume(0);
        if (g_bgm.playState == BgmPlayState_Paused) {
            stream->Resume();
        } else {
            stream->Start(0.0);
            stream->Replay();
        }
    }
    BgmFade_Reset();
    if (stream) g_bgm.playState = BgmPlayState_Playing;
    if (Sound_IsOutputAllowed()) Bgm_SetVolume(g_bgm.volume, g_bgm.trackVolume);
}

void Bgm_Stop() {
    BgmGuard guard(g_bgmLock);
    if (!g_bgm.stream || !g_bgm.stream->IsPlaying() || g_bgm.playState != BgmPlayState_Playing ||
        g_bgm.currentNo == -1 || g_bgm.disabled)
        return;
    g_bgm.stream->Stop();
    g_bgm.playState = BgmPlayState_Stopped;
    Bgm_SetVolume(g_bgm.volume, g_bgm.trackVolume);
    BgmFade_Reset();
}

// Makes the same stream call as Bgm_Stop; the Paused state is what lets Bgm_Play resume instead of
// starting from 0.
void Bgm_Pause() {
    BgmGuard guard(g_bgmLock);
    if (g_bgm.disabled) return;
    if (g_bgm.stream) g_bgm.stream->Stop();
    g_bgm.playState = BgmPlayState_Paused;
    Bgm_SetVolume(g_bgm.volume, g_bgm.trackVolume);
}

int Bgm_Unload() {
    BgmGuard guard(g_bgmLock);
    if (g_bgm.disabled) return 0;
    // Must come before the fields are cleared: Bgm_Stop does nothing without a stream or with
    // currentNo at -1.
    Bgm_Stop();
    g_bgm.stream.reset();
    g_bgm.loaded = 0;
    g_bgm.currentNo = -1;
    return 1;
}

int Bgm_GetPlayingNo() {
    BgmGuard guard(g_bgmLock);
    // The stream is asked as well, so a track that ran out by itself answers -1 even though
    // playState still says playing.
    if (!g_bgm.stream || !g_bgm.stream->IsPlaying() || g_bgm.playState == BgmPlayState_Stopped ||
        g_bgm.playState == BgmPlayState_Paused)
        return -1;
    return g_bgm.currentNo;
}

int Bgm_GetCurrentNo() {
    BgmGuard guard(g_bgmLock);
    return g_bgm.currentNo;
}

int32_t Bgm_GetPlayState() {
    BgmGuard guard(g_bgmLock);
    return g_bgm.playState;
}

int32_t Bgm_GetVolume() {
    BgmGuard guard(g_bgmLock);
    return g_bgm.volume;
}

int32_t Bgm_GetTrackVolume() {
    BgmGuard guard(g_bgmLock);
    return g_bgm.trackVolume;
}

void Bgm_SetVolume(int32_t v, int32_t t) {
    BgmGuard guard(g_bgmLock);
    // With v 8000 and t 5000 this gives 4000, and a fade level of 50 then makes it 2000. The
    // stored values stay 8000 and 5000, so repeated calls do not scale twice.
    int32_t effective = t == 10000 ? v : int32_t(float(t) / 10000.0f * float(v));
    const int32_t fade = BgmFade_Get().current;
    // Wide and held in range: a fade level read from a damaged battle state
    // must not overflow the volume.
    if (fade != 100)
        effective = int32_t(std::clamp<int64_t>(int64_t(effective) * fade / 100, INT32_MIN, INT32_MAX));
    if (HasPlayableStream()) g_bgm.stream->SetVolume(Sound_GateVolume(effective));
    g_bgm.trackVolume = t;
    g_bgm.volume = v;
}

void Bgm_ApplyVolume() {
    BgmGuard guard(g_bgmLock);
    Bgm_SetVolume(g_bgm.volume, g_bgm.trackVolume);
}

// Bypasses the track volume and the fade and stores nothing, so the next Bgm_SetVolume or
// Bgm_ApplyVolume replaces this level.
void Bgm_SetRawVolume(int32_t v) {
    BgmGuard guard(g_bgmLock);
    if (HasPlayableStream()) g_bgm.stream->SetVolume(Sound_GateVolume(v));
}

bool Bgm_IsDisabled() {
    BgmGuard guard(g_bgmLock);
    return g_bgm.disabled != 0;
}

// Only the flag changes: a playing track goes on, and Bgm_Stop cannot end it while the flag is
// set. Music that is to fall silent must be stopped first.
int Bgm_SetDisabled(int flag) {
    BgmGuard guard(g_bgmLock);
    g_bgm.disabled = flag != 0 ? 1 : 0;
    return g_bgm.disabled;
}

void Bgm_StopAndResetKind() {
    BgmGuard guard(g_bgmLock);
    Bgm_Stop();
    g_bgm.fileKind = SoundKind_Ogg;
}

void Bgm_SetStreamLoop() {
    BgmGuard guard(g_bgmLock);
    if (g_bgm.stream) g_bgm.stream->sourceLoop = 1;
}

void Bgm_DeleteStream() {
    BgmGuard guard(g_bgmLock);
    g_bgm.stream.reset();
}

int Bgm_GetBattleNo() {
    BgmGuard guard(g_bgmLock);
    return g_bgm.battleNo;
}

void Bgm_SetBattleNo(int n) {
    BgmGuard guard(g_bgmLock);
    g_bgm.battleNo = n;
}

// The lock is released on return, so the pointer holds only until the track is unloaded, replaced
// or deleted. Hold Bgm_Lock() while using it if another thread may do that.
CDSoundStreamBuffer* Bgm_GetStream() {
    BgmGuard guard(g_bgmLock);
    return g_bgm.stream.get();
}
