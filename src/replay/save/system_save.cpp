/*
 * Holds the system save as one byte image in g_SystemSave and converts it to and from a complete
 * save file. Reset fills the image with defaults, Build joins it with the net block, the packed
 * buffer and the trailer, and Apply takes a file in, giving defaults to fields its version lacks.
 * The battle's progress lives in a second copy, g_SaveDataUnlocks: it is gathered before a build
 * and published after a reset or an apply. The header checks read the live image, so they judge a
 * file only after Apply has copied its header.
 */
#include "replay/save/system_save.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "battle/records/progress_records.h"
#include "files/byte_order.h"
#include "files/lang_path.h"
#include "replay/save/net_save_block.h"
#include "replay/save/save_customize.h"
#include "replay/save/save_data_services.h"
#include "replay/save/system_save_buffer.h"

SystemSaveLive g_SystemSave;

namespace {
constexpr char kMarker[16] = "ZEVKA-SaveData ";
// Accepted when a header is checked, while new headers get kMarker. Both texts are 15 characters
// plus the terminating zero, so the 16-byte compares cover the whole field.
constexpr char kOldMarker[16] = "ZEVOR-SaveData ";
constexpr uint32_t kHeaderMagic = 0x1234;
constexpr uint32_t kTrailerTag = 0x3175B9FDu;

// The customize and unlock block's parts that the reset fills.
constexpr size_t kCustomizeLists[4] = {9217, 10241, 11265, 12289};
// The parts adjoin: the 28 rows end at 13313 + 28 x 128 = 16897, where the first flag table
// starts, and these counts follow the three profile bytes at 17124. They are unaligned, hence the
// byte-order helpers.
constexpr size_t kCustomizeListCounts = 17127;
constexpr size_t kCustomizeRows = 13313;
constexpr size_t kCustomizeRowBytes = 128;
constexpr int32_t kCustomizeRowCount = 28;
constexpr size_t kCustomizeFlags64[2] = {16897, 16961};
constexpr size_t kCustomizeProfileBytes = 17124;

uint8_t* Live(size_t offset) { return g_SystemSave.image.data() + offset; }

int32_t StoreLanguageIndex() {
    const int32_t language = StoreLanguage_ToLanguageType();
    return language >= 0 && language < kLanguageCount ? language : 0;
}

void ClampLanguage(uint8_t* settings) {
    if (settings[kSysSettingLanguage] >= kLanguageCount) settings[kSysSettingLanguage] = 0;
}

// The options own the record's defaults; until they hand them over the
// record stays zero.
void ResetSettings() {
    uint8_t* settings = SystemSave_Settings();
    std::memset(settings, 0, kSystemSettingsBytes);
    if (SaveData_Services().settingsDefaults) SaveData_Services().settingsDefaults(settings, StoreLanguageIndex());
}

// Flags 0 to 63 become 1 except 50, and past them only 154 is set. SystemSave_Apply uses the same
// defaults for files before version 20.
void ResetCharaFlags() {
    uint8_t* flags = Live(kSysCharaFlags);
    std::memset(flags, 0, kSysCharaFlagBytes);
    std::memset(flags, 1, 64);
    flags[50] = 0;
    flags[154] = 1;
}

// Writes only part of the block and expects SystemSave_Reset to have zeroed the rest. The three
// profile bytes go into g_OnlineProfileValues as well, so the image and the live values start
// equal.
void ResetCustomize() {
    uint8_t* block = Live(kSysCustomize);
    block[1] = 1;
    block[513] = 1;
    block[8961] = 1;
    for (size_t n = 0; n < 4; ++n) {
        Le_WriteU32(block + kCustomizeLists[n], 0);
        Le_WriteU32(block + kCustomizeListCounts + 4 * n, 1);
    }
    for (int32_t row = 0; row < kCustomizeRowCount; ++row) std::memset(block + kCustomizeRows + kCustomizeRowBytes * size_t(row), 1, 10);
    for (size_t table : kCustomizeFlags64) block[table + 50] = 1;
    const uint8_t profile[3] = {1, 10, 6};
    std::memcpy(block + kCustomizeProfileBytes, profile, sizeof(profile));
    g_OnlineProfileValues = OnlineProfileValues{};
    for (int32_t i = 0; i < 3; ++i) g_OnlineProfileValues.values[i] = profile[i];
}

void WriteHeaderWords() {
    std::memcpy(Live(0), kMarker, sizeof(kMarker));
    Le_WriteU32(Live(kSysHeaderVersion), kSystemSaveVersion);
    Le_WriteU32(Live(20), 0);
    Le_WriteU32(Live(kSysHeaderMagicWord), kHeaderMagic);
    Le_WriteU32(Live(kSysHeaderFileSize), uint32_t(kSystemSaveBytes));
}

// Fills a and b even when it returns false, so the caller must replace them then. The tag is
// little-endian but the two options are big-endian: 1 is stored as 00 00 00 01.
bool TrailerValid(const uint8_t* trailer, int32_t* a, int32_t* b) {
    *a = int32_t(Be_ReadU32(trailer + 8));
    *b = int32_t(Be_ReadU32(trailer + 12));
    return Le_ReadU32(trailer) == kTrailerTag && Le_ReadU32(trailer + 4) == 0 && (*a == 0 || *a == 1) &&
           (*b == 0 || *b == 1);
}
}  // namespace

uint8_t* SystemSave_Settings() { return Live(kSystemSettingsOffset); }

void SystemSave_Reset() {
    // Comes first because the steps below set only some bytes and count on zeros elsewhere.
    std::fill(g_SystemSave.image.begin(), g_SystemSave.image.end(), 0);
    WriteHeaderWords();
    ResetSettings();
    Live(kSysMasterVolume)[0] = 100;
    Live(kSysNetOptionB)[0] = 1;
    ResetCharaFlags();
    ResetCustomize();
    g_SystemSave.dirty = true;
    g_SystemSave.talkOptionA = 1;
    g_SystemSave.talkOptionB = 0;
    NetSaveData_Reset();
    SaveProfile_MirrorInfoRows();
    SystemSave_PublishProgress();
}

// The buffer must reach to the end of the trailer; the return value is the trailer's size, not the
// total. The header is copied as it stands, so SystemSave_RefreshHeader has to run earlier for a
// current time.
size_t SystemSave_Build(uint8_t* out) {
    // Has to precede the copies below, or the file would carry the progress of the last gather.
    SystemSave_GatherProgress();
    // A language byte that indexes past the text tables is never saved.
    ClampLanguage(SystemSave_Settings());
    std::memcpy(out, Live(0), kSystemNetBlockOffset);
    NetSaveData_Write(out + kSystemNetBlockOffset);
    std::memcpy(out + kSystemX, Live(kSystemX), kSystemLiveBytes - kSystemX);
    // Clears the gap before the packed part, so nothing left in the caller's buffer gets into the
    // file.
    std::memset(out + kSystemLiveBytes, 0, kSystemPackedOffset - kSystemLiveBytes);
    const std::vector<uint8_t> packed = SaveDataBuffer_Pack();
    std::memcpy(out + kSystemPackedOffset, packed.data(), kPackedSaveBytes);
    uint8_t* trailer = out + kSystemTrailerOffset;
    std::memset(trailer, 0, kSystemTrailerBytes);
    Le_WriteU32(trailer, kTrailerTag);
    Be_WriteU32(trailer + 8, uint32_t(g_SystemSave.talkOptionA));
    Be_WriteU32(trailer + 12, uint32_t(g_SystemSave.talkOptionB));
    return kSystemTrailerBytes;
}

bool SystemSave_Apply(const uint8_t* image, size_t size) {
    if (!image || size < kSystemSaveBytes) return false;
    g_SystemSave.lastApplyDamaged = false;
    // Copied before the version test so that SystemSave_HeaderProblem can name what is wrong. An
    // unknown version also returns true with the rest of the image unchanged, so true alone does
    // not mean the file was accepted.
    std::memcpy(Live(0), image, kSystemSaveHeaderBytes);
    // Read unsigned: a damaged word such as 0xFFFFFFFF is no version this
    // game ever wrote, and migrating it would reset what the file holds.
    const uint32_t word = Le_ReadU32(image + kSysHeaderVersion);
    if (word > uint32_t(kSystemSaveVersion) || word < uint32_t(kSystemSaveOldestVersion)) return true;
    const int32_t version = int32_t(word);
    std::memcpy(Live(kSystemSettingsOffset), image + kSystemSettingsOffset,
                kSystemNetBlockOffset - kSystemSettingsOffset);
    // Text tables are indexed by the language byte: one past them reads as 0.
    ClampLanguage(SystemSave_Settings());
    bool netPassed = false;
    NetSaveData_Read(version, image + kSystemNetBlockOffset, kNetSaveBlockBytes, &netPassed);
    // Each test from here on takes a field from the file or gives it a default. A version 23 file
    // supplies the flag tables (22) but gets 0 for kSysNetOptionA (24), 1 for kSysNetOptionB (25)
    // and volume 100 (26).
    if (version >= 20) {
        std::memcpy(Live(kSysNetOptionWord), image + kSysNetOptionWord, kSysOptionByte - kSysNetOptionWord);
    } else {
        std::memset(Live(kSysNetOptionWord), 0, 5);
        ResetCharaFlags();
        std::memset(Live(kSysGalleryExtension), 0, kSysGalleryExtensionBytes);
    }
    Live(kSysOptionByte)[0] = version >= 21 ? image[kSysOptionByte] : 0;
    if (version >= 22) std::memcpy(Live(kSysFlagTables), image + kSysFlagTables, kSysFlagTableBytes);
    else std::memset(Live(kSysFlagTables), 0, kSysFlagTableBytes);
    Live(kSysNetOptionA)[0] = version >= 24 ? image[kSysNetOptionA] : 0;
    if (version >= 25) {
        Live(kSysNetOptionB)[0] = image[kSysNetOptionB];
        std::memcpy(Live(kSysOptionWord), image + kSysOptionWord, 4);
    } else {
        Live(kSysNetOptionB)[0] = 1;
        Le_WriteU32(Live(kSysOptionWord), 0);
    }
    Live(kSysMasterVolume)[0] = version >= 26 ? image[kSysMasterVolume] : 100;
    const bool packedPassed = SaveDataBuffer_Unpack(image + kSystemPackedOffset, kPackedSaveBytes) == 0;
    int32_t a = 1, b = 0;
    const bool trailerPassed = TrailerValid(image + kSystemTrailerOffset, &a, &b);
    // Returns to the values SystemSave_Reset uses, as TrailerValid may have stored rejected ones.
    if (!trailerPassed) {
        a = 1;
        b = 0;
    }
    // A damaged part does not stop the load; it is only reported through this flag.
    g_SystemSave.lastApplyDamaged = !netPassed || !packedPassed || !trailerPassed;
    g_SystemSave.talkOptionA = a;
    g_SystemSave.talkOptionB = b;
    // Marks the image as migrated. Without it SystemSave_HeaderProblem, which accepts only the
    // current version, would refuse every older file.
    if (version < kSystemSaveVersion) Le_WriteU32(Live(kSysHeaderVersion), kSystemSaveVersion);
    SaveProfile_MirrorInfoRows();
    SystemSave_PublishProgress();
    return true;
}

bool SystemSave_IsValidHeader() { return SystemSave_HeaderProblem().empty(); }

std::string SystemSave_HeaderProblem() {
    const uint8_t* header = Live(0);
    const bool marker = std::memcmp(header, kMarker, sizeof(kMarker)) == 0 ||
                        std::memcmp(header, kOldMarker, sizeof(kOldMarker)) == 0;
    char text[96];
    if (!marker) return "it does not start with a save marker";
    const uint32_t size = Le_ReadU32(header + kSysHeaderFileSize);
    if (size != kSystemSaveBytes) {
        std::snprintf(text, sizeof text, "its size word says %u bytes, not %zu", size, kSystemSaveBytes);
        return text;
    }
    const uint32_t version = Le_ReadU32(header + kSysHeaderVersion);
    if (version != uint32_t(kSystemSaveVersion)) {
        std::snprintf(text, sizeof text, "its version %u is not one this game knows (%d to %d)", version,
                      kSystemSaveOldestVersion, kSystemSaveVersion);
        return text;
    }
    return "";
}

int32_t SystemSave_Version() { return Le_ReadI32(Live(kSysHeaderVersion)); }

void SystemSave_RefreshHeader(const SystemTime& now) {
    Le_WriteU32(Live(kSysHeaderFileSize), uint32_t(kSystemSaveBytes));
    // Day of week stands before day in the stored order. The eight 16-bit words fill 16 bytes from
    // kSysHeaderTime.
    const uint16_t words[8] = {now.year, now.month, now.dayOfWeek, now.day, now.hour, now.minute, now.second, now.milliseconds};
    for (size_t i = 0; i < 8; ++i) Le_WriteU16(Live(kSysHeaderTime + 2 * i), words[i]);
    uint8_t card[4] = {};
    if (auto fill = SaveData_Services().playerCardBytes) fill(card);
    std::memcpy(Live(kSysHeaderCardBytes), card, sizeof(card));
}

SystemTime SystemTime_Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    SystemTime t;
    // The C library counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 give
    // year 2000, month 1.
    t.year = uint16_t(local.tm_year + 1900);
    t.month = uint16_t(local.tm_mon + 1);
    t.dayOfWeek = uint16_t(local.tm_wday);
    t.day = uint16_t(local.tm_mday);
    t.hour = uint16_t(local.tm_hour);
    t.minute = uint16_t(local.tm_min);
    t.second = uint16_t(local.tm_sec);
    t.milliseconds = uint16_t(now.tv_nsec / 1000000);
    return t;
}

namespace {
// This is the byte ResetCustomize sets to 1, so the first unlock byte is 1 after a reset.
constexpr uint32_t kUnlockBytes = kSysCustomize + 513;
constexpr uint32_t kPerfectWins = kSysPlayCounters + 8;
constexpr uint32_t kBestStage = kSysCharaProgress + 224;
constexpr uint32_t kBeaten = kSysCharaProgress + 252;
constexpr int32_t kProgressRows = 28;

// Copies between the image and the battle's record, one direction or the
// other; true when the destination changed.
bool CopyProgress(bool toImage) {
    SaveDataUnlocks& save = g_SaveDataUnlocks;
    bool changed = false;
    // Compares before copying, so changed is set only by a real difference. Both directions share
    // the list below, which keeps them from drifting apart.
    const auto move = [&](uint8_t* image, uint8_t* live, size_t n) {
        uint8_t* to = toImage ? image : live;
        const uint8_t* from = toImage ? live : image;
        if (std::memcmp(to, from, n) == 0) return;
        std::memcpy(to, from, n);
        changed = true;
    };
    move(Live(kUnlockBytes), save.unlockBytes, kUnlockByteCount);
    move(Live(kPerfectWins), &save.perfectWins, 1);
    move(Live(kBestStage), save.bestStage, kProgressRows);
    for (int32_t row = 0; row < kProgressRows; ++row) move(Live(kBeaten + uint32_t(row * kBeatenColumns)), save.beaten[row], kBeatenColumns);
    return changed;
}
}  // namespace

void SystemSave_PublishProgress() { CopyProgress(false); }

// Reports whether the image changed but leaves g_SystemSave.dirty alone.
bool SystemSave_GatherProgress() { return CopyProgress(true); }
