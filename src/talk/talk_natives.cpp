/*
 * Exposes native functions to Squirrel scripts as two tables in the VM's root table. The wrappers
 * that work on the talk engine fetch its pointer on every call instead of holding it, so the
 * tables can be bound before an engine exists and stay bound after it is gone.
 */
#include "talk/talk_natives.h"

#include <string>

#include "script/squirrel_host.h"
#include "shell/file_use_hooks.h"
#include "sqbind/sqbind.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"

namespace {
constexpr SQInteger kUseFileReport = 0;

void UseFileInSquirrel(sqbind::Object use) {
    const SQInteger type = use.GetSlot("type").IntOr(kUseFileReport);
    const sqbind::Object file = use.GetSlot("file_name");
    const char* name = file.StringOrNull();
    // A file_name that gives no string or an empty one is dropped without an error to the script.
    if (type == kUseFileReport && name && *name && FileUse_RecorderExists()) FileUse_Report(name);
}

// The operations a companion script asks of the running talk; without one
// they do nothing (and the queries answer as a talk that has not begun).
void MonoOn() {
    if (TalkEngine* engine = Talk_Engine()) engine->MonoOn();
}
void MonoOff() {
    if (TalkEngine* engine = Talk_Engine()) engine->MonoOff();
}
bool IsMono() { return Talk_Engine() && Talk_Engine()->MonoShown(); }
void SetEndingName(std::string name) {
    if (TalkEngine* engine = Talk_Engine()) engine->SetEndingName(name.c_str());
}
void DisableNamePlate(SQInteger v) {
    // Any non-zero script value becomes 1, so narrowing never turns a large number into 0.
    if (TalkEngine* engine = Talk_Engine()) engine->DisableNamePlate(v != 0 ? 1 : 0);
}
SQInteger GetChosen() { return Talk_Engine() ? Talk_Engine()->GetChosen() : -1; }
// This call and the next go to free functions, so no engine check is made here; the arguments are
// narrowed to 32 bits.
void SetCharaHidden(SQInteger v) { Talk_SetCharaHidden(int32_t(v)); }
void DrawDarkScreen(SQInteger layer, SQInteger level) { Talk_DrawDarkScreen(int32_t(layer), int32_t(level)); }
}  // namespace

void TalkNatives_Bind(CSquirrel& vm) {
    HSQUIRRELVM v = vm.GetVM();
    sqbind::Table callbacks(v);
    callbacks.Func("UseFileInSquirrel", UseFileInSquirrel);
    sqbind::RootTable(v).Bind("TalkSqCallback", callbacks);
    sqbind::Table engine(v);
    engine.Func("MonoOn", MonoOn)
        .Func("MonoOff", MonoOff)
        .Func("IsMono", IsMono)
        .Func("SetEndingName", SetEndingName)
        .Func("DisableNamePlate", DisableNamePlate)
        .Func("GetChosen", GetChosen)
        .Func("SetCharaHidden", SetCharaHidden)
        .Func("DrawDarkScreen", DrawDarkScreen);
    sqbind::RootTable(v).Bind(kTalkNativeTable, engine);
}
