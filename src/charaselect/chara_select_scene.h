// The character-select screen (scene 24). Each side moves its cursor over
// the cells of the character table's select grid; decide on a character
// picks it (the random cell draws one), left and right then change its
// colour, decide fixes it and cancel steps back. A CPU side takes its
// default character, or a random one when its random-choice byte is set,
// and decides at once. Once both sides decided, the selection slots are
// written and the battle data loads on a loader thread while the screen
// keeps drawing; then the battle records are written and the game moves on
// (the select services name the next scene; the battle by default). In
// versus the stage select opens first: the first person's side picks a
// stage or random (two CPU sides draw one), and cancel there takes that
// side back to its colour choice. A load
// that fails shows its message in a dialog and goes back to the selection
// with nothing of it kept. Cancel before any character is picked leaves for
// the scene the screen was entered from. In skill training only the
// player's side chooses; the fighter's missions then load and their menu
// opens over the screen: a mission chosen there goes on to the VS screen,
// leaving the menu takes the player back to the fighter's colour.
//
// Entered value 90 starts with last time's choices, both sides decided.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "charaselect/load_thread.h"
#include "charaselect/select_previews.h"
#include "gfx/dx_texture.h"
#include "scene/scene_message_dlg.h"

enum CharaSelectPhase : int32_t {
    kCharaSelPhaseIdle = 0,
    kCharaSelPhaseChoosing = 1,
    kCharaSelPhaseLoading = 2,
    kCharaSelPhaseError = 3,
    kCharaSelPhaseDone = 4,
    kCharaSelPhaseStage = 5,     // versus: the stage select is open
    kCharaSelPhaseMissions = 6,  // skill training: the fighter's missions load, then their menu
};

constexpr int32_t kCharaSelEnteredRepeat = 90;
constexpr int32_t kCharaSelDialogLayer = 900;

class CCharaSelectScene {
public:
    CCharaSelectScene();
    ~CCharaSelectScene();
    CCharaSelectScene(const CCharaSelectScene&) = delete;
    CCharaSelectScene& operator=(const CCharaSelectScene&) = delete;

    void Start(int32_t entered);
    void Update();
    void Draw();
    void Release();

    int32_t phase = kCharaSelPhaseIdle;
    int32_t frame = 0;
    int32_t returnScene = 0;
    std::string message;  // the last load's failure
    CSceneMessageDlg dialog;

private:
    void StartSides(int32_t entered);
    // dummyTurn: training played alone, with the player's fighter decided.
    void StepSide(int32_t side, bool dummyTurn);
    void StepChoosing();
    // A room battle's select hands both decided fighters to the room once
    // they have shown for the hold; false outside a room battle.
    bool HandOverToRoom();
    // The online menus' own select hands the player's decided fighter back
    // to them; false outside it.
    bool HandOverToMenus();
    void StepStage();
    void StepMissions();
    void StartLoading();
    void StepLoading();
    void StepError();
    void LoadTextures();
    void DrawGrid();
    void DrawSide(int32_t side);
    void DrawKeyGuide();
    int32_t stageSide_ = -1;  // the side that picks the stage
    // Entered to repeat the last choice (a rematch): the last stage is kept,
    // unless a side takes its decision back.
    bool repeat_ = false;
    // Frames both fighters of a room battle's select have shown decided.
    int32_t onlineHold_ = 0;

    std::unique_ptr<CCharaSelLoadThread> loader_;
    CharaSelPreview previews_[2];
    DxTexHandle faces_[64] = {};
    DxTexHandle names_[64] = {};
};

// Scene 24, once a frame: starts the screen on entry, then steps and draws
// it. 1.
int32_t CharaSelect_Step();
CCharaSelectScene& CharaSelect_Scene();
// Releases what the screen keeps loaded (its pictures, previews and loader).
void CharaSel_ReleaseResources();
