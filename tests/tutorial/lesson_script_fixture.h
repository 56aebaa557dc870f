// A temporary script VM that runs a lesson script text and hands out the
// values it left in its root table.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/squirrel_host.h"
#include "tutorial/lesson_script_values.h"

struct LessonScriptVm {
    CSquirrel vm;

    explicit LessonScriptVm(const std::string& text) {
        EXPECT_EQ(vm.LoadScriptBuffer(text.c_str(), int32_t(text.size()), "fixture"), 1) << Sq_LastFailure();
    }
    HSQUIRRELVM Vm() const { return vm.GetVM(); }
    sqbind::Object Root(const char* name) const { return LessonScript_RootSlot(vm.GetVM(), name); }
};
