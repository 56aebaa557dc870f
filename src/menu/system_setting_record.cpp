/*
 * Gives named access to the settings bytes and fills in their factory values. The record class is
 * only a view: it holds a pointer, owns nothing, and its writes go straight into the bytes it was
 * given. Defaults can be built in any buffer of the record's size, while the live view sits on the
 * bytes the system save hands out.
 */
#include "menu/system_setting_record.h"

#include <cstring>

#include "files/byte_order.h"
#include "files/lang_path.h"
#include "replay/save/system_save.h"

namespace {
// Indexed by SettingField from 0 to 18, so the order must follow the enum.
constexpr uint8_t kLeadingDefaults[kSetPadRows] = {1, 1, 0, 0, 0, 1, 3, 2, 2, 2, 2, 0, 0, 2, 25, 25, 25, 1, 0};
// Position 8 of every pad starts without a button.
constexpr uint8_t kPadRowDefault[kSettingPadRowBytes] = {0x00, 0x01, 0x02, 0x03, 0x06, 0x05,
                                                         0x04, 0x07, 0xFF, 0x09, 0x0A, 0x0B};
// Player 1 plays on the letters, player 2 on the arrows and the keypad.
constexpr uint8_t kBattleKeysDefault[2][kSettingBattleKeyBytes] = {
    {'W', 'D', 'S', 'A', 'U', 'I', 'K', 'J'},
    {0x26, 0x27, 0x28, 0x25, 0x64, 0x65, 0x66, 0x61},
};
// The last two entries of the first row land on offsets 109 and 110, the two watch-mode fields, so
// they have to stay 0 for those to start off.
constexpr uint8_t kMenuKeysDefault[2][kSettingMenuKeyBytes] = {
    {'W', 'D', 'S', 'A', 'K', 'J', 'U', 'I', 'L', 'O', 0x0D, 0x08, 0xBB, 'P', 0, 0},
    {0x26, 0x27, 0x28, 0x25, 0x66, 0x61, 0x64, 0x65, 0x62, 0x63, 0x67, 0x69, 0x60, 0x6E, 0, 0},
};

bool IsLanguage(int32_t language) { return language >= 0 && language < kLanguageCount; }
}  // namespace

int32_t SystemSettingRecord::Word(SettingField field) const { return Le_ReadI32(bytes + field); }

void SystemSettingRecord::SetWord(SettingField field, int32_t value) { Le_WriteU32(bytes + field, uint32_t(value)); }

const int8_t* SystemSettingRecord::PadRow(int32_t pad) const {
    if (pad < 0 || pad >= kSettingPadRows) return nullptr;
    // Pad 1's row starts at 19 + 12 = 31. Entries are read as signed, which turns the default 0xFF
    // into -1.
    return reinterpret_cast<const int8_t*>(bytes + kSetPadRows + kSettingPadRowBytes * pad);
}

void SystemSettingRecord_Defaults(uint8_t* out, int32_t language) {
    // Clearing first gives 0 to whatever no table below covers, such as the three 32-bit fields at
    // the end.
    std::memset(out, 0, kSettingRecordBytes);
    std::memcpy(out, kLeadingDefaults, sizeof(kLeadingDefaults));
    // Must follow the copy above, which writes a 0 over the language byte.
    out[kSetLanguage] = uint8_t(IsLanguage(language) ? language : 0);
    for (int32_t pad = 0; pad < kSettingPadRows; ++pad)
        std::memcpy(out + kSetPadRows + kSettingPadRowBytes * pad, kPadRowDefault, sizeof(kPadRowDefault));
    std::memcpy(out + kSetBattleKeyRows, kBattleKeysDefault, sizeof(kBattleKeysDefault));
    std::memcpy(out + kSetMenuKeyRows, kMenuKeysDefault, sizeof(kMenuKeysDefault));
}

SystemSettingRecord SystemSetting_Live() { return SystemSettingRecord(SystemSave_Settings()); }
