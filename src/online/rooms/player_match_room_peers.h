// The members of the player-match room as the process link's peers and the
// session's members: the room's lobby carries each member's link port as
// member data; this machine publishes its own as it enters the room (a
// guest then takes its host on at once, when the host's port reads) and,
// every half second after, makes each other member whose port it can read
// (and whose lobby address is known) a peer of the link and a member of the
// link's session, so that the room session's messages reach them. A port
// that does not read as 1-65535 is skipped.
//
// Game thread only.
#pragma once
#include <cstdint>
#include <vector>

class NetPmRoomPeers {
public:
    void Reset();
    // Entering the room just made or joined, before its session starts:
    // the own port published, this machine a member of the link's session;
    // for a guest its host too. Answers the host's account (0 for the host,
    // or while the host's port does not read).
    uint64_t Enter(bool host);
    // One frame in the room: the own port published once, the members
    // looked at every 30 frames.
    void Step();

private:
    bool TakeOn(uint64_t lobby, uint64_t member);

    uint64_t lobby_ = 0;
    int32_t frames_ = 0;
    std::vector<uint64_t> known_;
};
