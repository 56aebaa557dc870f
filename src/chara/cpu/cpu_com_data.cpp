/*
 * Turns the table a CPU script leaves in the root table into records of its own: a skill set with
 * its skills, and each skill with its moves. Both loaders clear the old data, run the script and
 * pass the result to CBtlComFile::Load, which reads the table, has it deleted and removes the
 * script. The scripts share one table slot, so the reading has to finish before the deletion and
 * before another script runs.
 */
#include "chara/cpu/cpu_com_data.h"

#include <cstring>

#include "script/battle_script_vm.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

namespace {

constexpr const char* kTableSlot = "global_com_tmp";
constexpr const char* kDeleteFunction = "ComBase_GlobalComTmp_Delete";
constexpr const char* kTutorialScriptName = "tutorial_com";

// The slot's function when it holds a script function; else none.
sqbind::Function ScriptFunction(const sqbind::Object& root, const sqbind::Object& table, const char* name) {
    sqbind::Object value = table.GetSlot(name);
    // A missing slot, a native function or any other value gives an empty function.
    if (value.GetType() != OT_CLOSURE) return {};
    return sqbind::Function(root, value);
}

// "wait": an integer is the base; an array gives base and range from its
// first two elements; anything else leaves both 0.
void ReadWait(const sqbind::Object& table, CBtlComDat_Move& move) {
    const sqbind::Object value = table.GetSlot("wait");
    const SQObjectType type = value.GetType();
    // A float is cut to an integer. So 30 gives base 30 alone, while [30, 10] gives base 30 and
    // range 10; a one-element array leaves the range untouched.
    if (type == OT_INTEGER || type == OT_FLOAT) {
        move.waitBase = int32_t(value.ToInt());
        return;
    }
    if (type != OT_ARRAY) return;
    SQ_ObjectArray elements(value);
    sqbind::Object element;
    if (elements.GetAt(element, 0)) move.waitBase = int32_t(element.ToInt());
    if (elements.GetAt(element, 1)) move.waitRange = int32_t(element.ToInt());
}

void ReadMove(const sqbind::Object& table, CBtlComDat_Move& move) {
    BtlCom_CopyTag(move.tag, Sqrat_GetStringSlot(table, "tag"));
    move.stick = Sqrat_GetIntSlot(table, "stick", 0);
    move.button = Sqrat_GetIntSlot(table, "button", 0);
    // A move without the key gets -1, the value CBtlCom::ClearOutput also gives spSkill, and not
    // the 0 of the other numbers.
    move.spSkill = Sqrat_GetIntSlot(table, "sp_skill", -1);
    ReadWait(table, move);
    move.flags = uint32_t(Sqrat_GetIntSlot(table, "flags", 0));
}

// Reads the array `name` of `table` into `out`, one new record per element
// (an element that is not there leaves its record at the defaults).
template <class Record, class Read>
void ReadList(const sqbind::Object& table, const char* name, std::vector<std::unique_ptr<Record>>& out, Read read) {
    // Emptied before the type check, so a missing list or a value that is not an array leaves no
    // old records behind.
    out.clear();
    const sqbind::Object list = table.GetSlot(name);
    if (list.GetType() != OT_ARRAY) return;
    SQ_ObjectArray elements(list);
    const int32_t count = elements.Length();
    // A count below zero would turn into a huge size, so it is taken as 0.
    out.resize(size_t(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<Record>();
        sqbind::Object element;
        if (elements.GetAt(element, i) && element.GetType() == OT_TABLE) read(element, *record);
        // Stored even when the element was not a table, so positions match the script's array and
        // the list holds no null pointers.
        out[size_t(i)] = std::move(record);
    }
}

void ReadSkill(const sqbind::Object& root, const sqbind::Object& table, CBtlComDat_Skill& skill) {
    BtlCom_CopyTag(skill.tag, Sqrat_GetStringSlot(table, "tag"));
    skill.stick = Sqrat_GetIntSlot(table, "stick", 0);
    skill.lotwait = Sqrat_GetIntSlot(table, "lotwait", 0);
    skill.lotfailedavg = Sqrat_GetIntSlot(table, "lotfailedavg", 0);
    skill.checkfunc = ScriptFunction(root, table, "checkfunc");
    skill.updatefunc = ScriptFunction(root, table, "updatefunc");
    skill.flags = uint32_t(Sqrat_GetIntSlot(table, "flags", 0));
    ReadList(table, "move_list", skill.moves, ReadMove);
}

std::unique_ptr<CBtlComDat_SkillSet> ReadSkillSet(const sqbind::Object& root, const sqbind::Object& table) {
    auto set = std::make_unique<CBtlComDat_SkillSet>();
    set->guardavg = Sqrat_GetIntSlot(table, "guardavg", 0);
    ReadList(table, "skill_list", set->skills,
             [&root](const sqbind::Object& element, CBtlComDat_Skill& skill) { ReadSkill(root, element, skill); });
    return set;
}

}  // namespace

void BtlCom_CopyTag(char (&tag)[kComTagSize], const char* text) {
    // The zero fill and the copy limit of kComTagSize - 1 keep the last byte zero: a longer tag is
    // cut, and a null text gives an empty one.
    std::memset(tag, 0, sizeof tag);
    if (text) std::strncpy(tag, text, kComTagSize - 1);
}

int32_t CBtlComFile::Load(CSquirrel* host, const char* name, int32_t succeeded) {
    // A failed run, or a host without a VM, leaves the object empty; the caller gets the run's
    // result back unchanged.
    if (!succeeded || !host || !host->GetVM()) {
        Clear();
        return succeeded;
    }
    const sqbind::RootTable root(host->GetVM());
    // Read first, because the delete function called below is there to remove this table.
    skillSet = ReadSkillSet(root, root.GetSlot(kTableSlot));
    // Host and name are kept so that CBtlComFile::Clear can remove the script by name later.
    vm = host;
    scriptName = name ? name : "";
    const sqbind::Function remove(root, kDeleteFunction);
    // When the root table has no such function, the call is skipped and the load still counts.
    if (!remove.IsNull()) remove.Execute();
    // The skills hold their functions through their handles.
    host->RemoveScript(name);
    return succeeded;
}

int32_t CBtlComFile::LoadFromFile(CSquirrel* host, const char* path, const char* name) {
    Clear();
    const int32_t ran = host ? host->LoadScriptFile(path, name) : 0;
    return Load(host, name, ran);
}

int32_t CBtlComFile::LoadFromBuffer(CSquirrel* host, const char* text, int32_t length) {
    // Must come before the run: tutorial texts share one script name, so clearing afterwards would
    // remove the script just loaded.
    Clear();
    // A null host or text counts as a script that did not run.
    const int32_t ran = host && text ? host->LoadScriptBuffer(text, length, kTutorialScriptName) : 0;
    return Load(host, kTutorialScriptName, ran);
}

void CBtlComFile::Clear() {
    // The name is needed here, so it is wiped afterwards. The host is not owned and must still
    // exist if a loaded file is cleared; dropping the pointer makes a second call remove nothing.
    if (vm) vm->RemoveScript(scriptName.c_str());
    vm = nullptr;
    scriptName.clear();
    skillSet.reset();
}

int32_t BtlCom_LoadBaseScript() {
    // Without a battle VM there is nothing to run the base script on, and the result is 0 as for a
    // failed load.
    if (!g_BtlScriptVm.vm) return 0;
    return g_BtlScriptVm.vm->LoadScriptFile("./data/_combase.txt", "_com_base_");
}
