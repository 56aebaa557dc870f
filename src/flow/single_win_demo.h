// The win demo after a single-play fight (scenes 7, 8 and 9): the run's
// fighter stands on its plate in its colour with the run's score, under
// "YOU WIN" or, for a cleared run (kind 2), "COURSE CLEAR". It shows for a
// while, which a human side may cut short with decide; then the boot's
// scene procedure hands over to game clear or game over (WinDemo_GoGameClear,
// WinDemo_GoGameOver in boot/single_play_scenes.h).
//
// The object is made when the scene is entered and deleted when it ends;
// the boot reaches it through its flow seams (boot/boot_services.h).
#pragma once
#include <cstdint>
#include <memory>

#include "flow/fighter_panel.h"

// What a win demo shows: the fighter, its colour, the opponent it beat, the
// kind (0 the last fight before the run's end, 1 a won fight, 2 a cleared
// run) and the run's score.
struct CSceneWinDemo_St {
    int32_t chara = -1;
    int32_t color = 0;
    int32_t opponent = -1;
    int32_t kind = 0;
    int64_t score = 0;
};

enum WinDemoObjectState : int32_t {
    kWinDemoFadeIn = 0,
    kWinDemoPlaying = 8,  // the music started; the demo shows
    kWinDemoOver = 9,
};

// Frames of the fade-in, frames the demo shows at the least before a
// human's decide ends it, and frames after which it ends by itself.
constexpr int32_t kWinDemoFadeFrames = 20;
constexpr int32_t kWinDemoSkipAfterFrames = 60;
constexpr int32_t kWinDemoShowFrames = 240;
// The music the demo starts (the results piece game over and clear share).
constexpr int32_t kWinDemoBgm = 83;

class CWinDemo {
public:
    // The demo of `kind` for the deciding side of the mode record.
    void Setup(int32_t kind);
    void Update();
    void Draw();
    // The demo's music, once.
    void SoundStep();
    // The run's score into the per-character best scores, once.
    void AddScore();
    bool Done() const { return state == kWinDemoOver; }
    // Over, with the fighter's pictures released.
    void Release();

    int32_t state = kWinDemoFadeIn;
    int32_t counter = 0;
    CSceneWinDemo_St demo;

private:
    bool soundStarted_ = false;
    bool scoreAdded_ = false;
    FlowFighterPanel panel_;
};

// The one demo object (null while no demo runs).
CWinDemo* WinDemo_Get();
CWinDemo& WinDemo_Create();
// The demo finished: its panel released and the music stopped when asked
// (the title asks as it is entered). Nothing when no demo runs.
void SceneWinDemo_Finalize(bool stopBgm);
// Finalized and deleted.
void WinDemo_Delete();
