#include "replay/save/save_data_services.h"

std::array<uint8_t, kProfileBlockBytes> g_PlayerProfileBlock{};
std::array<uint8_t, kTutorialProgressBytes> g_TutorialProgressBlock{};
OnlineProfileValues g_OnlineProfileValues;

namespace {
SaveDataServices g_services;
}

void SaveData_SetServices(const SaveDataServices& services) { g_services = services; }
const SaveDataServices& SaveData_Services() { return g_services; }
