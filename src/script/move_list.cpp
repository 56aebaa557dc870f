/*
 * Binds one script table of moves to a Squirrel VM and runs the functions stored in its move
 * subtables. Loading runs the script and keeps a handle to the root table it defines; a call then
 * finds move and function on the VM stack, runs the function and restores the stack height. A
 * script error is recorded in a flag that each call clears first, and is logged once per load.
 * Release drops the handle before unloading the script, and the VM must outlive the list because
 * the destructor releases too.
 */
#include "script/move_list.h"

#include "platform/os/log.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

CBtlMoveList::~CBtlMoveList() { Release(); }

int32_t CBtlMoveList::Load(CSquirrel* vm, const char* path, const char* tableName) {
    if (!vm || !tableName) return 1;
    // Must precede the assignment of vm_, since the old script is unloaded through the old VM and
    // name.
    if (loaded_) Release();
    vm_ = vm;
    if (!vm->LoadScriptFile(path, tableName)) {
        sq_reseterror(vm->GetVM());
        Log_Line("talvorin: move script %s did not load (%s); the fighter's moves do nothing", path ? path : "(none)",
                 Sq_LastFailure().c_str());
        return 1;
    }
    tableName_ = tableName;
    path_ = path ? path : "";
    table_ = sqbind::RootTable(vm->GetVM()).GetSlot(tableName);
    if (table_.GetType() != OT_TABLE)
        Log_Line("talvorin: move script %s defines no table %s; the fighter's moves do nothing", path, tableName);
    loaded_ = 1;
    errorLogged_ = false;
    lastCallFailed_ = false;
    return 1;
}

void CBtlMoveList::Release() {
    table_ = sqbind::Object();
    CharaScript_Unload(vm_, tableName_);
    vm_ = nullptr;
    tableName_.clear();
    path_.clear();
    loaded_ = 0;
}

// On success the stack ends with root table, move table, function, move table; the last is the
// function's "this". On false up to three values remain, so callers save the top beforehand and
// restore it.
bool CBtlMoveList::PushFunction(const char* moveName, const char* functionName) const {
    // Looked up on the VM's stack rather than through held handles: a move
    // function runs for every live object every frame, and each handle would
    // take and drop a reference of its own.
    HSQUIRRELVM v = vm_->GetVM();
    table_.Push();
    sq_pushstring(v, moveName, -1);
    if (SQ_FAILED(sq_get(v, -2)) || sq_gettype(v, -1) != OT_TABLE) return false;
    sq_pushstring(v, functionName, -1);
    if (SQ_FAILED(sq_get(v, -2))) return false;
    const SQObjectType type = sq_gettype(v, -1);
    if (type != OT_CLOSURE && type != OT_NATIVECLOSURE) return false;
    sq_push(v, -2);
    return true;
}

bool CBtlMoveList::CallOnStack(const char* moveName, const char* functionName, SQBool keepResult) {
    HSQUIRRELVM v = vm_->GetVM();
    if (!PushFunction(moveName, functionName)) return false;
    CBtlStatusStack_Auto current(g_BtlStatusStack, Top());
    // The one argument is "this". The call pops it but leaves the function, with any kept result
    // above it.
    if (SQ_FAILED(sq_call(v, 1, keepResult, SQTrue))) LogFirstError(moveName, functionName);
    return true;
}

void CBtlMoveList::LogFirstError(const char* moveName, const char* functionName) {
    lastCallFailed_ = true;
    if (vm_) sq_reseterror(vm_->GetVM());
    // One line per list: a broken move tends to fail every frame.
    if (errorLogged_) return;
    errorLogged_ = true;
    Log_Line("talvorin: %s: %s.%s failed: %s; the move ends", path_.c_str(), moveName, functionName,
             Sq_LastFailure().c_str());
}

bool CBtlMoveList::HasMember(const char* name) const {
    if (table_.IsNull() || !name || !*name) return false;
    return !table_.GetSlot(name).IsNull();
}

// Returns 1 for an empty move name and also when the function ran but raised an error; only
// lastCallFailed_ tells the latter. 0 means no table or no such function.
int32_t CBtlMoveList::CallFunction(const char* moveName, const char* functionName) {
    lastCallFailed_ = false;
    if (table_.IsNull()) return 0;
    if (!moveName || !*moveName) return 1;
    const SQInteger top = sq_gettop(vm_->GetVM());
    const bool called = CallOnStack(moveName, functionName, SQFalse);
    sq_settop(vm_->GetVM(), top);
    return called ? 1 : 0;
}

std::optional<std::string> CBtlMoveList::CallFunctionText(const char* moveName, const char* functionName) {
    lastCallFailed_ = false;
    if (table_.IsNull() || !moveName || !*moveName) return std::nullopt;
    HSQUIRRELVM v = vm_->GetVM();
    const SQInteger top = sq_gettop(v);
    std::optional<std::string> text;
    const SQChar* result = nullptr;
    // After a failed call no result was pushed, so the top is not read.
    if (CallOnStack(moveName, functionName, SQTrue) && !lastCallFailed_ && sq_gettype(v, -1) == OT_STRING &&
        SQ_SUCCEEDED(sq_getstring(v, -1, &result)))
        text = result;
    // The text was copied above because the VM owns the characters and may free them once popped.
    sq_settop(v, top);
    return text;
}

// Only ASCII letters of the name are raised: "abc" with "_MoveTable" gives "ABC_MoveTable".
std::string CharaScript_TableName(const char* charaName, const char* suffix) {
    std::string name = charaName ? charaName : "";
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return name + suffix;
}

void CharaScript_Unload(CSquirrel* vm, const std::string& tableName) {
    if (!vm) return;
    if (!tableName.empty()) {
        vm->RemoveScript(tableName.c_str());
        vm->DeleteRootEntry(tableName.c_str());
    }
    // Collecting comes last, so reference cycles within the removed table can be freed.
    if (vm->GetVM()) sq_collectgarbage(vm->GetVM());
}

std::string MoveList_TableName(const char* charaName) { return CharaScript_TableName(charaName, "_MoveTable"); }
