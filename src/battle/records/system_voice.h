// The system voice: which announcer the battle's common sounds speak with.
// The options choose an entry of the voice table (settings byte 17; 1 means
// an entry drawn at random, whose index the game state keeps). Applying it
// names the voice to the sound-effect lists (their "str_param") and, when
// the voice changed, reads the common list "normal_se" again and sets the
// volumes anew; the voice's id is kept in the game-mode record after the
// battle rule, so the battle state carries it.
//
// The table: "System/SystemVoiceList.csv", one entry a row, its name (the
// voice's folder) and its id (-1: none).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kSysVoiceTablePath = "System/SystemVoiceList.csv";
constexpr int32_t kSysVoiceRandomSetting = 1;

struct BtlSysVoiceEntry {
    std::string name;
    int32_t id = -1;
};

// What the options and the save data hand over (empty: setting 0, and the
// random pick left as it is).
struct BtlSysVoiceServices {
    // Settings byte 17.
    int32_t (*setting)() = nullptr;
    // Draws a new random pick among the entries not used yet.
    void (*refreshPick)(int32_t* pick) = nullptr;
};
void BtlSysVoice_SetServices(const BtlSysVoiceServices& services);

// Reads the table: false, with it empty, without the file.
bool BtlSysVoice_LoadTable();
const std::vector<BtlSysVoiceEntry>& BtlSysVoice_Table();
int32_t& BtlSysVoice_RandomPick();
// The entry the settings choose; null when the table has no such entry.
const BtlSysVoiceEntry* BtlSysVoice_Selected();
// The selected entry's id into the game-mode record's voice word (-1
// without an entry).
void BtlSysVoice_GetCurrent();
// Applies the selected voice; keepPick 0 draws the random pick anew first.
void BtlSysVoice_Apply(int32_t keepPick);
