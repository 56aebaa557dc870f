/*
 * Turns each side's battle counts into the text on its name plate and runs the stage script's
 * round-start function. BtlPlayerName_BuildAll settles the mode once through RecordMode, then
 * PlateText composes a string per side from the counts and the system words. What comes from
 * outside is reached through g_namePlateServices, so BtlNamePlate_SetServices has to run before a
 * build for real counts and words to appear; until then the fallback passed to Hook_Ask stands in.
 */
#include "chara/state/battle_name_plates.h"

#include <cstdio>

#include "chara/state/battle_flow_state.h"
#include "chara/state/replay_state.h"
#include "script/battle_script_vm.h"
#include "script/squirrel_host.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

BtlNamePlate g_BtlNamePlates[kBtlSideCount];

namespace {

BtlNamePlateServices g_namePlateServices;


std::string SystemWord(int32_t number) {
    // A null word becomes an empty string here, because constructing a std::string from a null
    // pointer is undefined.
    const char* word = Hook_Ask(g_namePlateServices.systemWord, static_cast<const char*>(nullptr), number);
    return word ? word : "";
}

bool RecordMode() {
    const int32_t kind = g_BtlModeInfo.playKind;
    return (kind == kPlayKindVersusPlayers || kind == kPlayKindVersusCpu) &&
           !Hook_Ask(g_namePlateServices.onlineRecordBlock, 0) && !g_BtlReplayState.playback;
}

std::string PlateText(int32_t side, bool recordMode) {
    const BtlSideCounts counts = Hook_Ask(g_namePlateServices.sideCounts, BtlSideCounts{}, side);
    if (!recordMode && g_BtlReplayState.playback) return "";
    const int32_t count = recordMode ? counts.recordCount : counts.winCount;
    if (!recordMode && count <= 0) return SystemWord(kSysWordNoWin);
    // A count of 0 gets this far in record mode and takes the single word: counts 0, later 2 and
    // earlier 5 give "0 <word 137> (2/5)", while three wins outside record mode give "3 <word
    // 138>".
    std::string text = std::to_string(count) + " " + SystemWord(count > 1 ? kSysWordWinMany : kSysWordWinSingle);
    if (recordMode) {
        char pair[32];
        std::snprintf(pair, sizeof pair, "(%d/%d)", counts.laterCounter, counts.earlierCounter);
        text += std::string(" ") + pair;
    }
    return text;
}

}  // namespace

void BtlNamePlate_SetServices(const BtlNamePlateServices& services) { g_namePlateServices = services; }

void BtlPlayerName_ClearAll() {
    for (BtlNamePlate& plate : g_BtlNamePlates) plate.text.clear();
}

void BtlPlayerName_BuildAll() {
    const bool recordMode = RecordMode();
    for (int32_t side = 0; side < kBtlSideCount; ++side) g_BtlNamePlates[side].text = PlateText(side, recordMode);
}

void BtlPlayerName_ClearLocal() {
    if (g_BtlModeInfo.playKind != kPlayKindSingle) return;
    // An answer other than 0 or 1 changes nothing, since BtlPlayerName_ClearSide checks the range
    // before indexing.
    BtlPlayerName_ClearSide(Hook_Ask(g_namePlateServices.localSide, 0));
}

void BtlPlayerName_ClearSide(int32_t side) {
    if (side >= 0 && side < kBtlSideCount) g_BtlNamePlates[side].text.clear();
}

bool BtlPlayerName_IsShown() {
    const int32_t kind = g_BtlModeInfo.playKind;
    // This is a range test on the enum's order, so a kind numbered between the two ends shows
    // plates as well; renumbering the kinds changes the result.
    const bool mode = (kind >= kPlayKindVersusPlayers && kind <= kPlayKindSkillTraining) || g_BtlModeInfo.IsArcadeTraining();
    return mode && !g_BtlReplayState.playback && !Hook_Ask(g_namePlateServices.plateHidden, 0);
}

void BtlScript_CallStageRoundHook() {
    if (!g_BtlScriptVm.vm) return;
    const sqbind::Object stage = sqbind::RootTable(g_BtlScriptVm.vm->GetVM()).GetSlot("stage_bgm");
    if (stage.IsNull()) return;
    const sqbind::Object hook = stage.GetSlot("initround");
    // A slot of another type is skipped rather than called; script and native closures both
    // qualify.
    if (hook.GetType() != OT_CLOSURE && hook.GetType() != OT_NATIVECLOSURE) return;
    sqbind::Function(stage, hook).Execute();
}
