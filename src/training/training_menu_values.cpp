/*
 * Copies the training menu's item values to and from the settings record, addressing each setting
 * by its byte offset. LoadValues restores the page and cursor, fills the items from the record and
 * lastly puts the battle's own values into the character and stage rows. ApplyValues goes the
 * other way and skips items the menu does not hold. Both directions share one table and the same
 * row loops, so a new table entry is loaded and stored alike.
 */
#include "training/training_menu_values.h"

#include <iterator>

#include "training/dummy_recorder.h"
#include "training/training_settings.h"

namespace {

// Items whose value is one settings word (the bound-recovery moves and the
// 20 gauge rows follow in their own loops).
constexpr TrainingItemSetting kValueItemSettings[] = {
    {1, 0x008},   {11, 0x020},  {12, 0x024},  {13, 0x028},  {14, 0x02C},  {15, 0x030},  {16, 0x07C},
    {17, 0x034},  {18, 0x038},  {19, 0x03C},  {20, 0x00C},  {21, 0x014},  {22, 0x018},  {23, 0x044},
    {24, 0x040},  {25, 0x048},  {26, 0x04C},  {27, 0x050},  {28, 0x090},  {29, 0x094},  {35, 0x054},
    {58, 0x068},  {59, 0x06C},  {60, 0x070},  {62, 0x078},  {63, 0x080},  {64, 0x084},  {65, 0x088},
    {66, 0x08C},  {67, 0x058},  {68, 0x05C},  {69, 0x0E8},  {70, 0x060},  {71, 0x360},  {83, 0x074},
    {116, 0x384}, {117, 0x388}, {118, 0x38C},
};
// Both row blocks are runs of 4-byte words. The 20 gauge rows fill 0x098 up to 0x0E7, right before
// the word at 0x0E8 that item 69 uses, so another gauge row would overwrite that setting.
constexpr int32_t kValueBoundMoveOffset = 0x2FC;
constexpr int32_t kValueGaugeOffset = 0x098;
constexpr int32_t kValueGaugeRows = 20;
// The character-change rows and the settings words they are kept in.
constexpr int32_t kCharaChangeRows[] = {kTrItemChara1P, kTrItemChara2P, kTrItemStage, kTrItemMusic};
// This choice leaves the stored restart setting as it is; a negative quickRestart is treated the
// same way.
constexpr int32_t kRestartKeepItem = 8;
constexpr int32_t kValueRestartFromCentre = 6;
constexpr int32_t kValueRestartCentreAlt = 7;
constexpr int32_t kValueRestartCorner = 5;

// Writes a value back; a change marks the settings changed.
void StoreSetting(int32_t offset, int32_t value) {
    // Leaving early on an equal value keeps a menu that changed nothing from raising the changed
    // word.
    if (TrainingSettings_Get(offset) == value) return;
    TrainingSettings_Set(offset, value);
    TrainingSettings_Set(kTrainingChangedOffset, 1);
}

}  // namespace

int32_t CTrainingMenuCS::LoadValues() {
    CBtlTrainingMenu::LoadValues();
    const TrainingSettingsHead& head = g_TrainingSettings.head;
    // A stored page out of range leaves page and cursor as the base class loaded them.
    if (head.menuPage >= 0 && head.menuPage < kTrainingPageCount) {
        page = head.menuPage;
        topRow = previousTopRow = head.menuTopRow;
        cursorRow = previousCursorRow = head.menuCursorRow;
    }
    for (const TrainingItemSetting& s : kValueItemSettings) SetItemValue(s.id, TrainingSettings_Get(s.offset));
    for (int32_t row = 0; row < kDummyBoundRows; ++row)
        SetItemValue(kTrItemBoundMove + row, TrainingSettings_Get(kValueBoundMoveOffset + 4 * row));
    for (int32_t row = 0; row < kValueGaugeRows; ++row)
        SetItemValue(kTrItemGauge + row, TrainingSettings_Get(kValueGaugeOffset + 4 * row));
    SetItemValue(kTrItemDeleteSlot, TrainingSettings_Get(kSetSlotInUse));
    // Runs after the table loop so that the battle's current values win. The music row is not
    // among those it sets.
    ResetSceneRows(-1);
    return 1;
}

int32_t CTrainingMenuCS::ApplyValues() {
    TrainingSettingsHead& head = g_TrainingSettings.head;
    head.menuPage = page;
    head.menuTopRow = topRow;
    head.menuCursorRow = cursorRow;
    // An item missing from this menu has no value to give, so its setting keeps the stored word.
    for (const TrainingItemSetting& s : kValueItemSettings)
        if (FindItem(s.id)) StoreSetting(s.offset, GetItemValue(s.id));
    if (quickRestart >= 0 && quickRestart != kRestartKeepItem) StoreSetting(kTrainingRestartOffset, quickRestart);
    for (int32_t row = 0; row < kDummyBoundRows; ++row)
        if (FindItem(kTrItemBoundMove + row)) StoreSetting(kValueBoundMoveOffset + 4 * row, GetItemValue(kTrItemBoundMove + row));
    if (FindItem(kTrItemDeleteSlot)) StoreSetting(kSetSlotInUse, GetItemValue(kTrItemDeleteSlot));
    // The gauge rows take effect with a restart only.
    if (result == kTrainingResultCharaChange || result == kTrainingResultSettingsRestart)
        for (int32_t row = 0; row < kValueGaugeRows; ++row)
            if (FindItem(kTrItemGauge + row)) StoreSetting(kValueGaugeOffset + 4 * row, GetItemValue(kTrItemGauge + row));
    // These rows are set directly and do not raise the changed word. The stage has index 2 and
    // goes to 0x2EC + 8 = 0x2F4.
    for (size_t i = 0; i < std::size(kCharaChangeRows); ++i)
        if (FindItem(kCharaChangeRows[i])) TrainingSettings_Set(kTrainingCharaRowsOffset + 4 * int32_t(i), GetItemValue(kCharaChangeRows[i]));
    // A recording type written back waits for its first input again.
    TrainingSettings_Set(kTrainingFirstInputOffset, 0);
    return 1;
}

int32_t CTrainingMenuCS::ApplyRestartChoice() {
    if (quickRestart < 0 || quickRestart == kRestartKeepItem) return 1;
    const int32_t stored = TrainingSettings_Get(kTrainingRestartOffset);
    int32_t choice = quickRestart;
    // Choice 6 becomes 7 when the stored choice is 5 or 7, and stays 6 otherwise. The old word
    // must therefore be read before it is overwritten below.
    if (choice == kValueRestartFromCentre && (stored == kValueRestartCorner || stored == kValueRestartCentreAlt)) choice = kValueRestartCentreAlt;
    TrainingSettings_Set(kTrainingRestartOffset, choice);
    TrainingSettings_Set(kTrainingAppliedRestartOffset, choice);
    return 1;
}

void CTrainingMenuCS::ClearDummySlot(int32_t slot) { DummyRec_ClearSlot(slot); }

void CTrainingMenuCS::ResetSceneRows(int32_t) {
    SetItemValue(kTrItemChara1P, TrainingMenu_BattleValue(0));
    SetItemValue(kTrItemChara2P, TrainingMenu_BattleValue(1));
    SetItemValue(kTrItemStage, TrainingMenu_BattleValue(2));
}
