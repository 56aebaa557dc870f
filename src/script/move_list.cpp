#include "script/move_list.h"

#include "platform/os/log.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

CBtlMoveList::~CBtlMoveList() { Release(); }

int32_t CBtlMoveList::Load(CSquirrel* vm, const char* path, const char* tableName) {
    if (!vm || !tableName) return 1;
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

sqbind::Object CBtlMoveList::FindFunction(const char* moveName, const char* functionName, sqbind::Object& move) const {
    move = table_.GetSlot(moveName);
    if (move.GetType() != OT_TABLE) return sqbind::Object();
    sqbind::Object function = move.GetSlot(functionName);
    const SQObjectType type = function.GetType();
    return type == OT_CLOSURE || type == OT_NATIVECLOSURE ? function : sqbind::Object();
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

int32_t CBtlMoveList::CallFunction(const char* moveName, const char* functionName) {
    lastCallFailed_ = false;
    if (table_.IsNull()) return 0;
    if (!moveName || !*moveName) return 1;
    sqbind::Object move;
    const sqbind::Object function = FindFunction(moveName, functionName, move);
    if (function.IsNull()) return 0;
    CBtlStatusStack_Auto current(g_BtlStatusStack, Top());
    if (!sqbind::Function(move, function).Execute()) LogFirstError(moveName, functionName);
    return 1;
}

std::optional<std::string> CBtlMoveList::CallFunctionText(const char* moveName, const char* functionName) {
    lastCallFailed_ = false;
    if (table_.IsNull() || !moveName || !*moveName) return std::nullopt;
    sqbind::Object move;
    const sqbind::Object function = FindFunction(moveName, functionName, move);
    if (function.IsNull()) return std::nullopt;
    CBtlStatusStack_Auto current(g_BtlStatusStack, Top());
    sqbind::Object result;
    if (!sqbind::Function(move, function).Evaluate(result)) {
        LogFirstError(moveName, functionName);
        return std::nullopt;
    }
    if (result.GetType() != OT_STRING) return std::nullopt;
    return std::string(result.ToString());
}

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
    if (vm->GetVM()) sq_collectgarbage(vm->GetVM());
}

std::string MoveList_TableName(const char* charaName) { return CharaScript_TableName(charaName, "_MoveTable"); }
