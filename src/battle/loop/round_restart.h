// Putting a round back to its start in place: the start frames that settle
// the fighters before the first drawn frame, the fighters placed by their
// round-start position codes, and the round restart that the opening runs
// when it starts over (a restarted opening, a talk that ends before the
// round call).
#pragma once
#include <cstdint>

class CHARA_DATA;

// Round-start position codes a fighter's script sets ("SetRoundStartType").
// 110, 111, 120 and 121 name the player side's own placement and are crossed
// when the player plays side 1.
enum BtlPlaceCode : int32_t {
    kPlaceSwapped = 2,        // on the other side's spot
    kPlaceRightEdge = 10,     // at +half the stage width
    kPlaceLeftEdge = 11,      // at -half the stage width
    kPlaceRightEdge2 = 20,
    kPlaceLeftEdge2 = 21,
    kPlaceFar = 30,           // own side, far apart
    kPlacePlayerRight = 110,
    kPlacePlayerLeft = 111,
    kPlacePlayerRight2 = 120,
    kPlacePlayerLeft2 = 121,
    kPlaceFarSwapped = 130,   // the other side, far apart
    kPlaceTrainingLoad = 200, // no placement: the training state is loaded
};

// Six settling frames (the start-frames word 1 meanwhile): the fighters'
// action records, their hit interrupts (modes 3 and 0), the effect objects'
// second update, the character loop, the frame effects and the effect
// objects' post update.
void BtlRoundFlow_StartFrames();
// The round restarted in place with the round index set to `roundIndex`
// for the restart (kept as it is when negative): a talk's sounds silenced,
// stop time, camera focus and quake, announcements and effect objects
// cleared, every fighter back in its start move and placed by its code, then
// the start frames.
void BtlRoundFlow_ResetRound(int32_t roundIndex);
// Every live fighter placed by its owner's position code, then the camera
// takes the new framing at once.
void BtlRoundFlow_ResetPositions();
// x = -(spacing x 128) for side flag 0 and +(spacing x 128) for 1, spacing
// from the status record ("StartPosition"); far: 1280 pixels instead. The
// fighter faces the centre. Nothing for an object that is not live.
void BtlRoundFlow_PlacePlayer(CHARA_DATA& player, int32_t sideFlag, bool far);
// Every live fighter but the leading one stands `distance` pixels from the
// leading one, on the side of it where it stood.
void BtlRoundFlow_SpreadPlayers(CHARA_DATA& leader, int32_t distance);
void BtlRoundFlow_PlaceByCode(CHARA_DATA& player, int32_t sideFlag, int32_t code);
