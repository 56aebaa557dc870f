// Scene requests that do more than write the scene number and the entered
// value: each also sets the words the target scene reads when it starts, or
// an entered value with a meaning of its own. Requests for any other scene
// are a plain Scene_Change (shell/scene_state.h). None waits or checks.
#pragma once
#include <cstdint>

// The words the requests leave for the scenes they start.
struct SceneStartWords {
    int32_t storySelect[3] = {};
    int32_t vsScreen[2] = {};
    // The scene that follows the ending.
    int32_t afterEnding = 0;
    int32_t scene12Start = 0;
    int32_t unlockNotice = 0;
    int32_t ranking = 0;
    int32_t customize = 0;
    int32_t onlineEntry = 0;
    int32_t replayViewer = 0;
    // Passed by character select's loader to the battle rules.
    uint8_t charaSelStart = 0;
    // Game clear: 0 normal, 1 and 2 skip the presentation; the parameter is
    // a character index.
    int32_t gameClearKind = 0;
    int32_t gameClearParam = 0;
};
extern SceneStartWords g_SceneStartWords;

// Entered values of the title with a meaning of their own.
constexpr int32_t kEnteredTitleReturn = 10000;
constexpr int32_t kEnteredCharaSelectRepeat = 90;
constexpr int32_t kEnteredLoadingThenBoot = 65537;

// Back to the title after game over, game clear and the unlock notices:
// titleReturn 1 (entered value 10000 unless another is given), the mode's
// title-return words 0.
void SceneReq_TitleReturn(int32_t entered = kEnteredTitleReturn);
// The title with the caller's entered value and titleReturn 0.
void SceneReq_Title(int32_t entered);
void SceneReq_UnlockNotice(int32_t entered);
// The ending; with goGameClear set the ending is followed by game clear.
void SceneReq_Ending(bool goGameClear);
void SceneReq_Scene12(bool setStart);
void SceneReq_VsScreen(int32_t first, int32_t second);
// The ranking with start word 1 for argument 1; any other argument is the
// title return.
void SceneReq_Ranking(int32_t argument);
void SceneReq_GameClear(int32_t param);
void SceneReq_ReplayMenu();
// Character select; argument 1 repeats the last choice (entered value 90).
void SceneReq_CharaSelect(int32_t argument);
void SceneReq_StorySelect(int32_t first, int32_t second, int32_t third);
void SceneReq_DebugMenu(int32_t entered);
void SceneReq_VsScript();
// The boot sequence from its first logo, through the front end's start
// (boot/boot_services.h); a plain change to scene 10 without one.
void SceneReq_BootSequence();
// The loading screen; argument 1 goes on to scene 10 afterwards.
void SceneReq_Loading(int32_t argument);
void SceneReq_Customize(int32_t start);
void SceneReq_Scene47(int32_t entered);
// The online menus; their entry word is kept for -1.
void SceneReq_Online(int32_t entry);
void SceneReq_Exit();

// Start values (process start; tests).
void SceneStartWords_Reset();
