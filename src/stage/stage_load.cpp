/*
 * Tracks which stage is current and ties its parts together: the scene in the scene view, the
 * lookup slots, the presentation and the objects. Loading takes the entry from the stage list and
 * records the number and folder; the getters read that record and the list entry behind it. The
 * stage setting shares the record but outlasts the stage.
 */
#include "stage/stage_load.h"

#include <cstring>

#include "stage/fbx_scene_view.h"
#include "stage/stage_list.h"
#include "stage/stage_lookups.h"
#include "stage/stage_objects.h"
#include "stage/stage_presentation.h"

namespace {

// A number below 0 means no current stage. The number is set for a stage without a folder too,
// while loaded and folder are set only along with a scene load.
struct CurrentStage {
    int32_t number = -1;
    bool loaded = false;
    std::string folder;
    int32_t setting = 0;
};
CurrentStage g_current;

}  // namespace

std::string BtlBg_ScenePath(const char* folder) {
    return std::string(kBgBaseFolder) + "/" + (folder ? folder : "") + "/bg.fbx";
}

bool BtlBg_LoadStage(int32_t n) {
    const BgListEntry* entry = BtlBg_GetStageEntry(n);
    // Left before anything is touched, so a bad number keeps the present stage.
    if (!entry) return false;
    const bool hasScene = entry->folder[0] != '\0';
    if (hasScene) {
        FbxExp_LoadScene(BtlBg_ScenePath(entry->folder).c_str());
        FbxExpView_SetAnimMode(entry->interpolationType, entry->interpolationNum);
        g_current.loaded = true;
        g_current.folder = entry->folder;
    }
    BtlBg_LoadStageLookups(n);
    g_current.number = n;
    return hasScene;
}

bool BtlBg_MakeNextTexture() { return FbxExpView_UploadNextTexture(); }

int32_t BtlBg_GetCurrentStage() { return g_current.number; }
bool BtlBg_IsStageLoaded() { return g_current.loaded; }
bool BtlBg_HasCurrentStage() { return g_current.number >= 0; }

const BgListEntry& BtlBg_GetCurrentEntry() {
    // Looked up afresh on each call, so no entry pointer is kept across a reload of the stage
    // list.
    const BgListEntry* entry = BtlBg_GetStageEntry(g_current.number);
    return entry ? *entry : BtlBg_DefaultEntry();
}

bool BtlBg_IsLoadedStage(int32_t n) {
    const BgListEntry* entry = BtlBg_GetStageEntry(n);
    // Compares folders, not numbers: two stages that share a folder both count as loaded.
    return entry && g_current.folder == entry->folder;
}

bool BtlBg_HasShadowLight() { return BtlBg_GetCurrentEntry().shadowLightType >= 0; }
int32_t BtlBg_GetShadowLightCount() { return BtlBg_GetCurrentEntry().shadowLightCount; }

int32_t BtlBg_GetStageSetting() { return g_current.setting; }
void BtlBg_SetStageSetting(int32_t value) { g_current.setting = value; }

void BtlBg_ReleaseScene() {
    FbxExp_ReleaseScene();
    // Carried over the reset, since the setting belongs to the battle and practice settings and
    // not to the loaded stage.
    const int32_t setting = g_current.setting;
    g_current = CurrentStage{};
    g_current.setting = setting;
    BtlBg_ClearPresentationFlags();
}

void BtlBg_ReleaseStage() {
    BtlBg_ResetCharaHeights();
    BtlBg_ReleasePresentation();
    BtlBg_ReleaseObjects();
    BtlBg_ReleaseScene();
}
