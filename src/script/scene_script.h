// A script held by a scene or table object: loaded into a CSquirrel under a
// name, its functions called by name, released when the owner ends. The
// CSquirrel belongs to someone else and must outlive the held script.
#pragma once
#include <cstdint>
#include <string>

#include "sqbind/object.h"

class CSquirrel;

struct SqSceneScript {
    int32_t loaded = 0;  // 1 while a script is held
    std::string name;
    CSquirrel* vm = nullptr;

    // Releases what was held, then loads `path` under `name`; 1 on success,
    // 0 with the holder empty.
    int32_t Load(CSquirrel* host, const char* path, const char* name);
    // Forgets the script record (what it defined stays in the root table).
    // Harmless when nothing is held.
    void Release();
    // Slot `slotName` of the root table; a null handle when absent or when
    // nothing is held.
    sqbind::Object GetRootSlot(const char* slotName) const;
};

// Calls function `functionName` of the root-level table `tableName` with the
// root table as `this`, no arguments and no result. 1 when the table exists
// (whether or not the function did, and whether or not it failed: script
// errors go to the VM's print function); 0 when nothing is held or there is
// no such table.
int32_t SqSceneScript_CallFunction(const SqSceneScript& holder, const char* tableName, const char* functionName);
// The same with one integer argument (the count a countdown shows).
int32_t SqSceneScript_CallWithInt(const SqSceneScript& holder, const char* tableName, const char* functionName,
                                  int32_t argument);
// The function's integer (or bool) result; fallback when nothing is held, the
// table or the function is missing, the call fails or it answers no number.
int32_t SceneScript_CallInt(const SqSceneScript& holder, const char* tableName, const char* functionName,
                            int32_t fallback);
// The same with count integer arguments.
int32_t SceneScript_CallIntWith(const SqSceneScript& holder, const char* tableName, const char* functionName,
                                const int32_t* args, int32_t count, int32_t fallback);
