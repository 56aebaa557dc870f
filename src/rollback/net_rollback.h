// The battle under a rollback session. The online flow describes a match in a
// request (NetRollbackReq); starting it turns the request into the session's
// player records and creates the session named "battle" with 16-byte inputs.
// From then on the battle loop polls the session and steps it once a frame:
// the local pad becomes this machine's input, and whenever the session has
// both players' inputs the battle runs one update-only frame with them. The
// session calls back to save the whole battle state into a buffer of the
// snapshot pool (with a real checksum, so a sync test tests something), to
// load an older one when a prediction proved wrong, to run frames again, and
// to report the connection events the participant table keeps.
//
// Sounds of re-simulated frames go through the sound play history: a load
// opens a re-simulation, the end of the rollback closes it, so a sound that
// the corrected frames start again plays once and one they no longer start
// is stopped.
//
// A snapshot that cannot be had when the session wants it back (no buffer
// or a refused load) never reaches the battle: the session ends as if the
// peer had left, and the battle stops advancing.
//
// Game thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rollback/session_types.h"

class DatagramTunnel;

constexpr int32_t kNetRollbackInputBytes = 16;
constexpr int32_t kNetRollbackMaxSpectators = 7;
constexpr int32_t kNetRollbackSlotCount = 64;
constexpr int32_t kNetRollbackStarterRecords = 36;
constexpr int32_t kNetRollbackDefaultPort = 3658;
// What the battle step answers when no frame ran.
constexpr int32_t kNetRollbackNoFrame = 0x7FFFFFFF;
// What it answers when its frames were a watcher's quiet catch-up: the
// display frame shows none of them.
constexpr int32_t kNetRollbackUndrawnFrames = 0x7FFFFFFE;
constexpr const char* kNetRollbackGameName = "battle";

// One address entry of a request: dotted address text, port (-1 when the
// entry is empty; the low 16 bits are used) and the peer's store id.
struct NetRollbackPeer {
    char text[64] = {};
    int32_t port = -1;
    uint64_t peerId = 0;
};
void NetRollbackPeer_Set(NetRollbackPeer& peer, const char* text, int32_t port, uint32_t idLow, uint32_t idHigh);
void NetRollbackPeer_Clear(NetRollbackPeer& peer);

enum NetRollbackMode : int32_t {
    kNetRollbackModeSample = 0,  // the two-ship sample; the game's own flow never asks for it
    kNetRollbackModeBattle = 1,
};

struct NetRollbackReq {
    int32_t mode = kNetRollbackModeBattle;
    int32_t syncTest = 0;
    // 0 or 1: the side this machine plays; anything else: it only watches.
    int32_t localIndex = -1;
    int32_t port = -1;
    int32_t frameDelay = 0;
    int32_t padWord = -1;  // the local pad index (0 when out of range)
    NetRollbackPeer host;  // the other player, or the host to watch
    NetRollbackPeer spectators[kNetRollbackMaxSpectators];
    int32_t spectatorCount = 0;
};
void NetRollbackReq_Clear(NetRollbackReq& request);
// Clears, then a battle request on port 3658; count is held to 0..7.
void NetRollbackReq_Set(NetRollbackReq& request, int32_t syncTest, int32_t localIndex, int32_t frameDelay,
                        int32_t padWord, const NetRollbackPeer& host, const NetRollbackPeer* spectators,
                        int32_t count);

struct NetRollbackStarter {
    const NetRollbackReq* request = nullptr;
    GGPOPlayer players[kNetRollbackStarterRecords];
};
// Zeroes the records, keeps the request and starts it (NetRollbackReq_Start).
GGPOErrorCode NetRollbackStarter_Run(NetRollbackStarter& starter, const NetRollbackReq* request);
// Builds the player records of the starter's request and starts the session:
// a sync test, spectating (local index other than 0 and 1) or the match.
GGPOErrorCode NetRollbackReq_Start(NetRollbackStarter& starter);

// The participant table.
enum NetRollbackSlotKind : int32_t { kSlotLocal = 0, kSlotRemote = 1, kSlotSpectator = 2 };
enum NetRollbackSlotStatus : int32_t {
    kSlotNone = 0,
    kSlotConnected = 1,
    kSlotRunning = 2,
    kSlotDisconnected = 3,
    kSlotInterrupted = 4,
};
struct NetRollbackSlot {
    bool inUse = false;
    int32_t kind = kSlotLocal;
    int32_t handle = -1;
    int32_t status = kSlotNone;
    int32_t progress = 0;  // percent of the handshake
    int32_t interruptTimeout = 0;  // ms announced with an interruption
    uint32_t interruptTime = 0;  // ms clock at the interruption
    uint8_t address[16] = {};  // family 2, port in network order, rest zero
    uint64_t peerId = 0;  // the party's store id (0 for the local player)
};

// Where the session's messages travel (the datagram tunnel); a peer-to-peer
// or spectating start without one is refused. Close clears the tunnel.
void NetRollback_SetTunnel(DatagramTunnel* tunnel);

GGPOErrorCode NetRollback_StartSession(uint16_t port, const GGPOPlayer* players, int32_t spectatorCount,
                                       bool syncTest, int32_t frameDelay);
GGPOErrorCode NetRollback_StartSpectating(const NetRollbackReq& request);
// The first player's match takes a watcher who joins while it runs: the
// session sends it the confirmed frames from the match's first, so it runs
// the match from its start and catches up. Refused (and nothing changes)
// without the first player's session, with kNetRollbackMaxSpectators
// watchers already taken, for a party already in the session, or once the
// match has run past the frames kept for a late watcher.
GGPOErrorCode NetRollback_AddSpectator(const NetRollbackPeer& peer);
// Whether a session is open.
bool NetRollback_Active();
// The session's poll with loading on or off for its duration.
void NetRollback_Poll(bool loadEnabled);
// One frame: the result of the battle frame that ran, or kNetRollbackNoFrame.
// A watcher further behind its host than a short lead (one who joined a
// match running, or whose machine stalled) catches up quietly: it runs as
// many of the frames it holds as the display frame's time allows (a few at
// least), with the sound effects muted, and answers
// kNetRollbackUndrawnFrames until it follows live again.
int32_t NetRollback_Step();
// Ends the session and clears the table, the tunnel and the sound tracking.
void NetRollback_Close();
// 1 or 2 when the other side of the running match was lost, else 0.
int32_t NetRollback_RemoteLost();

// The battle scene ended: the session runs on, the battle stays as it is.
void NetRollback_Halt();
bool NetRollback_Waiting();
int32_t NetRollback_LocalHandle();
const NetRollbackSlot& NetRollback_Slot(int32_t index);
int32_t NetRollback_SlotCount();
// Frames run live and the frame being simulated (re-simulation included).
int32_t NetRollback_ConfirmedFrame();
int32_t NetRollback_SimFrame();
// Ends the session as if the other side had left (it is reported lost), for
// a wait the session itself would never end: a peer that went silent before
// the match ran has no time-out of its own.
void NetRollback_GiveUp(const char* why);
// Whether the session was ended because a saved state (or, watching, a
// frame of the match) could not be had, or was given up.
bool NetRollback_StateLost();

// The local pad as the 16-byte input. Byte 12 would carry a match-stage
// value no part of the game defines; it is sent as 0 by both peers, so
// their inputs compare equal.
void NetRollback_BuildLocalInput(int32_t pad, uint8_t out[kNetRollbackInputBytes]);

// The confirmed frames: every 60th frame that both players' inputs have
// confirmed is reported once with the checksum of its saved state. A
// watching machine runs confirmed frames only and reports the checksum of
// the state every 60th of them ended in, the same frames as its host.
using NetRollbackConfirmedSink = void (*)(int32_t frame, uint32_t checksum);
void NetRollback_SetConfirmedSink(NetRollbackConfirmedSink sink);
constexpr int32_t kNetRollbackChecksumInterval = 60;

// Every session event as it comes, with the ms clock of its arrival.
using NetRollbackEventSink = void (*)(const GGPOEvent& event, uint32_t nowMs);
void NetRollback_SetEventSink(NetRollbackEventSink sink);

// What the glue runs of the battle; the game's own by default, tests may
// put a small stand-in there. An empty entry puts the game's own back.
struct NetRollbackBattle {
    // Before the session's first frame (whose state is saved before it
    // runs): the battle sets its round up, so a rollback to the very start
    // finds a set-up battle.
    void (*begin)() = nullptr;
    size_t (*save)(uint8_t* out, size_t room) = nullptr;
    size_t (*load)(const uint8_t* in, size_t size) = nullptr;
    void (*step)() = nullptr;  // one update-only frame with the applied inputs
    // The checksum compared with the other machine, of a state save has
    // just written; a stand-in with its own save and none takes the whole.
    uint32_t (*checksum)(const uint8_t* snapshot, size_t size) = nullptr;
    // What the battle's state holds back for a confirmed frame (NetRollbackExit):
    // a new round set up, or an exit that leaves the battle. A stand-in with
    // its own step and none holds nothing back.
    int32_t (*exitHeld)() = nullptr;
    // Serves the exit that leaves the battle (the scene changes).
    void (*serveExit)() = nullptr;
    // Starts a frame the battle stands still in (its exit held, or served)
    // as step starts a frame it runs: what step clears before it runs is
    // cleared here too, so the frame saves the same state whether a drawn
    // frame or a frame run again came before it.
    void (*standStill)() = nullptr;
    // Facts of the state a frame ended in (NetRollbackFact bits), reported
    // once that frame is confirmed.
    uint32_t (*facts)() = nullptr;
};

// What ends or changes the match never comes from a frame that a rollback
// may still take back. A frame whose state asks for a new round (or a
// round again) or for leaving the battle holds the battle still: the frames
// after it change nothing, until frame F + kNetRollbackExitDelay, F the
// frame that asked. By then frame F is confirmed on both machines (the
// session never predicts that far ahead, and the live step also waits for
// it), so both serve it in the same frame from the same confirmed state: the
// new round is set up in that frame and a re-run of it sets it up again
// alike; the exit that leaves the battle changes the scene and halts the
// session, so nothing of the battle runs after it.
enum NetRollbackExit : int32_t {
    kNetRollbackExitNone = 0,
    kNetRollbackExitRound = 1,  // the next frame sets a round up
    kNetRollbackExitLeave = 2,  // the battle's end: serveExit leaves it
};
constexpr int32_t kNetRollbackExitDelay = kGGPOMaxPredictionFrames + 1;
// The frame whose state asked for the held exit, or -1.
int32_t NetRollback_ExitFrame();
// The next frame that must show (a screenshot is taken of it); INT32_MAX
// for none. The live step stays on it until the caller moves it on, so a
// player's machine can wait there for the other side's input and show the
// state both machines agree on, not a prediction a rollback may take back.
// A watching machine behind its host runs several frames a step until it
// has caught up, but not into it.
void NetRollback_SetFrameToShow(int32_t frame);
// Whether both sides' inputs confirm the live frame (a watcher's always do).
bool NetRollback_LiveFrameSettled();

enum NetRollbackFact : uint32_t {
    kNetRollbackFactFight = 1u << 0,       // the fight runs (the round's opening is over)
    kNetRollbackFactDown = 1u << 1,        // a fighter is down
    kNetRollbackFactRankedResult = 1u << 2,  // the ranked result shows
};
// Each confirmed frame's facts, once, in frame order.
using NetRollbackFactSink = void (*)(int32_t frame, uint32_t facts);
void NetRollback_SetFactSink(NetRollbackFactSink sink);
void NetRollback_SetBattle(const NetRollbackBattle& battle);

// The session's callbacks, in registration order, for tests that play a
// session's part.
GGPOSessionCallbacks NetRollback_Callbacks();
