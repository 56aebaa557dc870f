// What character select calls of subsystems built after it. Handed over
// whole with CharaSel_SetServices; an empty entry does nothing and answers
// its documented default.
#pragma once
#include <cstdint>

struct CharaSelServices {
    // The scene that follows the select screen once the battle data loaded
    // for the play kind (the VS screen, story select, the online hand-over).
    // Empty: the battle, scene 1.
    int32_t (*nextScene)(int32_t playKind) = nullptr;
    // On the loader thread, for a tutorial's opponent side: the tutorial
    // reads its lesson's CPU script and runs it on the side's CPU controller;
    // 1 when it did. Empty or 0: the character's own CPU file.
    int32_t (*loadTutorialCom)(int32_t side) = nullptr;
    // On the loader thread, in training: loads the training dummy's command
    // list for the side the local player does not play, from the side's
    // dummy-character override when training has one, else from `chara`.
    // Empty: no dummy commands.
    void (*loadTrainingDummyCommands)(int32_t side, int32_t chara) = nullptr;
    // The colour-unlock mask the side's play record keeps for a character:
    // bit n makes colour n + 10 available. Empty: every bit set, as the
    // local player's record keeps it.
    uint32_t (*colourUnlockMask)(int32_t side, int32_t chara) = nullptr;
    // Skill training: once the player's fighter is decided, the fighter's
    // missions load and their menu opens over the screen. Begin starts the
    // load for the fighter; step runs one frame of it and answers a
    // CharaSelMissions value; draw queues the menu; abandon lets go of a load
    // the screen leaves half-way (its worker joined, the set released).
    // Empty: the battle data loads as in the other play kinds.
    void (*missionsBegin)(int32_t chara) = nullptr;
    int32_t (*missionsStep)() = nullptr;
    void (*missionsDraw)() = nullptr;
    void (*missionsAbandon)() = nullptr;
    // Once the battle data is in place, for each side: its player-result
    // record is prepared for who plays it (person 0 the first person at the
    // machine, 1 a second one, -1 the CPU). Empty: nothing prepared.
    void (*prepareSideProfile)(int32_t side, int32_t person) = nullptr;
};

// What a frame of the mission load answers.
enum CharaSelMissions : int32_t {
    kCharaSelMissionsRunning = 0,
    kCharaSelMissionsChosen = 1,  // a mission was chosen: on to the VS screen
    kCharaSelMissionsLeft = 2,    // the player left the mission menu
};

void CharaSel_SetServices(const CharaSelServices& services);
const CharaSelServices& CharaSel_Services();
