#include "script/scene_script.h"

#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

int32_t SqSceneScript::Load(CSquirrel* host, const char* path, const char* scriptName) {
    Release();
    if (!host || !host->LoadScriptFile(path, scriptName)) return 0;
    name = scriptName ? scriptName : "";
    vm = host;
    loaded = 1;
    return 1;
}

void SqSceneScript::Release() {
    if (vm) {
        vm->RemoveScript(name.c_str());
        name.clear();
    }
    loaded = 0;
    vm = nullptr;
}

sqbind::Object SqSceneScript::GetRootSlot(const char* slotName) const {
    if (!vm || !vm->GetVM()) return sqbind::Object();
    return sqbind::RootTable(vm->GetVM()).GetSlot(slotName);
}

int32_t SqSceneScript_CallFunction(const SqSceneScript& holder, const char* tableName, const char* functionName) {
    if (!holder.vm) return 0;
    const sqbind::Object table = holder.GetRootSlot(tableName);
    if (table.IsNull()) return 0;
    const sqbind::Object function = table.GetSlot(functionName);
    if (function.IsNull()) return 1;
    // The environment is stack slot 1, the root table the host keeps there,
    // not the table that holds the function.
    HSQUIRRELVM v = holder.vm->GetVM();
    const SQInteger top = sq_gettop(v);
    function.Push();
    sq_push(v, 1);
    sq_call(v, 1, SQFalse, SQTrue);
    sq_settop(v, top);
    return 1;
}
