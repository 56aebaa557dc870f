#include "flow/vs_load_thread.h"

#include <memory>

#include "battle/hud/combo_display.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/battle_setup_helpers.h"
#include "chara/battle_globals.h"
#include "chara/state/battle_name_plates.h"
#include "charaselect/random_picks.h"
#include "files/file_text.h"
#include "platform/os/log.h"
#include "shell/hook_call.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_presentation.h"

namespace {
// The combo display's pattern, made again by every VS load.
std::unique_ptr<PAniDataRecord> g_comboPattern;

void LoadComboPattern(const std::vector<uint8_t>& bytes) {
    BtlComboPattern_Release();
    if (bytes.empty()) {
        Log_Line("vs screen: no %s; combos show no pictures", kVsComboPatternFile);
    } else {
        g_comboPattern.reset(PAniData_ParseMemory(bytes.data(), bytes.size(), true));
        if (!g_comboPattern) Log_Line("vs screen: %s is broken; combos show no pictures", kVsComboPatternFile);
    }
    BtlComboDisp_Load(g_comboPattern.get());
}
// The stage of a match that chose none: a random one. The two ends of an
// online match draw from generators nothing has made equal yet, so they take
// the first stage versus allows, which the shared list makes the same.
int32_t StageForMatch() {
    if (Hook_Ask(BtlProc_Services().isOnlineBattle, false)) {
        for (int32_t stage = 1; stage < kBgStageCount; ++stage)
            if (BtlBg_IsVsEligible(stage)) return stage;
    }
    StageList_BuildForMode(0);
    return g_CharaSelPickedStage;
}
}  // namespace

CVSSLoadThread::~CVSSLoadThread() { SceneResourceThread_Join(this); }

void CVSSLoadThread::Body() {
    if (fighters) {
        fighterLoad = CharaSel_LoadBattleData(playKind);
    } else {
        cockpit = BtlCockpit_Create(BtlCockpit_KindForPlayKind(playKind));
        if (cockpit) BtlCockpit_ReadFiles(cockpitFiles, chara[0], chara[1]);
    }
    FileText file;
    if (file.Load(kVsComboPatternFile)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.Data());
        comboPattern.assign(bytes, bytes + file.Size());
    }
    BtlBg_LoadStage(stage);
}

bool VsLoad_Start(CVSSLoadThread& loader) {
    if (loader.fighters) CharaSel_ReleaseBattleData();
    BtlCockpit_Delete();
    loader.cockpit = nullptr;
    loader.cockpitFiles = CockpitFiles{};
    loader.comboPattern.clear();
    // A course names its stages itself; a match must take one versus allows.
    // Stage 0 is the list's "random" entry, which has no scene: a battle
    // that names it takes a stage as a match that chose none.
    const bool usable = loader.stage > 0 &&
                        (loader.fighters ? BtlBg_StageExists(loader.stage) : BtlBg_IsVsEligible(loader.stage));
    if (!usable) loader.stage = StageForMatch();
    // The stage's old targets go before the thread replaces its scene.
    BtlBg_ReleaseStage();
    return SceneResourceThread_Start(&loader) != 0;
}

bool VsLoad_Finished(CVSSLoadThread& loader) {
    if (SceneResourceThread_IsRunning(&loader)) return false;
    SceneResourceThread_Join(&loader);
    return true;
}

bool VsLoad_Finish(CVSSLoadThread& loader) {
    if (loader.fighters) {
        if (!loader.fighterLoad.ok) {
            Log_Line("vs screen: the fighters cannot be loaded: %s", loader.fighterLoad.message.c_str());
            CharaSel_ReleaseBattleData();
            return false;
        }
        // Character select's own finish: the cockpit, the records and the
        // fighters' places.
        CharaSel_FinishBattleData();
        if (CBattleCockpit* made = BtlCockpit_Get()) made->Show(true);
        // The fighters loaded after the screen's start reset the object
        // serials; they start the battle from the first serials again.
        BtlGlobals_ResetSerials();
    } else if (loader.cockpit && loader.cockpit == BtlCockpit_Get()) {
        loader.cockpit->Load(loader.cockpitFiles);
        loader.cockpit->Show(true);
    }
    LoadComboPattern(loader.comboPattern);
    VsLoad_ResetMatchRecords();
    return true;
}

void VsLoad_ResetMatchRecords() {
    BtlVs_ResetForBattle();
    // The plates start the battle from the sides' current records.
    BtlPlayerName_BuildAll();
}

const PAniDataRecord* BtlComboPattern_Get() { return g_comboPattern.get(); }

void BtlComboPattern_Release() {
    BtlComboDisp_Release();
    if (g_comboPattern) PAniData_Release(g_comboPattern.get());
    g_comboPattern.reset();
}
