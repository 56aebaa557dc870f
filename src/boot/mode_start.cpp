/*
 * Turns a mode choice, given as a menu key, into the battle records and scene request that start
 * it. MainMenuSelect runs the mode list through hooks and passes the chosen key to
 * MainMenu_StartByKey, whose table entry either requests a scene directly or goes through
 * SceneProc_StartMode or StartWithoutMode. Those two end demo play and fill g_BtlModeInfo before
 * they ask for the next scene, so that scene finds its side and play kind in place. Short mode
 * names map onto the same keys, and the remaining functions answer demo and input questions or
 * reset per-side state.
 */
#include "boot/mode_start.h"

#include <cstring>

#include "boot/boot_services.h"
#include "boot/scene_game_end.h"
#include "boot/scene_requests.h"
#include "boot/voice_player.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "chara/state/battle_side_record.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "scene/scene_leave.h"
#include "shell/app_options.h"
#include "shell/hook_call.h"
#include "shell/play_time.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_output.h"
#include "sound/sound_settings.h"
#include "talk/talk_ending_viewer.h"
#include "talk/memory_episode.h"

namespace {
int32_t CreditEntryState(int32_t side) { return Hook_Ask(g_BootServices.credit.entryState, 0, side); }

void ClearEntry(int32_t side) { Hook_Call(g_BootServices.credit.clearPlayerEntry, side); }
void EntryModeOn() { Hook_Call(g_BootServices.credit.setEntryMode, 1); }
void SetupRules() { Hook_Call(g_BootServices.battle.setupRules); }

// Training and the tutorial start without the mode start.
void StartWithoutMode(int32_t side, int32_t playType) {
    // The stored side is folded to 0 or 1, since it later indexes per-side records.
    g_BtlModeInfo.side = side != 0 ? 1 : 0;
    BtlPlayerName_ClearAll();
    MusicVolumeReset();
    // Training uses both sides, so both entries are cleared; the tutorial clears just the starting
    // side's.
    if (playType == kPlayKindTraining) {
        ClearEntry(0);
        ClearEntry(1);
    } else {
        ClearEntry(side);
    }
    EntryModeOn();
    // The play kind is stored before the rules hook runs, so the hook can already see the new
    // mode.
    g_BtlModeInfo.playKind = playType;
    SetupRules();
    if (playType == kPlayKindTraining) return SceneReq_CharaSelect(0);
    Scene_Change(kSceneTutorialStart);
}

// The arguments after the mode are go = 1, kind = -1 and entry kind 0: start at once and open
// character select with 0, except for CsStory, which branches off to story select.
void StartSingle(int32_t side, int32_t mode) { SceneProc_StartMode(side, kPlayKindSingle, -1, mode, 1, -1, 0); }
// The other play types start with the CpuBattle mode word.
void StartPlayType(int32_t side, int32_t playType) {
    // The mode word is read in SceneProc_StartMode's single-player case alone; for other play
    // types it has no effect there.
    SceneProc_StartMode(side, playType, -1, kSubModeCpuBattle, 1, -1, 0);
}

struct ModeKey {
    const char* key;
    // A plain function pointer, so the table's lambdas must not capture anything; entries that
    // need no side ignore the argument.
    void (*start)(int32_t side);
};

// The first character's first episode, which "--mode episode" plays until
// the single-player menu offers the episodes.
constexpr const char* kFirstSampleEpisode = "BattleRes/talk/script/chr000/talk_chr000_01.txt";

// The mode list's key texts in the order they are compared.
const ModeKey kModeKeys[] = {
    {"CpuBattle", [](int32_t side) { StartSingle(side, kSubModeCpuBattle); }},
    {"CsStory", [](int32_t side) { StartSingle(side, kSubModeCsStory); }},
    {"NormalBattle", [](int32_t side) { StartSingle(side, kSubModeNormal); }},
    {"TimeAttack", [](int32_t side) { StartSingle(side, kSubModeTimeAttack); }},
    {"ScoreAttack", [](int32_t side) { StartSingle(side, kSubModeScoreAttack); }},
    {"Survival", [](int32_t side) { StartSingle(side, kSubModeSurvival); }},
    {"VersusCpuBattle", [](int32_t side) { StartPlayType(side, kPlayKindVersusCpu); }},
    {"VersusPcBattle", [](int32_t side) { StartPlayType(side, kPlayKindVersusPlayers); }},
    {"VersusCvC_Auto",
     [](int32_t side) {
         // The flag outlives this start: it stays set until MainMenuSelect is next entered or
         // ModeStart_Reset runs.
         g_CpuVersusCpuAuto = {1, 0};
         StartPlayType(side, kPlayKindVersusPlayers);
     }},
    {"Training", [](int32_t side) { StartWithoutMode(side, kPlayKindTraining); }},
    // The title's quick training: both sides take their default characters
    // and character select passes straight on (the command line's training).
    {"TrainingQuick",
     [](int32_t) {
         // The request is stored before the title is asked for, so it is already waiting when that
         // scene runs.
         g_SceneState.pendingStartRequest = 2;
         SceneReq_Title(kEnteredJust);
     }},
    {"TrainingAC", [](int32_t side) { StartSingle(side, kSubModeArcadeTraining); }},
    {"Tutorial", [](int32_t side) { StartWithoutMode(side, kPlayKindTutorial); }},
    {"SkillTraining", [](int32_t side) { StartPlayType(side, kPlayKindSkillTraining); }},
    {"Option", [](int32_t) { Scene_Change(kSceneTestScreen); }},
    {"ProcTest", [](int32_t) { SceneReq_DebugMenu(kEnteredJust); }},
    {"ReturnTitle", [](int32_t) { SceneReq_Title(kEnteredJust); }},
    {"ExitGame", [](int32_t) { SceneReq_Exit(); }},
    {"ReplayViewer", [](int32_t) { SceneReq_ReplayMenu(); }},
    {"RankingView", [](int32_t) { SceneReq_Ranking(1); }},
    {"NetWork", [](int32_t side) { SceneReq_Online(side); }},
    {"ReplayList", [](int32_t) { Scene_Change(kSceneReplayList, kEnteredJust); }},
    // The notice picture, faded in and out before the title.
    {"Notice", [](int32_t) { Scene_Change(kSceneNotice, kEnteredJust); }},
    // The first sample fighter's arcade ending, as the course's last scene
    // plays it.
    {"EndingTalk",
     [](int32_t side) {
         // With go = 0 the mode is set up without requesting character select, which leaves the
         // ending viewer to take over. The character is written afterwards, at the side index that
         // call has just stored.
         SceneProc_StartMode(side, kPlayKindSingle, -1, kSubModeNormal, 0, -1, 0);
         g_BtlPlayerRecords[g_BtlModeInfo.side].chara = 0;
         TalkEndingViewer_Start();
     }},
    // Arcade with both sides played by the CPU (the arcade demo).
    {"ArcadeCvC_Auto",
     [](int32_t side) {
         g_CpuVersusCpuAuto = {1, 0};
         StartSingle(side, kSubModeNormal);
     }},
    {"MemoryEpisode",
     [](int32_t) {
         MemoryEpisode_SetScriptAndValue(kFirstSampleEpisode, -1);
         Scene_Change(kSceneMemoryEpisode, kEnteredJust);
     }},
    // The game clear of a run that opened the first secret character: its
    // unlock notice follows the clear.
    {"UnlockNotice",
     [](int32_t) {
         // Starting from an empty record leaves no notice from an earlier run beside the one set
         // here.
         g_UnlockNotices = UnlockNotices{};
         g_UnlockNotices.unlocked[0] = 1;
         g_SceneStartWords.gameClearKind = kGameClearNormal;
         Scene_Change(kSceneGameClear, kEnteredJust);
     }},
};
// Pairs a short name with a kModeKeys text: "arcade" gives "NormalBattle", which starts single
// play with kSubModeNormal.
struct ModeName {
    const char* name;
    const char* key;
};
// Each key must match a kModeKeys entry exactly, or MainMenu_StartByKey treats it as unknown. A
// name added here also has to be added to the text in ModeStart_Names.
const ModeName kModeNames[] = {
    {"arcade", "NormalBattle"}, {"versus", "VersusCpuBattle"}, {"cvc", "VersusCvC_Auto"},
    {"training", "TrainingQuick"},   {"tutorial", "Tutorial"},
    {"arcade-training", "TrainingAC"}, {"replays", "ReplayList"},
    {"replay-files", "ReplayViewer"}, {"ending", "EndingTalk"},
    {"episode", "MemoryEpisode"},
    {"unlock-notice", "UnlockNotice"},
    {"versus-players", "VersusPcBattle"}, {"notice", "Notice"},
};
}  // namespace

// Only "arcade" has a demo variant; any other name, or null, gives null.
const char* ModeStart_DemoKeyOfName(const char* name) {
    return name && std::strcmp(name, "arcade") == 0 ? "ArcadeCvC_Auto" : nullptr;
}

// The match is exact and case-sensitive; null or an unknown name gives null.
const char* ModeStart_KeyOfName(const char* name) {
    for (const ModeName& mode : kModeNames)
        if (name && std::strcmp(mode.name, name) == 0) return mode.key;
    return nullptr;
}

const char* ModeStart_Names() {
    return "arcade, versus, cvc, training, tutorial, arcade-training, replays, replay-files, ending, episode, unlock-notice, versus-players, notice";
}

// Scene state and sound output each hold a demo flag; setting both here keeps them equal.
void SceneState_SetDemoPlay(int32_t value) {
    g_SceneState.demoPlay = value;
    Sound_SetDemoSceneFlag(value);
}

// Demo play ends first, so the sound settings are applied with the flag already at 0.
void MusicVolumeReset() {
    SceneState_SetDemoPlay(0);
    SoundSetting_ApplyAll();
}

// Sets up a mode and, when go is nonzero, requests its first scene; with go = 0 the caller chooses
// the scene. The result is 1 on every path, so it does not tell whether a mode started. A play
// type above kPlayKindLast returns early, with the side and player names already changed but the
// battle globals and sound untouched.
int32_t SceneProc_StartMode(int32_t side, int32_t playType, int32_t value, int32_t mode, uint8_t go, int32_t kind,
                            int32_t entryKind) {
    g_BtlModeInfo.side = side != 0 ? 1 : 0;
    BtlPlayerName_ClearAll();
    if (playType > kPlayKindLast) return 1;
    Hook_Call(g_BootServices.battle.resetBattleGlobals);
    MusicVolumeReset();
    switch (playType) {
    case kPlayKindSingle:
        ClearEntry(side);
        EntryModeOn();
        g_BtlModeInfo.ResetWithMode(mode);
        // Value and kind follow ResetWithMode, which is given the mode alone, so the caller's
        // words are the last ones written.
        g_BtlModeInfo.value = value;
        g_BtlModeInfo.kind = kind;
        PlayTime_Start(side);
        // Story mode has its own selection scene and must return here, or the character select
        // request at the end would follow.
        if (go && mode == kSubModeCsStory) {
            SceneReq_StorySelect(0, 0, 0);
            return 1;
        }
        break;
    case kPlayKindVersusPlayers:
    case kPlayKindVersusCpu:
    case kPlayKindTraining:
        ClearEntry(0);
        ClearEntry(1);
        EntryModeOn();
        // Training leaves the connection kind as it was.
        if (playType != kPlayKindTraining) g_PlayConnectionKind = kConnectionLocal;
        g_BtlModeInfo.playKind = playType;
        SetupRules();
        break;
    // Play types without a case of their own are played from one side, so one entry is cleared.
    // The tutorial leaves for its own start scene; the others go on to character select.
    default:
        ClearEntry(side);
        EntryModeOn();
        g_BtlModeInfo.playKind = playType;
        SetupRules();
        if (go && playType == kPlayKindTutorial) {
            Scene_Change(kSceneTutorialStart);
            return 1;
        }
        break;
    }
    if (go) SceneReq_CharaSelect(entryKind);
    return 1;
}

// Prepares a versus battle without requesting a scene; unlike SceneProc_StartMode it does not
// itself clear names or entries, or set the connection kind.
void SceneProc_VersusSetup(int32_t side) {
    MusicVolumeReset();
    g_BtlModeInfo.side = side != 0 ? 1 : 0;
    SetupRules();
    g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
}

// The key must not be null, as it goes straight to strcmp; MainMenuSelect filters that case out.
void MainMenu_StartByKey(const char* key, int32_t side) {
    for (const ModeKey& mode : kModeKeys) {
        if (std::strcmp(mode.key, key) == 0) return mode.start(side);
    }
    g_SceneEntered = kEnteredJust;  // an unknown text rebuilds the list
}

// One frame of the mode list. Entering builds the list once, then each frame updates and draws it
// until a choice is made or the game returns to the title.
int32_t MainMenuSelect() {
    const BootMenuServices& menu = g_BootServices.menu;
    if (g_SceneEntered != 0) {
        Hook_Call(menu.buildModeList);
        g_SceneEntered = 0;
        // Ends a CPU-versus-CPU choice made earlier, so the next mode picked does not inherit it.
        g_CpuVersusCpuAuto.flag = 0;
    }
    Hook_Call(menu.updateModeList);
    Hook_Call(menu.drawModeList);
    const bool leaving = SceneProc_ReturnToTitleCheck();
    const char* key = nullptr;
    int32_t side = 0;
    const bool decided = Hook_Ask(menu.modeListChoice, false, &key, &side);
    if (!decided && !leaving) return 1;
    Hook_Call(menu.releaseModeList);
    // Returning to the title wins over a choice made in the same frame: the list is released and
    // the key dropped.
    if (leaving || !key) return 1;
    MainMenu_StartByKey(key, side);
    return 1;
}

// A pending credit input counts as a decision before any pad is read.
bool SceneProc_IsAnyDecidePressed() {
    if (Hook_Ask(g_BootServices.credit.inputPending, false)) return true;
    PadState view;
    PadState_GetAnyPad(view);
    return PadState_CheckSubButton(view, kPadTestPressed) || PadState_CheckDecide(view, kPadTestPressed);
}

// The stored flag counts only in the battle and the two scene ranges below. The title is a demo
// while neither side has an entry, whatever the flag says, and other scenes never are.
bool SceneProc_IsDemoPlay() {
    const int32_t scene = g_SceneState.scene;
    if (scene == kSceneBattle || (scene >= kSceneBoot && scene <= kSceneGameOver) ||
        (scene >= kSceneCharaSelect && scene <= kSceneArcadeMapLast))
        return g_SceneState.demoPlay != 0;
    if (scene == kSceneTitle) return CreditEntryState(0) == 0 && CreditEntryState(1) == 0;
    return false;
}

// Tests the demo flag of the state passed in, not SceneProc_IsDemoPlay, so the title's entry rule
// plays no part.
bool SceneProc_IsBgmAudible(const SceneState& state) { return DemoSound != 0 || state.demoPlay == 0; }

void SceneProc_ResetSide(int32_t side) {
    Hook_Call(g_BootServices.battle.resetSideInfo, side);
    // The hook above receives any side; this check guards the pad arrays, so -1 resets no pad.
    if (side < 0 || side >= kPadPlayerCount) return;
    g_PlayerPadTable.pad[side] = kNoPad;
    g_PlayerPadTable.exempt[side] = 0;
}

void SceneProc_ArcadeCreditSetup() {
    Hook_Call(g_BootServices.credit.resetPlayState);
    Hook_Call(g_BootServices.credit.setDisplayMode, 1);
    PlayTime_RestartTotal();
    PlayTime_ResetCounters();
    Hook_Call(g_BootServices.data.resetNameEntry);
    VoicePlayer_Get().Stop();
    CSoundEffect_Manager& effects = SoundEffect_GetManager();
    effects.StopList(effects.FindList("normal_se"), -1, 0);
    Bgm_Stop();
    // The options pointer may be null, in which case the arcade flag is skipped.
    if (g_AppOptions) g_AppOptions->arcadeFlag = 1;
    for (int32_t side = 0; side < kPadPlayerCount; ++side) {
        g_PlayerPadTable.pad[side] = kNoPad;
        g_PlayerPadTable.exempt[side] = 0;
    }
}

bool SceneProc_ReturnToTitleCheck() {
    // Leaving is allowed before the question is asked. A true result means the return has already
    // been requested, so the caller should start nothing else.
    SceneLeaveAllowed = 1;
    if (!Scene_MustReturnToTitle()) return false;
    Scene_ReturnToTitle();
    return true;
}

// Clears the whole record, where entering the menu clears just its flag.
void ModeStart_Reset() { g_CpuVersusCpuAuto = CpuVersusCpuAuto{}; }
