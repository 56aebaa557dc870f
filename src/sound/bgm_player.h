// The sound system's start and end, and the BGM player: one BGM at a time,
// played by number from the BGM table as a looping stream of 2-second
// segments, with pause, stop and volume. The functions run on the game
// thread, except that one scene loader thread at a time may change the music
// (Bgm_OpenTrack, Bgm_Stop, Bgm_Unload, Bgm_Load) while the game thread goes
// on calling the player: every function holds the player's lock. Playback
// of what a loader opened starts on the game thread once the loader has
// ended. All are harmless without an output.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/audio_device.h"

class CDSoundDevice;
class CDSoundStreamBuffer;

constexpr float kBgmSegmentSeconds = 2.0f;

enum BgmPlayState : int32_t { BgmPlayState_Stopped = 0, BgmPlayState_Playing = 1, BgmPlayState_Paused = 2 };

// Creates the device and opens the output (the game runs silent when that
// fails), loads the BGM table and hands the device to the sound-effect
// manager. 1.
int Sound_Init(const AudioDeviceConfig& config);
// Drops the sound-effect lists, deletes the BGM stream, closes the output
// and deletes the device. The BGM player returns to its start-up state, so
// a later Sound_Init begins clean.
void Sound_Shutdown();
CDSoundDevice* Sound_GetDevice();
// The path with every '/' turned into '\', in a buffer of 260 characters
// that the next call reuses.
const char* Sound_ResolvePath(const char* path);

// The player's lock. The BGM fade holds it too, since Bgm_Stop resets the
// fade from a loader thread.
std::recursive_mutex& Bgm_Lock();

int Bgm_Load(int n);
// Bgm_Load in two halves, so a scene's loader thread can open the music
// while the game thread keeps the player: Bgm_OpenTrack opens BGM n's
// stream and touches nothing of the player (null when it cannot);
// Bgm_AdoptTrack, on the game thread, makes an opened stream the loaded
// BGM n as Bgm_Load leaves it (0 without a stream, or while the music is
// disabled).
std::unique_ptr<CDSoundStreamBuffer> Bgm_OpenTrack(int n);
int Bgm_AdoptTrack(int n, std::unique_ptr<CDSoundStreamBuffer> stream);
void Bgm_Play();
void Bgm_Stop();
void Bgm_Pause();
int Bgm_Unload();
// The loaded number while it plays, else -1.
int Bgm_GetPlayingNo();
int Bgm_GetCurrentNo();
int32_t Bgm_GetPlayState();
int32_t Bgm_GetVolume();
int32_t Bgm_GetTrackVolume();
// v scaled by the track volume t and the BGM fade, applied to the stream
// (0 while output is not allowed); both are stored.
void Bgm_SetVolume(int32_t v, int32_t t);
// Sets the stream's volume again from the kept volume and track volume, read
// and applied under one hold of the player's lock, so a track a loader
// thread opens meanwhile keeps its own track volume.
void Bgm_ApplyVolume();
void Bgm_SetRawVolume(int32_t v);
bool Bgm_IsDisabled();
int Bgm_SetDisabled(int flag);
void Bgm_StopAndResetKind();
void Bgm_SetStreamLoop();
void Bgm_DeleteStream();
int Bgm_GetBattleNo();
void Bgm_SetBattleNo(int n);
// The stream of the loaded BGM, or null.
CDSoundStreamBuffer* Bgm_GetStream();
