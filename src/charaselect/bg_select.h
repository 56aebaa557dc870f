// The stage and music select: a plain list over the stage list's select
// order, the random position first, with a thumbnail per stage. Character
// select opens it in versus once both sides have decided; the tutorial and
// training menus keep one too. A pick gives a stage and a music number.
//
// The list (ResetList) holds the random position (stage 0) and then every
// stage of the select order that can be selected and, for a versus list,
// fought in versus; a stage the list file disables is left out. The screen
// takes one side's input: directions move the cursor (round either end),
// decide picks the entry under it and cancel leaves without a pick. Picking
// the random position draws one of the listed stages that may be drawn at
// random.
//
// The thumbnails "grpdat/BgSelect/stage_sel%03d" are numbered by the stage
// list's StageSelTex; a stage without one (or whose picture is missing)
// shows its name on a plain plate.
#pragma once
#include <cstdint>
#include <vector>

#include "charaselect/music_select.h"
#include "gfx/dx_texture.h"

constexpr const char* kBgSelectThumbnailPath = "grpdat/BgSelect/stage_sel%03d";
constexpr int32_t kBgSelectThumbnailMax = 100;
constexpr int32_t kBgSelectRandomStage = 0;
// The music number of an entry that keeps the music already chosen.
constexpr int32_t kBgSelectStageMusic = 0;

// What Step answers.
enum BgSelectResult : int32_t {
    kBgSelectRunning = 0,
    kBgSelectChosen = 1,
    kBgSelectCancelled = 2,
};

// The lists Open builds: the versus list leaves out stages versus may not
// use; the full list keeps every selectable stage.
enum BgSelectMode : int32_t {
    kBgSelectModeFull = 0,
    kBgSelectModeVersus = 1,
};

struct BgSelectEntry {
    int32_t stage = kBgSelectRandomStage;
    int32_t music = kBgSelectStageMusic;
};

// One frame's input of the side that picks: a numpad direction entered this
// frame (0 none), decide and cancel.
struct BgSelectInput {
    uint8_t dir = 0;
    bool decide = false;
    bool cancel = false;
};

class CBgSelect {
public:
    CBgSelect() = default;
    ~CBgSelect();
    CBgSelect(const CBgSelect&) = delete;
    CBgSelect& operator=(const CBgSelect&) = delete;

    // The thumbnails of the stage list's select order, once (the loaded
    // flag guards it).
    void LoadResources();
    void ReleaseResources();
    // Builds the list of a mode; with `visible` the screen shows.
    void Open(int32_t mode, int32_t visible);
    // Starts taking input with the cursor on `index` (0 when out of range).
    void Start(int32_t index);
    // One frame: kBgSelectChosen once an entry is picked (stage and music
    // then hold the pick), kBgSelectCancelled on cancel, else running.
    int32_t Step(const BgSelectInput& input);
    void Draw() const;
    void Close();
    // The list of the current mode built again; the cursor stays in it.
    void ResetList();
    // Frees the list; answers the picked music.
    int32_t FreeList();
    // The entry whose stage is `stage`, or 0.
    int32_t IndexOfStage(int32_t stage) const;

    int32_t tutorialFlags[2] = {};
    int32_t dataKind = 0;
    int32_t mode = kBgSelectModeVersus;
    int32_t layer = 999;
    int32_t cursor = 0;
    int32_t visible = 0;
    int32_t running = 0;
    int32_t loaded = 0;
    std::vector<BgSelectEntry> entries;
    // The pick: the stage (a drawn one for the random position) and music.
    int32_t stage = -1;
    int32_t music = kBgSelectStageMusic;

private:
    int32_t DrawStage() const;

    DxTexHandle thumbnails_[kBgSelectThumbnailMax] = {};
    DxTexHandle randomThumbnail_ = nullptr;
};

// The select the game keeps (released by the global release).
CBgSelect& BgSelect_Get();
// The music list "grpdat/CSel/bgmselect.txt", read once.
const MusicSelectList& BgSelect_LoadMusicList();

// The music a stage may be fought to: the entries of the music list, the
// cursor on one, and the pick. The list is that of the select screen's
// music choice: the stage's own music, random, silence, then the pieces of
// the list file.
constexpr int32_t kMusicPickConcrete = 10;

class StageMusicSelectList {
public:
    void Rebuild(int32_t stage);
    // The cursor on `index`, clamped into the list.
    void SetCursor(int32_t index);
    // The music of the entry under the cursor. In mode kMusicPickConcrete
    // random draws one of the list's pieces (the stage's music when it has
    // none); other modes answer random as kMusicSelectRandom. The stage's own
    // music is kBgSelectStageMusic, silence kMusicSelectMute.
    int32_t Pick(int32_t pickMode) const;
    int32_t LastIndex() const { return entries.empty() ? 0 : int32_t(entries.size()) - 1; }

    int32_t stage = -1;
    int32_t cursor = 0;
    std::vector<MusicSelectEntry> entries;
};
StageMusicSelectList& StageMusicSelect_Get();
