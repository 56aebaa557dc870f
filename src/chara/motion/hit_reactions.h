// Hit reactions. Hit resolution hands a victim its reaction in boundPending
// (a vector set and a step of the vector table) or prepares the next step in
// boundNext; the victim then plays the set's steps one after the other: each
// step requests the reaction move ("Mv_Bound_<set>", "Mv_Bound", "Mv_Guard"
// or "Mv_Bound_Capture"), whose script takes the prepared step over and
// applies it (speed, motion, recovery time).
#pragma once
#include <cstdint>

#include "chara/moves/move_step_services.h"
#include "chara/objects/battle_object.h"

// The reaction priority of the reaction moves.
constexpr int32_t kReactionMovePriority = 33333;

// On landing in a reaction: the push vector stops and the next step is
// prepared (a set without a further step turns the reaction plain); a step
// that lacks "noboundmutekiplus" counts a bounce. 1, or 0 without a
// reaction.
int32_t Chara_StartReaction(CHARA_DATA& object);
// Prepares the step after the current one in boundNext and requests its
// move; 0, setting the end mark unless the step forbids it, when the set has
// no further step.
int32_t Chara_NextReactionStep(CHARA_DATA& object);
// Requests the move of the prepared step at the reaction priority.
void Chara_PlayReactionMotion(CHARA_DATA& object);
// A prepared reaction (boundNext) taken: the reaction begins and its move
// starts at once.
void Chara_TakeNextReaction(CHARA_DATA& object);
// Once a frame in the pre-update: a prepared step starts its move; the
// playing step counts its frames and moves on when they run out (the move is
// finalized at the set's end).
void Chara_ReactionStep(CHARA_DATA& object);
// Applies the current step to the object: its motion from frame 0, its speed
// (mirrored for a bounce off the right wall), the owner's vector-hit flag,
// its out effect and, for a named step, the recovery time.
void Chara_ApplyReactionStep(CHARA_DATA& object);
// How long and how much a victim pinned at the screen edge pushes back its
// attacker in the reaction step the record plays.
BtlReactionReturn Chara_ReactionReturn(const ReactionRecord& reaction);

// Records that the object was hit by `attacker` (kind 0-2 and flags of the
// hit) in hitStatus, and shares it with the side's active fighter for a tag
// partner that shares hits, or with the player of a sub-character. Nothing
// while the object plays a reaction.
void Chara_PassHitStatus(CHARA_DATA& object, CHARA_DATA& attacker, int32_t kind, uint32_t flags);
