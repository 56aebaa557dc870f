/*
 * Builds the next battle's four rule words in layers, each overwriting what the one before it set:
 * the player's settings, the play kind, the forced rule, then the replay. BtlRule_Setup runs these
 * layers on g_BtlModeInfo.ruleWords in place. BtlRule_GetCpuLevel later starts from the level
 * word, so it depends on a set-up having run, and it also reads the main side's battle record. The
 * snapshot pair carries the finished words and not the sources they were decided from.
 */
#include "battle/records/battle_rule.h"

#include <algorithm>

#include "battle/records/game_settings.h"
#include "battle/records/mode_info.h"
#include "battle/records/net_session_state.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

BtlRuleSources g_BtlRuleSources;

namespace {
constexpr int32_t kRuleNormal = 2;
constexpr int32_t kLevelMax = 4;
constexpr int32_t kReplayRecording = 1;
constexpr int32_t kReplayPlaying = 2;

using RuleWords = int32_t[kRuleWordCount];

void SetAll(RuleWords& rule, int32_t level, int32_t damageLevel, int32_t rounds, int32_t timeKind) {
    rule[kRuleLevel] = level;
    rule[kRuleDamageLevel] = damageLevel;
    rule[kRuleRounds] = rounds;
    rule[kRuleTimeKind] = timeKind;
}

// One round of 99 seconds, normal damage and level.
void SetSingleRound(RuleWords& rule) { SetAll(rule, kRuleNormal, kRuleNormal, 1, kRuleNormal); }

void ApplySinglePlay(RuleWords& rule, const BtlModeInfo& mode, const BtlRuleSources& s,
                     const CSaveData_GameSetting& settings) {
    // A course battle replaces the level alone; damage level, rounds and time kind keep the
    // settings written by BtlRule_Setup.
    if (BtlModeInfo_IsNormalBattleEx(mode)) {
        rule[kRuleLevel] = s.normalBattleLevel;
        return;
    }
    switch (mode.subMode) {
    case kSubModeArcadeTraining: return SetAll(rule, kRuleNormal, kRuleNormal, 0, kRuleNormal);
    case kSubModeScoreAttack:
    case kSubModeTimeAttack: return SetAll(rule, kRuleNormal, kRuleNormal, kRuleNormal, kRuleNormal);
    case kSubModeSurvival: return SetSingleRound(rule);
    case kSubModeNormal:
        return SetAll(rule, settings.level, kRuleNormal, settings.rounds, settings.timeKind);
    // A sub-mode without a case keeps all four words from the settings.
    default: return;
    }
}

void ApplyVersus(RuleWords& rule) {
    rule[kRuleRounds] = g_GameSetting.vsRounds;
    rule[kRuleTimeKind] = BtlSettings_VersusTimeKind();
    // Offline the level and damage level stay as the settings gave them; online both are forced to
    // 2, so that neither player's own settings count.
    if (!g_NetSession.onlineBattle) return;
    if (g_NetSession.onlineState != 2) return SetAll(rule, kRuleNormal, kRuleNormal, kRuleNormal, kRuleNormal);
    const int32_t online = g_OnlineMatchSetting.rounds;
    // Only 1 and 3 are taken from the room; another value, such as 0 or 5, becomes 2.
    const int32_t rounds = online == 1 || online == 3 ? online : 2;
    SetAll(rule, kRuleNormal, kRuleNormal, rounds, g_OnlineMatchSetting.timeKind);
}

// Survival's CPU level rises with the wins, faster on the harder courses.
int32_t SurvivalLevel(int32_t wins, int32_t kind) {
    // One row per course kind, each the wins needed for levels 1 to 4. With kind 1 and 12 wins, 5
    // and 10 are reached but 20 is not, so the level is 2. The loop's test for level 4 comes first
    // and keeps the index inside the row.
    static constexpr int32_t kSteps[3][4] = {{10, 20, 30, 40}, {5, 10, 20, 30}, {3, 6, 10, 20}};
    const int32_t* steps = kSteps[kind == 0 ? 0 : kind == 1 ? 1 : 2];
    int32_t level = 0;
    while (level < 4 && wins >= steps[level]) ++level;
    return level;
}

// The first two stages of a course play one level easier.
int32_t StageAdjustment(int32_t stageIndex) { return stageIndex == 0 || stageIndex == 1 ? -1 : 0; }
}  // namespace

void BtlRule_Setup() {
    const BtlRuleSources& s = g_BtlRuleSources;
    BtlModeInfo& mode = g_BtlModeInfo;
    RuleWords& rule = mode.ruleWords;
    const CSaveData_GameSetting& settings = g_GameSetting;
    // Every word gets a value here first, because several of the cases below change only some of
    // them or none.
    SetAll(rule, settings.level, settings.damageLevel, settings.rounds, settings.timeKind);
    switch (mode.playKind) {
    case kPlayKindSingle: ApplySinglePlay(rule, mode, s, settings); break;
    case kPlayKindVersusPlayers:
    case kPlayKindVersusCpu: ApplyVersus(rule); break;
    case kPlayKindTraining:
        rule[kRuleRounds] = settings.vsRounds;
        rule[kRuleTimeKind] = 1;
        break;
    case kPlayKindTutorial:
    case kPlayKindSkillTraining: SetSingleRound(rule); break;
    default: break;
    }
    // Comes after the mode's choice, so it also replaces the online and training rules.
    if (s.forcedRule) SetAll(rule, kLevelMax, kRuleNormal, kRuleNormal, kRuleNormal);
    // Playback comes after the forced rule, so the stored copy decides all four words. Recording
    // copies the words out at the very end, so the replay keeps what the battle really uses,
    // overrides included.
    if (s.replayMode == kReplayPlaying) std::copy(std::begin(s.replayRule), std::end(s.replayRule), rule);
    if (s.replayMode == kReplayRecording)
        std::copy(std::begin(rule), std::end(rule), g_BtlRuleSources.replayRule);
}

void BtlRule_Reset() {
    std::fill(std::begin(g_BtlModeInfo.ruleWords), std::end(g_BtlModeInfo.ruleWords), kRuleNormal);
    g_BtlModeInfo.ruleWord = -1;
}

// Training takes its menu level. Single play, apart from course battles, score attack and time
// attack, derives the level from the main side's record. Everything else uses the rule word as it
// stands.
int32_t BtlRule_GetCpuLevel() {
    const BtlModeInfo& mode = g_BtlModeInfo;
    int32_t level = mode.ruleWords[kRuleLevel];
    if (mode.IsTrainingBattle()) {
        level = g_BtlRuleSources.trainingCpuLevel;
    } else if (mode.playKind == kPlayKindSingle && !BtlModeInfo_IsNormalBattleEx(mode) && !mode.IsScoreAttack() &&
               !mode.IsTimeAttack()) {
        const BTL_PLAYER_RECORD& main = g_BtlPlayerRecords[mode.side != 0 ? 1 : 0];
        level = mode.IsSurvival() ? SurvivalLevel(main.survivalWins, main.survivalKind)
                                  : level + StageAdjustment(main.stageIndex);
    }
    // The stage adjustment can leave the range: level 0 on the first stage gives -1, which becomes
    // 0 here.
    return std::clamp(level, 0, kLevelMax);
}

size_t BtlRule_Serialize(uint8_t* out, size_t room) {
    if (!out || room < kBtlRuleSnapshotBytes) return 0;
    ByteWriter writer(out, room);
    for (int32_t word : g_BtlModeInfo.ruleWords) writer.BeI32(word);
    writer.BeI32(g_BtlModeInfo.ruleWord);
    return writer.Size();
}

size_t BtlRule_Deserialize(const uint8_t* in, size_t size) {
    if (!in || size < kBtlRuleSnapshotBytes) return 0;
    ByteReader reader(in, size);
    // Must read in the order BtlRule_Serialize writes: the four rule words, then the voice word, 4
    // bytes each.
    for (int32_t& word : g_BtlModeInfo.ruleWords) word = reader.BeI32();
    g_BtlModeInfo.ruleWord = reader.BeI32();
    return kBtlRuleSnapshotBytes;
}
