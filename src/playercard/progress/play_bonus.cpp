/*
 * Keeps the play point bonuses and the level curve, and applies them to a player's record.
 * Built-in values hold until PlayBonus_LoadTable replaces them from a script, and the level
 * functions read whichever are current. PlayerResult_AddPlayBonus adds one bonus, then works out
 * the level and the points still needed from the new total.
 */
#include "playercard/progress/play_bonus.h"

#include <algorithm>
#include <limits>

#include "script/squirrel_host.h"
#include "sqbind/object.h"

namespace {
constexpr int32_t kBuiltInBonus[4] = {24, 12, 0, 0};
constexpr int32_t kBuiltInBase = 100;
constexpr int32_t kBuiltInPlus = 1;
constexpr const char* kTableName = "PlayBonus_Table";
constexpr const char* kScriptName = "PlayBonusTbl";

int32_t g_bonus[4] = {24, 12, 0, 0};
int32_t g_levelBase = kBuiltInBase;
int32_t g_levelPlus = kBuiltInPlus;

// An integer entry of the table, or the fallback when it is missing or not
// an integer.
int32_t ReadInt(const sqbind::Object& table, const char* key, int32_t fallback) {
    if (table.GetType() != OT_TABLE) return fallback;
    const sqbind::Object value = table.GetSlot(key);
    if (value.GetType() != OT_INTEGER) return fallback;
    const SQInteger v = value.ToInt();
    // The script's integer type may be wider than 32 bits, so the value is limited before the
    // cast.
    return int32_t(std::clamp<SQInteger>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

void PlayBonus_Reset() {
    std::copy(std::begin(kBuiltInBonus), std::end(kBuiltInBonus), g_bonus);
    g_levelBase = kBuiltInBase;
    g_levelPlus = kBuiltInPlus;
}

bool PlayBonus_LoadTable(const char* path) {
    // Resetting first means a failed load leaves the built-in values, not those of an earlier
    // table.
    PlayBonus_Reset();
    CSquirrel vm(CSquirrel::kDefaultStackSize);
    if (!vm.LoadScriptFile(path, kScriptName)) {
        Sq_ClearFailure();
        return false;
    }
    // If this slot is not a table, each ReadInt below returns its fallback and the load still
    // counts as successful.
    const sqbind::Object table = sqbind::RootTable(vm.GetVM()).GetSlot(kTableName);
    // In this order: the match-start bonus stands in for a missing win bonus.
    g_bonus[kPlayBonusGameStart] = ReadInt(table, "GameStart", g_bonus[kPlayBonusGameStart]);
    // The VsWin slot still holds its built-in value here. A script with VsStart 30 and no VsWin
    // therefore ends with 30 for both.
    g_bonus[kPlayBonusVsStart] = ReadInt(table, "VsStart", g_bonus[kPlayBonusVsWin]);
    g_bonus[kPlayBonusVsWin] = ReadInt(table, "VsWin", g_bonus[kPlayBonusVsStart]);
    g_bonus[kPlayBonusDayBonus] = ReadInt(table, "DayBonus", g_bonus[kPlayBonusDayBonus]);
    g_levelBase = ReadInt(table, "LevelVal_Base", g_levelBase);
    g_levelPlus = ReadInt(table, "LevelVal_Plus", g_levelPlus);
    vm.RemoveScript(kScriptName);
    return true;
}

int32_t PlayBonus_Get(int32_t index) { return index >= 0 && index < 4 ? g_bonus[index] : 0; }
int32_t PlayBonus_LevelBase() { return g_levelBase; }
int32_t PlayBonus_LevelPlus() { return g_levelPlus; }

int64_t Level_Threshold(uint32_t level) {
    // The threshold is the total at which a level ends, and each step grows by the plus value.
    // With base 100 and plus 1, levels 1 to 4 end at 100, 101, 103 and 106. Level 0 counts as
    // level 1.
    const int64_t n = level == 0 ? 0 : int64_t(level) - 1;
    return int64_t(g_levelBase) + int64_t(g_levelPlus) * (n * (n + 1) / 2);
}

uint32_t Level_FromPoints(uint32_t points) {
    if (points == 0) return 1;
    uint32_t level = 1;
    for (; level < kPlayLevelMax; ++level) {
        const int64_t threshold = Level_Threshold(level);
        // Reaching a threshold exactly moves to the next level: with the built-in values 99 points
        // are level 1 and 100 are level 2. A threshold of zero or less, possible with script
        // values, ends the search.
        if (threshold <= 0 || int64_t(points) < threshold) return level;
    }
    return level;
}

void PlayerResult_AddPlayBonus(PlayerResultRecord& record, int32_t slot) {
    if (slot < 0 || slot >= 4) return;
    const uint32_t total = PlayerResult_Word(record, prb::kPlayPoints) + uint32_t(PlayBonus_Get(slot));
    const uint32_t level = Level_FromPoints(total);
    // With the built-in values a total of 100 is level 2 with 1 point to go. At the top level the
    // total can pass the threshold, and the clamp then gives 0.
    const int64_t toNext = std::clamp<int64_t>(Level_Threshold(level) - int64_t(total), 0, std::numeric_limits<uint32_t>::max());
    PlayerResult_SetWord(record, prb::kPlayPoints, total);
    PlayerResult_SetWord(record, prb::kLevel, level);
    PlayerResult_SetWord(record, prb::kToNextLevel, uint32_t(toNext));
    // The change is reported last, when all three words agree with each other.
    PlayerResult_Changed(record);
}
