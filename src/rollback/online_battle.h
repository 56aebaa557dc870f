// An online battle started from the command line, until the online menus
// start one: this machine plays one side against one peer over UDP with
// rollback. Once the game has come to rest after its wake-up, the match
// handshake shows both machines each other's battle set-up (a different one
// ends the run with a message); then the battle data of the set-up loads,
// the rollback session starts and the game goes through the VS screen into
// the battle. The battle runs under the session (rollback/net_rollback.h);
// every 60th confirmed frame and the state the battle ended in are logged
// ("online: confirmed frame F checksum C", "online: the battle ended after
// frame F, state checksum C"), so two runs can be compared. After the
// winner demo has shown for two seconds, the run ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/peer_config.h"
#include "rollback/online_match_setup.h"

struct OnlineBattleRequest {
    int32_t side = 0;  // 0 or 1
    uint64_t localId = 0;
    PeerEndpoint bind;
    PeerEntry peer;
    OnlineMatchSetup setup;
    int32_t frameDelay = 1;
    // Battle frames (counted from 1) to take a screenshot of.
    std::vector<int64_t> screenshotFrames;
};

// Exit status of a run whose peer wanted another battle or could not be
// reached through the given port.
constexpr int kExitOnlineRefused = 3;
// Frames the winner demo shows before an online run ends: time for the peer
// to take the last inputs it waits for.
constexpr int32_t kOnlineEndFrames = 120;

struct CommandLine;
// The request the command line's online options make; false with a line
// for the player when they are incomplete or wrong. Nothing asked: false
// with an empty error.
bool OnlineBattle_FromCommandLine(const CommandLine& commandLine, OnlineBattleRequest* out, std::string* error);

void OnlineBattle_Request(const OnlineBattleRequest& request);
bool OnlineBattle_Requested();
// Once a frame before the scene runs: the link, the handshake, the start,
// the session's poll outside the battle and the end.
void OnlineBattle_FrameUpdate();
// After the scene ran: the screenshots of the battle frames asked for.
void OnlineBattle_AfterScene();
// Closes the session and the link (shutdown; tests).
void OnlineBattle_Reset();
