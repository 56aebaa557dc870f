// What the sound does each frame, and how the battle's frames take part.
//
// After the scene, every frame, the sound tail plays the sound effects
// queued during the frame and steps the fades. A battle's fades are battle
// state (they are saved with it), so while a battle is open they step with
// the battle's own frames instead: once at the end of every battle frame,
// live or re-simulated, so that after a rollback they stand where the
// re-simulated frames put them. A battle frame looks like this:
//
//   SoundBattle_BeginFrame();  // counts the frame for the play history
//   ... objects, scripts and effects run; plays are queued ...
//   SoundBattle_EndFrame();    // the fades step
//
// and the queued plays sound at the sound tail of the display frame.
#pragma once

// The BGM fade, then the sound-effect fades; when a sound-effect fade moved,
// every element's volume is applied again.
void SoundFades_Step();

// The sound tail of a display frame: first a deferred clear of the queued
// plays (below), then, unless the battle holds its input in the battle
// scene, the queued plays and the fades (unless a battle is open).
void SoundFrame_Tail();
// Asks the next sound tail to drop every play still queued, before it plays
// them: a part that cannot clear the queue where it stands (while the queue
// may still be filled that frame) defers the clear to the frame's end.
void SoundFrame_DeferClear();
bool SoundFrame_ClearDeferred();

// A battle opens at its set-up and closes when it is released; between the
// two its frames step the fades.
void SoundBattle_Open();
void SoundBattle_Close();
bool SoundBattle_IsOpen();
// The start of a battle frame's update: the play history's frame counter
// goes on (the re-simulation counter while re-simulating, else the live one).
void SoundBattle_BeginFrame();
// The end of a battle frame's update: the fades step; after a live frame,
// records older than the play history keeps are dropped.
void SoundBattle_EndFrame();
