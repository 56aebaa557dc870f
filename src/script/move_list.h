// A fighter's move list: its move script loaded into the battle VM, where it
// defines one root table (the character name in upper case followed by
// "_MoveTable") holding a table per move, keyed by the move's name. The
// engine calls a move's functions by name on behalf of an object.
//
// The list is a status stack of its own: the caller pushes {object, 0} on
// the list before it calls, and each call hands that top entry to
// g_BtlStatusStack for its length, so the natives see the object as current.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "script/status_stack.h"
#include "sqbind/object.h"

class CSquirrel;

class CBtlMoveList : public CBtlStatusStack {
public:
    CBtlMoveList() = default;
    ~CBtlMoveList() override;

    // Loads the script at `path` into `vm` under `tableName` and takes the
    // root slot of that name as the list's table. Always returns 1: a
    // missing or broken script leaves the list unloaded (every call then
    // answers 0), clears the VM's last error and writes a log line. Without
    // a VM or a name nothing happens. A loaded list is released first.
    int32_t Load(CSquirrel* vm, const char* path, const char* tableName);
    // Removes the script record and the root table from the VM and collects
    // its garbage; the list is empty and unloaded after.
    void Release();

    // Calls function `functionName` of move `moveName` with the move's table
    // as `this` and no arguments, dropping its result. 0 without a table or
    // when the move or its function is missing (a slot that is no function
    // counts as missing); 1 for an empty move name (nothing is called) and
    // when the function was called, also when it failed. A failure (a script
    // error, or a call over the budget) is logged once per list with the
    // file, line and function, and LastCallFailed tells the caller so it can
    // end the move. g_BtlStatusStack is the same depth afterwards in every
    // case.
    int32_t CallFunction(const char* moveName, const char* functionName);
    // The same call, answering the function's text result; none when the
    // function is missing, failed or did not return a string.
    std::optional<std::string> CallFunctionText(const char* moveName, const char* functionName);

    // The table of the character's moves (null while none is loaded); the
    // battle also calls functions of its own by name on it.
    const sqbind::Object& ScriptTable() const { return table_; }

    // Whether the table has a member `name` that is not null; false for an
    // empty name or without a table.
    bool HasMember(const char* name) const;

    bool IsLoaded() const { return loaded_ != 0; }
    // Whether the last CallFunction or CallFunctionText ran a function that
    // failed.
    bool LastCallFailed() const { return lastCallFailed_; }
    const std::string& TableName() const { return tableName_; }
    CSquirrel* Vm() const { return vm_; }

private:
    // Pushes the move's function and the move's table (its `this`) on the
    // VM's stack; false when the move or the function is missing, with
    // whatever the look-up pushed left for the caller to drop.
    bool PushFunction(const char* moveName, const char* functionName) const;
    // Calls the move's function with the status entry current, keeping its
    // result on the stack when asked; false when it is missing. The caller
    // restores the stack top.
    bool CallOnStack(const char* moveName, const char* functionName, SQBool keepResult);
    void LogFirstError(const char* moveName, const char* functionName);

    int32_t loaded_ = 0;
    std::string tableName_;
    std::string path_;
    CSquirrel* vm_ = nullptr;
    sqbind::Object table_;
    bool errorLogged_ = false;
    bool lastCallFailed_ = false;
};

// The root-table name of one of a character's scripts: the name in upper
// case (ASCII letters only) followed by `suffix`.
std::string CharaScript_TableName(const char* charaName, const char* suffix);
// Takes a character script's table out of the VM (its root entry and the
// script that made it) and collects what it held; a null VM does nothing.
void CharaScript_Unload(CSquirrel* vm, const std::string& tableName);
// The move script's: the name followed by "_MoveTable".
std::string MoveList_TableName(const char* charaName);
