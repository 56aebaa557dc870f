// The move-table family as registered on the battle VM: the natives it
// holds, its classes, "CBtlInfo" and its place among the families.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle_natives_fixture.h"
#include "chara/natives/core_natives.h"
#include "chara/natives/move_table_family.h"
#include "chara/natives/script_query_services.h"

namespace {

// The natives of "BMvTbl" in the family's order, with the theme each
// belongs to.
enum Theme { kMoveRecord, kPattern, kInput, kValues, kTimed, kPosition, kBattle };
// The theme decides how strictly a row is checked: a theme in kBuilt makes the name required in
// the VM, while another theme only permits it.
struct FamilyNative {
    const char* name;
    Theme theme;
};
// The list works in two directions: a function in BMvTbl without a row here fails the first test,
// and so does a row of a built theme without its function. Names are compared through sets, so the
// order of the rows is not checked, but their number is, and adding or removing a row means
// changing that number too.
const FamilyNative kFamily[] = {
    {"GetPlayerSide", kBattle},
    {"GetPlayerNo", kBattle},
    {"IsActivePlayer", kBattle},
    {"SetPattern", kPattern},
    {"SetPattern_Reserve", kPattern},
    {"SetMuki", kPattern},
    {"GetMuki", kPattern},
    {"CheckFurimuki", kPattern},
    {"VGuard_CheckKeep", kValues},
    {"VGuard_Time", kValues},
    {"CheckStickHold", kInput},
    {"CheckStickHoldFrameKeyBuffer", kInput},
    {"CheckButtonHold", kInput},
    {"CheckButtonHoldFrame", kInput},
    {"GetStickHold", kInput},
    {"GetButtonHold", kInput},
    {"IsStartTrigger", kInput},
    {"SetNextMoveTable", kMoveRecord},
    {"SetDeleteMoveTable", kMoveRecord},
    {"SetFinalize", kMoveRecord},
    {"SetFinalizeCode", kMoveRecord},
    {"GetFinalizeCode", kMoveRecord},
    {"FromFinalize", kMoveRecord},
    {"SetMoveCode", kMoveRecord},
    {"GetMoveCode", kMoveRecord},
    {"SetMoveCodeEx", kMoveRecord},
    {"GetMoveCodeEx", kMoveRecord},
    {"GetCmdParam", kMoveRecord},
    {"GetCmdNumber", kMoveRecord},
    {"GetSkillLv", kMoveRecord},
    {"SetSkillLv", kMoveRecord},
    {"SetMvAction", kMoveRecord},
    {"GetMvAction", kMoveRecord},
    {"SetSparkDisableAttack", kMoveRecord},
    {"GetSparkDisableAttack", kMoveRecord},
    {"SetSparkDisableMove", kMoveRecord},
    {"GetSparkDisableMove", kMoveRecord},
    {"ChangeMv_GetMoveCodeEx", kMoveRecord},
    {"ChangeMv_GetMvName", kMoveRecord},
    {"ChangeMv_GetMvAction", kMoveRecord},
    {"GetSP", kValues},
    {"SetSP", kValues},
    {"AddSP", kValues},
    {"GetPP", kValues},
    {"SetPP", kValues},
    {"AddPP", kValues},
    {"GetLP", kValues},
    {"SetLP", kValues},
    {"AddLP", kValues},
    {"GetLPEx", kValues},
    {"SetLPEx", kValues},
    {"AddLPEx", kValues},
    {"SetComboLimit", kValues},
    {"ClearComboLimit", kValues},
    {"SetWallCount", kValues},
    {"AddAirCount", kValues},
    {"SetAirJumpOK", kValues},
    {"AddAirJumpCount", kValues},
    {"ClearAllAirCounts", kValues},
    {"TobiParam_Func", kValues},
    {"TobiParamEndFlag_Func", kValues},
    {"CheckPosState", kPattern},
    {"CheckPattern", kPattern},
    {"GetFrameParam", kPattern},
    {"GetFrameID", kPattern},
    {"JumpFrameID", kPattern},
    {"JumpFrameID_Reserve", kPattern},
    {"Frame_Proc", kPattern},
    {"CheckFrameFinalize", kPattern},
    {"SetPrio", kPattern},
    {"SetSpPrio", kPattern},
    {"SetCommandLongDelay", kInput},
    {"SetCommandShortDelay", kInput},
    {"CheckCommand", kInput},
    {"CheckCommandString", kInput},
    {"CheckLastStick", kInput},
    {"ClearCommand", kInput},
    {"SetCommandFailTime", kInput},
    {"CheckCommandFailTime", kInput},
    {"GetMvStatus", kPattern},
    {"GetMvStatusBF", kPattern},
    {"CheckMvUniqueID", kMoveRecord},
    {"GetMvName", kMoveRecord},
    {"SetMvHitStatus", kTimed},
    {"GetMvHitStatus", kTimed},
    {"GetMvHitStatusBF", kTimed},
    {"ClearHitStatus", kTimed},
    {"SetHitStop", kTimed},
    {"GetHitStop", kTimed},
    {"SetVector", kPosition},
    {"GetVector", kPosition},
    {"SetVector_CCharaVector", kPosition},
    {"ClearTriVector", kPosition},
    {"SetVector_MaxX", kPosition},
    {"GetPosition", kPosition},
    {"SetPosition", kPosition},
    {"MoveStartPosition", kPosition},
    {"GetScreenPosition", kPosition},
    {"SetAngle", kPosition},
    {"GetAngle", kPosition},
    {"SetScale", kPosition},
    {"GetScale", kPosition},
    {"TalkScript_IsDone", kBattle},
    {"GetMvRoundStatus", kBattle},
    {"GetMvStageStatus", kBattle},
    {"GetMvNetworkInfo", kBattle},
    {"SetRoundEnd", kBattle},
    {"SetRoundStart", kBattle},
    {"SetRoundStartType", kBattle},
    {"SetMoveableFlag", kTimed},
    {"SetMoveableFlagEx", kTimed},
    {"SetAsFlag", kTimed},
    {"SetAsStatusFlag", kTimed},
    {"SetAsPosStatusFlag", kTimed},
    {"SetAtkGuardFlag", kTimed},
    {"GetAtkGuardFlag", kTimed},
    {"SetChipDamStatus", kTimed},
    {"SetAtkCatchFlag", kTimed},
    {"GetAtkCatchIsDone", kTimed},
    {"IsExistAtkCatchRect", kTimed},
    {"GetAtkCatchKordexPos", kTimed},
    {"SetSousaiFlag", kTimed},
    {"CalcHitValue", kValues},
    {"GetRecoverStatus", kTimed},
    {"CheckRecoverCommandTiming", kTimed},
    {"PcGauge_Set", kValues},
    {"BoundCorrect_Calc", kValues},
    {"ComboPoint_Calc", kValues},
    {"UseSkill_Check", kTimed},
    {"HitPat_Check", kTimed},
    {"SetHitCheckFlag", kTimed},
    {"GetHitCheckFlag", kTimed},
    {"AddHitCheckFlag", kTimed},
    {"EraseHitCheckFlag", kTimed},
    {"GetHitCheckMvFlag", kTimed},
    {"SetNoHoseiFlag", kTimed},
    {"SetNoUkemiTimeLimitFlag", kTimed},
    {"SetSuperArmorFlag", kTimed},
    {"GetSuperArmorFlag", kTimed},
    {"SetVirtualGuardFlag", kTimed},
    {"SetKasanariValue", kTimed},
    {"SetDrawAlpha", kTimed},
    {"GetDrawAlpha", kTimed},
    {"SetCaptureHitFlag", kTimed},
    {"GetNoHoseiHitFlag", kTimed},
    {"SetNoHoseiHitFlag", kTimed},
    {"SetAliveFlag", kTimed},
    {"SetCounterHitFlag", kTimed},
    {"GetCounterHitFlag", kTimed},
    {"SetPartnerFlag", kTimed},
    {"SetForceUkemiTimeLimitFlag", kTimed},
    {"SetVsValue", kTimed},
    {"GetVsValue_HP", kValues},
    {"SetVsAtkValue", kTimed},
    {"SetVsDefValue", kTimed},
    {"SetInvAtkFlag", kTimed},
    {"SetInvDefFlag", kTimed},
    {"GetInvAtkFlag", kTimed},
    {"GetInvDefFlag", kTimed},
    {"SetHoseiMinValue", kValues},
    {"GetHoseiMinValue", kValues},
    {"SetHoseiBaseMinValue", kValues},
    {"GetHoseiBaseMinValue", kValues},
    {"SetAstralSurgeMode", kValues},
    {"GetAstralSurgeMode", kValues},
    {"SetTugLimit", kValues},
    {"AddComboRate", kValues},
    {"SetComboRateValue", kValues},
    {"GetComboInfo", kValues},
    {"AddComboCount", kValues},
    {"SetKdx6LayerMask", kPattern},
    {"CheckBlast_IsNGStatus", kTimed},
    {"CheckBlast_BoundInit", kTimed},
    {"DamageFlag_Func", kTimed},
    {"DamageFlag_IsBound", kTimed},
    {"GetSelectColor", kBattle},
    {"GetCharaNo", kBattle},
    {"SetTutoMvFlag", kBattle},
    {"GetTutoMvFlag", kBattle},
    {"AirSkill_Begin", kBattle},
    {"AirSkill_Check", kBattle},
    {"TM_SetDownStatus", kBattle},
    {"TM_GetCancelShieldTiming", kBattle},
    {"GetMvCancel", kPattern},
    {"IsCpu", kBattle},
    {"IsStartSide", kBattle},
    {"IsMissionSample", kBattle},
    {"GetBoss", kBattle},
    {"GetPositionBuffer", kBattle},
    {"GetControlType", kInput},
    {"GetRapidBeatType", kInput},
    {"Achievement_Unlock", kBattle},
    {"BattleActivity_Increment", kBattle},
    {"SetRecoverMvFlags", kTimed},
    {"GetRecoverMvFlags", kTimed},
    {"GetSubtitleFlag", kBattle},
    // The team switch, which the battle scripts call.
    {"SwitchTeamMember", kBattle},
};
// The themes whose natives are built.
const std::set<Theme> kBuilt = {kMoveRecord, kPattern};

// Names looked up one by one under ::BMvTbl. The check runs one way: a class registered there but
// absent from this list goes unnoticed, because the walk over the table's members keeps functions
// alone.
const char* const kClasses[] = {
    "CCharaVector",    "CCharaPosition",  "CCharaRect",      "CCharaPoint4",    "MvStatus",
    "MvHitStatus",     "MvHitImpactInfo", "MvHitEffectInfo", "MvInterruptInfo", "MvRecoverStatus",
    "MvRoundStatus",   "MvNetworkInfo",   "MvStageStatus",   "CBtlInfo",
};

// Cuts at each ';'. std::getline yields no extra empty part after a final separator, so "A;B;"
// gives two parts and an empty text gives none, which suits a script that puts a ';' after each
// name.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ';');) parts.push_back(part);
    return parts;
}

using MoveTableFamilyTest = BattleNativesTest;

// Reads the names from the script side, so a native counts only when a script can find it in the
// table. The result is compared with kFamily in both directions before the classes are asked for
// by name.
TEST_F(MoveTableFamilyTest, TheTableHoldsTheFamilysNativesAndClasses) {
    // The set comparisons below would still pass if the row of a native that is not bound
    // disappeared, so the row count is pinned separately.
    ASSERT_EQ(std::size(kFamily), 197u);
    // The typeof filter leaves out classes and plain values that share the table with the
    // functions. Natives also answer "function" to typeof, and starting from an empty string makes
    // += join text.
    Run("result <- \"\"; foreach (k, v in ::BMvTbl) if (typeof v == \"function\") result += k + \";\";");
    const std::vector<std::string> bound = Split(Text());
    std::set<std::string> family;
    for (const FamilyNative& native : kFamily) family.insert(native.name);
    // This holds for built and unbuilt themes alike: GetSP, of theme kValues, may be bound or not,
    // but a name outside kFamily is refused.
    for (const std::string& name : bound) EXPECT_TRUE(family.count(name)) << name << " is no native of the family";
    const std::set<std::string> boundSet(bound.begin(), bound.end());
    // The set drops repeats, so equal sizes show that no name came twice in the joined text.
    EXPECT_EQ(boundSet.size(), bound.size());
    for (const FamilyNative& native : kFamily)
        if (kBuilt.count(native.theme)) {
            // SetPattern belongs to kPattern, so its absence fails here, while the absence of
            // GetSP is passed over by the kBuilt condition.
            EXPECT_TRUE(boundSet.count(native.name)) << native.name << " is missing";
        }

    for (const char* name : kClasses)
        EXPECT_EQ(Run(std::string("result <- typeof ::BMvTbl.") + name + " == \"class\" ? 1 : 0;"), 1) << name;
    // Two neighbours are checked by their place: BMvIf is a table in the root, and CCharaData
    // hangs under BMvCore rather than BMvTbl.
    EXPECT_EQ(Run("result <- typeof ::BMvIf == \"table\" && typeof ::BMvCore.CCharaData == \"class\" ? 1 : 0;"), 1);
}

// Runs one snippet on a fresh VM and then on the fixture's own, so class bindings that were tied
// to a single VM would show as a wrong answer on one of the two.
TEST_F(MoveTableFamilyTest, ASecondVmGetsItsOwnClassesWithTheSameMembers) {
    // 65535 written to FrameID must come back from GetFrameID as -1, its signed 16-bit reading,
    // and IsDone of a new CCharaData adds 0. The result is therefore -1 * 10 + 0 = -10.
    const char* script = "local s = ::BMvTbl.MvStatus(); s.FrameID = 65535; local h = ::BMvCore.CCharaData(); "
                         "result <- s.GetFrameID() * 10 + h.IsDone;";
    {
        // The inner block destroys this VM before the snippet runs on the fixture's VM, so the
        // last check also shows that closing one VM leaves the classes of the other usable.
        CSquirrel second;
        // The snippet reaches into both BMvTbl and BMvCore, so both families have to be registered
        // before it runs.
        MoveTableFamily_Register(second);
        CoreNatives_Register(second);
        EXPECT_EQ(RunAndRead(second, script), -10);
    }
    EXPECT_EQ(Run(script), -10);
}

// The music setting the battle flow would keep.
int32_t g_music = -1;

// Goes through CBtlInfo in stages: without services, with a selection, over the play modes, and
// last with the music setting. The stages build on each other, since the services, the mode and
// g_music carry over from one to the next.
TEST_F(MoveTableFamilyTest, BattleInfoAnswersFromTheSelectionTheModeAndTheMusicSetting) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    // The leading empty string turns the additions into joining, so each of the five answers keeps
    // its own digit, in the order of the calls.
    const char* alive = "local i = ::BMvTbl.CBtlInfo; result <- \"\" + i.CheckCharaAlive(3) + i.CheckCharaAlive(-1) + "
                        "i.CheckCharaAlive(5) + i.CheckCharaAlive_str(\"sample\") + i.CheckCharaAlive_str(\"x\");";
    // No query services have been set by this test yet, and each question must then be answered
    // with 0.
    RunAs(fighter, alive);
    EXPECT_EQ(Text(), "00000");
    BtlScriptQueryServices queries;
    // Side 0 has picked character 3 and the other side answers -1. That makes CheckCharaAlive(-1)
    // a real case: it must be 0 although -1 equals what side 1 reports.
    queries.selectedChara = [](int32_t side) { return side == 0 ? 3 : -1; };
    // An unknown name also becomes -1, so "x" must not count as alive by matching the side without
    // a selection.
    queries.charaIndexByName = [](const char* name) { return std::string(name) == "sample" ? 3 : -1; };
    queries.musicSelectByte = [] { return 1; };
    queries.startSideMusic = [] { return 12; };
    queries.musicSetting = [] { return g_music; };
    queries.setMusicSetting = [](int32_t value) { g_music = value; };
    BtlScriptQueries_SetServices(queries);
    RunAs(fighter, alive);
    // Character 3 is selected, -1 and 5 are not alive, "sample" resolves to 3 and "x" to -1, which
    // gives 1, 0, 0, 1, 0.
    EXPECT_EQ(Text(), "10010");

    struct Mode {
        int32_t kind, subMode;
        int32_t selectBgm;
    };
    // All rows run with musicSelectByte answering 1. Kind 0 gives 1 with subMode 1 but 0 with
    // subMode 0, kind 3 gives 1 even with subMode 0, and kinds 1, 2 and 4 give 0.
    const Mode modes[] = {{0, 1, 1}, {3, 0, 1}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    for (const Mode& m : modes) {
        g_BtlModeInfo.playKind = m.kind;
        g_BtlModeInfo.subMode = m.subMode;
        EXPECT_EQ(Run("result <- ::BMvTbl.CBtlInfo.IsSelectBgm();"), m.selectBgm) << m.kind << "/" << m.subMode;
    }
    // Versus play whose character select left the music open.
    queries.musicSelectByte = [] { return 0; };
    BtlScriptQueries_SetServices(queries);
    // subMode is still 0 from the last row of modes, and the music select byte now answers 0.
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    EXPECT_EQ(Run("result <- ::BMvTbl.CBtlInfo.IsSelectBgm();"), 1);

    const char* music = "local i = ::BMvTbl.CBtlInfo; result <- \"\" + i.GetSelectBgm() + \":\" + i.IsBgmAuto() + "
                        "i.IsBgmMute();";
    Run(music);
    // The setting still holds its starting value of -1, which reads as automatic and not muted.
    // The 12 is the start side's music.
    EXPECT_EQ(Text(), "12:10");
    Run("::BMvTbl.CBtlInfo.SetBattleBgm(-2);");
    Run(music);
    // A setting of -2 means mute and no longer automatic. GetSelectBgm stays at 12, because it
    // follows the start side's music and not the setting.
    EXPECT_EQ(Text(), "12:01");
    Run("::BMvTbl.CBtlInfo.SetBattleBgm(7);");
    // An ordinary number goes through to the setter unchanged.
    EXPECT_EQ(g_music, 7);
    // g_music outlives the test, so it is put back to -1, the automatic setting that the first
    // music check expects if the test runs again in the same process.
    g_music = -1;
}

}  // namespace
