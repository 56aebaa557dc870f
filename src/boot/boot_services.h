// What the boot code (global resources, wake-up load, mode start and the
// single-play scene procedures) calls of subsystems that are built after it
// or not yet at all: battle flow and rules, the network session, the stage,
// the flow scenes and the credit object, pause and training, save data, the
// tutorial, the front-end menus, the player card, the online menus and
// their tables, the talk engine, and the key assignments the input layer
// still lacks. What the layers below the boot already have (the random
// generators, the fonts, the sound settings, the player records) it calls
// itself.
//
// Each subsystem fills its own group when it starts and the whole table is
// handed over in one call, Boot_SetServices. An empty entry does nothing; an
// empty query answers what its comment says.
#pragma once
#include <cstdint>

class CSquirrel;
struct KeyGuideSettings;

// Battle flow and rules, and the character engine's tables.
struct BootBattleServices {
    // A new mode starts the battle's globals over: both sides' records, the
    // effect objects, the object numbers and the versus session.
    void (*resetBattleGlobals)() = nullptr;
    void (*setupRules)() = nullptr;
    // Resets a side's per-player battle info (mode 1).
    void (*resetSideInfo)(int32_t side) = nullptr;
    // The normal-battle test of the game mode (false).
    bool (*isNormalBattleEx)() = nullptr;
    // A character's short name into buffer; null when the table has none
    // (then no voices are loaded).
    const char* (*copyCharaShortName)(int32_t chara, char* buffer, int32_t size) = nullptr;
    // Room for 100 entries in the battle list, then every character
    // resource slot released.
    void (*releaseCharacterResources)() = nullptr;
    void (*endBattle)() = nullptr;
    void (*releaseTexts)() = nullptr;
    // Wake-up: the hit-reaction vector and battle-info tables, the
    // bound-effect VM handed over (the boot keeps owning it), and the battle
    // table loaders.
    void (*loadVectorAndInfoTables)() = nullptr;
    void (*takeBoundEffectVm)(CSquirrel* vm) = nullptr;
    void (*loadBattleTables)() = nullptr;
    // The round announcements' patterns ("round_d00", "round_tutorial00"),
    // loaded once into the battle's announcer, which draws them.
    void (*loadRoundAnnouncements)() = nullptr;
};

// What the sound layer does not have yet.
struct BootSoundServices {
    // The keep-music word: scenes 6, 18, 19 and 20 keep the music on entry
    // (false).
    bool (*keepMusic)() = nullptr;
};

// Lower layers on their way: the pads' key assignments.
struct BootLowerServices {
    // Both players' key rows from the defaults and the pad settings file.
    void (*loadKeyAssignments)() = nullptr;
};

// A side's continue countdown as the credit object keeps it: the frames the
// side's credit state still holds, the frames of the count shown, and the
// flags the continue scene and the credit hand each other (the countdown was
// refilled; the scene is done with it).
struct CreditCountdown {
    int32_t counter1 = 0, counter2 = 0;
    int32_t restartFlag = 0, doneFlag = 0;
};

// The credit object of the arcade flow.
struct BootCreditServices {
    void (*clearPlayerEntry)(int32_t side) = nullptr;
    // The entry mode: 1 when a mode starts (both sides' entry words).
    void (*setEntryMode)(int32_t mode) = nullptr;
    // A side's entry state: 0 idle, 1 entered, 2 counting, 5 continue
    // restarted (0).
    int32_t (*entryState)(int32_t side) = nullptr;
    // Either of the object's two input queries (false).
    bool (*inputPending)() = nullptr;
    // The continue countdown: state 2, both counters 600, flags cleared.
    void (*continueStart)(int32_t side) = nullptr;
    // A side's countdown words (null: no countdown runs).
    CreditCountdown* (*countdown)(int32_t side) = nullptr;
    // The continue data restarted after a win demo (state 5, counter 180).
    void (*restartContinue)(int32_t side) = nullptr;
    // Clamps a side's continue counter to at most 1 (game-clear kinds 1, 2).
    void (*clampContinues)(int32_t side) = nullptr;
    // A side entered (state 1) with its words and name text cleared.
    void (*markEntered)(int32_t side) = nullptr;
    void (*resetPlayState)() = nullptr;
    // The display mode: 1 in the boot and arcade set-up scenes.
    void (*setDisplayMode)(int32_t mode) = nullptr;
};

// The flow scenes: win demos, the arcade menu and the other loaders.
struct BootFlowServices {
    // The win demo after single play: started with kind 0-2, stepped and
    // drawn each frame, finished (finalised and deleted).
    void (*winDemoStart)(int32_t kind) = nullptr;
    void (*winDemoUpdate)() = nullptr;
    void (*winDemoDraw)() = nullptr;
    void (*winDemoAddScore)() = nullptr;
    int32_t (*winDemoCounter)() = nullptr;
    // True when the demo is done (true when empty: nothing to wait for).
    bool (*winDemoDone)() = nullptr;
    void (*winDemoFinish)() = nullptr;
    // The arcade menu object: made and set up, one frame (true once it chose
    // the next scene; true when empty), released.
    void (*arcadeMenuStart)() = nullptr;
    bool (*arcadeMenuStep)() = nullptr;
    void (*arcadeMenuRelease)() = nullptr;
    // The IP-plus dialog text table (loaded at wake-up and again at release).
    void (*loadIpPlusText)() = nullptr;
    // Wake-up: the flow scenes' loader; release: the post-match resources
    // and the win-message table.
    void (*loadTables)() = nullptr;
    void (*releasePostMatch)() = nullptr;
};

// The front-end menus.
struct BootMenuServices {
    // The scene-4 mode list.
    void (*buildModeList)() = nullptr;
    void (*updateModeList)() = nullptr;
    void (*drawModeList)() = nullptr;
    void (*releaseModeList)() = nullptr;
    // The list's choice: true once decided, with the key text and side.
    bool (*modeListChoice)(const char** key, int32_t* side) = nullptr;
    // The boot sequence started (its table read, scene 10 entered with its
    // logos from the first); empty: a plain change to scene 10.
    void (*startBootSequence)() = nullptr;
    // The scene-5 main menu: made and set up (its pending dialog reset), one
    // update (-1 when left), drawn, its exit step.
    void (*mainMenuStart)() = nullptr;
    int32_t (*mainMenuUpdate)() = nullptr;
    void (*mainMenuDraw)() = nullptr;
    void (*mainMenuExit)() = nullptr;
    // The unlock notice's message texture: set up, drawn (true once it was
    // drawn), released with its texts.
    void (*unlockNoticeSetup)() = nullptr;
    bool (*unlockNoticeDraw)() = nullptr;
    void (*unlockNoticeRelease)() = nullptr;
    // The ranking scene's two new-entry positions back to -1, its object
    // deleted.
    void (*resetRankingEntries)() = nullptr;
    void (*deleteRanking)() = nullptr;
    // Wake-up loaders (front-end lists, gallery lists, the menus' loader) and
    // the single-player menu's release.
    void (*loadLists)() = nullptr;
    void (*releaseSingleMenu)() = nullptr;
    // The language reload: the menus' texts freed on the game thread as it
    // starts, read again in the new language on its loader thread (files
    // only, no device work).
    void (*freeLanguageTexts)() = nullptr;
    void (*loadLanguageTexts)() = nullptr;
};

// The tutorial's loader and lessons.
struct BootTutorialServices {
    // Starts the loader with the request (kind -1, then 10, 0, 1, 0).
    void (*loaderBegin)() = nullptr;
    int32_t (*loaderStep)() = nullptr;
    int32_t (*loaderPhase)() = nullptr;
    void (*loaderDraw)() = nullptr;
    void (*loaderRelease)(int32_t keep) = nullptr;
    // Result 1: the chosen lesson's players set up for the battle.
    void (*applySelection)() = nullptr;
    void (*exitStep)() = nullptr;
    // Wake-up: the tutorial record reset, the tutorial menu's loader, and the
    // lessons' loader (skipped once the release began).
    void (*reset)() = nullptr;
    void (*loadMenu)() = nullptr;
    void (*loadLessons)() = nullptr;
    // The language reload: the extra string keys read again in the language
    // now selected.
    void (*loadStringKeys)() = nullptr;
};

// Everything else the wake-up load and the releases call by subsystem.
struct BootDataServices {
    // Save data: the play-time object's first group, the replay playback
    // records, the save-data groups, the replay list.
    void (*loadSaveData)() = nullptr;
    void (*resetReplayPlayback)() = nullptr;
    void (*loadSaveGroups)() = nullptr;
    void (*releaseReplayList)() = nullptr;
    // The wake-up's load of the system save, once its loader is done:
    // started on the first call, then true while it runs (its dialog may
    // ask the player); false once done, and at once when empty.
    bool (*startupSaveLoad)() = nullptr;
    // Whether the store session holds a lobby now.
    bool (*storeHasLobby)() = nullptr;
    // The key-guide fields of the game settings record (the two keyboard
    // configurations, the two-player keyboard option, the key-guide mode and
    // the glyph kind) copied into out; false when there is no record, and the
    // key guide then shows no keyboard keys.
    bool (*keyGuideSettings)(KeyGuideSettings* out) = nullptr;
    // Player card: the result after a match, its loaders and release.
    void (*updatePlayerResult)() = nullptr;
    void (*loadPlayerCard)() = nullptr;
    void (*releasePlayerCard)() = nullptr;
    // Tables read once in the language the game starts in: at the wake-up,
    // and again when the boot turns to the player's own language; a
    // language changed in the options keeps them.
    void (*loadStartLanguageTables)() = nullptr;
    // Network session: rings and ping history, the common dialog and its
    // tables, the web-request slot.
    void (*createNetworkRings)() = nullptr;
    void (*closeCommonDialog)() = nullptr;
    void (*loadCommonDialogTables)() = nullptr;
    void (*finishWebApiSlot)() = nullptr;
    // Online menus: their resources, and their CSV tables.
    void (*loadNetworkMenu)() = nullptr;
    void (*loadNetMenuCsv)() = nullptr;
    void (*releaseNetMenuCsv)() = nullptr;
    // Scene support: its tables, the command-list definitions, the name
    // entry, its wake-up loaders, and the command-list view and stage and
    // music select released.
    void (*initSceneSupport)() = nullptr;
    void (*loadCommandDefine)() = nullptr;
    // The characters' and the stages' display names in the current
    // language, read again when the language changes.
    void (*loadDisplayNames)() = nullptr;
    void (*resetNameEntry)() = nullptr;
    void (*loadSceneSupport)() = nullptr;
    void (*releaseSceneSupport)() = nullptr;
    // The stage and music select's animations and their pattern data.
    void (*releaseBgSelectAnimation)() = nullptr;
    // Stage and 3D scenes: the scene shader's set-up, the stage tables, the
    // cut-in, background, stage-list and 3D-view release.
    void (*finishSceneShader)() = nullptr;
    void (*loadStageTables)() = nullptr;
    void (*releaseStage)() = nullptr;
    // Pause and training menus: their tables, and the training tools.
    void (*loadPauseTraining)() = nullptr;
    void (*releaseTraining)() = nullptr;
    // Character select's resources.
    void (*releaseCharaSelect)() = nullptr;
    // Talk engine: its wake-up loaders and release.
    void (*loadTalk)() = nullptr;
    void (*releaseTalk)() = nullptr;
};

struct BootServices {
    BootBattleServices battle;
    BootSoundServices sound;
    BootLowerServices lower;
    BootCreditServices credit;
    BootFlowServices flow;
    BootMenuServices menu;
    BootTutorialServices tutorial;
    BootDataServices data;
};

void Boot_SetServices(const BootServices& services);
extern BootServices g_BootServices;
