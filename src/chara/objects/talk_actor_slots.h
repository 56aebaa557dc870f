// Battle objects that stand in a talk: player slots 4-10 hold talk actors
// (characters a talk loads to act in front of the stage), and a talk may
// hide the battle's own characters (slots 0-3 and what they made) while it
// shows its actors.
#pragma once
#include <cstdint>

class CHARA_DATA;

constexpr int32_t kTalkActorFirstSlot = 4;
constexpr int32_t kTalkActorLastSlot = 10;

inline bool BtlSlot_IsTalkActor(int32_t slot) { return slot >= kTalkActorFirstSlot && slot <= kTalkActorLastSlot; }

// Non-zero while a talk hides the battle's characters. Only the draw reads
// it: what is hidden still steps, so the battle's state does not depend on
// it.
extern int32_t g_BtlCharaHideFlag;

// Whether the talk hides this object: the flag is set and the object is one
// of the battle's characters or made by one, not a talk actor or an
// actor's object.
bool BtlChara_IsHiddenByTalk(const CHARA_DATA& object);
