// The battle-activity labels of the statistics panels, read from
// "grpdat/Network/csv/battle_activity.csv": per row a label, the figure's
// text (a template: "%NUM%" the figure, "%%" a percent sign) and a second
// label. Rows are read in order up to the first empty first cell, at most 30;
// a missing second or third cell is an empty text, and every text is cut at
// 63 bytes on a character boundary of the display language.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

constexpr const char* kNetBattleActivityFile = "grpdat/Network/csv/battle_activity.csv";
constexpr int32_t kNetBattleActivityEntries = 256;
constexpr int32_t kNetBattleActivityRows = 30;
constexpr size_t kNetBattleActivityTextBytes = 64;

struct NetBattleActivityEntry {
    bool used = false;
    char name[kNetBattleActivityTextBytes] = {};
    char text[kNetBattleActivityTextBytes] = {};
    char altText[kNetBattleActivityTextBytes] = {};

    void Clear();
    // The three texts (null reads as empty), cut to fit; used.
    void Set(const char* newName, const char* newText, const char* newAltText, int32_t codePage);
};

using NetBattleActivityTable = std::array<NetBattleActivityEntry, kNetBattleActivityEntries>;

void NetBattleActivity_Clear(NetBattleActivityTable& table);
// Entry index below 30 set; larger indexes are ignored.
void NetBattleActivity_Set(NetBattleActivityTable& table, int32_t index, const char* name, const char* text,
                           const char* altText, int32_t codePage);
// Clears the table, then reads the file in the display language's code page;
// a missing or short file leaves it cleared.
void NetBattleActivity_Load(NetBattleActivityTable& table, const char* path = kNetBattleActivityFile);
