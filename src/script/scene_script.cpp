/*
 * Runs functions of a loaded Squirrel script, found by table name and function name. Loading
 * records the host and the script's name, and the root-table lookup and the call helpers start
 * from that record, so a holder without a host yields null handles, 0 or the caller's fallback.
 * Each call resolves its function first, notes the stack top, pushes the function, the root table
 * and the arguments, and then restores the top, which keeps the VM's stack balanced whether or not
 * the call succeeded.
 */
#include "script/scene_script.h"

#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

int32_t SqSceneScript::Load(CSquirrel* host, const char* path, const char* scriptName) {
    Release();
    // The previous script is already gone at this point, so a failed load does not fall back to
    // it.
    if (!host || !host->LoadScriptFile(path, scriptName)) return 0;
    name = scriptName ? scriptName : "";
    vm = host;
    loaded = 1;
    return 1;
}

void SqSceneScript::Release() {
    // The host pointer, not the loaded flag, decides whether there is a record to remove; it is
    // nulled below, so a second call removes nothing.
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

namespace {
// The function of a root-level table; null handle when the table is missing
// (*tableFound false) or the function is.
sqbind::Object FindFunction(const SqSceneScript& holder, const char* tableName, const char* functionName,
                            bool* tableFound) {
    *tableFound = false;
    // A non-null result therefore implies a host, which lets the callers use holder.vm without
    // testing it again.
    if (!holder.vm) return sqbind::Object();
    const sqbind::Object table = holder.GetRootSlot(tableName);
    if (table.IsNull()) return sqbind::Object();
    *tableFound = true;
    return table.GetSlot(functionName);
}

// Calls with the root table as `this` (stack slot 1, which the host keeps
// there) and the arguments pushed by pushArgs; the result, when wanted, is
// left on the stack above `top`.
template <typename PushArgs>
SQRESULT CallInRoot(HSQUIRRELVM v, const sqbind::Object& function, SQInteger argCount, bool wantResult,
                    PushArgs&& pushArgs) {
    function.Push();
    sq_push(v, 1);
    pushArgs();
    // Squirrel counts `this` as a parameter, hence the extra one: a call with one integer passes
    // 2. sq_call pops the parameters but leaves the function on the stack, so callers must restore
    // the top even when they want no result.
    return sq_call(v, argCount + 1, wantResult ? SQTrue : SQFalse, SQTrue);
}
}  // namespace

int32_t SqSceneScript_CallFunction(const SqSceneScript& holder, const char* tableName, const char* functionName) {
    bool tableFound = false;
    const sqbind::Object function = FindFunction(holder, tableName, functionName, &tableFound);
    if (function.IsNull()) return tableFound ? 1 : 0;
    HSQUIRRELVM v = holder.vm->GetVM();
    const SQInteger top = sq_gettop(v);
    CallInRoot(v, function, 0, false, [] {});
    sq_settop(v, top);
    return 1;
}

int32_t SqSceneScript_CallWithInt(const SqSceneScript& holder, const char* tableName, const char* functionName,
                                  int32_t argument) {
    bool tableFound = false;
    const sqbind::Object function = FindFunction(holder, tableName, functionName, &tableFound);
    if (function.IsNull()) return tableFound ? 1 : 0;
    HSQUIRRELVM v = holder.vm->GetVM();
    const SQInteger top = sq_gettop(v);
    CallInRoot(v, function, 1, false, [&] { sq_pushinteger(v, argument); });
    sq_settop(v, top);
    return 1;
}

int32_t SceneScript_CallInt(const SqSceneScript& holder, const char* tableName, const char* functionName,
                            int32_t fallback) {
    // The null args pointer is never read, because a count of 0 keeps the push loop from running.
    return SceneScript_CallIntWith(holder, tableName, functionName, nullptr, 0, fallback);
}

int32_t SceneScript_CallIntWith(const SqSceneScript& holder, const char* tableName, const char* functionName,
                                const int32_t* args, int32_t count, int32_t fallback) {
    bool tableFound = false;
    const sqbind::Object function = FindFunction(holder, tableName, functionName, &tableFound);
    if (function.IsNull()) return fallback;
    HSQUIRRELVM v = holder.vm->GetVM();
    const SQInteger top = sq_gettop(v);
    int32_t result = fallback;
    const auto pushArgs = [&] {
        for (int32_t i = 0; i < count; ++i) sq_pushinteger(v, args[i]);
    };
    if (SQ_SUCCEEDED(CallInRoot(v, function, count, true, pushArgs))) {
        SQInteger number = 0;
        SQBool flag = SQFalse;
        // A true becomes 1 and a false 0; a value that sq_getinteger refuses leaves the fallback
        // in place.
        if (sq_gettype(v, -1) == OT_BOOL && SQ_SUCCEEDED(sq_getbool(v, -1, &flag))) result = flag ? 1 : 0;
        else if (SQ_SUCCEEDED(sq_getinteger(v, -1, &number))) result = int32_t(number);
    }
    sq_settop(v, top);
    return result;
}
