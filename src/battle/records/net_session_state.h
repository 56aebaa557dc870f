// The network session's state as the battle reads and writes it. The battle
// runs offline until the online flow fills this record: no online battle,
// mode kind 0, side 0 local and side 1 remote, no session. The online
// match settings beside it are the rule an online room agreed on.
#pragma once
#include <cstdint>

enum NetModeKind : int32_t {
    kNetOffline = 0,
    kNetModeRanked = 1,
    kNetModeRoom = 2,
};

// The online HUD words a room battle starts with.
constexpr int32_t kNetRoomHudValues[3] = {1106, 1116, 0};

struct NetSessionState {
    int32_t onlineBattle = 0;
    int32_t modeKind = kNetOffline;
    int32_t subKind = 0;
    int32_t localSide = 0;  // -1 while spectating
    int32_t remoteSide = 1;
    int32_t endCode = 0;  // the battle loop stores 11 or 16
    int32_t sharedSeed = 0;  // the battle seeds its generator from it, then adds 1
    int32_t sessionState = 0;
    int32_t leaveRequest = 0;
    int32_t pauseState = 0;  // 2 and 6 count as paused; 8 blocks pause reports
    int32_t peerPauseWord = 0;
    int32_t onlineState = 0;  // 2: the room's own rule applies
    int32_t onlineSubState = 0;
    int32_t matchCounters[2] = {};
    uint8_t syncByte = 0;
    int32_t hudValues[3] = {};  // a room battle sets kNetRoomHudValues
    int16_t memberIndex[2] = {};  // room play: below 9 for a seated member
    int32_t localRoom = 0;        // a room of local players is open
    int32_t roomOverlayOpen = 0;  // the room's overlay shows over the battle
    int32_t roomPlace = -1;       // room play: this machine's place in the room's queue (0, 1 fight)
};
extern NetSessionState g_NetSession;

// The rule an online room agreed on: rounds (1, 3, any other value meaning
// 2) and the round-time kind.
struct OnlineMatchSetting {
    int32_t rounds = 2;
    int32_t timeKind = 2;
};
extern OnlineMatchSetting g_OnlineMatchSetting;

// Offline: the session record at its start values. The online rule stays
// as the last online battle left it (its room's rule), for the room's next
// battle; an offline battle does not read it.
void NetSession_ResetOffline();
