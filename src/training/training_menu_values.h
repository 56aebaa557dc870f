// The training menu as training mode opens it: its items filled from the
// training settings record when it opens and written back when it closes,
// the quick-restart choice stored, a dummy slot emptied on request, and the
// character-change rows put back to the battle's current values.
#pragma once
#include <cstdint>

#include "training/training_menu.h"

class CTrainingMenuCS : public CBtlTrainingMenu {
public:
    int32_t LoadValues() override;
    int32_t ApplyValues() override;
    int32_t ApplyRestartChoice() override;
    void ClearDummySlot(int32_t slot) override;
    void ResetSceneRows(int32_t page) override;
};

// The items that carry a setting and the byte offset of each.
struct TrainingItemSetting {
    int32_t id;
    int32_t offset;
};
// The settings byte 0x01C: set when a value the menu applied changed.
constexpr int32_t kTrainingChangedOffset = 0x01C;
constexpr int32_t kTrainingAppliedRestartOffset = 0x364;
constexpr int32_t kTrainingFirstInputOffset = 0x368;
constexpr int32_t kTrainingCharaRowsOffset = 0x2EC;
constexpr int32_t kTrainingRestartSavedState = 10;
