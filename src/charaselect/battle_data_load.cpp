#include "charaselect/battle_data_load.h"
#include "shell/hook_call.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "battle/records/battle_setup_record.h"
#include "battle/records/chara_table.h"
#include "battle/loop/fighter_placement.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/records/finish_list.h"
#include "battle/records/se_list_buffers.h"
#include "battle/records/mode_info.h"
#include "battle/records/player_record.h"
#include "battle/records/single_play_run.h"
#include "chara/moves/battle_data_loader.h"
#include "chara/natives/pc_string.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "chara/state/battle_side_record.h"
#include "chara/cpu/cpu_com.h"
#include "chara/objects/object_pools.h"
#include "charaselect/select_records.h"
#include "charaselect/select_services.h"
#include "files/dx_file.h"
#include "files/file_text.h"
#include "platform/os/log.h"
#include "script/skill_command_list.h"
#include "sprite/chara_data_set.h"
#include "script/move_list.h"
#include "script/squirrel_host.h"
#include "sprite/bmp_cut_file.h"
#include "sprite/kdx6_data_file.h"
#include "sprite/kdx6_pattern.h"
#include "sprite/kdx6_project.h"
#include "sqbind/object.h"
#include "squirrel/squirrel.h"

namespace {
constexpr int32_t kSelection = 0;
constexpr int32_t kComVariant = 0;

// The cockpit's pictures, read on the loader thread and made into textures
// on the game thread once the loader is joined.
CockpitFiles g_selectCockpitFiles;

// What is wrong with a script file the character has: unreadable, empty
// (blanks only), or not compiling (checked in a VM of its own so that
// nothing of it runs; the battle VM then only ever runs scripts that are
// whole). "" when it is fine.
std::string ScriptProblem(const std::string& path) {
    FileText text;
    if (!text.Load(path.c_str())) return path + " cannot be read";
    const std::string_view body(text.Data(), text.Size());
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return path + " is empty";
    const std::string problem = Sq_CompileProblem(text.Data(), text.Size(), path.c_str());
    return problem.empty() ? std::string() : path + " does not compile: " + problem;
}

// What is wrong with the character's pictures: the project must name its
// frame data and its cut images, and each file it names must read whole on
// its own (the combined load passes over a broken file, which leaves a
// fighter that fights unseen). "" when they are fine.
std::string PictureProblem(const std::string& projectPath) {
    const std::unique_ptr<Kdx6ProjectInfo> project = KDX6_LoadProject(projectPath.c_str());
    if (!project) return projectPath + " is missing or names no project";
    if (project->dataFiles.empty()) return projectPath + " names no frame data file";
    if (project->cutFiles.empty()) return projectPath + " names no cut image file";
    for (const std::string& name : project->dataFiles) {
        const std::string path = Kdx6Project_FilePath(*project, name);
        Kdx6PatternList scratch;
        if (!KDX6_LoadDataFile(path.c_str(), &scratch, Kdx6Load_Separate)) return path + " is missing or broken";
        if (std::none_of(scratch.patterns.begin(), scratch.patterns.end(), [](const auto& p) { return p != nullptr; }))
            return path + " holds no frames";
    }
    const std::string cutPath = Kdx6Project_FilePath(*project, project->cutFiles[0]);
    FileText cutFile;
    if (!cutFile.Load(cutPath.c_str())) return cutPath + " is missing or cannot be read";
    const auto* bytes = reinterpret_cast<const uint8_t*>(cutFile.Data());
    const std::unique_ptr<BmpCutImageSet> cuts = BmpCut_Convert(bytes, cutFile.Size());
    if (!cuts || cuts->imageCount <= 0) return cutPath + " is broken or holds no images";
    return {};
}

// Whether the script value is a table with at least one slot.
bool HoldsEntries(const sqbind::Object& table) {
    if (table.GetType() != OT_TABLE) return false;
    HSQUIRRELVM v = table.GetVM();
    table.Push();
    const SQInteger size = sq_getsize(v, -1);
    sq_pop(v, 1);
    return size > 0;
}

bool Exists(const std::string& path) {
    CDxFile file;
    return file.Open(path.c_str()) != 0;
}

// One fighter's load into its player slot (a side's own slot, or a team
// partner's two slots further on); on failure `error` names what is wrong.
class SideLoad {
public:
    SideLoad(int32_t player, const BtlSelectSlot& slot)
        : player_(player), side_(player % kCharaSelSides), slot_(slot) {}

    bool Run(std::string& error) {
        const char* name = BtlCharaTbl_GetNameShort(slot_.chara);
        if (!name) return Fail(error, "is not a character the game knows");
        name_ = name;
        folder_ = CharaData_MakePath(name);
        if (!LoadDataSet(error) || !LoadScripts(error) || !LoadCpu(error)) return false;
        Sq_ClearFailure();
        if (!LoadLists(error)) return false;
        LoadTrainingCommands();
        return true;
    }

private:
    bool Fail(std::string& error, const std::string& what) {
        const char* display = BtlCharaTbl_GetDisplayName(slot_.chara);
        error = std::string(display && *display ? display : "Character " + std::to_string(slot_.chara)) + ": " + what;
        return false;
    }

    bool LoadDataSet(std::string& error) {
        CCharaDataSet* set = CharaDataSetTable_Get(player_);
        const std::string project = folder_ + "/" + name_ + ".kdx6";
        if (const std::string problem = PictureProblem(project); !problem.empty()) return Fail(error, problem);
        if (!set || !set->Load(project.c_str(), false)) return Fail(error, project + " is missing or broken");
        if (!set->LoadPalettes((folder_ + "/" + name_).c_str()))
            return Fail(error, folder_ + "/" + name_ + ".pal is missing or broken");
        return true;
    }

    // A script that must exist ("sc", "mv") or may be left out ("cmd"); the
    // one found must be readable, hold something and compile. An optional
    // script that is absent (or empty, which says the same) is logged once
    // and `path` is left empty.
    bool CheckScript(const char* kind, bool required, std::string& path, std::string& error) {
        path = CharaScript_Find(folder_.c_str(), name_.c_str(), kind, kSelection);
        const std::string stem = folder_ + "/" + name_ + "_" + kind;
        if (path.empty()) {
            if (required) return Fail(error, "no " + stem + " script");
            Log_Line("talvorin: %s has no %s script; it goes without", name_.c_str(), stem.c_str());
            return true;
        }
        const std::string problem = ScriptProblem(path);
        if (problem.empty()) return true;
        if (!required && problem == path + " is empty") {
            Log_Line("talvorin: %s is empty; %s goes without it", path.c_str(), name_.c_str());
            path.clear();
            return true;
        }
        return Fail(error, problem);
    }

    bool LoadScripts(std::string& error) {
        std::string status, commands, moves;
        if (!CheckScript("sc", true, status, error) || !CheckScript("cmd", false, commands, error) ||
            !CheckScript("mv", true, moves, error))
            return false;
        PLAYER_DATA& player = g_BtlPlayerPool[player_];
        std::string problem;
        if (!CharaSelect_LoadStatusScript(player, folder_.c_str(), name_.c_str(), kSelection, &problem) ||
            !problem.empty())
            return Fail(error, status + " is no usable status script: " + (problem.empty() ? "not read" : problem));
        Sq_ClearFailure();
        if (!CharaSelect_LoadBattleData(player, folder_.c_str(), name_.c_str(), kSelection))
            return Fail(error, moves + " did not run: " + Sq_LastFailure());
        if (!HoldsEntries(player.moveList->ScriptTable()))
            return Fail(error, moves + " defines no moves in " + player.moveList->TableName());
        if (!commands.empty() && !player.commandData->IsLoaded())
            return Fail(error, commands + " did not run: " + Sq_LastFailure());
        return true;
    }

    // A tutorial's opponent takes its lesson's CPU script from the tutorial;
    // other CPU sides run the character's own file: the ranking file in score
    // attack, time attack and survival when the character has one, else the
    // default one.
    bool LoadCpu(std::string& error) {
        if (slot_.control == 0) return true;
        if (g_BtlModeInfo.IsLessonKind() && side_ != g_BtlModeInfo.humanSide) {
            if (auto* tutorial = CharaSel_Services().loadTutorialCom; tutorial && tutorial(side_)) return true;
        }
        std::string path = folder_ + "/" + name_ + "_com_ranking_0.txt";
        const bool ranking = g_BtlModeInfo.playKind == kPlayKindSingle && g_BtlModeInfo.subMode >= kSubModeScoreAttack &&
                             g_BtlModeInfo.subMode <= kSubModeSurvival && Exists(path);
        if (!ranking) path = folder_ + "/" + name_ + "_com_" + std::to_string(kComVariant) + ".txt";
        if (!Exists(path)) return Fail(error, "no CPU script " + path);
        if (const std::string problem = ScriptProblem(path); !problem.empty()) return Fail(error, problem);
        CBtlCom* controller = CBtlCom_Get(player_);
        Sq_ClearFailure();
        if (!controller || !controller->LoadComFile(path.c_str(), ("_com_" + std::to_string(player_)).c_str()))
            return Fail(error, "the CPU script " + path + " did not run: " + Sq_LastFailure());
        return true;
    }

    // In training the side the local player does not play gets the dummy's
    // command list (its own fighter's, not a partner's).
    void LoadTrainingCommands() {
        if (player_ != side_) return;
        const bool training = g_BtlModeInfo.playKind == kPlayKindTraining || g_BtlModeInfo.IsArcadeTraining() ||
                              g_BtlModeInfo.playKind == kPlayKindSkillTraining;
        auto* load = CharaSel_Services().loadTrainingDummyCommands;
        if (training && load && side_ != g_BtlModeInfo.humanSide) load(side_, slot_.chara);
    }

    // A list the character may leave out: false (with the error) when it is
    // there but broken; `present` says whether there is one to load. An
    // absent or empty list is logged once.
    bool CheckOptionalList(const std::string& path, const char* without, bool& present, std::string& error) {
        present = false;
        std::string problem = Exists(path) ? ScriptProblem(path) : path + " is absent";
        if (problem == path + " is absent" || problem == path + " is empty") {
            Log_Line("talvorin: %s; %s %s", problem.c_str(), name_.c_str(), without);
            return true;
        }
        if (!problem.empty()) return Fail(error, problem);
        present = true;
        return true;
    }

    // A character without a finish list has no named finishes, and one
    // without sound effects plays none; a list that is there must be whole.
    bool LoadLists(std::string& error) {
        const std::string finish = folder_ + "/" + name_ + "_finish.txt";
        bool present = false;
        if (!CheckOptionalList(finish, "has no named finishes", present, error)) return false;
        if (present && !CBtlFinishList_Load(g_BtlFinishList, finish.c_str()))
            return Fail(error, finish + " defines no FinishList_Table" +
                                   (Sq_LastFailure().empty() ? "" : ": " + Sq_LastFailure()));
        if (!CheckOptionalList(BtlSe_ListPath(name_.c_str()), "plays no sound effects", present, error)) return false;
        BtlSe_LoadList(name_.c_str(), player_);
        LoadStrings();
        return true;
    }

    // The strings the character's messages name by "@C<n>"; a character
    // without a string file has none, and its codes show an empty text.
    void LoadStrings() {
        PLAYER_DATA& player = g_BtlPlayerPool[player_];
        if (!player.messageCodeList) player.messageCodeList = std::make_unique<CBtlPcString>();
        const std::string path = BtlPcString_PathFor(name_.c_str());
        if (Exists(path)) player.messageCodeList->LoadFile(path.c_str());
        else player.messageCodeList->Clear();
    }

    int32_t player_;
    int32_t side_;
    const BtlSelectSlot& slot_;
    std::string name_;
    std::string folder_;
};

// The loaded character's pictures in the slot's colour.
void FinishDataSet(int32_t player, const BtlSelectSlot& slot) {
    if (CCharaDataSet* set = CharaDataSetTable_Get(player)) {
        set->character = slot.chara;
        set->palette.Select(slot.color, 0);
        set->Rebuild();
    }
}

// A side with a partner fields a team: its own fighter on the field first,
// the partner (two player slots on) waiting. The partner is asked for one
// set-up: its slot is emptied, so a later character select loads none,
// while a rematch keeps the team in the side record.
void TakePartner(int32_t side) {
    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    BtlSelectSlot& partner = g_BtlSelectSlots[side + kCharaSelSides];
    if (partner.chara == kCharaNone) {
        // The team of an earlier set-up ends with it.
        if (record.teamFlag == kSideTag) {
            BtlPcInfo_ResetMembers(record);
            record.teamFlag = kSideSingle;
        }
        return;
    }
    BtlPcInfo_ResetMembers(record);
    const int32_t member = side + kCharaSelSides;
    FinishDataSet(member, partner);
    BtlSe_CommitList(member);
    record.teamFlag = kSideTag;
    record.memberSlot[0] = side;
    record.memberSlot[1] = member;
    partner = BtlSelectSlot{};
    partner.side = side;
}

// The player's course for the single-play modes that run through one.
void PrepareSinglePlayRun(BTL_PLAYER_RECORD& record) {
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.playKind != kPlayKindSingle) return;
    if (mode.subMode == kSubModeScoreAttack) BtlPcInfo_PrepareScoreAttack(record);
    else if (mode.subMode == kSubModeTimeAttack) BtlPcInfo_PrepareTimeAttack(record);
    else if (mode.subMode == kSubModeNormal || mode.IsSurvival() || mode.subMode == kSubModeCsStory)
        BtlPcInfo_PrepareForMode(record);
}
}  // namespace

std::string CharaData_MakePath(const char* shortName) { return std::string("./data/") + (shortName ? shortName : ""); }

CharaSelLoadResult CharaSel_LoadBattleData(int32_t playKind) {
    CharaSelLoadResult result;
    // The two sides, then the partner of a side that fields a team.
    for (int32_t slot = 0; slot < kSelectSlotCount; ++slot) {
        if (slot >= kCharaSelSides && g_BtlSelectSlots[slot].chara == kCharaNone) continue;
        if (!SideLoad(slot, g_BtlSelectSlots[slot]).Run(result.message)) {
            Log_Line("talvorin: character select: %s", result.message.c_str());
            return result;
        }
    }
    // The cockpit is made here and its files read; a missing picture only
    // leaves that piece of the HUD empty.
    if (BtlCockpit_Create(BtlCockpit_KindForPlayKind(playKind)))
        BtlCockpit_ReadFiles(g_selectCockpitFiles, g_BtlSelectSlots[0].chara, g_BtlSelectSlots[1].chara);
    result.ok = true;
    return result;
}

CharaSelLoadResult CharaSel_LoadVersus(const int32_t chara[2], const int32_t color[2], const int32_t control[2],
                                       const int32_t* partner) {
    BtlModeInfo_Reset();
    g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
    g_BtlModeInfo.subMode = kSubModeCpuBattle;
    g_BtlModeInfo.musicNumber = -1;
    CharaSel_ResetRecords();
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        g_BtlSelectSlots[side].chara = chara[side];
        g_BtlSelectSlots[side].color = color[side];
        g_BtlSelectSlots[side].control = control[side];
        if (!partner || partner[side] == kCharaNone) continue;
        // The partner plays as its side plays, in its first colour that
        // is not its teammate's.
        BtlSelectSlot& second = g_BtlSelectSlots[side + kCharaSelSides];
        second.chara = partner[side];
        second.color = partner[side] == chara[side] && color[side] == 0 ? 1 : 0;
        second.control = control[side];
    }
    return CharaSel_LoadBattleData(kPlayKindVersusPlayers);
}

void CharaSel_FinishBattleData() {
    if (CBattleCockpit* cockpit = BtlCockpit_Get()) {
        cockpit->Load(g_selectCockpitFiles);
        for (int32_t side = 0; side < kCharaSelSides; ++side)
            cockpit->portrait[size_t(side)]->colour = g_BtlSelectSlots[side].color;
    }
    g_selectCockpitFiles = CockpitFiles{};
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        const BtlSelectSlot& slot = g_BtlSelectSlots[side];
        FinishDataSet(side, slot);
        BtlSe_CommitList(side);
        TakePartner(side);
        BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
        const int32_t previousChara = record.chara;
        record.isHuman = slot.control == 0 ? 1 : 0;
        const bool firstPerson = record.isHuman && (side == 0 || g_BtlSelectSlots[0].control != 0);
        Hook_Call(CharaSel_Services().prepareSideProfile, side, !record.isHuman ? -1 : firstPerson ? 0 : 1);
        record.chara = slot.chara;
        record.color = slot.color;
        record.charaOption = slot.option;
        record.musicSet = slot.musicSet;
        record.musicNo = slot.musicNo;
        record.selChara = slot.chara;
        record.selColor = slot.color;
        g_CharaSelWords.versusCharas[side] = slot.chara;
        // A single-play run keeps its course while the player stays with
        // the same character; a new character starts a new run.
        if (side == g_BtlModeInfo.side && (!record.stageTableLoaded || previousChara != record.chara))
            PrepareSinglePlayRun(record);
    }
    // Two players choosing against each other play a versus session; the
    // next mode start ends it.
    if (g_BtlModeInfo.playKind == kPlayKindVersusPlayers) BtlSetup_Get().versusSession = 1;
    BtlSetup_PlaceFighters();
    const int32_t shown = g_BtlModeInfo.humanSide == 1 ? 1 : 0;
    g_CharaSelWords.vsScreenChara = g_BtlSelectSlots[shown].chara;
    BtlPlayerName_BuildAll();
}

void CharaSel_ReleaseDataSets() {
    for (int32_t side = 0; side < kSelectSlotCount; ++side) {
        if (CCharaDataSet* set = CharaDataSetTable_Get(side)) {
            set->Release();
            set->paletteTexture.ReleaseTexture();
        }
    }
}

void CharaSel_ReleaseBattleData() {
    for (int32_t side = 0; side < kSelectSlotCount; ++side) {
        PLAYER_DATA& player = g_BtlPlayerPool[side];
        Player_ReleaseScripts(player);
        player.statusRecord.reset();
        if (CBtlCom* com = CBtlCom_Get(side)) com->Release();
    }
    CharaSel_ReleaseDataSets();
    g_BtlFinishList.entries.clear();
    BtlSe_ReleaseAllLists();
    BtlCockpit_Delete();
    g_selectCockpitFiles = CockpitFiles{};
}
