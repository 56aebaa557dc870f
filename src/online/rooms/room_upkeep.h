// The host's upkeep of a room between its battles: it keeps the score (each
// battle's result goes into the members' tallies, the standing and the end
// of a set are announced), decides which player makes way for the next
// waiting member, and keeps the two players from idling with a time limit
// and warnings. Also the local member's status caption row.
//
// The rules come from the room's setting: rule word 9 (rule8) the set rule
// (1-9: a set ends at 2-10 wins, 10: never), word 11 (rule10) the time-limit
// rule (1-8: 600 to 10800 frames, 0 or above 8: no limit) and word 12
// (rule11) the rotation rule (0 the trailing player leaves, 1 the leading
// one, 2 nobody, 3 both, 4 one drawn at random).
//
// Everything here works on the lobby's records under its lock; what goes
// out goes through NetRoomUpkeepSends, so the decisions can be checked on
// their own.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "net/net_room_state.h"
#include "net/rooms/room_battle_record.h"
#include "net/rooms/room_message.h"
#include "net/rooms/room_profile.h"
#include "net/rooms/room_setting.h"

// Kinds of the room's upkeep messages.
constexpr uint16_t kMsgWarningLevels = 103;
constexpr uint16_t kMsgLeadingCount = 108;
constexpr uint16_t kMsgBattleResult = 125;
constexpr uint16_t kMsgBattleBegun = 128;
constexpr uint16_t kMsgSideDecision = 129;
constexpr uint16_t kMsgSetOver = 137;
constexpr uint16_t kMsgPlace = 138;
constexpr uint16_t kMsgLevel = 139;

// The battle result a player reports: drawn, or the position that won.
constexpr int32_t kRoomResultDrawn = -1;
// Codes of the last result and of the standing.
enum NetRoomStanding : int32_t { kStandingNone = 0, kStandingFirst = 1, kStandingSecond = 2, kStandingLevel = 3 };
// Tallies stop here (the win streak does not).
constexpr uint32_t kRoomTallyMax = 999;
// The frames left below which a player is warned (level 1), then urged
// (level 2).
constexpr int32_t kIdleWarnFrames = 600;
constexpr int32_t kIdleUrgeFrames = 300;
// The menu cue of a player's time running out.
constexpr int32_t kIdleTimeoutCue = 156;

// Rows of the online menus' caption table for the local member's status.
enum NetStatusRow : int32_t {
    kStatusAlone = 15,
    kStatusPlayerWaits = 27,
    kStatusQueued = 29,
    kStatusReadyQueued = 31,
    kStatusReady = 33,
};

using NetRoomProfiles = std::array<NetRoomMemberInfo, kNetRoomMembers>;

struct NetRoomRules {
    int32_t setRule = 0;
    int32_t timeLimit = 0;
    int32_t rotation = 0;
};
NetRoomRules NetRoomRules_Of(const NetRoomSetting& setting);

// The room-wide values the host keeps; reset when a room is entered.
struct NetRoomUpkeep {
    int32_t battleResult = 0;
    uint8_t resultPending = 0;
    uint8_t waiting = 0;
    uint16_t waitingSlot = 0xFFFF;
    int32_t lastResult = 0;  // 1 position 0 won, 2 position 1 won, 3 drawn
    int32_t standing = kStandingNone;
    int32_t leadingCount = 0;  // the larger of the players' set wins
    int32_t leadingValid = 0;
    uint8_t setOverNotice = 0;
    uint8_t leave[2] = {};  // the player at position 0 or 1 leaves after this battle
    uint8_t timeoutNotice = 0;
    int32_t statusRow = 0;
    int32_t idleFrames[2] = {};
    std::array<uint8_t, kNetRoomMembers> warning{};  // per member slot: 0, 1 or 2

    void Reset() { *this = NetRoomUpkeep(); }
};

// What the upkeep sends: to every occupied slot (the host's own included),
// to the others, to one member, and the profiles' summary (kind 8).
struct NetRoomUpkeepSends {
    std::function<void(const RoomMessage&)> toAll;
    std::function<void(const RoomMessage&)> toOthers;
    std::function<void(uint16_t slot, const RoomMessage&)> toMember;
    std::function<void()> profiles;
    // The player card that shows a member (0 for slot 8, else 8 + slot) is
    // cleared so it is drawn afresh; empty while no card array exists.
    std::function<void(int32_t card)> clearCard;
    // Draws 0 or 1 for rotation rule 4.
    std::function<int32_t(int32_t range)> draw;
    // The menu cue of a timed-out player.
    std::function<void(int32_t cue)> cue;
};

// The card that shows member slot s: 8 + s for slots 0-7, 0 for slot 8.
int32_t NetRoom_PlayerBoardOf(int32_t slot);

// setBattles, setWins and setLosses of every member back to 0.
void NetRoom_ClearBattleTallies(NetRoomProfiles& profiles);

// The host applies the pending battle result: tallies, kind 108, the set's
// end (137), the profiles, the places (138) or the level standing (139).
void NetRoom_ApplyResult(NetRoomUpkeep& upkeep, const NetRoomBattleRecord& order, NetRoomProfiles& profiles,
                         const NetRoomRules& rules, uint16_t hostSlot, const NetRoomUpkeepSends& sends);

// Once a frame on the host: with a result pending and a member waiting for
// the decision, applies the result, decides by the rotation rule which
// player leaves the play positions (the leave flags) and answers the
// member (129). True while it still waits.
bool NetRoom_HostResultStep(NetRoomUpkeep& upkeep, const NetRoomBattleRecord& order, NetRoomProfiles& profiles,
                            const NetRoomRules& rules, uint16_t hostSlot, const NetRoomUpkeepSends& sends);

// Ends the turn of the player at position 0 or 1 (-1: both) in the queue;
// when the queue changed, the set's tallies start again. True on a change.
bool NetRoom_RotatePlayers(NetRoomBattleRecord& order, NetRoomProfiles& profiles, int32_t position);

// The host's idle limit, once a frame in the room: a player that has not
// readied counts up, is warned 600 frames and urged 300 frames before its
// limit, and at the limit loses its turn. False when a warning level
// changed (and the levels were sent, kind 103), true otherwise.
bool NetRoom_CheckIdleTurn(NetRoomUpkeep& upkeep, NetRoomBattleRecord& order, NetRoomProfiles& profiles,
                           const NetRoomRules& rules, bool host, const NetRoomUpkeepSends& sends);
// Both idle counters and every warning level back to 0; sent when asked.
void NetRoom_ResetIdleLimit(NetRoomUpkeep& upkeep, bool send, const NetRoomUpkeepSends& sends);
// Kind 103: the nine warning levels in slot order.
RoomMessage NetRoom_WarningMessage(const NetRoomUpkeep& upkeep);
// A received 103 into the levels; false (levels kept) for a level above 2.
bool NetRoom_ReadWarningMessage(const RoomMessage& message, NetRoomUpkeep* upkeep);

// The caption row of the local member's status; the last row while the
// overlay menu is open or opening. A member without a position gets row
// 15. A waiting member's ready byte is its sit-out flag, as in the idle
// limit: one that sits out does not wait to play.
int32_t NetMenu_ConnectionMessageId(NetRoomUpkeep& upkeep, const NetRoomBattleRecord& order, int32_t selfSlot,
                                    bool overlayOpen);
