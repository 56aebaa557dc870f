/*
 * Gives bounds-checked access to the card data that lies as raw bytes in g_SystemSave.image.
 * Parts, slots and ids are turned into offsets in that image on each call, so nothing is cached
 * and a change shows in the next read. The info rows have two further copies:
 * SaveProfile_SetInfoRow updates the live online-profile value, while the local player-result
 * record follows only when SaveProfile_MirrorInfoRows is called.
 */
#include "replay/save/save_customize.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/byte_order.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_data_services.h"
#include "replay/save/system_save.h"

namespace {
constexpr size_t kOwnedLists = kSysCustomize + 9217;
constexpr size_t kOwnedListBytes = 4 * kSaveOwnedMax;
constexpr size_t kOwnedCounts = kSysCustomize + 17127;
constexpr size_t kOwnedTitleWords = kSysCustomize + 769;
constexpr size_t kTitleWords = kSysCustomize + 17025;
// The last areas lie end to end: 17025 + 3 x 33 = 17124 for the info rows, then 17124 + 3 = 17127
// for the owned counts.
constexpr size_t kInfoRows = kSysCustomize + 17124;
constexpr size_t kGridBytes = size_t(kSaveUnlockGroups) * kSaveUnlockKeys;
static_assert(kSaveCardParts * kGridBytes == kSysFlagTableBytes);

uint8_t* Image(size_t offset) { return g_SystemSave.image.data() + offset; }

bool IsPart(int32_t part) { return part >= 0 && part < kSaveCardParts; }

uint8_t* GridFlag(int32_t part, int32_t group, int32_t key) {
    if (!IsPart(part) || group < 0 || group >= kSaveUnlockGroups || key < 0 || key >= kSaveUnlockKeys) return nullptr;
    // Part 1, group 2, key 3 lies 1 x 448 + 2 x 16 + 3 = 483 bytes into the tables.
    return Image(kSysFlagTables + size_t(part) * kGridBytes + size_t(group) * kSaveUnlockKeys + size_t(key));
}
}  // namespace

int32_t SaveOwnedItems_Count(int32_t part) {
    if (!IsPart(part)) return 0;
    // The limit is applied unsigned, so a stored -1 reads as 256 and not as a negative count.
    return int32_t(std::min<uint32_t>(Le_ReadU32(Image(kOwnedCounts + 4 * size_t(part))), kSaveOwnedMax));
}

int32_t SaveOwnedItems_Get(int32_t part, int32_t i) {
    if (i < 0 || i >= SaveOwnedItems_Count(part)) return -1;
    return Le_ReadI32(Image(kOwnedLists + size_t(part) * kOwnedListBytes + 4 * size_t(i)));
}

bool SaveOwnedItems_Has(int32_t part, int32_t id) {
    const int32_t count = SaveOwnedItems_Count(part);
    for (int32_t i = 0; i < count; ++i)
        if (SaveOwnedItems_Get(part, i) == id) return true;
    return false;
}

bool SaveOwnedItems_Append(int32_t part, int32_t id) {
    const int32_t count = SaveOwnedItems_Count(part);
    // The part needs its own check because the count of a bad part is 0, which looks like an empty
    // list. An id already in the list is appended again; SaveOwnedItems_Has tells whether it is
    // there.
    if (!IsPart(part) || count >= kSaveOwnedMax) return false;
    Le_WriteU32(Image(kOwnedLists + size_t(part) * kOwnedListBytes + 4 * size_t(count)), uint32_t(id));
    Le_WriteU32(Image(kOwnedCounts + 4 * size_t(part)), uint32_t(count + 1));
    g_SystemSave.dirty = true;
    return true;
}

bool SaveUnlockGrid_Get(int32_t part, int32_t group, int32_t key) {
    const uint8_t* flag = GridFlag(part, group, key);
    return flag && *flag != 0;
}

bool SaveUnlockGrid_Set(int32_t part, int32_t group, int32_t key) {
    uint8_t* flag = GridFlag(part, group, key);
    if (!flag) return false;
    // A nonzero byte other than 1 already reads as set, yet it is brought to 1 and counts as a
    // change.
    if (*flag != 1) g_SystemSave.dirty = true;
    *flag = 1;
    return true;
}

int32_t SaveProfile_InfoRow(int32_t row) { return row >= 0 && row < kSaveInfoRows ? *Image(kInfoRows + size_t(row)) : 0; }

void SaveProfile_MirrorInfoRows() {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    for (int32_t row = 0; row < kSaveInfoRows; ++row)
        PlayerResult_SetWord(local, prb::kInfoItems + 4 * size_t(row), uint32_t(SaveProfile_InfoRow(row)));
    PlayerResult_StoreCheck(local);
}

void SaveProfile_SetInfoRow(int32_t row, int32_t item) {
    if (row < 0 || row >= kSaveInfoRows) return;
    uint8_t* byte = Image(kInfoRows + size_t(row));
    if (*byte != uint8_t(item)) g_SystemSave.dirty = true;
    *byte = uint8_t(item);
    // Takes the stored byte and not item, so both copies agree after the cut to eight bits: 300
    // becomes 44 in each.
    g_OnlineProfileValues.values[row] = *byte;
}

bool SaveOwnedTitleWord_Has(int32_t id) {
    return id >= 0 && id < kSaveTitleWordIds && *Image(kOwnedTitleWords + size_t(id)) != 0;
}

bool SaveOwnedTitleWord_Set(int32_t id) {
    if (id < 0 || id >= kSaveTitleWordIds) return false;
    uint8_t* flag = Image(kOwnedTitleWords + size_t(id));
    if (*flag != 1) g_SystemSave.dirty = true;
    *flag = 1;
    return true;
}

void SaveProfile_TitleWord(int32_t slot, char* out) {
    out[0] = '\0';
    if (slot < 0 || slot >= kSaveTitleWords) return;
    // The stored bytes may lack a zero, so 32 are copied and the terminator is set by hand.
    std::memcpy(out, Image(kTitleWords + size_t(slot) * kSaveTitleWordBytes), kSaveTitleWordBytes - 1);
    out[kSaveTitleWordBytes - 1] = '\0';
}

void SaveProfile_SetTitleWord(int32_t slot, const char* text) {
    if (slot < 0 || slot >= kSaveTitleWords) return;
    char word[kSaveTitleWordBytes] = {};
    // The buffer starts zeroed, so the bytes after the text are zeros and the 33-byte comparison
    // below depends on the text alone. A null text stores an empty word.
    std::snprintf(word, sizeof word, "%s", text ? text : "");
    uint8_t* stored = Image(kTitleWords + size_t(slot) * kSaveTitleWordBytes);
    if (std::memcmp(stored, word, kSaveTitleWordBytes) != 0) g_SystemSave.dirty = true;
    std::memcpy(stored, word, kSaveTitleWordBytes);
}
