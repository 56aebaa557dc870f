// What the talk engine asks of the game around it, handed over in one call
// by the flow scenes (which know the battle's records): the game mode and
// the talk side's character and arcade route, the ending test, the talk
// side's team, and the battle objects that stand in a talk as actors. An
// empty entry answers as a game without battle records would: no talk
// scripts, no route, no actors.
//
// The message options (automatic sending, the reveal speed and the story
// branch) live here too, until the option menus keep them.
#pragma once
#include <cstdint>
#include <string>

#include "talk/talk_script_file.h"

class CNowLoading;

struct TalkServices {
    // Which categories have talk scripts, with their file prefixes; handed
    // on to the script-path builders.
    TalkPrefixLookup talkPrefix = nullptr;
    // The current game-mode category (-1 none) and the engine's play kind.
    int32_t (*category)() = nullptr;
    int32_t (*playKind)() = nullptr;
    // Story mode, which takes the story layout of the message window.
    bool (*storyMode)() = nullptr;
    // The talk side (0 or 1), its character-table index (-1 none) and that
    // character's short name ("" none).
    int32_t (*side)() = nullptr;
    int32_t (*character)() = nullptr;
    std::string (*characterName)() = nullptr;
    // The talk side's arcade route: the current stage index, the current
    // stage's talk value (-1 when the route or the index is not valid) and
    // the route variant (-1 none).
    int32_t (*stagePosition)() = nullptr;
    int32_t (*stageTalkValue)() = nullptr;
    int32_t (*routeVariant)() = nullptr;
    // 1 when the talk side's character has its staff-roll flag, else 0.
    int32_t (*staffRollFlag)() = nullptr;
    // Whether the character of that short name plays on the talk side's
    // team, and the side's branch counter.
    bool (*sideHasMember)(const char* shortName) = nullptr;
    int32_t (*sideBranchCounter)() = nullptr;
    // Battle objects 4-10 as talk actors: release one; place one already
    // loaded (pixels, facing; negative facing turns it round); load one for
    // an action (loader thread: files only) and finish that load (game
    // thread: the object takes the character and stands).
    void (*releaseActor)(int32_t slot) = nullptr;
    void (*placeActor)(int32_t slot, int32_t x, int32_t y, int32_t facing) = nullptr;
    bool (*loadActor)(int32_t slot, int32_t action) = nullptr;
    void (*finishActor)(int32_t slot) = nullptr;
    // The actors stepped and drawn once a frame in the scenes where no
    // battle frame does it.
    void (*stepActors)() = nullptr;
    void (*drawActors)() = nullptr;
    // A battle stage behind the talk: load it (loader thread) and set it up
    // once loaded (game thread).
    bool (*loadStage)(int32_t stage) = nullptr;
    void (*finishStage)(int32_t stage) = nullptr;
    // The battle's loaded stage (-1 none) and the release of its resources
    // before a talk loads another; the stage's effect pictures reloaded.
    int32_t (*loadedStage)() = nullptr;
    void (*releaseStage)() = nullptr;
    void (*reloadStageEffects)(int32_t stage) = nullptr;
    // The stage a talk loaded, drawn behind it in the scenes where no
    // battle frame draws it.
    void (*drawStage)() = nullptr;
    // The battle's characters shown or hidden; the colour an actor takes at
    // its next load; an actor's script function called by name, its command
    // performed, its action set at frame 0; whether it shows that pattern.
    void (*showCharacters)(bool shown) = nullptr;
    void (*setActorColour)(int32_t object, int32_t colour) = nullptr;
    void (*actorCall)(int32_t object, const char* function) = nullptr;
    void (*actorCommand)(int32_t object, int32_t command) = nullptr;
    void (*actorAction)(int32_t object, int32_t action) = nullptr;
    bool (*actorAtPattern)(int32_t object, int32_t pattern) = nullptr;
    // The talk camera element: an offset of the battle's view in 1/128
    // pixel, which the talk's screen shake moves so that a talk over a
    // battle shakes the stage and the fighters with its pictures.
    void (*setCameraOffset)(int32_t x, int32_t y) = nullptr;
    // The game's loading screen, which a talk steps and shows while it
    // loads its resources; none: the talk loads behind a black screen.
    CNowLoading* (*loadingScreen)() = nullptr;
};

void Talk_SetServices(const TalkServices& services);
const TalkServices& Talk_Services();

// The message options. autoSetting 0 sends messages by themselves; speed 1
// shows a page whole at once; storyBranch decides the counter branches of
// talks (1 or less: the first label, 2: the second, else the script's).
// unattended: nobody reads along (a headless run), so a choice takes its
// first entry at once.
struct TalkMessageOptions {
    int32_t autoSetting = 1;
    int32_t speed = 0;
    int32_t storyBranch = 0;
    bool unattended = false;
};
extern TalkMessageOptions g_TalkMessageOptions;

// Start values (process start; tests): no services, default options.
void TalkServices_Reset();
