// Command matching of the fighters: once a frame (and again when a frame
// allows a cancel) a fighter's skill command list is asked which usable
// skill its input completes and whose "Check" agrees; the first in list order
// posts its move as a move-change request, with a priority that falls along
// the list. A CPU fighter's chosen skill and the move codes of the training
// tools start a skill without input.
#pragma once
#include <cstddef>
#include <cstdint>

class CHARA_DATA;
class PLAYER_DATA;
class CBtlSkillCommandList;
struct BtlSkillRecord;

// What the last match left for the script natives: the last buttons and the
// index of the command that passed its input test, and whether the match
// was forced by a command number.
struct BtlCommandMatchState {
    int32_t lastButtons = 0;
    int32_t commandIndex = 0;
    int32_t forced = 0;
};
extern BtlCommandMatchState g_BtlCommandMatch;

// What a match knows of the fighter while it walks the list.
struct BtlCommandContext {
    CHARA_DATA* fighter = nullptr;
    PLAYER_DATA* owner = nullptr;
    CBtlSkillCommandList* list = nullptr;
    uint32_t stateMask = 0;  // 1 standing, 2 in the air, 4 crouching
    int32_t inputWindow = 0;
    int32_t tagWindow = 0;   // the air-skill window, 0 when none runs
};

// The fighter's position state: 0 standing, 1 in the air, 2 crouching (the
// "asPosStatusFlag" slot's value while it runs, else the current frame's).
int32_t Chara_PositionState(const CHARA_DATA& fighter);
// Standing or crouching (also without pattern data).
bool Chara_IsOnGround(const CHARA_DATA& object);
// Whether the skill may start now, input aside.
bool Chara_IsCommandUsable(const BtlCommandContext& context, const BtlSkillRecord& skill);
// True when the index is out of range or the skill has no "CheckAlive";
// else what "CheckAlive" answers.
bool Chara_IsCommandStillValid(CBtlSkillCommandList& list, int32_t index);
// The usable skill with command number `number` whose "Check" answers true,
// without input; -1 when there is none.
int32_t Chara_MatchCommandByNumber(CHARA_DATA& fighter, int32_t number);
// Matches the fighter's skills (only the one numbered `forced` when that is
// above 0) and posts the first match's move. Returns the matched index, or
// -1.
int32_t Chara_MatchCommand(CHARA_DATA& fighter, int32_t forced);
// Posts the move of the owner's skill `commandId` as a command match would
// (without force); answers whether it was taken, 0 without an owner, a
// command list or that skill.
int32_t Chara_RequestSkillMove(CHARA_DATA& object, int32_t commandId);
// The command check of a frame: picks a forced command when the frame allows
// a cancel (or `runNow` asks), matches, and with `runNow` updates the
// fighter at once on a match.
void Chara_CheckCommandInput(CHARA_DATA& fighter, bool runNow);

// The snapshot block of the last match: its three words.
size_t BtlCommandMatch_Save(uint8_t* out, size_t room);
size_t BtlCommandMatch_Load(const uint8_t* in, size_t size);
