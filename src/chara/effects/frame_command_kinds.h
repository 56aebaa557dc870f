// The frame command types that act on positions, speeds and other objects,
// and the helpers the command interpreter shares with them
// (frame_commands.cpp runs them; frame_command_moves.cpp holds them).
#pragma once
#include <cstdint>

#include "sprite/kdx6_pattern.h"

class CHARA_DATA;

constexpr int32_t kFrameCmdMaxMotion = 9999;

// Argument n (from 1) of a command; 0 past its arguments.
int32_t FrameCmd_Arg(const Kdx6IfRecord& command, int32_t n);
// Jumps to a motion at frame 0; one above 9999 (or negative) is motion 0.
void FrameCmd_JumpTo(CHARA_DATA& object, int32_t motion);

// Type 2: an object more than 100 pixels beyond the stage's side limits
// (argument 1 bit 1) or below the ground (bit 2) is released once, and the
// counter code of argument 5 is spent; an effect object goes.
void FrameCmd_OffScreen(CHARA_DATA& object, const Kdx6IfRecord& command);
// Type 14: outside a reaction, unless flag 1, the object named by argument
// 2 is counted as hit (the object's remaining hits less one without the
// counter code of argument 4, its hit count plus one), both take the hit
// stop of argument 5, and with flag 4 (2) the object turns to face it (away
// from it).
void FrameCmd_HitOther(CHARA_DATA& object, const Kdx6IfRecord& command);
// Type 15: outside a reaction, the object named by argument 2 becomes the
// object's captive when a capture may begin; then the hit counts as in type
// 20.
void FrameCmd_CaptureOther(CHARA_DATA& object, const Kdx6IfRecord& command);
// Type 19, a reflection. Without argument 9, outside a reaction: the object
// named by argument 3 joins the object's side, turns round, flies back at
// its x speed times argument 2 / 256 (its own speed when 0) with its y speed
// negated, is owned by the object's root and counts a hit; its bound
// children turn, fly and change sides with it, mirrored about it. With
// argument 9, once the attack connected with interrupt bit 0x4: the object
// takes its linked target's side and facing and owns it, and with argument 4
// spends the counter code of argument 5.
void FrameCmd_Reflect(CHARA_DATA& object, const Kdx6IfRecord& command);
// Type 20: outside a reaction, when the object named by argument 2 exists:
// remaining hits less one when argument 4 is 0, hit count plus one, and both
// take the hit stop of argument 5.
void FrameCmd_CountOther(CHARA_DATA& object, const Kdx6IfRecord& command);
// Type 26: the held direction (as the object faces) equal to argument 1
// adds the speed of arguments 2 and 3 (x mirrored with the facing); code 10
// adds it on 6 and takes it away on 4; then the x speed is held to argument
// 5 (when positive) either way.
void FrameCmd_Nudge(CHARA_DATA& object, const Kdx6IfRecord& command);
// Type 29: with p the object's x in pixels plus 320, p at least argument 3
// (argument 4 of 0) or at most it (argument 4 set) puts the object at
// (argument 3 - 320) pixels; -30000 stands for the object's first script
// value.
void FrameCmd_ClampX(CHARA_DATA& object, const Kdx6IfRecord& command);
// Type 56: every live object of another side that is not a sub-character
// moves along x by argument 1 (towards the object when positive, never past
// it); with a range (argument 3, pixels) nothing moves at or beyond it and,
// with argument 4, the move shrinks with the distance.
void FrameCmd_Pull(CHARA_DATA& object, const Kdx6IfRecord& command);
// Type 70: the first of the four stage limits (left and right edges, the
// top of the screen, the ground) that the object's speed carries it across
// this frame holds it: the object is put on that limit and its speed along
// it stops.
void FrameCmd_KeepInStage(CHARA_DATA& object);
