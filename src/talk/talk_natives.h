// What the talk engine binds into the scene VM's root table at wake-up:
//
// - the table "TalkSqCallback" whose native "UseFileInSquirrel" takes a
//   table {type, file_name} and, for type 0 (the default), reports file_name
//   to the file-use recorder while it records, so files a talk's companion
//   script opens by itself are recorded too;
// - the table "TalkEngine", the running talk's operations for its companion
//   script ("Talk"), which reaches them from "@SQ_CALL@" (its "Call"), its
//   "Update" and its "Render":
//     MonoOn(), MonoOff(), IsMono()   the pictures in grey ("TecTalkMono")
//     DisableNamePlate(v)             v non-zero: narration, no name plate
//     GetChosen()                     the last choice's answer (-1 none)
//     SetEndingName(name)             the staff roll's card picture
//     SetCharaHidden(v)               v 0 hides the battle's characters
//     DrawDarkScreen(layer, level)    black over the screen at that layer,
//                                     alpha (level mod 128) x 2
#pragma once

class CSquirrel;

constexpr const char* kTalkNativeTable = "TalkEngine";

void TalkNatives_Bind(CSquirrel& vm);
