/*
 * Turns a fighter's command script into skill records and answers whether a skill's input or its
 * script conditions hold. Load compiles the commands and keeps handles to the script functions,
 * and the checks then work on those records by index. A match goes from the skill to a request,
 * then to the current object's owner and its input history, and finally through the compiled
 * steps. CheckSkillAt uses whatever entry g_BtlStatusStack has on top, while the checks by num or
 * name and the script calls first put the list's own top entry there.
 */
#include "script/skill_command_list.h"

#include <algorithm>
#include <cstring>

#include "platform/os/log.h"
#include "script/move_list.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

namespace {

// Until services are set, ownerOf is null and MatchCommands finds no match.
SkillCommandListServices g_services;

struct FlagName {
    const char* name;
    uint32_t bit;
};
constexpr FlagName kFlagNames[] = {
    {"roundstart", kSkillFlag_RoundStart},         {"addcommand", kSkillFlag_AddCommand},
    {"lastdelay", kSkillFlag_LastDelay},           {"airskill", kSkillFlag_AirSkill},
    {"cpuskill", kSkillFlag_CpuSkill},             {"partnercommand", kSkillFlag_PartnerCommand},
    {"failedko", kSkillFlag_FailedKo},             {"stickholdex", kSkillFlag_StickHoldEx},
    {"buttonholdex", kSkillFlag_ButtonHoldEx},
};

bool IsFunction(const sqbind::Object& object) {
    return object.GetType() == OT_CLOSURE || object.GetType() == OT_NATIVECLOSURE;
}

// A script value's truth as an `if` would take it.
bool IsTrue(const sqbind::Object& value) {
    switch (value.GetType()) {
        case OT_NULL: return false;
        case OT_BOOL: return value.GetObject()._unVal.nInteger != 0;
        case OT_INTEGER: return value.ToInt() != 0;
        case OT_FLOAT: return value.ToFloat() != 0.0f;
        // Everything else counts as true, an empty string or table included.
        default: return true;
    }
}

// Calls each element of an array (or the value itself when it is none) with
// the element.
template <typename Visit>
void ForEachElement(const sqbind::Object& value, Visit&& visit) {
    // This lets a script give a single command as a bare string. A null value is visited too, so
    // the visitors test the type themselves.
    if (value.GetType() != OT_ARRAY) {
        visit(value);
        return;
    }
    SQ_ObjectArray array(value);
    sqbind::Object element;
    for (int32_t i = 0; i < array.Length(); ++i)
        if (array.GetAt(element, i)) visit(element);
}

uint32_t ReadFlags(const sqbind::Object& flags) {
    uint32_t bits = 0;
    // Unlike commands, flags must be an array; a bare string sets nothing. Names are compared
    // exactly and unknown ones are ignored, so "airskill" with "lastdelay" gives 0x8 | 0x4 = 0xC.
    if (flags.GetType() != OT_ARRAY) return bits;
    ForEachElement(flags, [&](const sqbind::Object& element) {
        if (element.GetType() != OT_STRING) return;
        for (const FlagName& flag : kFlagNames)
            if (std::strcmp(element.ToString(), flag.name) == 0) bits |= flag.bit;
    });
    return bits;
}

// The move a skill starts; keys left out keep a new request's defaults.
void ReadUpdateTable(const sqbind::Object& table, MvChangeRequest& request) {
    if (table.GetType() != OT_TABLE) return;
    const char* name = Sqrat_GetStringSlot(table, "name");
    request.mvName = name ? name : "";
    request.cmdParam = Sqrat_GetIntSlot(table, "cmdparam", 0);
    request.moveCodeEx[0] = Sqrat_GetIntSlot(table, "code0", 0);
    request.moveCodeEx[1] = Sqrat_GetIntSlot(table, "code1", 0);
    request.sparkDisableAttack = Sqrat_GetIntSlot(table, "sparkdisableattack", 0);
    request.sparkDisableMove = Sqrat_GetIntSlot(table, "sparkdisablemove", 0);
}

BtlSkillRecord ReadSkill(const sqbind::Object& table, int32_t index) {
    BtlSkillRecord skill;
    skill.table = table;
    // A skill without a num takes its array position, so the third element gets 2 and can still be
    // found by num.
    skill.num = Sqrat_GetIntSlot(table, "num", index);
    const char* name = Sqrat_GetStringSlot(table, "name");
    skill.name = name ? name : "";
    const sqbind::Object commands = table.GetSlot("command");
    if (commands.GetType() == OT_ARRAY) skill.commands.reserve(size_t(SQ_ObjectArray(commands).Length()));
    ForEachElement(commands, [&](const sqbind::Object& element) {
        if (element.GetType() != OT_STRING) return;
        CmdCommand command;
        // Notation that does not compile is dropped and later commands move up: if the second of
        // three fails, the third becomes command 1, and that is the index a match reports.
        if (CommandNotation_Compile(element.ToString(), command)) skill.commands.push_back(std::move(command));
    });
    skill.commandCheckMuki = Sqrat_GetIntSlot(table, "commandcheckmuki", 0);
    skill.flags = ReadFlags(table.GetSlot("flags"));
    skill.posStatus = Sqrat_GetIntSlot(table, "posstatus", kSkillPosAlways);
    // A slot holding anything but a function is treated as absent, so Check answers nullopt and
    // CheckAlive answers true.
    if (sqbind::Object check = table.GetSlot("Check"); IsFunction(check)) skill.check = check;
    if (sqbind::Object alive = table.GetSlot("CheckAlive"); IsFunction(alive)) skill.checkAlive = alive;
    ReadUpdateTable(table.GetSlot("UpdateTable"), skill.updateRequest);
    return skill;
}

// Which facing the commands are read with: the fighter's own (check 1), the
// one it wants (check 2), or for check 0 the wanted one while it stands on
// the ground, else its own. Without pattern data it faces right.
int32_t MirrorFor(const SkillCommandOwner& owner, int32_t commandCheck) {
    switch (commandCheck) {
        case 0:
            if (!owner.hasDataSet) return 0;
            // With muki 0 and mukiLast 1, a fighter on the ground is read with 1 and one in the
            // air with 0.
            return owner.onGround && owner.muki != owner.mukiLast ? owner.mukiLast : owner.muki;
        case 1: return owner.muki;
        case 2: return owner.mukiLast;
        default: return 0;
    }
}

}  // namespace

void SkillCommandList_SetServices(const SkillCommandListServices& services) { g_services = services; }

CBtlSkillCommandList::~CBtlSkillCommandList() { Release(); }

int32_t CBtlSkillCommandList::Load(CSquirrel* vm, const char* path, const char* tableName) {
    // Tested before the release, so a call without a VM or a name leaves the current list as it
    // was.
    if (!vm || !tableName) return 0;
    // A load that failed leaves vm_ set with loaded_ at 0, so both are tested.
    if (loaded_ || vm_) Release();
    vm_ = vm;
    if (!vm->LoadScriptFile(path, tableName)) {
        sq_reseterror(vm->GetVM());
        Log_Line("talvorin: command script %s did not load; the fighter has no special moves", path ? path : "(none)");
        return 1;
    }
    // Set before the array is looked at, so that Release can unload by name a script that ran but
    // defined no usable array.
    tableName_ = tableName;
    loaded_ = 1;
    const sqbind::Object table = sqbind::RootTable(vm->GetVM()).GetSlot(tableName);
    if (table.GetType() != OT_ARRAY) {
        Log_Line("talvorin: command script %s defines no array %s; the fighter has no special moves", path,
                 tableName);
        return 1;
    }
    SQ_ObjectArray elements(table);
    // A negative length cast to size_t would ask for an enormous reservation, hence the clamp.
    skills_.reserve(size_t(std::max(elements.Length(), 0)));
    sqbind::Object element;
    for (int32_t i = 0; i < elements.Length(); ++i)
        if (elements.GetAt(element, i)) skills_.push_back(ReadSkill(element, i));
    return 1;
}

void CBtlSkillCommandList::Release() {
    // The skills hold the VM's objects: they go before the script does.
    skills_.clear();
    CharaScript_Unload(vm_, tableName_);
    vm_ = nullptr;
    tableName_.clear();
    loaded_ = 0;
}

// Not found gives the end position: with 5 skills that is 5, which CheckSkillAt rejects as out of
// range and turns into -1.
int32_t CBtlSkillCommandList::FindByNum(int32_t num) const {
    const auto found = std::find_if(skills_.begin(), skills_.end(), [&](const auto& s) { return s.num == num; });
    return int32_t(found - skills_.begin());
}

int32_t CBtlSkillCommandList::FindByName(const char* name) const {
    // Gives the same answer as an unknown name, and keeps a null pointer out of the string
    // comparison.
    if (!name) return Count();
    const auto found = std::find_if(skills_.begin(), skills_.end(), [&](const auto& s) { return s.name == name; });
    return int32_t(found - skills_.begin());
}

SkillMatchRequest CBtlSkillCommandList::RequestFor(const BtlSkillRecord& skill) const {
    SkillMatchRequest request;
    request.directionMode = directionCheckMode == 1   ? kSkillInputWindowLong
                            : directionCheckMode == 2 ? kSkillInputWindowShort
                                                      : kSkillInputWindowNone;
    request.commandCheck = skill.commandCheckMuki;
    return request;
}

int32_t CBtlSkillCommandList::CheckSkillAt(int32_t index) {
    if (index < 0 || index >= Count()) return -1;
    // The request is local, so the matching command's index is lost here; a caller that needs it
    // uses RequestFor and MatchCommands directly.
    SkillMatchRequest request = RequestFor(skills_[size_t(index)]);
    return MatchCommands(skills_[size_t(index)], request) ? index : -1;
}

int32_t CBtlSkillCommandList::CheckSkillByNum(int32_t num) {
    // The guard lives until the return value has been computed, so MatchCommands sees this list's
    // top entry as the current object.
    CBtlStatusStack_Auto current(g_BtlStatusStack, Top());
    return CheckSkillAt(FindByNum(num));
}

int32_t CBtlSkillCommandList::CheckSkillByName(const char* name) {
    CBtlStatusStack_Auto current(g_BtlStatusStack, Top());
    return CheckSkillAt(FindByName(name));
}

int32_t CBtlSkillCommandList::MatchCommands(const BtlSkillRecord& skill, SkillMatchRequest& request) const {
    SkillCommandOwner owner;
    // The history is dereferenced for each command below, so an owner without one has to end the
    // check here.
    if (!g_services.ownerOf || !g_services.ownerOf(g_BtlStatusStack.Top().object, owner) || !owner.history)
        return 0;
    CmdMatchContext context;
    context.flags = skill.flags;
    context.mirror = MirrorFor(owner, request.commandCheck);
    context.explicitWindow = 1;
    // The flag's own bit serves as the value: 4 when the skill has kSkillFlag_LastDelay, 0 when it
    // does not.
    context.firstWindow = int32_t(skill.flags & kSkillFlag_LastDelay);
    context.firstBudget = request.directionMode;
    for (size_t i = 0; i < skill.commands.size(); ++i) {
        // Each command gets a new cursor at the newest input, so one that failed partway does not
        // shift the start of the next. The first match wins, which makes script order the
        // priority.
        CmdCursor cursor = CmdCursor::AtNewest(*owner.history);
        if (matcher_.MatchSteps(skill.commands[i].steps, cursor, context)) {
            request.matchedCommand = int32_t(i);
            return 1;
        }
    }
    return 0;
}

std::optional<bool> CBtlSkillCommandList::Check(int32_t index) {
    // No value means there is no function to ask, which callers can tell apart from a function
    // that refused. The range test comes first because the index is used right after it.
    if (index < 0 || index >= Count() || skills_[size_t(index)].check.IsNull()) return std::nullopt;
    const BtlSkillRecord& skill = skills_[size_t(index)];
    CBtlStatusStack_Auto current(g_BtlStatusStack, Top());
    sqbind::Object result;
    // A script error counts as a refusal, not as a missing function.
    if (!sqbind::Function(skill.table, skill.check).Evaluate(result)) return false;
    return IsTrue(result);
}

bool CBtlSkillCommandList::CheckAlive(int32_t index) {
    if (index < 0 || index >= Count() || skills_[size_t(index)].checkAlive.IsNull()) return true;
    const BtlSkillRecord& skill = skills_[size_t(index)];
    CBtlStatusStack_Auto current(g_BtlStatusStack, Top());
    sqbind::Object result;
    // A function that fails ends the skill, whereas a missing one keeps it alive.
    if (!sqbind::Function(skill.table, skill.checkAlive).Evaluate(result)) return false;
    return IsTrue(result);
}

void CBtlSkillCommandList::ResetCounters() {
    directionCheckMode = directionCheckWord = spUseBuffer = 0;
    for (BtlSkillRecord& skill : skills_) skill.failTime = 0;
}

// Counting stops at zero: a fail time of 2 becomes 1, then 0, and stays there until something sets
// it again.
void CBtlSkillCommandList::StepCounters() {
    for (BtlSkillRecord& skill : skills_)
        if (skill.failTime > 0) --skill.failTime;
}

std::string SkillCommandList_TableName(const char* charaName) {
    return CharaScript_TableName(charaName, "_CommandTable");
}
