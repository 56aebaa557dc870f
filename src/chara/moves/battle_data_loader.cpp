/*
 * Finds and loads a fighter's status, command and move scripts. Each kind is looked up through the
 * same list of candidate paths, and the first file that opens is used. Missing files are logged to
 * stderr and play goes on without them. The command and move lists belong to the player and are
 * released before new ones are made.
 */
#include "chara/moves/battle_data_loader.h"

#include <cstdio>

#include "chara/objects/object_pools.h"
#include "files/dx_file.h"
#include "files/file_text.h"
#include "script/battle_script_vm.h"
#include "script/move_list.h"
#include "script/skill_command_list.h"
#include "script/squirrel_host.h"
#include "script/status_stack.h"

namespace {

bool FileExists(const std::string& path) {
    CDxFile file;
    return file.Open(path.c_str()) != 0;
}

void LogMissing(const char* folder, const char* name, const char* kind, const char* outcome) {
    std::fprintf(stderr, "talvorin: no %s/%s_%s script found; %s\n", folder, name, kind, outcome);
}

}  // namespace

std::vector<std::string> CharaScript_VariantPaths(const char* folder, const char* name, const char* kind,
                                                  int32_t selection) {
    const std::string stem = std::string(folder ? folder : ".") + "/" + (name ? name : "") + "_" + kind;
    std::vector<std::string> paths = {stem + "_" + std::to_string(selection) + ".txt", stem + ".txt"};
    // For folder "a", name "b", kind "mv" and selection 2 the order is a/b_mv_2.txt, a/b_mv.txt,
    // a/b_mv_0.txt. With selection 0 the last is already first, so it is not added again.
    if (selection != 0) paths.push_back(stem + "_0.txt");
    return paths;
}

// Returns an empty string when no candidate opens.
std::string CharaScript_Find(const char* folder, const char* name, const char* kind, int32_t selection) {
    for (const std::string& path : CharaScript_VariantPaths(folder, name, kind, selection))
        if (FileExists(path)) return path;
    return {};
}

int32_t CharaSelect_LoadStatusScript(PLAYER_DATA& player, const char* folder, const char* name, int32_t selection,
                                     std::string* problem) {
    // Cleared before any early return, so a failed load leaves no record from an earlier fighter.
    player.statusRecord.reset();
    const std::string path = CharaScript_Find(folder, name, "sc", selection);
    FileText text;
    // The size is passed on as int32_t, so a larger file is treated as missing.
    if (path.empty() || !text.Load(path.c_str()) || text.Size() > uint32_t(INT32_MAX)) {
        LogMissing(folder, name, "sc", "the fighter plays with the default status values");
        return 0;
    }
    CharaStatusData_LoadFromBuffer_Sq(g_BtlScriptVm.vm, text.Data(), int32_t(text.Size()), &player.statusRecord,
                                      path.c_str(), problem);
    return player.statusRecord ? 1 : 0;
}

// Only the move list decides the result; missing commands are logged and loading continues.
int32_t CharaSelect_LoadBattleData(PLAYER_DATA& player, const char* folder, const char* name, int32_t selection) {
    Player_ReleaseScripts(player);
    // Lives until the function returns, so both Load calls run with this player on the status
    // stack.
    CBtlStatusStack_Auto current(g_BtlStatusStack, {BtlObj_GetHandle(&player), 0});
    player.commandData = new CBtlSkillCommandList();
    const std::string commands = CharaScript_Find(folder, name, "cmd", selection);
    if (commands.empty())
        LogMissing(folder, name, "cmd", "the fighter has no special moves");
    else
        player.commandData->Load(g_BtlScriptVm.vm, commands.c_str(), SkillCommandList_TableName(name).c_str());

    // Created before the search, so moveList is not null even when 0 is returned for a missing
    // file.
    player.moveList = new CBtlMoveList();
    const std::string path = CharaScript_Find(folder, name, "mv", selection);
    if (path.empty()) {
        LogMissing(folder, name, "mv", "the fighter's moves do nothing");
        return 0;
    }
    player.moveList->Load(g_BtlScriptVm.vm, path.c_str(), MoveList_TableName(name).c_str());
    return player.moveList->IsLoaded() ? 1 : 0;
}

// Nulling the pointers makes a repeated call harmless, as deleting null does nothing.
void Player_ReleaseScripts(PLAYER_DATA& player) {
    delete player.commandData;
    player.commandData = nullptr;
    delete player.moveList;
    player.moveList = nullptr;
}
