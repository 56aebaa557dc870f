/*
 * Loads the announcer table and turns the player's setting into one entry, which then names the
 * voice for the sound lists. BtlSysVoice_Selected makes that choice afresh on each call, for both
 * the getter and the apply step. BtlSysVoice_Apply compares the chosen id with the one in the
 * game-mode record but does not store it; BtlSysVoice_GetCurrent does. Calling the getter first
 * therefore leaves no difference to see, and the common sounds are not reloaded.
 */
#include "battle/records/system_voice.h"

#include <cstdlib>

#include "chara/state/battle_flow_state.h"
#include "files/csv_cell_table.h"
#include "shell/hook_call.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_settings.h"

namespace {
constexpr uint32_t kVoiceNameColumn = 0;
constexpr uint32_t kVoiceIdColumn = 1;

BtlSysVoiceServices g_voiceServices;
std::vector<BtlSysVoiceEntry> g_table;
int32_t g_randomPick = 0;

// Reads the common list again so that its sounds follow the new voice.
void ReloadCommonSounds() {
    if (SoundEffect_LoadNormalSeList()) SoundEffect_GetManager().ReloadList(kNormalSeListName);
    SoundSetting_ApplyBgmVolume();
    SoundSetting_ApplySeVolume();
}
}  // namespace

void BtlSysVoice_SetServices(const BtlSysVoiceServices& services) { g_voiceServices = services; }

bool BtlSysVoice_LoadTable() {
    g_table.clear();
    CsvFileTable file;
    if (!file.Load(kSysVoiceTablePath)) return false;
    const CsvCellTable& table = file.Table();
    // The first row without a first cell ends the table, so rows after a blank one are not read.
    for (uint32_t row = 0; row < table.RowCount() && table.HasFirstCell(row); ++row) {
        const char* id = table.GetCell(kVoiceIdColumn, row);
        g_table.push_back({table.GetCell(kVoiceNameColumn, row), id ? int32_t(std::strtol(id, nullptr, 10)) : -1});
    }
    file.Release();
    return true;
}

const std::vector<BtlSysVoiceEntry>& BtlSysVoice_Table() { return g_table; }
int32_t& BtlSysVoice_RandomPick() { return g_randomPick; }

const BtlSysVoiceEntry* BtlSysVoice_Selected() {
    const int32_t setting = Hook_Ask(g_voiceServices.setting, 0);
    // Setting 1 stands for the random pick, so table entry 1 is reached only when the pick itself
    // is 1.
    const int32_t index = setting == kSysVoiceRandomSetting ? g_randomPick : setting;
    if (index < 0 || size_t(index) >= g_table.size()) return nullptr;
    return &g_table[size_t(index)];
}

void BtlSysVoice_GetCurrent() {
    const BtlSysVoiceEntry* entry = BtlSysVoice_Selected();
    g_BtlModeInfo.ruleWord = entry ? entry->id : -1;
}

void BtlSysVoice_Apply(int32_t keepPick) {
    // The new pick has to be drawn before the selection below reads it.
    if (keepPick == 0) Hook_Call(g_voiceServices.refreshPick, &g_randomPick);
    const BtlSysVoiceEntry* entry = BtlSysVoice_Selected();
    const int32_t id = entry ? entry->id : -1;
    // Set before the reload, so that the list is read again under the new name.
    SoundEffect_SetStrParam(id != -1 ? entry->name.c_str() : "");
    if (id != g_BtlModeInfo.ruleWord) ReloadCommonSounds();
}
