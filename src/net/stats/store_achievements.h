// The game's trophies as the store's achievements. Trophy n is the
// achievement named n in decimal with at least three digits ("007"). One
// object lives for the run: it asks for the user's statistics, logs the
// store's answers and unlocks achievement 0 itself once every other
// achievement is unlocked. Unlocks that come before the statistics have
// arrived are logged and dropped.
//
// Everything runs on the game thread; the store's notifications arrive there
// through Store_RunCallbacks.
#pragma once
#include <cstdint>
#include <string>

class LocalStore;

class CSteamAchievements {
public:
    explicit CSteamAchievements(LocalStore* store);
    ~CSteamAchievements();
    CSteamAchievements(const CSteamAchievements&) = delete;
    CSteamAchievements& operator=(const CSteamAchievements&) = delete;

    // Whether the named achievement is unlocked; one whose state the store
    // cannot report counts as unlocked.
    bool IsAchieved(const std::string& name);
    uint32_t GetCount();
    // "" when index is not below GetCount.
    std::string GetName(uint32_t index);
    bool RequestStats();
    void Unlock(const std::string& name);
    bool Initialized() const { return initialized_; }

private:
    friend void UnlockTrophy(int32_t trophy);
    void OnUserStatsReceived(uint64_t gameId, int32_t result);
    void OnUserStatsStored(uint64_t gameId, int32_t result);
    void OnAchievementStored(uint64_t gameId);
    // Unlocks achievement 0 when every other one is unlocked.
    void CheckAllUnlocked();

    LocalStore* store_;
    uint64_t appId_ = 0;
    bool initialized_ = false;
    int32_t listener_ = 0;
};

// Made after the store has started, gone at shutdown.
void SteamAchievements_Create();
void SteamAchievements_Destroy();
CSteamAchievements* SteamAchievements_Instance();
// 1 without the object, 2 while the statistics have not arrived, 0 ready.
int32_t SteamAchievements_GetState();
// The achievement name of a trophy ("%03d").
std::string Trophy_AchievementName(int32_t trophy);
// Unlocks the trophy's achievement and stores the statistics; logs.
void UnlockTrophy(int32_t trophy);
