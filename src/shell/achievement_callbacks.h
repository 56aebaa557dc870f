// The achievements object's three store callbacks (user stats received,
// user stats stored, user achievement stored). The object remembers which
// of them it registered and, when it goes, unregisters exactly those.
#pragma once
#include <cstdint>

namespace qox {

enum AchievementCallback : int32_t {
    kUserStatsReceived = 0,
    kUserStatsStored = 1,
    kUserAchievementStored = 2,
};
constexpr int32_t kAchievementCallbackCount = 3;

class SteamAchievements {
public:
    // Unregisters one callback with the store.
    using Unregister = void (*)(AchievementCallback callback);

    explicit SteamAchievements(Unregister unregister) : unregister(unregister) {}
    ~SteamAchievements();
    SteamAchievements(const SteamAchievements&) = delete;
    SteamAchievements& operator=(const SteamAchievements&) = delete;

    void MarkRegistered(AchievementCallback callback) { registered |= 1u << callback; }
    bool IsRegistered(AchievementCallback callback) const { return (registered >> callback) & 1u; }

private:
    Unregister unregister;
    uint32_t registered = 0;
};

}  // namespace qox
