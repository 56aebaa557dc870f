// The play history that keeps rollback from sounding a play twice, or from
// keeping a play that the corrected timeline no longer makes.
//
// While the history is enabled (a battle that can roll back), every play
// request that carries a record (sound/se_play_record.h) leaves a copy in its
// element, stamped with its frame. When the battle loads a past state and
// steps the frames since then again, it brackets that re-simulation:
//
//   SoundHistory_BeginResim(framesBack);  // after loading the past state
//   ... the re-simulated frames, each counted by SoundBattle_BeginFrame ...
//   SoundHistory_EndResim();              // before the next live frame
//
// Inside the bracket a request that matches a record of the same frame with
// the same five keys is not played again, so the sound that is playing goes
// on. Other requests are queued and sound once the re-simulation is over.
// A single-instance element keeps only its latest play's record, so a
// re-simulated request for it that a later expected play cut off is held:
// it would restart the element out of time. At the end, the sounds of
// records that were expected again but not asked for are stopped (they
// belonged to the abandoned timeline), and a held play whose element has no
// later play left starts.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "sound/se_play_record.h"

class CSoundEffect_Element;

// Set-up of a battle that can roll back: both frame counters 0, enabled.
void SoundHistory_Enable();
// Frame counters -1, disabled: play requests keep no records.
void SoundHistory_Disable();
bool SoundHistory_IsEnabled();

int32_t SoundHistory_LiveFrame();
void SoundHistory_AdvanceLiveFrame();
int32_t SoundHistory_ResimFrame();
void SoundHistory_AdvanceResimFrame();
void SoundHistory_SetResimFrame(int32_t frame);
// The frame plays are stamped with: the re-simulation frame while
// re-simulating, else the live frame.
int32_t SoundHistory_CurrentFrame();
bool SoundHistory_IsResimulating();

int32_t SoundHistory_RollbackCount();
void SoundHistory_ResetRollbackCount();

// Decides a request for element (its keys, list and element index filled
// in). True when the same play already happened in the frame being
// re-simulated: the request is not played, and *record is the echo made of
// it. Otherwise *record is the record the play goes with (null while the
// history is disabled): a single-instance element keeps only its latest play,
// a type-1 element every play.
bool SoundHistory_Check(CSoundEffect_Element& element, const SePlayRecord& request, SePlayRecord** record);

// Drops the element's records of frames before frame - 30.
void SoundHistory_PruneOld(CSoundEffect_Element& element, int32_t frame);
// The same for every element, against the live frame.
void SoundEffect_PruneHistory();
// Every record of a frame after fromFrame becomes expected again.
void SoundEffect_MarkReplayable(int32_t fromFrame);
// Clears every record's expectation and match counts; drops the echoes.
void SoundEffect_ResetHistory();
// Stops the sound of every record still expected (its duplicate slot, or
// its element), removes it from the play queue and drops it.
void SoundEffect_StopUnmatched();

// The bracket of a re-simulation (see above). Begin counts the rollback,
// sets the re-simulation frame framesBack before the live frame and makes
// every record of the frames to come expected again.
void SoundHistory_BeginResim(int32_t framesBack);
void SoundHistory_EndResim();
