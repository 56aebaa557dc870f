/*
 * Swaps which of a side's two members is on the field. The switch checks the pair, flips the
 * waiting marks of both, flips the side's active index and last copies the side's state from the
 * leaving member to the entering one. The waiting mark is spread over three fields, which
 * BtlTeam_SetWaiting changes together.
 */
#include "chara/state/team_switch.h"

#include <algorithm>
#include <iterator>

#include "chara/objects/battle_object.h"
#include "chara/state/battle_side_record.h"

namespace {

bool Hidden(const PLAYER_DATA& member) { return (member.objectFlags & kObjFlagReserveMember) != 0; }

// Both arrays share the length N, so blocks of different sizes fail to compile instead of
// overrunning.
template <typename T, size_t N>
void CopyBlock(const T (&from)[N], T (&to)[N]) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

void CarryAcross(const PLAYER_DATA& from, PLAYER_DATA& to) {
    to.isCpu = from.isCpu;
    to.muki = from.muki;
    to.mukiLast = from.mukiLast;
    CopyBlock(from.pp, to.pp);
    CopyBlock(from.cmdInfo[0].commands[0], to.cmdInfo[0].commands[0]);
    CopyBlock(from.cmdInfo[0].commands[1], to.cmdInfo[0].commands[1]);
    CopyBlock(from.playerWords, to.playerWords);
    CopyBlock(from.playerWords2, to.playerWords2);
    to.SetPairValue(from.GetPairValue());
    to.airSkill = from.airSkill;
    to.airSkillWord = from.airSkillWord;
    to.seType = from.seType;
    to.detectState = from.detectState;
    to.detectState2 = from.detectState2;
    to.reverseCorrect = from.reverseCorrect;
    to.reverseCorrectTimer = from.reverseCorrectTimer;
}

}  // namespace

int32_t BtlTeam_SwitchMember(PLAYER_DATA& active, PLAYER_DATA& waiting) {
    // These tests come before the first write, so a refused switch changes nothing. Passing one
    // member twice is refused as well, as it cannot be both hidden and not hidden.
    if (active.side != waiting.side || Hidden(active) || !Hidden(waiting)) return 0;
    waiting.memberLeft = 0;
    BtlTeam_SetWaiting(waiting, false);
    waiting.memberTimer = kTeamSwitchFrames;
    active.memberLeft = 1;
    BtlTeam_SetWaiting(active, true);
    active.memberTimer = kTeamSwitchFrames;
    if (active.side < kBtlSideCount) {
        int32_t& index = g_BtlPlayerRecords[active.side].activeMember;
        // An index other than 0 goes back to 0, so the result is 0 or 1.
        index = index == 0 ? 1 : 0;
    }
    CarryAcross(active, waiting);
    return 1;
}

void BtlTeam_SetWaiting(PLAYER_DATA& member, bool waiting) {
    if (waiting) {
        member.objectFlags |= kObjFlagReserveMember;
        member.playerFlags |= kPlayerFlag_TagPartner;
    } else {
        member.objectFlags &= ~kObjFlagReserveMember;
        member.playerFlags &= ~kPlayerFlag_TagPartner;
    }
    member.outOfPlay = waiting ? 1 : 0;
}

// Bit 0x4 of objectFlags is also read as kObjFlag_FollowsCreator by the loop, so the bit alone
// does not prove a waiting member; the type and outOfPlay must agree.
bool BtlTeam_IsWaiting(const CHARA_DATA& object) {
    return object.objectType == kObjectTypeFighter && (object.objectFlags & kObjFlagReserveMember) &&
           object.outOfPlay == 1;
}
