// The pause menu's item list: which items a menu kind offers, in the fixed
// order below, and their labels, help lines and value lists as read from
// pausemenu.ini. Each item's section is named by its key; a value list
// ("type" 1) reads its entries from the sections named by the key and a
// two-digit number, 00 to 31. A missing section leaves its item or entry
// out; an entry with a nonzero "without_win" is left out too.
#pragma once
#include <cstdint>

#include "scene/scene_dlg_item.h"

class CIniFile;

constexpr int32_t kPauseEntrySections = 32;
constexpr int32_t kPauseLabelBytes = 64;
constexpr int32_t kPauseInfoBytes = 128;

struct PauseItemRules {
    int32_t kind = 0;
    uint32_t flags = 0;
    int32_t cancellable = 1;
    // Whether each side's active character is playable (the take-over).
    bool playable[2] = {true, true};
    // Take-over kinds: the assisted side, and whether both sides are taken.
    int32_t assistedSide = 0;
    bool bothSidesRunning = false;
};

// Whether the kind offers the item: -1 not offered, 0 shown disabled, 1
// offered.
int32_t PauseItems_Offer(int32_t id, const PauseItemRules& rules);

// Builds the kind's items from the ini text into `items` (cleared first);
// returns the count built.
int32_t PauseItems_Build(CIniFile& ini, const PauseItemRules& rules, SceneDlgItemList& items);
