// Where a fighter's input may come from besides its own pad: a move code
// picked by the training dummy, the CPU opponent or a recorded replay pick;
// the live pad taking over a fighter; and the training dummy's recorder,
// which records a fighter's key state into tracks or plays it back from them.
// Also the refresh of every fighter's frame references after its animation
// cursor changed from outside (a battle-state load).
#pragma once
#include <cstdint>

class CHARA_DATA;

// A move code names an entry of the training command list:
// list = code / 100000, group = (code mod 100000) / 1000 - 1,
// entry = code mod 1000.
struct BtlMoveCode {
    int32_t list = 0;
    int32_t group = 0;
    int32_t entry = 0;
};
BtlMoveCode BtlMoveCode_Decode(int32_t code);

// The command number the fighter is to start this frame without input, or
// 0. Sets `takeOver` when the training dummy hands the fighter to the pad
// (which then drives it this frame). A picked entry may force the stick
// direction and sets recoverMvFlags.
int32_t Chara_PickMoveCode(CHARA_DATA& fighter, int32_t& takeOver);

// The pad drives the fighter for this frame: the pad reader's frame steps
// around a read of pad `pad` turned by the fighter's facing, then the
// owner's history takes the input in place of the one already pushed.
void Chara_TakePadInput(CHARA_DATA& fighter, int32_t pad);

// Recording: the fighter's key state goes into track `track` (0-3) of the
// current recording as one byte, buttons in the low four bits and the
// stick in the high four. Playing: the track's byte becomes the key state.
// Other tracks do nothing.
void Chara_DummyRecorderStep(CHARA_DATA& fighter, int32_t track);

// Every fighter in use takes its frame references and box flags again from
// its animation cursor.
void BtlPlayers_RefreshFrames();
