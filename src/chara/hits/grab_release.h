// Letting go of a held character. A hit or a throw starts a reaction
// vector on its victim: the vector's first step is prepared for the
// reaction moves ("Mv_Bound...", "Mv_Guard") to take over. A character left
// in a grab that never ends (its holder stands free, or it is held by an
// object) is released into reaction vector 12 once its grab counter passes
// 600: the counter grows by 10 each frame the grab looks stuck and falls by
// 1 otherwise.
#pragma once
#include <cstdint>

class CHARA_DATA;

constexpr int32_t kGrabReleaseVector = 12;
constexpr int32_t kGrabTimeoutLimit = 600;
constexpr int32_t kGrabTimeoutStep = 10;

// Starts `vector` on the object as its prepared reaction step (facing 0
// right, 1 left), the guard or hit motion of the step's first entry; the
// reaction it plays until the reaction move takes over is kept; `decayIndex`
// picks the decay that shortens the step (the combo's built-up decay). False
// when the table has no such vector.
// With `mirrored` the step is taken the other way round from `facing`.
bool Chara_StartVectorReaction(CHARA_DATA& object, int32_t vector, bool guarded, int32_t facing, int32_t decayIndex,
                               bool mirrored = false);
// Releases a held character: it stands on its own again (its origin folded
// into its position, never below the ground), its holder lets it go, and it
// takes `vector` facing away from where it faced, shortened by the combo on it.
void Chara_ReleaseGrab(CHARA_DATA& character, int32_t vector = kGrabReleaseVector);
// The release of a thrown character, after the throw native made it stand
// on its own and prepared the release vector's first step: the reaction
// takes `vector` (the release vector, or the set that replaces it, such as
// a knock-out's), its first step gets that set's hit motion (the release
// motion) and the reaction starts at once, so the character never falls or
// lands in the pose it was held in; with `posCheck` and two fighters, the
// left-right order entries are exchanged when needed so that the thrown one
// ends on the side it was thrown to (1: the thrower's facing, any other
// value the other way); last, the thrown character goes to the end of the
// update list, after its thrower.
void Chara_ThrowRelease(CHARA_DATA& held, CHARA_DATA& thrower, int32_t vector, int32_t posCheck);
// Once a frame for a fighter: counts a stuck grab up, a free one down, and
// releases the fighter and its grab partner once the count passes 600.
void Chara_CheckGrabTimeout(CHARA_DATA& fighter);
