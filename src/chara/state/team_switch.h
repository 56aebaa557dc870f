// A side's team of two: one member fights, the other waits hidden. The
// switch hands the side's place from the fighting member to the waiting
// one, which takes over the state that follows the side (below) and the
// pad or CPU control, while the side's record flips its active member. A
// battle script (the BMvTbl native "SwitchTeamMember") and the tutorial ask
// for it.
#pragma once
#include <cstdint>

class CHARA_DATA;
class PLAYER_DATA;

// Bit of objectFlags: the member waits hidden.
constexpr uint32_t kObjFlagReserveMember = 0x4;
constexpr int32_t kTeamSwitchFrames = 16;

// 1 when the switch was made; 0, with nothing changed, when the two are not
// of one side, the first is hidden or the second is not.
//
// What follows the side across a switch: the control byte, the facing, the
// script's 64 values (pp), the two command records of the last recognised
// skill, the fighter's script words (playerWords, playerWords2), the pair
// value, the air skill, the sound type and the detection and reverse
// correction words. Position, life and moves stay each member's own.
int32_t BtlTeam_SwitchMember(PLAYER_DATA& active, PLAYER_DATA& waiting);

// A member waiting off the field: hidden (the member flag), out of play (no
// hit or push reaches it) and off the field (it takes no pad or CPU input),
// while it keeps its own state for its return. The switch moves the field
// from one member to the other; a round start takes the side's waiting
// member off the field again.
void BtlTeam_SetWaiting(PLAYER_DATA& member, bool waiting);
// Whether a fighter waits off the field in its side's team: the battle does
// not draw it.
bool BtlTeam_IsWaiting(const CHARA_DATA& object);
