/*
 * Gives game code narrow entry points to single flags, counters and key rows of the save image,
 * and passes achievement requests on to optional service hooks. Accessors that take a position
 * check its range, then turn it into a byte offset in g_SystemSave.image, so those flags have no
 * second copy to keep in step. Achievement marks and row masks live outside the image, and the
 * reset clears just those two.
 */
#include "replay/save/system_save_access.h"

#include <array>
#include <cstring>

#include "files/byte_order.h"
#include "replay/save/save_data_services.h"
#include "replay/save/system_save.h"
#include "sound/sync_rand.h"

uint8_t g_AchievementFlags[kAchievementCount] = {};

namespace {
constexpr int32_t kMenuGenerator = 0;
constexpr int32_t kNoUnflaggedEntry = 27;
constexpr int32_t kRowFlagRowCount = 28;
constexpr int32_t kCustomizeItems = 128;
constexpr int32_t kMaskFirstItem = 10;
constexpr int32_t kMaskLastItem = 41;
constexpr uint32_t kRowFlagFirst = kSysCustomize + 13313;
constexpr uint32_t kCustomizeSecondFlags = kSysCustomize + 16961;
constexpr int32_t kSecondFlagCount = 64;
constexpr int32_t kGalleryBlockPositions = 3072;
constexpr int32_t kGalleryPositions = 5120;
// Table A fills image offsets 17613-20684 and table B 20685-23756, back to back, so an unchecked
// position 3072 of table A would land on table B's first flag.
constexpr uint32_t kGalleryTables[2] = {kSysGallery + 224, kSysGallery + 3296};
constexpr uint32_t kGalleryCounters = kSysGallery + 112;
constexpr int32_t kGalleryCounterCount = 28;

uint32_t g_rowMasks[kRowFlagRowCount] = {};

uint8_t* Image(uint32_t offset) { return g_SystemSave.image.data() + offset; }

uint8_t* GalleryFlag(int32_t table, int32_t position) {
    if (table < 0 || table > 1 || position < 0 || position >= kGalleryPositions) return nullptr;
    if (position < kGalleryBlockPositions) return Image(kGalleryTables[table] + uint32_t(position));
    // Each table owns 2048 bytes of the extension: position 3072 of table B is extension byte
    // 2048, position 5119 byte 4095.
    const uint32_t half = uint32_t(table) * (kSysGalleryExtensionBytes / 2);
    return Image(kSysGalleryExtension + half + uint32_t(position - kGalleryBlockPositions));
}
}  // namespace

void TrophyUnlock_Request(int32_t achievement) {
    const SaveDataServices& services = SaveData_Services();
    if (services.onlineDeferredEvents && services.onlineDeferredEvents()) {
        // Without a queue hook a deferred request is not unlocked at once instead; it only leaves
        // its mark below.
        if (services.queueDeferredUnlock) services.queueDeferredUnlock(achievement, kAchievementDeferFrames);
    } else if (services.unlockAchievement) {
        services.unlockAchievement(achievement);
    }
    if (achievement >= 0 && achievement < kAchievementCount) g_AchievementFlags[achievement] = 1;
}

void SystemSave_ListUnflaggedEntries(const int32_t (&positions)[64], int32_t* chosen) {
    if (SystemSave_Settings()[kSysSettingRandomPick] != 1) return;
    int32_t found[64];
    int32_t count = 0;
    const uint8_t* flags = Image(kSysCharaFlags);
    for (int32_t entry = 0; entry < 64; ++entry) {
        const int32_t at = positions[entry];
        if (at >= 0 && size_t(at) < kSysCharaFlagBytes && flags[at] == 0) found[count++] = entry;
    }
    *chosen = count == 0 ? kNoUnflaggedEntry : found[SyncRand_RawOf(kMenuGenerator) % count];
}

void PlayerKeyRow_Get(uint8_t* out16, int32_t player) {
    std::memset(out16, 0, 16);
    const uint8_t* settings = SystemSave_Settings();
    if (player == 0) std::memcpy(out16, settings + kSysSettingKeyRow0, 16);
    if (player == 1 && settings[kSysSettingSecondKeyRow] != 0) std::memcpy(out16, settings + kSysSettingKeyRow1, 16);
}

void Customize_SetRowFlag(int32_t row, int32_t item) {
    if (row < 0 || row >= kRowFlagRowCount || item < 0 || item >= kCustomizeItems) return;
    Image(kRowFlagFirst + uint32_t(row * kCustomizeItems + item))[0] = 1;
    // Item 41 gives bit 31, so the shifted one has to be unsigned.
    if (item >= kMaskFirstItem && item <= kMaskLastItem) g_rowMasks[row] |= 1u << (item - kMaskFirstItem);
}

uint32_t Customize_RowMask(int32_t row) { return row >= 0 && row < kRowFlagRowCount ? g_rowMasks[row] : 0; }

void Customize_SetSecondFlag(int32_t position, uint8_t value) {
    if (position < 0 || position >= kSecondFlagCount) return;
    uint8_t* flag = Image(kCustomizeSecondFlags + uint32_t(position));
    // Compared before the store below, while the old value is still there; replacing 1 with 2 is
    // stored without counting as a change.
    if ((*flag != 0) != (value != 0)) g_SystemSave.dirty = true;
    *flag = value;
}

int32_t Gallery_GetFlag(int32_t table, int32_t position) {
    const uint8_t* flag = GalleryFlag(table, position);
    return flag ? *flag : 0;
}

void Gallery_SetFlag(int32_t table, int32_t position) {
    uint8_t* flag = GalleryFlag(table, position);
    if (flag && *flag != 0) return;
    if (flag) *flag = 1;
    g_SystemSave.dirty = true;
}

int64_t Gallery_CounterTotal() {
    int64_t total = 0;
    // The sum is 64 bits wide because 28 large 32-bit counters could overflow an int32_t.
    for (int32_t i = 0; i < kGalleryCounterCount; ++i) total += Le_ReadI32(Image(kGalleryCounters + 4 * uint32_t(i)));
    return total;
}

void SystemSaveAccess_Reset() {
    std::memset(g_AchievementFlags, 0, sizeof(g_AchievementFlags));
    std::memset(g_rowMasks, 0, sizeof(g_rowMasks));
}
