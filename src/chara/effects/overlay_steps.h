// How an object's line primitive lives with it: the character loop feeds it
// the object's position and steps it once a frame, and the object's reset
// frees it.
#pragma once

class CHARA_DATA;
struct BtlLinePrim;

// Frees the object's line primitive, if any.
void Chara_ReleaseLinePrim(CHARA_DATA& object);
// Frees a line primitive the object no longer holds.
void BtlLinePrim_Free(BtlLinePrim* line);
// Feeds the object's visible position to its line primitive and steps it.
void Chara_StepLinePrim(CHARA_DATA& object);
