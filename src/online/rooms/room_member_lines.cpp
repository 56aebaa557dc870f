/*
 * Turns the room's tables into what the room screen shows for one frame. NetRoomLines_MemberAt
 * checks a position against the list and the member table, and both the line builder and the ping
 * watch go through it before they index members. NetRoomLines_Build fills the two fighters first,
 * then the nine lines, and steps the caller's blinks. NetRoomPingWatch finds the fighter opposite
 * the local one and restarts the ping history when that account changes. Apart from the blinks and
 * the watch's peer account, no state outlives a call.
 */
#include "online/rooms/room_member_lines.h"

#include <algorithm>

#include "net/net_line_grade.h"

namespace {

constexpr int32_t kBlinkTop = 255;
constexpr int32_t kBlinkSlowStep = 5;
constexpr int32_t kBlinkFastStep = 20;

bool IsMarked(const NetRoomLinesSource& source, uint16_t member) {
    return std::find(source.marked.begin(), source.marked.end(), member) != source.marked.end();
}

// The counted list length: 1 with a second fighter place is 2.
int32_t ListedCount(const NetRoomLinesSource& source) {
    // The cap at nine keeps positions inside the order array even when a host sends a longer
    // length; a length of 0 stays 0.
    const int32_t count = std::min<int32_t>(source.orderLength, kRoomLineCount);
    return count == 1 ? 2 : count;
}

// The member's connection entry, only while the entry still holds the
// member it was made for.
bool ConnectionOf(const NetRoomLinesSource& source, const NetRoomLineMember& member, ConnectSessionMember* out) {
    // On a null table this fails before out is touched, so callers use the entry's values only on
    // true.
    return source.connections && source.connections->CopyByRef(member.connection, out);
}

void FillMemberLine(const NetRoomLinesSource& source, uint16_t index, int32_t position, NetRoomMemberLine* line) {
    const NetRoomLineMember& member = source.members[index];
    line->kind = kMemberLineMember;
    line->slot = index;
    line->local = member.local ? 1 : 0;
    // There are two ready bytes, one for each fighter position; a member further down the list
    // counts as not ready.
    line->ready = position >= 0 && position < 2 ? source.ready[size_t(position)] : 0;
    line->status = NetRoomMember_StatusCode(member.state, line->ready != 0);
    ConnectSessionMember connection;
    const bool current = ConnectionOf(source, member, &connection);
    line->accountId = current ? connection.account_id : 0;
    // The local member has no line to itself, so it leaves here with the fixed own grade and no
    // ping.
    if (member.local) {
        line->grade = kMemberLineOwnGrade;
        line->pingMs = -1;
        return;
    }
    // Testing current first also guards the pointer: it is true only when connections is not null.
    const bool connected = current && source.connections->IsConnected(member.connection);
    line->grade = connected ? NetLine_ToGrade(int64_t(connection.line_value / kNetLineGradeDivisor)) : 0;
    // The line value is one way, in microseconds.
    const int64_t roundTripMs = int64_t(connection.line_value) * 2 / 1000;
    // A line value of 20500 gives 41 ms. Under 500 the division yields 0, which is shown as -1
    // like an unconnected member; the cap holds the figure to five digits.
    line->pingMs = connected && roundTripMs >= 1 ? int32_t(std::min<int64_t>(roundTripMs, 99999)) : -1;
}

}  // namespace

int32_t NetRoomPingDisplay::RoundTripMs() const {
    // Adding 999 before dividing rounds up: 1000 gives 1, 1001 gives 2. A round trip of 0 would
    // stay 0, so the maximum lifts it to 1. The sum is taken in 64 bits so that it can't overflow.
    return roundTrip < 0 ? -1 : int32_t(std::max<int64_t>(1, (int64_t(roundTrip) + 999) / 1000));
}

// Ready changes the code in state 1 alone; a fighting or absent member keeps its code whatever its
// ready byte says.
int32_t NetRoomMember_StatusCode(int32_t state, bool ready) {
    switch (state) {
    case 1: return ready ? 5 : 3;
    case 2: return 1;
    case 3: return 4;
    case 4: return 6;
    case 5: return 7;
    default: return 0;
    }
}

uint16_t NetRoomLines_MemberAt(const NetRoomLinesSource& source, int32_t position) {
    // The position is tested before order is read, and the index before members is read; both may
    // come from another machine.
    if (position < 0 || position >= ListedCount(source)) return kRoomLineNoMember;
    const uint16_t index = source.order[size_t(position)];
    if (index >= source.members.size() || !source.members[index].present) return kRoomLineNoMember;
    return index;
}

int32_t NetRoomBlink::Step(int32_t status) {
    // Going back to rest here makes the next fighter in this place start from 0, rising.
    if (status != 1 && status != 2) {
        value = 0;
        down = false;
        return value;
    }
    const int32_t step = status == 2 ? kBlinkFastStep : kBlinkSlowStep;
    value += down ? -step : step;
    // The turn comes on the step that would pass the end, not on reaching it. At 5 a frame the
    // value gets to 255 after 51 steps, stays there for one more and then falls; at 20 the 13th
    // step would be 260, is held to 255 and turns at once.
    if (value > kBlinkTop) {
        value = kBlinkTop;
        down = !down;
    } else if (value < 0) {
        value = 0;
        down = !down;
    }
    return value;
}

NetRoomLines NetRoomLines_Build(const NetRoomLinesSource& source, std::array<NetRoomBlink, 2>& blinks) {
    NetRoomLines out;
    for (int32_t k = 0; k < 2; ++k) {
        NetRoomFighterLine& fighter = out.fighters[size_t(k)];
        const uint16_t index = NetRoomLines_MemberAt(source, k);
        // Being marked costs a member its fighter place only; the line loop below doesn't look at
        // the marks and still lists it.
        const bool present = index != kRoomLineNoMember && !IsMarked(source, index);
        if (present) {
            const NetRoomLineMember& member = source.members[index];
            ConnectSessionMember connection;
            fighter.member = index;
            fighter.kind = kMemberLineMember;
            fighter.local = member.local ? 1 : 0;
            fighter.accountId = ConnectionOf(source, member, &connection) ? connection.account_id : 0;
            fighter.readyStatus = source.ready[size_t(k)] ? 2 : 1;
        }
        // Stepped for an empty place too, since status 0 is what puts the blink back to rest.
        fighter.blink = blinks[size_t(k)].Step(fighter.readyStatus);
    }

    // Held to 0-9, so a limit out of range neither indexes past the arrays nor hides the
    // beyond-limit test.
    const int32_t limit = std::clamp(source.memberLimit, 0, kRoomLineCount);
    const int32_t listed = ListedCount(source);
    // Display positions a member line takes; the others go to the empty and
    // reserved lines in turn.
    std::array<bool, kRoomLineCount> taken{};
    for (int32_t i = 0; i < std::min(listed, limit); ++i)
        if (const uint16_t index = NetRoomLines_MemberAt(source, i); index != kRoomLineNoMember) taken[size_t(i)] = true;
    // Claims the lowest free position and marks it, so the next call moves on; -1 once all nine
    // are taken.
    const auto firstFree = [&taken]() {
        for (int32_t at = 0; at < kRoomLineCount; ++at)
            if (!taken[size_t(at)]) {
                taken[size_t(at)] = true;
                return at;
            }
        return -1;
    };
    for (int32_t i = 0; i < kRoomLineCount; ++i) {
        NetRoomMemberLine& line = out.lines[size_t(i)];
        // Tested before the list, so a member listed past the limit gets no member line.
        if (i >= limit) {
            line.kind = kMemberLineBeyondLimit;
            line.slot = i;
            continue;
        }
        if (i >= listed) {
            line.kind = kMemberLineEmpty;
            line.slot = firstFree();
            continue;
        }
        const uint16_t index = NetRoomLines_MemberAt(source, i);
        if (index == kRoomLineNoMember) {
            line.kind = kMemberLineReserved;
            line.slot = firstFree();
            continue;
        }
        FillMemberLine(source, index, i, &line);
    }
    return out;
}

NetRoomPingDisplay NetRoomPingWatch::Step(const NetRoomLinesSource& source, const NetRoomPingLink& link) {
    NetRoomPingDisplay display;
    int32_t side = -1;
    uint16_t peer = kRoomLineNoMember;
    ConnectSessionMember connection;
    if (source.roomWait) {
        for (int32_t k = 0; k < 2; ++k) {
            const uint16_t index = NetRoomLines_MemberAt(source, k);
            // The peer sits in the place opposite the local fighter: local at 0 gives side 1. Side
            // stays -1 when this machine isn't fighting.
            if (index != kRoomLineNoMember && source.members[index].local) side = 1 - k;
        }
        if (side >= 0) peer = NetRoomLines_MemberAt(source, side);
        // A stale connection entry drops the peer here, which makes the account 0 below and so
        // resets the history.
        if (peer != kRoomLineNoMember && !ConnectionOf(source, source.members[peer], &connection))
            peer = kRoomLineNoMember;
    }
    const uint64_t account = peer == kRoomLineNoMember ? 0 : connection.account_id;
    // Has to come before the send and the reads, or the new peer would be shown with the last
    // one's figures. Losing the peer counts as a change too, so it runs ahead of the early return.
    if (account != peer_) {
        if (link.reset) link.reset();
        peer_ = account;
    }
    if (peer == kRoomLineNoMember) return display;
    if (link.send) link.send(connection);
    if (link.pings) {
        display.loss = link.pings->Loss();
        // A window of pings none of which came back has no round trip (the
        // history gives it as 0).
        const bool answered = display.loss >= 0 && display.loss < 100;
        display.roundTrip = answered ? link.pings->Average() : -1;
        display.jitter = answered ? link.pings->Jitter() : -1;
    }
    // The grade table is by the one-way time, as the member lines' is; a
    // round trip under the clock's tick (0) is the best line, not none.
    display.grade = display.roundTrip >= 0
                        ? NetLine_ToGrade(std::max<int64_t>(1, int64_t(display.roundTrip) / 2 / kNetLineGradeDivisor))
                        : 0;
    display.peerSide = side;
    display.peerMember = peer;
    // A marked peer is still pinged and its figures are filled in; just the valid flag is
    // withheld.
    display.valid = !IsMarked(source, peer);
    return display;
}
