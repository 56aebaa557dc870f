#include "replay/save/save_data_services.h"

#include "playercard/record/player_result.h"

// The local player's result record holds the block; the save packs it in
// place.
static_assert(kProfileBlockBytes == kPlayerResultBlockBytes);
std::array<uint8_t, kProfileBlockBytes>& g_PlayerProfileBlock = g_PlayerResultLocal.block;
std::array<uint8_t, kTutorialProgressBytes> g_TutorialProgressBlock{};
OnlineProfileValues g_OnlineProfileValues;

namespace {
SaveDataServices g_services;
}

void SaveData_SetServices(const SaveDataServices& services) { g_services = services; }
const SaveDataServices& SaveData_Services() { return g_services; }
