// The input history of an online battle. It is the battle's own input
// history display (training/battle_input_display.h): every machine of the
// battle, players and spectators alike, records both fighters into it on
// every simulated frame, so its snapshot block agrees between them and a
// rollback re-runs it; only a spectator of a room battle who switched it on,
// in a room whose watch rule allows it, sees it. Drawing never changes it.
#pragma once

// A new room battle: the display cleared, enabled, side 0 recording the
// first and side 1 the second fighter of the player pool, drawing with the
// monitor picture the wake-up gave it.
void NetInputDisp_SetupForMatch();
// One frame of recording.
void NetInputDisp_Update();
// Draws the display when the room's watch rule is 3 and the spectator's
// toggle is on; true when it drew.
bool NetInputDisp_DrawForSpectator();
// The battle frame's step of an online battle (nothing offline):
// the recording on update passes, the spectator's draw on draw passes.
void NetInputDisp_FrameStep(bool update, bool draw);
