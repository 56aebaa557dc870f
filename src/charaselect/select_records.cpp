/*
 * Holds the selection slots, side records and small tables that outlive the select screen, with a
 * reset for the slots and side records alone; g_CharaSelWords and the two tables keep their values
 * through it.
 */
#include "charaselect/select_records.h"

BtlSelectSlot g_BtlSelectSlots[kSelectSlotCount];
CharaSelSideRecord g_CharaSelSides[kCharaSelSides];
CharaSelWords g_CharaSelWords;
int32_t g_BtlObjectColourTable[kBtlObjectColourCount] = {};
int32_t g_TalkNpcSlotTable[kTalkNpcSlotCount] = {};

void CharaSel_ResetRecords() {
    for (int32_t i = 0; i < kSelectSlotCount; ++i) {
        g_BtlSelectSlots[i] = BtlSelectSlot{};
        // Slots 0 to 3 get sides 0, 1, 0, 1, so each partner slot shares its leader's side.
        g_BtlSelectSlots[i].side = i % kCharaSelSides;
    }
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        g_CharaSelSides[side] = CharaSelSideRecord{};
        g_CharaSelSides[side].side = side;
    }
}

int32_t CharaSel_SelectedChara(int32_t side) {
    if (side < 0 || side >= kCharaSelSides) return kCharaNone;
    return g_BtlSelectSlots[side].chara;
}
