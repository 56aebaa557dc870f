// Player-level input questions that scenes ask of both players at once:
// did either press an attack button or START, which game buttons were
// pressed, did the active players press decide or START. Players 1 and 2 use
// the pads of the player-to-pad table.
//
// Game-button presses come from the player's pad assignment
// (input/pad_config.h), the play type and the active player slots from the
// game mode, whose owner hands its answers over in one table.
#pragma once
#include <cstdint>

struct PlayersInputServices {
    // The player slot of single play (none: 0).
    int32_t (*singlePlayerSlot)() = nullptr;
    // True for a slot whose control record says the input queries skip it
    // (none: false).
    bool (*slotSkipped)(int32_t slot) = nullptr;
};

void Players_SetServices(const PlayersInputServices& services);

// 1 when player 1 or 2 pressed an attack button (on the pad or on the
// keyboard slot of the pad), START, or decide; decide counts on the battle
// pad only while the player's attack buttons are unassigned.
int32_t Players_AnyAttackOrStart();
// The same over the active player slots: both in versus play, the
// single-player slot in single play, versus CPU and training.
int32_t Players_AnyAttackOrStartActive();
// Bits 0-3: game buttons A-D pressed by either player on the menu pads
// (decide counts as A). 0 while an input lock is held.
int32_t Players_GameButtonMask();
// Decide pressed on the battle pad of an active slot (both slots in versus
// play, else the single-player slot), or player 1's menu decide key pressed
// on the keyboard.
int32_t Players_AnyDecide();
// START pressed on the battle pad of an active slot.
int32_t Players_AnyStart();
