// What character select leaves for the rest of the game: the per-side
// selection slots, the per-side select records of the screen, and the small
// words other screens and the battle read.
#pragma once
#include <cstdint>

constexpr int32_t kCharaSelSides = 2;
// The selection slots: side 0, side 1 and the two partners.
constexpr int32_t kSelectSlotCount = 4;
constexpr int32_t kCharaNone = -1;

// One selection of a side, seven 32-bit words (28 bytes). The battle calls
// it the selection result, the replay the side's selection record and the
// front-end menus the battle selection slot: one record under three names.
struct BtlSelectSlot {
    int32_t control = 0;        // 0 player, 1 CPU
    int32_t color = 0;
    int32_t chara = kCharaNone;
    int32_t option = 0;         // the second selection byte (0-15)
    int32_t side = 0;
    int32_t musicSet = 0;       // 1 when musicNo was chosen for the side
    int32_t musicNo = -1;
};
using CharaSelectResult = BtlSelectSlot;
using SideSelectRecord = BtlSelectSlot;
extern BtlSelectSlot g_BtlSelectSlots[kSelectSlotCount];

// Where a side stands on the select screen.
enum CharaSelSideState : int32_t {
    kSideChoosing = 0,   // the cursor moves over the characters
    kSideColouring = 1,  // the character is chosen, left and right change the colour
    kSideDecided = 2,    // waiting for the other side
};

// The select screen's record of one side: the character under the cursor
// and its colour, the colour variation word after it, the cursor cell, and
// whether the side's choice was drawn at random.
struct CharaSelSideRecord {
    int32_t side = 0;
    int32_t state = kSideChoosing;
    int32_t chara = kCharaNone;
    int32_t color = 0;
    int32_t variation = 0;  // 0-3
    int32_t cursorRow = 0;
    int32_t cursorColumn = 0;
    int32_t isCpu = 0;
    int32_t decided = 0;
    int32_t music = 0;  // the side's place in the music select list
    uint8_t randomChoice = 0;
};
extern CharaSelSideRecord g_CharaSelSides[kCharaSelSides];

// The words around the screen that other subsystems read or write.
struct CharaSelWords {
    uint8_t startByte = 0;      // handed to the battle rule set-up; cleared on every entry from the mode start
    uint8_t fromMainMenu = 0;   // 1 when the screen was entered from the main menu
    uint8_t musicSelect = 0;    // 0 while a side may choose the music
    int32_t versusCharas[kCharaSelSides] = {kCharaNone, kCharaNone};
    int32_t trainingLastSide = 0;
    int32_t vsScreenChara = kCharaNone;  // what the VS screen shows
    uint8_t cpuRandomPick = 0;  // a CPU side draws its character instead of taking its default
    // The stage the stage select gave versus (-1 none: the VS screen draws
    // one); a rematch keeps it.
    int32_t stage = -1;
    // Non-null while the screen has a dialog open: the pad conversion then
    // takes the keyboard's attack and direction keys.
    const void* openDialog = nullptr;
};
extern CharaSelWords g_CharaSelWords;

// The battle object colour table (object number to colour), read when a
// battle object loads; scripts write it with "@CHARA_SET_COLOR@".
constexpr int32_t kBtlObjectColourCount = 11;
extern int32_t g_BtlObjectColourTable[kBtlObjectColourCount];
// The talk actors the character-data loader loads for battle object slots
// 4-10; cleared at every talk start.
constexpr int32_t kTalkNpcSlotCount = 11;
extern int32_t g_TalkNpcSlotTable[kTalkNpcSlotCount];

// Every record to its start: slots empty (character -1) with their side
// numbers, side records choosing with no character.
void CharaSel_ResetRecords();
// The character selected for a side (the "GetMvStageStatus" characters);
// -1 for none or a side other than 0 and 1.
int32_t CharaSel_SelectedChara(int32_t side);
