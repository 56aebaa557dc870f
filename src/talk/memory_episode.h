// The character episode player (scene 48): one story talk of a character,
// played again on its own over a battle stage. The menu stores the script
// ("BattleRes/talk/script/chr%03d/talk_chr%03d%s.txt") and the episode's
// option value, then switches to scene 48. The scene clears the stage,
// loads on a loader thread, starts the talk on the game thread once the
// loader is joined, runs battle frames under the talk until it ends and
// goes back to the single-player menu (scene 47, or the title when the
// talk's pause menu asked for it).
//
// States: 1 starting, 2 loading (the loader thread runs), 3 playing. A
// script that does not exist, or a loader that cannot start, plays without
// a talk: a green cover for 181 frames, then the way back as usual.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

enum MemoryEpisodeState : int32_t {
    kEpisodeStarting = 1,
    kEpisodeLoading = 2,
    kEpisodePlaying = 3,
};

constexpr int32_t kEpisodePathBytes = 128;  // with the terminator
constexpr int32_t kEpisodeWaitFrames = 180;  // the no-talk cover ends after the next frame
constexpr uint32_t kEpisodeLoadingCover = 0xFF000000;
constexpr uint32_t kEpisodeNoTalkCover = 0xFF006400;
constexpr int32_t kEpisodeCoverLayer = 256;
// The way back: the single-player menu reopens its episode list; a talk
// ended for the title reaches it with the title's own entered word.
constexpr int32_t kEpisodeMenuEntered = 0x101;
constexpr int32_t kEpisodeTitleEntered = 10001;
constexpr int32_t kTalkEndingToTitle = 8;

struct CMemoryEpisode {
    // A loader still open when the game ends is waited for.
    ~CMemoryEpisode() {
        if (loader.joinable()) loader.join();
    }

    int32_t state = kEpisodeStarting;
    int32_t frameCount = 0;
    int32_t waitCount = 0;
    int32_t finished = 0;
    int32_t talkLoaded = 0;  // 1 the talk has begun, 0 no script
    char scriptPath[kEpisodePathBytes] = {};
    uint8_t loaderDone = 0;  // 1 once the loader was joined normally
    std::thread loader;
    std::atomic<bool> loaderRunning{false};
};
extern CMemoryEpisode g_MemoryEpisode;
// The episode's option value, handed to the talk engine every frame.
extern int32_t g_MemoryEpisodeOption;

// What the episode asks of the battle, which hands the table over at
// start-up. An empty entry does nothing.
struct MemoryEpisodeServices {
    // The stage of a previous scene released and the episode's own loaded;
    // the common effect data's pictures released.
    void (*prepareStage)() = nullptr;
    // On the loader thread: the common effect data read again.
    void (*loadCommonEffects)() = nullptr;
    // Once the loader is joined: a new battle over the stage.
    void (*startBattle)() = nullptr;
    // One battle frame, update and draw.
    void (*battleFrame)() = nullptr;
    // The stage and the common effect data's pictures let go.
    void (*releaseStage)() = nullptr;
};
void MemoryEpisode_SetServices(const MemoryEpisodeServices& services);

// The script path; a path longer than the record holds is refused (logged),
// leaving no script, so the episode plays without a talk.
void MemoryEpisode_SetScript(const char* path);
void MemoryEpisode_SetScriptAndValue(const char* path, int32_t value);
// Scene 48's entry: music stopped, counters cleared, the stage prepared and
// the loader started (an earlier loader joined first).
void MemoryEpisode_Start();
// One frame of the state machine; 1.
int32_t MemoryEpisode_Update();
// The cover while no talk plays; 1.
int32_t MemoryEpisode_Draw();
int32_t MemoryEpisode_IsFinished();
// Joins the loader and lets go of everything the episode used.
void MemoryEpisode_Release();
// One frame without a talk: the new wait count; finished once the count
// before the step was above 180.
int32_t MemoryEpisode_CountWait();

// Scene 48; always 1.
int32_t MemoryEpisode_SceneStep();
void MemoryEpisode_RegisterScene();
