/*
 * Keeps one achievements object between the local store and the game's trophy calls. Creating it
 * registers three callbacks with the store and asks for the statistics; the answer sets the
 * initialized flag, without which UnlockTrophy unlocks nothing. Each received or stored notice for
 * this game's id may also lead to the check that unlocks achievement 0. The object works without a
 * store: its methods then do nothing or return fixed answers.
 */
#include "net/stats/store_achievements.h"

#include <cstdio>
#include <memory>

#include "net/stats/local_store.h"
#include "platform/os/log.h"
#include "shell/framework_log.h"

namespace {
std::unique_ptr<CSteamAchievements> g_achievements;
// The place the framework log names for an unlock, as its readers know it.
constexpr int32_t kUnlockLogLine = 31;
}  // namespace

CSteamAchievements::CSteamAchievements(LocalStore* store) : store_(store) {
    if (!store_) return;
    appId_ = store_->AppId();
    // The callbacks capture this, so the object must stay at one address and stop listening before
    // it goes; the destructor does that with the id kept here.
    listener_ = store_->Listen({[this](uint64_t game, int32_t result) { OnUserStatsReceived(game, result); },
                                [this](uint64_t game, int32_t result) { OnUserStatsStored(game, result); },
                                [this](uint64_t game) { OnAchievementStored(game); }});
}

CSteamAchievements::~CSteamAchievements() {
    if (store_ && listener_) store_->Unlisten(listener_);
}

bool CSteamAchievements::IsAchieved(const std::string& name) {
    // Stays true when there is no store to ask.
    bool achieved = true;
    if (store_) store_->GetAchievement(name, &achieved);
    return achieved;
}

uint32_t CSteamAchievements::GetCount() { return store_ ? store_->AchievementCount() : 0; }

std::string CSteamAchievements::GetName(uint32_t index) {
    return store_ && index < GetCount() ? store_->AchievementName(index) : std::string();
}

bool CSteamAchievements::RequestStats() { return store_ && store_->RequestCurrentStats(); }

void CSteamAchievements::Unlock(const std::string& name) {
    if (!store_) return;
    // The framework log (when one is open) keeps a line per unlock asked for.
    qox::FrameworkLog_AchievementUnlock(qox::FrameworkLog_Get(), kUnlockLogLine, name.c_str());
    // The unlock is set first and then stored, so that the store request covers it.
    store_->SetAchievement(name);
    store_->StoreStats();
}

void CSteamAchievements::OnUserStatsReceived(uint64_t gameId, int32_t result) {
    if (gameId != appId_) return;
    if (result == kStoreResultOk) {
        Log_Trace("achievements: the player's stats and achievements are received");
        initialized_ = true;
    } else {
        Log_Trace("achievements: the player's stats could not be received (result %d)", result);
    }
    // Also runs after a failed answer; CheckAllUnlocked itself holds back the unlock while
    // initialized_ is false.
    CheckAllUnlocked();
}

void CSteamAchievements::OnUserStatsStored(uint64_t gameId, int32_t result) {
    if (gameId != appId_) return;
    if (result == kStoreResultOk)
        Log_Trace("achievements: the player's stats are stored");
    else
        Log_Trace("achievements: the player's stats could not be stored (result %d)", result);
}

void CSteamAchievements::OnAchievementStored(uint64_t gameId) {
    if (gameId != appId_) return;
    Log_Trace("achievements: an achievement is stored");
    CheckAllUnlocked();
}

void CSteamAchievements::CheckAllUnlocked() {
    const std::string first = GetName(0);
    // An empty name means there is no achievement 0 to give. The test for an unlocked one also
    // ends the cycle: Unlock(first) leads to a stored notice, which calls this method again.
    if (first.empty() || IsAchieved(first)) return;
    // The count is asked again after every index, as achievements may be
    // defined while the rule runs.
    for (uint32_t i = 1; i < GetCount(); ++i) {
        const std::string name = GetName(i);
        if (name.empty() || !IsAchieved(name)) return;
    }
    // With achievement 0 alone the loop has no turns, so it is unlocked as soon as the statistics
    // are in.
    if (initialized_) Unlock(first);
}

void SteamAchievements_Create() {
    // The store may be null here; the constructor then leaves appId_ and listener_ at 0.
    g_achievements = std::make_unique<CSteamAchievements>(LocalStore_Current());
    g_achievements->RequestStats();
}

void SteamAchievements_Destroy() { g_achievements.reset(); }

CSteamAchievements* SteamAchievements_Instance() { return g_achievements.get(); }

int32_t SteamAchievements_GetState() {
    if (!g_achievements) return 1;
    return g_achievements->Initialized() ? 0 : 2;
}

std::string Trophy_AchievementName(int32_t trophy) {
    // Room for any int: a trophy id from a broken save may be as long as
    // "-2147483648".
    char name[16] = {};
    // Three is a least width that counts the sign: 7 gives "007", 1234 gives "1234" and -5 gives
    // "-05". The longest int takes 11 characters and the terminator.
    std::snprintf(name, sizeof name, "%03d", trophy);
    return name;
}

void UnlockTrophy(int32_t trophy) {
    CSteamAchievements* achievements = g_achievements.get();
    if (!achievements) {
        Log_Trace("achievements: not started; trophy %d is not unlocked", trophy);
        return;
    }
    const std::string name = Trophy_AchievementName(trophy);
    if (achievements->Initialized()) achievements->Unlock(name);
    Log_Trace("UnlockTrophy: trophy_id is %d (%s)", trophy, name.c_str());
}
