// The battle rule: CPU level, damage level, round wins needed and the
// round-time setting of the next battle, four words inside the game-mode
// record (g_BtlModeInfo.ruleWords). BtlRule_Setup fills them from the game
// settings and then applies the overrides of the game mode, of online play,
// of the forced-rule flag and of replays.
#pragma once
#include <cstddef>
#include <cstdint>

enum BtlRuleWord : int32_t {
    kRuleLevel = 0,        // CPU level, 0-4
    kRuleDamageLevel = 1,  // 0-4: 70, 85, 100, 125, 180 percent damage
    kRuleRounds = 2,       // round wins needed (0 in arcade training)
    kRuleTimeKind = 3,     // 0-3: 45, 80, 99, 120 seconds; 4 no limit
    kRuleWordCount = 4,
};

// The game settings the options write (level, damage level, single-play
// rounds and time kind, versus rounds).
struct CSaveData_GameSetting {
    int32_t level = 2;
    int32_t damageLevel = 2;
    int32_t rounds = 2;
    int32_t timeKind = 2;
    int32_t vsRounds = 2;
};

// Everything else the rule is decided from, as the options, the online
// match, replays and training leave it.
struct BtlRuleSources {
    CSaveData_GameSetting settings;
    int32_t vsTimeKind = 2;        // the settings record's versus time kind (its byte 10)
    int32_t onlineFlag = 0;        // an online match sets the rule
    int32_t onlineState = 0;       // 2: the match's own settings apply
    int32_t onlineRounds = 2;      // 1, 3, anything else meaning 2
    int32_t onlineTimeKind = 2;
    int32_t forcedRule = 0;        // level 4, the rest 2
    int32_t normalBattleLevel = 2; // the level of a NormalBattle course
    int32_t replayMode = 0;        // 1 recording, 2 playing back
    int32_t replayRule[kRuleWordCount] = {2, 2, 2, 2};  // the replay's stored copy
    int32_t trainingCpuLevel = 2;  // the training menu's CPU level
};
extern BtlRuleSources g_BtlRuleSources;

// Fills the rule words of g_BtlModeInfo.
void BtlRule_Setup();
// The four words 2 and the voice word after them -1.
void BtlRule_Reset();
// The CPU level 0-4 for a CPU-controlled fighter under the current mode.
int32_t BtlRule_GetCpuLevel();

// The four words and the voice word as 20 big-endian bytes: 20, or 0 when
// the buffer is short (nothing written or read then).
constexpr size_t kBtlRuleSnapshotBytes = 20;
size_t BtlRule_Serialize(uint8_t* out, size_t room);
size_t BtlRule_Deserialize(const uint8_t* in, size_t size);
