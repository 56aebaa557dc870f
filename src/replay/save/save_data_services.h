// What the save data uses of subsystems that are not built yet, and the
// blocks it packs for owners that have not landed.
//
// The services are handed over in one call, SaveData_SetServices; an empty
// entry does nothing and an empty query answers what its comment says.
// Until the battle-state snapshot carries the deferred online events and the
// store layer has achievements, the achievement request calls these entries
// and nothing else happens.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct SaveDataServices {
    // True while an online battle with deferred events runs (false): an
    // achievement asked then waits in the battle state's deferred queue.
    bool (*onlineDeferredEvents)() = nullptr;
    // Files an unlock of the achievement in the deferred queue, due after
    // delayFrames.
    void (*queueDeferredUnlock)(int32_t achievement, int32_t delayFrames) = nullptr;
    // Unlocks the store achievement at once.
    void (*unlockAchievement)(int32_t achievement) = nullptr;
    // The colour editor's defaults of a row of its table (64 bytes; zeros
    // when empty).
    void (*colorEditRowDefaults)(int32_t row, uint8_t* out) = nullptr;
    // The four bytes of the player card's data the system save's header
    // carries (zeros when empty).
    void (*playerCardBytes)(uint8_t* out) = nullptr;
    // The settings record's factory values into out (139 bytes) with the
    // given language (the record stays zero when empty), and the record put
    // to work once the system save was loaded (nothing when empty).
    void (*settingsDefaults)(uint8_t* out, int32_t language) = nullptr;
    void (*settingsLoaded)() = nullptr;
};
void SaveData_SetServices(const SaveDataServices& services);
const SaveDataServices& SaveData_Services();

// The player-result profile block (the player card's data; its bytes
// 7168-11263 are the colour-edit table) and the tutorial progress block:
// packed whole with the system save.
constexpr size_t kProfileBlockBytes = 16384;
constexpr size_t kTutorialProgressBytes = 65536;
extern std::array<uint8_t, kProfileBlockBytes>& g_PlayerProfileBlock;
extern std::array<uint8_t, kTutorialProgressBytes> g_TutorialProgressBlock;

// The three live online-profile values the system save mirrors, and their
// nine companion words.
struct OnlineProfileValues {
    int32_t values[3] = {1, 10, 6};
    int32_t companions[9] = {};
};
extern OnlineProfileValues g_OnlineProfileValues;
