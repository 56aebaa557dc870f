// The game settings record: every option the player sets, 139 bytes that
// travel whole with the system save (at offset 61 of "SYS-DATA"). The bytes
// are the record: they live in the system save's image for the whole run,
// this file names their fields and owns their defaults, and everything else
// reads them through the accessors below or through the service tables the
// menus fill (the battle rules, the input layer, the key guide).
//
// Layout, little-endian, no gaps:
//     0  u8   flag 0 (1)                  1  u8   auto-save (1)
//     2  u8   VS screen flag A (0)        3  u8   VS screen flag B (0)
//     4  u8   language 0-8 (store's)      5  u8   flag 5 (1)
//     6  u8   CPU level 1-5 (3)           7  u8   arcade rounds 1-3 (2)
//     8  u8   versus rounds 1-3 (2)       9  u8   arcade time 0-4 (2)
//    10  u8   versus time 0-4 (2)        11  u8   overlay menu hold (0)
//    12  u8   versus count (0)           13  u8   online level 0-4 (2)
//    14  u8   BGM volume % (25)          15  u8   effects volume % (25)
//    16  u8   voice volume % (25)        17  u8   system voice (1)
//    18  u8   spare (0)
//    19  4 x 12 i8  pad button rows: button of position j, -1 none
//    67  2 x 14 u8  keyboard battle keys (Windows key codes), players 1, 2
//    95  2 x 16 u8  keyboard menu keys, players 1, 2 (bytes 14-15 of
//                   player 1's row: watch mode's hide-input-display and
//                   hide-key-guide (0); player 2's spare)
//   127  i32  key-guide mode 0-2 (0)    131  i32  button icon style 0-1 (0)
//   135  i32  keyboard plays player 2 (0)
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kSettingRecordBytes = 139;
constexpr int32_t kSettingPadRows = 4;
constexpr int32_t kSettingPadRowBytes = 12;
constexpr int32_t kSettingBattleKeyBytes = 14;
constexpr int32_t kSettingMenuKeyBytes = 16;

enum SettingField : int32_t {
    kSetFlag0 = 0,
    kSetAutoSave = 1,
    kSetVsScreenFlagA = 2,
    kSetVsScreenFlagB = 3,
    kSetLanguage = 4,
    kSetFlag5 = 5,
    kSetCpuLevel = 6,
    kSetArcadeRounds = 7,
    kSetVersusRounds = 8,
    kSetArcadeTime = 9,
    kSetVersusTime = 10,
    kSetOverlayMenuHold = 11,
    kSetVersusCount = 12,
    kSetNetLevel = 13,
    kSetBgmVolume = 14,
    kSetSeVolume = 15,
    kSetVoiceVolume = 16,
    kSetSystemVoice = 17,
    kSetSpare18 = 18,
    kSetPadRows = 19,
    kSetBattleKeyRows = 67,
    kSetMenuKeyRows = 95,
    kSetWatchHideInputDisplay = 109,
    kSetWatchHideKeyGuide = 110,
    kSetKeyGuideMode = 127,
    kSetButtonIconStyle = 131,
    kSetKeyboardPlayer2 = 135,
};

// A view of 139 record bytes with the fields by name; the 32-bit fields sit
// at odd offsets and are read and written byte by byte.
class SystemSettingRecord {
public:
    explicit SystemSettingRecord(uint8_t* bytes) : bytes(bytes) {}

    uint8_t Byte(SettingField field) const { return bytes[field]; }
    void SetByte(SettingField field, uint8_t value) { bytes[field] = value; }
    int32_t Word(SettingField field) const;
    void SetWord(SettingField field, int32_t value);
    // Pad 0-3's row of 12 signed entries (null for other pads).
    const int8_t* PadRow(int32_t pad) const;
    // Keyboard player 0 or 1's battle row (14 codes) and menu row (16).
    const uint8_t* BattleKeys(int32_t player) const { return bytes + kSetBattleKeyRows + kSettingBattleKeyBytes * player; }
    const uint8_t* MenuKeys(int32_t player) const { return bytes + kSetMenuKeyRows + kSettingMenuKeyBytes * player; }
    uint8_t* Data() { return bytes; }
    const uint8_t* Data() const { return bytes; }

private:
    uint8_t* bytes;
};

// The factory values into out (139 bytes); the language byte is the given
// language type, 0 when it is not one of the nine.
void SystemSettingRecord_Defaults(uint8_t* out, int32_t language);
// The live record (the bytes inside the system save's image).
SystemSettingRecord SystemSetting_Live();
