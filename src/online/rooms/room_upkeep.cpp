/*
 * Settles each battle's outcome and enforces the idle limit on the two members at the head of the
 * queue. NetRoom_HostResultStep holds back until a result is pending and a member waits, then lets
 * NetRoom_ApplyResult turn the result into tallies and a standing, from which it sets the leave
 * flags; it moves nobody in the queue itself. NetRoom_RotatePlayers does the moving, and
 * NetRoom_CheckIdleTurn calls it when a player's time is up. NetRoomUpkeep carries the state
 * between calls; the queue is indexed by position, but tallies and warnings by member slot.
 */
#include "online/rooms/room_upkeep.h"

#include <algorithm>

namespace {

enum RotationRule : int32_t {
    kTrailingLeaves = 0,
    kLeadingLeaves = 1,
    kNobodyLeaves = 2,
    kBothLeave = 3,
    kDrawnLeaves = 4,
};
constexpr int32_t kPlaceFirst = 1;
constexpr int32_t kPlaceSecond = 2;

void CountBattle(NetRoomMemberInfo& info, bool won) {
    info.totalBattles = std::min(info.totalBattles + 1, kRoomTallyMax);
    info.setBattles = std::min(info.setBattles + 1, kRoomTallyMax);
    if (won) {
        info.totalWins = std::min(info.totalWins + 1, kRoomTallyMax);
        ++info.winStreak;
    } else {
        info.winStreak = 0;
    }
}

// An empty target is skipped, because calling an empty std::function throws.
void Send(const std::function<void(const RoomMessage&)>& to, const RoomMessage& message) {
    if (to) to(message);
}

bool PlayerSlot(int16_t slot) { return slot >= 0 && slot < kNetRoomMembers; }

// A waiting position whose member sits out does not wait to play.
bool NobodyWaitsToPlay(const NetRoomBattleRecord& order) {
    // Positions 0 and 1 are the players, so the search for a willing member starts at 2.
    for (int32_t at = 2; at < order.queueLength && at < kRoomQueuePositions; ++at)
        if (!order.sitOut[at]) return false;
    return true;
}

}  // namespace

NetRoomRules NetRoomRules_Of(const NetRoomSetting& setting) {
    return NetRoomRules{setting.rule8, setting.rule10, setting.rule11};
}

int32_t NetRoom_PlayerBoardOf(int32_t slot) { return slot == kNetRoomMembers - 1 ? 0 : 8 + slot; }

void NetRoom_ClearBattleTallies(NetRoomProfiles& profiles) {
    // The totals and the win streak are left alone, so they run on across sets.
    for (NetRoomMemberInfo& info : profiles) info.setBattles = info.setWins = info.setLosses = 0;
}

void NetRoom_ApplyResult(NetRoomUpkeep& upkeep, const NetRoomBattleRecord& order, NetRoomProfiles& profiles,
                         const NetRoomRules& rules, uint16_t hostSlot, const NetRoomUpkeepSends& sends) {
    const int16_t slots[2] = {order.queue[0], order.queue[1]};
    const bool players = PlayerSlot(slots[0]) && PlayerSlot(slots[1]);
    // A result other than drawn or 0 counts as a win for position 1. A result of 0 gives winner 0
    // and last result 1; a drawn one gives winner -1 and last result 3.
    const int32_t winner = upkeep.battleResult == kRoomResultDrawn ? -1 : upkeep.battleResult == 0 ? 0 : 1;
    upkeep.lastResult = winner < 0 ? kStandingLevel : winner + 1;
    // In a drawn battle neither side equals -1, so both members get a battle counted and both lose
    // their win streak.
    for (int32_t side = 0; side < 2; ++side)
        if (PlayerSlot(slots[side])) CountBattle(profiles[size_t(slots[side])], side == winner);
    if (hostSlot < kNetRoomMembers) {
        if (sends.clearCard) sends.clearCard(NetRoom_PlayerBoardOf(hostSlot));
        profiles[hostSlot].changed = 1;
    }
    // Must come before the wins are read below, so that the leading count already includes this
    // battle.
    if (winner >= 0) {
        if (PlayerSlot(slots[winner])) ++profiles[size_t(slots[winner])].setWins;
        if (PlayerSlot(slots[1 - winner])) ++profiles[size_t(slots[1 - winner])].setLosses;
    }
    upkeep.setOverNotice = 0;
    upkeep.leadingValid = 1;
    const uint32_t wins[2] = {PlayerSlot(slots[0]) ? profiles[size_t(slots[0])].setWins : 0,
                              PlayerSlot(slots[1]) ? profiles[size_t(slots[1])].setWins : 0};
    upkeep.leadingCount = int32_t(std::max(wins[0], wins[1]));
    Send(sends.toAll, RoomMessage(kMsgLeadingCount, {uint32_t(upkeep.leadingCount)}));
    if (players) {
        // The standing compares the wins of the whole set, not this battle alone: at 3 to 1, a win
        // by the second player makes it 3 to 2 and the first still leads.
        upkeep.standing = wins[0] > wins[1] ? kStandingFirst : wins[1] > wins[0] ? kStandingSecond : kStandingLevel;
        if (upkeep.leadingCount >= NetRoomRule_NextValue(rules.setRule))
            Send(sends.toAll, RoomMessage(kMsgSetOver, {uint32_t(upkeep.standing)}));
    }
    if (sends.profiles) sends.profiles();
    if (upkeep.standing == kStandingFirst || upkeep.standing == kStandingSecond) {
        const int32_t leader = upkeep.standing == kStandingFirst ? 0 : 1;
        Send(sends.toAll, RoomMessage(kMsgPlace, {uint16_t(slots[leader]), kPlaceFirst}));
        Send(sends.toAll, RoomMessage(kMsgPlace, {uint16_t(slots[1 - leader]), kPlaceSecond}));
    } else if (upkeep.standing == kStandingLevel) {
        Send(sends.toAll, RoomMessage(kMsgLevel));
    }
    upkeep.resultPending = 0;
}

bool NetRoom_HostResultStep(NetRoomUpkeep& upkeep, const NetRoomBattleRecord& order, NetRoomProfiles& profiles,
                            const NetRoomRules& rules, uint16_t hostSlot, const NetRoomUpkeepSends& sends) {
    // Both flags are needed, in whichever order they arrive; until then nothing is changed and the
    // step can be repeated every frame.
    if (!upkeep.resultPending || !upkeep.waiting) return true;
    NetRoom_ApplyResult(upkeep, order, profiles, rules, hostSlot, sends);
    upkeep.leave[0] = upkeep.leave[1] = 0;
    const int32_t standing = upkeep.standing;
    // Tested first, so under this rule even a level standing leaves both flags at 0.
    if (rules.rotation == kNobodyLeaves) {
    } else if (standing == kStandingLevel || rules.rotation == kBothLeave) {
        upkeep.leave[0] = upkeep.leave[1] = 1;
    } else if (rules.rotation == kTrailingLeaves || rules.rotation == kLeadingLeaves) {
        const int32_t leader = standing == kStandingFirst ? 0 : 1;
        // With rule 0 and wins of 2 to 1 the leader is 0, so leave[1] is set; rule 1 would set
        // leave[0] instead.
        upkeep.leave[rules.rotation == kTrailingLeaves ? 1 - leader : leader] = 1;
    } else if (rules.rotation == kDrawnLeaves) {
        // Without a draw function, or with any draw other than 1, position 0 leaves.
        upkeep.leave[sends.draw && sends.draw(2) == 1 ? 1 : 0] = 1;
    }
    // The answer goes out before the waiting slot is cleared, since that slot is its address. A
    // slot of 0xFFFF is out of range and gets no message.
    if (sends.toMember && upkeep.waitingSlot < kNetRoomMembers)
        sends.toMember(upkeep.waitingSlot, RoomMessage(kMsgSideDecision));
    upkeep.waiting = 0;
    upkeep.waitingSlot = 0xFFFF;
    return false;
}

bool NetRoom_RotatePlayers(NetRoomBattleRecord& order, NetRoomProfiles& profiles, int32_t position) {
    const int16_t before[2] = {order.queue[0], order.queue[1]};
    // Both: each makes way in turn, the second player first.
    if (position == 1 || position < 0) NetRoomQueue_MoveToEnd(order, 1, nullptr);
    if (position == 0 || position < 0) NetRoomQueue_MoveToEnd(order, 0, nullptr);
    // The change is judged by who holds the two play positions, so a move that leaves the same two
    // members there keeps the set's tallies.
    const bool changed = order.queue[0] != before[0] || order.queue[1] != before[1];
    if (changed) NetRoom_ClearBattleTallies(profiles);
    return changed;
}

RoomMessage NetRoom_WarningMessage(const NetRoomUpkeep& upkeep) {
    RoomMessage message(kMsgWarningLevels);
    for (uint8_t level : upkeep.warning) message.values.push_back(level);
    return message;
}

bool NetRoom_ReadWarningMessage(const RoomMessage& message, NetRoomUpkeep* upkeep) {
    if (message.values.size() != kNetRoomMembers) return false;
    // Every level is checked before one is stored, so a bad message cannot leave the array half
    // updated. The check also precedes the narrowing to a byte, which would turn 256 into 0.
    for (uint64_t level : message.values)
        if (level > 2) return false;
    for (size_t slot = 0; slot < kNetRoomMembers; ++slot) upkeep->warning[slot] = uint8_t(message.values[slot]);
    return true;
}

void NetRoom_ResetIdleLimit(NetRoomUpkeep& upkeep, bool send, const NetRoomUpkeepSends& sends) {
    upkeep.idleFrames[0] = upkeep.idleFrames[1] = 0;
    upkeep.warning.fill(0);
    if (send) Send(sends.toOthers, NetRoom_WarningMessage(upkeep));
}

bool NetRoom_CheckIdleTurn(NetRoomUpkeep& upkeep, NetRoomBattleRecord& order, NetRoomProfiles& profiles,
                           const NetRoomRules& rules, bool host, const NetRoomUpkeepSends& sends) {
    if (order.queueLength <= 2 || NobodyWaitsToPlay(order)) {
        // The levels that were given out go back to 0 on every machine.
        const bool warned = std::any_of(upkeep.warning.begin(), upkeep.warning.end(), [](uint8_t l) { return l; });
        // Sending only when a level was set keeps this branch, taken each frame while nobody
        // waits, from repeating the message.
        NetRoom_ResetIdleLimit(upkeep, host && warned, sends);
        return true;
    }
    if (!host) return true;
    // A rule outside 1-8 gives 0, which ends the check below before anything is counted.
    const int32_t limit = rules.timeLimit >= 1 && rules.timeLimit <= 8 ? NetRoomTime_ToFrames(rules.timeLimit) : 0;
    if (limit <= 0) return true;
    bool changed = false;
    for (int32_t p = 0; p < 2; ++p) {
        // Readying restarts the count, so only an unbroken stretch without it reaches the limit.
        if (order.ready[p]) {
            upkeep.idleFrames[p] = 0;
            continue;
        }
        if (++upkeep.idleFrames[p] != limit) continue;
        // The slot is read before the rotation, because afterwards this position may hold another
        // member.
        const int16_t slot = order.queue[p];
        NetRoom_RotatePlayers(order, profiles, p);
        upkeep.idleFrames[p] = 0;
        if (PlayerSlot(slot)) {
            // The loop below looks only at the members now in the play positions, so the level of
            // one that has just left must be cleared here.
            upkeep.warning[size_t(slot)] = 0;
            changed = true;
            upkeep.timeoutNotice = 1;
        }
    }
    if (upkeep.timeoutNotice && sends.cue) sends.cue(kIdleTimeoutCue);
    for (int32_t p = 0; p < 2; ++p) {
        const int16_t slot = order.queue[p];
        if (!PlayerSlot(slot)) continue;
        const int32_t remaining = limit - upkeep.idleFrames[p];
        // With a limit of 600, the first counted frame leaves 599 and gives level 1; at 300
        // counted, 300 remain and it is still 1; at 301, 299 remain and it becomes 2.
        const uint8_t level = remaining < kIdleUrgeFrames ? 2 : remaining < kIdleWarnFrames ? 1 : 0;
        if (upkeep.warning[size_t(slot)] != level) {
            upkeep.warning[size_t(slot)] = level;
            changed = true;
        }
    }
    if (!changed) return true;
    // The message carries all the levels, so it is sent once after both positions are settled, and
    // only in frames where something changed.
    Send(sends.toOthers, NetRoom_WarningMessage(upkeep));
    return false;
}

int32_t NetMenu_ConnectionMessageId(NetRoomUpkeep& upkeep, const NetRoomBattleRecord& order, int32_t selfSlot,
                                    bool overlayOpen) {
    if (overlayOpen) return upkeep.statusRow;
    const int32_t count = order.queueLength;
    // With a single member both play positions are searched, so it is found at position 1 as well.
    // A count of 0 searches nothing and ends in kStatusAlone.
    const int32_t n = count == 1 ? 2 : std::min<int32_t>(count, kRoomQueuePositions);
    int32_t p = -1;
    for (int32_t at = 0; at < n && p < 0; ++at)
        if (order.queue[at] == selfSlot) p = at;
    const bool playerReady = order.ready[0] || order.ready[1];
    // Only the players have a ready byte; a waiting member's is its sit-out.
    const auto readyAt = [&order](int32_t at) { return at < 2 ? order.ready[at] != 0 : order.sitOut[at] != 0; };
    int32_t row;
    if (p < 0)
        row = kStatusAlone;
    else if (!readyAt(p))
        row = count <= 1 ? kStatusAlone : p <= 1 ? kStatusPlayerWaits : playerReady ? kStatusReady : kStatusQueued;
    else if (p <= 1)
        row = count <= 2 ? kStatusReady : kStatusReadyQueued;
    else
        row = playerReady ? kStatusReady : kStatusReadyQueued;
    // Kept so that calls made while the overlay is open can return it.
    upkeep.statusRow = row;
    return row;
}
