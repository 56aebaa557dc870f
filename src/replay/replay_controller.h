// The replay controller: one global object that records every versus battle
// into its replay and plays a loaded replay back. Recording needs nothing
// but the mode: the battle calls the controller at each round's start and
// after each fighter's input of a frame, and the controller stores the
// round's random seeds, the sides' round-start values and one input byte per
// fighter slot and frame. Playback runs the same battle and the same calls
// restore what recording stored, so the battle repeats itself frame for
// frame.
//
// To show that it does, recording also keeps a hash of the whole battle
// state every 60 round frames (the replay file's hash trailer), and playback
// hashes the same frames and compares. The first hash that differs stops the
// playback with a notice naming the round and the frame.
#pragma once
#include <cstdint>
#include <string>

#include "replay/replay_file.h"

class CHARA_DATA;

enum ReplayCtlMode : int32_t { kReplayCtlOff = 0, kReplayCtlRecord = 1, kReplayCtlPlay = 2 };

// A round of more than this many frames (30 minutes) stops the recording.
constexpr int32_t kReplayRecordFrameLimit = 108000;

// How a playback went, for the caller that started it.
enum class ReplayPlayResult : int32_t {
    Running = 0,
    Finished,  // every recorded round played; every hash that was kept matched
    Mismatch,  // a hash differed: the notice says where
};

// A side's player during playback: what the replay knows of who played
// it. Playback start fills the character alone; the replay list fills the
// rest from its slot.
struct ReplaySidePlayerSetup {
    const char* name = nullptr;  // none: the side keeps no name
    int32_t values[4] = {};
    uint8_t bytes[3] = {};
    int32_t words[9] = {};
    int32_t chara = 0;
    int32_t colour = 0;
    uint32_t colourWords[6] = {};
    uint16_t charaValues[2] = {};
    uint32_t card = 0;
};
constexpr int32_t kReplayEditedColourFirst = 42;
constexpr size_t kReplayOnlineIdTextBytes = 64;
struct ReplaySidePlayer {
    std::string name;
    int32_t values[4] = {};
    uint8_t bytes[3] = {};
    int32_t words[9] = {};
    int32_t chara = 0;
    uint16_t charaValues[2] = {};
    uint32_t card = 0;
    // The colour description of the side's character: stock colours name
    // their number eight times, edited ones their eight bytes.
    uint32_t colourDesc[8] = {};
    // The side's account: its id, the id as text, whether one is set, the
    // id record's further word, and whether the side has no name to show.
    uint64_t onlineId = 0;
    char onlineIdText[kReplayOnlineIdTextBytes] = {};
    int32_t onlineIdSet = 0;
    uint32_t onlineWord = 0;
    int32_t anonymous = 0;
};
struct ReplaySideIdRecord {
    uint64_t id = 0;
    uint32_t word = 0;
};

struct ReplayController {
    int32_t mode = kReplayCtlRecord;
    int32_t paused = 0;
    CReplayFile replay;
    int32_t recordingEnabled = 1;
    // The battle's round counter as last seen (the round index word of the
    // win marks), so that a round start tells a new round from a retried one.
    int32_t battleRoundSeen = -1;
    // Round frame of the last hash taken or compared this round.
    int32_t hashedFrame = 0;
    ReplayPlayResult result = ReplayPlayResult::Running;
    int32_t hashesCompared = 0;
    // Kept in the battle-state snapshot with the mode; 0 at construction and
    // when the replay menu starts.
    int32_t flagA = 0;
    // The viewer's on-screen aids, toggled by the playback controls: the
    // input-history display and the button guide.
    int32_t inputDisplayShown = 0;
    int32_t guideShown = 1;
    // The aids as the replay list left them, for its next playback.
    int32_t rememberedToggles[2] = {0, 1};
    // A round the battle restarted without its kept start: it is not the
    // recorded one, so its hashes are not compared (-1 none).
    int32_t uncheckedRound = -1;
    // Each side's player as the playback shows it.
    ReplaySidePlayer sidePlayers[kReplaySides];
    // Set when a playback stopped: which round and frame differed.
    std::string notice;
};
extern ReplayController g_ReplayCtl;

// Back to construction: record mode, nothing recorded.
void ReplayCtl_Construct();
// Hands the battle its calls: the round start, each fighter's input, the
// start of each battle pass.
void ReplayCtl_InstallBattleHooks();
// Mode off, nothing recorded; the takeover recorder's side 0.
void ReplayCtl_Reset();
// Mode off with the rounds kept (playback quit from the pause menu).
void ReplayCtl_Stop();
// Every round dropped, recording enabled again.
void ReplayCtl_ClearRounds();

// The viewer's aids remembered (input display, guide), given back, or the
// remembered pair set to its start (no input display, the guide shown).
void ReplayCtl_SaveToggles();
void ReplayCtl_RestoreToggles();
void ReplayCtl_DefaultToggles();

// The current round's recorded start values back into the battle: the
// sides' win-mark counts and kinds, their side records and the carried
// gauge of each slot, for a round that is left or played again.
void ReplayCtl_RestoreRoundState();
// Each side's round-win marks rebuilt from the current round's side block
// (the shown and the recorded count both the recorded one).
void ReplayCtl_RestoreMarks();
// Record: the header takes the battle's set-up (both sides, the rule, the
// stage, whether it was played online). Play: the battle takes the
// recorded rule. Setting B alone into the header while recording.
void ReplayCtl_ApplyHeaderSettings();
void ReplayCtl_StoreSettingB(uint32_t value);
// A side's player for playback from a set-up record; an edited colour's
// description comes from `editedColour` (its eight bytes), when given.
void ReplayCtl_SetupSidePlayer(int32_t side, const ReplaySidePlayerSetup& setup,
                               const uint8_t* editedColour = nullptr);
// A side's account: the id (and its text) when it is not 0, else the side
// shows no name.
void ReplayCtl_SetSideOnlineId(int32_t side, const ReplaySideIdRecord& id);
// The two halves of the input hook: a slot's input byte recorded (record
// mode, a round running, recording enabled), and the byte at a slot's read
// position (play mode, a round running; 0 otherwise).
void ReplayCtl_RecordInput(int32_t slot, uint8_t input);
uint8_t ReplayCtl_CurrentInput(int32_t slot);

// The versus battle set-up: reset, then record mode.
void ReplayRecordSetup();

// Whether a loaded replay may be played: its sides name live characters and
// palettes that exist, and its rule words lie in the ranges the game settings
// give them. A replay comes from a file anyone may hand over; nothing of its
// header is used as an index before this passes. Why not, in why.
bool ReplayCtl_CheckHeader(const ReplayFileHeader& header, std::string& why);
// Prepares the loaded replay (g_ReplayCtl.replay) for playback: checked,
// rewound, both sides' battle data loaded from its header, the recorded rule
// taken as the battle's, play mode, and the VS screen next. False (nothing
// changed but the notice) when the header is refused or the data did not load.
bool ReplayCtl_StartPlayback();

// The battle's round set-up (every round start, retried rounds included):
// the round record fetched, its side blocks and seeds stored (record) or
// restored (play), and the battle's generators seeded from the seeds. In
// play mode a round past the last recorded one ends the playback and its
// battle (a replay cut short, or one whose rule asks for more rounds than it
// holds).
void ReplayCtl_RoundStart();
// A fighter's input of the frame, as the battle's key word (direction in the
// top byte, buttons in the low bits): recorded, or replaced by the recorded
// one. True when it was replaced. Slots above 3 are ignored.
bool ReplayCtl_InputHook(int32_t slot, uint8_t& direction, uint32_t& buttons);
// The start of a battle pass, and online the start of each frame the
// rollback session simulates: the state hash of a round frame that is a
// multiple of 60 is kept (record) or compared (play). Recording keeps none
// while the battle holds an exit that leaves it (an online battle's last
// frame waiting to be confirmed): no playback pass begins there.
void ReplayCtl_PassStep();
// At a round's end: 0 when a played replay has no further round, else 1.
int32_t ReplayCtl_NextRound();

// Once a frame while the winner demo shows: a recorded match's winner goes
// into the header. A played battle that has left for the winner demo has
// played all it will: the playback concludes, finished when it played every
// recorded round to the recorded winner, else stopped with a notice.
void ReplayCtl_ConcludeIfLeft();
// The winner of the match that ended (0, 1, or -1 for none).
int32_t ReplayCtl_MatchWinner();
// Stops the playback with the notice (logged) as its result. A battle that
// still runs leaves with it, for the winner demo, from where the playback's
// starter takes the player back.
void ReplayCtl_StopWithNotice(const std::string& notice);

// Playback has ended (finished or stopped): the run that started it reads
// how. Running while it goes on.
ReplayPlayResult ReplayCtl_PlayResult();
// The hash of the battle state as the replay compares it: every block of
// the snapshot but the pads' input history (the pads themselves are not in a
// replay), with the mode record's set-up words (side, play kind, sub-modes,
// mode-set flag, music number, course words, voice word) as zero, since
// playback sets the mode up as a versus match of its own whatever menu the
// recorded match came from; the copy of the play kind that the cockpit's
// player information keeps goes with them. The round state's "player lost"
// word, which only compares a round's winner with the mode's side, goes with
// them too. So do
// each side's streak and session counts (win streak, best streak and its
// character, the session's matches, wins and streaks): they count the
// matches of the session before this one, which a replay does not hold, and
// steer nothing of the fight.
uint64_t ReplayCtl_StateHash();

// The input byte of a battle key word and back: direction nibble low, the
// four attack buttons high; any other button bit is not kept.
uint8_t ReplayInput_FromKeys(uint8_t direction, uint32_t buttons);
void ReplayInput_ToKeys(uint8_t input, uint8_t& direction, uint32_t& buttons);
