#include "talk/talk_natives.h"

#include "script/squirrel_host.h"
#include "shell/file_use_hooks.h"
#include "sqbind/sqbind.h"

namespace {
constexpr SQInteger kUseFileReport = 0;

void UseFileInSquirrel(sqbind::Object use) {
    const SQInteger type = use.GetSlot("type").IntOr(kUseFileReport);
    const sqbind::Object file = use.GetSlot("file_name");
    const char* name = file.StringOrNull();
    if (type == kUseFileReport && name && *name && FileUse_RecorderExists()) FileUse_Report(name);
}
}  // namespace

void TalkNatives_Bind(CSquirrel& vm) {
    HSQUIRRELVM v = vm.GetVM();
    sqbind::Table callbacks(v);
    callbacks.Func("UseFileInSquirrel", UseFileInSquirrel);
    sqbind::RootTable(v).Bind("TalkSqCallback", callbacks);
}
