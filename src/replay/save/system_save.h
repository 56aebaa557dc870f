// "SYS-DATA": all progress and settings that are not in the record files of
// save_records.h, one file of exactly 514053 bytes in the player's save
// folder. The game reads and writes the fixed part of the file in place
// through the live image below; the network block (net_save_block.h), the
// packed block (system_save_buffer.h) and the talk options live in their own
// records and are written into the file when it is built.
//
// File layout (little-endian unless said; X = 89825, where the network block
// ends):
//        0    61  header: "ZEVKA-SaveData " 00, version 26, 0, 0x1234,
//                 file size 514053, 0, local time of the save (8 u16: year,
//                 month, day of week, day, hour, minute, second, ms),
//                 4 player-card bytes, 5 zero
//       61   139  settings record (owned by the options; handed over whole)
//      200    46  play counters          246 17143  customize and unlock
//    17389  9952  gallery              27341  1036  character progress
//    28377 51200  gallery items        79577     8  two sets of 4 flags
//    79585 10240  network block, big-endian
//        X     4  network option word    X+4     1  network option byte
//      X+5   320  character flag block X+325  4096  gallery flag extension
//   X+4421     1  option byte         X+4422  1792  four 28 x 16 flag tables
//   X+6214     1  network option A    X+6215     1  network option B
//   X+6216     4  option word         X+6220     1  master volume (100)
//   X+6221 255923 zero
// X+262144 162052 packed system save block
// X+424196    32  talk trailer: FD B9 75 31, 0, option A and B as big-endian
//                 words (1 and 0 by default), 16 zero
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kSystemSaveBytes = 514053;
constexpr int32_t kSystemSaveVersion = 26;
// The oldest version a save of this game ever had (the network block's
// layouts start there); a version word below it is damage, not an old save.
constexpr int32_t kSystemSaveOldestVersion = 2;
constexpr size_t kSystemSaveHeaderBytes = 61;
constexpr size_t kSystemSettingsOffset = 61;
constexpr size_t kSystemSettingsBytes = 139;
constexpr size_t kSystemNetBlockOffset = 79585;
constexpr size_t kSystemX = 89825;
constexpr size_t kSystemPackedOffset = kSystemX + 262144;
constexpr size_t kSystemTrailerOffset = kSystemX + 424196;
constexpr size_t kSystemTrailerBytes = 32;
// The part of the file the live image keeps (everything before the zero run;
// the network block's bytes in it are unused).
constexpr size_t kSystemLiveBytes = kSystemX + 6221;

// Header fields.
constexpr size_t kSysHeaderVersion = 16;
constexpr size_t kSysHeaderMagicWord = 24;
constexpr size_t kSysHeaderFileSize = 28;
constexpr size_t kSysHeaderTime = 36;
constexpr size_t kSysHeaderCardBytes = 52;

// Offsets of the blocks and items the game reaches by name.
enum SystemSaveOffset : uint32_t {
    kSysPlayCounters = 200,
    kSysCustomize = 246,
    kSysGallery = 17389,
    kSysCharaProgress = 27341,
    kSysGalleryItems = 28377,
    kSysFlagSets = 79577,
    kSysNetOptionWord = kSystemX,
    kSysNetOptionByte = kSystemX + 4,
    kSysCharaFlags = kSystemX + 5,
    kSysGalleryExtension = kSystemX + 325,
    kSysOptionByte = kSystemX + 4421,
    kSysFlagTables = kSystemX + 4422,
    kSysNetOptionA = kSystemX + 6214,
    kSysNetOptionB = kSystemX + 6215,
    kSysOptionWord = kSystemX + 6216,
    kSysMasterVolume = kSystemX + 6220,
};
constexpr size_t kSysCharaFlagBytes = 320;
constexpr size_t kSysGalleryExtensionBytes = 4096;
constexpr size_t kSysFlagTableBytes = 1792;

// Bytes of the settings record the save data itself reads.
enum SystemSettingsByte : int32_t {
    kSysSettingAutoSave = 1,
    kSysSettingLanguage = 4,
    kSysSettingRandomPick = 17,
    kSysSettingKeyRow0 = 95,
    kSysSettingKeyRow1 = 111,
    kSysSettingSecondKeyRow = 135,
};

struct SystemSaveLive {
    std::array<uint8_t, kSystemLiveBytes> image{};
    int32_t talkOptionA = 1;
    int32_t talkOptionB = 0;
    // Set by changes that need saving; cleared when a save starts.
    bool dirty = false;
    // The last apply found a damaged part (the packed block's check, the
    // network block or the talk trailer) and put defaults in its place.
    bool lastApplyDamaged = false;
};
extern SystemSaveLive g_SystemSave;

// The 139 settings bytes as the file gave them (or the defaults). The
// options own what they mean; this is the one place they are handed over.
uint8_t* SystemSave_Settings();

// Everything to its defaults (the language byte from the store client's
// language), the network block and the talk options included; marks dirty.
void SystemSave_Reset();
// The whole 514053-byte file into out (kSystemSaveBytes); returns the bytes
// of the talk trailer (32). A language byte above 8 becomes 0 first.
size_t SystemSave_Build(uint8_t* out);
// Applies a file image as read. An image shorter than the file applies
// nothing and answers false. A version word outside 2-26 (read unsigned, so
// 0xFFFFFFFF is no old save) applies only the header, which then fails its
// check; older versions get the defaults of what they lack and become 26.
bool SystemSave_Apply(const uint8_t* image, size_t size);
// File size 514053, marker "ZEVKA-SaveData " or "ZEVOR-SaveData ", version 26.
bool SystemSave_IsValidHeader();
// Why the live header fails that check, in words for the log ("" when it
// passes).
std::string SystemSave_HeaderProblem();
// Before a write: the file size, the local time and the player-card bytes.
struct SystemTime {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};
void SystemSave_RefreshHeader(const SystemTime& now);
SystemTime SystemTime_Now();

int32_t SystemSave_Version();

// The play progress the battle keeps in g_SaveDataUnlocks, and where it sits
// in the image: the unlock bytes are the customize block's 256 flags at 513,
// the perfect-win count the play counters' byte at 8, the best stage of
// characters 0-27 the character progress bytes at 224 and their beaten
// opponents its 28 x 28 flags at 252 (the battle's rows for characters 28-63
// have no place in the file). Publish copies the image out after a load or a
// reset; Gather copies the battle's values back and answers true when that
// changed the image (the game then counts it as unsaved).
void SystemSave_PublishProgress();
bool SystemSave_GatherProgress();
