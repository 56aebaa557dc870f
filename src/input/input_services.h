// What the input conversion reads of subsystems built later: the store's and
// the online rooms' overlays, character select, the battle mode and the
// settings record. They hand the whole table over in one call,
// Input_SetServices; an empty entry reads as described beside it.
#pragma once
#include <cstdint>

constexpr int32_t kPadKeyCount = 16;

struct InputServices {
    // Nonzero while the store overlay is shown (0 when empty; the input
    // devices' start fills it from the store layer): the keyboard answers
    // nothing and the pads convert to empty inputs.
    int32_t (*storeOverlayActive)() = nullptr;
    // Nonzero while the room network overlay is open (0 when empty).
    int32_t (*roomOverlayOpen)() = nullptr;
    // Nonzero while character select shows a dialog (0 when empty).
    int32_t (*charaSelectDialogOpen)() = nullptr;
    // The play type of the game mode (0 when empty).
    int32_t (*playType)() = nullptr;
    // The settings record's menu key rows, player 1 then player 2, 16 codes
    // each (the record's start rows when empty), and its keyboard-for-player-2
    // word (0 when empty).
    const uint8_t* (*menuKeyRows)() = nullptr;
    int32_t (*keyboardPlayer2)() = nullptr;
    // The settings record's play-key rows of the keyboard players, player 1
    // then player 2, 16 codes each: its 14-byte row for slots 0-13 followed
    // by its 2-byte row for slots 14-15 (the start rows of key_player.cpp
    // when empty).
    const uint8_t* (*playKeyRows)() = nullptr;
};
void Input_SetServices(const InputServices& services);
const InputServices& Input_Services();

int32_t Input_StoreOverlayActive();
