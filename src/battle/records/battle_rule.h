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

// What the rule is decided from besides the game settings, the system settings'
// versus time kind (battle/records/game_settings.h) and the online room's rule
// (battle/records/net_session_state.h): the forced-rule flag and the course
// level of the mode, the replay state with its stored copy of the rule, and
// training's CPU level.
struct BtlRuleSources {
    int32_t forcedRule = 0;        // level 4, the rest 2
    int32_t normalBattleLevel = 2; // the level of a NormalBattle course
    int32_t replayMode = 0;        // 1 recording, 2 playing back
    int32_t replayRule[kRuleWordCount] = {2, 2, 2, 2};  // the replay's stored copy
    int32_t replayOnline = 0;      // the replay playing back was recorded online
    int32_t replayRanked = 0;      // ... in a ranked match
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
