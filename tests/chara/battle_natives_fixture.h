// Battle natives called from script snippets: the battle VM with its
// families, and a way to run a snippet with a chosen object as the natives'
// current object.
#pragma once
#include <string>

#include "move_script_fixture.h"

class BattleNativesTest : public MoveScriptTest {
protected:
    // Runs `script` with `object` current and reads the root slot `slot`
    // (-999 when the script did not set it).
    int32_t RunAs(CHARA_DATA& object, const std::string& script, const char* slot = "result") {
        CBtlStatusStack_Auto current(g_BtlStatusStack, {BtlObj_GetHandle(&object), 0});
        return Run(script, slot);
    }
    int32_t Run(const std::string& script, const char* slot = "result") {
        Vm().DeleteRootEntry(slot);
        return RunAndRead(Vm(), script, slot);
    }
    // The root slot as text ("" when it is no string).
    std::string Text(const char* slot = "result") {
        const char* text = Sqrat_GetStringSlot(sqbind::RootTable(Vm().GetVM()), slot);
        return text ? text : "";
    }
    // Defines NameOf(handle): the move name of the object a handle names,
    // "-" when it names none.
    void DefineNameOf() {
        Run("function NameOf(h) { if (!h.push()) return \"-\"; local n = ::BMvTbl.GetMvName(); h.pop(); return n; }");
    }
};
