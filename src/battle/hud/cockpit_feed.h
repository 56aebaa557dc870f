// The battle's side of the cockpit: the numbers the battle puts into it once
// per update pass (BtlCockpit_Feed), the HUD's drawing pass
// (BtlHud_DrawStep), and the survival regeneration that runs with the feed.
// The battle frame calls both steps; BtlCockpit_InstallServices hands the
// life gauge's trail to the character engine, the display reset to the
// round flow, and fills the cockpit's entries that built parts answer
// (battle/hud/cockpit_services.h).
#pragma once
#include <cstdint>

class CBattleCockpit;
class CBCockpit_PlayerInfo;
class PLAYER_DATA;
struct BTL_PLAYER_RECORD;
struct BtlModeInfo;

void BtlCockpit_Feed();
// Each side's portrait learns its plate: kind 1 in versus, else 0 for a
// person's side and 2 for the CPU's; whether the side has its plate; never
// remote offline.
constexpr int32_t kPlateKindPlayer = 0;
constexpr int32_t kPlateKindVersus = 1;
constexpr int32_t kPlateKindCpu = 2;
void BtlCockpit_FeedPlateStatus();
void BtlHud_DrawStep();
// The cockpit exists, is loaded and its display state is neither 1 nor 2
// (state 2 also counts with allowState2).
bool BtlCockpit_IsShown(bool allowState2);
// Survival: every live fighter of the side opposite the player side gains
// max(10, life / 256) life while regeneration is allowed and the player
// side's counter is above 39.
void BtlSurvival_Regenerate();
// Training: each side's active fighter that is not being hit gets the life
// its setting asks for (setting n: 100 - 10 n percent of the maximum), and
// its meter follows the menu's meter rule (BtlTraining_ApplyMeterRule).
void BtlTraining_GaugeUpkeep();
void BtlTraining_ApplyLifeSetting(PLAYER_DATA& fighter, int32_t setting);
// The meter rules of the training menu, applied to a fighter's gauge each
// frame: refill refills 1/32 of the maximum while neither side is being
// hit, drain drains 1/32, fast refill refills 2/32. On the round's first
// fighting frame the gauge is first emptied and set to maximum x percent /
// 20, the percent being 100 under the refilling rules (a full gauge) and the
// side's start setting otherwise.
enum BtlTrainingMeterRule : int32_t {
    kTrainingMeterFree = 0,
    kTrainingMeterRefill = 1,
    kTrainingMeterDrain = 2,
    kTrainingMeterFastRefill = 3,
};
void BtlTraining_ApplyMeterRule(PLAYER_DATA& fighter, int32_t rule, int32_t startSetting, bool firstFrame,
                                bool anySideHit);
// The TUG gauge's frame, whether a cockpit shows it or not (the damage
// formula reads its judge): each side's record takes its active fighter's
// parameters and place, then the gauge and its judge clock step.
void BtlTug_FeedAndStep();
// Copies one side's active fighter into its life and meter elements and
// steps the fighter's SP gauge (a crossed bar plays the charge effect).
void BtlCockpit_FeedSide(CBattleCockpit& cockpit, int32_t side, PLAYER_DATA& fighter);

// One side's player-information lines for the mode: nothing in a lesson;
// training's label alone; in versus the side's win streak as a count, with
// neither label nor second line; in single play the person's side shows
// the sub-mode's label with the run's score (score attack), clear time (time
// attack), wins (survival) or the stage number (the last stage by name), and
// the opponent's side is hidden.
constexpr int32_t kPlayerInfoFirstLineOnly = 1;
void BtlCockpit_FillPlayerInfo(CBCockpit_PlayerInfo& element, const BTL_PLAYER_RECORD& record, const BtlModeInfo& mode);

void BtlCockpit_InstallServices();
// A round's start: when character select made no cockpit, one is made and
// loaded here (the game thread) with the active fighters' portraits.
void BtlCockpit_StartRound();
// The battle's resources go: the cockpit, and the SP gauges back to one bar.
void BtlCockpit_EndBattle();
