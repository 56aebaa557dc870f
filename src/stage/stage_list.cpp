/*
 * Reads the stage table from a script into owned entries indexed by stage number, then answers
 * queries from them. Loading runs the script in a short-lived VM, copies each stage's table over
 * an entry's defaults, builds the select order and finally lays the names file over the script's
 * names. The queries share one range-checked lookup in which null means an absent stage. The list
 * is global state, so freeing or reloading it ends the life of the entry pointers given out
 * before.
 */
#include "stage/stage_list.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "files/dx_file.h"
#include "files/string_list.h"
#include "platform/os/log.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "shell/hook_call.h"
#include "sprite/script_table_readers.h"
#include "sqbind/sqbind.h"
#include "stage/stage_services.h"

namespace {

constexpr const char* kBgListTable = "BgList";
constexpr const char* kBgListScript = "BgList";
constexpr int32_t kStageLast = kBgStageCount - 1;
// The system word the random position of the select screen shows.
constexpr int32_t kRandomStageWord = 83;

// Owns the entries by stage number; a null entry is an absent stage. selectOrder holds stage
// numbers, of which the first selectCount are valid.
struct StageList {
    std::unique_ptr<BgListEntry> entries[kBgStageCount];
    int32_t selectOrder[kBgSelectListMax] = {};
    int32_t selectCount = 0;
};
StageList g_stageList;

// Stands in where a caller needs an entry and no stage is current, so it must stay at the built-in
// defaults.
const BgListEntry kDefaultEntry;

// Cuts text that is too long and still ends it with a zero; null text becomes an empty string.
void CopyText(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// The value already in the field goes in as the fallback, so a key the script leaves out keeps the
// entry's default.
void ReadInt(const sqbind::Object& table, const char* key, int32_t& out) { out = Sqrat_GetIntSlot(table, key, out); }
void ReadFloat(const sqbind::Object& table, const char* key, float& out) { out = Sq_GetSlotFloat(table, key, out); }
template <size_t N>
void ReadFloats(const sqbind::Object& table, const char* key, float (&out)[N]) {
    Sq_ReadFloatArray(table.GetSlot(key), int32_t(N), out);
}

void ReadShadowLights(const sqbind::Object& table, BgListEntry& entry) {
    SqArray_ForEach(table.GetSlot("ShadowLightStatus"), [&](int32_t i, const sqbind::Object& light) {
        // Lights past the fixed array are dropped and elements that are not tables are passed
        // over, which leaves their places at the defaults.
        if (i >= kBgShadowLightMax || light.GetType() != OT_TABLE) return;
        BgShadowLight& out = entry.shadowLights[i];
        ReadInt(light, "Type", out.type);
        ReadFloat(light, "Position", out.position);
        ReadFloat(light, "PowerValue", out.power);
        ReadFloats(light, "Color", out.colour);
        // The count is the index of the last light read plus one, not the number of tables: with a
        // non-table at 0 and a table at 1 it is 2, and light 0 keeps its defaults.
        entry.shadowLightCount = i + 1;
    });
}

void ReadEntry(const sqbind::Object& table, BgListEntry& entry) {
    // The two texts are copied out because the entry outlives the VM that owns the strings. A
    // missing DataFile leaves the folder as the entry had it, which ReadList then tests for.
    if (const char* folder = Sqrat_GetStringSlot(table, "DataFile")) CopyText(entry.folder, sizeof entry.folder, folder);
    if (const char* name = Sqrat_GetStringSlot(table, "Name")) CopyText(entry.name, sizeof entry.name, name);
    ReadInt(table, "SelectDisable", entry.selectDisable);
    ReadInt(table, "RandomDisable", entry.randomDisable);
    ReadInt(table, "VsDisable", entry.vsDisable);
    ReadFloats(table, "Scale", entry.scale);
    ReadFloats(table, "Position", entry.position);
    ReadFloat(table, "FOV", entry.fov);
    ReadFloat(table, "VanishingPoint", entry.vanishingPoint);
    ReadFloat(table, "ViewRotationX", entry.viewRotationX);
    ReadFloat(table, "ViewRotationY", entry.viewRotationY);
    ReadInt(table, "IsFog", entry.isFog);
    ReadFloat(table, "FogStart", entry.fogStart);
    ReadFloat(table, "FogEnd", entry.fogEnd);
    ReadFloats(table, "FogColor", entry.fogColor);
    ReadInt(table, "IsBloom", entry.isBloom);
    ReadInt(table, "BGBloomEnable", entry.bloomEnable);
    ReadFloat(table, "BGBloomBlightness", entry.bloomBrightness);
    ReadFloat(table, "BGBloomPower", entry.bloomPower);
    ReadFloat(table, "BGBloomBiassR", entry.bloomBiasR);
    ReadFloat(table, "BGBloomBiassG", entry.bloomBiasG);
    ReadFloat(table, "BGBloomBiassB", entry.bloomBiasB);
    ReadFloat(table, "BGBloomBlurRadius", entry.bloomBlurRadius);
    ReadInt(table, "BGBloomTextureSize", entry.bloomTextureSize);
    ReadFloat(table, "BGBloomAlpha", entry.bloomAlpha);
    ReadInt(table, "BGTinyFXAAEnable", entry.fxaaEnable);
    ReadFloat(table, "BGTinyFXAAT0reshold", entry.fxaaThreshold);
    ReadFloat(table, "BGTinyFXAALerpT", entry.fxaaLerpT);
    ReadInt(table, "ViewGrid", entry.viewGrid);
    ReadInt(table, "MSAA", entry.msaa);
    ReadInt(table, "TargetW", entry.targetW);
    ReadInt(table, "TargetH", entry.targetH);
    ReadInt(table, "ShadowLightType", entry.shadowLightType);
    ReadShadowLights(table, entry);
    ReadFloats(table, "ShadowReflexColor", entry.shadowReflexColor);
    ReadInt(table, "LightType", entry.lightType);
    ReadFloats(table, "LightColor", entry.lightColor);
    ReadInt(table, "StageW", entry.stageWidth);
    ReadInt(table, "BlanchStage", entry.branchStage);
    ReadInt(table, "BlanchChara", entry.branchChara);
    ReadFloats(table, "CharaColor", entry.charaColor);
    ReadFloat(table, "ShadowScale", entry.shadowScale);
    ReadFloat(table, "ShadowAlpha", entry.shadowAlpha);
    ReadInt(table, "InterpolationType", entry.interpolationType);
    ReadInt(table, "InterpolationNum", entry.interpolationNum);
    ReadInt(table, "StageSelTex", entry.selectTexture);
}

// A stage only the select screen shows: the random position (0) and the
// stand-in for an unlisted 99.
std::unique_ptr<BgListEntry> SelectOnlyEntry(const char* folder) {
    // The two flags keep the entry out of BtlBg_IsRandomEligible and BtlBg_IsVsEligible, while
    // selectDisable stays at its default.
    auto entry = std::make_unique<BgListEntry>();
    CopyText(entry->folder, sizeof entry->folder, folder);
    entry->randomDisable = 1;
    entry->vsDisable = 1;
    return entry;
}

bool FolderExists(const char* folder) {
    char path[160];
    // The path is relative to the working directory and has no trailing slash: folder BG05 is
    // looked for as "bg/BG05".
    std::snprintf(path, sizeof path, "%s/%s", kBgBaseFolder, folder);
    return DxFile_DirExists(path) != 0;
}

void AddSelectOrder(int32_t stage) {
    if (g_stageList.selectCount < kBgSelectListMax) g_stageList.selectOrder[g_stageList.selectCount++] = stage;
}

// The random position goes in first, whatever the script lists. A BgSelectList array is then taken
// in its own order, with its numbers neither checked against the entries nor freed of duplicates.
// Without an array the present stages follow by number: with entries 1, 5 and 99 the order is 0,
// 1, 5, 99. The entries must therefore be filled before this runs.
void BuildSelectOrder(const sqbind::Object& root) {
    g_stageList.selectCount = 0;
    AddSelectOrder(0);
    const sqbind::Object order = root.GetSlot("BgSelectList");
    if (order.GetType() == OT_ARRAY) {
        SqArray_ForEach(order, [](int32_t, const sqbind::Object& stage) { AddSelectOrder(int32_t(stage.ToInt())); });
        return;
    }
    for (int32_t stage = 1; stage <= kStageLast; ++stage)
        if (g_stageList.entries[stage]) AddSelectOrder(stage);
}

void ReadList(const sqbind::Object& root) {
    for (int32_t t = 1; t <= kStageLast; ++t) {
        char member[16];
        // Members are numbered with three digits, so stage 7 is read from "Bg_007".
        std::snprintf(member, sizeof member, "Bg_%03d", t);
        const sqbind::Object table = root.GetSlot(member);
        if (table.GetType() != OT_TABLE) {
            if (t == kStageLast) g_stageList.entries[t] = SelectOnlyEntry("BG99");
            continue;
        }
        auto entry = std::make_unique<BgListEntry>();
        ReadEntry(table, *entry);
        // An entry without a folder stays in the list (it shows no scene);
        // whoever edits the list should still hear of it.
        if (!entry->folder[0])
            Log_Line("stage: %s gives stage %d no folder (DataFile); the stage shows no scene", kBgListPath, t);
        if (entry->folder[0] && !FolderExists(entry->folder)) {
            Log_Line("stage: %s names folder %s/%s, which does not exist; stage %d is left out", kBgListPath,
                     kBgBaseFolder, entry->folder, t);
            continue;
        }
        // Ownership passes to the list only once the entry has been accepted; a rejected one is
        // freed at the end of its loop pass.
        g_stageList.entries[t] = std::move(entry);
    }
    // Set last and whatever the script holds, so BtlBg_LoadStageList can tell by entry 0 that the
    // table was read.
    g_stageList.entries[0] = SelectOnlyEntry("");
    BuildSelectOrder(root);
}

// Stage numbers from outside are checked here, so the queries that take one need only test the
// pointer. For example, kBgCommonStage gives null.
const BgListEntry* Entry(int32_t n) { return n >= 0 && n <= kStageLast ? g_stageList.entries[n].get() : nullptr; }

}  // namespace

const BgListEntry& BtlBg_DefaultEntry() { return kDefaultEntry; }

int32_t BtlBg_LoadStageList() {
    if (!DxFile_Exists(kBgListPath)) {
        Log_Line("stage: no %s, no stage can be chosen", kBgListPath);
        return 0;
    }
    {
        // The VM lives only for this block; everything kept from the script has been copied into
        // the entries by its end.
        CSquirrel vm(CSquirrel::kDefaultStackSize);
        Sq_ClearFailure();
        if (!vm.LoadScriptFile(kBgListPath, kBgListScript)) {
            Log_Line("stage: %s cannot be used: %s; no stage can be chosen", kBgListPath,
                     Sq_LoadFileProblem(kBgListPath).c_str());
        } else {
            // This object is scoped to the branch, so it lets go of the table before the script is
            // removed and the VM destroyed.
            const sqbind::Object root = sqbind::RootTable(vm.GetVM()).GetSlot(kBgListTable);
            if (root.GetType() == OT_TABLE) ReadList(root);
            if (!g_stageList.entries[0])
                Log_Line("stage: %s holds no table %s, no stage can be chosen", kBgListPath, kBgListTable);
        }
        vm.RemoveScript(kBgListScript);
    }
    // Needs the entries in place, since names are written into existing entries only.
    BtlBg_LoadStageNames();
    // Also returned when the script failed to load or had no table, so a caller that needs a stage
    // must still ask whether it exists.
    return 1;
}

bool BtlBg_LoadStageNames() {
    CExStringList names;
    if (!names.Load(kBgNamesPath)) return false;
    // The index in the names file is the stage number. Index 0 is passed over because the random
    // position takes its name from the system words.
    for (int32_t i = 1; i <= kStageLast; ++i) {
        BgListEntry* entry = g_stageList.entries[i].get();
        if (!entry) continue;
        // Once the names file is loaded it overrides the script's names altogether: an empty or
        // missing name becomes the stage number, so stage 7 is shown as "07".
        const char* name = i < names.GetCount() ? names.Get(i) : "";
        if (name[0])
            CopyText(entry->name, sizeof entry->name, name);
        else
            std::snprintf(entry->name, sizeof entry->name, "%02d", i);
    }
    return true;
}

void BtlBg_FreeStageList() { g_stageList = StageList{}; }

void BtlBg_ReloadStageList() {
    // Freed first because a load writes only the stages it accepts; without this, a stage dropped
    // from the script would keep its old entry.
    BtlBg_FreeStageList();
    BtlBg_LoadStageList();
}

void BtlBg_GetStageName(char* buffer, int32_t n) {
    // A negative number leaves the buffer untouched, whereas a stage that is absent writes an
    // empty string.
    if (n < 0 || !buffer) return;
    if (n == 0) {
        CopyText(buffer, sizeof(BgListEntry::name), Hook_Ask(BtlStage_Services().systemWord, "", kRandomStageWord));
        return;
    }
    const BgListEntry* entry = Entry(n);
    CopyText(buffer, sizeof(BgListEntry::name), entry ? entry->name : "");
}

const BgListEntry* BtlBg_GetStageEntry(int32_t n) { return Entry(n); }
bool BtlBg_StageExists(int32_t n) { return Entry(n) != nullptr; }

bool BtlBg_IsSelectable(int32_t n) {
    const BgListEntry* entry = Entry(n);
    return entry && entry->selectDisable == 0;
}

bool BtlBg_IsRandomEligible(int32_t n) {
    const BgListEntry* entry = Entry(n);
    return entry && entry->randomDisable == 0;
}

bool BtlBg_IsVsEligible(int32_t n) {
    const BgListEntry* entry = Entry(n);
    return entry && entry->vsDisable == 0;
}

int32_t BtlBg_GetStageSelTex(int32_t n) {
    // The random position answers -1 without a look at its entry, which keeps it apart from the 0
    // of an absent stage.
    if (n == 0) return -1;
    const BgListEntry* entry = Entry(n);
    return entry ? entry->selectTexture : 0;
}

int32_t BtlBg_GetSelectListEntry(int32_t i) {
    // Takes a position in the select order, not a stage number; -1 marks a position outside it.
    return i >= 0 && i < g_stageList.selectCount ? g_stageList.selectOrder[i] : -1;
}

int32_t BtlBg_GetSelectListCount() { return g_stageList.selectCount; }

// Take a selectable entry with branch stage 12 and branch character 5: fighters 5 and 3 give 12,
// fighters 2 and 3 give -1. If the same entry cannot be selected, it gives 12 for any fighters.
int32_t BtlBg_GetBranchStage(int32_t fighterA, int32_t n, int32_t fighterB) {
    const BgListEntry* entry = Entry(n);
    if (!entry || entry->branchStage < 0) return -1;
    const bool fighterMatches = fighterA == entry->branchChara || fighterB == entry->branchChara;
    const bool hiddenBranch = entry->selectDisable != 0 && entry->branchChara >= 0;
    return fighterMatches || hiddenBranch ? entry->branchStage : -1;
}

// Goes back from a branch stage to the stage that leads to it: when stage 4 has branch stage 12,
// 12 gives 4. Values of 0 and below return at once, so an unset branch stage is never taken for a
// match.
int32_t BtlBg_FindStageByBranch(int32_t value) {
    if (value <= 0) return value;
    for (int32_t n = 0; n <= kStageLast; ++n)
        if (const BgListEntry* entry = Entry(n); entry && entry->branchStage == value) return n;
    return value;
}

void BtlBg_MakeStageFolder(int32_t n, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return;
    buffer[0] = '\0';
    // Tested before the lookup, because the common background has no entry. Its number follows the
    // base folder without a slash.
    if (n == kBgCommonStage) {
        std::snprintf(buffer, size_t(size), "%s%d/", kBgBaseFolder, kBgCommonStage);
        return;
    }
    if (const BgListEntry* entry = Entry(n)) std::snprintf(buffer, size_t(size), "%s/%s/", kBgBaseFolder, entry->folder);
}
