/*
 * Sets up the one game-mode record, classifies the battle it describes and turns the record into
 * its snapshot block and back. The reset and the single-play start leave the sub-mode at none and
 * keep the requested one aside as the chosen sub-mode. The category functions work from the play
 * kind, the sub-mode and the course flags, and a category picks a row of the talk prefix table.
 * Saving and loading share one field visitor, so both follow the same word order.
 */
#include "battle/records/mode_info.h"

#include <algorithm>

#include "battle/records/battle_rule.h"
#include "files/snapshot_archive.h"

namespace {
constexpr int32_t kRankNone = 12;
constexpr int32_t kSavedRanks = 6;
constexpr int32_t kCourseWordStart = 4;

// The saved words in snapshot order.
constexpr auto kVisitModeInfo = [](auto& ar, auto& info) {
    ar.Fields(info.frameAdvanced, info.frameCounter, info.fightFrameCounter, info.clockCounter, info.demoMode,
              info.demoInterrupt, info.impactCounter);
    // The two tables are interleaved: after the seven leading words rankTable[0] is word 7,
    // baseRankTable[0] word 8, and so on up to word 18.
    for (int32_t i = 0; i < kSavedRanks; ++i) {
        ar.Int(info.rankTable[i]);
        ar.Int(info.baseRankTable[i]);
    }
    ar.Fields(info.musicNumber, info.side, info.spareWord, info.playKind, info.subMode, info.chosenSubMode,
              info.courseFlagA, info.courseFlagB, info.courseWord, info.modeSet, info.spareWord2);
    for (auto& word : info.trainingPositions) ar.Int(word);
    for (auto& word : info.ruleWords) ar.Int(word);
    ar.Int(info.ruleWord);
};

struct TalkPrefix {
    int32_t flag;
    const char* prefix;
};
// Indexed by category, so the rows must stay in the order of the GameModeCategory values; row 3
// belongs to no category and only holds the place.
constexpr TalkPrefix kTalkPrefixes[] = {
    {1, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, "cs_st_"}, {1, "br_"}, {0, ""},
};
}  // namespace

BtlModeInfo& BtlModeInfo_Reset() {
    BtlModeInfo& m = g_BtlModeInfo;
    m.frameAdvanced = m.frameCounter = m.fightFrameCounter = m.clockCounter = 0;
    m.demoMode = m.demoInterrupt = m.impactCounter = 0;
    std::fill(std::begin(m.rankTable), std::end(m.rankTable), kRankNone);
    std::fill(std::begin(m.baseRankTable), std::end(m.baseRankTable), kRankNone);
    m.musicNumber = 0;
    m.side = 0;
    m.playKind = kPlayKindSingle;
    m.subMode = kSubModeNone;
    m.chosenSubMode = kSubModeNone;
    m.courseFlagA = m.courseFlagB = 0;
    m.courseWord = kCourseWordStart;
    m.kind = -1;
    m.modeSet = 0;
    m.spareWord2 = 0;
    // Nothing above touches the rule words; their start values come from this call.
    BtlRule_Reset();
    return m;
}

void BtlModeInfo_StartSingle(int32_t chosen) {
    BtlModeInfo& m = g_BtlModeInfo;
    m.playKind = kPlayKindSingle;
    m.subMode = kSubModeNone;
    // Only the request is stored. While subMode is still none, GameMode_GetCurrentCategory answers
    // plain, whatever was chosen.
    m.chosenSubMode = chosen;
    m.courseFlagA = m.courseFlagB = 0;
    m.kind = -1;
    m.value = -1;
    m.titleReturn[0] = 0;
    m.modeSet = chosen != kSubModeNone ? 1 : 0;
}

void BtlModeInfo_StartSingleDefault() { BtlModeInfo_StartSingle(kSubModeNormal); }

void BtlModeInfo_SuspendSubMode() {
    BtlModeInfo& m = g_BtlModeInfo;
    // Copied before the sub-mode is cleared. A second call finds no sub-mode and so keeps the
    // choice the first one remembered.
    if (m.modeSet && m.subMode != kSubModeNone) m.chosenSubMode = m.subMode;
    m.subMode = kSubModeNone;
}

void BtlModeInfo_SetPlayerSide(int32_t flag) { g_BtlModeInfo.side = flag != 0 ? 1 : 0; }

bool BtlModeInfo_IsNormalBattleEx(const BtlModeInfo& info) { return info.IsNormalBattleEx(); }

bool BtlModeInfo_IsSingleTrainingOrSpecial(const BtlModeInfo& info) {
    return info.IsArcadeTraining() || info.playKind == kPlayKindTraining || info.playKind == kPlayKindTutorial ||
           info.playKind == kPlayKindSkillTraining;
}

bool GameMode_IsCsStory(const BtlModeInfo& info) { return info.IsSingle(kSubModeCsStory); }

int32_t GameMode_GetCategory(int32_t playKind, int32_t subMode) {
    if (playKind >= kPlayKindVersusPlayers && playKind <= kPlayKindSkillTraining) return kCategoryPlain;
    if (playKind != kPlayKindSingle) return kCategoryInvalid;
    switch (subMode) {
    case kSubModeNone: return kCategoryPlain;
    case kSubModeNormal:
        // The flags come from the global record even when the arguments describe another mode; A
        // wins when both are 1.
        if (g_BtlModeInfo.courseFlagA == 1) return kCategoryCourseA;
        if (g_BtlModeInfo.courseFlagB == 1) return kCategoryCourseB;
        return kCategoryPlain;
    case kSubModeScoreAttack: return kCategoryScoreAttack;
    case kSubModeTimeAttack: return kCategoryTimeAttack;
    case kSubModeSurvival: return kCategorySurvival;
    case kSubModeCsStory: return kCategoryCsStory;
    default: return kCategoryInvalid;
    }
}

int32_t GameMode_GetCurrentCategory() { return GameMode_GetCategory(g_BtlModeInfo.playKind, g_BtlModeInfo.subMode); }

int32_t GameMode_GetTalkPrefix(int32_t category, const char** prefix) {
    // kCategoryInvalid (-1) fails this test and so never indexes the table. Category 5 gives flag
    // 0 with "cs_st_", category 6 flag 1 with "br_".
    const bool known = category >= 0 && category < int32_t(std::size(kTalkPrefixes));
    if (prefix) *prefix = known ? kTalkPrefixes[category].prefix : "";
    return known ? kTalkPrefixes[category].flag : 0;
}

const char* GameMode_GetBattleTalkPrefix() { return kTalkPrefixes[kCategoryCourseA].prefix; }

size_t BtlModeInfo_SaveRecord(const BtlModeInfo& info, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitModeInfo, info);
}

size_t BtlModeInfo_LoadRecord(BtlModeInfo& info, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitModeInfo, info);
}
