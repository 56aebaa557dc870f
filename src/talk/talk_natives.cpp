#include "talk/talk_natives.h"

#include <string>

#include "script/squirrel_host.h"
#include "shell/file_use_hooks.h"
#include "sqbind/sqbind.h"

namespace {
std::string UseFileInSquirrel(std::string path) { return FileUse_Report(path.c_str()); }
}  // namespace

void TalkNatives_Bind(CSquirrel& vm) {
    HSQUIRRELVM v = vm.GetVM();
    sqbind::RootTable root(v);
    root.Func("UseFileInSquirrel", UseFileInSquirrel);
    root.Bind("TalkSqCallback", sqbind::Table(v));
}
