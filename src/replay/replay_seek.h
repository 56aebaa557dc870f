// Seeking while a replay plays. Every battle pass of a playback the whole
// battle state is saved into a 1 MB work buffer; on frames that are a
// multiple of 300 (counted over the whole replay) the buffer is kept as a
// snapshot, and so is the first state of every round. A seek freezes the
// battle (pause kind 1) on the point where it began, and each step back or
// forward shows the stored snapshot of the 300-frame block before or after;
// resuming plays on from the shown point, returning goes back to where the
// seek began. A round jump plays on from the start of the round it names:
// from its stored start, or, for a round not reached yet, by playing the
// rest of the present one at many passes a frame.
//
// Whatever holds the battle (a running seek, a skipped frame of a slow
// speed) holds it exactly: a held pass still runs parts of the battle's
// update (counters that count every pass), so the pass after it starts from
// the state the held pass started from again, and the playback goes on as
// the recording did. The hash checks of the controller therefore see the
// recorded battle whatever the viewer did.
//
// A snapshot holds, beside the battle's bytes, where the replay stood: the
// round being played, the four input streams' read positions in that round
// and the controller's round bookkeeping. The controller leaves itself out
// of the battle-state bytes while the seek saves and loads (the busy flag),
// so without this a step back across a round's start would restore the
// earlier round's fight and feed it the later round's inputs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/replay_input_stream.h"

constexpr int32_t kReplaySeekInterval = 300;
constexpr size_t kReplaySeekBufferBytes = size_t(1) << 20;
// Passes a frame while a round jump plays on to a round not reached yet.
constexpr int32_t kReplayRoundSkipPasses = 24;

enum ReplaySeekStateCode : int32_t {
    kSeekNone = 0,
    kSeekRequested = 1,
    kSeekAtLive = 100,          // frozen where the seek began
    kSeekAtSnapshot = 101,      // frozen on a stored snapshot
    kSeekRoundStartAsked = 200,  // the round's start is to be shown
    kSeekAtRoundStart = 300,    // frozen on the round's start
};

// One stream's read position.
struct ReplayStreamCounters {
    int32_t frames = 0;
    int32_t totalFrames = 0;
    uint32_t runIndex = 0;
    int32_t runFrame = 0;
};

struct ReplaySnapshot {
    int32_t frame = 0;
    std::vector<uint8_t> bytes;
    // Where the replay stood: its current round, the controller's round
    // bookkeeping, and the streams of that round.
    uint32_t round = 0;
    int32_t battleRoundSeen = -1;
    int32_t hashedFrame = 0;
    int32_t roundFrame = 0;
    ReplayStreamCounters counters[kReplaySlots];
};

struct ReplaySeek {
    uint8_t seekShown = 0;  // the seek holds the battle this frame
    int32_t frame = 0;      // playback frames of the whole replay
    size_t lastSize = 0;
    std::vector<uint8_t> buffer;  // made at the first save
    // Where the replay stood for the buffer's bytes (its own bytes stay empty).
    ReplaySnapshot bufferPoint;
    // The last pass held the battle: the next starts from the buffer again.
    uint8_t heldLastPass = 0;
    // The pause menu held the battle at the last pass's start.
    uint8_t menuHeld = 0;
    uint8_t stopRequest = 0;
    int32_t state = kSeekNone;
    int32_t step = 0;
    std::vector<ReplaySnapshot> snapshots;  // in the order reached, one per multiple of 300
    ReplaySnapshot live;                    // where the running seek began
    // The first state of each round reached, by round; a round set-up since
    // the last pass asks for its own.
    std::vector<ReplaySnapshot> roundStarts;
    uint8_t roundStartDue = 0;
    // A round whose start loads at the next pass (-1 none), and the round a
    // round jump plays on to (-1 none).
    int32_t roundRestore = -1;
    int32_t skipToRound = -1;
    uint8_t busy = 0;
    uint8_t speedA = 0;  // half speed
    uint8_t speedB = 0;  // quarter speed
    uint8_t controlsAvailable = 1;
    // The battle skips its step this frame for a speed setting; the passes
    // a speed setting counts (the playback frame stands still on a skip).
    uint8_t speedSkip = 0;
    int32_t speedPasses = 0;
    // Fast play: passes run this frame, frames counted since it began.
    uint8_t fastPlay = 0;
    int32_t fastPlayFrames = 0;
    int32_t fastPlayPasses = 0;
};
extern ReplaySeek g_ReplaySeek;

// Everything to its start, the snapshots released.
void ReplaySeek_Reset();
void ReplaySeek_FreeAll();
// Once a battle pass while a replay plays: the held pass undone or the
// state saved, the snapshots kept, a running seek served.
void ReplaySeek_Step();
// Its two halves: the held pass undone or the pass's state saved, with the
// snapshots it makes; and the rest: the round jumps and the seek served,
// the frame counted.
void ReplaySeek_SaveFrame();
void ReplaySeek_Serve();
// A replay plays and its battle runs.
bool ReplaySeek_Active();
// Loads a snapshot (its battle state and where the replay stood); false
// when it holds nothing or the battle refused it. The buffer then holds it.
bool ReplaySeek_Load(const ReplaySnapshot& snapshot);
// The replay's position into a snapshot and back.
void ReplaySeek_StoreCounters(ReplaySnapshot& snapshot);
void ReplaySeek_RestoreCounters(const ReplaySnapshot& snapshot);
// The buffer's state as the start of the replay's current round (kept once
// per round), and a round's start loaded again, the seek ended; false when
// that round's start was never kept or did not load.
void ReplaySeek_SaveRoundStart();
bool ReplaySeek_LoadRoundStart(uint32_t round);
// The battle ran a frame again: it does not count (unless a seek runs, or a
// person records a side over the replay).
void ReplaySeek_Unstep();

// Requests: start a seek, or step a running one (-1 back, +1 forward).
void ReplaySeek_RequestSeek(int32_t step);
// Ends a running seek where it stands; whether one ran.
bool ReplaySeek_Resume();
// Goes back to where the running seek began.
void ReplaySeek_ReturnToLive();
bool ReplaySeek_Running();
// Round jumps: the start of a round reached before loads at the next pass;
// a round not reached yet is played on to.
void ReplaySeek_RequestRoundStart(uint32_t round);
void ReplaySeek_SkipToRound(uint32_t round);
bool ReplaySeek_HasRoundStart(uint32_t round);
// A round jump is playing on to its round.
bool ReplaySeek_Skipping();
// The frames the battle skips at quarter speed (three of four) and at half
// speed (every second one).
bool ReplaySeek_SpeedSkip();
// Whether the seek or a speed setting holds the battle this frame (pause kind 1).
bool ReplaySeek_HoldsBattle();
// The snapshot stored for a frame, or null.
const ReplaySnapshot* ReplaySeek_Find(int32_t frame);
// Fast play and round jumps: whether the battle loop runs another pass this frame.
bool ReplaySeek_FastPass();
