/*
 * Reads a lesson set's text files, runs them as Squirrel scripts and keeps the lessons, talks,
 * hints and success functions they yield. LoadFiles comes first, then Build, and after it the
 * recordings and CPU scripts, which go into vectors that Build sizes by the lesson count. Lesson
 * data is read in a short-lived VM, while success functions stay in the shared scene VM and are
 * built, called and removed under its lock. The sets are static and chosen by kind, and loading
 * into one releases what it held.
 */
#include "tutorial/lesson_data_set.h"

#include <cstdio>
#include <cstring>

#include "battle/records/chara_table.h"
#include "files/dx_file.h"
#include "files/ini_file.h"
#include "platform/os/log.h"
#include "script/scene_vm.h"
#include "script/squirrel_host.h"
#include "script/status_stack.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_recording_file.h"
#include "tutorial/lesson_script_values.h"
#include "tutorial/tutorial_loader.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"
#include "tutorial/tutorial_title_chara.h"

namespace {
// Leaves room for the terminator in the 128-byte value buffer of LoadFiles.
constexpr size_t kDefineValueMax = 127;
constexpr const char* kDefineIni = "tutorialdefine.ini";

TutorialDataServices g_DataServices;

CTutorialChara g_CharaSets[kTutorialCharaSets];
CTutorialChara g_TutorialSet;
// Shared by score attack, time attack and survival, so loading one of these modes replaces
// another's data.
CTutorialChara g_SingleModeSet;

// Runs a block in the VM under name; a script that does not compile or run
// is noted with the reason and skipped.
bool RunBlock(CSquirrel& vm, const TutorialFileBlock& block, const char* name, std::vector<std::string>& problems) {
    // A missing or empty file is no problem worth noting, as several of the blocks are optional.
    if (block.Empty()) return false;
    // Clears any older failure, so the reason noted below belongs to this script.
    Sq_ClearFailure();
    if (vm.LoadScriptBuffer(block.file.Data(), int32_t(block.file.Size()), name)) return true;
    problems.push_back(std::string(name) + ": " + Sq_LastFailure());
    Log_Line("tutorial: script %s did not run: %s", name, Sq_LastFailure().c_str());
    return false;
}

template <class T>
void ResetEntries(std::vector<std::unique_ptr<T>>& entries, size_t count) {
    // Clearing first destroys the old entries; resize alone would keep those below count.
    // Afterwards every slot is null.
    entries.clear();
    entries.resize(count);
}

// Climbs the path's folders one part at a time; false when a ".." part
// would go above the game folder, or for a path from the file system's root.
bool StaysInGameFolder(const std::string& path) {
    // The colon test also turns away drive paths such as "C:/x".
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos) return false;
    int32_t depth = 0;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // The depth is checked at each part, not just at the end: "a/../b" goes 1, 0, 1 and
            // passes, while "a/../../b" reaches -1 and fails even though it would climb back to 0.
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}
}  // namespace

void TutorialData_SetServices(const TutorialDataServices& services) { g_DataServices = services; }

int32_t TutorialFileBlock::Load(const char* path) {
    file.Free();
    // The path is kept even when the file turns out to be missing.
    this->path = path ? path : "";
    if (!DxFile_Exists(path)) return 0;
    return file.Load(path) ? 1 : 0;
}

bool Tutorial_ResolveDefinePath(const std::string& root, const char* value, std::string& out) {
    std::string base = root;
    const char* rest = value;
    // Each leading "../" takes one folder off the root. From "./grpdat/tutorial/", "../x.txt"
    // gives "./grpdat/x.txt"; a second "../" leaves "./", and a third finds no slash left and
    // fails.
    while (std::strncmp(rest, "../", 3) == 0) {
        if (!base.empty() && base.back() == '/') base.pop_back();
        const size_t slash = base.find_last_of('/');
        if (slash == std::string::npos || base == ".") return false;
        base.erase(slash + 1);
        rest += 3;
    }
    while (std::strncmp(rest, "./", 2) == 0) rest += 2;
    const std::string joined = base + rest;
    // The loop above handles leading "../" parts only, so the joined path is checked again for
    // ".." further in.
    if (!StaysInGameFolder(joined)) return false;
    DxFile_NormalizePath(out, joined.c_str());
    return true;
}

// Answers 1 even when files are missing; Build is what fails without an info file. The folder must
// end in a slash, since the file names are appended directly.
int32_t CTutorialChara::LoadFiles(const std::string& root, const std::string& folder, bool singleMode) {
    Release(1);
    CIniFile ini;
    const std::string iniPath = root + kDefineIni;
    if (DxFile_Exists(iniPath.c_str()) && ini.Load(iniPath.c_str())) {
        const int32_t count = ini.GetInt("data", "count", 0);
        if (count > kTutorialDefineSlots) {
            Log_Line("tutorial: %s lists %d definitions; only the first %d run", iniPath.c_str(), count,
                     kTutorialDefineSlots);
        }
        for (int32_t i = 0; i < count && i < kTutorialDefineSlots; ++i) {
            char key[16];
            // Keys run data00, data01 and so on, and entry i goes into slot i. A skipped entry
            // leaves its slot empty without moving later ones, so the run order stays that of the
            // ini.
            std::snprintf(key, sizeof key, "data%02d", i);
            char value[kDefineValueMax + 1] = {};
            ini.GetString("data", key, value, int(sizeof value));
            if (!value[0]) continue;
            std::string path;
            if (!Tutorial_ResolveDefinePath(root, value, path)) {
                Log_Line("tutorial: %s: %s leaves the game folder and is not read", iniPath.c_str(), value);
                continue;
            }
            DefineBlocks[size_t(i)].Load(path.c_str());
        }
    }
    CharaDefineBlock.Load((folder + "_charadefine.txt").c_str());
    InfoBlock.Load((folder + "_info.txt").c_str());
    // Other sets leave this block empty, so Build creates no success table for them.
    if (singleMode) SuccessFuncBlock.Load((folder + "_successfunc.txt").c_str());
    return 1;
}

int32_t CTutorialChara::Build() {
    // Without lesson info there is nothing to build, and the scripts are not run.
    if (InfoBlock.Empty()) return 0;
    ScriptProblems.clear();
    {
        // This VM closes with the block, so the lessons, talks and hints have to be read out
        // inside it.
        CSquirrel vm(CSquirrel::kDefaultStackSize);
        Tutorial_RegisterScriptFuncs(vm.GetVM());
        // The definitions, then the character's, run in the same VM before the info script, so
        // that it can use what they define. One that fails is noted and the rest still run.
        for (int32_t i = 0; i < kTutorialDefineSlots; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "define%d", i);
            RunBlock(vm, DefineBlocks[size_t(i)], name, ScriptProblems);
        }
        RunBlock(vm, CharaDefineBlock, "CharaDefine", ScriptProblems);
        if (RunBlock(vm, InfoBlock, "TutorialChara", ScriptProblems)) {
            CTutorialInfo_LoadFromScript(vm.GetVM(), Info, InfoBlock.path.c_str());
            // Every per-lesson vector gets the same length, so one lesson index fits them all and
            // a null entry means the lesson lacks that item. If the info script fails, they stay
            // empty.
            const size_t count = size_t(GetLessonCount());
            ResetEntries(StartTalks, count);
            ResetEntries(EndTalks, count);
            ResetEntries(PlayerDummy, count);
            ResetEntries(EnemyDummy, count);
            ResetEntries(Hints, count);
            ResetEntries(ComScripts, count);
            CTutorialTalk_ReadTable(vm.GetVM(), StartTalks, EndTalks, g_DisplaySettings.Language);
            TutorialHint_Read(vm.GetVM(), Hints);
        }
    }
    // Held to the end of the function, since the scene VM is shared.
    SceneVmLock lock = SceneVm_Lock();
    // The previous table goes before a new one is made under the same root name.
    RemoveSuccessTable();
    if (!SuccessFuncBlock.Empty()) {
        CSquirrel& scene = *SceneVm_Get();
        // Creates the empty root table first, so the script that runs next has a place to put its
        // list.
        const std::string make = std::string(kSuccessFuncTableName) + " <- {}";
        scene.LoadScriptBuffer(make.c_str(), int32_t(make.size()), "SuccessFunc_Make_Begin");
        scene.RemoveScript("SuccessFunc_Make_Begin");
        if (RunBlock(scene, SuccessFuncBlock, "TutorialSuccessFunc", ScriptProblems)) {
            const sqbind::Object table = LessonScript_RootSlot(scene.GetVM(), kSuccessFuncTableName);
            const sqbind::Object list = table.GetSlot("successfunclist");
            if (LessonScript_IsTable(table) && LessonScript_IsArray(list)) {
                const int32_t count = LessonScript_Int(table, "successfunccount", 0);
                // Bounded by both the script's own count and the real array: a count of 5 with 3
                // functions collects 3.
                for (int32_t i = 0; i < count && i < LessonScript_Size(list); ++i) {
                    SuccessFuncs.push_back(LessonScript_At(list, i));
                }
            }
        }
    }
    // The results are held elsewhere by now, so the script text can go. Another Build needs
    // LoadFiles first.
    FreeBlocks();
    return 1;
}

// The lesson's stringID names its files; without one, the number in three digits does, so lesson 7
// gives "007". An index out of range also falls back to the number.
std::string CTutorialChara::LessonStem(int32_t index) const {
    const CTutorialInfo_Item* item = Info && index >= 0 && index < GetLessonCount() ? Info->items[size_t(index)].get() : nullptr;
    if (item && !item->stringID.empty()) return item->stringID;
    char stem[16];
    std::snprintf(stem, sizeof stem, "%03u", unsigned(index));
    return stem;
}

// Needs Build to have run, because the lesson count and both vectors come from it.
int32_t CTutorialChara::LoadDummyFiles(const std::string& folder) {
    const int32_t count = GetLessonCount();
    if (count <= 0) return 0;
    for (int32_t i = 0; i < count; ++i) {
        const std::string stem = folder + LessonStem(i);
        for (auto* entries : {&PlayerDummy, &EnemyDummy}) {
            // For the stem "007" the player's recording is "007mvp.dat" and the enemy's
            // "007mvc.dat".
            const std::string path = stem + (entries == &PlayerDummy ? "mvp.dat" : "mvc.dat");
            // Stays null when the file is absent, so the reset below also drops an earlier
            // recording; otherwise the slot takes ownership of the loaded one.
            TutorialDummyData* recording = nullptr;
            if (DxFile_Exists(path.c_str())) TutorialDummy_LoadFile(path.c_str(), &recording);
            (*entries)[size_t(i)].reset(recording);
        }
    }
    return 1;
}

int32_t CTutorialChara::LoadComFiles(const std::string& folder) {
    const int32_t count = GetLessonCount();
    if (count <= 0) return 0;
    for (int32_t i = 0; i < count; ++i) {
        // Lessons with another enemytype keep a null slot, which Tutorial_LoadLessonCom answers
        // with 0.
        if (Info->items[size_t(i)]->enemytype != 19) continue;
        auto block = std::make_unique<TutorialFileBlock>();
        const std::string path = folder + "_com_" + LessonStem(i) + ".txt";
        if (block->Load(path.c_str())) ComScripts[size_t(i)] = std::move(block);
    }
    return 1;
}

// The caller must hold the scene VM lock, as Build and Release do.
void CTutorialChara::RemoveSuccessTable() {
    if (!SuccessFuncs.empty()) {
        // The held references go before the table they came from is deleted.
        SuccessFuncs.clear();
        if (SceneVm_Exists()) SceneVm_Get()->DeleteRootEntry(kSuccessFuncTableName);
    }
}

// With a flag other than 1 the success functions and their scene table stay; everything else is
// dropped.
void CTutorialChara::Release(int32_t flag) {
    Info.reset();
    StartTalks.clear();
    EndTalks.clear();
    PlayerDummy.clear();
    EnemyDummy.clear();
    Hints.clear();
    ComScripts.clear();
    DefaultCom.reset();
    if (flag == 1) {
        SceneVmLock lock = SceneVm_Lock();
        RemoveSuccessTable();
    }
    FreeBlocks();
}

void CTutorialChara::FreeBlocks() {
    InfoBlock.Free();
    for (TutorialFileBlock& block : DefineBlocks) block.Free();
    CharaDefineBlock.Free();
    SuccessFuncBlock.Free();
}

// The answer tells whether the call ran, not what the script returned: the return value is not
// requested.
int32_t CTutorialChara::CallSuccessFunc(int32_t index) const {
    // Index 0 is refused along with negative ones, so the list's first entry cannot be called from
    // here.
    if (index <= 0 || size_t(index) >= SuccessFuncs.size()) return 0;
    SceneVmLock lock = SceneVm_Lock();
    const sqbind::Object& function = SuccessFuncs[size_t(index)];
    HSQUIRRELVM vm = function.GetVM();
    if (!vm) return 0;
    const uint32_t fighter = g_DataServices.localFighter ? g_DataServices.localFighter() : 0;
    // Has to outlive the call, so the script runs with the local fighter, or 0 without that
    // service, as its current status.
    CBtlStatusStack_Auto current(g_BtlStatusStack, {fighter, 0});
    const SQInteger top = sq_gettop(vm);
    function.Push();
    // The root table is the call's single argument, the script's "this".
    sq_pushroottable(vm);
    const bool ran = SQ_SUCCEEDED(sq_call(vm, 1, SQFalse, SQTrue));
    // sq_call leaves the function on the stack, so the old top is restored whether or not the call
    // succeeded.
    sq_settop(vm, top);
    return ran ? 1 : 0;
}

// A slot out of range, or a set with no record block bound, reads as 0; SetRecord drops such
// writes silently.
uint8_t CTutorialChara::GetRecord(int32_t slot) const {
    if (!RecordBlock || slot < 0 || slot >= kTutorialSaveSlots) return 0;
    return RecordBlock[slot];
}

void CTutorialChara::SetRecord(int32_t slot, uint8_t value) {
    if (RecordBlock && slot >= 0 && slot < kTutorialSaveSlots) RecordBlock[slot] = value;
}

int32_t Tutorial_FirstSummarySlot(int32_t kind) { return kind < 0 ? kTutorialSummaryFirst : kMissionSummaryFirst; }

// Only reports: the slots are left unchanged, and the answer is how many lessons were named in the
// log.
int32_t Tutorial_ReportSummarySlots(const CTutorialChara& set, int32_t kind) {
    int32_t reported = 0;
    for (int32_t i = 0; i < set.GetLessonCount(); ++i) {
        const int32_t slot = set.Info->items[size_t(i)]->saveslot;
        if (slot < Tutorial_FirstSummarySlot(kind)) continue;
        Log_Line("tutorial: %s lesson %d: save slot %d lies in the record summary and keeps no record",
                 Tutorial_KindFolder(kind).c_str(), i, slot);
        ++reported;
    }
    return reported;
}

// Null is possible only for kinds from kTutorialCharaSets up. Negative kinds other than the three
// single modes share the tutorial set.
CTutorialChara* Tutorial_SetForKind(int32_t kind) {
    if (kind >= kTutorialCharaSets) return nullptr;
    if (kind >= 0) return &g_CharaSets[kind];
    if (kind == kTutorialKindScoreAttack || kind == kTutorialKindTimeAttack || kind == kTutorialKindSurvival) {
        return &g_SingleModeSet;
    }
    return &g_TutorialSet;
}

std::string Tutorial_KindFolder(int32_t kind) {
    switch (kind) {
        case kTutorialKindScoreAttack:
            return std::string(kTutorialRoot) + "_scoreattack/";
        case kTutorialKindTimeAttack:
            return std::string(kTutorialRoot) + "_timeattack/";
        case kTutorialKindSurvival:
            return std::string(kTutorialRoot) + "_survival/";
        default:
            break;
    }
    if (kind < 0) return std::string(kTutorialRoot) + "_tutorial/";
    const char* name = BtlCharaTbl_GetNameShort(kind);
    // A character without a short name gives an empty string, which callers must treat as having
    // no folder.
    return name && *name ? std::string(kTutorialRoot) + name + "/" : std::string();
}

void Tutorial_ReleaseAllData() {
    // The loader's worker may still be reading into a set.
    TutorialLoader_Join();
    for (CTutorialChara& set : g_CharaSets) set.Release(1);
    g_TutorialSet.Release(1);
    g_SingleModeSet.Release(1);
    TutorialTitleChara_Release();
    // The sets are static, so old pointers would still be valid but lead to emptied data; the
    // manager and the menu are therefore unbound.
    g_TutorialManager.Setup(nullptr);
    TutorialMenu_BindData(nullptr);
}

void Tutorial_ReleaseUnlessBattle() {
    // The data must survive these two scenes, since a lesson battle reloads its characters through
    // the VS screen.
    if (g_SceneState.scene == kSceneWinDemo || g_SceneState.scene == kSceneVsScreen) return;
    Tutorial_ReleaseAllData();
}

// Replaces what the sets hold and leaves them built, but without recordings or CPU scripts, which
// this pass does not read.
int32_t Tutorial_LoadAllForCount() {
    int32_t total = 0;
    for (int32_t kind = kTutorialKindTutorial; kind < kTutorialCharaSets; ++kind) {
        const std::string folder = Tutorial_KindFolder(kind);
        if (folder.empty()) continue;
        CTutorialChara& set = *Tutorial_SetForKind(kind);
        set.LoadFiles(kTutorialRoot, folder, false);
        // A kind without an info file adds nothing to the total.
        if (!set.Build()) continue;
        Log_Trace("tutorial: %s: %d lessons", folder.c_str(), set.GetLessonCount());
        Tutorial_ReportSummarySlots(set, kind);
        total += set.GetLessonCount();
    }
    return total;
}
