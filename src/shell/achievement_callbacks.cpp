/*
 * Walks the callback ids on destruction, skipping unmarked ones and a null unregister pointer.
 */
#include "shell/achievement_callbacks.h"

namespace qox {

SteamAchievements::~SteamAchievements() {
    for (int32_t callback = 0; callback < kAchievementCallbackCount; ++callback)
        if (IsRegistered(AchievementCallback(callback)) && unregister) unregister(AchievementCallback(callback));
}

}  // namespace qox
