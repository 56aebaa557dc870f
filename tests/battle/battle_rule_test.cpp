// The battle rule: the settings and the overrides of every mode, online
// play, the forced rule and replays, and the CPU level.
#include <gtest/gtest.h>

#include <vector>

#include "battle/records/cpu_com_rules.h"
#include "battle_mode_fixture.h"
#include "chara/cpu/cpu_com_install.h"
#include "chara/cpu/cpu_com_reader.h"

namespace {

// Sets the global records a battle reads its rule from, runs the rule code and compares the
// results with tables of cases. Rule() runs BtlRule_Setup and returns the four rule words, while
// the CPU tests write the rule level straight into the mode record and ask for the level or ramp.
// The versus time comes through a setting service, which reads this variable because its lambda
// captures nothing. Cases that must not see each other's records call Reset() first.
int32_t g_versusTimeKind = 2;

class BattleRule : public BattleModeTest {
protected:
    // The fixture's Reset() does not cover the setting services, so they are emptied here before
    // the base class restores the records.
    void TearDown() override {
        BtlSettings_SetServices({});
        BattleModeTest::TearDown();
    }
    // The settings record's versus time, as the menus hand it over.
    static void SetVersusTimeKind(int32_t kind) {
        g_versusTimeKind = kind;
        BtlSettingServices services;
        // The variable is read when the rule code asks, not when the service is installed.
        services.versusTimeKind = [] { return g_versusTimeKind; };
        BtlSettings_SetServices(services);
    }
    // Returns level, damage, rounds and time kind as a copy, so a result can be kept and compared
    // after a later setup has overwritten the rule words.
    static std::vector<int32_t> Rule() {
        BtlRule_Setup();
        const int32_t* w = g_BtlModeInfo.ruleWords;
        return {w[0], w[1], w[2], w[3]};
    }
};

// The settings differ from one another where it matters, so a result shows its source. Versus
// gives {3, 4, 1, 3}: level and damage from the shared settings, then the versus rounds and versus
// time. Training takes the same first three but fixes its time kind at 1, and score attack ignores
// the settings with 2 throughout.
TEST_F(BattleRule, EveryModeTakesItsRoundsTimeAndLevels) {
    // Settings: level 3, damage 4, single rounds 3, single time 0, versus rounds 1, versus time 3.
    struct Case {
        const char* name;
        int32_t playKind, subMode, courseFlagA;
        std::vector<int32_t> rule;  // level, damage, rounds, time kind
    } cases[] = {
        {"arcade", 0, 0, 0, {3, 2, 3, 0}},
        {"arcade special course", 0, 0, 1, {7, 4, 3, 0}},
        {"arcade training", 0, 1, 0, {2, 2, 0, 2}},
        {"score attack", 0, 2, 0, {2, 2, 2, 2}},
        {"time attack", 0, 3, 0, {2, 2, 2, 2}},
        {"survival", 0, 4, 0, {2, 2, 1, 2}},
        {"story", 0, 5, 0, {3, 4, 3, 0}},
        {"versus", 1, 8, 0, {3, 4, 1, 3}},
        {"versus CPU", 2, 8, 0, {3, 4, 1, 3}},
        {"training", 3, 8, 0, {3, 4, 1, 1}},
        {"tutorial", 4, 8, 0, {2, 2, 1, 2}},
        {"skill training", 5, 8, 0, {2, 2, 1, 2}},
        {"unknown kind", 6, 8, 0, {3, 4, 3, 0}},
    };
    for (const Case& c : cases) {
        // Must come before the settings are written, because Reset() clears them along with the
        // rule sources and the mode record.
        Reset();
        g_GameSetting = {3, 4, 3, 0, 1};
        SetVersusTimeKind(3);
        // Set for every case, but only the special course's expected level is 7, so the other
        // modes must ignore it.
        g_BtlRuleSources.normalBattleLevel = 7;
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.courseFlagA = c.courseFlagA;
        EXPECT_EQ(Rule(), c.rule) << c.name;
    }
}

// In online state 2 the match setting decides the rounds: 1 and 3 are taken, anything else, such
// as 7, becomes 2. In state 1 even a match setting of 3 gives 2 rounds. Level and damage are 2 in
// both states, whatever the game settings hold.
TEST_F(BattleRule, OnlineForcedAndReplayOverrides) {
    g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
    g_GameSetting = {3, 4, 3, 0, 1};
    g_NetSession.onlineBattle = 1;
    struct Case {
        int32_t state, rounds;
        std::vector<int32_t> rule;
    } cases[] = {{2, 1, {2, 2, 1, 0}}, {2, 3, {2, 2, 3, 0}}, {2, 2, {2, 2, 2, 0}}, {2, 7, {2, 2, 2, 0}},
                 {1, 3, {2, 2, 2, 2}}};
    for (const Case& c : cases) {
        g_NetSession.onlineState = c.state;
        g_OnlineMatchSetting = {c.rounds, 0};
        EXPECT_EQ(Rule(), c.rule) << c.state << "/" << c.rounds;
    }
    // The session is still online in state 1, which gave {2, 2, 2, 2}, so a level of 4 shows that
    // the forced rule wins over online play.
    g_BtlRuleSources.forcedRule = 1;
    EXPECT_EQ(Rule(), (std::vector<int32_t>{4, 2, 2, 2}));

    // A recording keeps the rule; playing it back later restores it even
    // though the settings changed.
    g_BtlRuleSources = BtlRuleSources{};
    // Online play has to be off here, or its fixed values would hide the change of settings
    // between recording and playback.
    g_NetSession.onlineBattle = 0;
    g_GameSetting = {1, 3, 3, 1, 3};
    SetVersusTimeKind(0);
    g_BtlRuleSources.replayMode = 1;
    const std::vector<int32_t> recorded = Rule();
    g_GameSetting = {0, 0, 1, 4, 1};
    // Mode 1 recorded the rule and mode 2 plays it back. The level, damage and versus rounds
    // settings all differ by now, so a rule built afresh from them would not match.
    g_BtlRuleSources.replayMode = 2;
    EXPECT_EQ(Rule(), recorded);
}

// Survival levels depend on the survival kind and the wins, the rule's level of 2 aside: kind 1
// gives 1 after 7 wins and 4 after 30. Arcade plays one level lower on the early stages, 3
// becoming 2, but not below 0. Levels above 4 are held at 4, as the rule's 6 and the training
// menu's 9 show.
TEST_F(BattleRule, CpuLevelsFollowTheCourse) {
    struct Case {
        const char* name;
        int32_t playKind, subMode, ruleLevel, wins, survivalKind, stage, trainingLevel, level;
    } cases[] = {
        {"survival kind 1 after 7 wins", 0, 4, 2, 7, 1, 0, 0, 1},
        {"survival kind 1 after 30 wins", 0, 4, 2, 30, 1, 0, 0, 4},
        {"survival kind 0 after 25 wins", 0, 4, 2, 25, 0, 0, 0, 2},
        {"survival kind 2 after 6 wins", 0, 4, 2, 6, 2, 0, 0, 2},
        {"arcade level 0 on the first stages", 0, 0, 0, 0, 0, 1, 0, 0},
        {"arcade level 3 on stage 2", 0, 0, 3, 0, 0, 0, 0, 2},
        {"arcade level 3 on stage 3", 0, 0, 3, 0, 0, 2, 0, 3},
        {"score attack keeps the rule", 0, 2, 3, 0, 0, 0, 0, 3},
        {"training takes its menu's level", 3, 8, 3, 0, 0, 0, 9, 4},
        {"versus keeps the rule", 2, 8, 6, 0, 0, 0, 0, 4},
    };
    for (const Case& c : cases) {
        Reset();
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        // Written directly without BtlRule_Setup, which would replace the case's level with the
        // one its mode gives.
        g_BtlModeInfo.ruleWords[kRuleLevel] = c.ruleLevel;
        g_BtlPlayerRecords[0].survivalWins = c.wins;
        g_BtlPlayerRecords[0].survivalKind = c.survivalKind;
        g_BtlPlayerRecords[0].stageIndex = c.stage;
        g_BtlRuleSources.trainingCpuLevel = c.trainingLevel;
        EXPECT_EQ(BtlRule_GetCpuLevel(), c.level) << c.name;
    }
}

TEST_F(BattleRule, TheCpuRampFollowsTheModeAndTheMainSidesRecord) {
    struct Case {
        const char* name;
        int32_t playKind, subMode, courseFlag, side, ramp, noAdjust;
    } cases[] = {
        {"arcade on side 1P", 0, 0, 0, 0, 1, 0},
        {"arcade on side 2P reads 2P's record", 0, 0, 0, 1, 6, 0},
        {"a course's normal battle", 0, 0, 1, 0, -1, 0},
        {"score attack", 0, 2, 0, 0, 1, 0},
        {"survival", 0, 4, 0, 0, -1, 0},
        {"arcade training", 0, 1, 0, 0, -1, 0},
        {"versus CPU", 2, 8, 0, 0, -1, 0},
        {"training", 3, 8, 0, 0, -1, 0},
        {"a lesson takes its data as written", 4, 8, 0, 0, -1, 1},
    };
    // Clears whatever services are installed, then puts in the battle's own rules, which
    // BtlCom_SetDifficulty needs to learn the mode and level.
    BtlCom_SetServices({});
    BtlComRules_InstallServices();
    for (const Case& c : cases) {
        Reset();
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.courseFlagA = c.courseFlag;
        g_BtlModeInfo.side = c.side;
        // Only 2P's record holds 6, so a ramp of 6 proves that the main side's record was read.
        // Modes without a ramp give -1.
        g_BtlPlayerRecords[1].memberEnabled[0] = 6;
        CBtlComDat_Reader reader(nullptr);
        BtlCom_SetDifficulty(reader);
        EXPECT_EQ(reader.ramp, c.ramp) << c.name;
        EXPECT_EQ(reader.noAdjust, c.noAdjust) << c.name;
        EXPECT_EQ(reader.level, BtlRule_GetCpuLevel()) << c.name;
    }
    // Neither TearDown nor Reset() removes these services, so the test does it itself.
    BtlCom_SetServices({});
}

TEST_F(BattleRule, TheTwentyByteFormRoundTrips) {
    g_BtlModeInfo.ruleWords[kRuleTimeKind] = 4;
    g_BtlModeInfo.ruleWord = 17;
    std::vector<uint8_t> saved(kBtlRuleSnapshotBytes);
    ASSERT_EQ(BtlRule_Serialize(saved.data(), saved.size()), kBtlRuleSnapshotBytes);
    // The time kind is the fourth word, bytes 12 to 15. Its value 4 in byte 15 means that words
    // are stored with the highest byte first.
    EXPECT_EQ(saved[15], 4);
    BtlRule_Reset();
    EXPECT_EQ(BtlRule_Deserialize(saved.data(), saved.size() - 1), 0u);
    // The read that was one byte short left the word at its reset value.
    EXPECT_EQ(g_BtlModeInfo.ruleWord, -1);
    ASSERT_EQ(BtlRule_Deserialize(saved.data(), saved.size()), kBtlRuleSnapshotBytes);
    EXPECT_EQ((std::vector<int32_t>{g_BtlModeInfo.ruleWords[3], g_BtlModeInfo.ruleWord}),
              (std::vector<int32_t>{4, 17}));
}

}  // namespace

namespace {

TEST_F(BattleRule, VersusWinLimitFollowsTheSetting) {
    // Indexed by the setting: 0 and 1 both mean a limit of 0, 2 to 5 give 3, 5, 8 and 10, and 6,
    // past the known settings, falls back to 0.
    const int32_t expected[] = {0, 0, 3, 5, 8, 10, 0};
    for (int32_t setting = 0; setting < 7; ++setting) {
        g_GameSetting.vsWinLimit = setting;
        EXPECT_EQ(GameSetting_GetVsWinLimit(), expected[setting]) << setting;
    }
}

}  // namespace
