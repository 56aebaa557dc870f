/*
 * Moves a stored setting one step down or up for a left or right direction and reports whether it
 * changed.
 */
#include "online/dialogs/online_level_setting.h"

#include <algorithm>

#include "menu/system_setting_record.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"

namespace {
constexpr int32_t kChangedSound = 156;
}  // namespace

bool NetSetting_StepFiveLevel(const NetLevelStepInput& input) {
    return input.step && NetSetting_StepFiveLevelByDirection(input.direction);
}

bool NetSetting_StepFiveLevelByDirection(int32_t direction) {
    const int32_t step = direction == 4 ? -1 : direction == 6 ? 1 : 0;
    if (step == 0) return false;
    SystemSettingRecord settings = SystemSetting_Live();
    const int32_t now = settings.Byte(kSetNetLevel);
    const int32_t next = std::clamp(now + step, 0, kNetLevelMax);
    // At either end the clamp returns the same value: 4 with direction 6 stays 4, so nothing is
    // stored or played.
    if (next == now) return false;
    settings.SetByte(kSetNetLevel, uint8_t(next));
    SoundEffect_GetManager().Play(kNormalSeListName, kChangedSound);
    return true;
}
