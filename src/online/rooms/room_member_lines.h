// The room screen's nine member lines and the next match's two fighters,
// built every frame from the room's member tables: who is in which line
// with its state, the grade of the line to it and its ping, and the two
// fighters with their ready marks and blink.
//
// The member order is a nine-entry list of member indexes whose first two
// entries are the fighters (0xFFFF for none); a guest takes it over from
// its host's room state, so every index is checked against the member
// table before it is used: one outside the table counts as an empty place
// (a reserved line, no fighter). A list length of 1 counts as 2 (the second
// fighter's place is there).
//
// Lines (kind): 1 a member (slot: its member index), 2 an empty place, 4
// beyond the room's member limit, 5 a listed entry without a member (slot:
// the first free display position for 2 and 5, the line number for 4).
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "net/net_ping.h"
#include "services/session_members.h"

constexpr int32_t kRoomLineCount = 9;
constexpr uint16_t kRoomLineNoMember = 0xFFFF;

enum NetRoomMemberLineKind : int32_t {
    kMemberLineMember = 1,
    kMemberLineEmpty = 2,
    kMemberLineBeyondLimit = 4,
    kMemberLineReserved = 5,
};

// The grade and rank of the local member's own line.
constexpr int32_t kMemberLineOwnGrade = 6;

// One entry of the room's member table.
struct NetRoomLineMember {
    bool present = false;
    // 1 in the room, 2 fighting, 3 watching, 4 away, 5 away for good.
    int32_t state = 0;
    bool local = false;
    // The member's connection entry as it was when the member came in.
    NetMemberRef connection;
};

struct NetRoomLinesSource {
    std::array<uint16_t, kRoomLineCount> order;
    uint16_t orderLength = 0;
    // Members the room marks apart (they show no fighter).
    std::vector<uint16_t> marked;
    int32_t memberLimit = kRoomLineCount;
    std::vector<NetRoomLineMember> members;
    // The two fighter places' ready bytes.
    std::array<uint8_t, 2> ready{};
    // Null: no member is connected (id 0, grade 0, ping -1).
    const ConnectSessionMembers* connections = nullptr;
    // The room waits for its next battle (the only time the line to the
    // other fighter is measured).
    bool roomWait = false;

    NetRoomLinesSource() { order.fill(kRoomLineNoMember); }
};

struct NetRoomMemberLine {
    int32_t slot = -1;
    int32_t kind = kMemberLineEmpty;
    uint64_t accountId = 0;
    uint8_t local = 0;
    int32_t status = 0;
    // 6 for the local member, the line grade (0-5) of a connected one, else 0.
    int32_t grade = 0;
    // Round trip in milliseconds; -1 for the local member or when not measured.
    int32_t pingMs = -1;
    // The ready byte of the member's display position (fighters only).
    uint8_t ready = 0;
};

// A fighter's blink: 0-255, up and down at 5 a frame while it is not ready
// and at 20 once ready; at rest (0, going up) without a fighter.
struct NetRoomBlink {
    int32_t value = 0;
    bool down = false;
    // status: 0 no fighter, 1 not ready, 2 ready.
    int32_t Step(int32_t status);
};

struct NetRoomFighterLine {
    int32_t member = -1;
    int32_t kind = kMemberLineEmpty;  // 1 present, 2 empty or marked
    uint64_t accountId = 0;
    uint8_t local = 0;
    // 0 no fighter, 1 not ready, 2 ready.
    int32_t readyStatus = 0;
    int32_t blink = 0;
};

struct NetRoomLines {
    std::array<NetRoomMemberLine, kRoomLineCount> lines;
    std::array<NetRoomFighterLine, 2> fighters;
};

// The status shown for a member state: 1 → 5 when ready else 3, 2 → 1,
// 3 → 4, 4 → 6, 5 → 7, others 0.
int32_t NetRoomMember_StatusCode(int32_t state, bool ready);

// The member index at an order position, or 0xFFFF when the position is
// past the list, holds none or names a member outside the table.
uint16_t NetRoomLines_MemberAt(const NetRoomLinesSource& source, int32_t position);

// Lines and fighters; blinks (one per fighter place) are stepped.
NetRoomLines NetRoomLines_Build(const NetRoomLinesSource& source, std::array<NetRoomBlink, 2>& blinks);

// The line to the other fighter while this machine is one of the two and
// the room waits for their battle: measured by the game's own pings, shown
// by the peer's side of the room screen.
struct NetRoomPingDisplay {
    bool valid = false;
    // 0 while not measured, else 1 (worst) to 5.
    int32_t grade = 0;
    // Microseconds (loss in percent); -1 while not measured.
    int32_t roundTrip = -1;
    int32_t jitter = -1;
    int32_t loss = -1;
    // The peer's fighter side (0 or 1) and member index.
    int32_t peerSide = -1;
    int32_t peerMember = -1;

    // The round trip in whole milliseconds, rounded up (a line under a
    // millisecond, even one under the clock's tick, shows as 1); -1 while
    // not measured.
    int32_t RoundTripMs() const;
};

// What the ping display uses of the network service.
struct NetRoomPingLink {
    // One ping to the peer.
    std::function<void(const ConnectSessionMember&)> send;
    // The ping history back to rest; the service takes its own lock, so
    // this is never called under the room's or the session's lock.
    std::function<void()> reset;
    const NetPingHistory* pings = nullptr;
};

// Keeps the ping history on one peer: when the other fighter changes (or
// goes, or the room stops waiting) the history starts again, so the figures
// shown are never an earlier peer's.
class NetRoomPingWatch {
public:
    // One frame: pings the peer and reads its figures. The display stays
    // invalid when this machine is not a fighter, the other place is empty
    // or marked apart, or its connection entry no longer holds it.
    NetRoomPingDisplay Step(const NetRoomLinesSource& source, const NetRoomPingLink& link);
    // The account the history measures; 0 none.
    uint64_t Peer() const { return peer_; }

private:
    uint64_t peer_ = 0;
};
