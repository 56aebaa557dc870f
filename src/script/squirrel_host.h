// The script host: a CSquirrel owns one script VM with the standard
// libraries, the print function and the root natives SQ_LoadString and
// __dofile__, and keeps a record (CSq_Script) for every script it ran under
// a name. Scripts are read whole through the file layer and run for their
// effect on the root table; forgetting a record leaves what the script
// defined in place until DeleteRootEntry removes it.
//
// Stack layout: the constructor pushes the root table into stack slot 1 and
// leaves it there. Every script run uses slot 1 as the `this` of the script's
// top-level code, and calls by name use it as their environment.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "squirrel/squirrel.h"

// One script compiled and run on a VM under a name.
class CSq_Script {
public:
    explicit CSq_Script(HSQUIRRELVM owner) : vm(owner), hasVm(owner ? 1 : 0) {}
    CSq_Script(const CSq_Script&) = delete;
    CSq_Script& operator=(const CSq_Script&) = delete;
    virtual ~CSq_Script();

    HSQUIRRELVM vm = nullptr;
    std::string name;  // empty until the script ran and a non-empty name was given
    int32_t hasVm = 0;
    int32_t loaded = 0;  // 1 once the script compiled and its top-level code ran
};

class CSquirrel {
public:
    static constexpr int32_t kDefaultStackSize = 1024;
    static constexpr int32_t kBattleStackSize = 2048;

    explicit CSquirrel(int32_t stackSize = kDefaultStackSize);
    CSquirrel(const CSquirrel&) = delete;
    CSquirrel& operator=(const CSquirrel&) = delete;
    virtual ~CSquirrel();

    HSQUIRRELVM GetVM() const { return vm_; }

    // Runs the script file (or text) and keeps its record under `name`; 1 on
    // success. A failed compile or run keeps no record (what the top-level
    // code defined before the error stays in the root table).
    int32_t LoadScriptFile(const char* path, const char* name);
    // `source` names the text in its error messages (the name when null).
    int32_t LoadScriptBuffer(const char* text, int32_t length, const char* name, const char* source = nullptr);

    // Holds `script`; a held record of the same name (a null name matches
    // none) is deleted and the new one takes its place. Always 1.
    int32_t KeepScript(std::unique_ptr<CSq_Script> script, const char* name);
    // Index of the first record named exactly `name`; -1 none, -2 for null.
    int32_t FindScript(const char* name) const;
    // Deletes every record named `name` (nothing in the VM); returns the last
    // FindScript result: -1, or -2 for a null name.
    int32_t RemoveScript(const char* name);
    // Deletes the root-table slot whose key is exactly `name`. 0 for a null or
    // empty name, otherwise 1 (also when the slot did not exist).
    int32_t DeleteRootEntry(const char* name);

    size_t ScriptCount() const { return scripts_.size(); }
    const CSq_Script& ScriptAt(size_t index) const { return *scripts_[index]; }

private:
    template <class Run>
    int32_t LoadScript(const char* name, Run&& run);

    HSQUIRRELVM vm_ = nullptr;
    std::vector<std::unique_ptr<CSq_Script>> scripts_;
};

// The VM on which this thread loaded a script last; __dofile__ runs its file
// there. Cleared when that VM's CSquirrel is deleted. One per thread: a
// loader runs scripts in VMs of its own while the game thread runs its own.
extern thread_local HSQUIRRELVM g_SqLoadingVm;
// The print function every new CSquirrel installs (one that prints nothing
// until the battle VM sets its own).
extern SQPRINTFUNCTION g_SqDefaultPrintFunc;
// The script-console switch: the battle print function writes to stderr
// while it is on. Off unless the debug console was asked for.
extern bool g_SqScriptConsole;

// Runs a file read whole through the file layer, or a text of `length`
// bytes compiled under the name `source`, on `vm` with stack slot 1 as
// `this`; 1 on success. The stack is the same height afterwards in every
// case. A missing file gives 0 silently.
int32_t Sq_RunFile(HSQUIRRELVM vm, const char* path);
int32_t Sq_RunBuffer(HSQUIRRELVM vm, const char* text, int32_t length, const char* source = "");

// The budget of every call the game makes into a script on a CSquirrel's
// VM: backward jumps and calls, counted afresh for each call from the game.
// A script that runs past it fails with "instruction limit exceeded" like
// any other script error, so a loop that never ends in a character's script
// costs a fraction of a second once instead of freezing the game (or the
// loader that shutdown waits for). The battle's scripts use a few thousand
// a frame.
constexpr SQInteger kSqCallBudget = 2000000;

// Makes `vm` a VM of the game: every call from the game gets the call
// budget, and every compile or runtime error is kept (see
// Sq_LastFailure) as well as printed through the VM's print function.
void Sq_WatchFailures(HSQUIRRELVM vm);
// Why the last script compile or call on this thread failed: the compiler's
// or the VM's message with the file, line and function where it happened,
// as "<file> line <n>: <message>" (plus " in <function>()" at run time).
// Empty before the first failure and after Sq_ClearFailure.
const std::string& Sq_LastFailure();
void Sq_ClearFailure();
// Why loading the script file at `path` (CSquirrel::LoadScriptFile,
// Sq_RunFile) just failed, in words for the log: the file is missing or
// cannot be read, it is empty, or the compiler's or the VM's message (a
// script that never ends runs into the call budget's "instruction limit
// exceeded").
std::string Sq_LoadFileProblem(const char* path);
// Compiles the text on a VM of its own without running any of it; "" when
// it compiles, otherwise the compiler's message as Sq_LastFailure words it.
std::string Sq_CompileProblem(const char* text, size_t length, const char* source);

// printf-style formatting into a new string of any length; callable from
// any thread.
std::string Sq_FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Sq_FormatStringV(const char* format, va_list args);

// The battle VM's print function: formats its arguments and writes the text
// unchanged to the console while the script-console switch is on.
void Sq_BattlePrint(HSQUIRRELVM vm, const SQChar* format, ...);
