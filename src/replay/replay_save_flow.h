// The replay slot flow: checks for "REP-DATA" at start-up and creates it when
// the player agrees, loads it for the replay list, writes the list back after
// locks and deletions, and stores a newly recorded replay in a free slot or
// in place of the oldest unlocked one. One modal message dialog, whose texts
// are the rows of "System/str_jp/SaveLoadReplayText.csv", says what happens
// and asks what to do when something fails. The caller starts a run and
// steps it once a frame until it is no longer running.
//
// States (first = the dialog's first button, second = its second):
//   0 wait (row 0), existence check    -> 1 saving a new replay, 4 else; 2 missing
//   1 read the slots                   -> take a slot, 4; failed: slots cleared,
//                                         take a slot, 9
//   2 ask row 1                        first: take a slot, 4; second: 3
//   3 ask row 2 (quiet: row 14)        first or quiet: 28; second: 0
//   4 wait (row 3), write              -> 5; failed: 9
//   5 the wait dialog again            -> 28
//   9 ask row 4                        first: override, 4; second: 3
//  11 notice row 11 (too long)         -> 28, running -1
//  12 wait (row 0), existence check    -> 13; missing: 16
//  13 wait (row 7), read into the list -> 14 (loaded); failed: 17
//  14 the wait dialog again            -> 28
//  16 notice row 8                     -> 28
//  17 ask row 9                        first: 12; second: 28
//  20 wait (row 0), existence check    -> 24 (available); missing: 21
//  21 ask row 1                        first or quiet: 23; second: 22
//  22 ask row 19                       first or quiet: not available, 24; second: 20
//  23 wait (row 21), write empty slots -> 5 (available when written)
//  24 the wait dialog again            -> 28
//  28 idle
//
// A file that could not be read (a start-up check that finds it the wrong
// size, a load or a read before a new replay goes in) is kept as
// "REP-DATA.bak" (one generation) as soon as that is found, so a passing read
// error never costs the replays it held; the log says why. A run nobody sits
// at (no display, or the demo) answers each question after a moment with the
// answer that goes on: the first button, except at row 9 (the file could not
// be loaded), where the second leaves the list instead of trying again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSceneMessageDlg;
class ReplaySlots;
struct SystemTime;

enum ReplaySaveFlowState : int32_t {
    kRepFlowCheckForSave = 0,
    kRepFlowReadForSave = 1,
    kRepFlowAskCreate = 2,
    kRepFlowAskGiveUp = 3,
    kRepFlowWrite = 4,
    kRepFlowWritten = 5,
    kRepFlowAskRetryWrite = 9,
    kRepFlowTooLong = 11,
    kRepFlowCheckForLoad = 12,
    kRepFlowLoad = 13,
    kRepFlowLoaded = 14,
    kRepFlowMissingOnLoad = 16,
    kRepFlowAskRetryLoad = 17,
    kRepFlowStartCheck = 20,
    kRepFlowAskCreateAtStart = 21,
    kRepFlowAskPlayOn = 22,
    kRepFlowCreate = 23,
    kRepFlowStartChecked = 24,
    kRepFlowIdle = 28,
};

enum ReplaySaveFlowMode : int32_t { kRepFlowInteractive = 0, kRepFlowQuiet = 1 };

// Frames a quiet dialog shows before it closes by itself.
constexpr int32_t kRepFlowQuietFrames = 60;

void ReplaySaveFlow_Init();
void ReplaySaveFlow_Release();
bool ReplaySaveFlow_LoadTexts();
// Row n of the texts ("" when missing).
const char* ReplaySaveFlow_Text(int32_t row);

// Saves a new replay, one just recorded or one fetched from elsewhere:
// refused (state 11, 0) when the data is longer than a slot; else 1.
int32_t ReplaySaveFlow_Begin(uint32_t inputMask, int32_t mode, const SystemTime& saveTime, const uint8_t* header,
                             const uint8_t* data, size_t length);
// Saves the match the replay controller recorded (its winner and date already
// in its header) as a new replay, asking through the dialog as needed;
// refused (state 11, 0) when the controller holds no recording.
int32_t ReplaySaveFlow_BeginRecorded(const SystemTime& now);
// The start-up check (state 20).
void ReplaySaveFlow_StartCheck(uint32_t inputMask);
// Loads the file into the list's slots (state 12); Loaded() tells success.
void ReplaySaveFlow_StartLoad(uint32_t inputMask, ReplaySlots* into);
// Writes a copy of the list's slots (state 0, no new replay).
void ReplaySaveFlow_StartWrite(uint32_t inputMask, const ReplaySlots& from);
// One frame; nothing unless running.
void ReplaySaveFlow_Step();
// Its owner is gone: the run ends at once, its dialog closed. A write
// already done stands; one not yet begun is not made, so the file on disk
// is either the old one or the new one whole.
void ReplaySaveFlow_Abandon();
void ReplaySaveFlow_Draw();
void ReplaySaveFlow_SetDialogPosition(int32_t value);

// 1 running, 0 idle, -1 ended by a replay too long for a slot.
int32_t ReplaySaveFlow_Running();
bool ReplaySaveFlow_IsBusy();
int32_t ReplaySaveFlow_State();
bool ReplaySaveFlow_Loaded();
void ReplaySaveFlow_ClearLoaded();
// The slot the last new replay went into (-1 before one).
int32_t ReplaySaveFlow_TakenSlot();
// Replay saving is available: set by the start-up check and file creation.
bool ReplaySaveData_Available();
void ReplaySaveData_SetAvailable(bool available);

// The states entered since the last start, in order (logs and tests).
const std::vector<int32_t>& ReplaySaveFlow_Trail();
void ReplaySaveFlow_SetAutoAnswer(bool on);
// "Save\{id}\REP-DATA".
std::string ReplaySaveFlow_FilePath();
CSceneMessageDlg* ReplaySaveFlow_Dialog();
