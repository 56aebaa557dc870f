// Loading the battle data of the two chosen characters, as the select
// screen does on its loader thread once both sides decided: for each side
// (player slot = side; a team's partner in the slot two on) the character's
// data set from its kdx6 project
// "./data/<short>/<short>.kdx6" and its palettes, its status, command and
// move scripts into the battle VM (chara/moves/battle_data_loader.h gives the
// file-variant order), the finish list, the sound-effect list into the
// side's buffer, for a CPU side its CPU script under "_com_<slot>" (a
// tutorial's opponent gets its lesson's script from the tutorial), in
// training the dummy's command list; then the battle cockpit is made for the
// play kind and its pictures read, to be turned into textures on the game
// thread (a battle that skips select makes its cockpit at round start).
//
// A side whose data is missing or broken (no project or palettes, a status
// or move script missing, any script that does not compile or run, a CPU
// side without a CPU script) fails the whole load: everything loaded for
// either side is released again and the result names the character and the
// file, so the battle never starts half loaded.
#pragma once
#include <cstdint>
#include <string>

struct CharaSelLoadResult {
    bool ok = false;
    std::string message;  // for the screen when not ok
};

// The character's data folder, "./data/<short>".
std::string CharaData_MakePath(const char* shortName);

// The loader thread's part, for the sides in the selection slots 0 and 1 of
// the play kind; their slots say which character, colour and control. It
// touches no texture, so the caller releases (on the game thread) before
// and, after a failure, again.
CharaSelLoadResult CharaSel_LoadBattleData(int32_t playKind);
// A versus battle set up without the select screen (an online match's
// command line, a test battle, the sample team battle): the mode record as
// select leaves it for two sides, the selection slots from these
// characters, colours and controls, then the loader's part above, on the
// calling thread. With `partner`, a side whose entry is a character
// (kCharaNone: none) fields a team: that partner waits off the field in the
// player slot two on, controlled as its side.
CharaSelLoadResult CharaSel_LoadVersus(const int32_t chara[2], const int32_t color[2], const int32_t control[2],
                                       const int32_t* partner = nullptr);
// The game thread's part once the load succeeded: the data sets' and the
// cockpit's textures, the sound-effect lists committed, the per-side battle
// records written from the selection slots (a side with a partner fields a
// team; the partner's slot is emptied again), the VS screen's character (the
// local player's side) and the name plates.
void CharaSel_FinishBattleData();
// Releases what CharaSel_LoadBattleData loaded for both sides and the
// cockpit (game thread).
void CharaSel_ReleaseBattleData();
// Frees both sides' character data sets and their palette textures; the game
// does it before the graphics device goes, also when it closes mid-battle.
void CharaSel_ReleaseDataSets();
