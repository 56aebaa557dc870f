#include "script/squirrel_host.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "sqbind/sqbind.h"
#include "squirrel/sqstdlib.h"

namespace {

void PrintNothing(HSQUIRRELVM, const SQChar*, ...) {}

// The whole file through the file layer, in a block the caller frees with
// FileArchiver_FreeData; null when it cannot be opened or read.
char* ReadWholeFile(const char* path, uint32_t& size) {
    CDxFile file;
    if (!file.Open(path)) return nullptr;
    size = file.GetSize();
    if (!file.Read(nullptr, 0, 0) || file.GetTransferred() != size) return nullptr;
    return static_cast<char*>(file.TakeData());
}

// SQ_LoadString(path): the file's text up to its first zero byte; "" when the
// file cannot be read.
std::string LoadStringNative(const char* path) {
    uint32_t size = 0;
    char* block = ReadWholeFile(path, size);
    if (!block) return {};
    std::string text(block, strnlen(block, size));
    FileArchiver_FreeData(block);
    return text;
}

// __dofile__(path): runs the file on the VM that loaded a script last.
int32_t DoFileNative(const char* path) { return Sq_RunFile(g_SqLoadingVm, path); }

// One per thread: the loader thread's failures never overwrite what the game
// thread is about to report, nor the other way round.
thread_local std::string t_lastFailure;

void KeepCompileFailure(HSQUIRRELVM v, const SQChar* desc, const SQChar* source, SQInteger line, SQInteger column) {
    t_lastFailure = Sq_FormatString("%s line %d: %s", source && *source ? source : "(script)", int(line),
                                    desc ? desc : "error");
    if (SQPRINTFUNCTION pf = sq_getprintfunc(v))
        pf(v, "%s line = (%d) column = (%d) : error %s\n", source, int(line), int(column), desc);
}

// The message with the innermost frame that has a file of its own (a native
// that raised has none; the script line that called it is what to fix).
SQInteger KeepRuntimeFailure(HSQUIRRELVM v) {
    const SQChar* message = nullptr;
    if (sq_gettop(v) < 2 || SQ_FAILED(sq_getstring(v, 2, &message)) || !message) message = "unknown error";
    t_lastFailure = message;
    SQStackInfos info;
    for (SQInteger level = 1; SQ_SUCCEEDED(sq_stackinfos(v, level, &info)); ++level) {
        if (!info.source || !*info.source || info.line <= 0) continue;
        t_lastFailure = Sq_FormatString("%s line %d: %s in %s()", info.source, int(info.line), message,
                                        info.funcname ? info.funcname : "unknown");
        break;
    }
    if (SQPRINTFUNCTION pf = sq_getprintfunc(v)) {
        pf(v, "\nAN ERROR HAS OCCURED [%s]\n", message);
        sqstd_printcallstack(v);
    }
    return 0;
}

}  // namespace

thread_local HSQUIRRELVM g_SqLoadingVm = nullptr;
SQPRINTFUNCTION g_SqDefaultPrintFunc = PrintNothing;
bool g_SqScriptConsole = false;

CSq_Script::~CSq_Script() {
    hasVm = 0;
    loaded = 0;
    name.clear();
}

CSquirrel::CSquirrel(int32_t stackSize) : vm_(sq_open(stackSize)) {
    scripts_.reserve(32);
    if (!vm_) return;
    sq_setprintfunc(vm_, g_SqDefaultPrintFunc);
    sq_pushroottable(vm_);
    sqstd_register_stdlib(vm_);
    Sq_WatchFailures(vm_);
    sqbind::RootTable root(vm_);
    root.Func("SQ_LoadString", LoadStringNative);
    root.Func("__dofile__", DoFileNative);
}

CSquirrel::~CSquirrel() {
    scripts_.clear();
    if (g_SqLoadingVm == vm_) g_SqLoadingVm = nullptr;
    if (vm_) sq_close(vm_);
}

template <class Run>
int32_t CSquirrel::LoadScript(const char* name, Run&& run) {
    auto script = std::make_unique<CSq_Script>(vm_);
    if (!script->hasVm) return 0;
    g_SqLoadingVm = vm_;
    script->loaded = 0;
    if (!run()) return 0;
    script->loaded = 1;
    if (name && *name) script->name = name;
    return KeepScript(std::move(script), name);
}

int32_t CSquirrel::LoadScriptFile(const char* path, const char* name) {
    return LoadScript(name, [&] { return Sq_RunFile(vm_, path); });
}

int32_t CSquirrel::LoadScriptBuffer(const char* text, int32_t length, const char* name, const char* source) {
    return LoadScript(name, [&] { return Sq_RunBuffer(vm_, text, length, source ? source : name); });
}

int32_t CSquirrel::KeepScript(std::unique_ptr<CSq_Script> script, const char* name) {
    const int32_t held = FindScript(name);
    if (held >= 0) {
        scripts_[size_t(held)] = std::move(script);
    } else {
        scripts_.push_back(std::move(script));
    }
    return 1;
}

int32_t CSquirrel::FindScript(const char* name) const {
    if (!name) return -2;
    for (size_t i = 0; i < scripts_.size(); ++i) {
        if (scripts_[i]->name == name) return int32_t(i);
    }
    return -1;
}

int32_t CSquirrel::RemoveScript(const char* name) {
    int32_t found;
    while ((found = FindScript(name)) >= 0) scripts_.erase(scripts_.begin() + found);
    return found;
}

int32_t CSquirrel::DeleteRootEntry(const char* name) {
    if (!name || !*name || !vm_) return 0;
    // The key is handed to the table's own rawdelete as a value, so a name
    // from data is only ever a key and never script text. The function is
    // taken from a fresh empty table, whose only source of it is the
    // built-in table delegate.
    const SQInteger top = sq_gettop(vm_);
    sq_newtable(vm_);
    sq_pushstring(vm_, "rawdelete", -1);
    if (SQ_SUCCEEDED(sq_get(vm_, -2))) {
        sq_pushroottable(vm_);
        sq_pushstring(vm_, name, -1);
        sq_call(vm_, 2, SQFalse, SQFalse);
    }
    sq_settop(vm_, top);
    return 1;
}

int32_t Sq_RunFile(HSQUIRRELVM vm, const char* path) {
    if (!vm || !path) return 0;
    uint32_t size = 0;
    char* block = ReadWholeFile(path, size);
    if (!block) return 0;
    const int32_t ran = size <= 0x7FFFFFFFu ? Sq_RunBuffer(vm, block, int32_t(size), path) : 0;
    FileArchiver_FreeData(block);
    return ran;
}

int32_t Sq_RunBuffer(HSQUIRRELVM vm, const char* text, int32_t length, const char* source) {
    if (!vm || !text || length <= 0) return 0;
    const SQInteger top = sq_gettop(vm);
    int32_t ran = 0;
    if (SQ_SUCCEEDED(sq_compilebuffer(vm, text, length, source ? source : "", SQTrue))) {
        sq_push(vm, 1);
        ran = SQ_SUCCEEDED(sq_call(vm, 1, SQFalse, SQTrue)) ? 1 : 0;
    }
    sq_settop(vm, top);
    return ran;
}

void Sq_WatchFailures(HSQUIRRELVM vm) {
    sq_setinstructionlimit(vm, kSqCallBudget);
    sq_setcompilererrorhandler(vm, KeepCompileFailure);
    sq_newclosure(vm, KeepRuntimeFailure, 0);
    sq_seterrorhandler(vm);
}

const std::string& Sq_LastFailure() { return t_lastFailure; }

std::string Sq_LoadFileProblem(const char* path) {
    CDxFile file;
    if (!path || !file.Open(path)) return "the file is missing or cannot be read";
    if (file.GetSize() == 0) return "the file is empty";
    return t_lastFailure.empty() ? std::string("the script did not run") : t_lastFailure;
}

void Sq_ClearFailure() { t_lastFailure.clear(); }

std::string Sq_CompileProblem(const char* text, size_t length, const char* source) {
    HSQUIRRELVM vm = sq_open(64);
    sq_setprintfunc(vm, PrintNothing);
    sq_setcompilererrorhandler(vm, KeepCompileFailure);
    const bool ok = SQ_SUCCEEDED(sq_compilebuffer(vm, text, SQInteger(length), source, SQTrue));
    sq_close(vm);
    return ok ? std::string() : t_lastFailure;
}

std::string Sq_FormatStringV(const char* format, va_list args) {
    // One shared buffer that only grows; callers on other threads wait.
    static std::mutex lock;
    static std::vector<char> buffer(2048);
    std::lock_guard<std::mutex> guard(lock);
    for (;;) {
        va_list pass;
        va_copy(pass, args);
        const int needed = std::vsnprintf(buffer.data(), buffer.size(), format, pass);
        va_end(pass);
        if (needed < 0) return {};
        if (size_t(needed) < buffer.size()) return std::string(buffer.data(), size_t(needed));
        buffer.resize(buffer.size() * 2);
    }
}

std::string Sq_FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Sq_FormatStringV(format, args);
    va_end(args);
    return text;
}

void Sq_BattlePrint(HSQUIRRELVM, const SQChar* format, ...) {
    if (!g_SqScriptConsole) return;
    va_list args;
    va_start(args, format);
    const std::string text = Sq_FormatStringV(format, args);
    va_end(args);
    std::fwrite(text.data(), 1, text.size(), stderr);
}
